#pragma once
// Pieces both outline families share: the Gaussian sample table and the size of a renderer's
// bounds on screen.
#include <array>
#include <memory>
#include <vector>

#include "engine/core/Math.h"

#include <vector>

namespace engine {
class Camera;
class Renderer;
}  // namespace engine

namespace rendering {

constexpr int kOutlineMaxWidth = 32;

// 32 weights G(i, c/2) for i < c (zero beyond), c = width clamped to 1..32; one array per c,
// built on first use.
class GaussSamplesCache {
  public:
    const std::vector<float>& Get(int width);
    bool Has(int clampedWidth) const;

  private:
    std::array<std::unique_ptr<std::vector<float>>, kOutlineMaxWidth + 1> cache_{};
};

// G(x, sigma) in single precision with the constants the shaders were tuned with.
float Gauss(float x, float sigma);

// The pixels of the camera target a full-screen filter pass can change for these renderers: their
// projected bounds grown by the blur's reach (`width`), clipped to the target. The whole target
// when a box reaches behind the camera.
engine::Rect FilterRect(const engine::Camera& camera, const std::vector<engine::Renderer*>& renderers,
                        int width);

// Length of the bounds' projected extent over the screen size, clamped to 0..1.
float SizeOnScreen(const engine::Camera& camera, const engine::Renderer& renderer);

}  // namespace rendering
