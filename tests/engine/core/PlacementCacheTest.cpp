// The cached world placement and activity: every change that can move or switch an object shows
// through its cache and its descendants' caches, and nothing else touches them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

using namespace engine;

namespace {

// What activeInHierarchy must be: the walk up the parents the cache replaces.
bool WalkedActive(const GameObject& go) {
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
    struct Case {
        const char* what;
        std::function<void()> change;
        Vector3 leafAt;
    };
    const std::vector<Case> cases = {
        {"root moves",
         [&] {
             root->transform().SetPosition({10, 0, 0});
         },
         {11, 0, 0}},
        {"mid turns",
         [&] {
             mid->transform().SetLocalEulerAngles({0, 90, 0});
         },
         {10, 0, -1}},
        {"root scales",
         [&] {
             root->transform().SetLocalScale({2, 2, 2});
         },
         {10, 0, -2}},
        {"leaf moves itself",
         [&] {
             leaf->transform().SetLocalPosition({0, 1, 0});
         },
         {10, 2, 0}},
        {"mid re-parented, local kept",
         [&] { mid->transform().SetParent(&other->transform(), false); },
         {0, 1, 50}},
        {"mid back to the top, world kept", [&] { mid->transform().SetParent(nullptr, true); }, {0, 1, 50}},
    };
    for (const Case& c : cases) {
        (void)leaf->transform().localToWorldMatrix();  // cached before the change
        const uint64_t before = leaf->transform().worldStamp();
        c.change();
        EXPECT_NE(leaf->transform().worldStamp(), before) << c.what;
        const Vector3 at = leaf->transform().position();
        EXPECT_NEAR(at.x, c.leafAt.x, 1e-4f) << c.what;
        EXPECT_NEAR(at.y, c.leafAt.y, 1e-4f) << c.what;
        EXPECT_NEAR(at.z, c.leafAt.z, 1e-4f) << c.what;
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
    building->transform().SetPosition({0, 0, -0.0f});
    EXPECT_NE(building->transform().worldStamp(), buildingStamp) << "-0 is written: bit for bit";
}

TEST_F(PlacementCacheTest, ActiveInHierarchyMatchesTheParentChain) {
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B", &a->transform());
    GameObject* c = GameObject::Create("C", &b->transform());
    GameObject* d = GameObject::Create("D");
    GameObject* e = GameObject::Create("E", &d->transform());
    const std::vector<GameObject*> all = {a, b, c, d, e};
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
        for (Transform* t : a->transform().children())
            EXPECT_EQ(t->gameObject().activeInHierarchy(), WalkedActive(t->gameObject())) << s.what;
    }
}

}  // namespace
