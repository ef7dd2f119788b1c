/*
 * Builds a fixed low-poly town and its UI directly into the current scene. BuildDemoScene makes
 * the objects top-down and hands the transform or rect a helper returns to later calls as their
 * parent, so child positions are local. Shape backs every solid piece, and UiBox and UiText back
 * the two canvases. Positions come from constants and loop indices, with no random source, so
 * equal arguments lay out an equal scene and frame times can be compared between runs.
 */
#include "bench/render/DemoScene.h"

#include <cmath>

#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "rendering/outline/OrvikOutlineFeature.h"

namespace bench {

using namespace engine;

namespace {

std::shared_ptr<Material> Mat(const char* name) {
    return Resources::Load<Material>(std::string("Materials/") + name);
}

// With no parent, pos is a world position; with one, it is relative to the parent. The mesh is
// shared, so one mesh can serve many objects, while the material is looked up by name on each
// call.
GameObject* Shape(const char* name, std::shared_ptr<Mesh> mesh, const char* material, Vector3 pos,
                  Transform* parent = nullptr, Vector3 euler = {0, 0, 0}) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform().SetLocalPosition(pos);
    go->transform().SetLocalEulerAngles(euler);
    go->AddComponent<MeshFilter>()->SetMesh(std::move(mesh));
    go->AddComponent<MeshRenderer>()->SetSharedMaterial(Mat(material));
    return go;
}

// The y of `at` is ground level. The walls are centred on their origin, so they are raised by h /
// 2, and the roof starts at h: for h = 2.1 the walls centre on 1.05 and the roof sits at 2.1.
void House(Vector3 at, Transform* parent, float h) {
    Shape("walls", meshes::Box({2, h, 2}), "Building", at + Vector3{0, h / 2, 0}, parent);
    Shape("roof", meshes::Cone(1.6f, 1.2f, 4), "Roof", at + Vector3{0, h, 0}, parent);
}

GameObject* District(const char* name, Vector3 at, int seed) {
    GameObject* root = GameObject::Create(name);
    root->transform().SetPosition(at);
    for (int i = 0; i < 4; ++i) {
        // Remainder and integer division turn i into a 2 by 2 grid: i = 2 gives x = -1.5 and z =
        // 1.5.
        float x = (i % 2) * 3.0f - 1.5f, z = (i / 2) * 3.0f - 1.5f;
        // Stepping by 3 modulo 4 visits each remainder once, so the four houses of a district
        // differ in height. Seed 1 gives 3.3, 2.7, 2.1 and 1.5.
        House({x, 0, z}, &root->transform(), 1.5f + static_cast<float>((seed * 7 + i * 3) % 4) * 0.6f);
    }
    return root;
}

// Both anchors get the same point, so pos is an offset from that one point of the parent.
RectTransform* UiBox(const char* name, Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size,
                     Color color) {
    RectTransform* rt = RectTransform::CreateUIObject(name, parent);
    rt->SetAnchors(anchor, anchor);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    rt->gameObject().AddComponent<Image>()->color = color;
    return rt;
}

// Position is left as created and the colour starts white; callers change either through the
// returned text.
Text* UiText(const char* name, Transform* parent, const std::string& text, int size, TextAnchor align,
             Vector2 box) {
    RectTransform* rt = RectTransform::CreateUIObject(name, parent);
    rt->SetSizeDelta(box);
    auto* t = rt->gameObject().AddComponent<Text>();
    t->SetText(text);
    t->fontSize = size;
    t->alignment = align;
    t->color = Color::White();
    return t;
}

}  // namespace

void BuildDemoScene(Engine&, int characters) {
    GameObject* camGo = GameObject::Create("Main Camera");
    camGo->SetTag(Camera::kMainCameraTag);
    auto* cam = camGo->AddComponent<Camera>();
    cam->fieldOfView = 40;
    cam->farClipPlane = 300;
    cam->backgroundColor = {0.55f, 0.72f, 0.85f, 1};
    camGo->transform().SetPosition({0, 38, -42});
    // From 38 units up, a 42 degree pitch meets the ground about 38 / tan 42 = 42.2 units ahead,
    // so the view centres almost on the origin. Change height, distance and pitch together.
    camGo->transform().SetEulerAngles({42, 0, 0});

    GameObject* sun = GameObject::Create("Sun");
    sun->AddComponent<Light>()->intensity = 0.85f;
    sun->transform().SetEulerAngles({50, -30, 0});

    Shape("Ground", meshes::Plane({80, 80}), "Ground", {0, 0, 0});
    // The slab spans y -0.005 to 0.045, which keeps its top clear of the ground plane at 0; level
    // with it, the two would flicker.
    Shape("Road", meshes::Box({80, 0.05f, 4}), "Road", {0, 0.02f, 0});
    Shape("Road", meshes::Box({4, 0.05f, 80}), "Road", {0, 0.02f, 0});

    District("District 1", {-14, 0, 10}, 1);
    District("District 2", {14, 0, 10}, 2);
    District("District 3", {-14, 0, -10}, 3);
    District("District 4", {14, 0, -10}, 4);

    GameObject* hotel = Shape("Hotel", meshes::Box({5, 9, 4}), "Hotel", {-26, 4.5f, 0});
    // Local to the hotel's centre at 4.5, so the slab centres on 9.3 and its underside rests on
    // the 9-unit-high walls.
    Shape("Hotel roof", meshes::Box({5.6f, 0.6f, 4.6f}), "Roof", {0, 4.8f, 0}, &hotel->transform());
    hotel->AddComponent<rendering::OutlineBehaviour>();

    GameObject* reactor = Shape("Reactor", meshes::Cylinder(3.5f, 7, 16), "Reactor", {26, 3.5f, 0});
    // The sphere has the cylinder's radius and is centred on its top, so only the upper half shows
    // as a dome.
    Shape("Dome", meshes::Sphere(3.5f, 16, 8), "Metal", {0, 3.5f, 0}, &reactor->transform());
    Shape("Chimney", meshes::Cylinder(0.8f, 10, 10), "Metal", {5, 1.5f, 2}, &reactor->transform());

    GameObject* base = GameObject::Create("Military Base");
    base->transform().SetPosition({0, 0, -26});
    for (int i = 0; i < 3; ++i)
        Shape("Barrack", meshes::Box({6, 2, 3}), "Soldier", {(i - 1) * 7.0f, 1, 0}, &base->transform());
    Shape("Tower", meshes::Box({1.5f, 6, 1.5f}), "Metal", {11, 3, 0}, &base->transform());

    GameObject* wheel = GameObject::Create("Ferris Wheel");
    wheel->transform().SetPosition({0, 0, 28});
    Shape("Stand", meshes::Box({0.5f, 7, 0.5f}), "Metal", {-1.5f, 3.5f, 0}, &wheel->transform(), {0, 0, 10});
    Shape("Stand", meshes::Box({0.5f, 7, 0.5f}), "Metal", {1.5f, 3.5f, 0}, &wheel->transform(), {0, 0, -10});
    GameObject* ring = Shape("Ring", meshes::Torus(5, 0.25f, 32, 6), "Roof", {0, 7, 0}, &wheel->transform());
    // Steps of 0.785 radians, about an eighth of a turn, space the cabins evenly at the ring's own
    // radius of 5.
    for (int i = 0; i < 8; ++i)
        Shape("Cabin", meshes::Box({1, 1, 1}), "Hotel",
              {5 * std::cos(i * 0.785f), 5 * std::sin(i * 0.785f), 0}, &ring->transform());

    // Both meshes are made once and shared by all characters, so a larger crowd adds objects but
    // no geometry.
    auto body = meshes::Cylinder(0.3f, 1.2f, 8);
    auto head = meshes::Sphere(0.28f, 8, 6);
    for (int i = 0; i < characters; ++i) {
        const char* mat = i % 3 == 0 ? "Worker" : i % 3 == 1 ? "Soldier" : "Visitor";
        // Each character turns 2.399 radians, about 137 degrees, past the last, while the radius
        // cycles from 6 to 22. Character 17 is back at radius 6 but at another angle, so the crowd
        // spreads out without random numbers.
        float a = static_cast<float>(i) * 2.399f, r = 6 + static_cast<float>(i % 17);
        GameObject* c = Shape("Character", body, mat, {std::cos(a) * r, 0.6f, std::sin(a) * r});
        Shape("Head", head, mat, {0, 0.85f, 0}, &c->transform());
    }

    GameObject* smoke = GameObject::Create("Radiation Smoke");
    smoke->transform().SetPosition({14, 1, -10});
    auto* ps = smoke->AddComponent<ParticleSystem>();
    ps->main.startColor = {0.35f, 0.95f, 0.3f, 0.5f};
    ps->main.startSize = 1.6f;
    ps->main.startSpeed = 1.2f;
    ps->main.startLifetime = 3.0f;
    // At 25 a second and 3 seconds of life, about 75 particles are alive once the smoke has
    // settled.
    ps->emission.rateOverTime = 25;

    GameObject* canvasGo = GameObject::Create("HUD");
    auto* canvas = canvasGo->AddComponent<Canvas>();
    canvas->sortingOrder = 0;
    RectTransform* coins =
        UiBox("Coins", &canvasGo->transform(), {1, 1}, {-130, -40}, {220, 56}, {0.1f, 0.1f, 0.15f, 0.75f});
    UiBox("Coin icon", coins, {0, 0.5f}, {30, 0}, {40, 40}, {1, 0.8f, 0.1f, 1});
    Text* amount = UiText("Amount", coins, "12.5K", 30, TextAnchor::MiddleRight, {150, 50});
    static_cast<RectTransform&>(amount->transform()).SetAnchoredPosition({25, 0});

    GameObject* popupCanvas = GameObject::Create("Popups");
    // The higher order puts the popup canvas above the HUD's, which is at 0.
    popupCanvas->AddComponent<Canvas>()->sortingOrder = 10;
    RectTransform* popup = UiBox("Upgrade popup", &popupCanvas->transform(), {0.5f, 0.5f}, {0, 0}, {420, 260},
                                 {0.96f, 0.93f, 0.86f, 0.95f});
    Text* title = UiText("Title", popup, "<b>Hotel</b> upgrade", 34, TextAnchor::UpperCenter, {400, 60});
    title->color = {0.2f, 0.15f, 0.1f, 1};
    static_cast<RectTransform&>(title->transform()).SetAnchoredPosition({0, 90});
    // The three escapes form one UTF-8 character. The space after them matters: a hex escape takes
    // in every hex digit that follows.
    Text* body2 = UiText("Body", popup, "Level 2 \xE2\x86\x92 3\n<color=#2a8a2a>+25%</color> visitors", 24,
                         TextAnchor::MiddleCenter, {380, 100});
    body2->color = {0.25f, 0.2f, 0.15f, 1};
    RectTransform* button = UiBox("Buy", popup, {0.5f, 0}, {0, 50}, {200, 56}, {0.2f, 0.65f, 0.25f, 1});
    UiText("Label", button, "Buy 1.2K", 26, TextAnchor::MiddleCenter, {200, 56});
    RectTransform* bar = UiBox("Bar", popup, {0.5f, 0}, {0, 100}, {300, 14}, {1, 0.75f, 0.2f, 1});
    // UiBox returns the rect, so its image is fetched again to become a progress bar, filled to
    // 180 of 300 units.
    auto* fill = bar->gameObject().GetComponent<Image>();
    fill->type = ImageType::Filled;
    fill->fillMethod = FillMethod::Horizontal;
    fill->SetFillAmount(0.6f);
}

}  // namespace bench
