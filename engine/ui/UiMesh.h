#pragma once
// The geometry of UI images, built in the rect's local space (pivot at the origin) so the same
// triangles serve screen-space and world-space surfaces; the renderer only transforms them.
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Graphic.h"

namespace engine {

struct UiVertex {
    Vector3 position;
    Vector2 uv;
    Color color;
};

// Most tiles a tiled image draws along each axis; smaller tiles grow to stay under it.
inline constexpr int kMaxTilesPerAxis = 64;

// The sprite's part of its texture as uv coordinates (x, y, width, height), clamped to the
// texture; the whole texture when there is no sprite rect or no texture size.
Rect SpriteUv(const Sprite* sprite, Vector2 textureSize);

// The filled part of a unit square as a fan around its first point (counter-clockwise or
// clockwise, in angular order). Radial amounts are angles in the square's own coordinates, so
// half of any radial fill covers half the square. Empty for an amount of 0.
void FillPolygon(FillMethod method, int origin, bool clockwise, float amount, std::vector<Vector2>& out);

// Triangles (three vertices each) of an image over `rect`, appended to `out`. `textureSize`
// is the sprite texture's size in pixels (zero when there is none); `referencePixelsPerUnit`
// comes from the surface's scaler and sizes sliced borders.
void BuildImageMesh(const Image& image, const Rect& rect, Vector2 textureSize, float referencePixelsPerUnit,
                    Color color, std::vector<UiVertex>& out);

// Whether six vertices (a quad's two triangles, as the builder makes them) placed by `m` cover an
// axis-aligned rectangle whole, every vertex of alpha 1: `screen` gets the rectangle (x and y of
// the placed positions), `uv` the bounding box of the uvs. A turned quad, a fan or two triangles
// on the same half are not.
bool OpaqueQuad(const UiVertex* six, const Matrix4& m, Rect& screen, Rect& uv);
// The same without the alpha: whether the six vertices cover an axis-aligned rectangle whole.
bool SquareQuad(const UiVertex* six, const Matrix4& m, Rect& screen, Rect& uv);

// Sliced borders (left, bottom, right, top) in rect units, shrunk evenly per axis when the rect
// is smaller than the two borders together.
Vector4 SlicedBorders(const Sprite& sprite, const Rect& rect, float pixelsPerUnitMultiplier,
                      float referencePixelsPerUnit);

// The gradient's colour at a local point of `rect`.
Color GradientColor(const UIGradient& gradient, const Rect& rect, Vector2 point);
// Multiplies each vertex colour by the gradient at its position.
void ApplyGradient(const UIGradient& gradient, const Rect& rect, UiVertex* begin, UiVertex* end);

}  // namespace engine
