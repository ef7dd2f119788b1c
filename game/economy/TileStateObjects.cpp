/*
 * Keeps a set of objects active while the tile model is in one chosen state and inactive in the
 * others. Start gets the model from the tile view, listens for changes of its state and applies
 * the present one once; OnDestroy removes the listener.
 */
#include "game/economy/TileStateObjects.h"

#include "engine/assets/Registry.h"
#include "engine/core/GameObject.h"

namespace vorsk {

void TileStateObjects::Start() {
    if (!tileView) tileView = GetComponent<BaseTileView>();
    _model = tileView ? tileView->TileModel() : nullptr;
    // Without a model the objects keep the active flags they had in the scene.
    if (!_model) return;
    _listener = _model->Update().Add([this](const std::string& what) {
        if (what == "CurrentState") Apply();
    });
    Apply();
}

void TileStateObjects::OnDestroy() {
    if (_model && _listener) _model->Update().Remove(_listener);
    _listener = 0;
}

void TileStateObjects::Apply() {
    const bool on = _model && _model->CurrentState() == state;
    for (auto& o : objects)
        if (o) o->SetActive(on);
}

namespace {
const auto kRegistration = engine::RegisterComponent<TileStateObjects>("TileStateObjects", [](auto& f) {
    f.Field("tileView", &TileStateObjects::tileView);
    f.Field("state", &TileStateObjects::state);
    f.Field("objects", &TileStateObjects::objects);
});
}  // namespace

}  // namespace vorsk
