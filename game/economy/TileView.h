#pragma once
// A building's view: finds its tile model by type and runs the tile through its states. Each
// state's action shows what the state needs and opens its action area; when the area is
// complete the view moves the tile on and stores the new state in the model.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "frame/camera/ICameraManager.h"
#include "game/contracts/TileModel.h"
#include "game/contracts/TileType.h"
#include "game/economy/ProductionData.h"
#include "game/world/StateMachine.h"
#include "ioc/Inject.h"
#include "ioc/Signal.h"
#include "ioc/View.h"
#include "rx/Disposable.h"
#include "rx/Observable.h"

namespace vorsk {

class ActionArea;
class BaseStateTile;
class Spider;

}  // namespace vorsk
namespace engine {
class ParticleSystem;
}

namespace vorsk {

class BaseAction : public engine::Component {
  public:
    // Scene data; optional.
    engine::Ref<ActionArea> actionArea;

    // The area's completion, true values only, as this action; empty without an area.
    const rx::Observable<BaseAction*>& OnExitRequest();

    void Awake() override;
    virtual void StartAction() {}
    virtual void EndAction() {}

  protected:
    void OpenArea();
    void CloseArea();

  private:
    void MakeExitRequest();
    rx::Observable<BaseAction*> _onExitRequest;
};

class RadiationAction : public BaseAction {
  public:
    std::vector<engine::Ref<engine::ParticleSystem>> smoke;
    engine::Ref<engine::ParticleSystem> higlightParticle;
    float smokeEmission = 20;

    void StartAction() override;
    void EndAction() override;
};

class SpiderAttackAction : public BaseAction {
  public:
    std::vector<engine::Ref<Spider>> spiders;
    engine::Ref<engine::ParticleSystem> higlightParticle;
    // Real time between two spiders, and after the last before the area opens.
    static constexpr double kSpiderDelay = 2.0;

    void StartAction() override;
    void EndAction() override;

  private:
    void AppearFrom(size_t index, int generation);
    int _generation = 0;
};

class RenovationAction : public BaseAction {
  public:
    engine::Ref<engine::GameObject> upgradeReceiver;
    engine::Ref<engine::ParticleSystem> particleHighlight;  // not used

    void StartAction() override;
    void EndAction() override;
};

class UpgradingAction : public BaseAction {};

class BaseStateTileSignal : public ioc::Signal<BaseStateTile*> {};

class BaseStateTile : public engine::Component, public vorsk::State {
  public:
    BaseStateTileSignal OnExitRequest;

    // Scene data.
    vorsk::TileState state = vorsk::TileState::Radiation;
    engine::Ref<BaseAction> action;

    vorsk::TileState TileState() const { return state; }
    const std::shared_ptr<vorsk::TileModel>& TileModel() const { return _tileModel; }

    void Initialize(std::shared_ptr<vorsk::TileModel> tileModel);
    bool IsComplete() override { return false; }
    bool IsReady() override { return false; }
    void Enter() override;
    void Exit() override;

    void OnDestroy() override;

  private:
    std::shared_ptr<vorsk::TileModel> _tileModel;
    rx::Disposable _subscription;
};

class BaseTileView : public ioc::View {
  public:
    ioc::Inject<vorsk::ProductionData> ProductionData{"ProductionData"};
    ioc::Inject<ICameraManager> CameraManager{"CameraManager"};

    // Scene data.
    vorsk::TileType tileType = vorsk::TileType::FerrisWheel;
    float zoomValue = 10;
    engine::Vector2 biasCenter{0, 0};
    engine::Ref<engine::Transform> centerRoom;

    const std::shared_ptr<vorsk::TileModel>& TileModel();
    void ZoomTo(std::function<void()> onAction);
    // For scene callbacks (a tap on the building), without a completion.
    void ZoomTo() { ZoomTo(nullptr); }
    virtual void Init() {}

  protected:
    void OnViewStart() override { Init(); }

  private:
    std::shared_ptr<vorsk::TileModel> _tileModel;
};

class TileView : public BaseTileView {
  public:
    std::vector<engine::Ref<BaseStateTile>> states;

    BaseStateTile* CurrentState() const { return _currentState.get(); }
    vorsk::StateMachine* stateMachine() const { return _stateMachine.get(); }

    void Init() override;
    void ChangeToNextState();

  private:
    void OnStateExitRequest(BaseStateTile* state);
    engine::Ref<BaseStateTile> _currentState;
    std::unique_ptr<vorsk::StateMachine> _stateMachine;
};

}  // namespace vorsk
