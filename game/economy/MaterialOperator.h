#pragma once
// Keeps its own copies of two materials, so what it changes never touches the shared assets.
#include <memory>

#include "engine/render/Material.h"
#include "tween/Tween.h"

namespace vorsk {

class MaterialOperator {
  public:
    virtual ~MaterialOperator() = default;

    const std::shared_ptr<engine::Material>& green_mat() const { return _greenMat; }
    const std::shared_ptr<engine::Material>& main_mat() const { return _mainMat; }

    void SetMaterial(const std::shared_ptr<engine::Material>& green_mat,
                     const std::shared_ptr<engine::Material>& main_mat);

  protected:
    MaterialOperator() = default;

  private:
    std::shared_ptr<engine::Material> _greenMat;
    std::shared_ptr<engine::Material> _mainMat;
};

// Pulses "_OverlayAmount" of the green material copy between 0 and 1.
class VisualUpgradeTeaserMaterialOperator : public MaterialOperator {
  public:
    VisualUpgradeTeaserMaterialOperator();
    ~VisualUpgradeTeaserMaterialOperator() override;

    float overlayAmount() const { return _overlayAmount; }
    void SetOverlayAmount(float value);
    bool isPlaying() const { return _isPlaying; }

    // Restarts from 0: to 1 over `duration` seconds and back, forever.
    tween::Tween Play(float duration);
    void Stop();

  private:
    float _overlayAmount = 0;
    bool _isPlaying = false;
    int _overlayAmountId;
};

}  // namespace vorsk
