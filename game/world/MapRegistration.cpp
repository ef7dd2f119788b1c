// Scene data names of the areas, squads, visitors controller and the drag contracts.
#include "engine/assets/Registry.h"
#include "engine/particles/ParticleSystem.h"
#include "game/contracts/DragContracts.h"
#include "game/world/ActionArea.h"
#include "game/world/CharacterContext.h"
#include "game/world/SquadManager.h"
#include "game/world/VorskCharactersController.h"

namespace vorsk {

namespace {

// Namespace-scope constants like this one are set before the program first uses anything from this
// file, and their initialisers run from top to bottom. The registrations are done by those
// initialisers alone, and the constants are not read again here. Each string is the name used in
// scene data, so it has to stay as it is even if the enumerator is renamed.
const bool regInteraction =
    engine::RegisterEnum<InteractionType>("InteractionType", {{"None", InteractionType::None},
                                                              {"Base", InteractionType::Base},
                                                              {"Fighting", InteractionType::Fighting},
                                                              {"Cleaning", InteractionType::Cleaning}});

// Registered by name alone: no field of it is bound to scene data here.
const auto regDetector = engine::RegisterComponent<DetectorArea>("DetectorArea");

const auto regTrigger = engine::RegisterComponent<AreaTrigger>("AreaTrigger", [](auto& f) {
    f.Field("area", &AreaTrigger::area);
    f.Field("triggerShowObject", &AreaTrigger::triggerShowObject);
});

const auto regArea = engine::RegisterComponent<ActionArea>("ActionArea", [](auto& f) {
    f.Field("interaction", &ActionArea::interaction);
    f.Field("areaTrigger", &ActionArea::areaTrigger);
    f.Field("squads", &ActionArea::squads);
    f.Field("actionPoints", &ActionArea::actionPoints);
    f.Field("maxCountCharacters", &ActionArea::maxCountCharacters);
});
// The second template argument names ActionArea as the base, which is registered just above and so
// comes first. The three kinds add no fields of their own here.
const auto regCleaning = engine::RegisterComponent<CleaningArea, ActionArea>("CleaningArea");
const auto regFighting = engine::RegisterComponent<FightingArea, ActionArea>("FightingArea");
const auto regMilitary = engine::RegisterComponent<MilitaryArea, ActionArea>("MilitaryArea");

const auto regConfig = engine::RegisterStruct<InteractionConfig>("InteractionConfig", [](auto& f) {
    f.Field("Type", &InteractionConfig::Type);
    f.Field("Icon", &InteractionConfig::Icon);
});
// The member pointer comes from ListMember(), so this file never names the member behind "_list"
// itself.
const auto regRepository = engine::RegisterConfigAsset<InteractionRepository>(
    "InteractionRepository", [](auto& f) { f.Field("_list", InteractionRepository::ListMember()); });

const auto regController = engine::RegisterComponent<AreaController>("AreaController", [](auto& f) {
    f.Field("AreaControllers", &AreaController::AreaControllers);
    f.Field("heightHandHud", &AreaController::heightHandHud);
    f.Field("resources", &AreaController::resources);
});

// Only what the scene sets is listed. The home and current areas are left out because they are
// assigned at run time through SetBaseArea and SetCurrentArea.
const auto regSquad = engine::RegisterComponent<SquadManager>("SquadManager", [](auto& f) {
    f.Field("interaction", &SquadManager::interaction);
    f.Field("dragAndDrop", &SquadManager::dragAndDrop);
    f.Field("characters", &SquadManager::characters);
});

// The two time fields are easy to mix up: timeDelay is the pause after each visitor within a
// batch, timeRange the pause before the first batch and after each one. CurrencyHolder and
// VisitorStats are injected, so they have no entry here.
const auto regVisitors =
    engine::RegisterComponent<VorskCharactersController>("VorskCharactersController", [](auto& f) {
        f.Field("characters", &VorskCharactersController::characters);
        f.Field("spawnPoints", &VorskCharactersController::spawnPoints);
        f.Field("despawnPoints", &VorskCharactersController::despawnPoints);
        f.Field("visitorAreas", &VorskCharactersController::visitorAreas);
        f.Field("attractionAreas", &VorskCharactersController::attractionAreas);
        f.Field("moneyParticles", &VorskCharactersController::moneyParticles);
        f.Field("moneyPerPoint", &VorskCharactersController::moneyPerPoint);
        f.Field("maxCharactersInScene", &VorskCharactersController::maxCharactersInScene);
        f.Field("timeDelay", &VorskCharactersController::timeDelay);
        f.Field("timeRange", &VorskCharactersController::timeRange);
        f.Field("countCharactersRange", &VorskCharactersController::countCharactersRange);
        f.Field("rangeActionsPerCharacter", &VorskCharactersController::rangeActionsPerCharacter);
    });

}  // namespace

}  // namespace vorsk
