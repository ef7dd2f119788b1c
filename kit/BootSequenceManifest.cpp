/*
 * Records boot commands in one flat list and, alongside it, in the package begun by the latest
 * installer.
 */
#include "kit/BootSequenceManifest.h"

namespace vorsk {

BootSequenceManifest& BootSequenceManifest::Add(const CommandType& command) {
    ++_count;
    _current.Add(command);
    CommandList.push_back(command);
    return *this;
}

BootSequenceManifest& BootSequenceManifest::Add(IInstaller* installer) {
    // Starts a fresh package, while CommandList and the count carry on across installers.
    _current = PackageManifest{};
    _current.Installer = installer;
    return *this;
}

bool BootSequenceManifest::TryGetCommandType(int32_t index, CommandType& type) const {
    if (index < 0 || index >= static_cast<int32_t>(CommandList.size())) {
        // Resets the output so a failed lookup leaves no earlier command in it.
        type = CommandType{};
        return false;
    }
    type = CommandList[index];
    return true;
}

}  // namespace vorsk
