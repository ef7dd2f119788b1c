/*
 * Tests how cheat classes are declared, registered under a context key, grouped, sorted, linked
 * and called. The fixture classes register themselves through namespace-level constants before any
 * test runs; a service then creates instances for the classes whose key matches and returns them
 * paired with their groups. The tests look up a group, then a cheat inside it, and execute it with
 * text or typed arguments. Later tests cover quick access, unregistering, the stored show-on-start
 * choice, injection and the order of the class registry.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "cheats/core/CheatRegistration.h"
#include "cheats/core/CheatService.h"
#include "cheats/core/ExtendedCheatService.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/Storage.h"
#include "ioc/InjectionBinder.h"

using namespace vorsk;

namespace {

// Each fixture class registers under its own key, so the game's classes (null key) stay out.
class GroupingCheats {
  public:
    int runs = 0;
    void Late() { ++runs; }
    void Early() {}
    void Plain() {}
    void NoGroup() {}
    int Value() { return 7; }
    void Use() {}
    int OtherValue() { return 8; }
    void OtherUse() {}
};

// The ids "value" and "use" appear in both groups with different getters, so a dependency resolved
// across groups would return the wrong number. Late is declared first but sorted 20, so its place
// in the result shows that sorting took place.
const auto regGrouping = RegisterCheatClass<GroupingCheats>("GroupingCheats", [](auto& c) {
    c.Class(CheatClass("Grouping"), CheatContext("grouping"), CheatSortingOrder{3});
    c.Method(&GroupingCheats::Late, CheatMethod("late", "Late", CheatMethodTypes::Operation),
             CheatGroup("a", "A"), CheatSortingOrder{20});
    c.Method(&GroupingCheats::Early, CheatMethod("early", "Early", CheatMethodTypes::Operation),
             CheatGroup("a", "A"));
    c.Method(&GroupingCheats::Plain, CheatMethod("plain", "Plain", CheatMethodTypes::Operation),
             CheatGroup("b", "B"), CheatQuickAccess{});
    // Has no CheatGroup, which makes registration log an error and skip this cheat while keeping
    // the rest of the class.
    c.Method(&GroupingCheats::NoGroup, CheatMethod("nogroup", "No Group", CheatMethodTypes::Operation));
    c.Method(&GroupingCheats::Value, CheatMethod("value", "", CheatMethodTypes::DataGetter),
             CheatGroup("a", "A"), HideCheatView{});
    c.Method(&GroupingCheats::Use, CheatMethod("use", "Use", CheatMethodTypes::Toggle), CheatGroup("a", "A"),
             CheatDependencies{"value"});
    c.Method(&GroupingCheats::OtherValue, CheatMethod("value", "", CheatMethodTypes::DataGetter),
             CheatGroup("b", "B"));
    c.Method(&GroupingCheats::OtherUse, CheatMethod("use", "Use", CheatMethodTypes::Toggle),
             CheatGroup("b", "B"), CheatDependencies{"value"});
});

class NullKeyCheats {
  public:
    void Run() {}
};
const auto regNullKey = RegisterCheatClass<NullKeyCheats>("NullKeyCheats", [](auto& c) {
    // Without a CheatContext the class belongs to the null key, together with any other linked
    // class that names no context.
    c.Class(CheatClass("Null Key"));
    c.Method(&NullKeyCheats::Run, CheatMethod("run", "Run", CheatMethodTypes::Operation),
             CheatGroup("g", "G"));
});

struct Person {
    std::string name;
    // Gives the text that replaces {0} in the names of the linked cheats.
    std::string ToString() const { return name; }
};

class EnumCheats {
  public:
    std::vector<Person> People() { return {{"A. Smith"}, {"A. Tom"}, {"D. Jonson"}}; }
    std::string Info(Person p) { return "info " + p.name; }
    void Set(Person p, float v) { last = p.name + "=" + std::to_string(static_cast<int>(v)); }
    std::string last;
};
// People lists the values, while Info and Set are templates marked with LinkedCheat. Each value
// gets its own copy of each template, with the value bound to the first parameter. The templates
// are hidden, so only the copies are meant for display.
const auto regEnum = RegisterCheatClass<EnumCheats>("EnumCheats", [](auto& c) {
    c.Class(CheatClass("Enum"), CheatContext("enum"));
    c.Method(&EnumCheats::People, CheatMethod("people", "", CheatMethodTypes::Enumerator),
             CheatGroup("w", "W"), CheatDependencies{"info", "set"});
    c.Method(&EnumCheats::Info, CheatMethod("info", "Worker {0}", CheatMethodTypes::DataGetter),
             CheatGroup("w", "W"), LinkedCheat{}, HideCheatView{});
    // A parameter can be given as a name alone or as a name with a default text, as "value" has
    // "0.5".
    c.Method(&EnumCheats::Set, CheatParams{"person", {"value", "0.5"}},
             CheatMethod("set", "Set {0}", CheatMethodTypes::Range), CheatGroup("w", "W"), LinkedCheat{},
             HideCheatView{});
});

class ArgCheats {
  public:
    double lastDouble = 0;
    int lastInt = 0;
    bool lastBool = false;
    std::string lastText;
    void Mix(double d, int i, bool b, std::string s) {
        lastDouble = d;
        lastInt = i;
        lastBool = b;
        lastText = std::move(s);
    }
    int listens = 0;
    void Listen(CheatCallback cb, bool subscribe) {
        // Calls back at once on subscribing, which lets a test see that the callback arrived
        // intact.
        if (subscribe) cb();
        ++listens;
    }
};
const auto regArgs = RegisterCheatClass<ArgCheats>("ArgCheats", [](auto& c) {
    c.Class(CheatClass("Args"), CheatContext("args"));
    c.Method(&ArgCheats::Mix, CheatParams{"d", "i", "b", "s"},
             CheatMethod("mix", "Mix", CheatMethodTypes::Operation), CheatGroup("g", "G"));
    c.Method(&ArgCheats::Listen, CheatMethod("listen", "", CheatMethodTypes::Listener), CheatGroup("g", "G"));
});

class Dependency {
  public:
    int value = 41;
};
class InjectedCheats {
  public:
    ioc::Inject<Dependency> dependency;
    bool constructed = false;
    void PostConstruct() { constructed = dependency.get() != nullptr; }
    // Returns -1 when nothing was injected, so one call tells an injecting service (41) from a
    // plain one.
    int Get() { return dependency ? dependency->value : -1; }
};
const auto regInjected = RegisterCheatClass<InjectedCheats>("InjectedCheats", [](auto& c) {
    c.Class(CheatClass("Injected"), CheatContext("injected"));
    c.Method(&InjectedCheats::Get, CheatMethod("get", "Get", CheatMethodTypes::DataGetter),
             CheatGroup("g", "G"));
});

// Reduces references to their ids, so that order can be compared in a single check.
std::vector<std::string> Ids(const std::vector<CheatMethodReferencePtr>& refs) {
    std::vector<std::string> out;
    for (auto& r : refs) out.push_back(r->Id());
    return out;
}

// Looks only in the first class of the map, which is enough because each fixture key has a single
// class. An empty map or an unknown group throws and fails the test instead of returning a bad
// reference.
const CheatGroupReference& GroupOf(const CheatGroupsMap& map, const std::string& id) {
    for (auto& g : map.at(0).second)
        if (g->Id() == id) return *g;
    throw std::runtime_error("no group " + id);
}

// Returns null when the id is absent. One test relies on that to show that a cheat was left out.
CheatMethodReferencePtr Find(const CheatGroupReference& g, const std::string& id) {
    for (auto& c : g.CheatReferences)
        if (c->Id() == id) return c;
    return nullptr;
}

class CheatServiceTest : public ::testing::Test {
  protected:
    // Preferences stay out of the developer's own data folder.
    void SetUp() override {
        engine::Storage::SetPersistentDataPath(::testing::TempDir() + "vorsk-cheat-service");
    }
    engine::Engine engine;
    engine::LogCapture log;
    CheatService service;
};

TEST_F(CheatServiceTest, RegistersOnlyTheClassesOfTheGivenKey) {
    CheatGroupsMap result = service.RegisterCheats(std::string("grouping"));
    ASSERT_EQ(result.size(), 1u);
    EXPECT_EQ(result[0].first->Name(), "Grouping");
    EXPECT_EQ(result[0].first->SortingOrder, 3);
    ASSERT_TRUE(result[0].first->Context);
    EXPECT_EQ(*result[0].first->Context->Key, "grouping");
    // The number found counts only the classes that match the key, not everything in the registry.
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Info, "1 cheat classes found, registered 1 by context key: grouping"));
    EXPECT_EQ(service.CheatGroupsRegister().size(), 1u);
    EXPECT_EQ(service.CheatsRegister().size(), 1u);
}

TEST_F(CheatServiceTest, NullKeyRegistersOnlyClassesWithoutContext) {
    CheatGroupsMap result = service.RegisterCheats();
    bool sawNullKey = false;
    for (auto& [cls, groups] : result) {
        EXPECT_FALSE(cls->Context.has_value()) << cls->Name();
        if (cls->Name() == "Null Key") sawNullKey = true;
    }
    EXPECT_TRUE(sawNullKey);
    // How many classes have no context depends on what is linked into the test program, so the
    // expected text is built from the result and not from a fixed number.
    const std::string n = std::to_string(result.size());
    EXPECT_TRUE(log.Contains(n + " cheat classes found, registered " + n + " by context key: null"));
}

TEST_F(CheatServiceTest, UnknownKeyRegistersNothing) {
    EXPECT_TRUE(service.RegisterCheats(std::string("nobody")).empty());
    EXPECT_TRUE(log.Contains("0 cheat classes found, registered 0 by context key: nobody"));
}

TEST_F(CheatServiceTest, MethodWithoutGroupIsLeftOutWithAnError) {
    CheatGroupsMap result = service.RegisterCheats(std::string("grouping"));
    // The message names the class, the cheat's display name and its id, so that the faulty
    // declaration can be found.
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error,
                     "GroupingCheats: cheat \"No Group\" (id \"nogroup\") missing CheatGroup attribute.\n"
                     "CheatGroup attribute is mandatory for now"));
    for (auto& g : result[0].second) EXPECT_EQ(Find(*g, "nogroup"), nullptr);
}

TEST_F(CheatServiceTest, GroupsInFirstAppearanceOrderSortedStably) {
    CheatGroupsMap result = service.RegisterCheats(std::string("grouping"));
    ASSERT_EQ(result[0].second.size(), 2u);
    EXPECT_EQ(result[0].second[0]->Id(), "a");
    EXPECT_EQ(result[0].second[1]->Id(), "b");
    // Unsorted (−1) cheats keep declaration order and come before the one sorted 20.
    EXPECT_EQ(Ids(result[0].second[0]->CheatReferences),
              (std::vector<std::string>{"early", "value", "use", "late"}));
    EXPECT_TRUE(Find(*result[0].second[0], "value")->IsHidden);
    EXPECT_EQ(result[0].second[0]->CheatContext->Key, "grouping");
}

TEST_F(CheatServiceTest, DependenciesComeFromTheirOwnGroupOnly) {
    CheatGroupsMap result = service.RegisterCheats(std::string("grouping"));
    auto useA = Find(GroupOf(result, "a"), "use");
    auto useB = Find(GroupOf(result, "b"), "use");
    ASSERT_EQ(useA->Dependencies.size(), 1u);
    ASSERT_EQ(useB->Dependencies.size(), 1u);
    // Both cheats depend on the id "value", but group a's getter returns 7 and group b's returns
    // 8.
    EXPECT_EQ(useA->Dependencies[0]->Execute().ToString(), "7");
    EXPECT_EQ(useB->Dependencies[0]->Execute().ToString(), "8");
    EXPECT_TRUE(Find(GroupOf(result, "a"), "early")->Dependencies.empty());
}

TEST_F(CheatServiceTest, EnumeratorExpandsLinkedTemplatesPerValue) {
    CheatGroupsMap result = service.RegisterCheats(std::string("enum"));
    auto people = Find(GroupOf(result, "w"), "people");
    // Three people times two templates make six copies, and the two templates themselves follow,
    // which gives eight.
    ASSERT_EQ(people->Dependencies.size(), 8u);
    std::vector<int> links;
    std::vector<std::string> names;
    for (size_t i = 0; i < 6; ++i) {
        auto& d = people->Dependencies[i];
        ASSERT_TRUE(d->Link);
        links.push_back(d->Link->LinkId);
        names.push_back(d->Name());
        EXPECT_FALSE(d->IsHidden);
        EXPECT_NE(dynamic_cast<CheatMethodReferenceEnum*>(d.get()), nullptr);
    }
    // The link id is the index of the value, and the copies are ordered by value first and
    // template second. Index 4 is therefore value 2 with template 0, the Info copy of the third
    // person.
    EXPECT_EQ(links, (std::vector<int>{0, 0, 1, 1, 2, 2}));
    EXPECT_EQ(names[0], "Worker A. Smith");
    EXPECT_EQ(names[1], "Set A. Smith");
    EXPECT_EQ(names[4], "Worker D. Jonson");
    // Then the templates themselves.
    EXPECT_EQ(people->Dependencies[6], Find(GroupOf(result, "w"), "info"));
    EXPECT_EQ(people->Dependencies[7], Find(GroupOf(result, "w"), "set"));
    EXPECT_TRUE(people->Dependencies[6]->IsHidden);
}

TEST_F(CheatServiceTest, PerValueCopyCallsTheTemplateWithTheValueFirst) {
    CheatGroupsMap result = service.RegisterCheats(std::string("enum"));
    auto* instance = result[0].first->InstanceAs<EnumCheats>();
    ASSERT_NE(instance, nullptr);
    auto people = Find(GroupOf(result, "w"), "people");
    // Index 2 is Info and index 3 is Set, both for the second person. The caller passes only what
    // remains after the bound value: nothing for Info and the number for Set.
    EXPECT_EQ(people->Dependencies[2]->Execute().ToString(), "info A. Tom");
    people->Dependencies[3]->Execute({CheatValue("42")});
    EXPECT_EQ(instance->last, "A. Tom=42");
    // The screen asks only for the float.
    auto inputs = people->Dependencies[3]->InputParameters();
    // Set takes two parameters, but the bound person isn't asked for again. The float that remains
    // keeps its name and its default text.
    ASSERT_EQ(inputs.size(), 1u);
    EXPECT_EQ(inputs[0].Name, "value");
    EXPECT_EQ(inputs[0].DefaultValue, "0.5");
    EXPECT_EQ(inputs[0].Kind, CheatParameterKind::Decimal);
}

TEST_F(CheatServiceTest, ConvertsTextArgumentsToParameterTypes) {
    CheatGroupsMap result = service.RegisterCheats(std::string("args"));
    auto* instance = result[0].first->InstanceAs<ArgCheats>();
    auto mix = Find(GroupOf(result, "g"), "mix");
    mix->Execute({CheatValue("2.5"), CheatValue("-3"), CheatValue("true"), CheatValue("hi")});
    EXPECT_DOUBLE_EQ(instance->lastDouble, 2.5);
    EXPECT_EQ(instance->lastInt, -3);
    EXPECT_TRUE(instance->lastBool);
    EXPECT_EQ(instance->lastText, "hi");
    // Missing arguments stay empty (the type's default).
    mix->Execute({CheatValue(7.0f)});
    EXPECT_DOUBLE_EQ(instance->lastDouble, 7.0);
    EXPECT_EQ(instance->lastInt, 0);
    EXPECT_EQ(instance->lastText, "");
}

TEST_F(CheatServiceTest, ConversionFailureReachesTheCaller) {
    CheatGroupsMap result = service.RegisterCheats(std::string("args"));
    auto mix = Find(GroupOf(result, "g"), "mix");
    // The integer parameter rejects words, fractions, empty text and trailing characters. Empty
    // text isn't the same as a missing argument: it throws, while a missing one becomes 0.
    for (const char* bad : {"abc", "1.5", "", "3x"})
        EXPECT_THROW(mix->Execute({CheatValue("1"), CheatValue(bad)}), CheatArgumentError) << bad;
    EXPECT_THROW(mix->Execute({CheatValue("1"), CheatValue("2"), CheatValue("maybe")}), CheatArgumentError);
}

TEST_F(CheatServiceTest, CallbacksPassUnchanged) {
    CheatGroupsMap result = service.RegisterCheats(std::string("args"));
    auto listen = Find(GroupOf(result, "g"), "listen");
    int called = 0;
    // The callback and the flag are already of the right types and go through without conversion.
    // The fixture calls back once on subscribing.
    listen->Execute({CheatValue(CheatCallback([&] { ++called; })), CheatValue(true)});
    EXPECT_EQ(called, 1);
}

TEST_F(CheatServiceTest, QuickAccessKeepsAllGroupsOfQualifyingClasses) {
    // Only Plain is marked for quick access, and it sits in group b. The class qualifies because
    // of that one cheat and keeps both groups, so group a comes back with no cheats in it.
    service.RegisterCheats(std::string("grouping"));
    service.RegisterCheats(std::string("args"));
    auto quick = service.SelectQuickCheatGroups();
    ASSERT_EQ(quick.size(), 2u);  // only the grouping class qualifies, with both its groups
    EXPECT_EQ(quick[0]->Id(), "a");
    EXPECT_TRUE(quick[0]->CheatReferences.empty());
    EXPECT_EQ(quick[1]->Id(), "b");
    EXPECT_EQ(Ids(quick[1]->CheatReferences), (std::vector<std::string>{"plain"}));
    // The selected groups are copies without a context. Making the selection leaves the service's
    // own quick access register empty.
    EXPECT_FALSE(quick[1]->CheatContext.has_value());
    EXPECT_TRUE(service.QuickAccessRegister().empty());
}

TEST_F(CheatServiceTest, UnregisterRemovesOnlyTheKeysGroups) {
    service.RegisterCheats(std::string("grouping"));
    service.RegisterCheats(std::string("args"));
    service.RegisterCheats(std::string("args"));  // new instances beside the old ones
    // One entry for the grouping class and two for the args class, because registering the same
    // key again adds new instances instead of replacing the old ones.
    EXPECT_EQ(service.CheatGroupsRegister().size(), 3u);
    CheatGroupsMap removed = service.UnregisterCheats(std::string("args"));
    EXPECT_EQ(removed.size(), 2u);
    EXPECT_NE(removed[0].first, removed[1].first);
    EXPECT_EQ(service.CheatGroupsRegister().size(), 1u);
    // Unregistering shrinks the register of groups from 3 to 1, but the register of cheats keeps
    // its 3 entries.
    EXPECT_EQ(service.CheatsRegister().size(), 3u);
    EXPECT_TRUE(log.Contains("Unregistered 2 cheats by context key: args"));
    // No class was registered under the null key here, and the null key doesn't act as a wildcard,
    // so nothing is removed.
    EXPECT_TRUE(service.UnregisterCheats().empty());
    EXPECT_TRUE(log.Contains("Unregistered 0 cheats by context key: null"));
}

TEST_F(CheatServiceTest, ShowOnStartUsesThePreference) {
    // Removes a value left by an earlier test or run, so that the default, true, is what gets
    // checked.
    engine::PlayerPrefs::DeleteKey("@cheats_show_on_start");
    EXPECT_TRUE(service.ShowOnStart());
    int changes = 0;
    service.OnShowOnStartChanged().Add([&] { ++changes; });
    service.SetShowOnStart(false);
    // A fallback of 5 can't be mistaken for a stored 0 or 1. The two setter calls each raise the
    // changed event once, which gives 2 at the end.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("@cheats_show_on_start", 5), 0);
    EXPECT_FALSE(service.ShowOnStart());
    service.SetShowOnStart(true);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("@cheats_show_on_start", 5), 1);
    EXPECT_EQ(changes, 2);
}

TEST_F(CheatServiceTest, ExtendedServiceInjectsInstances) {
    ioc::InjectionBinder binder;
    binder.Bind<Dependency>().ToSingleton();
    ExtendedCheatService extended;
    // The setter returns the service itself, so that calls can be chained.
    EXPECT_EQ(&extended.SetInjectionBinder(binder), &extended);
    CheatGroupsMap result = extended.RegisterCheats(std::string("injected"));
    // PostConstruct found the dependency in place, so injection comes before it.
    EXPECT_TRUE(result[0].first->InstanceAs<InjectedCheats>()->constructed);
    EXPECT_EQ(Find(GroupOf(result, "g"), "get")->Execute().ToString(), "41");
    // The plain registry does not inject.
    CheatGroupsMap plain = service.RegisterCheats(std::string("injected"));
    EXPECT_EQ(Find(GroupOf(plain, "g"), "get")->Execute().ToString(), "-1");
}

struct LateCheats {};

// A file's key places its classes, not the order files are linked in: a class registered late
// under the examples' key still comes before the framework's, one without a key comes last.
TEST(CheatClassRegistryTest, OrdersByFileKeyThenByRegistration) {
    // Both entries use the same empty struct and differ only in their names, which are what the
    // test looks for. An empty description is enough, as only the order matters.
    const auto keyed = RegisterCheatClass<LateCheats>(CheatOrder::Examples, "LateExample", {});
    const auto unkeyed = RegisterCheatClass<LateCheats>("LateUnkeyed", {});
    std::vector<std::string> names;
    for (const auto& c : CheatClassRegistry::All()) names.push_back(c->ClassName);
    // The registry is global, so both entries are taken out again before any check can end the
    // test early. The names were copied first and don't depend on the entries any more.
    CheatClassRegistry::Remove(keyed.info.get());
    CheatClassRegistry::Remove(unkeyed.info.get());

    // Gives names.size() for an absent name, which is why the loop first asserts that the position
    // is in range.
    auto at = [&](const std::string& name) {
        return static_cast<size_t>(std::find(names.begin(), names.end(), name) - names.begin());
    };
    const std::vector<std::string> expected = {"CheatsTest",      "DemoCheatsWorkers", "LateExample",
                                               "CheatSettings",   "ConsoleCheats",     "AddMoneyCheat",
                                               "CheatChangeScene"};
    // Compares only neighbours in the expected list, so other classes may stand between them
    // without breaking the test.
    for (size_t i = 0; i < expected.size(); ++i) {
        ASSERT_LT(at(expected[i]), names.size()) << expected[i];
        if (i > 0) {
            EXPECT_LT(at(expected[i - 1]), at(expected[i])) << expected[i];
        }
    }
    EXPECT_EQ(names.back(), "LateUnkeyed");
}

TEST(CheatContextTest, EqualityAndHash) {
    EXPECT_EQ(CheatContext("a"), CheatContext("a"));
    EXPECT_FALSE(CheatContext("a") == CheatContext("b"));
    EXPECT_EQ(CheatContext("a").Hash(), CheatContext("a").Hash());
    EXPECT_EQ(CheatContext().KeyText(), "undefined");
    // A class without a context matches only the null key, and a class with one never does: the
    // null key doesn't mean any key.
    EXPECT_TRUE(CheatService::ContextMatches(std::nullopt, std::nullopt));
    EXPECT_FALSE(CheatService::ContextMatches(std::nullopt, std::string("a")));
    EXPECT_FALSE(CheatService::ContextMatches(CheatContext("a"), std::nullopt));
}

TEST(CheatTextTest, FormatsIndexedArguments) {
    EXPECT_EQ(FormatCheatText("Worker {0}", {"A. Smith"}), "Worker A. Smith");
    // A placeholder may carry a format after a colon. The argument is already text here, so {1:0}
    // simply gives 70. A placeholder with no argument for its index stays in the text as written.
    EXPECT_EQ(FormatCheatText("{0} is {1:0}%", {"x", "70"}), "x is 70%");
    EXPECT_EQ(FormatCheatText("no args {0}", {}), "no args {0}");
}

}  // namespace
