/*
 * Loads sprites for the engine's resource cache from an image path plus optional JSON metadata
 * beside the image. A loader registered at static initialization builds a Sprite that only names
 * its texture, then hands any sidecar to ReadSpriteMetadata, which checks it and applies it whole
 * or not at all. LoadSprite asks Resources for the cached result and makes a bare sprite when that
 * fails. Nothing here opens or decodes the pixels.
 */
#include "engine/ui/SpriteAsset.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// Fills out one element at a time, so a bad later element leaves the earlier ones written; callers
// must drop out when this returns false.
bool Numbers(const nlohmann::json& j, size_t count, float* out, const char* key, std::string& error) {
    if (!j.is_array() || j.size() != count) {
        error = std::string("\"") + key + "\" must be an array of " + std::to_string(count) + " numbers";
        return false;
    }
    for (size_t i = 0; i < count; ++i) {
        if (!j[i].is_number() || !std::isfinite(j[i].get<double>())) {
            error = std::string("\"") + key + "\" must be an array of " + std::to_string(count) + " numbers";
            return false;
        }
        out[i] = j[i].get<float>();
    }
    return true;
}

const std::vector<std::string> kImageExtensions{"png", "jpg", "jpeg"};

// The value is unused; initializing it runs the registration before any LoadSprite call made from
// main.
const bool kLoader = [] {
    Resources::RegisterLoader<Sprite>(kImageExtensions, [](const AssetFile& f, std::string*) {
        auto sprite = std::make_shared<Sprite>();
        sprite->name = f.path;
        sprite->texture = f.path;
        std::filesystem::path side = f.file;
        // Only the last extension is swapped, so "a/b.png" looks for "a/b.sprite.json".
        side.replace_extension(".sprite.json");
        std::error_code ec;
        if (!std::filesystem::is_regular_file(side, ec)) return sprite;
        std::string sideName = std::filesystem::path(f.fileName).replace_extension(".sprite.json").string();
        std::ifstream in(side, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        // With exceptions off, a syntax error comes back as a discarded value, tested below.
        auto j = nlohmann::json::parse(text.str(), nullptr, false);
        std::string error;
        if (j.is_discarded())
            error = "not valid JSON";
        else
            ReadSpriteMetadata(j, *sprite, error);
        if (!error.empty()) Log::Error(sideName + ": " + error + "; the sprite is drawn whole");
        return sprite;
    });
    return true;
}();

}  // namespace

bool ReadSpriteMetadata(const nlohmann::json& j, Sprite& sprite, std::string& error) {
    if (!j.is_object()) {
        error = "expected an object";
        return false;
    }
    // All edits go to a copy, which is assigned back only after the last check has passed.
    Sprite s = sprite;
    float v[4];
    if (auto it = j.find("border"); it != j.end()) {
        if (!Numbers(*it, 4, v, "border", error)) return false;
        if (v[0] < 0 || v[1] < 0 || v[2] < 0 || v[3] < 0) {
            error = "\"border\" values must not be negative";
            return false;
        }
        s.border = {v[0], v[1], v[2], v[3]};
    }
    if (auto it = j.find("pixelsPerUnit"); it != j.end()) {
        // Writing the test as not greater than zero rejects NaN along with zero and negatives.
        if (!it->is_number() || !(it->get<double>() > 0) || !std::isfinite(it->get<double>())) {
            error = "\"pixelsPerUnit\" must be a positive number";
            return false;
        }
        s.pixelsPerUnit = it->get<float>();
    }
    if (auto it = j.find("rect"); it != j.end()) {
        if (!Numbers(*it, 4, v, "rect", error)) return false;
        if (v[0] < 0 || v[1] < 0 || v[2] <= 0 || v[3] <= 0) {
            error = "\"rect\" needs x, y >= 0 and a positive width and height";
            return false;
        }
        s.rect = {v[0], v[1], v[2], v[3]};
    }
    if (auto it = j.find("pivot"); it != j.end()) {
        if (!Numbers(*it, 2, v, "pivot", error)) return false;
        s.pivot = {v[0], v[1]};
    }
    // This has to wait until both keys are read. Borders of 10 left and 10 right against a rect 16
    // wide fail, since 20 > 16. With no positive rect width the test is skipped, because the
    // texture's size is not known here.
    if (s.rect.width > 0 &&
        (s.border.x + s.border.z > s.rect.width || s.border.y + s.border.w > s.rect.height)) {
        error = "\"border\" is larger than \"rect\"";
        return false;
    }
    sprite = s;
    return true;
}

std::shared_ptr<Sprite> LoadSprite(const std::string& path) {
    std::string error;
    if (auto s = Resources::TryLoad<Sprite>(path, &error)) return s;
    // No texture file: keep the name so the renderer can report it when it draws.
    auto s = std::make_shared<Sprite>();
    s->name = path;
    s->texture = path;
    return s;
}

}  // namespace engine
