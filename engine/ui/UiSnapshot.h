#pragma once
// What the screen-space user interface shows, for the state snapshot's "ui" key: every active,
// visible, named element in drawing order, with its screen rectangle, text and drawn text size.
#include <nlohmann/json.hpp>

namespace engine {

class GameObject;

// [{name, path, rect: [x, y, w, h], text, fontPx, interactable, color}]; `path` runs from the
// element's surface ("Huds/SafeArea/SoftCurrency"), `rect` is in screen pixels from the bottom-left,
// `text` and `fontPx` are null on elements without a text, `color` is "#RRGGBBAA" of the first
// graphic that draws, its alpha with the canvas groups' above. An element is an object carrying a graphic
// or a selectable; it is visible when a graphic on it draws (alpha above 0.001, non-zero size).
nlohmann::json UiSnapshot();

// One element's entry, or null when `go` is not a visible element.
nlohmann::json UiElementEntry(GameObject& go, const std::string& path);

}  // namespace engine
