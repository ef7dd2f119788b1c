/*
 * Implements the cheat screen without drawing anything: both calls ignore their groups and log a
 * warning for this type.
 */
#pragma once
#include "cheats/core/IMainCheatView.h"
#include "kit/NullDebug.h"

namespace vorsk {

class NullCheatView : public IMainCheatView {
  public:
    void DisplayCheats(const CheatGroupsMap&) override { NullDebug::LogWarning<NullCheatView>(); }
    void HideCheats(const CheatGroupsMap&) override { NullDebug::LogWarning<NullCheatView>(); }
};

}  // namespace vorsk
