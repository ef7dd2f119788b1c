#pragma once
// Text layout: UTF-8, the rich-text tags <color=…>, <b>, <i>, <size=…>, word wrap, alignment
// and best fit, over stb_truetype atlases of the DejaVu fonts. A text's layout is kept on the
// Text and rebuilt only when something it depends on changes, so drawing a steady text
// allocates nothing.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Texture2D;
struct FontAtlas;

// Code points of UTF-8 text; a byte that starts no valid sequence becomes '?'.
void DecodeUtf8(const std::string& text, std::vector<int>& out);

struct StyledChar {
    int codePoint;
    Color color;  // the innermost <color> tag's, when `tagged`
    float size;
    bool bold;
    bool tagged;
};
// The characters of a text with its tags resolved; unknown or unclosed tags stay as text. A
// tag value that cannot be read keeps the enclosing style (its closing tag still matches).
void StyleText(const std::string& text, bool richText, float size, std::vector<StyledChar>& out);

// "#rgb"-style hex (6 or 8 digits, '#' optional) or a few colour names.
bool ParseTagColor(const std::string& value, Color& out);

// One glyph in the text's local space; untagged glyphs take the text's colour when drawn.
struct GlyphQuad {
    float x0, y0, x1, y1;
    Vector2 uv0, uv1;
    Color color;
    bool tagged;
    const Texture2D* texture;
};

struct TextLayout {
    // What the layout was built from.
    uint64_t textVersion = 0;
    std::string font;
    int fontSize = 0;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = false, bestFit = false;
    Rect rect;

    std::vector<GlyphQuad> quads;
    int lines = 0;
    float scale = 1;      // best fit's shrink
    uint64_t builds = 0;  // how many times it was laid out

    bool Matches(const Text& text, const Rect& rect) const;
};

// The atlas of a font ("DejaVuSans" or a file in "Fonts/"), baked once per process and never
// changed; falls back to DejaVuSans, null (with one error) when no font file exists.
FontAtlas* FindFont(const std::string& name, bool bold);

// The text's layout for `rect`, rebuilt only when the text, font, size, alignment, rich-text or
// best-fit setting or the rect changed. Null when no font can be found.
const TextLayout* LayoutText(Text& text, const Rect& rect);

}  // namespace engine
