// Scene data names of the tile views, their states and actions.
#include "engine/assets/Registry.h"
#include "engine/particles/ParticleSystem.h"
#include "game/economy/TileView.h"
#include "game/world/ActionArea.h"
#include "game/world/Spider.h"

namespace vorsk {

namespace {

// These constants exist for their initialisers, which register the component types during static
// initialisation. Nothing refers to them by name, so a build that puts this code in a static
// library has to make sure the linker keeps it.
const auto regAction = engine::RegisterComponent<BaseAction>(
    "BaseAction", [](auto& f) { f.Field("actionArea", &BaseAction::actionArea); });
// The second type argument names the base; actionArea is listed with BaseAction alone and not
// repeated for the derived actions.
const auto regRadiation =
    engine::RegisterComponent<RadiationAction, BaseAction>("RadiationAction", [](auto& f) {
        f.Field("smoke", &RadiationAction::smoke);
        // The string is the name used in scene data and has to keep this spelling. The member
        // could be renamed freely, but a changed string would no longer match existing scenes.
        f.Field("higlightParticle", &RadiationAction::higlightParticle);
        f.Field("smokeEmission", &RadiationAction::smokeEmission);
    });
const auto regSpiders =
    engine::RegisterComponent<SpiderAttackAction, BaseAction>("SpiderAttackAction", [](auto& f) {
        f.Field("spiders", &SpiderAttackAction::spiders);
        f.Field("higlightParticle", &SpiderAttackAction::higlightParticle);
    });
const auto regRenovation =
    engine::RegisterComponent<RenovationAction, BaseAction>("RenovationAction", [](auto& f) {
        f.Field("upgradeReceiver", &RenovationAction::upgradeReceiver);
        f.Field("particleHighlight", &RenovationAction::particleHighlight);
    });
const auto regUpgrading = engine::RegisterComponent<UpgradingAction, BaseAction>("UpgradingAction");

const auto regState = engine::RegisterComponent<BaseStateTile>("BaseStateTile", [](auto& f) {
    // TileView::Init compares this value with the model's state, and ChangeToNextState counts the
    // next index from it.
    f.Field("state", &BaseStateTile::state);
    f.Field("action", &BaseStateTile::action);
});

const auto regBaseView = engine::RegisterComponent<BaseTileView>("BaseTileView", [](auto& f) {
    f.Field("tileType", &BaseTileView::tileType);
    f.Field("zoomValue", &BaseTileView::zoomValue);
    f.Field("biasCenter", &BaseTileView::biasCenter);
    f.Field("centerRoom", &BaseTileView::centerRoom);
    // ZoomTo is overloaded, so the cast is needed to choose the version without arguments.
    f.Method("ZoomTo", static_cast<void (BaseTileView::*)()>(&BaseTileView::ZoomTo));
});
// The order of this list matters: the position gives the next state, and the last entry is where
// the path ends.
const auto regView = engine::RegisterComponent<TileView, BaseTileView>(
    "TileView", [](auto& f) { f.Field("states", &TileView::states); });

}  // namespace

}  // namespace vorsk
