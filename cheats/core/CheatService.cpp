/*
 * Builds live cheat references from the declared cheat classes and keeps them in two registers.
 * Registration takes each matching class through a fixed chain: create the instance, wrap its
 * methods, group them, then link dependencies, where each step reads what the one before it
 * filled. The references are shared pointers, so the registers, the returned maps and the
 * dependency lists point at the same objects. The show-on-start flag is separate and lives in
 * PlayerPrefs.
 */
#include "cheats/core/CheatService.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"

namespace vorsk {

namespace {
std::string KeyText(const CheatContextKey& key) {
    return key ? *key : std::string("null");
}

std::optional<CheatColorScheme> SchemeOf(const std::optional<CheatColorScheme>& own) {
    return own;
}
}  // namespace

bool CheatService::ShowOnStart() const {
    // A missing entry reads as 1, so the flag is on until SetShowOnStart stores 0.
    return engine::PlayerPrefs::GetInt(ShowOnStartKey(), 1) == 1;
}

void CheatService::SetShowOnStart(bool value) {
    // Stored before the event, so a listener that calls ShowOnStart reads the new value. The event
    // fires even when the value did not change.
    engine::PlayerPrefs::SetInt(ShowOnStartKey(), value ? 1 : 0);
    _onShowOnStartChanged.Invoke();
}

bool CheatService::ContextMatches(const std::optional<CheatContext>& context, const CheatContextKey& key) {
    // A class without a context matches only the null key, and a class with one needs an equal
    // key, so the null key does not select the classes of every context.
    if (!context) return !key.has_value();
    return key.has_value() && context->Key == key;
}

CheatGroupsMap CheatService::RegisterCheats(const CheatContextKey& contextKey) {
    std::vector<std::shared_ptr<const CheatClassInfo>> found;
    for (const auto& info : CheatClassRegistry::All())
        if (info->Class && ContextMatches(info->Context, contextKey)) found.push_back(info);

    CheatGroupsMap result;
    for (const auto& info : found) {
        CheatClassReferencePtr cheat = CreateCheatReference(info);
        std::vector<CheatMethodReferencePtr> methods = CreateMethodReferences(cheat);
        std::vector<CheatGroupReferencePtr> groups = GroupMethods(methods);
        // Linking comes last because it searches the finished groups and runs enumerators, which
        // need a bound method on a prepared instance.
        ResolveCheatDependencies(groups);
        _cheatsRegister.emplace_back(cheat, methods);
        _cheatGroupsRegister.emplace_back(cheat, groups);
        result.emplace_back(cheat, groups);
    }
    engine::Log::Info(std::to_string(found.size()) + " cheat classes found, registered " +
                      std::to_string(found.size()) + " by context key: " + KeyText(contextKey));
    return result;
}

CheatGroupsMap CheatService::UnregisterCheats(const CheatContextKey& contextKey) {
    CheatGroupsMap removed;
    auto it = _cheatGroupsRegister.begin();
    while (it != _cheatGroupsRegister.end()) {
        if (ContextMatches(it->first->Context, contextKey)) {
            removed.push_back(*it);
            it = _cheatGroupsRegister.erase(it);
        } else {
            ++it;
        }
    }
    engine::Log::Info("Unregistered " + std::to_string(removed.size()) +
                      " cheats by context key: " + KeyText(contextKey));
    return removed;
}

CheatClassReferencePtr CheatService::CreateCheatReference(const std::shared_ptr<const CheatClassInfo>& type) {
    auto ref = std::make_shared<CheatClassReference>(*type->Class);
    ref->Info = type;
    ref->Created = type->Create();
    // The handler may change Created, so it has to run before Instance is taken from it and before
    // any method is bound.
    ClassInstanceHandler(ref->Created);
    ref->Instance = ref->Created.Object;
    ref->SortingOrder = type->SortingOrder ? type->SortingOrder->Value : -1;
    ref->IsHidden = type->Hidden;
    ref->ColorScheme = type->ColorScheme;
    ref->Context = type->Context;
    return ref;
}

std::vector<CheatMethodReferencePtr> CheatService::CreateMethodReferences(
    const CheatClassReferencePtr& cheat) {
    std::vector<CheatMethodReferencePtr> out;
    for (const CheatMethodInfo& m : cheat->Info->Methods) {
        if (!m.Method) continue;
        if (!m.Group) {
            engine::Log::Error(
                cheat->Info->ClassName + ": cheat \"" + m.Method->Name() + "\" (id \"" + m.Method->Id() +
                "\") missing CheatGroup attribute.\nCheatGroup attribute is mandatory for now");
            continue;
        }
        auto ref = std::make_shared<CheatMethodReference>(*m.Method);
        ref->Group = *m.Group;
        ref->Link = m.Link;
        // A cheat with no declared order gets -1, so GroupMethods places it ahead of one declared
        // with 0.
        ref->SortingOrder = m.SortingOrder ? m.SortingOrder->Value : -1;
        ref->IsHidden = m.Hidden;
        ref->ColorScheme = SchemeOf(m.ColorScheme);
        ref->Context = cheat->Context;
        ref->CustomView = m.CustomView;
        ref->ParametersInfo = m.Parameters;
        ref->QuickAccess = m.QuickAccess;
        if (m.Dependencies) ref->DependencyIds = m.Dependencies->Dependencies;
        ref->ClassInstance = cheat->Instance;
        ref->Method = MethodDelegate(m.Bind(cheat->Instance), m.Method->MethodType(), cheat->Instance.get());
        out.push_back(std::move(ref));
    }
    return out;
}

// Groups appear in the order their first method does, and that method supplies the group data and
// context for later methods with the same group id.
std::vector<CheatGroupReferencePtr> CheatService::GroupMethods(
    const std::vector<CheatMethodReferencePtr>& methodRefs) {
    std::vector<CheatGroupReferencePtr> groups;
    for (const auto& m : methodRefs) {
        auto it = std::find_if(groups.begin(), groups.end(),
                               [&](const auto& g) { return g->Id() == m->Group.Id(); });
        if (it == groups.end()) {
            auto g = std::make_shared<CheatGroupReference>(m->Group);
            g->CheatContext = m->Context;
            groups.push_back(g);
            // push_back may move the storage and invalidate the old iterator, so it is taken
            // again.
            it = groups.end() - 1;
        }
        (*it)->CheatReferences.push_back(m);
    }
    // Stable, so cheats with equal order keep their incoming sequence: orders 10, -1, 5, -1 become
    // -1, -1, 5, 10 with the two -1 cheats unswapped.
    for (auto& g : groups)
        std::stable_sort(g->CheatReferences.begin(), g->CheatReferences.end(),
                         [](const auto& a, const auto& b) { return a->SortingOrder < b->SortingOrder; });
    return groups;
}

// Works in two passes, ordinary cheats first and enumerators second, since expanding a template
// copies its Dependencies and these must be filled by then. Old links are cleared, so a second
// call rebuilds them and adds no duplicates.
void CheatService::ResolveCheatDependencies(const std::vector<CheatGroupReferencePtr>& cheatGroups) {
    // Ids are looked up within one group only; an id that matches nothing adds nothing, and one
    // shared by several cheats adds each of them.
    auto sameGroup = [](const CheatGroupReference& g, const std::string& id) {
        std::vector<CheatMethodReferencePtr> out;
        for (const auto& c : g.CheatReferences)
            if (c->Id() == id) out.push_back(c);
        return out;
    };
    for (const auto& g : cheatGroups)
        for (const auto& c : g->CheatReferences) {
            if (c->MethodType() == CheatMethodTypes::Enumerator) continue;
            c->Dependencies.clear();
            if (!c->DependencyIds) continue;
            for (const std::string& id : *c->DependencyIds)
                for (auto& d : sameGroup(*g, id)) c->Dependencies.push_back(d);
        }
    for (const auto& g : cheatGroups)
        for (const auto& c : g->CheatReferences) {
            if (c->MethodType() != CheatMethodTypes::Enumerator) continue;
            c->Dependencies.clear();
            if (!c->DependencyIds) continue;
            std::vector<CheatMethodReferencePtr> templates;
            for (const std::string& id : *c->DependencyIds)
                for (auto& d : sameGroup(*g, id)) templates.push_back(d);
            // The enumerator runs once here, so later changes to its result do not alter the
            // expanded cheats.
            const CheatValue values = c->Execute({});
            int32_t counter = 0;
            // Two elements and two linked templates give four copies with links 0, 0, 1, 1, and
            // the two templates themselves follow.
            for (const CheatValue& value : values.Elements()) {
                for (const auto& t : templates)
                    c->Dependencies.push_back(BuildEnumerableCheatMethodRef(t, value, counter));
                ++counter;
            }
            for (const auto& t : templates) c->Dependencies.push_back(t);
        }
}

CheatMethodReferencePtr CheatService::BuildEnumerableCheatMethodRef(
    const CheatMethodReferencePtr& refTemplate, const CheatValue& value, int32_t linkId) {
    auto copy = std::make_shared<CheatMethodReferenceEnum>(
        refTemplate->data.WithName(FormatCheatText(refTemplate->Name(), {value.ToString()})));
    copy->Template = refTemplate;
    copy->Value = value;
    copy->Group = refTemplate->Group;
    copy->CustomView = refTemplate->CustomView;
    copy->Context = refTemplate->Context;
    copy->SortingOrder = refTemplate->SortingOrder;
    // The copy is marked as not hidden even when its template is hidden, and it does not take over
    // the template's color scheme.
    copy->IsHidden = false;
    copy->ColorScheme.reset();
    if (refTemplate->Link) copy->Link = LinkedCheat{linkId};
    copy->ParametersInfo = refTemplate->ParametersInfo;
    copy->QuickAccess = refTemplate->QuickAccess;
    copy->DependencyIds = refTemplate->DependencyIds;
    copy->ClassInstance = refTemplate->ClassInstance;
    copy->Method = refTemplate->Method;
    // Nested dependencies are copied for the same value and index, so a toggle's getter and
    // listener carry the same element as the toggle. The links must not form a loop, as nothing
    // else ends the recursion.
    for (const auto& d : refTemplate->Dependencies)
        copy->Dependencies.push_back(BuildEnumerableCheatMethodRef(d, value, linkId));
    return copy;
}

std::vector<CheatGroupReferencePtr> CheatService::SelectQuickCheatGroups() const {
    return SelectQuickCheatGroups(_cheatGroupsRegister);
}

// Builds new group objects but shares the method references in them, so the register's own groups
// stay unchanged.
std::vector<CheatGroupReferencePtr> CheatService::SelectQuickCheatGroups(
    const CheatGroupsMap& groupsRegister) {
    std::vector<CheatGroupReferencePtr> out;
    for (const auto& [cls, groups] : groupsRegister) {
        const bool any = std::any_of(groups.begin(), groups.end(), [](const auto& g) {
            return std::any_of(g->CheatReferences.begin(), g->CheatReferences.end(),
                               [](const auto& c) { return c->QuickAccess; });
        });
        if (!any) continue;
        for (const auto& g : groups) {
            auto quick = std::make_shared<CheatGroupReference>(g->data);
            for (const auto& c : g->CheatReferences)
                if (c->QuickAccess) quick->CheatReferences.push_back(c);
            out.push_back(std::move(quick));
        }
    }
    return out;
}

}  // namespace vorsk
