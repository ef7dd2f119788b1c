#include <gtest/gtest.h>

#include "engine/render/Texture.h"

using namespace engine;

namespace {

// An 8x8 opaque texture with one see-through texel at (5, 5).
Texture2D WithHole(TextureWrapMode wrap = TextureWrapMode::Clamp) {
    Texture2D t(8, 8);
    t.SetPixel(5, 5, Color{1, 1, 1, 0.5f});
    t.wrapMode = wrap;
    return t;
}

// uv rectangle of texels [x0, x1) x [y0, y1) of an 8x8 texture.
Rect Texels(float x0, float y0, float x1, float y1) {
    return {x0 / 8, y0 / 8, (x1 - x0) / 8, (y1 - y0) / 8};
}

TEST(TextureOpacity, OpaqueOnlyWhenNothingBilinearReadsIsSeeThrough) {
    struct Case {
        const char* what;
        Rect uv;
        TextureWrapMode wrap;
        bool opaque;
    };
    const Case cases[] = {
        {"far from the hole", Texels(0, 0, 2, 2), TextureWrapMode::Clamp, true},
        {"over the hole", Texels(4, 4, 7, 7), TextureWrapMode::Clamp, false},
        // Reads at the rectangle's edge blend in the neighbouring texel.
        {"one texel short of it", Texels(0, 0, 5, 5), TextureWrapMode::Clamp, false},
        {"beside it in the same rows", Texels(0, 5, 4, 6), TextureWrapMode::Clamp, false},
        {"three texels off", Texels(0, 0, 2.5f, 8), TextureWrapMode::Clamp, true},
        // Clamped reads past the edge read the edge texel; repeated ones the far side.
        {"at the edge, clamped", Texels(0, 0, 1, 1), TextureWrapMode::Clamp, true},
        {"at the edge, repeated", Texels(0, 0, 1, 1), TextureWrapMode::Repeat, false},
    };
    TextureOpacity opacity;
    for (const Case& c : cases) {
        Texture2D t = WithHole(c.wrap);
        EXPECT_EQ(opacity.Opaque(t, c.uv), c.opaque) << c.what;
    }
}

TEST(TextureOpacity, FollowsTheTexturesChangesAndLeavesMipmapsOut) {
    TextureOpacity opacity;
    Texture2D t(4, 4);
    const Rect all{0, 0, 1, 1};
    EXPECT_TRUE(opacity.Opaque(t, all));
    t.SetPixel(0, 3, Color{0, 0, 0, 0});
    EXPECT_FALSE(opacity.Opaque(t, all));
    t.SetPixel(0, 3, Color::White());
    EXPECT_TRUE(opacity.Opaque(t, all));
    // Smaller mip levels mix in texels from further away.
    t.filterMode = FilterMode::Trilinear;
    EXPECT_FALSE(opacity.Opaque(t, all));
}

}  // namespace
