/*
 * Turns a click on the building into a request for its upgrade popup. View start finds the tile
 * view and subscribes to the click receiver; a click asks the tile view to zoom, and the zoom's
 * callback sends the popup request through OpenWindowSignal. The popup's options carry the tile
 * model as it is when the zoom ends, not when the click came.
 */
#include "ui/visuals/UpgradesBuild.h"

#include "engine/assets/Registry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "ui/popups/PopupRequest.h"
#include "ui/popups/UpgradeBuildPopup.h"

namespace vorsk {

UpgradesBuild::~UpgradesBuild() {
    StopListening();
}

void UpgradesBuild::OnViewStart() {
    _tileView = GetComponent<BaseTileView>();
    if (!_tileView) engine::Log::Error("UpgradesBuild on '" + gameObject().name() + "' has no tile view");
    if (_clickReceiver) _clickListener = _clickReceiver->OnClickedEvent.AddListener([this] { OnClick(); });
}

void UpgradesBuild::OnClick() {
    if (!_tileView) return;
    // The camera may arrive after the building has gone with its scene.
    engine::Ref<UpgradesBuild> self(this);
    _tileView->ZoomTo([self] {
        if (self) self->OpenPopup();
    });
}

void UpgradesBuild::OpenPopup() {
    if (!_tileView) return;
    if (!OpenWindowSignal) {
        engine::Log::Error("UpgradesBuild on '" + gameObject().name() + "': no OpenWindowSignal is bound");
        return;
    }
    auto options = std::make_shared<UpgradeBuildPopupOptions>(_tileView->TileModel());
    OpenWindowSignal->Dispatch(MakePopupRequest<UpgradeBuildPopup>(options));
}

// Zeroing the id makes a repeated call do nothing, so OnViewDestroy and the destructor can both
// come through here.
void UpgradesBuild::StopListening() {
    if (_clickReceiver && _clickListener) _clickReceiver->OnClickedEvent.RemoveListener(_clickListener);
    _clickListener = 0;
}

void UpgradesBuild::OnViewDestroy() {
    StopListening();
}

namespace {
const auto regUpgradesBuild = engine::RegisterComponent<UpgradesBuild>(
    "UpgradesBuild", [](auto& f) { f.Field("_clickReceiver", &UpgradesBuild::_clickReceiver); });
}  // namespace

}  // namespace vorsk
