#pragma once
// The boot sequence of one installer context: every boot command in run order (the post-install
// command last; logging steps and the clean-up are not listed) and the cursor of the next one.
#include <cstdint>
#include <utility>
#include <vector>

#include "kit/CommandType.h"
#include "kit/PackageManifest.h"

namespace vorsk {

class BootSequenceManifest {
  public:
    std::vector<CommandType> CommandList;
    // Real time (seconds since start) of the previous logging step.
    float LastTime = 0;

    BootSequenceManifest& Add(const CommandType& command);
    BootSequenceManifest& Add(IInstaller* installer);
    // (Cursor, Count).
    std::pair<int32_t, int32_t> Current() const { return {_cursor, _count}; }
    // The command at `index` and true; for an index outside CommandList, none and false.
    bool TryGetCommandType(int32_t index, CommandType& type) const;

    int32_t Cursor() const { return _cursor; }
    void SetCursor(int32_t value) { _cursor = value; }
    int32_t Count() const { return _count; }
    const PackageManifest& CurrentPackage() const { return _current; }

  private:
    PackageManifest _current;
    int32_t _cursor = 0;
    int32_t _count = 0;
};

}  // namespace vorsk
