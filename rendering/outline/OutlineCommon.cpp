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

engine::Rect FilterRect(const engine::Camera& camera, const std::vector<engine::Renderer*>& renderers,
                        int width) {
    const engine::Rect px = camera.pixelRect();
    const engine::Rect whole{0, 0, px.width, px.height};
    float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
    for (const engine::Renderer* r : renderers) {
        if (!r || !r->enabled() || !r->isVisible()) continue;
        engine::Bounds b = r->bounds();
        for (int i = 0; i < 8; ++i) {
            engine::Vector3 corner = b.center + engine::Vector3{(i & 1) ? b.extents.x : -b.extents.x,
                                                                (i & 2) ? b.extents.y : -b.extents.y,
                                                                (i & 4) ? b.extents.z : -b.extents.z};
            engine::Vector3 s = camera.WorldToScreenPoint(corner);
            if (s.z <= camera.nearClipPlane) return whole;
            lo[0] = std::min(lo[0], s.x - px.x);
            lo[1] = std::min(lo[1], s.y - px.y);
            hi[0] = std::max(hi[0], s.x - px.x);
            hi[1] = std::max(hi[1], s.y - px.y);
        }
    }
    if (lo[0] > hi[0]) return {0, 0, 0, 0};
    const float grow = static_cast<float>(std::clamp(width, 1, kOutlineMaxWidth) + 2);
    float x0 = std::clamp(std::floor(lo[0] - grow), 0.0f, px.width),
          y0 = std::clamp(std::floor(lo[1] - grow), 0.0f, px.height);
    float x1 = std::clamp(std::ceil(hi[0] + grow), 0.0f, px.width),
          y1 = std::clamp(std::ceil(hi[1] + grow), 0.0f, px.height);
    return {x0, y0, x1 - x0, y1 - y0};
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
