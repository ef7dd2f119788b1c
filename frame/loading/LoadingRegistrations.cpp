// Scene data names of the loading screen's components.
#include "engine/assets/Registry.h"
#include "frame/loading/LoadingScreenView.h"

namespace vorsk {

namespace {

// The strings are the keys used in scene data and must match it exactly, including the underscore
// that LoadOnStart lacks. LoadOnStart decides in the mediator's OnRegister whether the screen
// stays or is destroyed at once.
const auto regLoadingScreen = engine::RegisterComponent<LoadingScreenView>("LoadingScreenView", [](auto& f) {
    f.Field("LoadOnStart", &LoadingScreenView::LoadOnStart);
    f.Field("_canvasGroup", &LoadingScreenView::_canvasGroup);
    f.Field("_loadingProgress", &LoadingScreenView::_loadingProgress);
    f.Field("_animateProgress", &LoadingScreenView::_animateProgress);
    f.Field("_hideTime", &LoadingScreenView::_hideTime);
    f.Field("_debugPropnode", &LoadingScreenView::_debugPropnode);
    f.Field("_enableDebug", &LoadingScreenView::_enableDebug);
    f.Field("_currentCommandText", &LoadingScreenView::_currentCommandText);
});

}  // namespace

}  // namespace vorsk
