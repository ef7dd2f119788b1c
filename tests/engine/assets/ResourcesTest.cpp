/*
 * Checks path lookup, folder listing, JSON loading and asset caching against real files in a
 * temporary folder. A test writes its files through the fixture's TempAssets, asks Resources for
 * them by path, mostly without an extension, and then reads LogCapture to see how many errors that
 * caused. The enum and the two config types are registered by namespace-scope constants, so the
 * loader can turn a JSON "type" name into a C++ object by the time a test runs. Cached assets are
 * compared by pointer, so equality means the same object came back, not an equal copy.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "engine/assets/Registry.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TempAssets.h"
#include "engine/core/Log.h"

using namespace engine;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

enum class Flavour { Plain = 0, Salty = 1, Sweet = 2 };
// The constant exists so that the registration runs during static initialisation; without it
// "Salty" in a JSON file would have no Flavour to map to.
const bool kFlavourNames =
    RegisterEnum<Flavour>({{"Plain", Flavour::Plain}, {"Salty", Flavour::Salty}, {"Sweet", Flavour::Sweet}});

// Counts its OnEnable calls, so a test can tell an asset served from the cache (still 1) from one
// enabled a second time. No test file uses the default price of 1.5, so a price left unread would
// show.
struct PriceConfig : ConfigAsset {
    double price = 1.5;
    void OnEnable() override { ++enables; }
    int enables = 0;
};
const auto kPriceReg =
    RegisterConfigAsset<PriceConfig>("PriceConfig", [](auto& f) { f.Field("price", &PriceConfig::price); });

// The defaults differ from the values in crisps.json, so a field the loader skipped would fail its
// check. In JSON, price is the path of another asset, which the loader must load first.
struct SnackConfig : ConfigAsset {
    std::string title = "none";
    Flavour flavour = Flavour::Plain;
    std::vector<int> sizes{1};
    std::shared_ptr<PriceConfig> price;
    int enables = 0;
    // Holds whether price was set at the moment OnEnable ran. Checking price after the load could
    // not show this, since it looks the same whichever came first.
    bool pricedWhenEnabled = false;
    void OnEnable() override {
        ++enables;
        pricedWhenEnabled = price != nullptr;
    }
};
// Registered under a dotted name, while the JSON files give only the last part, "SnackConfig", as
// their type.
const auto kSnackReg = RegisterConfigAsset<SnackConfig>("Test.Food.SnackConfig", [](auto& f) {
    f.Field("title", &SnackConfig::title);
    f.Field("flavour", &SnackConfig::flavour);
    f.Field("sizes", &SnackConfig::sizes);
    f.Field("price", &SnackConfig::price);
});

// GoogleTest builds a new fixture for each test, so the files and the captured log belong to that
// test alone.
class ResourcesTest : public ::testing::Test {
  protected:
    test::TempAssets assets;
    LogCapture log;
};

TEST_F(ResourcesTest, PathsWithoutExtensionFindTheirFile) {
    assets.Write("BuildPipeline/buildNumber.txt", "42");
    // A file with no extension at all must be found by its exact name, with nothing appended.
    assets.Write("Notes/readme", "exact");
    assets.Write("Data/both.txt", "text");
    assets.Write("Data/both.json", "{\"a\": 1}");
    assets.Write("Data/two.dots.txt", "dotted");
    // This file lies in the root itself. If surplus ".." steps were merely dropped,
    // "Data/../../outside" would become "outside" and find it, so the null result below shows the
    // path is refused instead.
    assets.Write("outside.txt", "no");

    EXPECT_EQ(Resources::LoadText("BuildPipeline/buildNumber"), "42");
    EXPECT_EQ(Resources::LoadText("BuildPipeline/buildNumber.txt"), "42");
    EXPECT_EQ(Resources::LoadText("Notes/readme"), "exact");
    EXPECT_EQ(Resources::LoadText("Data/two.dots"), "dotted");
    // Text prefers .txt, JSON prefers .json when a name has both.
    EXPECT_EQ(Resources::LoadText("Data/both"), "text");
    // The assertion must come first, because the next line dereferences the optional, which is
    // undefined when it is empty.
    ASSERT_TRUE(Resources::LoadJson("Data/both").has_value());
    EXPECT_EQ((*Resources::LoadJson("Data/both"))["a"], 1);

    EXPECT_TRUE(Resources::Exists("BuildPipeline/buildNumber"));
    // "build" is only the start of "buildNumber"; a match needs the whole name before the
    // extension.
    EXPECT_FALSE(Resources::Exists("BuildPipeline/build"));
    EXPECT_FALSE(Resources::Exists("Data/two"));  // one extension only
    EXPECT_FALSE(Resources::LoadText("Missing/file").has_value());
    // Other spellings of a path name the same file.
    for (const char* spelling : {"Data/./both", "./Data/both", "Data//both", "Data/x/../both", "Data/both/"})
        EXPECT_EQ(Resources::LoadText(spelling), "text") << spelling;
    // A resource path never leaves the root.
    EXPECT_FALSE(Resources::LoadText("Data/../../outside").has_value());
    EXPECT_FALSE(Resources::LoadText("..").has_value());
    // The file does exist at this absolute path, so the empty result comes from the form of the
    // path and not from a missing file.
    EXPECT_FALSE(Resources::LoadText((assets.root() / "outside.txt").string()).has_value());
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// The boot resolves hundreds of paths without extensions; each folder is read once for all of
// them. A file removed since is not found; one added since is, as soon as the folder's time shows
// the change (a folder changed just before its listing is not trusted to show it).
TEST_F(ResourcesTest, EachFolderIsListedOnceAndChangesAreSeen) {
    namespace fs = std::filesystem;
    for (int i = 0; i < 30; ++i) assets.Write("Meshes/Part" + std::to_string(i) + ".mesh", "{}");
    // Part7 now exists with two extensions, which lets the FileNameOf calls below show that the
    // extension list picks between them.
    assets.Write("Meshes/Part7.txt", "also");
    assets.Write("Other/one.json", "{}");
    // As the shipped assets are: written well before the run.
    for (const char* dir : {"Meshes", "Other"})
        fs::last_write_time(assets.root() / dir, fs::file_time_type::clock::now() - std::chrono::hours(1));
    // The baseline is read after the rescan, so earlier listings do not count in the difference
    // checked below.
    Resources::Rescan();
    const size_t before = Resources::folderListings();
    for (int round = 0; round < 3; ++round)
        for (int i = 0; i < 30; ++i) ASSERT_TRUE(Resources::Exists("Meshes/Part" + std::to_string(i))) << i;
    EXPECT_EQ(Resources::FileNameOf("Meshes/Part7", {"mesh"}), "Meshes/Part7.mesh");
    EXPECT_EQ(Resources::FileNameOf("Meshes/Part7", {"txt"}), "Meshes/Part7.txt");
    EXPECT_EQ(Resources::FileNameOf("Other/one"), "Other/one.json");
    // Misses are repeated as well as hits: in a folder whose time is an hour old, a name that is
    // not there must not cause another listing.
    for (int round = 0; round < 3; ++round) {
        EXPECT_FALSE(Resources::Exists("Other/two"));
        EXPECT_FALSE(Resources::Exists("Meshes/Part99"));
    }
    // Two folders were asked about, Meshes and Other, so two listings must cover well over ninety
    // lookups.
    EXPECT_EQ(Resources::folderListings() - before, 2u) << "a folder was listed again";

    // The temporary stream closes at the end of the statement, so the file is complete on disk
    // before the next line looks for it.
    std::ofstream(assets.root() / "Other/two.json") << "{}";
    EXPECT_TRUE(Resources::Exists("Other/two"));
    EXPECT_EQ(Resources::FileNameOf("Other/two"), "Other/two.json");
    fs::remove(assets.root() / "Meshes/Part3.mesh");
    EXPECT_FALSE(Resources::Exists("Meshes/Part3"));
    EXPECT_TRUE(Resources::Exists("Meshes/Part4"));
    // Written just now and listed at once: a miss looks again, as the folder's time may not show
    // a file added within the same tick.
    assets.Write("Fresh/a.json", "{}");
    // This miss makes sure Fresh has been looked at before b.json is added; otherwise the later
    // hit could come from a first listing.
    EXPECT_FALSE(Resources::Exists("Fresh/b"));
    std::ofstream(assets.root() / "Fresh/b.json") << "{}";
    EXPECT_TRUE(Resources::Exists("Fresh/b"));
}

TEST_F(ResourcesTest, FolderListingIsSortedByFileNameAndSkipsHiddenFiles) {
    // Names differ in case, extension and depth. Each file holds its own path as its text, so the
    // LoadAllTexts check can tell which file an entry was read from.
    for (const char* f : {"Configs/c.txt", "Configs/a.json", "Configs/B.txt", "Configs/b.txt",
                          "Configs/.keep", "Configs/Sub/z.txt", "Configs/Sub/a.txt"})
        assets.Write(f, f);
    // The order is by character code, so "B" (66) comes before "a" (97). Extensions are removed,
    // and Sub is left out without the recursive flag.
    EXPECT_THAT(Resources::PathsIn("Configs"),
                ElementsAre("Configs/B", "Configs/a", "Configs/b", "Configs/c"));
    // Subfolder entries are sorted by full path among the others: "S" (83) falls between "B" and
    // "a".
    EXPECT_THAT(
        Resources::PathsIn("Configs", true),
        ElementsAre("Configs/B", "Configs/Sub/a", "Configs/Sub/z", "Configs/a", "Configs/b", "Configs/c"));
    auto texts = Resources::LoadAllTexts("Configs");
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[1].path, "Configs/a");
    EXPECT_EQ(texts[1].name, "a");
    EXPECT_EQ(texts[1].text, "Configs/a.json");
    EXPECT_TRUE(Resources::PathsIn("Nowhere").empty());
}

TEST_F(ResourcesTest, MalformedJsonIsOneErrorNamingTheFile) {
    assets.Write("Configs/broken.json", "{ \"type\": \"PriceConfig\", ");
    EXPECT_FALSE(Resources::LoadJson("Configs/broken").has_value());
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_THAT(log.Texts(LogLevel::Error)[0], HasSubstr("Configs/broken.json"));

    log.Clear();
    // A typed load of the same broken file must also log a single error, not one for the parse and
    // another for the missing asset.
    EXPECT_EQ(Resources::Load<PriceConfig>("Configs/broken"), nullptr);
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_THAT(log.Texts(LogLevel::Error)[0], HasSubstr("Configs/broken.json"));
}

TEST_F(ResourcesTest, TypedAssetsAreCachedAndEnabledOnceAfterTheirFields) {
    assets.Write("Prices/cheap.json", R"({"type": "PriceConfig", "price": 0.25})");
    assets.Write("Snacks/crisps.json", R"({"type": "SnackConfig", "title": "Crisps", "flavour": "Salty",
                                          "sizes": [1, 2, 3], "price": "Prices/cheap"})");
    // The one load pulls in Prices/cheap as well, through the price field.
    auto crisps = Resources::Load<SnackConfig>("Snacks/crisps");
    ASSERT_NE(crisps, nullptr);
    EXPECT_EQ(crisps->title, "Crisps");
    EXPECT_EQ(crisps->flavour, Flavour::Salty);
    EXPECT_EQ(crisps->sizes, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(crisps->name(), "crisps");
    EXPECT_EQ(crisps->resourcePath(), "Snacks/crisps");
    ASSERT_NE(crisps->price, nullptr);
    EXPECT_DOUBLE_EQ(crisps->price->price, 0.25);
    EXPECT_TRUE(crisps->pricedWhenEnabled);
    EXPECT_EQ(crisps->enables, 1);

    // These are pointer comparisons. The last one shows that an asset loaded through a field and
    // one loaded by path share a cache entry.
    EXPECT_EQ(Resources::Load<SnackConfig>("Snacks/crisps"), crisps);
    EXPECT_EQ(Resources::Load<ConfigAsset>("Snacks/crisps"), crisps);  // by base type too
    EXPECT_EQ(Resources::Load<PriceConfig>("Prices/cheap"), crisps->price);
    EXPECT_EQ(crisps->enables, 1);
    EXPECT_EQ(crisps->price->enables, 1);
    // The qualified name is recorded for logs.
    EXPECT_EQ(QualifiedTypeNameOf(typeid(SnackConfig)), "Test.Food.SnackConfig");
    EXPECT_EQ(crisps->typeName(), "SnackConfig");
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(ResourcesTest, MissingOrMistypedAssetsAreNullWithOneError) {
    assets.Write("Prices/cheap.json", R"({"type": "PriceConfig"})");
    assets.Write("Prices/odd.json", R"({"type": "NoSuchConfig"})");
    assets.Write("Prices/untyped.json", R"({"price": 3})");
    struct Case {
        const char* path;
        // A plain function pointer is enough because the lambdas capture nothing. Each one fixes
        // the type passed to Load and returns the result as the common base, so one loop can run
        // every case.
        std::shared_ptr<ConfigAsset> (*load)(const std::string&);
        const char* fragment;
    };
    const Case cases[] = {
        {"Prices/none",
         [](const std::string& p) -> std::shared_ptr<ConfigAsset> { return Resources::Load<PriceConfig>(p); },
         "Prices/none"},
        {"Prices/cheap",
         [](const std::string& p) -> std::shared_ptr<ConfigAsset> { return Resources::Load<SnackConfig>(p); },
         "'Prices/cheap' is a PriceConfig, not a SnackConfig"},
        {"Prices/odd",
         [](const std::string& p) -> std::shared_ptr<ConfigAsset> { return Resources::Load<PriceConfig>(p); },
         "Prices/odd.json: unknown configuration asset type 'NoSuchConfig'"},
        {"Prices/untyped",
         [](const std::string& p) -> std::shared_ptr<ConfigAsset> { return Resources::Load<PriceConfig>(p); },
         "Prices/untyped.json: not a configuration asset"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Clearing the log per case keeps the count of one error from including the case before.
        log.Clear();
        EXPECT_EQ(c.load(c.path), nullptr);
        ASSERT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_THAT(log.Texts(LogLevel::Error)[0], HasSubstr(c.fragment));
    }
}

TEST_F(ResourcesTest, LoadAllReturnsOneTypeInPathOrder) {
    assets.Write("Mixed/b.json", R"({"type": "PriceConfig", "price": 2})");
    assets.Write("Mixed/a.json", R"({"type": "PriceConfig", "price": 1})");
    assets.Write("Mixed/c.json", R"({"type": "SnackConfig"})");
    assets.Write("Mixed/d.txt", "not an asset");
    auto prices = Resources::LoadAll<PriceConfig>("Mixed");
    // The SnackConfig and the text file are passed over without an error, and a comes before b
    // although b was written first.
    ASSERT_EQ(prices.size(), 2u);
    EXPECT_EQ(prices[0]->name(), "a");
    EXPECT_EQ(prices[1]->name(), "b");
    EXPECT_EQ(Resources::LoadAll<SnackConfig>("Mixed").size(), 1u);
    // Asking for the base type gives the two prices and the snack; d.txt is still left out.
    EXPECT_EQ(Resources::LoadAll<ConfigAsset>("Mixed").size(), 3u);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(ResourcesTest, PrefabsLoadByPathAndOtherRecordsAreNotPrefabs) {
    // What makes a record a prefab here is its "objects" list; windows.json has none.
    assets.Write("Windows/Upgrade.json", R"({"objects": [{"name": "UpgradePopup"}]})");
    assets.Write("Windows/Shop.json", R"({"objects": [{"name": "ShopPopup"}]})");
    assets.Write("Windows/windows.json", R"({"windows": ["Upgrade", "Shop"]})");
    assets.Write("Windows/Broken.json", R"({"objects": [)");
    auto all = Resources::LoadAll<Prefab>("Windows");
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->name(), "Shop");
    EXPECT_EQ(all[1]->name(), "Upgrade");
    EXPECT_EQ(all[1]->fileName(), "Windows/Upgrade.json");
    // The list is skipped quietly; the broken file is reported.
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_THAT(log.Texts(LogLevel::Error)[0], HasSubstr("Windows/Broken.json"));

    log.Clear();
    // LoadAll skips this record quietly, but asking for it by name is an error, since the caller
    // expected a prefab there.
    EXPECT_EQ(Resources::Load<Prefab>("Windows/windows"), nullptr);
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_THAT(log.Texts(LogLevel::Error)[0], HasSubstr("Windows/windows.json: not a Prefab"));
    EXPECT_EQ(Resources::Load<Prefab>("Windows/Upgrade"), all[1]);
}

TEST_F(ResourcesTest, UnloadUnusedAssetsDropsOnlyUnheldOnes) {
    assets.Write("Prices/cheap.json", R"({"type": "PriceConfig", "price": 0.25})");
    assets.Write("Snacks/crisps.json", R"({"type": "SnackConfig", "price": "Prices/cheap"})");
    assets.Write("Snacks/nuts.json", R"({"type": "SnackConfig"})");
    // nuts is held by this variable for the whole test, so it must survive the unload.
    auto nuts = Resources::Load<SnackConfig>("Snacks/nuts");
    {
        auto crisps = Resources::Load<SnackConfig>("Snacks/crisps");
        // Three assets: nuts, crisps and the price that crisps brought in.
        EXPECT_EQ(Resources::cachedAssetCount(), 3u);
    }
    // crisps went, and with it the last holder of the price.
    EXPECT_EQ(Resources::UnloadUnusedAssets(), 2);
    EXPECT_EQ(Resources::cachedAssetCount(), 1u);
    EXPECT_EQ(Resources::Load<SnackConfig>("Snacks/nuts"), nuts);
    auto again = Resources::Load<SnackConfig>("Snacks/crisps");
    // A count of 1 fits a newly built object that was enabled once, with its price loaded again.
    EXPECT_EQ(again->enables, 1);
    EXPECT_NE(again->price, nullptr);
}

}  // namespace
