#pragma once
// Drives the loading screen from the boot sequence's three progress signals.
#include <cstdint>

#include "frame/loading/LoadingScreenView.h"
#include "ioc/Inject.h"
#include "ioc/Mediator.h"
#include "kit/BootSequenceManifest.h"
#include "kit/BootSignals.h"
#include "services/ISoundOperationsService.h"

namespace vorsk {

class LoadingScreenMediator : public ioc::Mediator {
  public:
    ioc::Inject<BootSequenceManifest> Manifest{"Manifest"};
    ioc::Inject<LoadingScreenView> View{"View"};
    ioc::Inject<PostInstallersSignal> HideSignal{"HideSignal"};
    ioc::Inject<NextInstallerCommandSignal> UpdateSignal{"UpdateSignal"};
    ioc::Inject<PreInstallersSignal> InitializeSignal{"InitializeSignal"};
    ioc::Inject<ISoundOperationsService> Sound{"Sound"};

    // The music of the loading screen, and the map's, which it cross-fades into at the same bar.
    static constexpr const char* kLoadingMusic = "ThemeLoading";
    static constexpr const char* kMapMusic = "Theme";

    void OnRegister() override;
    void OnRemove() override;

  private:
    void OnInitialize(int32_t count);
    void OnUpdate(int32_t cursor);
    void OnUpdateCommandText(int32_t cursor);
    void OnHide();
    void StopListening();
};

}  // namespace vorsk
