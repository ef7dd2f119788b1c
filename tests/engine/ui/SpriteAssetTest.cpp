/*
 * Loads sprites from PNG files and .sprite.json sidecars that the tests write themselves, and
 * checks the fields, the errors logged and the sharing between loads. The fixture gives each test
 * a fresh folder as the Resources root. A test writes a sprite's files before the first LoadSprite
 * of that path, since the result is cached; the last test reaches a sidecar through a scene's
 * Image instead.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/assets/Resources.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/SpriteAsset.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class SpriteAssetTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root =
            fs::temp_directory_path() /
            ("vorsk_sprites_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Leftovers of a run that was cut short go first, as an old sidecar would spoil the case
        // that expects none. The test's name in the path keeps tests run in parallel out of each
        // other's folders.
        fs::remove_all(root);
        fs::create_directories(root / "Icons");
        Resources::SetRoot(root);
    }
    void TearDown() override {
        Resources::SetRoot({});
        fs::remove_all(root);
    }
    void Png(const std::string& path, int w = 64, int h = 32) {
        // 255 in all four channels is opaque white. The cast comes first so that the whole product
        // is computed in size_t.
        std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4, 255);
        ASSERT_TRUE(WritePng((root / (path + ".png")).string(), w, h, 4, px));
    }
    void Write(const std::string& file, const std::string& text) { std::ofstream(root / file) << text; }

    Engine engine;
    fs::path root;
};

TEST_F(SpriteAssetTest, SidecarFieldsAreReadOrTheSpriteStaysWhole) {
    struct Case {
        const char* sidecar;  // nullptr: no sidecar file
        bool error;
        Vector4 border;
        Rect rect;
        float ppu;
        Vector2 pivot;
    };
    // A sidecar with one bad field is dropped whole: where pixelsPerUnit is 0, the valid border of
    // 4 is expected back as zeros. Borders must also fit the rect: 6 + 6 = 12 is more than its 10.
    const Case cases[] = {
        {nullptr, false, {0, 0, 0, 0}, {0, 0, 0, 0}, 100, {0.5f, 0.5f}},
        {R"({})", false, {0, 0, 0, 0}, {0, 0, 0, 0}, 100, {0.5f, 0.5f}},
        {R"({"border": [4, 5, 6, 7]})", false, {4, 5, 6, 7}, {0, 0, 0, 0}, 100, {0.5f, 0.5f}},
        {R"({"border": [1, 2, 3, 4], "pixelsPerUnit": 50, "rect": [8, 0, 32, 16], "pivot": [0, 1]})",
         false,
         {1, 2, 3, 4},
         {8, 0, 32, 16},
         50,
         {0, 1}},
        {R"({"border": [1, 2, 3]})", true, {}, {}, 100, {0.5f, 0.5f}},
        {R"({"border": [1, 2, 3, "4"]})", true, {}, {}, 100, {0.5f, 0.5f}},
        {R"({"border": [-1, 0, 0, 0]})", true, {}, {}, 100, {0.5f, 0.5f}},
        {R"({"border": [4, 0, 0, 0], "pixelsPerUnit": 0})", true, {}, {}, 100, {0.5f, 0.5f}},
        {R"({"rect": [0, 0, 0, 10]})", true, {}, {}, 100, {0.5f, 0.5f}},
        {R"({"rect": [0, 0, 10, 10], "border": [6, 0, 6, 0]})", true, {}, {}, 100, {0.5f, 0.5f}},
        {R"([1, 2])", true, {}, {}, 100, {0.5f, 0.5f}},
        {R"({"border": [1, 2, 3, 4)", true, {}, {}, 100, {0.5f, 0.5f}},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Each case gets a new name, S0, S1 and so on, because sprites are cached per path and a
        // reused name would return an earlier case's sprite.
        std::string name = "Icons/S" + std::to_string(n++);
        Png(name);
        if (c.sidecar) Write(name + ".sprite.json", c.sidecar);
        // Made anew for each case, so the errors counted are that case's alone.
        LogCapture log;
        auto sprite = LoadSprite(name);
        SCOPED_TRACE(c.sidecar ? c.sidecar : "(none)");
        ASSERT_TRUE(sprite);
        EXPECT_EQ(sprite->texture, name);
        EXPECT_EQ(log.Count(LogLevel::Error), c.error ? 1 : 0);
        if (c.error) {
            EXPECT_TRUE(log.Contains(name + ".sprite.json"));
        }
        EXPECT_EQ(sprite->border, c.border);
        EXPECT_EQ(sprite->rect, c.rect);
        EXPECT_EQ(sprite->pixelsPerUnit, c.ppu);
        EXPECT_EQ(sprite->pivot, c.pivot);
    }
}

TEST_F(SpriteAssetTest, SpritesAreCachedPerPathAndReportedOnce) {
    Png("Icons/Frame");
    Write("Icons/Frame.sprite.json", R"({"border": "wide"})");
    LogCapture log;
    auto a = LoadSprite("Icons/Frame");
    auto b = LoadSprite("Icons/Frame");
    // Compares pointers: the second call returns the same sprite and does not report the bad
    // sidecar again, so the error count stays at 1.
    EXPECT_EQ(a, b);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);

    // A missing texture still names a sprite, so the renderer can report the texture itself.
    auto missing = LoadSprite("Icons/Nothing");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->texture, "Icons/Nothing");
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST_F(SpriteAssetTest, SceneSpriteFieldsCarryTheSidecar) {
    Png("Icons/Panel");
    Write("Icons/Panel.sprite.json", R"({"border": [10, 12, 10, 12]})");
    const std::string scene = R"({"objects": [{"name": "P", "components": [
        {"type": "RectTransform"},
        {"type": "Image", "sprite": "Icons/Panel", "imageType": "Sliced", "pixelsPerUnitMultiplier": 2,
         "fillCenter": false}]}]})";
    auto loaded = assets::LoadSceneObjects(engine.scenes().CreateScene("Sprites"), scene, "ui.json");
    ASSERT_EQ(loaded.errors, 0);
    auto* image = loaded.roots.at(0)->GetComponent<Image>();
    ASSERT_TRUE(image && image->sprite);
    // The scene text holds no border, so these values can only have come from the sidecar.
    EXPECT_EQ(image->sprite->border, Vector4(10, 12, 10, 12));
    EXPECT_EQ(image->type, ImageType::Sliced);
    EXPECT_EQ(image->pixelsPerUnitMultiplier, 2);
    EXPECT_FALSE(image->fillCenter);
}

}  // namespace
