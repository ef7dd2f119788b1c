#pragma once
// The logging step before every boot command: advances the cursor, logs timings, signals progress.
#include <string>

#include "ioc/Command.h"
#include "ioc/Inject.h"
#include "kit/BootSequenceManifest.h"
#include "kit/BootSignals.h"

namespace vorsk {

class LogBootSequenceCommand : public ioc::Command {
  public:
    ioc::Inject<BootSequenceManifest> Manifest{"Manifest"};
    ioc::Inject<NextInstallerCommandSignal> UpdateSignal{"UpdateSignal"};
    ioc::Inject<PostInstallersSignal> InitializedSignal{"InitializedSignal"};

    void Execute() override;

    // " - <whole milliseconds>ms".
    static std::string Timing(float seconds);
};

}  // namespace vorsk
