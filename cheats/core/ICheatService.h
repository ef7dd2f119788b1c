/*
 * Defines what callers need from a registry: a flag with its change event, read access to the
 * registers, and calls that add or remove cheats for one context key.
 */
#pragma once
// The cheat registry.
#include "cheats/core/CheatTypes.h"
#include "engine/core/Event.h"

namespace vorsk {

class ICheatService {
  public:
    virtual ~ICheatService() = default;
    virtual engine::Event<>& OnShowOnStartChanged() = 0;
    virtual bool ShowOnStart() const = 0;
    virtual void SetShowOnStart(bool value) = 0;
    virtual const CheatsRegisterMap& CheatsRegister() const = 0;
    virtual const CheatGroupsMap& CheatGroupsRegister() const = 0;
    virtual const std::vector<CheatGroupReferencePtr>& QuickAccessRegister() const = 0;
    // Without an argument this uses the null key.
    virtual CheatGroupsMap RegisterCheats(const CheatContextKey& contextKey = std::nullopt) = 0;
    virtual CheatGroupsMap UnregisterCheats(const CheatContextKey& contextKey = std::nullopt) = 0;
};

}  // namespace vorsk
