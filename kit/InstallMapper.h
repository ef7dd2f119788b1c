/*
 * Pairs a package with the priority it is sorted by, without owning it.
 */
#pragma once
#include <cstdint>

namespace vorsk {

class IInstaller;

struct InstallMapper {
    int32_t Priority = 0;
    IInstaller* Installer = nullptr;
};

}  // namespace vorsk
