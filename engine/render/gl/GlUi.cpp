/*
 * Turns the active root canvases into textured triangles and draws them over the screen target.
 * Draw sorts the roots and Walk descends each tree, passing images to DrawImage and texts to
 * DrawText; both append vertices to one shared batch. Use flushes that batch when the texture
 * changes, so it has to run before the vertices that need the new texture, and Draw flushes what
 * remains at the end. Nothing here uses depth: whatever is appended later covers what came before.
 * Fonts are rasterised into an atlas on first use and kept for the life of the painter.
 */
#include "engine/render/gl/GlUi.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/gl/GlBackend.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#define STB_RECT_PACK_IMPLEMENTATION
#include <stb/stb_rect_pack.h>
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace engine::gl {

namespace {
// Position (3), normal (3), uv (2) and colour (4). Vertex, the attribute offsets in the
// constructor and the vertex count in Flush all depend on this layout.
constexpr int kFloatsPerVertex = 12;
// Pixel height at which every glyph is rasterised. Other sizes scale the same bitmaps, so size 24
// draws them at 24 / 48 = 0.5.
constexpr float kBakeSize = 48;
constexpr int kAtlas = 1024;

// A run of count consecutive code points starting at first.
struct Range {
    int first, count;
};
// The only characters a font can show; for others the text code falls back to '?'. The first run
// covers 32 to 126, so control characters such as a tab are outside it.
constexpr Range kRanges[] = {{32, 95}, {160, 96}, {0x2010, 0x35}, {0x20AC, 1}, {0x2190, 4}};
}  // namespace

// One loaded font face with its baked glyphs. info points into the bytes of ttf, so ttf must stay
// alive and unchanged as long as info is used.
struct FontAtlas {
    std::vector<unsigned char> ttf;
    stbtt_fontinfo info{};
    // Parallel to kRanges: chars[r][i] describes code point kRanges[r].first + i.
    std::vector<std::vector<stbtt_packedchar>> chars;
    std::shared_ptr<Texture2D> texture;
    float ascent = 0, descent = 0, lineGap = 0;  // at the bake size

    // Finds the baked glyph of a code point, or null when no range holds it, in which case both
    // out parameters stay as they were. 'A' (65) gives range 0 and index 65 - 32 = 33.
    const stbtt_packedchar* Glyph(int cp, int& rangeIndex, int& index) const {
        for (size_t r = 0; r < std::size(kRanges); ++r)
            if (cp >= kRanges[r].first && cp < kRanges[r].first + kRanges[r].count) {
                rangeIndex = static_cast<int>(r);
                index = cp - kRanges[r].first;
                return &chars[r][index];
            }
        return nullptr;
    }
};

namespace {

// Reads the font from the resources, else from the system's DejaVu folder, and bakes all of
// kRanges into one texture. Returns null when the file cannot be opened or is not a usable font;
// Font decides what to use instead.
std::unique_ptr<FontAtlas> LoadFont(const std::string& name) {
    std::filesystem::path file;
    if (auto found = Resources::Resolve("Fonts/" + name, {"ttf"}))
        file = *found;
    else
        file = "/usr/share/fonts/truetype/dejavu/" + name + ".ttf";
    std::ifstream in(file, std::ios::binary);
    if (!in) return nullptr;
    auto font = std::make_unique<FontAtlas>();
    font->ttf.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!stbtt_InitFont(&font->info, font->ttf.data(), stbtt_GetFontOffsetForIndex(font->ttf.data(), 0)))
        return nullptr;
    std::vector<unsigned char> alpha(static_cast<size_t>(kAtlas) * kAtlas, 0);
    stbtt_pack_context pc;
    // A stride of 0 means tightly packed rows. The padding of 2 keeps neighbouring glyphs from
    // bleeding into each other when the texture is filtered.
    stbtt_PackBegin(&pc, alpha.data(), kAtlas, kAtlas, 0, 2, nullptr);
    stbtt_PackSetOversampling(&pc, 1, 1);
    for (const Range& r : kRanges) {
        font->chars.emplace_back(static_cast<size_t>(r.count));
        stbtt_PackFontRange(&pc, font->ttf.data(), 0, kBakeSize, r.first, r.count, font->chars.back().data());
    }
    stbtt_PackEnd(&pc);
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(&font->info, &asc, &desc, &gap);
    // Font units to pixels at the bake size, so the metrics below share the scale of the packed
    // glyphs.
    float s = stbtt_ScaleForPixelHeight(&font->info, kBakeSize);
    font->ascent = asc * s;
    font->descent = desc * s;
    font->lineGap = gap * s;
    font->texture = std::make_shared<Texture2D>();
    font->texture->Resize(kAtlas, kAtlas);
    font->texture->filterMode = FilterMode::Trilinear;
    auto& px = font->texture->mutablePixels();
    // Atlas rows start at the top; textures at the bottom.
    for (int y = 0; y < kAtlas; ++y)
        for (int x = 0; x < kAtlas; ++x) {
            // Row 0 of the atlas lands in row 1023 of the texture. DrawText relies on this flip
            // when it computes v as 1 - y / kAtlas.
            size_t o = (static_cast<size_t>(kAtlas - 1 - y) * kAtlas + x) * 4;
            // White everywhere with the coverage in alpha, so the vertex colour alone decides the
            // tint of a glyph.
            px[o] = px[o + 1] = px[o + 2] = 255;
            px[o + 3] = alpha[static_cast<size_t>(y) * kAtlas + x];
        }
    font->texture->name = name;
    return font;
}

// UTF-8 to code points; bad bytes become '?'.
std::vector<int> Decode(const std::string& s) {
    std::vector<int> out;
    for (size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        // Sequence length from the lead byte's high bits; 0 marks a stray continuation byte or an
        // invalid lead.
        int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        // A sequence cut off by the end of the string also counts as bad. Only one byte is
        // skipped, so decoding picks up again at the next one.
        if (n == 0 || i + n > s.size()) {
            out.push_back('?');
            ++i;
            continue;
        }
        // Keeps the payload bits of the lead byte, then appends six bits per continuation byte. E2
        // 82 AC gives 2, then 0x82, then 0x20AC.
        int cp = n == 1 ? c : c & (0xFF >> (n + 1));
        for (int k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(cp);
        i += n;
    }
    return out;
}

// Parses RRGGBB or RRGGBBAA, with or without '#', and looks up strings of other lengths by name.
// On failure it returns false and leaves out untouched, which Styled relies on to keep the current
// colour.
bool ParseHexColor(const std::string& v, Color& out) {
    std::string h = v;
    if (!h.empty() && h[0] == '#') h = h.substr(1);
    if (h.size() != 6 && h.size() != 8) {
        static const std::map<std::string, Color> named = {
            {"white", {1, 1, 1, 1}},     {"black", {0, 0, 0, 1}},           {"red", {1, 0, 0, 1}},
            {"green", {0, 0.5f, 0, 1}},  {"yellow", {1, 0.92f, 0.016f, 1}}, {"blue", {0, 0, 1, 1}},
            {"orange", {1, 0.65f, 0, 1}}};
        auto it = named.find(v);
        if (it == named.end()) return false;
        out = it->second;
        return true;
    }
    // Value of the i-th pair of hex digits as 0 to 1; stoi throws when a pair does not start with
    // a number, hence the try below. "FF8000" gives 1, 128 / 255 = 0.502 and 0, with alpha 1.
    auto byte = [&](int i) {
        return static_cast<float>(std::stoi(h.substr(i * 2, 2), nullptr, 16)) / 255.0f;
    };
    try {
        out = {byte(0), byte(1), byte(2), h.size() == 8 ? byte(3) : 1.0f};
    } catch (...) {
        return false;
    }
    return true;
}

// One visible character or newline with its final style; DrawText measures and draws from these
// and never sees the tags.
struct Glyph {
    int cp;
    Color color;
    float size;
    bool bold;
};

// Text with the rich-text tags resolved into per-character styles.
std::vector<Glyph> Styled(const std::string& text, bool rich, Color base, float size) {
    std::vector<Glyph> out;
    std::vector<int> cps = Decode(text);
    // The stacks start with the text's own style, and closing tags never pop that last entry, so
    // back() is always valid.
    std::vector<Color> colors{base};
    std::vector<float> sizes{size};
    // Nesting depth rather than a flag, so an inner closing tag does not end an outer bold.
    int bold = 0;
    for (size_t i = 0; i < cps.size(); ++i) {
        if (rich && cps[i] == '<') {
            // The search for '>' stops at another '<', so in "1 < 2 <b>x</b>" the first '<' stays
            // ordinary text and the tag after it still works.
            size_t close = i + 1;
            while (close < cps.size() && cps[close] != '>' && cps[close] != '<') ++close;
            if (close < cps.size() && cps[close] == '>') {
                std::string tag;
                for (size_t k = i + 1; k < close; ++k) tag += static_cast<char>(cps[k] < 128 ? cps[k] : '?');
                bool known = true;
                if (tag == "b")
                    ++bold;
                else if (tag == "/b")
                    bold = std::max(0, bold - 1);
                else if (tag.rfind("color=", 0) == 0) {
                    // Starts from the current colour and is pushed even when the value cannot be
                    // parsed, so the matching closing tag still pops its own entry.
                    Color c = colors.back();
                    std::string v = tag.substr(6);
                    if (!v.empty() && v.front() == '"') v = v.substr(1, v.size() - 2);
                    // A parsed colour brings its own alpha; multiplying by the base alpha keeps
                    // tagged text fading with the rest.
                    if (ParseHexColor(v, c)) c.a *= base.a;
                    colors.push_back(c);
                } else if (tag == "/color") {
                    if (colors.size() > 1) colors.pop_back();
                } else if (tag.rfind("size=", 0) == 0) {
                    try {
                        sizes.push_back(std::stof(tag.substr(5)));
                    } catch (...) {
                        // An unreadable size repeats the current one to keep opening and closing
                        // tags balanced.
                        sizes.push_back(sizes.back());
                    }
                } else if (tag == "/size") {
                    if (sizes.size() > 1) sizes.pop_back();
                } else if (tag == "i" || tag == "/i") {
                } else {
                    known = false;
                }
                if (known) {
                    // Jumps to the '>' so the tag produces no glyphs. An unknown tag falls through
                    // instead and is shown literally, character by character.
                    i = close;
                    continue;
                }
            }
        }
        out.push_back({cps[i], colors.back(), sizes.back(), bold > 0});
    }
    return out;
}

}  // namespace

// Needs a current GL context. The vertex array records the buffer and the attribute layout here,
// so Flush only has to bind it and upload data.
UiPainter::UiPainter(GlBackend& backend) : backend_(backend) {
    material_ = std::make_shared<Material>(Shader::Find("UI"));
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const GLsizei stride = kFloatsPerVertex * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    // Location 1 is left disabled: the normal is present in the vertex data but not fed to the
    // shader.
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8 * sizeof(float)));
    glBindVertexArray(0);
}

// Needs the GL context to be still current. Defined in this file because fonts_ owns FontAtlas
// objects, whose type is complete only here.
UiPainter::~UiPainter() {
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &vbo_);
}

// Returns the atlas of a font, loading it on first request. A missing bold face yields the regular
// one, and another missing font is replaced by DejaVuSans. The result is null if that fails too;
// the map keeps ownership.
FontAtlas* UiPainter::Font(const std::string& name, bool bold) {
    std::string key = bold ? name + "-Bold" : name;
    auto it = fonts_.find(key);
    if (it == fonts_.end()) {
        auto font = LoadFont(key);
        if (!font && bold) return Font(name, false);
        if (!font && name != "DejaVuSans") {
            Log::Warning("Font '" + key + "' not found; using DejaVuSans");
            font = LoadFont(bold ? "DejaVuSans-Bold" : "DejaVuSans");
        }
        if (!font) Log::Error("Font '" + key + "' not found; texts are not drawn");
        // Stored under the requested name even when it is a replacement or null, so a missing font
        // is searched for and logged once rather than on every frame.
        it = fonts_.emplace(key, std::move(font)).first;
    }
    return it->second.get();
}

void UiPainter::Draw(int w, int h) {
    if (!material_->shader()) return;
    // One unit is one pixel, with the origin at the bottom left.
    Matrix4 ortho = glm::orthoRH_NO(0.0f, static_cast<float>(w), 0.0f, static_cast<float>(h), -1.0f, 1.0f);
    backend_.SetViewProjection(ortho);
    std::vector<Canvas*> roots;
    for (Canvas* c : Canvas::all())
        if (c->isRootCanvas() && c->isActiveAndEnabled() && c->renderMode != RenderMode::WorldSpace)
            roots.push_back(c);
    // Lower orders are drawn first and end up underneath; the stable sort keeps canvases of equal
    // order in their listed order.
    std::stable_sort(roots.begin(), roots.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    for (Canvas* c : roots) Walk(c->gameObject());
    Flush();
}

// Draws an object's own graphics before its children, so children cover their parent and later
// siblings cover earlier ones. An inactive object hides its whole subtree.
void UiPainter::Walk(GameObject& go) {
    if (!go.activeInHierarchy()) return;
    for (const auto& comp : go.components()) {
        if (!comp->enabled() || comp->engineState().destroyQueued) continue;
        if (auto* image = dynamic_cast<Image*>(comp.get()))
            DrawImage(*image);
        else if (auto* text = dynamic_cast<Text*>(comp.get()))
            DrawText(*text);
    }
    for (Transform* child : go.transform().children()) Walk(child->gameObject());
}

// Selects the texture for the vertices that follow; null selects plain white, which leaves just
// the vertex colour.
void UiPainter::Use(const Texture2D* tex) {
    if (!tex) tex = Texture2D::white().get();
    // Flush binds texture_, so the pending vertices must go out before the member changes.
    if (tex != texture_) Flush();
    texture_ = tex;
}

// Appends one vertex to the batch. The z of p is dropped, as draw order alone decides what is on
// top.
void UiPainter::Vertex(Vector3 p, Vector2 uv, Color c) {
    verts_.insert(verts_.end(), {p.x, p.y, 0, 0, 0, -1, uv.x, uv.y, c.r, c.g, c.b, c.a});
}

// Appends two triangles sharing the diagonal from bottom left to top right. uv0 belongs to the
// bottom left corner and uv1 to the top right.
void UiPainter::Quad(const Vector3 c[4], Vector2 uv0, Vector2 uv1, Color bottom, Color top,
                     const Texture2D* tex) {
    Use(tex);
    // corners: bottom-left, top-left, top-right, bottom-right
    Vertex(c[0], uv0, bottom);
    Vertex(c[1], {uv0.x, uv1.y}, top);
    Vertex(c[2], uv1, top);
    Vertex(c[0], uv0, bottom);
    Vertex(c[2], uv1, top);
    Vertex(c[3], {uv1.x, uv0.y}, bottom);
}

// Draws the batch with texture_ and empties it. Without a usable program the vertices are
// discarded, so the batch cannot grow from frame to frame.
void UiPainter::Flush() {
    if (verts_.empty()) return;
    backend_.BindScreenTarget();
    const Program* prog = backend_.programs().Get(*material_->shader(), 0);
    if (prog) {
        glUseProgram(prog->id);
        glEnable(GL_BLEND);
        // Alpha uses a source factor of 1 so an opaque target stays opaque: 0.5 over 1 gives 0.5 +
        // 1 * 0.5 = 1, where GL_SRC_ALPHA would give 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        GLint viewport[4];
        // Read after the screen target is bound, so the projection matches the pixels actually
        // drawn to.
        glGetIntegerv(GL_VIEWPORT, viewport);
        Matrix4 vp = glm::orthoRH_NO(0.0f, static_cast<float>(viewport[2]), 0.0f,
                                     static_cast<float>(viewport[3]), -1.0f, 1.0f);
        if (prog->uViewProj >= 0) glUniformMatrix4fv(prog->uViewProj, 1, GL_FALSE, &vp[0][0]);
        for (const UniformInfo& u : prog->uniforms)
            if (u.type == GL_SAMPLER_2D) {
                glActiveTexture(GL_TEXTURE0);
                glBindTexture(GL_TEXTURE_2D, backend_.TextureOf(texture_));
                glUniform1i(u.location, 0);
            }
        glBindVertexArray(vao_);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts_.size() * sizeof(float)), verts_.data(),
                     GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(verts_.size() / kFloatsPerVertex));
        glBindVertexArray(0);
    }
    verts_.clear();
}

// Builds the tint, the texture area and the corners of an image, then trims them to the fill
// amount. Horizontal and vertical fills still end in Quad, while a radial fill emits its own
// triangles.
void UiPainter::DrawImage(Image& image) {
    RectTransform* rt = image.rectTransform();
    if (!rt) return;
    float alpha = image.effectiveAlpha();
    if (alpha <= 0.001f) return;
    Color col = image.color;
    // effectiveAlpha() replaces the colour's alpha; it is not multiplied in.
    col.a = alpha;
    Color top = col, bottom = col;
    if (auto* g = image.GetComponent<UIGradient>(); g && g->enabled()) {
        top = {col.r * g->color1.r, col.g * g->color1.g, col.b * g->color1.b, col.a * g->color1.a};
        bottom = {col.r * g->color2.r, col.g * g->color2.g, col.b * g->color2.b, col.a * g->color2.a};
    }
    std::shared_ptr<Texture2D> tex;
    Vector2 uv0{0, 0}, uv1{1, 1};
    if (image.sprite && !image.sprite->texture.empty()) {
        std::string error;
        // When loading fails tex stays null and the image is drawn as a plain coloured rectangle.
        tex = Resources::TryLoad<Texture2D>(image.sprite->texture, &error);
        const Rect& r = image.sprite->rect;
        // The sprite's rect is in texture pixels: x 64 and width 32 in a texture 256 wide give u
        // from 0.25 to 0.375. An empty rect keeps the whole texture.
        if (tex && r.width > 0 && r.height > 0) {
            uv0 = {r.x / tex->width(), r.y / tex->height()};
            uv1 = {(r.x + r.width) / tex->width(), (r.y + r.height) / tex->height()};
        }
    }
    Vector3 c[4];
    rt->GetWorldCorners(c);
    if (image.type == ImageType::Filled && image.fillAmount() < 1) {
        float f = image.fillAmount();
        if (f <= 0) return;
        if (image.fillMethod == FillMethod::Horizontal) {
            bool fromRight = image.fillOrigin == 1;
            // Copies of the original edges, since the corners are overwritten below. Moving the uv
            // by the same fraction crops the picture instead of squeezing it: from the right at
            // 0.25, the left edge moves to 0.75 of the width and u starts at 0.75.
            Vector3 l0 = c[0], l1 = c[1], r0 = c[3], r1 = c[2];
            if (fromRight) {
                c[0] = glm::mix(r0, l0, f);
                c[1] = glm::mix(r1, l1, f);
                uv0.x = glm::mix(uv1.x, uv0.x, f);
            } else {
                c[3] = glm::mix(l0, r0, f);
                c[2] = glm::mix(l1, r1, f);
                uv1.x = glm::mix(uv0.x, uv1.x, f);
            }
        } else if (image.fillMethod == FillMethod::Vertical) {
            // Keeps the bottom edge and lowers the top one, cropping v to match.
            c[1] = glm::mix(c[0], c[1], f);
            c[2] = glm::mix(c[3], c[2], f);
            uv1.y = glm::mix(uv0.y, uv1.y, f);
        } else {
            // Radial: a fan from the centre, clockwise from the top.
            Use(tex.get());
            Vector3 centre = (c[0] + c[2]) * 0.5f;
            // Half edges taken from the corners, so the fan follows a rotated or scaled rectangle.
            Vector3 right = (c[3] - c[0]) * 0.5f, up = (c[1] - c[0]) * 0.5f;
            // Finer steps for larger fills, at least three: half a circle gets 24 segments.
            int segments = std::max(3, static_cast<int>(48 * f));
            float total = 2 * 3.14159265f * f;
            auto at = [&](float a) {
                float s = std::sin(a), k = std::cos(a);
                float dir = image.fillClockwise ? 1.0f : -1.0f;
                // Map the unit circle onto the rectangle (clamped to its edges).
                float m = std::max(std::abs(s), std::abs(k));
                return centre + right * (dir * s / m) + up * (k / m);
            };
            auto uvAt = [&](Vector3 p) {
                Vector3 d = p - c[0];
                // Projects the point onto the bottom and left edges to get its place from 0 to 1.
                // The small floor prevents a division by zero for a rectangle without width or
                // height.
                float u = glm::dot(d, c[3] - c[0]) / std::max(1e-6f, glm::dot(c[3] - c[0], c[3] - c[0]));
                float v = glm::dot(d, c[1] - c[0]) / std::max(1e-6f, glm::dot(c[1] - c[0], c[1] - c[0]));
                return Vector2{glm::mix(uv0.x, uv1.x, u), glm::mix(uv0.y, uv1.y, v)};
            };
            for (int i = 0; i < segments; ++i) {
                Vector3 a = at(total * i / segments), b = at(total * (i + 1) / segments);
                Vertex(centre, uvAt(centre), col);
                Vertex(a, uvAt(a), col);
                Vertex(b, uvAt(b), col);
            }
            return;
        }
    }
    Quad(c, uv0, uv1, bottom, top, tex.get());
}

// Styles the characters, breaks them into lines, shrinks them if bestFit asks for it, then places
// one quad per glyph. Layout works in the rectangle's local space, and only the finished corners
// go through the world matrix.
void UiPainter::DrawText(Text& text) {
    RectTransform* rt = text.rectTransform();
    if (!rt || text.text().empty()) return;
    float alpha = text.effectiveAlpha();
    if (alpha <= 0.001f) return;
    Color base = text.color;
    base.a = alpha;
    FontAtlas* regular = Font(text.font, false);
    if (!regular) return;
    FontAtlas* bold = Font(text.font, true);
    Rect r = rt->rect();
    std::vector<Glyph> glyphs = Styled(text.text(), text.richText, base, static_cast<float>(text.fontSize));

    // Unscaled pen advance of a glyph. The drawing loop below makes the same choice of face and
    // '?' fallback; if the two differed, measured widths would no longer match the drawn text.
    auto advance = [&](const Glyph& g) {
        FontAtlas* f = g.bold && bold ? bold : regular;
        int ri = 0, ii = 0;
        const stbtt_packedchar* pc = f->Glyph(g.cp, ri, ii);
        if (!pc) pc = f->Glyph('?', ri, ii);
        return pc ? pc->xadvance * g.size / kBakeSize : 0.0f;
    };
    float fit = 1;
    // Glyphs from begin up to but not including end; the newline or space that ended the line
    // belongs to no line.
    struct Line {
        size_t begin, end;
        float width, height;
    };
    std::vector<Line> lines;
    // Rebuilds lines at the given scale by greedy wrapping and returns the total height and the
    // widest line.
    auto layout = [&](float scale) {
        lines.clear();
        size_t start = 0;
        float width = 0, lastBreakWidth = 0, height = 0;
        size_t lastBreak = std::string::npos;
        for (size_t i = 0; i < glyphs.size(); ++i) {
            const Glyph& g = glyphs[i];
            height = std::max(height, g.size * scale * 1.15f);
            if (g.cp == '\n') {
                lines.push_back({start, i, width, height});
                start = i + 1;
                width = 0;
                height = 0;
                lastBreak = std::string::npos;
                continue;
            }
            float a = advance(g) * scale;
            if (g.cp == ' ') {
                lastBreak = i;
                // Width before the space, so a line broken here is aligned without its trailing
                // space.
                lastBreakWidth = width;
            }
            // Breaks at the last space, with half a unit of slack. A word with no earlier space on
            // its line is not split and may stick out.
            if (width + a > r.width + 0.5f && lastBreak != std::string::npos && lastBreak > start) {
                lines.push_back({start, lastBreak, lastBreakWidth, height});
                start = lastBreak + 1;
                width = 0;
                // Measures again what moves to the new line, current glyph included, hence the
                // continue. With a width of 100 and glyphs of 10, "hello world" overflows at 'd':
                // the first line is 50 wide and "world" starts the next at 50.
                for (size_t k = start; k <= i; ++k) width += advance(glyphs[k]) * scale;
                lastBreak = std::string::npos;
                continue;
            }
            width += a;
        }
        // Only a last line without glyphs has no height yet, as after a trailing newline; it still
        // takes up a normal line.
        if (height == 0) height = text.fontSize * scale * 1.15f;
        lines.push_back({start, glyphs.size(), width, height});
        float total = 0, widest = 0;
        for (const Line& l : lines) {
            total += l.height;
            widest = std::max(widest, l.width);
        }
        return std::pair{total, widest};
    };
    auto [total, widest] = layout(fit);
    if (text.bestFit) {
        // Each pass lays the text out again, because a smaller scale can also change the line
        // breaks. It gives up after at most 12 passes, at about 0.28 of the size.
        while ((total > r.height || widest > r.width) && fit > 0.3f) {
            fit *= 0.9f;
            std::tie(total, widest) = layout(fit);
        }
    }
    int a = static_cast<int>(text.alignment);
    int col = a % 3, row = a / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
    // Top edge of the text block, as lines are placed downwards. In the middle row a height of 100
    // and a total of 40 start 70 above the bottom, leaving 30 on either side.
    float y = row == 0 ? r.y + r.height : row == 1 ? r.y + (r.height + total) * 0.5f : r.y + total;
    Matrix4 m = rt->localToWorldMatrix();
    for (const Line& line : lines) {
        float x = col == 0   ? r.x
                  : col == 1 ? r.x + (r.width - line.width) * 0.5f
                             : r.x + r.width - line.width;
        // The baseline sits 80% of the line height below the line's top, so mixed sizes on one
        // line share it.
        float baseline = y - line.height * 0.8f;
        for (size_t i = line.begin; i < line.end; ++i) {
            const Glyph& g = glyphs[i];
            FontAtlas* f = g.bold && bold ? bold : regular;
            float s = g.size * fit / kBakeSize;
            int ri = 0, ii = 0;
            const stbtt_packedchar* pc = f->Glyph(g.cp, ri, ii);
            if (!pc) pc = f->Glyph('?', ri, ii);
            if (!pc) continue;
            // A space only advances the pen.
            if (g.cp != ' ') {
                // Glyph box relative to the pen (y down in the atlas, up on screen).
                float x0 = x + pc->xoff * s, x1 = x + pc->xoff2 * s;
                // The offsets count downwards from the baseline, so subtracting turns them
                // upwards: yoff -30 at scale 0.5 puts the top edge 15 above it.
                float y0 = baseline - pc->yoff2 * s, y1 = baseline - pc->yoff * s;
                Vector3 corners[4] = {Vector3(m * Vector4(x0, y0, 0, 1)), Vector3(m * Vector4(x0, y1, 0, 1)),
                                      Vector3(m * Vector4(x1, y1, 0, 1)), Vector3(m * Vector4(x1, y0, 0, 1))};
                // y1 is the glyph's lower row in the atlas, which after the flip in LoadFont is
                // the smaller v and so belongs to uv0.
                Vector2 uv0{pc->x0 / static_cast<float>(kAtlas), 1.0f - pc->y1 / static_cast<float>(kAtlas)};
                Vector2 uv1{pc->x1 / static_cast<float>(kAtlas), 1.0f - pc->y0 / static_cast<float>(kAtlas)};
                Quad(corners, uv0, uv1, g.color, g.color, f->texture.get());
            }
            x += pc->xadvance * s;
        }
        y -= line.height;
    }
}

}  // namespace engine::gl
