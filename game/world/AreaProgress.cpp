/*
 * Keeps one progress bar in step with the work in an area. Update checks each frame whether a
 * point has a manager and the area is incomplete, creates the bar when it is missing and writes
 * the mean into _options, which the HUD request shares. _hudId tells whether a bar is up, and
 * Remove takes it down when work ends or the component is disabled.
 */
#include "game/world/AreaProgress.h"

#include "engine/assets/Registry.h"
#include "engine/core/GameObject.h"
#include "game/world/ActionArea.h"
#include "game/world/ActionPoint.h"

namespace vorsk {

float AreaProgress::Progress(const ActionArea& area) {
    float sum = 0;
    int count = 0;
    for (const auto& p : area.ActionPoints()) {
        if (!p) continue;
        // Points without a character count too: fractions of 1, 0.5 and 0 give 0.5.
        sum += p->JobFraction();
        ++count;
    }
    return count ? sum / static_cast<float>(count) : 0;
}

void AreaProgress::Update() {
    if (!area) area = GetComponent<ActionArea>();
    ActionArea* a = area.get();
    if (!a) return;
    bool working = false;
    for (const auto& p : a->ActionPoints())
        if (p && p->Manager()) {
            working = true;
            break;
        }
    if (!working || a->IsComplete().Value()) {
        Remove();
        return;
    }
    if (_hudId < 0) {
        IHudSystem* hud = HudService ? HudService->HudSystem() : nullptr;
        // The bar's element class lives with the HUD, above the game: it is found by its name.
        const engine::TypeInfo* bar = engine::TypeRegistry::Find("ProgressHud");
        // _hudId is still -1 here, so the next frame tries again.
        if (!hud || !bar) return;
        _options = std::make_shared<ProgressHudOptions>();
        HudSetupRequest request;
        request.Type = bar->type;
        request.WorldPosition = a->transform().position() + engine::math::kUp * height;
        request.HudOptions = _options;
        request.Area = a->gameObject().name();
        _hudId = hud->SetupHud(request);
    }
    if (_options) _options->Value = Progress(*a);
}

void AreaProgress::OnDisable() {
    Remove();
}

void AreaProgress::Remove() {
    if (_hudId < 0) return;
    if (IHudSystem* hud = HudService ? HudService->HudSystem() : nullptr)
        hud->RemoveHud(std::to_string(_hudId));
    // Cleared even when the HUD is already gone, so that a later Update can set up a new bar.
    _hudId = -1;
    _options.reset();
}

namespace {
const auto kRegistration = engine::RegisterComponent<AreaProgress>("AreaProgress", [](auto& f) {
    f.Field("area", &AreaProgress::area);
    f.Field("height", &AreaProgress::height);
});
}  // namespace

}  // namespace vorsk
