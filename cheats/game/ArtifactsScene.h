#pragma once
// The short "Artifacts" scene that the scene cheat opens: its way back to the game scene.
#include <string>

#include "engine/core/Component.h"

namespace vorsk {

class ArtifactsSceneView : public engine::Component {
  public:
    std::string _returnScene = "Game";
    void BackToGame();
};

}  // namespace vorsk
