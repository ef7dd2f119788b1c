/*
 * Turns a text string into positioned, textured glyph quads. LayoutText returns the layout cached
 * on the Text while its inputs match; otherwise it fetches the regular and bold atlases through
 * FindFont and runs Build. Build has StyleText decode the UTF-8 and resolve the tags, breaks the
 * result into lines, shrinks it if best fit asks, and emits one quad per visible glyph. Atlases
 * live in a process-wide map behind a mutex, and each is baked by LoadFont at one size and scaled
 * when laid out.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"

#define STB_RECT_PACK_IMPLEMENTATION
#include <stb/stb_rect_pack.h>
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace engine {

namespace {
// Pixel height the glyphs are baked at. Packed metrics are in this scale, so a size 24 character
// uses them times 24 / 48 = 0.5.
constexpr float kBakeSize = 48;
constexpr int kAtlas = 1024;
constexpr float kMaxTagSize = 512;

struct Range {
    int first, count;
};
// First code point and count, so {32, 95} covers 32 to 126. FontAtlas::chars holds one table per
// entry in this same order, and Glyph indexes both with the same number.
constexpr Range kRanges[] = {{32, 95}, {160, 96}, {0x2010, 0x35}, {0x20AC, 1}, {0x2190, 4}};
}  // namespace

struct FontAtlas {
    // Must stay alive and unmoved as long as info is used, because stb_truetype keeps a pointer
    // into these bytes instead of copying them.
    std::vector<unsigned char> ttf;
    stbtt_fontinfo info{};
    std::vector<std::vector<stbtt_packedchar>> chars;
    std::shared_ptr<Texture2D> texture;

    const stbtt_packedchar* Glyph(int cp) const {
        for (size_t r = 0; r < std::size(kRanges); ++r)
            if (cp >= kRanges[r].first && cp < kRanges[r].first + kRanges[r].count)
                return &chars[r][static_cast<size_t>(cp - kRanges[r].first)];
        return nullptr;
    }
    // The glyph, or '?' for characters the atlas lacks.
    const stbtt_packedchar* GlyphOrFallback(int cp) const {
        const stbtt_packedchar* pc = Glyph(cp);
        return pc ? pc : Glyph('?');
    }
};

namespace {

// Returns null when the file cannot be opened, is empty or is not accepted by stb_truetype. A font
// found among the resources wins over the system directory.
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
    if (font->ttf.empty() ||
        !stbtt_InitFont(&font->info, font->ttf.data(), stbtt_GetFontOffsetForIndex(font->ttf.data(), 0)))
        return nullptr;
    // One coverage byte per pixel, expanded to RGBA after packing.
    std::vector<unsigned char> alpha(static_cast<size_t>(kAtlas) * kAtlas, 0);
    stbtt_pack_context pc;
    stbtt_PackBegin(&pc, alpha.data(), kAtlas, kAtlas, 0, 2, nullptr);
    stbtt_PackSetOversampling(&pc, 1, 1);
    for (const Range& r : kRanges) {
        // The table must have its full size before packing, which writes one entry per code point
        // straight into it.
        font->chars.emplace_back(static_cast<size_t>(r.count));
        stbtt_PackFontRange(&pc, font->ttf.data(), 0, kBakeSize, r.first, r.count, font->chars.back().data());
    }
    stbtt_PackEnd(&pc);
    font->texture = std::make_shared<Texture2D>();
    font->texture->Resize(kAtlas, kAtlas);
    font->texture->filterMode = FilterMode::Trilinear;
    auto& px = font->texture->mutablePixels();
    // Atlas rows start at the top; textures at the bottom.
    for (int y = 0; y < kAtlas; ++y)
        for (int x = 0; x < kAtlas; ++x) {
            // Row 0 of the atlas lands in row 1023 of the texture. Build flips its v coordinates
            // to match, so the two must change together.
            size_t o = (static_cast<size_t>(kAtlas - 1 - y) * kAtlas + x) * 4;
            // Colour is plain white and coverage goes to alpha, so a vertex colour can tint the
            // glyph.
            px[o] = px[o + 1] = px[o + 2] = 255;
            px[o + 3] = alpha[static_cast<size_t>(y) * kAtlas + x];
        }
    font->texture->name = name;
    return font;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

FontAtlas* FindFont(const std::string& name, bool bold) {
    // Read-only once baked, like the resource cache: shared by every engine in the process.
    static std::mutex mutex;
    static std::map<std::string, std::unique_ptr<FontAtlas>> fonts;
    std::lock_guard lock(mutex);
    auto find = [&](const std::string& key) -> FontAtlas* {
        auto it = fonts.find(key);
        // A failed load is stored as null too, so a missing font costs one disk lookup and not one
        // per call.
        if (it == fonts.end()) it = fonts.emplace(key, LoadFont(key)).first;
        // The map owns each atlas through a unique_ptr and nothing erases entries, so the returned
        // pointer stays good while the map grows.
        return it->second.get();
    };
    std::string key = bold ? name + "-Bold" : name;
    if (FontAtlas* f = find(key)) return f;
    // A family without a bold file falls back to its own regular face before DejaVu is tried.
    if (bold)
        if (FontAtlas* f = find(name)) return f;
    const std::string fallback = bold ? "DejaVuSans-Bold" : "DejaVuSans";
    if (FontAtlas* f = find(fallback)) {
        static std::map<std::string, bool> warned;
        if (!warned[key]) Log::Warning("Font '" + key + "' not found; using " + fallback);
        warned[key] = true;
        return f;
    }
    if (bold) return nullptr;  // the regular face draws bold text then
    static bool reported = false;
    if (!reported) Log::Error("Font '" + key + "' not found; texts are not drawn");
    reported = true;
    return nullptr;
}

void DecodeUtf8(const std::string& s, std::vector<int>& out) {
    out.clear();
    for (size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        // Sequence length from the lead byte's high bits: 0xC3 >> 5 is 6, so two bytes. A stray
        // continuation byte matches no case and gives 0.
        int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        bool ok = n > 0 && i + n <= s.size();
        for (int k = 1; ok && k < n; ++k) ok = (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
        // Only one byte is skipped, so a valid character right after a broken sequence is still
        // decoded.
        if (!ok) {
            out.push_back('?');
            ++i;
            continue;
        }
        // The mask strips the length bits from the lead byte. For 0xC3 0xA9, 0xC3 & 0x1F is 3, and
        // the loop makes (3 << 6) | 0x29 = 233.
        int cp = n == 1 ? c : c & (0xFF >> (n + 1));
        for (int k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(cp);
        i += n;
    }
}

bool ParseTagColor(const std::string& v, Color& out) {
    std::string h = !v.empty() && v[0] == '#' ? v.substr(1) : v;
    if (h.size() == 6 || h.size() == 8) {
        // Alpha starts at 1 and is overwritten only by an eight-digit value.
        float c[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < h.size() / 2; ++i) {
            int hi = HexDigit(h[i * 2]), lo = HexDigit(h[i * 2 + 1]);
            if (hi < 0 || lo < 0) return false;
            c[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        out = {c[0], c[1], c[2], c[3]};
        return true;
    }
    static const std::map<std::string, Color> named = {
        {"white", {1, 1, 1, 1}},     {"black", {0, 0, 0, 1}},           {"red", {1, 0, 0, 1}},
        {"green", {0, 0.5f, 0, 1}},  {"yellow", {1, 0.92f, 0.016f, 1}}, {"blue", {0, 0, 1, 1}},
        {"orange", {1, 0.65f, 0, 1}}};
    auto it = named.find(v);
    if (it == named.end()) return false;
    out = it->second;
    return true;
}

// Walks the code points once, keeping a stack of colours, a stack of sizes and a bold depth. Every
// character that is not part of a recognised tag is emitted with the styles on top at that moment.
// Tags of different kinds need not nest properly, because each kind has its own state.
void StyleText(const std::string& text, bool rich, float size, std::vector<StyledChar>& out) {
    out.clear();
    std::vector<int> cps;
    DecodeUtf8(text, cps);
    struct Tint {
        Color color;
        bool tagged;
    };
    // The bottom entry of each stack is the base style. Closing tags never pop it, so back() is
    // valid even after surplus closing tags.
    std::vector<Tint> colors{{Color::White(), false}};
    std::vector<float> sizes{size};
    int bold = 0;
    std::string tag;
    for (size_t i = 0; i < cps.size(); ++i) {
        if (rich && cps[i] == '<') {
            // The scan also stops at another '<', so in "a < b <b>" the first '<' stays as text
            // and the real tag is still found.
            size_t close = i + 1;
            while (close < cps.size() && cps[close] != '>' && cps[close] != '<') ++close;
            if (close < cps.size() && cps[close] == '>') {
                tag.clear();
                for (size_t k = i + 1; k < close; ++k) tag += static_cast<char>(cps[k] < 128 ? cps[k] : '?');
                bool known = true;
                if (tag == "b") {
                    ++bold;
                } else if (tag == "/b") {
                    bold = std::max(0, bold - 1);
                } else if (tag.rfind("color=", 0) == 0) {
                    std::string v = tag.substr(6);
                    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
                    Color c;
                    colors.push_back(ParseTagColor(v, c) ? Tint{c, true} : colors.back());
                } else if (tag == "/color") {
                    if (colors.size() > 1) colors.pop_back();
                } else if (tag.rfind("size=", 0) == 0) {
                    float s = sizes.back();
                    try {
                        size_t used = 0;
                        float v = std::stof(tag.substr(5), &used);
                        // The whole value must be a number: "20px" stops after two characters and
                        // is refused. stof throws when there are no digits or the value is out of
                        // range, and the enclosing size is kept then as well.
                        if (used == tag.size() - 5 && v > 0 && v <= kMaxTagSize) s = v;
                    } catch (...) {
                    }
                    sizes.push_back(s);
                } else if (tag == "/size") {
                    if (sizes.size() > 1) sizes.pop_back();
                } else if (tag == "i" || tag == "/i") {
                } else {
                    known = false;
                }
                if (known) {
                    // Jumps to the '>', and the loop's own increment steps past it.
                    i = close;
                    continue;
                }
            }
        }
        out.push_back({cps[i], colors.back().color, sizes.back(), bold > 0, colors.back().tagged});
    }
}

// The text's version number stands in for comparing its characters. A new input to Build must be
// added here and stored in LayoutText, or stale quads will be returned.
bool TextLayout::Matches(const Text& t, const Rect& r) const {
    return textVersion == t.textVersion() && fontSize == t.fontSize && alignment == t.alignment &&
           richText == t.richText && bestFit == t.bestFit && rect == r && font == t.font;
}

namespace {

// Needs a non-null regular atlas; a null bold one makes bold characters use the regular face.
// Lines are measured first, then placed from the top down, because alignment depends on the total
// height and each line's width.
void Build(const Text& text, const Rect& r, FontAtlas* regular, FontAtlas* bold, TextLayout& out) {
    out.quads.clear();
    std::vector<StyledChar> glyphs;
    StyleText(text.text(), text.richText, static_cast<float>(text.fontSize), glyphs);
    auto font = [&](const StyledChar& g) { return g.bold && bold ? bold : regular; };
    auto advance = [&](const StyledChar& g) {
        const stbtt_packedchar* pc = font(g)->GlyphOrFallback(g.codePoint);
        return pc ? pc->xadvance * g.size / kBakeSize : 0.0f;
    };
    struct Line {
        // The end is exclusive and leaves out the space or newline that broke the line.
        size_t begin, end;
        float width, height;
    };
    std::vector<Line> lines;
    // Breaks the glyphs into lines at one scale and returns the total height and widest line. It
    // refills lines on every call, so the last call decides what is drawn.
    auto layout = [&](float scale) {
        lines.clear();
        size_t start = 0;
        float width = 0, lastBreakWidth = 0, height = 0;
        size_t lastBreak = std::string::npos;
        for (size_t i = 0; i < glyphs.size(); ++i) {
            const StyledChar& g = glyphs[i];
            // A newline's own size counts here, which gives an empty line its height.
            height = std::max(height, g.size * scale * 1.15f);
            if (g.codePoint == '\n') {
                lines.push_back({start, i, width, height});
                start = i + 1;
                width = 0;
                height = 0;
                lastBreak = std::string::npos;
                continue;
            }
            float a = advance(g) * scale;
            if (g.codePoint == ' ') {
                lastBreak = i;
                // Taken before the space is added, so a line broken here does not count its
                // trailing space when centred or right aligned.
                lastBreakWidth = width;
            }
            // Half a unit of slack absorbs rounding: in a rect 100 wide, 95 + 8 wraps but 95 + 5.4
            // does not. A word with no usable space before it runs past the edge, and a space at
            // the line's very start is not used, as it would leave an empty line.
            if (width + a > r.width + 0.5f && lastBreak != std::string::npos && lastBreak > start) {
                lines.push_back({start, lastBreak, lastBreakWidth, height});
                start = lastBreak + 1;
                width = 0;
                // The characters after the space have moved to the new line and must be measured
                // again. If the overflowing character is that space itself, the loop does nothing
                // and the width stays 0.
                for (size_t k = start; k <= i; ++k) width += advance(glyphs[k]) * scale;
                lastBreak = std::string::npos;
                continue;
            }
            width += a;
        }
        // Height is 0 here for an empty text or one ending in a newline; that last line takes the
        // base font size.
        if (height == 0) height = text.fontSize * scale * 1.15f;
        lines.push_back({start, glyphs.size(), width, height});
        float total = 0, widest = 0;
        for (const Line& l : lines) {
            total += l.height;
            widest = std::max(widest, l.width);
        }
        return std::pair{total, widest};
    };
    float fit = 1;
    auto [total, widest] = layout(fit);
    if (text.bestFit) {
        // Wrapping depends on the scale, so every step lays the text out again. After 11 steps the
        // scale is about 0.31 and one more gives 0.28, where the loop ends even if the text still
        // overflows.
        while ((total > r.height || widest > r.width) && fit > 0.3f) {
            fit *= 0.9f;
            std::tie(total, widest) = layout(fit);
        }
    }
    out.scale = fit;
    out.lines = static_cast<int>(lines.size());
    // Relies on the anchor values running row by row: 5 gives column 2 and row 1, right and
    // middle.
    int a = static_cast<int>(text.alignment);
    int col = a % 3, row = a / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
    // The top edge of the block, with y pointing up. Middle row, height 100, total 40: the block
    // starts 70 above the rect's bottom and ends at 30.
    float y = row == 0 ? r.y + r.height : row == 1 ? r.y + (r.height + total) * 0.5f : r.y + total;
    for (const Line& line : lines) {
        float x = col == 0   ? r.x
                  : col == 1 ? r.x + (r.width - line.width) * 0.5f
                             : r.x + r.width - line.width;
        // The baseline sits four fifths of the way down the line, leaving the rest for descenders.
        float baseline = y - line.height * 0.8f;
        for (size_t i = line.begin; i < line.end; ++i) {
            const StyledChar& g = glyphs[i];
            FontAtlas* f = font(g);
            float s = g.size * fit / kBakeSize;
            const stbtt_packedchar* pc = f->GlyphOrFallback(g.codePoint);
            if (!pc) continue;
            // A space only moves the pen; it gets no quad.
            if (g.codePoint != ' ') {
                // Glyph box relative to the pen (y down in the atlas, up on screen).
                GlyphQuad q;
                q.x0 = x + pc->xoff * s;
                q.x1 = x + pc->xoff2 * s;
                q.y0 = baseline - pc->yoff2 * s;
                q.y1 = baseline - pc->yoff * s;
                // Undoes the row flip made in LoadFont. The lower edge on screen is the larger y
                // in the atlas, so uv0 takes y1 and belongs with q.y0.
                q.uv0 = {pc->x0 / static_cast<float>(kAtlas), 1.0f - pc->y1 / static_cast<float>(kAtlas)};
                q.uv1 = {pc->x1 / static_cast<float>(kAtlas), 1.0f - pc->y0 / static_cast<float>(kAtlas)};
                q.color = g.color;
                q.tagged = g.tagged;
                q.texture = f->texture.get();
                out.quads.push_back(q);
            }
            x += pc->xadvance * s;
        }
        y -= line.height;
    }
}

}  // namespace

// The result is owned by the Text, and a later call with changed inputs rewrites it in place. A
// hit returns before FindFont, so a steady text never takes the font mutex.
const TextLayout* LayoutText(Text& text, const Rect& rect) {
    TextLayout* layout = text.layoutCache.get();
    if (layout && layout->Matches(text, rect)) return layout;
    FontAtlas* regular = FindFont(text.font, false);
    if (!regular) return nullptr;
    FontAtlas* bold = FindFont(text.font, true);
    if (!layout) {
        // Created once and then reused, which lets the quad list keep its capacity between
        // rebuilds.
        text.layoutCache = std::make_shared<TextLayout>();
        layout = text.layoutCache.get();
    }
    layout->textVersion = text.textVersion();
    layout->font = text.font;
    layout->fontSize = text.fontSize;
    layout->alignment = text.alignment;
    layout->richText = text.richText;
    layout->bestFit = text.bestFit;
    layout->rect = rect;
    ++layout->builds;
    Build(text, rect, regular, bold, *layout);
    return layout;
}

}  // namespace engine
