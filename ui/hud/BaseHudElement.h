#pragma once
// Base of every HUD element: a component on a UI object that the HUD system keeps over a world
// point or a followed object. Its id is its own instance id, kept for life (also across pooling).
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/RectTransform.h"
#include "game/contracts/HudTypes.h"

namespace vorsk {

class IHudOptionsElement {
  public:
    virtual ~IHudOptionsElement() = default;
    virtual std::shared_ptr<HudBaseOptions> Options() const = 0;
    virtual void SetOptions(std::shared_ptr<HudBaseOptions> options) = 0;
};

class BaseHudElement : public engine::Component {
  public:
    // Serialised (set in the template).
    engine::Ref<engine::GameObject> hideElement;
    ScaleType scaleType = ScaleType::none;
    bool alwaysVisible = false;
    int32_t id = 0;
    engine::Vector3 defaultSize{0, 0, 0};  // 0 in x or z: captured from the local scale on use

    ScaleType ScleType() const { return scaleType; }
    bool AlwaysVisible() const { return alwaysVisible; }

    // True when the hideable part is shown (or there is none).
    bool Hide() const;
    void SetHide(bool shown);

    int32_t Id();
    engine::RectTransform* Rect();
    engine::Vector3 DefaultSize();

    // The followed object's position plus Height up, else the fixed point.
    engine::Vector3 WorldPosition() const;
    void SetWorldPosition(engine::Vector3 position) { _worldPosition = position; }

    engine::Transform* TargetTransform() const { return _targetTransform.get(); }
    void SetTargetTransform(engine::Transform* target) { _targetTransform = target; }
    float Height() const { return _height; }
    void SetHeight(float height) { _height = height; }
    // The name of the area the element belongs to, empty for none.
    const std::string& Area() const { return _area; }
    void SetArea(std::string area) { _area = std::move(area); }

    // Once per set-up, after the options are in place.
    virtual void StartHud() {}
    // Run by the HUD system from set-up on; nothing stops it on removal.
    virtual engine::Routine Lifetime();

  private:
    engine::RectTransform* _rect = nullptr;
    engine::Vector3 _worldPosition{0, 0, 0};
    engine::Ref<engine::Transform> _targetTransform;
    float _height = 0;
    std::string _area;
};

namespace detail {
void WarnUnexpectedOptions(const std::string& expected, const HudBaseOptions* got);
}

// An element with typed options.
template <class TOptions>
class HudElement : public BaseHudElement, public IHudOptionsElement {
    static_assert(std::is_base_of_v<HudBaseOptions, TOptions>, "options derive from HudBaseOptions");

  public:
    std::shared_ptr<HudBaseOptions> Options() const override { return options; }
    // Keeps the previous options (with a warning) when given another options class.
    void SetOptions(std::shared_ptr<HudBaseOptions> value) override {
        if (auto typed = std::dynamic_pointer_cast<TOptions>(value)) {
            options = std::move(typed);
            return;
        }
        detail::WarnUnexpectedOptions(engine::TypeName<TOptions>(), value.get());
    }
    const std::shared_ptr<TOptions>& TypedOptions() const { return options; }

  protected:
    std::shared_ptr<TOptions> options;
};

}  // namespace vorsk
