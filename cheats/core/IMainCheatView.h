/*
 * Lets a screen show or hide cheats in the same map form that the registry returns.
 */
#pragma once
// The cheat screen.
#include "cheats/core/CheatTypes.h"

namespace vorsk {

class IMainCheatView {
  public:
    virtual ~IMainCheatView() = default;
    virtual void DisplayCheats(const CheatGroupsMap& cheats) = 0;
    virtual void HideCheats(const CheatGroupsMap& cheats) = 0;
};

}  // namespace vorsk
