/*
 * A click hides the button and dispatches a request for the settings popup; the close signal shows
 * the button again when the closed window is a SettingsPopup. The view listens from OnViewStart
 * until OnViewDestroy.
 */
#include "ui/popups/SettingsButton.h"

#include "engine/core/GameObject.h"
#include "services/Sounds.h"
#include "ui/popups/PopupRequest.h"
#include "ui/popups/SettingsPopup.h"

namespace vorsk {

void SettingsButton::OnViewStart() {
    // A nonzero _clickId means the click listener is already in place, so a repeated start does
    // not add another.
    if (engine::Button* b = button.get(); b && !_clickId)
        _clickId = b->onClick.AddListener([this] { ShowPopup(); });
    if (handleCloseWindowSignal)
        handleCloseWindowSignal->AddListener(this, &SettingsButton::OnSettingsClosed);
}

void SettingsButton::OnViewDestroy() {
    if (engine::Button* b = button.get(); b && _clickId) b->onClick.RemoveListener(_clickId);
    _clickId = 0;
    if (handleCloseWindowSignal)
        handleCloseWindowSignal->RemoveListener(this, &SettingsButton::OnSettingsClosed);
}

void SettingsButton::ShowPopup() {
    Sounds::Play("Tap");
    if (engine::Button* b = button.get()) b->gameObject().SetActive(false);
    if (OpenWindowSignal)
        OpenWindowSignal->Dispatch(MakePopupRequest<SettingsPopup>(std::make_shared<SettingsPopupOption>()));
}

void SettingsButton::OnSettingsClosed(IBaseWindow* window) {
    // The cast also yields null for a null window, which is then ignored.
    if (!dynamic_cast<SettingsPopup*>(window)) return;
    if (engine::Button* b = button.get()) b->gameObject().SetActive(true);
}

}  // namespace vorsk
