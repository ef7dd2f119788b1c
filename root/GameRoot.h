#pragma once
// The game scene's root: creates the game context when its object is created and launches it
// when it starts. Every view of the game scene lies under it.
#include "ioc/ContextView.h"

namespace vorsk {

class GameContext;

class GameRoot : public ioc::ContextView {
  public:
    void Awake() override;
    void Start() override;
    GameContext* gameContext() const;
};

}  // namespace vorsk
