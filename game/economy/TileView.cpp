/*
 * Takes a building through its states. TileView::Init gives the model to the states, picks the one
 * matching the model and listens once for its exit request. When an area completes, the news goes
 * from the action's observable through the state's signal to the view, which exits the state,
 * stores the next one in the model and hands it to the state machine. The actions switch their
 * effects and open or close the area. ChangeToNextState does nothing until Init has found a
 * current state.
 */
#include "game/economy/TileView.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticleSystem.h"
#include "game/world/ActionArea.h"
#include "game/world/Spider.h"
#include "services/Sounds.h"

// ---- actions ---------------------------------------------------------------------------------

namespace vorsk {

void BaseAction::Awake() {
    MakeExitRequest();
}

// Also on first use, for an area set after the action was created.
const rx::Observable<BaseAction*>& BaseAction::OnExitRequest() {
    if (_onExitRequest.IsEmpty()) MakeExitRequest();
    return _onExitRequest;
}

void BaseAction::MakeExitRequest() {
    if (!actionArea) return;
    _onExitRequest = actionArea->IsComplete()
                         .Where([](const bool& complete) { return complete; })
                         .Select([this](const bool&) { return this; });
}

void BaseAction::OpenArea() {
    if (actionArea) actionArea->Initialize();
}

void BaseAction::CloseArea() {
    if (actionArea) actionArea->gameObject().SetActive(false);
}

void RadiationAction::StartAction() {
    for (auto& s : smoke) {
        if (!s) continue;
        s->emission.rateOverTime = smokeEmission;
        // EndAction leaves the smoke objects inactive, so they are switched on, with their rate
        // set, before the second loop plays them.
        s->gameObject().SetActive(true);
    }
    if (higlightParticle) higlightParticle->Play(true);
    for (auto& s : smoke)
        if (s) s->Play(true);
    OpenArea();
}

void RadiationAction::EndAction() {
    for (auto& s : smoke)
        if (s) s->gameObject().SetActive(false);
    if (higlightParticle) higlightParticle->Stop(true);
    for (auto& s : smoke)
        if (s) s->Stop(true);
    CloseArea();
}

void SpiderAttackAction::StartAction() {
    if (higlightParticle) higlightParticle->Play(true);
    // The new number cancels a chain still waiting from an earlier start. If the action starts as
    // 1, ends as 2 and starts again as 3, a late callback carrying 1 returns without doing
    // anything.
    AppearFrom(0, ++_generation);
}

// One spider, then the next after a real-time wait; the area opens after the wait that follows
// the last. An ended action (a newer generation) stops the chain.
void SpiderAttackAction::AppearFrom(size_t index, int generation) {
    if (generation != _generation) return;
    if (index >= spiders.size()) {
        OpenArea();
        return;
    }
    if (spiders[index]) spiders[index]->AppearSpider();
    engine::Ref<SpiderAttackAction> self(this);
    // With three spiders they appear at 0, 2 and 4 seconds and the area opens at 6. A null entry
    // still takes its wait, and an empty list opens the area at once. The callback holds a Ref
    // because the component may be destroyed during the wait.
    engine::Engine::Get().AfterRealtime(kSpiderDelay, [self, index, generation] {
        if (self) self->AppearFrom(index + 1, generation);
    });
}

void SpiderAttackAction::EndAction() {
    ++_generation;
    if (higlightParticle) higlightParticle->Stop(true);
    for (auto& s : spiders)
        if (s) s->HideAway();
    CloseArea();
}

void RenovationAction::StartAction() {
    if (upgradeReceiver) upgradeReceiver->SetActive(true);
    OpenArea();
}

void RenovationAction::EndAction() {
    if (upgradeReceiver) upgradeReceiver->SetActive(false);
    CloseArea();
}

// ---- states ----------------------------------------------------------------------------------

void BaseStateTile::Initialize(std::shared_ptr<vorsk::TileModel> tileModel) {
    _tileModel = std::move(tileModel);
    // Dropped before subscribing again, so that a second call does not make one completion
    // dispatch twice.
    _subscription.Dispose();
    if (action && !action->OnExitRequest().IsEmpty())
        _subscription =
            action->OnExitRequest().Subscribe([this](BaseAction* const&) { OnExitRequest.Dispatch(this); });
}

void BaseStateTile::Enter() {
    vorsk::State::Enter();
    if (action) action->StartAction();
}

void BaseStateTile::Exit() {
    vorsk::State::Exit();
    if (action) action->EndAction();
}

void BaseStateTile::OnDestroy() {
    _subscription.Dispose();
}

// ---- views -----------------------------------------------------------------------------------

const std::shared_ptr<vorsk::TileModel>& BaseTileView::TileModel() {
    // Looked up on first use, so other components of the building can ask before this view has
    // started. A null result is not kept as final: the next call searches again.
    if (!_tileModel && ProductionData) _tileModel = ProductionData->GetTile(tileType);
    return _tileModel;
}

void BaseTileView::ZoomTo(std::function<void()> onAction) {
    engine::Vector3 point = centerRoom ? centerRoom->position() : transform().position();
    // The offset lies in the ground plane, its y being added to z: a bias of (2, 3) moves the
    // point by 2 in x and 3 in z.
    point += engine::Vector3(biasCenter.x, 0, biasCenter.y);
    if (!CameraManager) {
        engine::Log::Warning("BaseTileView '" + gameObject().name() + "' has no camera manager");
        // onAction is not called on this path, so a caller must not depend on it to finish its
        // work.
        return;
    }
    CameraManager->Focus(point, zoomValue, false, std::move(onAction));
}

void TileView::Init() {
    _stateMachine = std::make_unique<vorsk::StateMachine>();
    const auto& model = TileModel();
    if (!model) {
        engine::Log::Error("TileView '" + gameObject().name() + "': no tile model for " + ToString(tileType));
        return;
    }
    // Every state gets the model now, not just the current one, because ChangeToNextState enters
    // later states without initialising them.
    for (auto& s : states)
        if (s) s->Initialize(model);
    _currentState = {};
    for (auto& s : states) {
        if (s && s->TileState() == model->CurrentState()) {
            _currentState = s;
            break;
        }
    }
    if (!_currentState) {
        engine::Log::Warning("TileView '" + gameObject().name() + "' has no state " +
                             ToString(model->CurrentState()));
        return;
    }
    // Added before the state is set, so a request raised while entering is not missed. It serves
    // for one request only; ChangeToNextState adds a new one for each state it moves to.
    _currentState->OnExitRequest.AddOnce(this, &TileView::OnStateExitRequest);
    _stateMachine->SetState(vorsk::State::Unowned(*_currentState));
}

void TileView::OnStateExitRequest(BaseStateTile*) {
    ChangeToNextState();
}

void TileView::ChangeToNextState() {
    if (!_currentState || !_stateMachine) return;
    const int s = static_cast<int>(_currentState->TileState());
    _currentState->Exit();
    // The last state has no successor: its action has been ended by the Exit above, but it stays
    // the current state and the model keeps its value. An empty list or a null last entry also
    // stops here.
    if (states.empty() || !states.back() || states.back()->TileState() == _currentState->TileState()) return;
    // The state's enum value serves as its list index: from value 1 the view goes to states[2].
    // The list must therefore hold the states in enum order, starting at zero and without gaps.
    if (s + 1 >= static_cast<int>(states.size()) || !states[static_cast<size_t>(s + 1)]) {
        engine::Log::Error("TileView '" + gameObject().name() + "' has no state at index " +
                           std::to_string(s + 1));
        return;
    }
    _currentState = states[static_cast<size_t>(s + 1)];
    // Stored before the state is set, so the model already holds the new value while the state is
    // being entered.
    if (const auto& model = TileModel()) model->SetCurrentState(_currentState->TileState());
    _currentState->OnExitRequest.AddOnce(this, &TileView::OnStateExitRequest);
    _stateMachine->SetState(vorsk::State::Unowned(*_currentState));
    // The last state is the building open to visitors again.
    if (_currentState == states.back()) Sounds::Play("BuildingReopened", &transform());
}

}  // namespace vorsk
