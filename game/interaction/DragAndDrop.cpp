/*
 * Carries a squad from a press on one of its characters to a drop. The press makes the translator
 * keep that handler as the live drag, lock the camera and lift the characters; drag events only
 * store the pointer, and Update moves the squad and the camera each frame. EndDrag restores the
 * characters and dispatches the drop, which the controller answers by choosing an area or sending
 * the squad home. The translator then reads the squad's area again, so the drop has to be settled
 * within that dispatch.
 */
#include "game/interaction/DragAndDrop.h"

#include <algorithm>

#include "engine/assets/Registry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/DropReport.h"
#include "engine/input/Input.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/world/CharacterContext.h"
#include "game/world/SquadManager.h"
#include "services/Sounds.h"
#include "tween/Shortcuts.h"

// ---- DragAndDropHandler ----------------------------------------------------------------------

namespace vorsk {

// Hands itself to the character's context, where the translator looks for it in OnViewStart.
void DragAndDropHandler::Awake() {
    if (auto* c = gameObject().GetComponent<CharacterContext>()) c->SetDragAndDrop(this);
}

void DragAndDropHandler::Start() {
    if (!dragTransform) dragTransform = engine::Ref<engine::Transform>(&transform());
    // The resting position, to whose y SetTweenActive lowers the character again.
    _cachedLocalPosition = dragTransform->localPosition();
}

void DragAndDropHandler::OnPointerDown(engine::PointerEventData& e) {
    if (!IsActiveLogic) return;
    OnDownSignal.Dispatch(this, e);
    // Set after the dispatch: a second press on the same handler ends the old drag inside it, and
    // EndDrag clears this flag.
    IsDrag = true;
}

void DragAndDropHandler::OnPointerUp(engine::PointerEventData& e) {
    if (!IsActiveLogic) return;
    OnUpSignal.Dispatch(this, e);
    IsDrag = false;
}

void DragAndDropHandler::OnDrag(engine::PointerEventData& e) {
    if (!IsActiveLogic) return;
    OnDragSignal.Dispatch(this, e);
}

void DragAndDropHandler::SetTweenActive(bool state) {
    // A lift still running is stopped first, or two tweens would pull the same y in different
    // directions.
    if (_tweenDrag) _tweenDrag.Kill(false);
    if (!dragTransform) return;
    // The height is a local y, not an amount added to the resting one: with a resting y of 0.2 and
    // a height of 1 the character rises to 1 and later sinks back to 0.2.
    _tweenDrag = tween::LocalMoveY(*dragTransform, state ? height : _cachedLocalPosition.y, kLiftTime);
}

// ---- DragAndDropItemTranslator ---------------------------------------------------------------

IDragContext* DragAndDropItemTranslator::Squad() const {
    return context.get();
}

void DragAndDropItemTranslator::OnViewStart() {
    for (auto& o : characters) {
        DragAndDropHandler* h = o.context ? o.context->DragAndDrop() : nullptr;
        if (!h) {
            engine::Log::Warning("DragAndDropItemTranslator '" + gameObject().name() +
                                 "': a character without a drag handler");
            continue;
        }
        h->OnDownSignal.AddListener(this, &DragAndDropItemTranslator::OnDown);
        h->OnUpSignal.AddListener(this, &DragAndDropItemTranslator::OnUp);
        h->OnDragSignal.AddListener(this, &DragAndDropItemTranslator::OnDrag);
    }
    // Offers this translator to the controller, whose Add hooks the squad signals.
    if (DragAndDropSubscribeSignal)
        DragAndDropSubscribeSignal->Dispatch(this);
    else
        engine::Log::Error("DragAndDropItemTranslator: no DragAndDropSubscribeSignal is bound");
    if (engine::Engine* e = engine::Engine::Current()) {
        _focusId = e->application().focusChanged.Add([this](bool f) { OnApplicationFocus(f); });
        _pauseId = e->application().pauseChanged.Add([this](bool p) { OnApplicationPause(p); });
    }
}

void DragAndDropItemTranslator::OnViewDestroy() {
    if (engine::Engine* e = engine::Engine::Current()) {
        e->application().focusChanged.Remove(_focusId);
        e->application().pauseChanged.Remove(_pauseId);
    }
    // The scene goes with the drag; the camera service outlives it and must not stay locked.
    if (IsDrag() && CameraManager) CameraManager->SetCameraLockState(false);
    // Clearing the handler directly bypasses EndDrag, so no drop is dispatched while the view is
    // being destroyed.
    _dragHandler = nullptr;
    for (auto& o : characters) {
        DragAndDropHandler* h = o.context ? o.context->DragAndDrop() : nullptr;
        if (!h) continue;
        h->OnDownSignal.RemoveListener(this, &DragAndDropItemTranslator::OnDown);
        h->OnUpSignal.RemoveListener(this, &DragAndDropItemTranslator::OnUp);
        h->OnDragSignal.RemoveListener(this, &DragAndDropItemTranslator::OnDrag);
    }
}

void DragAndDropItemTranslator::OnApplicationFocus(bool focused) {
    if (!focused) EndDrag();
}

void DragAndDropItemTranslator::OnApplicationPause(bool paused) {
    if (paused) EndDrag();
}

// Polled by Update because a press can vanish without an up event reaching the handler. For events
// from an event system the drag goes on only while that system is active, the finger is reported
// as neither ended nor cancelled, and the system still holds the press on this handler's object.
bool DragAndDropItemTranslator::PointerStillPresses() const {
    DragAndDropHandler* h = _dragHandler.get();
    if (!h) return false;
    // Events handed in directly: only their up, or a cause other than the pointer, ends the drag.
    if (!_eventSystemDelivered) return true;
    engine::EventSystem* es = _eventSystem.get();
    if (!es || !es->isActiveAndEnabled()) return false;
    const auto& touches = engine::Input::touches();
    const bool reported = std::any_of(touches.begin(), touches.end(), [&](const engine::Touch& t) {
        return t.fingerId == _pointerId && t.phase != engine::TouchPhase::Ended &&
               t.phase != engine::TouchPhase::Canceled;
    });
    if (!reported) return false;
    // The same finger pressed again elsewhere: the event system forgot this press.
    const engine::PointerEventData* p = es->pointer(_pointerId);
    return p && p->pointerPress.get() == &h->gameObject();
}

// Searches for the bounds again whenever the cached reference is empty, and returns the target
// unchanged when there are none. On the XZ plane a target of (50, 10, 5) whose closest point is
// (40, 0, 5) becomes (40, 10, 5).
engine::Vector3 DragAndDropItemTranslator::ClampToViewBounds(engine::Vector3 target) {
    if (!_viewBounds) _viewBounds = engine::FindFirstObjectOfType<CameraViewBounds>();
    CameraViewBounds* b = _viewBounds.get();
    if (!b) return target;
    engine::Vector3 c = b->ClosestPoint(target);
    // Only the ground plane is bounded; the rig keeps its height.
    if (b->planeAxis() == PlaneAxis::XZ)
        c.y = target.y;
    else
        c.z = target.z;
    return c;
}

void DragAndDropItemTranslator::OnDown(DragAndDropHandler* sender, engine::PointerEventData e) {
    // A press that arrives while the app is away (a desktop click on an unfocused window, a queued
    // touch after a pause) starts nothing: a drag would outlive the focus it needs.
    if (engine::Engine* app = engine::Engine::Current();
        app && (!app->application().isFocused() || app->application().isPaused()))
        return;
    // One drag per squad: a second press ends the first as a release would.
    if (IsDrag()) EndDrag();
    _dragHandler = sender;
    _pointerId = e.pointerId;
    engine::EventSystem* es = engine::EventSystem::current();
    // A raw press object marks an event delivered by an event system. Without one there is nothing
    // to poll, and PointerStillPresses keeps the drag going until something else ends it.
    _eventSystemDelivered = es && e.rawPointerPress;
    _eventSystem = _eventSystemDelivered ? es : nullptr;
    // Every way out of a drag has to undo this lock: EndDrag does, and so does OnViewDestroy for a
    // drag still live.
    if (CameraManager) CameraManager->SetCameraLockState(true);
    _pointerPosition = e.position;
    for (auto& o : characters) {
        if (!o.context) continue;
        if (vorsk::Walker* w = o.context->Walker()) {
            if (w->animator) w->animator->SetBool(CASTOM_ANIM_PARAM, false);
            w->Idle();
            // DragCharacter sets the positions directly, so the agent must not be moving the
            // character at the same time. EndDrag switches it on again.
            if (w->agent) w->agent->SetEnabled(false);
            if (w->animator) w->animator->SetBool(animrigParamName, true);
        }
    }
    // The whole squad is lifted, not just the character that was pressed.
    for (auto& o : characters)
        if (o.context && o.context->DragAndDrop()) o.context->DragAndDrop()->SetTweenActive(true);
    OnDownSignal.Dispatch(Squad(), transform().position());
    Sounds::Play("PickUp", &transform());
}

void DragAndDropItemTranslator::OnDrag(DragAndDropHandler* sender, engine::PointerEventData e) {
    // Only the character that began the drag steers it; events from the others are dropped.
    if (!IsDrag() || sender != _dragHandler.get()) return;
    _dampingCamera = GetDampingCamera(e.position);
    // An exact comparison is enough, because GetDampingCamera returns literal zeros inside the
    // inner rectangle.
    _isShiftCamera = _dampingCamera != engine::Vector3(0, 0, 0);
    _pointerPosition = e.position;
}

void DragAndDropItemTranslator::Update() {
    if (!IsDrag()) return;
    // Checked before anything moves, so a lost press ends the drag where the squad last was.
    if (!PointerStillPresses()) {
        EndDrag();
        return;
    }
    engine::Camera* c = CameraManager ? CameraManager->Camera() : engine::Camera::main();
    if (_isShiftCamera && c && CameraManager) {
        // Turns the edge direction by the camera's rotation; y is then left out so that the rig
        // keeps its height. With an unrotated camera, a direction of (1, 0, 1) and a sensitivity
        // of 3, the target lies (3, 0, 3) from the rig before clamping.
        engine::Vector3 v = c->transform().rotation() * _dampingCamera;
        engine::Transform* rig = c->transform().parent() ? c->transform().parent() : &c->transform();
        engine::Vector3 target =
            ClampToViewBounds(rig->position() + engine::Vector3(v.x, 0, v.z) * sensitivity);
        CameraManager->Focus(target, c->orthographicSize, true, nullptr);
    }
    // Runs every frame and not per drag event, since a drifting camera puts new ground under a
    // finger that rests.
    DragCharacter(_pointerPosition);
}

void DragAndDropItemTranslator::DragCharacter(engine::Vector2 position) {
    engine::Camera* c = CameraManager ? CameraManager->Camera() : engine::Camera::main();
    if (!c) return;
    engine::RaycastHit hit;
    // When the ray meets nothing the squad stays where it was and no signal goes out, so the
    // controller keeps its last ground point.
    if (!engine::Physics::Raycast(c->ScreenPointToRay({position.x, position.y, 0}), hit, kDragRayLength,
                                  dragLayerMask))
        return;
    // The offsets keep the formation: each character stands at the hit point plus its own offset.
    for (auto& o : characters)
        if (o.context) o.context->transform().SetPosition(hit.point + o.offset);
    OnDragSignal.Dispatch(Squad(), hit.point);
}

// Gives zero inside a centred rectangle that covers boardDistance of each screen side, and a
// direction outside it. On a 1000 by 500 screen with 0.8 the rectangle runs from 100 to 900 across
// and from 50 to 450 up; a pointer at (500, 250) gives zero and one at (950, 470) gives (1, 0, 1).
engine::Vector3 DragAndDropItemTranslator::GetDampingCamera(engine::Vector2 p) const {
    const engine::Vector2 size(static_cast<float>(engine::Screen::width()),
                               static_cast<float>(engine::Screen::height()));
    const engine::Vector2 extent = size * boardDistance;
    const engine::Vector2 min = size * 0.5f - extent * 0.5f;
    const engine::Vector2 max = min + extent;
    if (p.x >= min.x && p.x < max.x && p.y >= min.y && p.y < max.y) return {0, 0, 0};
    return {p.x < min.x ? -1.0f : 1.0f, 0, p.y < min.y ? -1.0f : 1.0f};
}

void DragAndDropItemTranslator::OnUp(DragAndDropHandler* sender, engine::PointerEventData) {
    // The up of a press that no longer drags (ended by another cause) has nothing to end.
    if (IsDrag() && sender == _dragHandler.get()) EndDrag();
}

void DragAndDropItemTranslator::EndDrag() {
    DragAndDropHandler* sender = _dragHandler.get();
    if (!sender) return;
    // Cleared before anything else is called, so a nested EndDrag finds no handler and returns.
    // The pointer's id and position are kept, because the controller reads them while handling the
    // drop.
    _dragHandler = nullptr;
    _eventSystem = nullptr;
    _eventSystemDelivered = false;
    // Needed for drags that end without a pointer up, such as on a loss of focus.
    sender->IsDrag = false;
    engine::Camera* c = CameraManager ? CameraManager->Camera() : engine::Camera::main();
    // The squad may be dropped past the map's edge; the camera stops at it.
    if (CameraManager && sender)
        CameraManager->Focus(ClampToViewBounds(sender->transform().position()),
                             c ? c->orthographicSize : 10.0f, false, nullptr);
    if (CameraManager) CameraManager->SetCameraLockState(false);
    _isShiftCamera = false;
    for (auto& o : characters)
        if (o.context && o.context->DragAndDrop()) o.context->DragAndDrop()->SetTweenActive(false);
    for (auto& o : characters) {
        if (!o.context) continue;
        if (vorsk::Walker* w = o.context->Walker()) {
            // The agents come back before the drop is dispatched, since its listeners move the
            // squad.
            if (w->agent) w->agent->SetEnabled(true);
            if (w->animator) w->animator->SetBool(animrigParamName, false);
        }
    }
    // The area under the drop, before the drop's listeners move the squad.
    IDragContext* dropped = Squad();
    ActionArea* over = dropped ? dropped->CurrentArea() : nullptr;
    OnUpSignal.Dispatch(Squad(), transform().position());
    // Whatever the drop found (a full area, a stale target), the squad ends in an area.
    IDragContext* squad = Squad();
    // A listener may have started a new drag, which then owns the squad and must not be disturbed.
    if (!squad || IsDrag()) return;
    ActionArea* area = squad->CurrentArea();
    // A current area alone does not prove membership; the area must also list the squad among its
    // characters.
    const bool held = area && std::find(area->Characters().begin(), area->Characters().end(), squad) !=
                                  area->Characters().end();
    // A squad sent back home is held as well, so being held is not enough: the area must also be
    // the one read before the dispatch.
    Sounds::Play(held && over && area == over ? "DropAccepted" : "DropRefused", &transform());
    if (!held) {
        // Drops the pointer to an area that does not list the squad before sending it home.
        if (area) squad->SetCurrentArea(nullptr);
        squad->ReturnToHomeArea();
    }
}

// ---- Marker ----------------------------------------------------------------------------------

void Marker::Show(engine::Vector3 position) {
    // Placed before it is activated, so that it does not appear at its previous spot.
    transform().SetPosition(position);
    gameObject().SetActive(true);
}

void Marker::Hide() {
    gameObject().SetActive(false);
}

// ---- DragAndDropController -------------------------------------------------------------------

void DragAndDropController::OnViewStart() {
    if (DragAndDropSubscribeSignal)
        DragAndDropSubscribeSignal->AddListener(this, &DragAndDropController::Add);
    else
        engine::Log::Error("DragAndDropController: no DragAndDropSubscribeSignal is bound");
}

void DragAndDropController::OnViewDestroy() {
    if (DragAndDropSubscribeSignal)
        DragAndDropSubscribeSignal->RemoveListener(this, &DragAndDropController::Add);
    // The cross lives in the HUD system and not in this view, so it is taken down here and not
    // left to its timer.
    RemoveRefusedHud();
}

void DragAndDropController::Add(DragAndDropItemTranslator* translator) {
    if (!translator) return;
    translator->OnUpSignal.AddListener(this, &DragAndDropController::OnUp);
    translator->OnDownSignal.AddListener(this, &DragAndDropController::OnDown);
    translator->OnDragSignal.AddListener(this, &DragAndDropController::OnDrag);
}

void DragAndDropController::OnDown(IDragContext* squad, engine::Vector3) {
    _dragged = squad;
    // Until a ray meets the ground there is no point for this drag, and Refuse falls back on the
    // squad's own position.
    _hasPoint = false;
    if (detectorArea) {
        detectorArea->Target = squad;
        detectorArea->gameObject().SetActive(true);
    }
    if (AreasActivatorSignal && squad) AreasActivatorSignal->Dispatch(squad->Interaction());
}

void DragAndDropController::OnDrag(IDragContext* squad, engine::Vector3 point) {
    // There is one marker and one detector, so they follow the squad picked up last.
    if (squad != _dragged) return;
    _lastPoint = point;
    _hasPoint = true;
    if (marker) marker->Show(point);
    if (detectorArea) detectorArea->transform().SetPosition(point);
}

ActionArea* DragAndDropController::SilhouetteArea(IDragContext* squad, engine::Vector2 screen) const {
    engine::Camera* c = engine::Camera::main();
    if (!squad || !c) return nullptr;
    const engine::Ray ray = c->ScreenPointToRay({screen.x, screen.y, 0});
    const engine::RaycastHit* nearest = nullptr;
    // nearest points into this container, so it has to stay alive and unchanged until the search
    // below is done.
    auto hits = engine::Physics::RaycastAll(ray, DragAndDropItemTranslator::kDragRayLength, kSilhouetteMask);
    // Compares distances and so relies on no order among the hits. With a trigger at 5 and solid
    // colliders at 12 and 8, the one at 8 is chosen.
    for (const auto& h : hits)
        if (h.collider && !h.collider->isTrigger() && (!nearest || h.distance < nearest->distance))
            nearest = &h;
    if (!nearest) return nullptr;
    // The ground, or a building's body: what counts is an area under it that is open to the squad.
    for (ActionArea* a : nearest->collider->gameObject().GetComponentsInChildren<ActionArea>()) {
        AreaTrigger* t = a->areaTrigger.get();
        // The area must be of the squad's kind of interaction, have an enabled trigger and not be
        // complete yet.
        if (a->Interaction() == squad->Interaction() && t && t->enabled() && !a->IsComplete().Value())
            return a;
    }
    return nullptr;
}

void DragAndDropController::OnUp(IDragContext* squad, engine::Vector3) {
    // A drag that ended after another squad was picked up leaves the detector with that one.
    if (squad != _dragged) {
        if (squad && !squad->CurrentArea()) squad->ReturnToHomeArea();
        return;
    }
    _dragged = nullptr;
    // If this gives null, the screen point is (0, 0), the pointer id is 0 and the silhouette is
    // not searched for.
    auto* translator = dynamic_cast<DragAndDropItemTranslator*>(squad ? squad->DragAndDrop() : nullptr);
    const engine::Vector2 screen = translator ? translator->PointerPosition() : engine::Vector2(0, 0);
    // The ground ray runs behind a building's body: a release over the body means its open area.
    ActionArea* silhouette =
        squad && translator && !squad->CurrentArea() ? SilhouetteArea(squad, screen) : nullptr;
    if (marker) marker->Hide();
    if (detectorArea) detectorArea->gameObject().SetActive(false);
    if (AreasActivatorSignal) AreasActivatorSignal->Dispatch(InteractionType::None);
    // The marker, detector and areas are reset first, so this happens even when there is no squad
    // to place.
    if (!squad) return;
    if (silhouette && silhouette->areaTrigger) {
        squad->SetCurrentArea(silhouette);
        // The detector did not report this area, so its entry signal is sent by hand, after the
        // squad already points to it.
        silhouette->areaTrigger->OnTriggerEnterManager.Dispatch(squad);
    }
    // Read again rather than assumed, since a listener of the entry signal can clear the area.
    const bool taken = squad->CurrentArea() != nullptr;
    if (!taken) {
        // Comes before the return home, because the cross may be placed at the squad's position,
        // which that return can change.
        Refuse(squad, screen);
        squad->ReturnToHomeArea();
    }
    engine::DropResult result;
    result.pointerId = translator ? translator->DragPointerId() : 0;
    result.position = screen;
    // Uses the answer from before the return home; asking for the current area now could report a
    // refused drop as taken.
    result.taken = taken;
    const std::string who = translator ? translator->gameObject().name() : std::string("a squad");
    result.what =
        taken ? who + " into " + squad->CurrentArea()->gameObject().name() : "no area takes " + who + " here";
    engine::ReportDrop(result);
}

void DragAndDropController::Refuse(IDragContext* squad, engine::Vector2) {
    // Only one cross is tracked, so the previous one goes before its id is overwritten.
    RemoveRefusedHud();
    IHudSystem* hud = HudService ? HudService->HudSystem() : nullptr;
    // The cross's element class lives with the HUD, above the game: it is found by its name.
    const engine::TypeInfo* cross = engine::TypeRegistry::Find("RefusedDropHud");
    // Without a HUD or the cross's type nothing is shown, but the caller still sends the squad
    // home.
    if (!hud || !cross) return;
    HudSetupRequest request;
    request.Type = cross->type;
    // The ground under the finger, where the squad was let go.
    request.WorldPosition = _hasPoint ? _lastPoint : squad->Placement().position();
    _refusedHud = hud->SetupHud(request);
    // A pooled cross comes back with its id: the refusal's own number tells a later one apart.
    if (_refusedHud) StartCoroutine(HideRefusedLater(++_refusals));
}

engine::Routine DragAndDropController::HideRefusedLater(int refusal) {
    co_await engine::WaitForSeconds(kRefusedShowTime);
    // If refusal 1 comes at 0 s and refusal 2 at 1 s, the first timer wakes at 1.2 s, finds
    // _refusals at 2 and leaves the cross to the second timer, due at 2.2 s.
    if (_refusals == refusal) RemoveRefusedHud();
}

void DragAndDropController::RemoveRefusedHud() {
    if (!_refusedHud) return;
    if (IHudSystem* hud = HudService ? HudService->HudSystem() : nullptr)
        hud->RemoveHud(std::to_string(_refusedHud));
    // Reset even when there is no HUD system left to ask, so a repeated call returns at once.
    _refusedHud = 0;
}

}  // namespace vorsk
