/*
 * Keeps one process-wide resolver and asks it first for an object's aim point, using the
 * transform's position when none is set or it returns nothing.
 */
#include "engine/core/ObjectPoint.h"

#include "engine/core/GameObject.h"

namespace engine {

namespace {
ObjectPointResolver& Resolver() {
    static ObjectPointResolver resolver;
    return resolver;
}
}  // namespace

void SetObjectPointResolver(ObjectPointResolver resolver) {
    Resolver() = std::move(resolver);
}

Vector3 ObjectAimPoint(const GameObject& object) {
    if (auto& r = Resolver())
        if (auto p = r(object)) return *p;
    return object.transform().position();
}

}  // namespace engine
