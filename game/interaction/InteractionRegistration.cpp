// Scene data names of the tap routing and drag and drop components.
#include "engine/assets/Registry.h"
#include "game/interaction/ClickRouting.h"
#include "game/interaction/DragAndDrop.h"
#include "game/interaction/InputManager.h"
#include "game/world/CharacterContext.h"
#include "game/world/SquadManager.h"

namespace vorsk {

namespace {

// Nothing reads the constants in this block; they exist so that their initialisers register the
// types during static initialisation. They have internal linkage, so no other source can refer to
// them, and a linker taking this object from a static library may leave it out unless something
// else pulls it in.
const auto regInput = engine::RegisterComponent<InputManager>(
    "Duskfield.Scripts.Managers.InputManager",
    [](auto& f) { f.Field("_eventSystem", &InputManager::_eventSystem); });
const auto regReceiver = engine::RegisterComponent<ClickReceiver>(
    "ClickReceiver", [](auto& f) { f.Field("OnClickedEvent", &ClickReceiver::OnClickedEvent); });
const auto regSender = engine::RegisterComponent<InteractionSender>(
    "InteractionSender", [](auto& f) { f.Field("inputManager", &InteractionSender::inputManager); });

// Name and member pointer are given separately: a C++ member can be renamed freely, while its
// string has to stay equal to the name used in the scene data.
const auto regHandler = engine::RegisterComponent<DragAndDropHandler>("DragAndDropHandler", [](auto& f) {
    f.Field("IsActiveLogic", &DragAndDropHandler::IsActiveLogic);
    f.Field("dragTransform", &DragAndDropHandler::dragTransform);
    f.Field("height", &DragAndDropHandler::height);
});
const auto regOptions = engine::RegisterStruct<HandlerOptions>("HandlerOptions", [](auto& f) {
    f.Field("context", &HandlerOptions::context);
    f.Field("offset", &HandlerOptions::offset);
});
const auto regTranslator =
    engine::RegisterComponent<DragAndDropItemTranslator>("DragAndDropItemTranslator", [](auto& f) {
        f.Field("context", &DragAndDropItemTranslator::context);
        f.Field("characters", &DragAndDropItemTranslator::characters);
        // The mask is bound through LayerMaskField, not Field like its neighbours; keep that when
        // editing the list.
        f.LayerMaskField("dragLayerMask", &DragAndDropItemTranslator::dragLayerMask);
        f.Field("sensitivity", &DragAndDropItemTranslator::sensitivity);
        f.Field("boardDistance", &DragAndDropItemTranslator::boardDistance);
        f.Field("animrigParamName", &DragAndDropItemTranslator::animrigParamName);
    });
// Registered by name alone, with no field bound.
const auto regMarker = engine::RegisterComponent<Marker>("Marker");
const auto regController =
    engine::RegisterComponent<DragAndDropController>("DragAndDropController", [](auto& f) {
        f.Field("marker", &DragAndDropController::marker);
        f.Field("detectorArea", &DragAndDropController::detectorArea);
    });

}  // namespace

}  // namespace vorsk
