/*
 * Turns PNG and JPEG bytes into RGBA pixel buffers, reads and changes single pixels, writes pixels
 * out as PNG and tells whether part of a texture is fully opaque. Image assets reach Decode
 * through a loader registered with Resources during static initialisation. Resizing or setting a
 * pixel takes a fresh version, and the opacity test rebuilds its table when that version differs
 * from the one it kept. Rows run bottom up in memory, so decoding and PNG writing both flip them.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace engine {

namespace {
// Clamps before the cast, since converting an out-of-range float to a byte is undefined; adding
// 0.5 rounds to nearest, so 0.5 gives 127.5 + 0.5 = 128.
uint8_t ToByte(float v) {
    return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}
}  // namespace

Texture2D::Texture2D(int width, int height, Color fill) {
    Resize(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) SetPixel(x, y, fill);
}

// Discards the old pixels: every byte becomes 255, opaque white. Negative sizes become 0.
void Texture2D::Resize(int width, int height) {
    _width = std::max(0, width);
    _height = std::max(0, height);
    _pixels.assign(static_cast<size_t>(_width) * _height * 4, 255);
    _version = NextResourceVersion();
}

void Texture2D::SetPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return;
    // Four bytes a pixel: in a texture 4 wide, pixel (1, 2) starts at (2 * 4 + 1) * 4 = 36.
    size_t i = (static_cast<size_t>(y) * _width + x) * 4;
    _pixels[i] = ToByte(c.r);
    _pixels[i + 1] = ToByte(c.g);
    _pixels[i + 2] = ToByte(c.b);
    _pixels[i + 3] = ToByte(c.a);
    // Each call takes a new version, so bulk edits are cheaper through mutablePixels, which takes
    // one per call.
    _version = NextResourceVersion();
}

Color Texture2D::GetPixel(int x, int y) const {
    // The inner max keeps the upper limit at 0 for an empty texture; std::clamp is undefined when
    // it lies below the lower one.
    x = std::clamp(x, 0, std::max(0, _width - 1));
    y = std::clamp(y, 0, std::max(0, _height - 1));
    if (_pixels.empty()) return Color::Clear();
    size_t i = (static_cast<size_t>(y) * _width + x) * 4;
    return {_pixels[i] / 255.0f, _pixels[i + 1] / 255.0f, _pixels[i + 2] / 255.0f, _pixels[i + 3] / 255.0f};
}

std::shared_ptr<Texture2D> Texture2D::Decode(const std::vector<uint8_t>& bytes, std::string* error) {
    int w = 0, h = 0, n = 0;
    stbi_set_flip_vertically_on_load(1);  // bottom row first
    // The final 4 asks for RGBA whatever the file holds, which is what the copy below relies on; n
    // receives the file's own channel count.
    stbi_uc* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n, 4);
    if (!data) {
        if (error) *error = std::string("not an image: ") + stbi_failure_reason();
        return nullptr;
    }
    auto tex = std::make_shared<Texture2D>();
    tex->Resize(w, h);
    std::copy(data, data + static_cast<size_t>(w) * h * 4, tex->_pixels.begin());
    stbi_image_free(data);
    return tex;
}

const std::shared_ptr<Texture2D>& Texture2D::white() {
    static const std::shared_ptr<Texture2D> tex = [] {
        auto t = std::make_shared<Texture2D>(1, 1, Color::White());
        t->name = "White";
        return t;
    }();
    return tex;
}

bool WritePng(const std::string& file, int width, int height, int channels,
              const std::vector<uint8_t>& pixels) {
    // The size test keeps the PNG writer from reading past the end of the buffer; rows must be
    // tightly packed, as the stride passed below is width * channels.
    if (width <= 0 || height <= 0 || pixels.size() < static_cast<size_t>(width) * height * channels) {
        Log::Error("Screenshot: no pixels to write to " + file);
        return false;
    }
    stbi_flip_vertically_on_write(1);  // our rows start at the bottom; PNG rows at the top
    if (!stbi_write_png(file.c_str(), width, height, channels, pixels.data(), width * channels)) {
        Log::Error("Screenshot: cannot write " + file);
        return false;
    }
    return true;
}

namespace {
// The constant exists so that its initialiser runs the registration.
const bool kTextureLoader = [] {
    Resources::RegisterLoader<Texture2D>(
        {"png", "jpg", "jpeg"}, [](const AssetFile& f, std::string* error) -> std::shared_ptr<Texture2D> {
            std::ifstream in(f.file, std::ios::binary);
            std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                       std::istreambuf_iterator<char>());
            std::string why;
            auto tex = Texture2D::Decode(bytes, &why);
            if (!tex) {
                if (error) *error = f.fileName + ": " + why;
                return nullptr;
            }
            // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole path
            // becomes the name.
            tex->name = f.path.substr(f.path.find_last_of('/') + 1);
            return tex;
        });
    return true;
}();
}  // namespace

bool TextureOpacity::Opaque(const Texture2D& tex, const Rect& uv) {
    const int w = tex.width(), h = tex.height();
    if (w <= 0 || h <= 0 || tex.filterMode == FilterMode::Trilinear) return false;
    if (tex.pixels().size() < static_cast<size_t>(w) * static_cast<size_t>(h) * 4) return false;
    Table& t = _tables[&tex];
    // A new table has version 0, which the counter never hands out first, so it gets built.
    if (t.version != tex.version() || t.width != w || t.height != h) {
        t.version = tex.version();
        t.width = w;
        t.height = h;
        // The extra row and column stay zero, so sums at the left and bottom edges need no special
        // case.
        t.sums.assign(static_cast<size_t>(w + 1) * static_cast<size_t>(h + 1), 0);
        const auto& px = tex.pixels();
        const size_t row = static_cast<size_t>(w) + 1;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const uint32_t seeThrough =
                    px[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4 + 3] !=
                    255;
                const size_t at = static_cast<size_t>(y + 1) * row + static_cast<size_t>(x + 1);
                // Left plus below counts the diagonal block twice, so it is taken off once.
                t.sums[at] = seeThrough + t.sums[at - 1] + t.sums[at - row] - t.sums[at - row - 1];
            }
    }
    // Bilinear reads the texels either side of u * size - 0.5; one more each way to be safe.
    int x0 = static_cast<int>(std::floor(uv.x * static_cast<float>(w) - 0.5f)) - 1;
    // With w = 64, uv.x = 0.25 and uv.width = 0.5, x0 is 15 - 1 = 14 and x1 is 47 + 2 = 49.
    int x1 = static_cast<int>(std::floor((uv.x + uv.width) * static_cast<float>(w) - 0.5f)) + 2;
    int y0 = static_cast<int>(std::floor(uv.y * static_cast<float>(h) - 0.5f)) - 1;
    int y1 = static_cast<int>(std::floor((uv.y + uv.height) * static_cast<float>(h) - 0.5f)) + 2;
    // Repeating reads past an edge come from the opposite side, which this one rectangle does not
    // cover, so the answer is a cautious no.
    if (tex.wrapMode == TextureWrapMode::Repeat && (x0 < 0 || y0 < 0 || x1 >= w || y1 >= h)) return false;
    // Clamped reads past an edge read the edge texel.
    x0 = std::clamp(x0, 0, w - 1);
    x1 = std::clamp(x1, 0, w - 1);
    y0 = std::clamp(y0, 0, h - 1);
    y1 = std::clamp(y1, 0, h - 1);
    const size_t row = static_cast<size_t>(w) + 1;
    auto at = [&](int x, int y) { return t.sums[static_cast<size_t>(y) * row + static_cast<size_t>(x)]; };
    // Four corners give the count of see-through texels in the inclusive range, hence the + 1 on
    // the upper ends.
    return at(x1 + 1, y1 + 1) - at(x0, y1 + 1) - at(x1 + 1, y0) + at(x0, y0) == 0;
}

}  // namespace engine
