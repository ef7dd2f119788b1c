// UI geometry and text layout: what the painter spends per image and per text each frame, and
// what a text costs when it changes.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiMesh.h"

using namespace engine;

namespace {

Image* MakeImage(ImageType type) {
    RectTransform* rt = RectTransform::CreateUIObject("Image");
    rt->SetSizeDelta({300, 120});
    auto* image = rt->gameObject().AddComponent<Image>();
    image->sprite = std::make_shared<Sprite>();
    image->sprite->texture = "Frame";
    image->sprite->border = {24, 24, 24, 24};
    image->type = type;
    image->fillMethod = FillMethod::Radial360;
    image->SetFillAmount(0.7f);
    return image;
}

void ImageGeometry(benchmark::State& state) {
    Engine engine;
    Image* image = MakeImage(static_cast<ImageType>(state.range(0)));
    Rect r = image->rectTransform()->rect();
    std::vector<UiVertex> out;
    for (auto _ : state) {
        out.clear();
        BuildImageMesh(*image, r, {96, 96}, 100, Color::White(), out);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["vertices"] = static_cast<double>(out.size());
}
BENCHMARK(ImageGeometry)
    ->Arg(static_cast<int>(ImageType::Simple))
    ->Arg(static_cast<int>(ImageType::Sliced))
    ->Arg(static_cast<int>(ImageType::Tiled))
    ->Arg(static_cast<int>(ImageType::Filled));

Text* MakeText() {
    RectTransform* rt = RectTransform::CreateUIObject("Text");
    rt->SetSizeDelta({320, 80});
    auto* text = rt->gameObject().AddComponent<Text>();
    text->fontSize = 24;
    text->bestFit = true;
    text->SetText(
        "<b>Hotel</b> level <color=#ffcc00>3</color>: marble floors and a <size=30>new</size> lobby");
    return text;
}

// A steady text: the cached layout is handed back.
void TextLayoutCached(benchmark::State& state) {
    Engine engine;
    Text* text = MakeText();
    Rect r = text->rectTransform()->rect();
    LayoutText(*text, r);
    for (auto _ : state) benchmark::DoNotOptimize(LayoutText(*text, r));
}
BENCHMARK(TextLayoutCached);

// A text that changes every frame (a running counter) is laid out again each time.
void TextLayoutChanging(benchmark::State& state) {
    Engine engine;
    Text* text = MakeText();
    Rect r = text->rectTransform()->rect();
    int n = 0;
    for (auto _ : state) {
        text->SetText("<b>Coins</b> <color=#ffcc00>" + std::to_string(n++) + "</color>");
        benchmark::DoNotOptimize(LayoutText(*text, r));
    }
}
BENCHMARK(TextLayoutChanging);

}  // namespace
