/*
 * Checks ray and sphere queries against colliders placed in a fresh engine, with the expected
 * numbers worked out from the geometry. One table of cases drives a parameterised test of the
 * first hit: each row builds its scene, shoots one ray and states the collider, distance and
 * normal it expects. Separate tests then cover what a table cannot, such as moves between queries,
 * the order of several hits, overlaps, an empty scene and bounds. The engine has to exist before a
 * collider is made, so scene building is kept in functions that run inside the test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

using namespace engine;

namespace {

// Creates an object with one collider in the running engine and returns the collider for further
// setup. The caller does not own it.
template <class T>
T* Make(const std::string& name, Vector3 position, int layer = layers::Default) {
    GameObject* go = GameObject::Create(name);
    go->transform().SetPosition(position);
    go->SetLayer(layer);
    return go->AddComponent<T>();
}

// The default size of 2 puts each face 1 unit from the centre, so a box at z = 10 is hit at
// distance 9 from the origin.
BoxCollider* Box(const std::string& name, Vector3 position, Vector3 size = {2, 2, 2},
                 int layer = layers::Default) {
    auto* b = Make<BoxCollider>(name, position, layer);
    b->SetSize(size);
    return b;
}

// One row of the table. The scene is held as a function because rows are made before the test has
// an engine to put objects in.
struct RayCase {
    std::string name;
    std::function<void()> setup;
    Ray ray;
    float maxDistance = Physics::Infinity;
    int mask = Physics::DefaultRaycastLayers;
    std::string expectHit;  // empty: no hit
    // Compared only when a hit is expected, so rows without one leave it and the normal at zero.
    float distance = 0;
    Vector3 normal{0, 0, 0};
};

const Vector3 kForwardRayOrigin{0, 0, 0};

std::vector<RayCase> Cases() {
    const Ray forward{kForwardRayOrigin, {0, 0, 1}};
    // Half the diagonal of a 2 by 2 square: how far a box turned by 45 degrees reaches towards the
    // ray.
    const float s2 = std::sqrt(2.0f);
    return {
        {"box face",
         [] {
             Box("box", {0, 0, 10});
         },
         forward,
         Physics::Infinity,
         Physics::DefaultRaycastLayers,
         "box",
         9,
         {0, 0, -1}},
        {"sphere",
         [] {
             Make<SphereCollider>("sphere", {0, 0, 10})->SetRadius(1);
         },
         forward,
         Physics::Infinity,
         Physics::DefaultRaycastLayers,
         "sphere",
         9,
         {0, 0, -1}},
        {"capsule body",
         [] {
             // The capsule stands upright, so the ray meets its side one radius before the centre,
             // at 9.5.
             auto* c = Make<CapsuleCollider>("capsule", {0, 0, 10});
             c->SetRadius(0.5f);
             c->SetHeight(2);
         },
         forward,
         Physics::Infinity,
         Physics::DefaultRaycastLayers,
         "capsule",
         9.5f,
         {0, 0, -1}},
        {"capsule cap",
         [] {
             // The upper cap's centre is at y = 0.5, which the ray passes 0.3 higher. With a
             // radius of 0.5 it enters 0.4 before the centre, as 0.3, 0.4 and 0.5 form a right
             // triangle, so the distance is 9.6.
             auto* c = Make<CapsuleCollider>("capsule", {0, 0, 10});
             c->SetRadius(0.5f);
             c->SetHeight(2);
         },
         Ray{{0, 0.8f, 0}, {0, 0, 1}}, Physics::Infinity, Physics::DefaultRaycastLayers, "capsule", 9.6f,
         glm::normalize(Vector3{0, 0.3f, -0.4f})},
        {"capsule along z, end on",
         [] {
             // Seen end on, half the full height of 2 counts and not the radius, so the distance
             // is 9. The height therefore includes the caps.
             auto* c = Make<CapsuleCollider>("capsule", {0, 0, 10});
             c->SetRadius(0.5f);
             c->SetHeight(2);
             c->SetDirection(CapsuleCollider::ZAxis);
         },
         forward,
         Physics::Infinity,
         Physics::DefaultRaycastLayers,
         "capsule",
         9,
         {0, 0, -1}},
        {"plane from above",
         [] {
             Make<PlaneCollider>("ground", {0, 0, 0}, layers::Ground);
         },
         Ray{{1, 5, 1}, {0, -1, 0}},
         Physics::Infinity,
         Physics::DefaultRaycastLayers,
         "ground",
         5,
         {0, 1, 0}},
        {"plane from below is not hit",
         [] {
             // Planes have one solid side, so a ray coming up from below passes through.
             Make<PlaneCollider>("ground", {0, 0, 0}, layers::Ground);
         },
         Ray{{1, -5, 1}, {0, 1, 0}},
         Physics::Infinity,
         Physics::DefaultRaycastLayers,
         "",
         0,
         {}},
        {"plane outside its size",
         [] {
             // The ray comes down at x = 5.5, beyond the edge of a plane of default size.
             Make<PlaneCollider>("ground", {0, 0, 0}, layers::Ground);
         },
         Ray{{5.5f, 5, 0}, {0, -1, 0}},
         Physics::Infinity,
         Physics::DefaultRaycastLayers,
         "",
         0,
         {}},
        {"scaled plane",
         [] {
             // Scaled by 2, the point at 9 corresponds to 4.5 on the unscaled plane, which is
             // still inside.
             Make<PlaneCollider>("ground", {0, 0, 0}, layers::Ground)->transform().SetLocalScale({2, 1, 2});
         },
         Ray{{9, 3, -9}, {0, -1, 0}},
         Physics::Infinity,
         Physics::DefaultRaycastLayers,
         "ground",
         3,
         {0, 1, 0}},
        {"mask without the layer",
         [] {
             Box("character", {0, 0, 10}, {2, 2, 2}, layers::Characters);
         },
         forward,
         Physics::Infinity,
         LayerMask::GetMask({"Ground"}),
         "",
         0,
         {}},
        {"mask with the layer",
         [] {
             Box("character", {0, 0, 10}, {2, 2, 2}, layers::Characters);
         },
         forward,
         Physics::Infinity,
         LayerMask::GetMask({"Ground", "Characters"}),
         "character",
         9,
         {0, 0, -1}},
        {"Ignore Raycast skipped by default",
         [] {
             // The default mask leaves this layer out. The next row hits the same box by asking
             // for all layers.
             Box("detector", {0, 0, 10}, {2, 2, 2}, layers::IgnoreRaycast);
         },
         forward,
         Physics::Infinity,
         Physics::DefaultRaycastLayers,
         "",
         0,
         {}},
        {"Ignore Raycast with all layers",
         [] {
             Box("detector", {0, 0, 10}, {2, 2, 2}, layers::IgnoreRaycast);
         },
         forward,
         Physics::Infinity,
         Physics::AllLayers,
         "detector",
         9,
         {0, 0, -1}},
        {"beyond max distance",
         [] {
             // The face is at 9, so 8.99 falls just short. The row after it uses 9.01 and reaches
             // it.
             Box("box", {0, 0, 10});
         },
         forward,
         8.99f,
         Physics::DefaultRaycastLayers,
         "",
         0,
         {}},
        {"within max distance",
         [] {
             Box("box", {0, 0, 10});
         },
         forward,
         9.01f,
         Physics::DefaultRaycastLayers,
         "box",
         9,
         {0, 0, -1}},
        {"trigger is hit",
         [] {
             // Being a trigger does not hide a collider from rays.
             Box("trigger", {0, 0, 10})->SetIsTrigger(true);
         },
         forward,
         Physics::Infinity,
         Physics::DefaultRaycastLayers,
         "trigger",
         9,
         {0, 0, -1}},
        {"disabled collider skipped",
         [] {
             // If the disabled box still counted, the hit would be on "near" at 4.
             Box("near", {0, 0, 5})->SetEnabled(false);
             Box("far", {0, 0, 10});
         },
         forward,
         Physics::Infinity,
         Physics::DefaultRaycastLayers,
         "far",
         9,
         {0, 0, -1}},
        {"inactive object skipped",
         [] {
             Box("near", {0, 0, 5})->gameObject().SetActive(false);
             Box("far", {0, 0, 10});
         },
         forward,
         Physics::Infinity,
         Physics::DefaultRaycastLayers,
         "far",
         9,
         {0, 0, -1}},
        {"child of inactive parent skipped",
         [] {
             // The child itself stays active and only its parent is switched off, after the
             // collider was added. The query has to respect the state of the whole chain.
             GameObject* parent = GameObject::Create("parent");
             GameObject* child = GameObject::Create("near", &parent->transform());
             child->transform().SetPosition({0, 0, 5});
             child->AddComponent<BoxCollider>();
             parent->SetActive(false);
             Box("far", {0, 0, 10});
         },
         forward,
         Physics::Infinity,
         Physics::DefaultRaycastLayers,
         "far",
         9,
         {0, 0, -1}},
        {"re-enabled collider is hit again",
         [] {
             // Switching off and on again must put the collider back among those queried, so the
             // near face at 4 wins.
             auto* b = Box("near", {0, 0, 5});
             b->SetEnabled(false);
             b->SetEnabled(true);
             Box("far", {0, 0, 10});
         },
         forward,
         Physics::Infinity,
         Physics::DefaultRaycastLayers,
         "near",
         4,
         {0, 0, -1}},
        {"rotated box",
         [] {
             // Turned by 45 degrees, the box points an edge at the ray's side, at 10 minus 1.414.
             // The ray runs 0.5 beside that edge and meets the sloping face 0.5 further on, at
             // about 9.086.
             Box("box", {0, 0, 10})->transform().SetRotation(math::Euler(0, 45, 0));
         },
         Ray{{0.5f, 0, 0}, {0, 0, 1}}, Physics::Infinity, Physics::DefaultRaycastLayers, "box",
         10 - s2 + 0.5f, glm::normalize(Vector3{1, 0, -1})},
        {"rotated box missed where the unrotated one would be hit",
         [] {
             Box("box", {0, 0, 10})->transform().SetRotation(math::Euler(0, 45, 0));
         },
         Ray{{0, 1.2f, 0}, {0, 0, 1}},
         Physics::Infinity,
         Physics::DefaultRaycastLayers,
         "",
         0,
         {}},
        {"scaled box",
         [] {
             // Scaling x by 4 makes the half width 2, so a ray at 1.5 hits. The unscaled z still
             // has a half depth of 0.5, giving 9.5.
             Box("box", {0, 0, 10}, {1, 1, 1})->transform().SetLocalScale({4, 1, 1});
         },
         Ray{{1.5f, 0, 0}, {0, 0, 1}},
         Physics::Infinity,
         Physics::DefaultRaycastLayers,
         "box",
         9.5f,
         {0, 0, -1}},
        {"box under a scaled, rotated parent",
         [] {
             // The parent's scale turns the local -5 into -10 and its rotation swings that onto z
             // = 10. The scale also doubles the box to size 2, so its near face is at 9.
             GameObject* parent = GameObject::Create("parent");
             parent->transform().SetLocalScale({2, 2, 2});
             parent->transform().SetRotation(math::Euler(0, 90, 0));
             GameObject* child = GameObject::Create("child", &parent->transform());
             child->transform().SetLocalPosition({-5, 0, 0});  // world (0, 0, 10)
             child->AddComponent<BoxCollider>()->SetSize({1, 1, 1});
         },
         forward,
         Physics::Infinity,
         Physics::DefaultRaycastLayers,
         "child",
         9,
         {0, 0, -1}},
        {"scaled sphere",
         [] {
             // A sphere stays round and takes the largest axis scale: the default radius of 0.5
             // becomes 1 even along z, where the scale is 1.
             Make<SphereCollider>("sphere", {0, 0, 10})->transform().SetLocalScale({1, 2, 1});
         },
         forward,
         Physics::Infinity,
         Physics::DefaultRaycastLayers,
         "sphere",
         9,
         {0, 0, -1}},
        {"box center offset",
         [] {
             // The offset moves the box's centre to z = 12 while its object stays at 10, so the
             // face is at 11.
             Box("box", {0, 0, 10})->SetCenter({0, 0, 2});
         },
         forward,
         Physics::Infinity,
         Physics::DefaultRaycastLayers,
         "box",
         11,
         {0, 0, -1}},
        {"first hit wins, created last",
         [] {
             // This row and the next swap the order of creation, so neither the first nor the last
             // collider made can win by position in a list.
             Box("far", {0, 0, 10});
             Make<SphereCollider>("near", {0, 0, 5});
         },
         forward,
         Physics::Infinity,
         Physics::DefaultRaycastLayers,
         "near",
         4.5f,
         {0, 0, -1}},
        {"first hit wins, created first",
         [] {
             Make<SphereCollider>("near", {0, 0, 5});
             Box("far", {0, 0, 10});
         },
         forward,
         Physics::Infinity,
         Physics::DefaultRaycastLayers,
         "near",
         4.5f,
         {0, 0, -1}},
        {"ray starting inside a box goes through it",
         [] {
             // A box around the ray's origin gives no hit, neither at distance 0 nor where the ray
             // leaves it.
             Box("around", {0, 0, 0});
             Box("far", {0, 0, 10});
         },
         forward,
         Physics::Infinity,
         Physics::DefaultRaycastLayers,
         "far",
         9,
         {0, 0, -1}},
        {"direction need not be unit",
         [] {
             // The distance is in world units and not in multiples of the direction, so it is 9
             // and not 1.8.
             Box("box", {0, 0, 10});
         },
         Ray{{0, 0, 0}, {0, 0, 5}},
         Physics::Infinity,
         Physics::DefaultRaycastLayers,
         "box",
         9,
         {0, 0, -1}},
        {"ray pointing away",
         [] {
             // The box lies on the ray's line but behind its origin.
             Box("box", {0, 0, -10});
         },
         forward,
         Physics::Infinity,
         Physics::DefaultRaycastLayers,
         "",
         0,
         {}},
    };
}

class RaycastCase : public ::testing::TestWithParam<RayCase> {};

// Runs one row of the table in an engine of its own, so no collider is left over from another row.
TEST_P(RaycastCase, FirstHit) {
    const RayCase& c = GetParam();
    Engine engine;
    c.setup();
    RaycastHit hit;
    bool got = Physics::Raycast(c.ray, hit, c.maxDistance, c.mask);
    if (c.expectHit.empty()) {
        EXPECT_FALSE(got) << "hit " << (hit.collider ? hit.collider->name() : "?");
        // The form without a hit result must agree with the one above, both here and after a hit.
        EXPECT_FALSE(Physics::Raycast(c.ray, c.maxDistance, c.mask));
        return;
    }
    ASSERT_TRUE(got);
    // Stops here if the collider is missing, since the lines below read through it.
    ASSERT_NE(hit.collider, nullptr);
    EXPECT_EQ(hit.collider->name(), c.expectHit);
    EXPECT_EQ(hit.transform, &hit.collider->transform());
    EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
    EXPECT_NEAR(hit.normal.x, c.normal.x, 1e-4f);
    EXPECT_NEAR(hit.normal.y, c.normal.y, 1e-4f);
    EXPECT_NEAR(hit.normal.z, c.normal.z, 1e-4f);
    // Normalised here because a row may give a direction of any length, while the distance is in
    // world units.
    Vector3 expectedPoint = c.ray.origin + glm::normalize(c.ray.direction) * c.distance;
    EXPECT_NEAR(glm::length(hit.point - expectedPoint), 0.0f, 1e-4f);
    EXPECT_TRUE(Physics::Raycast(c.ray, c.maxDistance, c.mask));
}

INSTANTIATE_TEST_SUITE_P(Shapes, RaycastCase, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<RayCase>& info) {
                             // Test names may hold only letters, digits and underscores, so "box
                             // face" becomes "box_face". Rows need names that still differ after
                             // this.
                             std::string n;
                             for (char ch : info.param.name)
                                 n += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             return n;
                         });

// The queries follow the changes directly, without a step between them, so a moved or resized
// collider has to be brought up to date by the query itself.
TEST(Raycast, SeesMovesBetweenQueries) {
    Engine engine;
    BoxCollider* box = Box("box", {0, 0, 10});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({{0, 0, 0}, {0, 0, 1}}, hit));
    EXPECT_NEAR(hit.distance, 9, 1e-4f);
    box->transform().SetPosition({0, 0, 20});
    ASSERT_TRUE(Physics::Raycast({{0, 0, 0}, {0, 0, 1}}, hit));
    EXPECT_NEAR(hit.distance, 19, 1e-4f);
    // Half of the new size is 5, so the face moves from 19 to 15 while the centre stays at 20.
    box->SetSize({10, 10, 10});
    ASSERT_TRUE(Physics::Raycast({{0, 0, 0}, {0, 0, 1}}, hit));
    EXPECT_NEAR(hit.distance, 15, 1e-4f);
    Destroy(&box->gameObject());
    // Destroy takes effect with the step, so the box is queried only after one.
    engine.Step();
    EXPECT_FALSE(Physics::Raycast({{0, 0, 0}, {0, 0, 1}}, hit));
}

// Shapes are worked out again only for colliders whose transform moved: a move of a parent, of
// one collider among others, or a re-parenting must each still show.
TEST(Raycast, SeesMovesOfParentsAndOfOneAmongMany) {
    Engine engine;
    GameObject* base = GameObject::Create("base");
    BoxCollider* child = Box("child", {0, 0, 10});
    child->transform().SetParent(&base->transform(), true);
    BoxCollider* still = Box("still", {5, 0, 10});
    BoxCollider* mover = Box("mover", {-5, 0, 10});
    RaycastHit hit;
    // Shoots along z at the given x. A miss gives -1, which is far from the expected distances and
    // so fails the check.
    auto distanceAlong = [&](float x) {
        return Physics::Raycast({{x, 0, 0}, {0, 0, 1}}, hit) ? hit.distance : -1.0f;
    };
    // These first queries have the shapes worked out once, so that the moves below test whether
    // stale ones are replaced.
    EXPECT_NEAR(distanceAlong(0), 9, 1e-4f);
    EXPECT_NEAR(distanceAlong(5), 9, 1e-4f);
    // Only the parent's transform is written. The child follows from z = 10 to 20, so its face is
    // at 19.
    base->transform().SetPosition({0, 0, 10});
    EXPECT_NEAR(distanceAlong(0), 19, 1e-4f) << "the parent moved";
    mover->transform().SetPosition({-5, 0, 30});
    EXPECT_NEAR(distanceAlong(-5), 29, 1e-4f) << "one collider moved";
    EXPECT_NEAR(distanceAlong(5), 9, 1e-4f) << "the others stay";
    // False keeps the local position (5, 0, 10), now measured from the base at z = 10, so the box
    // jumps to z = 20.
    still->transform().SetParent(&base->transform(), false);
    EXPECT_NEAR(distanceAlong(5), 19, 1e-4f) << "re-parented with its local placement";
}

TEST(Raycast, AllReturnsEveryHitClosestFirst) {
    Engine engine;
    // Created out of order on purpose, so a result in order of creation would not pass for one
    // sorted by distance.
    Box("c", {0, 0, 30});
    Box("a", {0, 0, 10});
    Box("b", {0, 0, 20})->SetIsTrigger(true);
    Box("skipped", {0, 0, 15}, {2, 2, 2}, layers::IgnoreRaycast);
    // The limit of 25 takes in the faces at 9 and 19 but not the one at 29. The box at 15 is left
    // out by its layer, and the trigger counts.
    auto hits = Physics::RaycastAll({{0, 0, 0}, {0, 0, 1}}, 25.0f);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].collider->name(), "a");
    EXPECT_EQ(hits[1].collider->name(), "b");
    EXPECT_NEAR(hits[1].distance, 19, 1e-4f);
    // Without a limit and with all layers, the far box and the one on the skipped layer come in as
    // well.
    EXPECT_EQ(Physics::RaycastAll({{0, 0, 0}, {0, 0, 1}}, Physics::Infinity, Physics::AllLayers).size(), 4u);
}

// The radii are picked to lie just beyond one surface after another, so each query shows which
// shapes the sphere has reached.
TEST(Raycast, OverlapSphereFindsTouchingShapes) {
    Engine engine;
    Box("box", {3, 0, 0});                                                            // face at x = 2
    Make<SphereCollider>("sphere", {0, 0, -2.9f});                                    // surface at 2.4
    Make<CapsuleCollider>("capsule", {0, 5, 0});                                      // bottom at y = 4
    Make<PlaneCollider>("ground", {0, -2.5f, 0}, layers::Ground);                     // 2.5 below
    // The centre is about 3.68 from the origin, and the turned box has a face square to that line,
    // 1 unit nearer.
    Box("rotated", {2.6f, 0, 2.6f})->transform().SetRotation(math::Euler(0, 45, 0));  // face at ~2.68
    auto names = [](const std::vector<Collider*>& v) {
        std::vector<std::string> out;
        for (Collider* c : v) out.push_back(c->name());
        return out;
    };
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 2.05f)), (std::vector<std::string>{"box"}));
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 2.45f)), (std::vector<std::string>{"box", "sphere"}));
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 2.7f)),
              (std::vector<std::string>{"box", "sphere", "ground", "rotated"}));
    // At 2.55 the box and the sphere are reached too, but the mask leaves just the ground.
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 2.55f, LayerMask::GetMask({"Ground"}))),
              (std::vector<std::string>{"ground"}));
    // The capsule is the furthest of the five and still comes third: the results follow the order
    // of creation and not the distance.
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 4.01f)),
              (std::vector<std::string>{"box", "sphere", "capsule", "ground", "rotated"}));
}

TEST(Raycast, NoCollidersNoHit) {
    Engine engine;
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({{0, 0, 0}, {0, 0, 1}}, hit));
    // A zero direction cannot be normalised. It has to come back as no hit.
    EXPECT_FALSE(Physics::Raycast({{0, 0, 0}, {0, 0, 0}}, hit));
    EXPECT_TRUE(Physics::RaycastAll({{0, 0, 0}, {0, 0, 1}}).empty());
}

TEST(Collider, BoundsFollowTransform) {
    Engine engine;
    BoxCollider* box = Box("box", {1, 2, 3}, {2, 4, 6});
    // Extents are half sizes, so a box of 2, 4, 6 has 1, 2, 3.
    Bounds b = box->bounds();
    EXPECT_NEAR(glm::length(b.center - Vector3{1, 2, 3}), 0, 1e-5f);
    EXPECT_NEAR(glm::length(b.extents - Vector3{1, 2, 3}), 0, 1e-5f);
    box->transform().SetRotation(math::Euler(0, 90, 0));
    // The bounds are held by value and have to be read again after a change. A quarter turn about
    // y swaps the x and z extents.
    b = box->bounds();
    EXPECT_NEAR(glm::length(b.extents - Vector3{3, 2, 1}), 0, 1e-4f);
    auto* capsule = Make<CapsuleCollider>("capsule", {0, 0, 0});
    capsule->SetDirection(CapsuleCollider::XAxis);
    // The scale runs along the capsule's axis, so it lengthens the capsule and leaves the radius
    // alone. Half of the height 4 gives the extent of 2.
    capsule->transform().SetLocalScale({2, 1, 1});  // height 4, radius 0.5
    b = capsule->bounds();
    EXPECT_NEAR(glm::length(b.extents - Vector3{2, 0.5f, 0.5f}), 0, 1e-5f);
    // The point lies on the axis beyond the end, so the closest point is the tip of the cap at x =
    // 2.
    EXPECT_NEAR(glm::length(capsule->ClosestPoint({5, 0, 0}) - Vector3{2, 0, 0}), 0, 1e-5f);
}

}  // namespace
