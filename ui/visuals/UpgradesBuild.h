#pragma once
// Opens the building's upgrade popup when the building is tapped, once the camera has zoomed in.
#include <memory>

#include "engine/core/Object.h"
#include "game/economy/TileView.h"
#include "game/interaction/ClickRouting.h"
#include "ioc/Inject.h"
#include "ioc/View.h"
#include "ui/windows/WindowSignals.h"

namespace vorsk {

class UpgradesBuild : public ioc::View {
  public:
    ~UpgradesBuild() override;

    ioc::Inject<vorsk::OpenWindowSignal> OpenWindowSignal{"OpenWindowSignal"};
    engine::Ref<ClickReceiver> _clickReceiver;

    // What a tap on the building does.
    void OnClick();

  protected:
    void OnViewStart() override;
    void OnViewDestroy() override;

  private:
    void OpenPopup();
    void StopListening();

    engine::Ref<BaseTileView> _tileView;
    int _clickListener = 0;
};

}  // namespace vorsk
