// The cached world placement and activity: every change that can move or switch an object shows
// through its cache and its descendants' caches, and nothing else touches them.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

using namespace engine;

namespace {

// What activeInHierarchy must be: the walk up the parents the cache replaces.
bool WalkedActive(const GameObject& go) {
    // Starts at the object's own transform, so its own switch counts too; a single inactive link
    // anywhere up to the root gives false.
    for (const Transform* t = &go.transform(); t; t = t->parent())
        if (!t->gameObject().activeSelf()) return false;
    return true;
}

class PlacementCacheTest : public ::testing::Test {
  protected:
    Engine engine;
};

TEST_F(PlacementCacheTest, WorldMatrixFollowsEveryAncestorChange) {
    GameObject* root = GameObject::Create("Root");
    GameObject* mid = GameObject::Create("Mid", &root->transform());
    GameObject* leaf = GameObject::Create("Leaf", &mid->transform());
    GameObject* other = GameObject::Create("Other");
    leaf->transform().SetLocalPosition({1, 0, 0});
    other->transform().SetPosition({0, 0, 50});
    // leafAt is the leaf's world position after this change on top of all the earlier ones, so the
    // order of the cases matters.
    struct Case {
        const char* what;
        std::function<void()> change;
        Vector3 leafAt;
    };
    const std::vector<Case> cases = {
        {"root moves",
         [&] {
             // The leaf's local x of 1 is added to the root's 10, which gives 11.
             root->transform().SetPosition({10, 0, 0});
         },
         {11, 0, 0}},
        {"mid turns",
         [&] {
             // The turn about y swings the leaf's offset from (1, 0, 0) to (0, 0, -1), seen from
             // the root at x = 10.
             mid->transform().SetLocalEulerAngles({0, 90, 0});
         },
         {10, 0, -1}},
        {"root scales",
         [&] {
             // The offset from the root doubles, from -1 to -2 in z, while the root itself stays
             // at x = 10.
             root->transform().SetLocalScale({2, 2, 2});
         },
         {10, 0, -2}},
        {"leaf moves itself",
         [&] {
             // An offset along y is untouched by mid's turn about y, so only the root's scale acts
             // on it: 1 becomes 2.
             leaf->transform().SetLocalPosition({0, 1, 0});
         },
         {10, 2, 0}},
        {"mid re-parented, local kept",
         [&] { mid->transform().SetParent(&other->transform(), false); },
         {0, 1, 50}},
        {"mid back to the top, world kept", [&] { mid->transform().SetParent(nullptr, true); }, {0, 1, 50}},
    };
    // The last case leaves the leaf where it was, at (0, 1, 50), and still expects a new stamp:
    // changing the parent counts as a change even when the world placement is kept.
    for (const Case& c : cases) {
        (void)leaf->transform().localToWorldMatrix();  // cached before the change
        const uint64_t before = leaf->transform().worldStamp();
        c.change();
        EXPECT_NE(leaf->transform().worldStamp(), before) << c.what;
        const Vector3 at = leaf->transform().position();
        EXPECT_NEAR(at.x, c.leafAt.x, 1e-4f) << c.what;
        EXPECT_NEAR(at.y, c.leafAt.y, 1e-4f) << c.what;
        EXPECT_NEAR(at.z, c.leafAt.z, 1e-4f) << c.what;
        // Sends the local origin through the matrix, with w = 1 so that the translation applies;
        // position() and the matrix must not drift apart.
        const Vector3 viaMatrix = Vector3(leaf->transform().localToWorldMatrix() * Vector4(0, 0, 0, 1));
        EXPECT_NEAR(glm::length(viaMatrix - at), 0, 1e-4f) << c.what;
    }
}

TEST_F(PlacementCacheTest, AMoveLeavesOtherTransformsStamped) {
    GameObject* building = GameObject::Create("Building");
    GameObject* roof = GameObject::Create("Roof", &building->transform());
    GameObject* walker = GameObject::Create("Walker");
    GameObject* limb = GameObject::Create("Limb", &walker->transform());
    const uint64_t buildingStamp = building->transform().worldStamp();
    const uint64_t roofStamp = roof->transform().worldStamp();
    const uint64_t limbStamp = limb->transform().worldStamp();
    // Shared by all transforms, so it tells that something moved but not what; the stamps are what
    // tells one transform's move from another's.
    const uint64_t anyMove = Transform::placementVersion();
    walker->transform().SetPosition({1, 2, 3});
    EXPECT_NE(Transform::placementVersion(), anyMove);
    EXPECT_NE(limb->transform().worldStamp(), limbStamp) << "a child moves with its parent";
    EXPECT_EQ(building->transform().worldStamp(), buildingStamp);
    EXPECT_EQ(roof->transform().worldStamp(), roofStamp);
    limb->transform().SetLocalEulerAngles({30, 0, 0});
    EXPECT_NE(walker->transform().worldStamp(), limb->transform().worldStamp())
        << "a child's turn does not restamp its parent";
    // Writing the place it already has (an agent standing still) is no move; any bit is one.
    const uint64_t standing = walker->transform().worldStamp();
    walker->transform().SetPosition({1, 2, 3});
    walker->transform().SetLocalRotation(walker->transform().localRotation());
    EXPECT_EQ(walker->transform().worldStamp(), standing);
    // -0.0f equals 0.0f in a float comparison, so this write counts as a change only if the bits
    // are compared.
    building->transform().SetPosition({0, 0, -0.0f});
    EXPECT_NE(building->transform().worldStamp(), buildingStamp) << "-0 is written: bit for bit";
}

// The inverse world matrix is cached like the world matrix: a world write under a parent that
// has moved since the last one lands where it is asked to.
TEST_F(PlacementCacheTest, WorldWritesFollowAMovedParent) {
    GameObject* parent = GameObject::Create("Parent");
    GameObject* child = GameObject::Create("Child", &parent->transform());
    const std::vector<std::function<void()>> moves = {
        [&] {
            parent->transform().SetPosition({5, 0, 0});
        },
        [&] {
            parent->transform().SetLocalEulerAngles({0, 90, 0});
        },
        [&] {
            parent->transform().SetLocalScale({2, 1, 2});
        },
    };
    // The moves pile up: by the last round the parent is shifted, turned and scaled at once, and
    // the inverse has to undo all three.
    for (size_t i = 0; i < moves.size(); ++i) {
        child->transform().SetPosition({1, 1, 1});  // primes the parent's inverse
        moves[i]();
        // In the first round the parent has gone from the origin to x = 5, so the local position
        // must become (-2, 0, 4). An inverse left over from before the move would store (3, 0, 4)
        // and put the child at (8, 0, 4).
        child->transform().SetPosition({3, 0, 4});
        EXPECT_NEAR(glm::length(child->transform().position() - Vector3(3, 0, 4)), 0, 1e-4f) << "move " << i;
        child->transform().SetPositionAndRotation({-2, 1, 0}, math::Euler(0, 30, 0));
        EXPECT_NEAR(glm::length(child->transform().position() - Vector3(-2, 1, 0)), 0, 1e-4f) << "move " << i;
    }
}

// The combined writes give the same placement, bit for bit, as the separate ones, and renew the
// stamps of what they changed and of nothing else.
TEST_F(PlacementCacheTest, CombinedWritesMatchTheSeparateOnes) {
    // Shifted, turned and scaled, so that turning a world placement into a local one needs real
    // arithmetic, in which two different routes could round differently.
    GameObject* town = GameObject::Create("Town");
    town->transform().SetPosition({3, 0, -2});
    town->transform().SetLocalEulerAngles({0, 40, 0});
    town->transform().SetLocalScale({1.5f, 1, 1.5f});
    GameObject* one = GameObject::Create("One", &town->transform());
    GameObject* two = GameObject::Create("Two", &town->transform());
    const Vector3 at{7.25f, 0.5f, -1.75f};
    const Quaternion facing = math::Euler(0, 123, 0);
    one->transform().SetPosition(at);
    one->transform().SetRotation(facing);
    two->transform().SetPositionAndRotation(at, facing);
    const Vector3 p1 = one->transform().localPosition(), p2 = two->transform().localPosition();
    const Quaternion r1 = one->transform().localRotation(), r2 = two->transform().localRotation();
    // Compares bytes because == would let 0 and -0 pass as equal, and a differing bit is enough to
    // renew a stamp.
    EXPECT_EQ(std::memcmp(&p1, &p2, sizeof p1), 0);
    EXPECT_EQ(std::memcmp(&r1, &r2, sizeof r1), 0);
    const uint64_t still = two->transform().worldStamp();
    // The same world values under an unmoved parent must convert to the same local bits as before,
    // or the write would count as a move.
    two->transform().SetPositionAndRotation(at, facing);
    EXPECT_EQ(two->transform().worldStamp(), still) << "the same placement is no change";

    // A rig with four limbs and a prop that is not one of its children.
    GameObject* rig = GameObject::Create("Rig");
    std::vector<Transform*> limbs;
    for (const char* name : {"ArmL", "ArmR", "LegL", "LegR"})
        limbs.push_back(&GameObject::Create(name, &rig->transform())->transform());
    // Hangs below the first limb and is not among the joints, so its stamp can change only through
    // its ancestors.
    GameObject* hand = GameObject::Create("Hand", limbs[0]);
    hand->transform().SetLocalPosition({0, -1, 0});
    GameObject* prop = GameObject::Create("Prop");
    std::vector<Transform*> joints = limbs;
    // The prop is turned by the same call as the limbs but has no parent, so a move of the rig
    // must leave its stamp alone.
    joints.push_back(&prop->transform());
    // Each case is written over the state left by the one before, and restamped tells what differs
    // between the two. Turning the first limb from 10 to 15 degrees renews that limb and the hand
    // below it, but neither the rig nor the other limbs.
    struct Case {
        const char* what;
        float height;
        std::vector<float> degrees;   // per joint, about x
        std::vector<bool> restamped;  // rig, the four limbs, the hand, the prop
    };
    const std::vector<Case> cases = {
        {"the rig rises, every limb turns",
         0.1f,
         {10, 20, 30, 40, 50},
         {true, true, true, true, true, true, true}},
        {"nothing changes", 0.1f, {10, 20, 30, 40, 50}, {false, false, false, false, false, false, false}},
        {"one limb turns", 0.1f, {15, 20, 30, 40, 50}, {false, true, false, false, false, true, false}},
        {"only the rig moves", 0.2f, {15, 20, 30, 40, 50}, {true, true, true, true, true, true, false}},
        {"only the prop turns", 0.2f, {15, 20, 30, 40, 60}, {false, false, false, false, false, false, true}},
    };
    for (const Case& c : cases) {
        // Must keep the order of the restamped flags, since the two are matched by index.
        std::vector<Transform*> all = {&rig->transform()};
        all.insert(all.end(), limbs.begin(), limbs.end());
        all.push_back(&hand->transform());
        all.push_back(&prop->transform());
        std::vector<uint64_t> before;
        for (Transform* t : all) before.push_back(t->worldStamp());
        std::vector<Quaternion> turns;
        for (float d : c.degrees) turns.push_back(math::Euler(d, 0, 0));
        // joints and turns are matched by index too, so a case needs five angles: four limbs, then
        // the prop.
        rig->transform().SetLocalPositionAndChildRotations({0, c.height, 0}, joints, turns);
        EXPECT_EQ(rig->transform().localPosition().y, c.height) << c.what;
        for (size_t i = 0; i < joints.size(); ++i) {
            const Quaternion q = joints[i]->localRotation();
            // The joint must hold the very quaternion passed in; normalising it again on the way
            // could change its last bits and make an unchanged pose look like a move.
            EXPECT_EQ(std::memcmp(&q, &turns[i], sizeof q), 0) << c.what << ": joint " << i;
        }
        for (size_t i = 0; i < all.size(); ++i)
            EXPECT_EQ(all[i]->worldStamp() != before[i], c.restamped[i])
                << c.what << ": " << all[i]->gameObject().name();
        // The cached world placement follows: the hand hangs a metre below the first arm.
        const Vector3 expected = Vector3(0, c.height, 0) + turns[0] * Vector3(0, -1, 0);
        // The limbs sit at the rig's origin, so with height 0.1 and 10 degrees the hand is at
        // about (0, 0.1 - 0.985, -0.174).
        EXPECT_NEAR(glm::length(hand->transform().position() - expected), 0, 1e-5f) << c.what;
    }
}

TEST_F(PlacementCacheTest, ActiveInHierarchyMatchesTheParentChain) {
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B", &a->transform());
    GameObject* c = GameObject::Create("C", &b->transform());
    GameObject* d = GameObject::Create("D");
    GameObject* e = GameObject::Create("E", &d->transform());
    const std::vector<GameObject*> all = {a, b, c, d, e};
    // Carries no expected values: after each step the cached flag is compared with the walk up the
    // parents. The steps build on each other, so c, moved to the top after d went off, must turn
    // active again because it was never switched off itself.
    struct Step {
        const char* what;
        std::function<void()> change;
    };
    const std::vector<Step> steps = {
        {"root off", [&] { a->SetActive(false); }},
        {"child off under an inactive root", [&] { b->SetActive(false); }},
        {"root on, child still off", [&] { a->SetActive(true); }},
        {"inactive child moved under an active parent", [&] { b->transform().SetParent(&d->transform()); }},
        {"child on", [&] { b->SetActive(true); }},
        {"parent off with a grandchild", [&] { d->SetActive(false); }},
        {"grandchild moved out to the top", [&] { c->transform().SetParent(nullptr); }},
        {"active object moved under an inactive one", [&] { a->transform().SetParent(&e->transform()); }},
        {"new object under an inactive parent", [&] { GameObject::Create("F", &a->transform()); }},
        {"parent back on", [&] { d->SetActive(true); }},
    };
    for (const Step& s : steps) {
        s.change();
        for (GameObject* go : all)
            EXPECT_EQ(go->activeInHierarchy(), WalkedActive(*go)) << s.what << ": " << go->name();
        // Reaches the object F created in a late step, which is not in all; it has to take over
        // the inactive state of a at creation and follow when d comes back on.
        for (Transform* t : a->transform().children())
            EXPECT_EQ(t->gameObject().activeInHierarchy(), WalkedActive(t->gameObject())) << s.what;
    }
}

}  // namespace
