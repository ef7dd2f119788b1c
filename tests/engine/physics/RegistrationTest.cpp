/*
 * Builds a box collider through the type registry and JSON field reader, then checks both the
 * fields and a raycast against the result, so the data must reach the physics shape too.
 */
#include <gtest/gtest.h>

#include "engine/assets/Registry.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

using namespace engine;

namespace {

// Scene data creates colliders by type name and sets their fields, base fields included.
TEST(PhysicsRegistration, SceneDataSetsColliderFields) {
    Engine engine;
    GameObject* go = GameObject::Create("hotel");
    go->transform().SetPosition({0, 0, 10});
    const TypeInfo* type = TypeRegistry::Find("BoxCollider");
    ASSERT_NE(type, nullptr);
    ASSERT_TRUE(type->createComponent);
    auto* box = static_cast<BoxCollider*>(go->AttachComponent(type->createComponent()));
    FieldContext ctx("test.json", "hotel", "BoxCollider");
    ReadFields(*type, box, Json::parse(R"({"size": [6, 8, 6], "center": [0, 4, 0], "isTrigger": true})"),
               ctx);
    EXPECT_EQ(ctx.errorCount(), 0);
    EXPECT_EQ(box->size(), Vector3(6, 8, 6));
    EXPECT_TRUE(box->isTrigger());
    RaycastHit hit;
    // The object sits at z = 10 and the box is 6 deep, so its near face is at 10 - 3 = 7. The
    // centre offset of 4 puts its height span at 0 to 8, with the ray at y = 4 through the middle.
    ASSERT_TRUE(Physics::Raycast({{0, 4, 0}, {0, 0, 1}}, hit));
    EXPECT_NEAR(hit.distance, 7, 1e-4f);

    for (const char* name : {"SphereCollider", "CapsuleCollider", "PlaneCollider"}) {
        const TypeInfo* t = TypeRegistry::Find(name);
        ASSERT_NE(t, nullptr) << name;
        EXPECT_NE(t->FindField("isTrigger"), nullptr) << name;
        EXPECT_NE(t->FindField("center"), nullptr) << name;
    }
}

}  // namespace
