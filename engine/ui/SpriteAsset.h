#pragma once
// Sprites by resource path: "X/Y" is the texture "X/Y" (png/jpg) plus an optional sidecar
// "X/Y.sprite.json" with {"border": [l, b, r, t], "pixelsPerUnit": n, "rect": [x, y, w, h],
// "pivot": [px, py]} (pixels, y from the bottom). Sprites are cached per path by Resources and
// shared, so treat them as read-only.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/render/Sprite.h"

namespace engine {

// The sprite for a resource path. A missing texture still gives a sprite (the renderer reports
// the texture); a bad sidecar logs one error naming its file and is ignored.
std::shared_ptr<Sprite> LoadSprite(const std::string& path);

// Applies sidecar metadata to `sprite`; false with `error` set (and `sprite` untouched) when the
// data is not valid.
bool ReadSpriteMetadata(const nlohmann::json& j, Sprite& sprite, std::string& error);

}  // namespace engine
