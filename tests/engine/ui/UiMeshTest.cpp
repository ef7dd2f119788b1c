/*
 * Checks the geometry and order UI is drawn with, by looking at the numbers and not at pixels.
 * Fill polygons live in the unit square and are judged by area and by sample points inside and
 * outside. Image meshes are plain triangle lists, six vertices per quad, which the image fixture
 * reduces to their distinct x and u values so that a table row can state where the cuts fall.
 * Gradient colours and the opaque quad test are called directly on hand-made input, while the
 * canvas order test builds a small hierarchy under a live Engine.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiMesh.h"

using namespace engine;

namespace {

// Shoelace formula: the cross products of neighbouring corners add up to twice the signed area,
// and the modulo joins the last corner to the first. The absolute value makes the winding
// irrelevant, so clockwise and counter-clockwise fills compare alike. For the unit square the sum
// is 2 or -2, giving 1; an empty polygon gives 0.
float Area(const std::vector<Vector2>& p) {
    float a = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const Vector2 &u = p[i], &v = p[(i + 1) % p.size()];
        a += u.x * v.y - v.x * u.y;
    }
    return std::abs(a) * 0.5f;
}

// Even-odd test: a ray from q towards larger x flips the result at each edge it crosses. The y
// comparison comes first and drops horizontal edges, which would otherwise divide by zero. For an
// empty polygon the start value of j wraps around, but the loop body does not run and the answer
// is false. A point exactly on an edge may fall either way, so keep sample points clear of the
// boundary.
bool Inside(const std::vector<Vector2>& p, Vector2 q) {
    bool in = false;
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
        if ((p[i].y > q.y) != (p[j].y > q.y) &&
            q.x < (p[j].x - p[i].x) * (q.y - p[i].y) / (p[j].y - p[i].y) + p[i].x)
            in = !in;
    return in;
}

// Indexed by the enum's value without a range check, so the names must stay in the order of
// FillMethod and grow with it.
const char* Name(FillMethod m) {
    static const char* names[] = {"Horizontal", "Vertical", "Radial90", "Radial180", "Radial360"};
    return names[static_cast<int>(m)];
}

TEST(UiMeshTest, FillPolygonsStartAtTheirOriginAndTurnTheWayAsked) {
    struct Case {
        FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        // One point the fill must cover and one it must leave free, in unit square coordinates
        // with (0, 0) at the bottom left.
        Vector2 in, out;
    };
    using F = FillMethod;
    // The points tell direction as well as amount. Radial90 from origin 1 at 0.25 sweeps 22.5
    // degrees down from the top edge: seen from the top-left corner, (0.9, 0.95) lies about 3
    // degrees below that edge and is covered, (0.5, 0.2) about 58 degrees and is not. Radial360
    // from the bottom turns clockwise into the lower left quarter first, so the two directions
    // swap their points.
    const Case cases[] = {
        {F::Horizontal, 0, true, 0.3f, {0.2f, 0.5f}, {0.4f, 0.5f}},
        {F::Horizontal, 1, true, 0.3f, {0.8f, 0.5f}, {0.6f, 0.5f}},
        {F::Vertical, 0, true, 0.3f, {0.5f, 0.2f}, {0.5f, 0.4f}},
        {F::Vertical, 1, true, 0.3f, {0.5f, 0.8f}, {0.5f, 0.6f}},
        // Radial90 origins are corners: bottom-left, top-left, top-right, bottom-right.
        {F::Radial90, 0, true, 0.5f, {0.2f, 0.8f}, {0.8f, 0.2f}},
        {F::Radial90, 0, false, 0.5f, {0.8f, 0.2f}, {0.2f, 0.8f}},
        {F::Radial90, 1, true, 0.25f, {0.9f, 0.95f}, {0.5f, 0.2f}},
        {F::Radial90, 2, true, 0.5f, {0.8f, 0.2f}, {0.2f, 0.8f}},
        {F::Radial90, 3, false, 0.5f, {0.8f, 0.8f}, {0.2f, 0.2f}},
        // Radial180 origins are edges: bottom, left, top, right.
        {F::Radial180, 0, true, 0.5f, {0.2f, 0.5f}, {0.8f, 0.5f}},
        {F::Radial180, 0, false, 0.5f, {0.8f, 0.5f}, {0.2f, 0.5f}},
        {F::Radial180, 1, true, 0.5f, {0.5f, 0.8f}, {0.5f, 0.2f}},
        {F::Radial180, 2, true, 0.5f, {0.8f, 0.5f}, {0.2f, 0.5f}},
        {F::Radial180, 3, false, 0.5f, {0.5f, 0.8f}, {0.5f, 0.2f}},
        // Radial360 starts towards bottom, right, top or left.
        {F::Radial360, 0, true, 0.25f, {0.2f, 0.2f}, {0.8f, 0.2f}},
        {F::Radial360, 0, false, 0.25f, {0.8f, 0.2f}, {0.2f, 0.2f}},
        {F::Radial360, 1, true, 0.5f, {0.5f, 0.2f}, {0.5f, 0.8f}},
        {F::Radial360, 2, true, 0.25f, {0.8f, 0.8f}, {0.2f, 0.8f}},
        {F::Radial360, 3, true, 0.75f, {0.8f, 0.2f}, {0.2f, 0.2f}},
        {F::Radial360, 3, false, 0.75f, {0.2f, 0.2f}, {0.2f, 0.8f}},
    };
    std::vector<Vector2> poly;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(Name(c.method)) + " origin " + std::to_string(c.origin) +
                     (c.clockwise ? " cw " : " ccw ") + std::to_string(c.amount));
        FillPolygon(c.method, c.origin, c.clockwise, c.amount, poly);
        EXPECT_TRUE(Inside(poly, c.in));
        EXPECT_FALSE(Inside(poly, c.out));
        // Corners may not leave the unit square beyond rounding error.
        for (Vector2 p : poly) {
            EXPECT_GE(std::min(p.x, p.y), -1e-5f);
            EXPECT_LE(std::max(p.x, p.y), 1 + 1e-5f);
        }
    }
}

TEST(UiMeshTest, FillPolygonAreasFollowTheAmountAtSymmetricPoints) {
    std::vector<Vector2> poly;
    // Each method is tried with all four origin numbers, including 2 and 3 for the straight fills,
    // which the table above does not use.
    for (FillMethod m : {FillMethod::Horizontal, FillMethod::Vertical, FillMethod::Radial90,
                         FillMethod::Radial180, FillMethod::Radial360})
        for (int origin = 0; origin < 4; ++origin)
            for (bool cw : {true, false}) {
                SCOPED_TRACE(std::string(Name(m)) + " origin " + std::to_string(origin) +
                             (cw ? " cw" : " ccw"));
                FillPolygon(m, origin, cw, 1, poly);
                EXPECT_NEAR(Area(poly), 1, 1e-4);
                // Half a radial fill reaches the opposite corner or edge centre, whatever the aspect.
                FillPolygon(m, origin, cw, 0.5f, poly);
                EXPECT_NEAR(Area(poly), 0.5f, 1e-4);
                // The polygon still holds the half fill here, so an amount of 0 has to clear it,
                // not merely add nothing.
                FillPolygon(m, origin, cw, 0, poly);
                EXPECT_TRUE(poly.empty());
            }
    // An eighth of a turn from the bottom centre ends at a corner, which leaves a triangle with
    // two sides of 0.5: area 0.125.
    FillPolygon(FillMethod::Radial360, 0, true, 0.125f, poly);
    EXPECT_NEAR(Area(poly), 0.125f, 1e-4);
}

class ImageMeshTest : public ::testing::Test {
  protected:
    void SetUp() override {
        RectTransform* rt = RectTransform::CreateUIObject("Image");
        image = rt->gameObject().AddComponent<Image>();
        image->sprite = std::make_shared<Sprite>();
        image->sprite->texture = "Atlas";
    }
    // Starts from an empty vector each time, because the builder is handed a buffer to fill and
    // the tests count what is in it. `tex` is the texture's size in pixels.
    std::vector<UiVertex> Build(Rect r, Vector2 tex) {
        std::vector<UiVertex> out;
        BuildImageMesh(*image, r, tex, 100, Color::White(), out);
        return out;
    }
    // Rounded to three decimals so that vertices on the same cut merge into one entry. Dividing a
    // whole number by 1000 gives the same float as the literal in the table, so 10 / 60 equals
    // 0.167f exactly and the sets can be compared with ==.
    static std::set<float> Xs(const std::vector<UiVertex>& v) {
        std::set<float> s;
        for (const UiVertex& x : v) s.insert(std::round(x.position.x * 1000) / 1000);
        return s;
    }
    static std::set<float> Us(const std::vector<UiVertex>& v) {
        std::set<float> s;
        for (const UiVertex& x : v) s.insert(std::round(x.uv.x * 1000) / 1000);
        return s;
    }
    Engine engine;
    Image* image = nullptr;
};

TEST_F(ImageMeshTest, SlicedImagesKeepBordersAndShrinkThemWhenTooSmall) {
    struct Case {
        const char* name;
        Rect spriteRect;  // in a 60x30 texture
        Vector4 border;
        float multiplier;
        bool fillCenter;
        Rect rect;
        size_t quads;
        std::set<float> xs, us;
    };
    // The border's x is the left width and z the right one. In the first row they cut x at -50 +
    // 10 = -40 and 50 - 20 = 30, and u at 10 / 60 and 40 / 60. A multiplier of 2 halves them on
    // screen to 5 and 10 but leaves u alone. A rect 15 wide cannot hold 30 of borders, so both are
    // halved, the middle column vanishes and 2 * 3 quads remain. In the atlas row u starts at 30 /
    // 60 and is cut at 35 / 60 and 55 / 60.
    const Case cases[] = {
        {"nine parts",
         {},
         {10, 10, 20, 10},
         1,
         true,
         {-50, -30, 100, 60},
         9,
         {-50, -40, 30, 50},
         {0, 0.167f, 0.667f, 1}},
        {"no centre",
         {},
         {10, 10, 20, 10},
         1,
         false,
         {-50, -30, 100, 60},
         8,
         {-50, -40, 30, 50},
         {0, 0.167f, 0.667f, 1}},
        {"thinner borders",
         {},
         {10, 10, 20, 10},
         2,
         true,
         {0, 0, 100, 60},
         9,
         {0, 5, 90, 100},
         {0, 0.167f, 0.667f, 1}},
        {"borders shrink",
         {},
         {10, 10, 20, 10},
         1,
         true,
         {0, 0, 15, 60},
         6,
         {0, 5, 15},
         {0, 0.167f, 0.667f, 1}},
        {"cut from an atlas",
         {30, 0, 30, 30},
         {5, 5, 5, 5},
         1,
         true,
         {0, 0, 40, 40},
         9,
         {0, 5, 35, 40},
         {0.5f, 0.583f, 0.917f, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The image is shared by all rows, so every field a row depends on is set again here.
        image->type = ImageType::Sliced;
        image->sprite->rect = c.spriteRect;
        image->sprite->border = c.border;
        image->pixelsPerUnitMultiplier = c.multiplier;
        image->fillCenter = c.fillCenter;
        auto v = Build(c.rect, {60, 30});
        EXPECT_EQ(v.size(), c.quads * 6);
        EXPECT_EQ(Xs(v), c.xs);
        EXPECT_EQ(Us(v), c.us);
    }
}

TEST_F(ImageMeshTest, TiledImagesRepeatAndClipTheLastTile) {
    image->type = ImageType::Tiled;
    auto v = Build({0, 0, 50, 20}, {20, 20});  // 20-pixel tiles at 100 pixels per unit
    // A width of 50 takes two whole tiles and one of 10, which stops at u = 10 / 20 = 0.5 so that
    // the picture is cut and not squeezed.
    EXPECT_EQ(v.size(), 3u * 6);
    EXPECT_EQ(Xs(v), (std::set<float>{0, 20, 40, 50}));
    EXPECT_EQ(Us(v), (std::set<float>{0, 0.5f, 1}));

    // Tiles far smaller than the rect are enlarged so one image cannot flood the frame.
    v = Build({0, 0, 1e6f, 1e6f}, {20, 20});
    // Unlimited, this rect would need 50000 tiles along each axis. The check allows one more tile
    // per axis than the limit, for a clipped tile at the end.
    EXPECT_GE(v.size(), static_cast<size_t>(kMaxTilesPerAxis * kMaxTilesPerAxis) * 6);
    EXPECT_LE(v.size(), static_cast<size_t>((kMaxTilesPerAxis + 1) * (kMaxTilesPerAxis + 1)) * 6);
}

TEST_F(ImageMeshTest, SimpleAndFilledImagesPreserveAspectAtThePivot) {
    image->preserveAspect = true;
    // The 2:1 picture fits the 100 wide square as 100 by 50. The pivot is the origin of the rect's
    // coordinates, here its centre, so y runs from -25 to 25.
    auto v = Build({-50, -50, 100, 100}, {200, 100});
    ASSERT_EQ(v.size(), 6u);
    float y0 = 1e9f, y1 = -1e9f;
    for (const UiVertex& x : v) {
        y0 = std::min(y0, x.position.y);
        y1 = std::max(y1, x.position.y);
    }
    EXPECT_NEAR(y0, -25, 1e-4);
    EXPECT_NEAR(y1, 25, 1e-4);

    // Pivot at the bottom: the shrunk picture sits on the rect's bottom edge.
    v = Build({-50, 0, 100, 100}, {200, 100});
    // With the origin on the bottom edge the picture must end at 50; centred in the rect it would
    // reach 75.
    for (const UiVertex& x : v) EXPECT_LE(x.position.y, 50 + 1e-4);

    image->preserveAspect = false;
    image->type = ImageType::Filled;
    image->fillMethod = FillMethod::Horizontal;
    image->SetFillAmount(0.25f);
    // A texture size of zero must still give a mesh: a quarter of the width is filled, and u is
    // cut at the same 0.25.
    v = Build({0, 0, 100, 10}, {0, 0});
    EXPECT_EQ(Xs(v), (std::set<float>{0, 25}));
    EXPECT_EQ(Us(v), (std::set<float>{0, 0.25f}));
}

TEST(UiMeshGradientTest, CornerColoursFollowTheAngle) {
    struct Case {
        // Degrees, counter-clockwise from the right. color1 lies at the end the angle points to
        // and color2 at the opposite one: at 90 the top is color1, and at 45 the top right is,
        // with the two corners beside the diagonal halfway between.
        float angle;
        Color bl, tl, tr, br;
    };
    const Color one{1, 0, 0, 1}, two{0, 0, 1, 1}, mid{0.5f, 0, 0.5f, 1};
    const Case cases[] = {
        {0, two, two, one, one},   {90, two, one, one, two}, {180, one, one, two, two},
        {-90, one, two, two, one}, {45, two, mid, one, mid}, {225, one, mid, two, mid},
    };
    UIGradient g;
    g.color1 = one;
    g.color2 = two;
    const Rect r{-20, -20, 40, 40};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        g.angle = c.angle;
        // Same corner order as `expected`: bottom left, top left, top right, bottom right.
        const Vector2 corners[] = {{-20, -20}, {-20, 20}, {20, 20}, {20, -20}};
        const Color expected[] = {c.bl, c.tl, c.tr, c.br};
        for (int i = 0; i < 4; ++i) {
            Color got = GradientColor(g, r, corners[i]);
            // Green and alpha are equal in both colours, so only red and blue can tell them apart.
            EXPECT_NEAR(got.r, expected[i].r, 1e-4) << "corner " << i;
            EXPECT_NEAR(got.b, expected[i].b, 1e-4) << "corner " << i;
        }
    }
    // On a wide rect the colours still reach both ends along the angle.
    g.angle = 0;
    // The blend is measured over the rect's own extent: x = 300 of 300 is all color1, and x = 150
    // is half of each.
    EXPECT_NEAR(GradientColor(g, {0, 0, 300, 10}, {300, 5}).r, 1, 1e-4);
    EXPECT_NEAR(GradientColor(g, {0, 0, 300, 10}, {150, 5}).r, 0.5f, 1e-4);
}

TEST(UiCanvasOrderTest, NestedCanvasesWithOverrideDrawInTheirOwnOrder) {
    Engine engine;
    auto canvas = [](const std::string& name, Transform* parent, int order, bool override_) {
        RectTransform* rt = RectTransform::CreateUIObject(name, parent);
        auto* c = rt->gameObject().AddComponent<Canvas>();
        c->sortingOrder = order;
        c->overrideSorting = override_;
        return c;
    };
    Canvas* hud = canvas("Hud", nullptr, 0, false);
    Canvas* popups = canvas("Popups", nullptr, 10, false);
    Canvas* tooltip = canvas("Tooltip", &hud->transform(), 20, true);     // above the popups
    Canvas* inline_ = canvas("Inline", &popups->transform(), -5, false);  // part of its root's batch
    Canvas* under = canvas("Under", &popups->transform(), -1, true);      // below the hud
    Canvas* world = canvas("Sign", nullptr, 0, false);
    world->renderMode = RenderMode::WorldSpace;
    // Neither the sign nor this label may appear in the screen list, although the label overrides
    // its sorting: it belongs to a world space root.
    canvas("SignLabel", &world->transform(), 3, true);

    std::vector<Canvas*> order;
    Canvas::SurfacesInDrawOrder(false, order);
    // Sorted by order: -1, 0, 10, 20. Inline is absent because it draws within Popups, so its own
    // -5 has no effect.
    EXPECT_EQ(order, (std::vector<Canvas*>{under, hud, popups, tooltip}));
    EXPECT_FALSE(inline_->drawsOwnBatch());
    EXPECT_TRUE(tooltip->drawsOwnBatch());

    tooltip->gameObject().SetActive(false);
    popups->sortingOrder = -10;  // the nested override keeps its own order
    Canvas::SurfacesInDrawOrder(false, order);
    // Popups at -10 now comes before Under at -1, although Under is its child. The inactive
    // tooltip has dropped out.
    EXPECT_EQ(order, (std::vector<Canvas*>{popups, under, hud}));

    Canvas::SurfacesInDrawOrder(true, order);
    // The other entry is the label, which overrides its sorting with 3 and so follows the sign at
    // 0.
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order[0], world);
}

// The opaque UI the scene need not be drawn under: only a quad square to the screen that its two
// triangles cover whole, every vertex of alpha 1.
TEST(UiMesh, OpaqueQuadIsASquareQuadCoveredWholeAtAlphaOne) {
    const Color white = Color::White();
    // The uv is derived from the position, so the expected uv rect below can be worked out: 10 /
    // 100 = 0.1 and 20 / 50 = 0.4 for the corner, 50 / 100 = 0.5 and 20 / 50 = 0.4 for the size.
    auto v = [](float x, float y, Color c = Color::White()) {
        return UiVertex{{x, y, 0}, {x / 100, y / 50}, c};
    };
    // As the mesh builder emits a quad: (bl, tl, tr), (bl, tr, br).
    auto quad = [&](Color c) {
        return std::vector<UiVertex>{v(10, 20), v(10, 40, c), v(60, 40), v(10, 20), v(60, 40), v(60, 20)};
    };
    struct Case {
        const char* what;
        std::vector<UiVertex> six;
        Matrix4 place;
        bool opaque;
    };
    const Matrix4 moved = glm::translate(Matrix4(1), Vector3{100, 5, 0});
    const Matrix4 turned = glm::rotate(Matrix4(1), 0.3f, Vector3{0, 0, 1});
    // The refused shapes look right to weaker checks. "One half twice" has the full bounding box
    // and its triangle areas add up to the whole quad, yet the bottom right corner never occurs.
    // "Crossed halves" uses all four corners, but a point such as (35, 25) lies in neither
    // triangle. The fan's vertices also span the full box, with one of them in the middle of the
    // top edge.
    const Case cases[] = {
        {"a quad", quad(white), Matrix4(1), true},
        {"moved", quad(white), moved, true},
        {"turned on the screen", quad(white), turned, false},
        {"one corner a little see-through", quad(Color{1, 1, 1, 0.99f}), Matrix4(1), false},
        // Both triangles on the same half of the diagonal.
        {"one half twice",
         {v(10, 20), v(10, 40), v(60, 40), v(10, 40), v(60, 40), v(10, 20)},
         Matrix4(1),
         false},
        // Halves of the two different diagonals overlap and leave a corner out.
        {"crossed halves",
         {v(10, 20), v(10, 40), v(60, 40), v(10, 40), v(60, 40), v(60, 20)},
         Matrix4(1),
         false},
        // A fan of a filled image: a point inside, not on a corner.
        {"a fan", {v(10, 20), v(35, 40), v(60, 40), v(10, 20), v(60, 40), v(60, 20)}, Matrix4(1), false},
    };
    for (const Case& c : cases) {
        Rect screen, uv;
        ASSERT_EQ(c.six.size(), 6u);
        EXPECT_EQ(OpaqueQuad(c.six.data(), c.place, screen, uv), c.opaque) << c.what;
        // For a refused quad the two output rects are not looked at.
        if (!c.opaque) continue;
        // The placement applies to the screen rect only: moved by (100, 5), the corner is (110,
        // 25), while the uv stays the same.
        const Vector4 at = c.place * Vector4(10, 20, 0, 1);
        EXPECT_EQ(screen, (Rect{at.x, at.y, 50, 20})) << c.what;
        EXPECT_FLOAT_EQ(uv.x, 0.1f);
        EXPECT_FLOAT_EQ(uv.y, 0.4f);
        EXPECT_FLOAT_EQ(uv.width, 0.5f);
        EXPECT_FLOAT_EQ(uv.height, 0.4f);
    }
}

}  // namespace
