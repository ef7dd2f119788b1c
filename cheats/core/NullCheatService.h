/*
 * Gives callers a usable ICheatService that holds no cheats; the registers it returns by reference
 * are its own members, so they stay valid as long as the service lives.
 */
#pragma once
// ShowOnStart is a plain field; the registers stay empty; registering warns and finds nothing.
#include "cheats/core/ICheatService.h"
#include "kit/NullDebug.h"

namespace vorsk {

class NullCheatService : public ICheatService {
  public:
    engine::Event<>& OnShowOnStartChanged() override { return _showOnStartChanged; }
    // Kept in memory only and false at first, while CheatService reads its flag from PlayerPrefs
    // and defaults to true.
    bool ShowOnStart() const override { return _showOnStart; }
    void SetShowOnStart(bool value) override { _showOnStart = value; }
    const CheatsRegisterMap& CheatsRegister() const override { return _cheats; }
    const CheatGroupsMap& CheatGroupsRegister() const override { return _groups; }
    const std::vector<CheatGroupReferencePtr>& QuickAccessRegister() const override { return _quickAccess; }
    CheatGroupsMap RegisterCheats(const CheatContextKey&) override {
        Warn();
        return {};
    }
    CheatGroupsMap UnregisterCheats(const CheatContextKey&) override {
        Warn();
        return {};
    }

  private:
    static void Warn() { NullDebug::LogWarning<NullCheatService>(); }
    engine::Event<> _showOnStartChanged;
    bool _showOnStart = false;
    // These exist so that the getters have something to return by reference; no method here fills
    // them.
    CheatsRegisterMap _cheats;
    CheatGroupsMap _groups;
    std::vector<CheatGroupReferencePtr> _quickAccess;
};

}  // namespace vorsk
