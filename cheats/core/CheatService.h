/*
 * Declares a registry whose building steps are separate public methods, called in turn by
 * RegisterCheats, and one protected hook that lets a subclass prepare an instance before its
 * methods are bound.
 */
#pragma once
// The cheat registry: finds the declared cheat classes for a context key, creates one instance of
// each, groups their cheats, links dependencies and expands enumerators into per-value cheats.
#include <string>
#include <vector>

#include "cheats/core/CheatReferences.h"
#include "cheats/core/ICheatService.h"

namespace vorsk {

class CheatService : public ICheatService {
  public:
    static constexpr const char* DataPrefix = "@cheats_";
    // Gives "@cheats_show_on_start"; changing either part loses sight of a setting already stored
    // under it.
    static std::string ShowOnStartKey() { return std::string(DataPrefix) + "show_on_start"; }

    CheatService() = default;
    ~CheatService() override = default;

    engine::Event<>& OnShowOnStartChanged() override { return _onShowOnStartChanged; }
    bool ShowOnStart() const override;
    void SetShowOnStart(bool value) override;
    const CheatsRegisterMap& CheatsRegister() const override { return _cheatsRegister; }
    const CheatGroupsMap& CheatGroupsRegister() const override { return _cheatGroupsRegister; }
    const std::vector<CheatGroupReferencePtr>& QuickAccessRegister() const override {
        return _quickAccessRegister;
    }
    CheatGroupsMap RegisterCheats(const CheatContextKey& contextKey = std::nullopt) override;
    CheatGroupsMap UnregisterCheats(const CheatContextKey& contextKey = std::nullopt) override;

    // The type must have its Class set, since that member is dereferenced here; RegisterCheats
    // filters for this.
    CheatClassReferencePtr CreateCheatReference(const std::shared_ptr<const CheatClassInfo>& type);
    std::vector<CheatMethodReferencePtr> CreateMethodReferences(const CheatClassReferencePtr& cheat);
    std::vector<CheatGroupReferencePtr> GroupMethods(const std::vector<CheatMethodReferencePtr>& methodRefs);
    // Changes the given references in place, and executes the enumerators among them that name
    // dependencies.
    void ResolveCheatDependencies(const std::vector<CheatGroupReferencePtr>& cheatGroups);
    // The quick-access page's groups for the groups register.
    std::vector<CheatGroupReferencePtr> SelectQuickCheatGroups() const;
    static std::vector<CheatGroupReferencePtr> SelectQuickCheatGroups(const CheatGroupsMap& groupsRegister);
    // linkId is the element's zero-based position in the enumerator's result.
    CheatMethodReferencePtr BuildEnumerableCheatMethodRef(const CheatMethodReferencePtr& refTemplate,
                                                          const CheatValue& value, int32_t linkId);

    static bool ContextMatches(const std::optional<CheatContext>& context, const CheatContextKey& key);

  protected:
    // Receives the instance by reference, so an override can fill or replace its parts; the base
    // leaves it as created.
    virtual void ClassInstanceHandler(CheatInstance& /*instance*/) {}

  private:
    engine::Event<> _onShowOnStartChanged;
    // Gains one entry per registered class, in the same pass as the groups register.
    CheatsRegisterMap _cheatsRegister;
    CheatGroupsMap _cheatGroupsRegister;
    std::vector<CheatGroupReferencePtr> _quickAccessRegister;
};

}  // namespace vorsk
