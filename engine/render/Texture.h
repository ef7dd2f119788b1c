#pragma once
// Textures: 8-bit RGBA pixels in rows from the bottom (as the screen's y), loaded from PNG/JPEG
// resources or made in code. Render textures are GPU targets described by a descriptor.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/ResourceVersion.h"

namespace engine {

enum class FilterMode { Point, Bilinear, Trilinear };
enum class TextureWrapMode { Repeat, Clamp };

class Texture2D {
  public:
    Texture2D() = default;
    Texture2D(int width, int height, Color fill = Color::White());

    std::string name;
    FilterMode filterMode = FilterMode::Bilinear;
    TextureWrapMode wrapMode = TextureWrapMode::Clamp;

    int width() const { return _width; }
    int height() const { return _height; }
    // RGBA, 4 bytes a pixel, bottom row first.
    const std::vector<uint8_t>& pixels() const { return _pixels; }
    std::vector<uint8_t>& mutablePixels() {
        _version = NextResourceVersion();
        return _pixels;
    }
    void Resize(int width, int height);
    void SetPixel(int x, int y, Color c);
    Color GetPixel(int x, int y) const;
    uint64_t version() const { return _version; }
    void Apply() { _version = NextResourceVersion(); }

    // Decodes PNG/JPEG bytes; null with `error` set when they are not an image.
    static std::shared_ptr<Texture2D> Decode(const std::vector<uint8_t>& bytes, std::string* error);
    // A 1×1 white texture, shared.
    static const std::shared_ptr<Texture2D>& white();

  private:
    int _width = 0, _height = 0;
    std::vector<uint8_t> _pixels;
    uint64_t _version = NextResourceVersion();
};

// Whether every texel a bilinear or nearest read of uvs inside a rectangle can touch (one more
// around it) is fully opaque. A summed table of see-through texels per texture, built again when
// the texture's version changes, answers in constant time. Mipmapped textures are never opaque
// here: their smaller levels mix in texels from further away.
class TextureOpacity {
  public:
    bool Opaque(const Texture2D& tex, const Rect& uv);

  private:
    struct Table {
        uint64_t version = 0;
        int width = 0, height = 0;
        std::vector<uint32_t> sums;  // see-through texels in [0, x) x [0, y), (width + 1) a row
    };
    std::unordered_map<const Texture2D*, Table> _tables;
};

// Writes RGB or RGBA pixels (bottom row first) as a PNG; false with a log line on failure.
bool WritePng(const std::string& file, int width, int height, int channels,
              const std::vector<uint8_t>& pixels);

}  // namespace engine
