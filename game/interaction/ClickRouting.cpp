/*
 * Joins the two ends of a tap through a collider's instance id: a receiver registers under the id
 * of its box collider, and the sender passes on the id of the collider its ray meets. The touch's
 * begin only records where the pointer was, and its end decides whether this was a tap.
 */
#include "game/interaction/ClickRouting.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/interaction/PointerPosition.h"
#include "services/Sounds.h"

namespace vorsk {

void ClickReceiver::OnViewStart() {
    _collider = engine::Ref<engine::BoxCollider>(gameObject().GetComponent<engine::BoxCollider>());
    if (!_collider) {
        engine::Log::Error("ClickReceiver '" + gameObject().name() + "' has no box collider");
        return;
    }
    // Set before Register, which receives this object and can ask it for Id().
    _id = static_cast<int>(_collider->GetInstanceID());
    if (!InteractionManager) {
        engine::Log::Error("ClickReceiver '" + gameObject().name() + "': no InteractionManager is bound");
        return;
    }
    InteractionManager->Register(*this);
    _registered = true;
}

void ClickReceiver::OnViewDestroy() {
    if (_registered && InteractionManager) InteractionManager->Remove(*this);
    _registered = false;
}

void InteractionSender::OnViewStart() {
    _mainCamera = engine::Ref<engine::Camera>(engine::Camera::main());
    if (!inputManager) {
        engine::Log::Error("InteractionSender '" + gameObject().name() + "' has no inputManager");
        return;
    }
    _beginHandler = inputManager->OnSingleTouchBegin.Add([this](engine::Vector3 p) { OnBegin(p); });
    _endHandler = inputManager->OnSingleTouchEnded.Add([this](engine::Vector3 p) { OnEnd(p); });
}

void InteractionSender::OnViewDestroy() {
    if (!inputManager) return;
    inputManager->OnSingleTouchBegin.Remove(_beginHandler);
    inputManager->OnSingleTouchEnded.Remove(_endHandler);
}

// The event's own position is ignored at both ends, so that the distance compares two readings of
// the same source.
void InteractionSender::OnBegin(engine::Vector3) {
    _clickStart = interaction::PointerPosition();
}

void InteractionSender::OnEnd(engine::Vector3) {
    const engine::Vector3 p = interaction::PointerPosition();
    // Travel of 39 is a tap and 40 is not. Only start and end count, so a finger that wanders and
    // comes back still taps.
    if (glm::distance(_clickStart, p) >= kMaxTapDistance) return;
    Sounds::Play("Tap");
    if (!_mainCamera) _mainCamera = engine::Ref<engine::Camera>(engine::Camera::main());
    if (!_mainCamera) return;
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(_mainCamera->ScreenPointToRay(p), hit, _mainCamera->farClipPlane) &&
        hit.collider && InteractionManager)
        InteractionManager->Invoke(static_cast<int>(hit.collider->GetInstanceID()));
}

}  // namespace vorsk
