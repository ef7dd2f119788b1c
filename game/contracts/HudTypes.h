#pragma once
// HUD enumerations and the requests callers send to the HUD system.
#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {
struct Sprite;
}

namespace vorsk {

// Declared with the HUD types; the element class, not this, selects a template.
enum class HudType : int32_t { Icon = 0, Progress = 1 };

// How an element's scale follows the camera's zoom.
enum class ScaleType : int32_t { none = 0, increase = 1, decrease = 2 };

// Base of every element's options; each element class derives its own.
class HudBaseOptions {
  public:
    virtual ~HudBaseOptions() = default;
};

// The options of the hand marker over an action area (the `InteractionHud` element).
class InteractionHudOptions : public HudBaseOptions {
  public:
    std::shared_ptr<engine::Sprite> Icon;
};

// The options of the progress bar over an area where a squad works (the `ProgressHud` element):
// the requester keeps them and writes the value; the bar reads it every frame.
class ProgressHudOptions : public HudBaseOptions {
  public:
    float Value = 0;  // 0..1
};

// An element at a fixed world point.
class HudSetupRequest {
  public:
    std::type_index Type{typeid(void)};  // the concrete element class
    engine::Vector3 WorldPosition{0, 0, 0};
    std::shared_ptr<HudBaseOptions> HudOptions = std::make_shared<HudBaseOptions>();
    std::string Area;  // the name of the area the element belongs to; empty for none

    // 0 for the very same request, 1 otherwise: requests have no order by content.
    int CompareTo(const HudSetupRequest& other) const { return this == &other ? 0 : 1; }

    template <class Element>
    static HudSetupRequest For(engine::Vector3 worldPosition,
                               std::shared_ptr<HudBaseOptions> options = nullptr) {
        HudSetupRequest r;
        r.Type = typeid(Element);
        r.WorldPosition = worldPosition;
        if (options) r.HudOptions = std::move(options);
        return r;
    }
};

// An element that follows a world object, `Height` units above it.
class HudDinamicSetupRequest {
  public:
    std::type_index Type{typeid(void)};
    engine::Ref<engine::Transform> Transform;
    std::shared_ptr<HudBaseOptions> HudOptions = std::make_shared<HudBaseOptions>();
    float Height = 0;
    std::string Area;  // as in HudSetupRequest

    int CompareTo(const HudDinamicSetupRequest& other) const { return this == &other ? 0 : 1; }

    template <class Element>
    static HudDinamicSetupRequest For(engine::Transform* target, float height,
                                      std::shared_ptr<HudBaseOptions> options = nullptr) {
        HudDinamicSetupRequest r;
        r.Type = typeid(Element);
        r.Transform = target;
        r.Height = height;
        if (options) r.HudOptions = std::move(options);
        return r;
    }
};

}  // namespace vorsk
