#pragma once
// Taps on world objects: InteractionSender turns a short, still tap into a ray cast and hands the
// hit volume's id to InteractionManager, which calls the ClickReceiver registered for it.
#include "engine/assets/SceneEvent.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "game/economy/InteractionManager.h"
#include "game/interaction/InputManager.h"
#include "ioc/Inject.h"
#include "ioc/View.h"

namespace engine {
class Camera;
}

namespace vorsk {

class ClickReceiver : public ioc::View, public IClickReceiver {
  public:
    ioc::Inject<vorsk::InteractionManager> InteractionManager{"InteractionManager"};
    engine::SceneEvent OnClickedEvent;

    int Id() const override { return _id; }
    void Clicked() override { OnClickedEvent.Invoke(); }

  protected:
    void OnViewStart() override;
    void OnViewDestroy() override;

  private:
    engine::Ref<engine::BoxCollider> _collider;
    int _id = 0;
    bool _registered = false;
};

class InteractionSender : public ioc::View {
  public:
    // A tap that travelled this far or more is no tap.
    static constexpr float kMaxTapDistance = 40;

    ioc::Inject<vorsk::InteractionManager> InteractionManager{"InteractionManager"};
    engine::Ref<InputManager> inputManager;

    engine::Vector3 clickStart() const { return _clickStart; }

  protected:
    void OnViewStart() override;
    void OnViewDestroy() override;

  private:
    void OnBegin(engine::Vector3 position);
    void OnEnd(engine::Vector3 position);

    engine::Ref<engine::Camera> _mainCamera;
    engine::Vector3 _clickStart{0, 0, 0};
    int _beginHandler = 0;
    int _endHandler = 0;
};

}  // namespace vorsk
