/*
 * Opens the statistics popup on a click and stays hidden until the close signal reports a
 * StatisticsPopup. The click listener is tracked by its id, the close listener by object and
 * method, and both are removed when the view is destroyed.
 */
#include "ui/popups/StatisticsButton.h"

#include "engine/core/GameObject.h"
#include "services/Sounds.h"
#include "ui/popups/ContentPopups.h"
#include "ui/popups/PopupRequest.h"

namespace vorsk {

void StatisticsButton::OnViewStart() {
    if (engine::Button* b = button.get(); b && !_clickId)
        _clickId = b->onClick.AddListener([this] { ShowPopup(); });
    if (handleCloseWindowSignal)
        handleCloseWindowSignal->AddListener(this, &StatisticsButton::OnSelectionPopUpClosed);
}

void StatisticsButton::OnViewDestroy() {
    if (engine::Button* b = button.get(); b && _clickId) b->onClick.RemoveListener(_clickId);
    // Back to 0, so a later OnViewStart can register the click again.
    _clickId = 0;
    if (handleCloseWindowSignal)
        handleCloseWindowSignal->RemoveListener(this, &StatisticsButton::OnSelectionPopUpClosed);
}

void StatisticsButton::ShowPopup() {
    Sounds::Play("Tap");
    // Hidden before the dispatch: if the popup closed during it, hiding afterwards would undo the
    // close handler's work.
    if (engine::Button* b = button.get()) b->gameObject().SetActive(false);
    if (OpenWindowSignal)
        OpenWindowSignal->Dispatch(
            MakePopupRequest<StatisticsPopup>(std::make_shared<StatisticsPopupOption>()));
}

void StatisticsButton::OnSelectionPopUpClosed(IBaseWindow* window) {
    // Other windows closing must not bring the button back while the statistics are open.
    if (!dynamic_cast<StatisticsPopup*>(window)) return;
    if (engine::Button* b = button.get()) b->gameObject().SetActive(true);
}

}  // namespace vorsk
