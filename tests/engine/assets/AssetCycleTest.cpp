// Configuration assets that refer to themselves or to each other keep each other alive through
// their shared fields; the cache must still free them once nothing outside reaches them, and
// must never empty an asset somebody still uses.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/Registry.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TempAssets.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

struct LinkConfig;

struct LinkSlot {
    std::shared_ptr<LinkConfig> target;
};
const auto kSlotReg =
    RegisterStruct<LinkSlot>("LinkSlot", [](auto& f) { f.Field("target", &LinkSlot::target); });

// Names of the link assets alive right now; every link adds itself when made and leaves when
// destroyed, so a leak shows as a name that stays.
std::set<std::string>& Alive() {
    static std::set<std::string> alive;
    return alive;
}
// Set in a forked child: each destroyed link writes its name there instead.
int gDestroyedPipe = -1;

struct LinkBase : ConfigAsset {
    std::shared_ptr<LinkConfig> next;
};
const auto kBaseReg =
    RegisterConfigAsset<LinkBase>("LinkBase", [](auto& f) { f.Field("next", &LinkBase::next); });

struct LinkConfig : LinkBase {
    int weight = 0;
    std::vector<std::shared_ptr<LinkConfig>> links;
    LinkSlot slot;
    std::string label;
    void OnEnable() override {
        label = name();
        Alive().insert(label);
    }
    ~LinkConfig() override {
        // At exit the set may be gone before the cache: the child reports through its pipe only.
        if (gDestroyedPipe < 0) {
            Alive().erase(label);
            return;
        }
        std::string line = label + "\n";
        [[maybe_unused]] auto n = ::write(gDestroyedPipe, line.data(), line.size());
    }
};
// "next" comes from the registered base, so cutting it goes through the base's up-cast.
const auto kLinkReg = RegisterConfigAsset<LinkConfig, LinkBase>("LinkConfig", [](auto& f) {
    f.Field("weight", &LinkConfig::weight)
        .Field("links", &LinkConfig::links)
        .Field("slot", &LinkConfig::slot);
});

std::string Link(const std::string& next = "", const std::vector<std::string>& links = {},
                 const std::string& slot = "") {
    nlohmann::json j = {{"type", "LinkConfig"}, {"weight", 1}};
    if (!next.empty()) j["next"] = "Links/" + next;
    if (!links.empty()) {
        j["links"] = nlohmann::json::array();
        for (const auto& l : links) j["links"].push_back("Links/" + l);
    }
    if (!slot.empty()) j["slot"] = {{"target", "Links/" + slot}};
    return j.dump();
}

struct Case {
    const char* name;
    std::map<std::string, std::string> files;  // asset name → text
    std::vector<std::string> load;             // loaded, then let go
    std::vector<std::string> keep;             // loaded and held by the test while unloading
    std::set<std::string> survivors;           // alive after UnloadUnusedAssets
    int removed;                               // what UnloadUnusedAssets reports
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class AssetCycleTest : public ::testing::TestWithParam<Case> {
  protected:
    void SetUp() override { Alive().clear(); }
    test::TempAssets assets;
    LogCapture log;
};

TEST_P(AssetCycleTest, UnloadFreesWhatNothingOutsideReaches) {
    const Case& c = GetParam();
    for (const auto& [name, text] : c.files) assets.Write("Links/" + name + ".json", text);
    std::vector<std::shared_ptr<LinkConfig>> kept;
    for (const auto& name : c.keep) kept.push_back(Resources::Load<LinkConfig>("Links/" + name));
    std::vector<std::weak_ptr<LinkConfig>> loaded;
    for (const auto& name : c.load) loaded.push_back(Resources::Load<LinkConfig>("Links/" + name));
    for (const auto& asset : kept) ASSERT_NE(asset, nullptr);
    for (const auto& w : loaded) ASSERT_FALSE(w.expired());
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << ::testing::PrintToString(log.AllTexts());

    EXPECT_EQ(Resources::UnloadUnusedAssets(), c.removed);
    EXPECT_EQ(Alive(), c.survivors);
    EXPECT_EQ(Resources::cachedAssetCount(), c.survivors.size());
    // The survivors are whole: a used asset's links are never cut.
    for (const auto& asset : kept) {
        auto again = Resources::Load<LinkConfig>(asset->resourcePath());
        EXPECT_EQ(again, asset);
        nlohmann::json want = nlohmann::json::parse(c.files.at(asset->name()));
        EXPECT_EQ(asset->next != nullptr, want.contains("next")) << asset->name();
        EXPECT_EQ(asset->links.size(), want.value("links", nlohmann::json::array()).size()) << asset->name();
        for (const auto& l : asset->links) EXPECT_NE(l, nullptr) << asset->name();
        EXPECT_EQ(asset->slot.target != nullptr, want.contains("slot")) << asset->name();
    }
    kept.clear();
    Resources::UnloadUnusedAssets();
    EXPECT_EQ(Alive(), std::set<std::string>{});
    EXPECT_EQ(Resources::cachedAssetCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Links, AssetCycleTest,
    ::testing::Values(
        Case{"Self", {{"a", Link("a")}}, {"a"}, {}, {}, 1},
        Case{"SelfInList", {{"a", Link("", {"a", "a"})}}, {"a"}, {}, {}, 1},
        Case{"SelfInStruct", {{"a", Link("", {}, "a")}}, {"a"}, {}, {}, 1},
        Case{"Ring", {{"a", Link("b")}, {"b", Link("c")}, {"c", Link("a")}}, {"a"}, {}, {}, 3},
        Case{"RingWithTail",
             {{"a", Link("b")}, {"b", Link("a", {"leaf"})}, {"leaf", Link()}, {"tail", Link("a")}},
             {"tail"},
             {},
             {},
             4},
        // Held from outside: the whole ring stays, and so does what it reaches.
        Case{"RingHeldOnce",
             {{"a", Link("b")}, {"b", Link("a", {"leaf"})}, {"leaf", Link()}},
             {},
             {"b"},
             {"a", "b", "leaf"},
             0},
        // An outside holder of an asset that points into a ring keeps the ring.
        Case{"HeldAssetPointsIntoRing",
             {{"a", Link("b")}, {"b", Link("a")}, {"top", Link("", {}, "a")}},
             {},
             {"top"},
             {"a", "b", "top"},
             0},
        // Two rings, one held: only the other goes.
        Case{"TwoRingsOneHeld",
             {{"a", Link("b")}, {"b", Link("a")}, {"x", Link("y")}, {"y", Link("x")}},
             {"x"},
             {"a"},
             {"a", "b"},
             2},
        Case{"ChainWithoutCycle",
             {{"a", Link("b")}, {"b", Link("c")}, {"c", Link()}},
             {"a"},
             {"c"},
             {"c"},
             2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AssetCycleRoot, ChangingTheRootFreesRingsButLeavesHeldAssetsWhole) {
    Alive().clear();
    std::shared_ptr<LinkConfig> held;
    {
        test::TempAssets assets;
        assets.Write("Links/a.json", Link("b"));
        assets.Write("Links/b.json", Link("a"));
        assets.Write("Links/x.json", Link("x", {"y"}));
        assets.Write("Links/y.json", Link("x"));
        held = Resources::Load<LinkConfig>("Links/a");
        (void)Resources::Load<LinkConfig>("Links/x");
        ASSERT_NE(held, nullptr);
    }  // the root goes back to none
    EXPECT_EQ(Resources::cachedAssetCount(), 0u);
    EXPECT_EQ(Alive(), (std::set<std::string>{"a", "b"}));
    ASSERT_NE(held->next, nullptr);
    EXPECT_EQ(held->next->next, held);
    // The ring the test holds is its own now; cutting it is the holder's business.
    held->next->next.reset();
    held.reset();
    EXPECT_EQ(Alive(), std::set<std::string>{});
}

// Cycles still cached when the program ends are freed with the cache, so a leak checker at exit
// sees nothing. Checked in a child, whose exit runs the static destructors.
TEST(AssetCycleExit, RingsStillCachedAtExitAreFreed) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    test::TempAssets assets;
    assets.Write("Links/a.json", Link("b"));
    assets.Write("Links/b.json", Link("a", {"a"}));
    assets.Write("Links/self.json", Link("self", {}, "self"));
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::close(fds[0]);
        gDestroyedPipe = fds[1];
        bool ok = Resources::Load<LinkConfig>("Links/a") && Resources::Load<LinkConfig>("Links/self");
        std::exit(ok ? 0 : 3);
    }
    ::close(fds[1]);
    std::string out;
    char buf[256];
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::multiset<std::string> destroyed;
    for (size_t start = 0, end; (end = out.find('\n', start)) != std::string::npos; start = end + 1)
        destroyed.insert(out.substr(start, end - start));
    EXPECT_EQ(destroyed, (std::multiset<std::string>{"a", "b", "self"}));
}

}  // namespace
