#include "rendering/outline/OutlineCommon.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

namespace rendering {

float Gauss(float x, float sigma) {
    constexpr float kPi = 3.1415927f;
    constexpr float kE = 2.7182817f;
    float s2 = 2.0f * sigma * sigma;
    return (1.0f / std::sqrt(kPi * s2)) * std::pow(kE, -(x * x) / s2);
}

bool GaussSamplesCache::Has(int clampedWidth) const {
    return clampedWidth >= 1 && clampedWidth <= kOutlineMaxWidth && cache_[clampedWidth] != nullptr;
}

const std::vector<float>& GaussSamplesCache::Get(int width) {
    int c = std::clamp(width, 1, kOutlineMaxWidth);
    if (!cache_[c]) {
        auto samples = std::make_unique<std::vector<float>>(kOutlineMaxWidth, 0.0f);
        float sigma = static_cast<float>(c) / 2.0f;
        for (int i = 0; i < c; ++i) (*samples)[i] = Gauss(static_cast<float>(i), sigma);
        cache_[c] = std::move(samples);
    }
    return *cache_[c];
}

float SizeOnScreen(const engine::Camera& camera, const engine::Renderer& renderer) {
    engine::Bounds b = renderer.bounds();
    engine::Vector3 lo = camera.WorldToScreenPoint(b.min());
    engine::Vector3 hi = camera.WorldToScreenPoint(b.max());
    float w = static_cast<float>(std::max(1, camera.pixelWidth()));
    float h = static_cast<float>(std::max(1, camera.pixelHeight()));
    engine::Vector2 v{(hi.x - lo.x) / w, (hi.y - lo.y) / h};
    return std::clamp(glm::length(v), 0.0f, 1.0f);
}

}  // namespace rendering
