#pragma once
// The world point that aims at an object from outside (scripted taps and drags): a collider's
// bounds centre once physics installs its resolver, else the object's position.
#include <functional>
#include <optional>

#include "engine/core/Math.h"

namespace engine {

class GameObject;

// Returns the point for an object, or nothing to fall back to its position.
using ObjectPointResolver = std::function<std::optional<Vector3>(const GameObject&)>;

// Replaces the resolver (an empty function removes it).
void SetObjectPointResolver(ObjectPointResolver resolver);
Vector3 ObjectAimPoint(const GameObject& object);

}  // namespace engine
