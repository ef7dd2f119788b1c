/*
 * Flattens the live UI hierarchy into one JSON array. UiSnapshot takes the surfaces in drawing
 * order and hands each to Walk, which goes depth first and appends an object before its children.
 * UiElementEntry decides whether an object is listed and returns null if not, which drops that
 * object alone and not its children. Nothing is cached between calls.
 */
#include "engine/ui/UiSnapshot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/Widgets.h"

namespace engine {

namespace {

bool Draws(const Graphic& g) {
    // A graphic waiting to be destroyed may still be in the component list, so it is ruled out
    // explicitly.
    if (!g.isActiveAndEnabled() || g.engineState().destroyQueued) return false;
    if (g.effectiveAlpha() <= 0.001f) return false;
    // An empty text draws nothing, so an object with no other graphic gets no entry.
    if (auto* text = dynamic_cast<const Text*>(&g)) return !text->text().empty();
    return true;
}

// "#RRGGBBAA" of what a graphic draws: its colour with the alpha of the groups above.
std::string ColorText(Color c, float alpha) {
    // Clamping first keeps each channel to two hex digits. For example 0.5 becomes 127.5, rounds
    // to 128 and prints as 80.
    auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    char out[10];
    // The passed alpha takes the place of c.a, which is not read.
    std::snprintf(out, sizeof out, "#%02X%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b), byte(alpha));
    return out;
}

// What the event system would deliver a press or a click to: a handler on the object itself,
// reachable through one of its graphics, with no group or selectable switching it off.
bool Interactable(GameObject& go) {
    const GroupState group = GroupStateOf(go);
    if (!group.interactable || !group.blocksRaycasts) return false;
    bool handler = false, target = false;
    for (const auto& c : go.components()) {
        if (!c->isActiveAndEnabled()) continue;
        // One active selectable that refuses input settles the answer, whatever handlers the
        // object has.
        if (auto* s = dynamic_cast<Selectable*>(c.get()); s && !s->IsInteractable()) return false;
        if (dynamic_cast<IPointerClickHandler*>(c.get()) || dynamic_cast<IPointerDownHandler*>(c.get()))
            handler = true;
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->raycastTarget) target = true;
    }
    return handler && target;
}

void Walk(GameObject& go, const std::string& path, bool surfaceRoot, nlohmann::json& out) {
    if (!go.activeInHierarchy()) return;
    // Such a canvas is walked as a surface of its own, so stopping here keeps its elements from
    // being listed twice. The flag lets the walk that starts at that canvas through.
    if (!surfaceRoot)
        if (auto* c = go.GetComponent<Canvas>(); c && c->enabled() && c->overrideSorting) return;
    nlohmann::json entry = UiElementEntry(go, path);
    if (!entry.is_null()) out.push_back(std::move(entry));
    for (Transform* child : go.transform().children())
        Walk(child->gameObject(), path + "/" + child->gameObject().name(), false, out);
}

}  // namespace

nlohmann::json UiElementEntry(GameObject& go, const std::string& path) {
    if (go.name().empty()) return nullptr;
    auto* rt = dynamic_cast<RectTransform*>(&go.transform());
    if (!rt) return nullptr;
    const Graphic* drawn = nullptr;
    Text* text = nullptr;
    for (const auto& c : go.components()) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (!g) continue;
        // `drawn` is the first graphic that draws, but `text` is the first Text even if it does
        // not. An image beside an empty text thus reports the image's colour and "" as text.
        if (!drawn && Draws(*g)) drawn = g;
        if (!text) text = dynamic_cast<Text*>(g);
    }
    if (!drawn) return nullptr;
    Vector3 corners[4];
    rt->GetWorldCorners(corners);
    // The bounding box keeps width and height positive for turned or mirrored elements.
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vector3& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    if (maxX - minX < 0.5f || maxY - minY < 0.5f) return nullptr;
    nlohmann::json textValue = nullptr, fontPx = nullptr;
    if (text) {
        textValue = text->text();
        float scale = 1;
        if (const TextLayout* layout = LayoutText(*text, rt->rect())) scale = layout->scale;
        // For example, size 40 with a layout scale of 0.5 and a world scale of 1.5 gives 30. The
        // absolute value covers mirrored elements.
        fontPx = static_cast<float>(text->fontSize) * scale * std::abs(rt->lossyScale().y);
    }
    // The JSON library turns a list of pairs that start with strings into an object, and the four
    // numbers of "rect" into an array.
    return {{"name", go.name()},
            {"path", path},
            {"rect", {minX, minY, maxX - minX, maxY - minY}},
            {"text", textValue},
            {"fontPx", fontPx},
            {"interactable", Interactable(go)},
            {"color", ColorText(drawn->color, drawn->effectiveAlpha())}};
}

nlohmann::json UiSnapshot() {
    nlohmann::json out = nlohmann::json::array();
    std::vector<Canvas*> surfaces;
    Canvas::SurfacesInDrawOrder(false, surfaces);
    for (Canvas* surface : surfaces) {
        // A nested surface's path starts at its root surface, as names repeat across them.
        std::string path = surface->gameObject().name();
        Canvas* root = surface->rootCanvas();
        // Parents are prepended up to and including the root surface. A surface that is its own
        // root skips the loop.
        for (Transform* t = surface->transform().parent(); t && root != surface; t = t->parent()) {
            path = t->gameObject().name() + "/" + path;
            if (&t->gameObject() == &root->gameObject()) break;
        }
        Walk(surface->gameObject(), path, true, out);
    }
    return out;
}

}  // namespace engine
