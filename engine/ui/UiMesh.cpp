/*
 * Builds triangle lists for UI images and tests finished quads for simple shapes. BuildImageMesh
 * chooses between a grid of border and middle pieces, a single quad, and a fan over the polygon
 * from FillPolygon, appending three vertices per triangle without indices. The grid comes from
 * cutting each axis into spans and pairing them. ApplyGradient then multiplies colours into
 * existing vertices, while OpaqueQuad and SquareQuad check whether six vertices form an upright
 * rectangle once transformed. Positions have y up, and sprite rects become texture fractions
 * through SpriteUv.
 */
#include "engine/ui/UiMesh.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;
// Lengths and direction components below this count as zero, which avoids sliver quads and
// divisions by nearly nothing.
constexpr float kEps = 1e-5f;

// One piece of an axis: positions p0..p1 drawn with texture coordinates u0..u1.
struct Span {
    float p0, p1, u0, u1;
    // Set on middle pieces. A cell that is centre on both axes is the part left out when
    // fillCenter is off.
    bool centre;
};

Vector2 SpritePixels(const Sprite* sprite, Vector2 textureSize) {
    if (sprite && sprite->rect.width > 0 && sprite->rect.height > 0)
        return {sprite->rect.width, sprite->rect.height};
    return textureSize;
}

void Triangle(std::vector<UiVertex>& out, const UiVertex& a, const UiVertex& b, const UiVertex& c) {
    out.push_back(a);
    out.push_back(b);
    out.push_back(c);
}

// Six vertices: bl, tl, tr and bl, tr, br, both clockwise with y up and sharing the bl to tr
// diagonal.
void QuadOut(std::vector<UiVertex>& out, Vector2 p0, Vector2 p1, Vector2 uv0, Vector2 uv1, Color c) {
    UiVertex bl{{p0.x, p0.y, 0}, uv0, c}, tl{{p0.x, p1.y, 0}, {uv0.x, uv1.y}, c};
    UiVertex tr{{p1.x, p1.y, 0}, uv1, c}, br{{p1.x, p0.y, 0}, {uv1.x, uv0.y}, c};
    Triangle(out, bl, tl, tr);
    Triangle(out, bl, tr, br);
}

// The rect shrunk to the sprite's aspect, kept at the rect's pivot.
Rect PreserveAspect(const Rect& r, Vector2 spriteSize) {
    // Also guards the divisions below against zero sizes.
    if (spriteSize.x <= 0 || spriteSize.y <= 0 || r.width <= 0 || r.height <= 0) return r;
    float aspect = spriteSize.x / spriteSize.y;
    // The rect's origin is its pivot point, so the pivot can be read back: x = -25 with width 100
    // gives 0.25.
    Vector2 pivot{-r.x / r.width, -r.y / r.height};
    Rect out = r;
    if (r.width / r.height > aspect) {
        // A 200 by 100 rect at x = -100 with a square sprite becomes 100 wide and moves to x =
        // -50, still centred on the origin.
        out.width = r.height * aspect;
        out.x = r.x + (r.width - out.width) * pivot.x;
    } else {
        out.height = r.width / aspect;
        out.y = r.y + (r.height - out.height) * pivot.y;
    }
    return out;
}

// Border, middle, border; the middle is repeated in tiles of `tile` units when tile > 0.
void AxisSpans(float p0, float len, float b0, float b1, float u0, float u1, float ub0, float ub1, float tile,
               std::vector<Span>& out) {
    out.clear();
    float p1 = p0 + len;
    if (b0 > 0) out.push_back({p0, p0 + b0, u0, u0 + ub0, false});
    float m0 = p0 + b0, m1 = p1 - b1, mu0 = u0 + ub0, mu1 = u1 - ub1;
    // When the borders take up the whole length there is no middle piece.
    if (m1 - m0 > kEps) {
        if (tile <= 0) {
            out.push_back({m0, m1, mu0, mu1, true});
        } else {
            // Tiles grow when there would be too many, so the count, and with it the vertex count,
            // stays bounded.
            tile = std::max(tile, (m1 - m0) / kMaxTilesPerAxis);
            int count =
                std::clamp(static_cast<int>(std::ceil((m1 - m0) / tile - 1e-4f)), 1, kMaxTilesPerAxis);
            for (int i = 0; i < count; ++i) {
                float x = m0 + tile * i, e = i + 1 == count ? m1 : std::min(x + tile, m1);
                // The last tile is cut and not squeezed: length 100 with tiles of 40 gives 40, 40
                // and 20, and the last shows half of the texture range.
                out.push_back({x, e, mu0, mu0 + (mu1 - mu0) * std::min(1.0f, (e - x) / tile), true});
            }
        }
    }
    if (b1 > 0) out.push_back({p1 - b1, p1, u1 - ub1, u1, false});
}

// Needs a non-null sprite and a positive texture size, which BuildImageMesh checks before calling.
void SlicedOrTiled(const Image& image, const Rect& r, Vector2 texSize, float refPpu, const Rect& uv,
                   Color col, std::vector<UiVertex>& out) {
    const Sprite& s = *image.sprite;
    Vector4 b = SlicedBorders(s, r, image.pixelsPerUnitMultiplier, refPpu);
    Vector2 px = SpritePixels(&s, texSize);
    // Texture borders come from the unscaled pixels, so a border shrunk to fit a small rect still
    // shows its whole artwork.
    Vector4 ub{s.border.x / texSize.x, s.border.y / texSize.y, s.border.z / texSize.x,
               s.border.w / texSize.y};
    // Borders wider than the sprite's own part cannot be cut from it.
    ub.x = std::min(ub.x, uv.width);
    ub.z = std::min(ub.z, uv.width - ub.x);
    ub.y = std::min(ub.y, uv.height);
    ub.w = std::min(ub.w, uv.height - ub.y);
    Vector2 tile{0, 0};
    if (image.type == ImageType::Tiled) {
        // Sprite pixels per layout unit, by the same formula as SlicedBorders so tiles and borders
        // scale alike. With 100 pixels per unit, a reference of 100 and a multiplier of 2, a 64
        // pixel middle makes tiles of 32 units.
        float ppu =
            s.pixelsPerUnit / (refPpu > 0 ? refPpu : 100) * std::max(image.pixelsPerUnitMultiplier, 0.01f);
        tile = {std::max(0.0f, px.x - s.border.x - s.border.z) / ppu,
                std::max(0.0f, px.y - s.border.y - s.border.w) / ppu};
        // With no middle on one axis, both axes are stretched instead of tiled.
        if (tile.x <= 0 || tile.y <= 0) tile = {0, 0};
    }
    // Kept per thread to reuse their memory; AxisSpans clears them before filling.
    thread_local std::vector<Span> xs, ys;
    AxisSpans(r.x, r.width, b.x, b.z, uv.x, uv.x + uv.width, ub.x, ub.z, tile.x, xs);
    AxisSpans(r.y, r.height, b.y, b.w, uv.y, uv.y + uv.height, ub.y, ub.w, tile.y, ys);
    for (const Span& y : ys)
        for (const Span& x : xs) {
            if (!image.fillCenter && x.centre && y.centre) continue;
            QuadOut(out, {x.p0, y.p0}, {x.p1, y.p1}, {x.u0, y.u0}, {x.u1, y.u1}, col);
        }
}

// Where a ray from p (inside or on the unit square) leaves it.
Vector2 Exit(Vector2 p, float angle) {
    Vector2 d{std::cos(angle), std::sin(angle)};
    // The nearest side hit wins. From the centre at 45 degrees both sides are about 0.707 away,
    // giving the corner (1, 1). An axis the ray barely moves along is skipped, and the clamp
    // removes rounding error.
    float t = 1e9f;
    if (d.x > kEps) t = std::min(t, (1 - p.x) / d.x);
    if (d.x < -kEps) t = std::min(t, -p.x / d.x);
    if (d.y > kEps) t = std::min(t, (1 - p.y) / d.y);
    if (d.y < -kEps) t = std::min(t, -p.y / d.y);
    return {std::clamp(p.x + d.x * t, 0.0f, 1.0f), std::clamp(p.y + d.y * t, 0.0f, 1.0f)};
}

}  // namespace

// A rect 64 wide at x = 32 in a 128 wide texture gives x 0.25 and width 0.5. Each edge is clamped
// separately, so a rect reaching past the texture is cut at its edge.
Rect SpriteUv(const Sprite* sprite, Vector2 textureSize) {
    if (!sprite || sprite->rect.width <= 0 || sprite->rect.height <= 0 || textureSize.x <= 0 ||
        textureSize.y <= 0)
        return {0, 0, 1, 1};
    float x0 = std::clamp(sprite->rect.x / textureSize.x, 0.0f, 1.0f);
    float y0 = std::clamp(sprite->rect.y / textureSize.y, 0.0f, 1.0f);
    float x1 = std::clamp((sprite->rect.x + sprite->rect.width) / textureSize.x, 0.0f, 1.0f);
    float y1 = std::clamp((sprite->rect.y + sprite->rect.height) / textureSize.y, 0.0f, 1.0f);
    return {x0, y0, x1 - x0, y1 - y0};
}

// Gives the filled part of the unit square as a polygon to be drawn as a fan from its first point.
// That order matters for radial fills, whose first point is the sweep's centre and whose shape
// need not be convex. An amount of zero or less gives no points.
void FillPolygon(FillMethod method, int origin, bool clockwise, float amount, std::vector<Vector2>& out) {
    out.clear();
    amount = std::clamp(amount, 0.0f, 1.0f);
    if (amount <= 0) return;
    // Wraps out-of-range origins, negative ones included: -1 becomes 3.
    origin = ((origin % 4) + 4) % 4;
    if (method == FillMethod::Horizontal || method == FillMethod::Vertical) {
        // An amount of 0.25 covers 0.75 to 1 from the far side and 0 to 0.25 from the near one.
        bool far = origin % 2 == 1;  // right / top
        float a = far ? 1 - amount : 0, b = far ? 1 : amount;
        if (method == FillMethod::Horizontal)
            out = {{a, 0}, {a, 1}, {b, 1}, {b, 0}};
        else
            out = {{0, a}, {0, b}, {1, b}, {1, a}};
        return;
    }
    // The fan's centre and the span of directions it sweeps (degrees from +x, counter-clockwise).
    Vector2 pivot;
    float lo = 0, range = 360;
    if (method == FillMethod::Radial90) {
        static const Vector2 corners[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        // Start angles pair with the corners by index and point the quarter turn into the square:
        // corner (1, 1) sweeps from 180 to 270 degrees.
        static const float starts[] = {0, -90, 180, 90};
        pivot = corners[origin];
        lo = starts[origin];
        range = 90;
    } else if (method == FillMethod::Radial180) {
        static const Vector2 edges[] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
        static const float starts[] = {0, -90, 180, 90};
        pivot = edges[origin];
        lo = starts[origin];
        range = 180;
    } else {
        static const float towards[] = {-90, 0, 90, 180};  // bottom, right, top, left
        pivot = {0.5f, 0.5f};
        // The full turn is subtracted because a clockwise sweep starts at lo + range, so both
        // directions begin at the same side.
        lo = clockwise ? towards[origin] - 360 : towards[origin];
    }
    // Clockwise sweeps down from the top of the span, counter-clockwise up from its bottom.
    float start = clockwise ? lo + range : lo;
    float sweep = range * amount;
    float dir = clockwise ? -1.0f : 1.0f;
    auto rad = [](float deg) { return deg * kPi / 180; };
    out.push_back(pivot);
    out.push_back(Exit(pivot, rad(start)));
    struct Corner {
        float offset;
        Vector2 p;
    };
    Corner inside[4];
    int n = 0;
    for (Vector2 c : {Vector2{0, 0}, Vector2{1, 0}, Vector2{1, 1}, Vector2{0, 1}}) {
        Vector2 d = c - pivot;
        // A corner that is the pivot itself has no direction from it.
        if (glm::length(d) < kEps) continue;
        float a = std::atan2(d.y, d.x) * 180 / kPi;
        // Degrees travelled along the sweep before reaching the corner, wrapped to 0 up to 360. In
        // the clockwise case starting at 90, corner (1, 1) lies at 45 degrees, so its offset is
        // 45.
        float off = std::fmod(dir * (a - start), 360.0f);
        if (off < 0) off += 360;
        // Corners at either end of the sweep are left out, since the two Exit points already land
        // on them.
        if (off > 0.01f && off < sweep - 0.01f) inside[n++] = {off, c};
    }
    // At most four corners: an insertion sort (std::sort here trips GCC's array-bounds check at -O2).
    for (int i = 1; i < n; ++i)
        for (int j = i; j > 0 && inside[j].offset < inside[j - 1].offset; --j)
            std::swap(inside[j], inside[j - 1]);
    // Corners must follow in sweep order, or the outline would cross itself.
    for (int i = 0; i < n; ++i) out.push_back(inside[i].p);
    out.push_back(Exit(pivot, rad(start + dir * sweep)));
}

// Border sizes in layout units: x left, y bottom, z right, w top. The multiplier's floor and the
// fallback of 100 keep both factors positive.
Vector4 SlicedBorders(const Sprite& sprite, const Rect& rect, float multiplier, float refPpu) {
    float ppu = sprite.pixelsPerUnit / (refPpu > 0 ? refPpu : 100) * std::max(multiplier, 0.01f);
    Vector4 b = sprite.border / ppu;
    float w = std::max(rect.width, 0.0f), h = std::max(rect.height, 0.0f);
    if (b.x + b.z > w && b.x + b.z > 0) {
        // Opposite borders shrink in proportion when they do not fit: 30 and 10 in a width of 20
        // become 15 and 5.
        float k = w / (b.x + b.z);
        b.x *= k;
        b.z *= k;
    }
    if (b.y + b.w > h && b.y + b.w > 0) {
        float k = h / (b.y + b.w);
        b.y *= k;
        b.w *= k;
    }
    return b;
}

// Appends to out without clearing it, so several meshes can share one list.
void BuildImageMesh(const Image& image, const Rect& rect, Vector2 texSize, float refPpu, Color col,
                    std::vector<UiVertex>& out) {
    const Sprite* sprite = image.sprite.get();
    Rect uv = SpriteUv(sprite, texSize);
    bool hasTexture = texSize.x > 0 && texSize.y > 0;
    // A sliced image without borders falls through to the plain quad, while a tiled one still
    // repeats its whole sprite.
    if ((image.type == ImageType::Sliced || image.type == ImageType::Tiled) && sprite && hasTexture &&
        (sprite->hasBorder() || image.type == ImageType::Tiled)) {
        SlicedOrTiled(image, rect, texSize, refPpu, uv, col, out);
        return;
    }
    Rect r = rect;
    if (image.preserveAspect && (image.type == ImageType::Simple || image.type == ImageType::Filled))
        r = PreserveAspect(rect, SpritePixels(sprite, texSize));
    if (image.type != ImageType::Filled || image.fillAmount() >= 1) {
        QuadOut(out, {r.x, r.y}, {r.x + r.width, r.y + r.height}, {uv.x, uv.y},
                {uv.x + uv.width, uv.y + uv.height}, col);
        return;
    }
    thread_local std::vector<Vector2> poly;
    FillPolygon(image.fillMethod, image.fillOrigin, image.fillClockwise, image.fillAmount(), poly);
    // Maps a unit-square point to the rect and the sprite's texture area alike, so a partial fill
    // reveals part of the picture without distorting it.
    auto vertex = [&](Vector2 n) {
        return UiVertex{{r.x + n.x * r.width, r.y + n.y * r.height, 0},
                        {uv.x + n.x * uv.width, uv.y + n.y * uv.height},
                        col};
    };
    // Fewer than three points produce no triangles.
    for (size_t i = 2; i < poly.size(); ++i)
        Triangle(out, vertex(poly[0]), vertex(poly[i - 1]), vertex(poly[i]));
}

// The colour runs from color2 to color1 along the angle; at 90 degrees color2 is at the bottom and
// color1 at the top.
Color GradientColor(const UIGradient& g, const Rect& r, Vector2 p) {
    float a = g.angle * kPi / 180;
    Vector2 d{std::cos(a), std::sin(a)};
    Vector2 c = r.center();
    // Half the rect's extent along the direction: the corners are at the ends.
    float half = 0.5f * (std::abs(d.x) * r.width + std::abs(d.y) * r.height);
    // A rect with no extent along the direction takes the midpoint colour, avoiding a division by
    // zero.
    float t = half > 0 ? std::clamp(0.5f + glm::dot(p - c, d) / (2 * half), 0.0f, 1.0f) : 0.5f;
    return math::Lerp(g.color2, g.color1, t);
}

// Multiplies into the colours already there, so a second call on the same vertices would tint them
// twice.
void ApplyGradient(const UIGradient& g, const Rect& r, UiVertex* begin, UiVertex* end) {
    for (UiVertex* v = begin; v != end; ++v) {
        Color k = GradientColor(g, r, {v->position.x, v->position.y});
        v->color = {v->color.r * k.r, v->color.g * k.g, v->color.b * k.b, v->color.a * k.a};
    }
}

// Looks at vertex alpha only; the texture's own alpha is for the caller to consider.
bool OpaqueQuad(const UiVertex* six, const Matrix4& m, Rect& screen, Rect& uv) {
    for (int k = 0; k < 6; ++k)
        if (six[k].color.a != 1.0f) return false;
    return SquareQuad(six, m, screen, uv);
}

// True when the six vertices, once transformed, are two triangles that exactly cover an upright
// rectangle. screen and uv are written only on success.
bool SquareQuad(const UiVertex* six, const Matrix4& m, Rect& screen, Rect& uv) {
    Vector2 p[6];
    for (int k = 0; k < 6; ++k) {
        const Vector4 s = m * Vector4(six[k].position, 1);
        // No division by w takes place, so the matrix is expected to be affine.
        p[k] = {s.x, s.y};
    }
    Vector2 lo = p[0], hi = p[0], uvLo = six[0].uv, uvHi = six[0].uv;
    for (int k = 1; k < 6; ++k) {
        lo = glm::min(lo, p[k]);
        hi = glm::max(hi, p[k]);
        uvLo = glm::min(uvLo, six[k].uv);
        uvHi = glm::max(uvHi, six[k].uv);
    }
    // Rejects flattened quads, and NaN bounds too, as the comparisons are then false.
    if (!(hi.x > lo.x && hi.y > lo.y)) return false;
    // Every vertex on a corner; each triangle leaves out one corner, which the other holds, and
    // the two left out are opposite: the two halves of one diagonal.
    int corners[2] = {0, 0};
    for (int k = 0; k < 6; ++k) {
        // The comparison is exact on purpose of the test: a vertex even slightly off a corner of
        // the bounds fails it.
        const bool atX = p[k].x == lo.x || p[k].x == hi.x, atY = p[k].y == lo.y || p[k].y == hi.y;
        if (!atX || !atY) return false;
        // One bit per corner: 0 bottom left, 1 bottom right, 2 top left, 3 top right.
        corners[k / 3] |= 1 << ((p[k].x == hi.x ? 1 : 0) + (p[k].y == hi.y ? 2 : 0));
    }
    // For QuadOut's order the triangles hold 1101 and 1011, leaving out 0010 and 0100. Together
    // those make 0110, one of the two diagonals accepted below.
    const int out0 = ~corners[0] & 15, out1 = ~corners[1] & 15;
    // True when exactly one bit is set, meaning the triangle touches three different corners.
    auto single = [](int bits) { return bits != 0 && (bits & (bits - 1)) == 0; };
    if (!single(out0) || !single(out1) || !(out0 & corners[1]) || !(out1 & corners[0])) return false;
    if ((out0 | out1) != 0b1001 && (out0 | out1) != 0b0110) return false;
    screen = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    uv = {uvLo.x, uvLo.y, uvHi.x - uvLo.x, uvHi.y - uvLo.y};
    return true;
}

}  // namespace engine
