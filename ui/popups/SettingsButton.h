#pragma once
// Opens the settings panel and hides itself until that panel has finished hiding.
#include "engine/core/Object.h"
#include "engine/ui/Widgets.h"
#include "ioc/Inject.h"
#include "ioc/View.h"
#include "ui/windows/WindowSignals.h"

namespace vorsk {

class SettingsButton : public ioc::View {
  public:
    ioc::Inject<vorsk::OpenWindowSignal> OpenWindowSignal{"OpenWindowSignal"};
    ioc::Inject<HandleCloseWindowSignal> handleCloseWindowSignal{"handleCloseWindowSignal"};
    engine::Ref<engine::Button> button;

    void ShowPopup();
    void OnSettingsClosed(IBaseWindow* window);

  protected:
    void OnViewStart() override;
    void OnViewDestroy() override;

  private:
    int _clickId = 0;
};

}  // namespace vorsk
