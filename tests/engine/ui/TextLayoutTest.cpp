/*
 * Follows a label's text from raw string to placed glyphs: markup becomes a style per character,
 * UTF-8 bytes become code points, and a Text component with a rect becomes lines and glyph quads.
 * Styling and decoding are tested as plain functions with tables of inputs. The layout tests share
 * a fixture with one label and change it step by step, so a later step starts from the state the
 * earlier ones left. Placement is judged by the bounds of all quads with some tolerance, and
 * caching by the layout's build counter.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLayout.h"

using namespace engine;

namespace {

// "c" for a plain character, "c*" bold, "c#rrggbb" tagged colour, "c@n" another size.
std::string Describe(const std::vector<StyledChar>& chars) {
    // Sizes are printed only when they differ from 20, the base size the test below passes to
    // StyleText; change the two together.
    std::string out;
    for (const StyledChar& c : chars) {
        if (!out.empty()) out += ' ';
        out += static_cast<char>(c.codePoint < 128 ? c.codePoint : '~');
        if (c.bold) out += '*';
        if (c.tagged) {
            // Room for '#', six digits and the terminator. Adding 0.5 rounds to the nearest byte.
            // Alpha is not printed, so "#00ff0080" is expected as "#00ff00".
            char hex[8];
            std::snprintf(hex, sizeof hex, "#%02x%02x%02x", static_cast<int>(c.color.r * 255 + 0.5f),
                          static_cast<int>(c.color.g * 255 + 0.5f), static_cast<int>(c.color.b * 255 + 0.5f));
            out += hex;
        }
        if (c.size != 20) out += "@" + std::to_string(static_cast<int>(c.size));
    }
    return out;
}

TEST(TextStyleTest, TagsResolveIntoCharacterStyles) {
    struct Case {
        const char* text;
        bool rich;
        const char* expected;
    };
    // Closing tags return to the enclosing style, as the nested colours show, and surplus closers
    // vanish. A rejected size, such as -4 or "12px", keeps 20. An unknown tag like <u> stays as
    // visible characters, while <i> is consumed without a trace.
    const Case cases[] = {
        {"a<b>b</b>c", true, "a b* c"},
        {"<color=#ff0000>r</color>n", true, "r#ff0000 n"},
        {"<color=\"#00ff0080\">g", true, "g#00ff00"},
        {"<color=blue>x", true, "x#0000ff"},
        {"<color=#00ff00><color=#0000ff>b</color>g</color>w", true, "b#0000ff g#00ff00 w"},
        {"<color=#zz0000>x</color>y", true, "x y"},  // unreadable: the style around it, closer still pairs
        {"<size=30>s</size>t", true, "s@30 t"},
        {"<size=-4>x<size=1e9>y<size=12px>z", true, "x y z"},
        {"<i>i</i>", true, "i"},
        {"<u>x", true, "< u > x"},
        {"a<b", true, "a < b"},
        {"<b>x", false, "< b > x"},
        {"</b></color></size>q", true, "q"},
    };
    // Reused without clearing, so StyleText has to replace the previous case's characters, not
    // append to them.
    std::vector<StyledChar> out;
    for (const Case& c : cases) {
        StyleText(c.text, c.rich, 20, out);
        EXPECT_EQ(Describe(out), c.expected) << c.text;
    }
}

TEST(TextStyleTest, Utf8DecodesAndReplacesBrokenBytes) {
    struct Case {
        std::string text;
        std::vector<int> expected;
    };
    // Two bytes c3 a9 give 3 * 64 + 0x29 = 0xE9. Broken input costs one '?' per bad byte, so the
    // cut e2 82 gives two. The literal "\xff" "a" is split because 'a' would otherwise be read as
    // another hex digit of the escape.
    const Case cases[] = {
        {"A\xc3\xa9\xe2\x82\xac", {'A', 0xE9, 0x20AC}},
        {"\xf0\x9f\x98\x80", {0x1F600}},
        {"\xff"
         "a",
         {'?', 'a'}},
        {"\xe2\x82", {'?', '?'}},  // cut short
        {"\xc3(", {'?', '('}},     // not a continuation byte
        {"", {}},
    };
    std::vector<int> out;
    for (const Case& c : cases) {
        DecodeUtf8(c.text, out);
        EXPECT_EQ(out, c.expected) << c.text;
    }
}

class TextLayoutTest : public ::testing::Test {
  protected:
    void SetUp() override {
        RectTransform* rt = RectTransform::CreateUIObject("Label");
        rt->SetSizeDelta({200, 40});
        text = rt->gameObject().AddComponent<Text>();
        text->fontSize = 20;
        text->SetText("Hello");
        // A fatal failure in SetUp makes gtest skip the test body, so no test goes on without the
        // font.
        ASSERT_TRUE(FindFont("DejaVuSans", false)) << "the DejaVu fonts are needed";
    }
    static Rect Bounds(const TextLayout& l) {
        // Inverted start values let the first quad set all four sides. A layout without quads
        // would keep them and yield a negative size, so callers need text with visible glyphs.
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (const GlyphQuad& q : l.quads) {
            x0 = std::min(x0, q.x0);
            y0 = std::min(y0, q.y0);
            x1 = std::max(x1, q.x1);
            y1 = std::max(y1, q.y1);
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }
    Engine engine;
    Text* text = nullptr;
    // Centred on the origin with y pointing up: x runs from -100 to 100 and y from -20 to 20.
    const Rect rect{-100, -20, 200, 40};
};

TEST_F(TextLayoutTest, LayoutIsKeptUntilAnInputChanges) {
    const TextLayout* first = LayoutText(*text, rect);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->quads.size(), 5u);
    text->color = {1, 0, 0, 0.5f};  // colour and alpha are applied when drawing
    // Setting an equal string must not count as a change.
    text->SetText("Hello");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(LayoutText(*text, rect)->builds, 1u);

    struct Change {
        const char* what;
        void (*apply)(Text&, Rect&);
    };
    // The changes pile up on the same label and rect, so the counter climbs from 1 to 8 over the
    // seven rows. Turning rich text off rebuilds even though "Hello!" has no tags: the inputs are
    // compared, not the outcome.
    const Change changes[] = {
        {"text", [](Text& t, Rect&) { t.SetText("Hello!"); }},
        {"size", [](Text& t, Rect&) { t.fontSize = 24; }},
        {"font", [](Text& t, Rect&) { t.font = "DejaVuSansCondensed"; }},
        {"alignment", [](Text& t, Rect&) { t.alignment = TextAnchor::LowerRight; }},
        {"rich text", [](Text& t, Rect&) { t.richText = false; }},
        {"best fit", [](Text& t, Rect&) { t.bestFit = true; }},
        {"rect", [](Text&, Rect& r) { r.width = 150; }},
    };
    Rect r = rect;
    uint64_t builds = 1;
    for (const Change& c : changes) {
        c.apply(*text, r);
        EXPECT_EQ(LayoutText(*text, r)->builds, ++builds) << c.what;
        EXPECT_EQ(LayoutText(*text, r)->builds, builds) << c.what << " (second frame)";
    }
}

TEST_F(TextLayoutTest, AlignmentPlacesTheTextInsideItsRect) {
    struct Case {
        TextAnchor anchor;
        int column, row;  // 0 left/top, 1 centre, 2 right/bottom
    };
    const Case cases[] = {{TextAnchor::UpperLeft, 0, 0},  {TextAnchor::MiddleCenter, 1, 1},
                          {TextAnchor::LowerRight, 2, 2}, {TextAnchor::UpperRight, 2, 0},
                          {TextAnchor::LowerLeft, 0, 2},  {TextAnchor::MiddleLeft, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.anchor));
        text->alignment = c.anchor;
        Rect b = Bounds(*LayoutText(*text, rect));
        // Gaps between the glyph bounds and each side of the rect; a negative gap means glyphs
        // stick out.
        float left = b.x - rect.x, right = rect.x + rect.width - (b.x + b.width);
        float top = rect.y + rect.height - (b.y + b.height), bottom = b.y - rect.y;
        // The gap on the aligned side, or the difference of both gaps when centred.
        const float horizontal[] = {left, std::abs(left - right), right};
        const float vertical[] = {top, std::abs(top - bottom), bottom};
        EXPECT_LT(horizontal[c.column], 3);
        EXPECT_LT(vertical[c.row], 8);
        // Whatever the anchor, glyphs may stick out by one unit at most.
        EXPECT_GE(std::min({left, right, top, bottom}), -1);
    }
}

TEST_F(TextLayoutTest, LongTextsWrapAndBestFitShrinksThemIntoTheRect) {
    text->SetText("a long sentence that cannot fit on one line of this label");
    const TextLayout* wrapped = LayoutText(*text, rect);
    EXPECT_GT(wrapped->lines, 1);
    // Without best fit the text keeps its full size and runs over the rect's height.
    EXPECT_GT(Bounds(*wrapped).height, rect.height);
    EXPECT_EQ(wrapped->scale, 1);

    text->bestFit = true;
    const TextLayout* fitted = LayoutText(*text, rect);
    EXPECT_LT(fitted->scale, 1);
    Rect b = Bounds(*fitted);
    EXPECT_GE(b.y, rect.y - 2);
    EXPECT_LE(b.y + b.height, rect.y + rect.height + 2);

    // An explicit line break always starts a line.
    text->bestFit = false;
    text->SetText("a\nb");
    EXPECT_EQ(LayoutText(*text, rect)->lines, 2);
}

}  // namespace
