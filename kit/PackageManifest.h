#pragma once
#include <vector>

#include "kit/CommandType.h"

namespace vorsk {

class IInstaller;

// The boot commands one package contributed.
struct PackageManifest {
    IInstaller* Installer = nullptr;
    std::vector<CommandType> CommandList;
    void Add(const CommandType& command) { CommandList.push_back(command); }
};

}  // namespace vorsk
