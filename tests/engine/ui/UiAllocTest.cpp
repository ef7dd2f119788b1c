// A steady UI frame allocates nothing: this binary replaces the global operator new with a
// counting one, then repeats what the painter does per frame for a surface of sliced, tiled and
// radial images and rich texts (surface order, geometry into reused buffers, cached layouts).
#include <gtest/gtest.h>

#include "tests/support/CountingNew.h"

#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiMesh.h"

using namespace engine;

namespace {

TEST(SteadyUiFrame, GeometryLayoutsAndOrderAllocateNothing) {
    Engine engine;
    Canvas* root = RectTransform::CreateUIObject("Root")->gameObject().AddComponent<Canvas>();
    Canvas* nested =
        RectTransform::CreateUIObject("Nested", &root->transform())->gameObject().AddComponent<Canvas>();
    // The override makes the nested canvas a surface of its own, which is why two are expected
    // below.
    nested->overrideSorting = true;
    nested->sortingOrder = 5;

    auto sprite = std::make_shared<Sprite>();
    sprite->texture = "Frame";
    sprite->border = {8, 8, 8, 8};
    std::vector<Image*> images;
    for (ImageType type : {ImageType::Sliced, ImageType::Tiled, ImageType::Filled, ImageType::Simple}) {
        RectTransform* rt = RectTransform::CreateUIObject("Image", &root->transform());
        rt->SetSizeDelta({120, 60});
        auto* image = rt->gameObject().AddComponent<Image>();
        image->sprite = sprite;
        image->type = type;
        image->fillMethod = FillMethod::Radial360;
        image->SetFillAmount(0.6f);
        image->gameObject().AddComponent<UIGradient>()->angle = 30;
        images.push_back(image);
    }
    std::vector<Text*> texts;
    for (const char* s : {"<b>Coins</b> <color=#ffcc00>1 250</color>", "<size=30>Hotel</size> level 2 — é"}) {
        RectTransform* rt = RectTransform::CreateUIObject("Text", &nested->transform());
        rt->SetSizeDelta({200, 50});
        auto* text = rt->gameObject().AddComponent<Text>();
        text->SetText(s);
        text->bestFit = true;
        texts.push_back(text);
    }

    // Declared outside the lambda so that their capacity survives from one frame to the next; as
    // locals of the lambda they would allocate on every call.
    std::vector<Canvas*> surfaces;
    std::vector<UiVertex> verts;
    size_t glyphs = 0;
    auto frame = [&] {
        Canvas::SurfacesInDrawOrder(false, surfaces);
        for (Image* image : images) {
            // Clearing keeps the capacity, so once the largest of the four meshes has been built,
            // the others fit as well.
            verts.clear();
            Rect r = image->rectTransform()->rect();
            BuildImageMesh(*image, r, {32, 32}, 100, image->color, verts);
            ApplyGradient(*image->GetComponent<UIGradient>(), r, verts.data(), verts.data() + verts.size());
        }
        // Reset per frame, so the count checked below is that of a single frame.
        glyphs = 0;
        for (Text* text : texts)
            if (const TextLayout* l = LayoutText(*text, text->rectTransform()->rect()))
                glyphs += l->quads.size();
    };
    // Warm-up before counting starts: the buffers grow to their final size and the layouts are
    // built and cached.
    frame();
    frame();
    ASSERT_EQ(surfaces.size(), 2u);
    // Guards against an empty success, since without fonts there would be no layouts to measure.
    // The two texts hold 9 and 13 characters besides spaces, 22 in all, so both have to be laid
    // out to pass 20.
    ASSERT_GT(glyphs, 20u) << "the fonts are needed";

    EXPECT_EQ(test::AllocationsDuring([&] {
                  for (int i = 0; i < 10; ++i) frame();
              }),
              0);
    // Twelve frames have run by now, two to warm up and ten counted, and each text was still laid
    // out just once.
    for (Text* text : texts) EXPECT_EQ(text->layoutCache->builds, 1u);
}

}  // namespace
