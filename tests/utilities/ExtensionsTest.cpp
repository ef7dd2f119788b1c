/*
 * Checks the small utility helpers one by one: ranges, list helpers, weighted picks, text checks,
 * object reuse, a listener property, directory copying and coroutines that wait for a sound or an
 * animation. Tests that need game objects create their own engine first and drive time by stepping
 * it. The directory tests share a fixture that builds a source tree on disk before each test and
 * removes it afterwards. Randomness is either seeded or passed in as a fixed roll or generator, so
 * results repeat.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "engine/assets/Fields.h"
#include "engine/assets/Registry.h"
#include "engine/core/Engine.h"
#include "utilities/DirectoryUtils.h"
#include "utilities/HelperClass.h"
#include "utilities/RandomExtensions.h"
#include "utilities/RangedFloat.h"
#include "utilities/UpdateProperty.h"

using namespace vorsk;

namespace {

TEST(RangedFloatTest, DrawIncludesBothEnds) {
    // A fixed seed makes the 200 draws the same on each run, so the test cannot pass or fail by
    // chance.
    engine::Random::InitState(7);
    // No float lies between the two ends, so a draw can only be one of them, and a draw that left
    // out the upper end would never set sawHi.
    float lo = 1.0f, hi = std::nextafter(1.0f, 2.0f);  // two representable values
    RangedFloat range = RangedFloat::Value(lo, hi);
    bool sawLo = false, sawHi = false;
    for (int i = 0; i < 200; ++i) {
        float v = range.Random();
        ASSERT_TRUE(v == lo || v == hi) << v;
        sawLo |= v == lo;
        sawHi |= v == hi;
    }
    EXPECT_TRUE(sawLo);
    EXPECT_TRUE(sawHi);
    // A range of zero length must still give its single value.
    EXPECT_EQ(RangedFloat::Value(3, 3).Random(), 3.0f);
}

TEST(RangedFloatTest, RangeQueries) {
    RangedFloat r = RangedFloat::Value(2, 6);
    EXPECT_EQ(r.Length(), 4.0f);
    EXPECT_TRUE(r.InRange(2));
    EXPECT_TRUE(r.InRange(6));
    EXPECT_FALSE(r.InRange(6.01f));
    // A quarter of the way from 2 to 6 is 2 + 0.25 * 4 = 3. Factors outside 0 to 1 are clamped, so
    // -1 gives the lower end and 2 the upper.
    EXPECT_EQ(r.Lerp(0.25f), 3.0f);
    EXPECT_EQ(r.Lerp(-1), 2.0f);
    EXPECT_EQ(r.Lerp(2), 6.0f);
}

TEST(RangedFloatTest, SceneDataSetsItAsAStructField) {
    ASSERT_NE(engine::TypeRegistry::Find("RangedFloat"), nullptr);
    engine::FieldContext ctx("test.json");
    RangedFloat r;
    // One number is a JSON fraction and the other an integer; both must arrive as floats. 1.5 and
    // 4 are exact in binary, so plain equality is enough.
    ASSERT_TRUE(engine::ReadField(nlohmann::json{{"minValue", 1.5}, {"maxValue", 4}}, r, ctx));
    EXPECT_EQ(r, RangedFloat::Value(1.5f, 4));
}

TEST(RandomExtensionsTest, PicksAndIndexes) {
    std::vector<int> empty;
    EXPECT_FALSE(RandomExtensions::Random(empty).has_value());
    std::vector<int> one{9};
    EXPECT_EQ(RandomExtensions::Random(one), 9);
    std::vector<int> list{1, 2, 3, 4, 5};
    // The first match is the value 4, which sits at index 3. When nothing matches the answer is
    // -1.
    EXPECT_EQ(RandomExtensions::IndexOf(list, [](int v) { return v > 3; }), 3);
    EXPECT_EQ(RandomExtensions::IndexOf(list, [](int v) { return v > 9; }), -1);
    EXPECT_EQ(RandomExtensions::Swap(list, 0, 4), (std::vector<int>{5, 2, 3, 4, 1}));

    std::mt19937 gen(3);
    auto shuffled = RandomExtensions::Shuffled(list, gen);
    // Sorting undoes the shuffle, so the check holds for any order and still fails if an element
    // is lost or doubled.
    std::sort(shuffled.begin(), shuffled.end());
    EXPECT_EQ(shuffled, (std::vector<int>{1, 2, 3, 4, 5}));

    std::vector<std::string> words{"apple", "avocado", "banana", "blueberry", "cherry"};
    // The key is the first letter and the first word of each key wins, so "avocado" and
    // "blueberry" drop out while the order of the rest is kept.
    EXPECT_EQ(RandomExtensions::DistinctBy(words, [](const std::string& w) { return w[0]; }),
              (std::vector<std::string>{"apple", "banana", "cherry"}));
}

// The second argument is the roll, compared with the running total of the weights. With 1 and 3,
// roll 0 falls to 'a' and rolls 1 to 3 to 'b'; a roll equal to a running total already belongs to
// the next entry.
TEST(HelperClassTest, WeightedChoice) {
    std::vector<std::pair<char, int>> weights{{'a', 1}, {'b', 3}};
    EXPECT_EQ(HelperClass::PickWeighted(weights, 0), 'a');
    for (int r = 1; r <= 3; ++r) EXPECT_EQ(HelperClass::PickWeighted(weights, r), 'b') << r;
    EXPECT_FALSE(HelperClass::PickWeighted(std::vector<std::pair<char, int>>{}, 0).has_value());

    std::vector<std::pair<char, float>> fw{{'x', 0.25f}, {'y', 0.5f}};
    EXPECT_EQ(HelperClass::PickWeighted(fw, 0.1f), 'x');
    EXPECT_EQ(HelperClass::PickWeighted(fw, 0.6f), 'y');
    // The weights add up to 0.75, so a roll of 0.9 lies past the last entry and gives no value
    // instead of the last one.
    EXPECT_FALSE(HelperClass::PickWeighted(fw, 0.9f).has_value());
}

TEST(HelperClassTest, TextChecks) {
    EXPECT_TRUE(HelperClass::IsEmailValid(std::string("a.b+c@example.com")));
    EXPECT_TRUE(HelperClass::IsEmailValid(std::string("x@10.0.0.1")));
    EXPECT_FALSE(HelperClass::IsEmailValid(std::string("a@b")));
    EXPECT_FALSE(HelperClass::IsEmailValid(std::string("   ")));
    EXPECT_FALSE(HelperClass::IsEmailValid(std::nullopt));
    // A line break after an otherwise valid address must fail, which a pattern whose end anchor
    // also matches before a final newline would let through.
    EXPECT_FALSE(HelperClass::IsEmailValid(std::string("a@example.com\n")));
    // Dates are read as day, month, year, with leading zeros optional. The years 1900 and 2099
    // pass and 2100 does not.
    EXPECT_TRUE(HelperClass::IsDateValid("31.12.2099"));
    EXPECT_TRUE(HelperClass::IsDateValid("1.2.1900"));
    EXPECT_FALSE(HelperClass::IsDateValid("32.01.2000"));
    EXPECT_FALSE(HelperClass::IsDateValid("01.13.2000"));
    EXPECT_FALSE(HelperClass::IsDateValid("01.01.2100"));

    engine::Color g = HelperClass::MakeGrayscale(engine::Color{1, 0, 0, 0.5f});
    // Red alone contributes 1 * 0.3 to the gray level, which goes into the other channels too;
    // alpha is carried over unchanged.
    EXPECT_FLOAT_EQ(g.r, 0.3f);
    EXPECT_FLOAT_EQ(g.b, 0.3f);
    EXPECT_FLOAT_EQ(g.a, 0.5f);
}

struct Slot : engine::Component {};

TEST(HelperClassTest, GetInactiveOrCreateReusesInactiveElements) {
    engine::Engine engine;
    auto* parent = engine::GameObject::Create("Parent");
    std::vector<engine::Ref<Slot>> slots;
    int made = 0;
    std::function<Slot*()> create = [&] {
        ++made;
        return engine::GameObject::Create("Slot")->AddComponent<Slot>();
    };
    Slot* a = HelperClass::GetInactiveOrCreate(slots, create, &parent->transform());
    // The first slot is still active here, so it cannot be reused and a second one has to be
    // created.
    Slot* b = HelperClass::GetInactiveOrCreate(slots, create, &parent->transform());
    EXPECT_NE(a, b);
    EXPECT_EQ(made, 2);
    // Moved away from the origin so that the reset of the local position on reuse can be seen.
    a->transform().SetLocalPosition(engine::Vector3(5, 0, 0));
    a->gameObject().SetActive(false);
    // Reuse must switch the slot on again, keep it under the parent and put it back at the origin,
    // all without another call to create.
    Slot* again = HelperClass::GetInactiveOrCreate(slots, create, &parent->transform());
    EXPECT_EQ(again, a);
    EXPECT_EQ(made, 2);
    EXPECT_TRUE(a->gameObject().activeSelf());
    EXPECT_EQ(a->transform().parent(), &parent->transform());
    EXPECT_EQ(a->transform().localPosition(), engine::Vector3(0, 0, 0));
}

TEST(HelperClassTest, LayerIsSetOnTheWholeHierarchy) {
    engine::Engine engine;
    auto* root = engine::GameObject::Create("Root");
    auto* child = engine::GameObject::Create("Child", &root->transform());
    auto* grandChild = engine::GameObject::Create("GrandChild", &child->transform());
    HelperClass::SetGameLayerRecursive(*root, 5);
    EXPECT_EQ(root->layer(), 5);
    // The grandchild is two levels down, so a walk that stopped at direct children would fail
    // here.
    EXPECT_EQ(grandChild->layer(), 5);
}

TEST(UpdatePropertyTest, WritesDoNotNotifyAndSubscribingCanCallEveryone) {
    UpdateProperty<int> p(3);
    std::vector<std::string> calls;
    int first = p.AddListener([&](const int& v) { calls.push_back("first " + std::to_string(v)); });
    // Only stores the value. Listeners hear of it when OnValueUpdated() runs or when someone
    // subscribes with the flag set.
    p.SetValue(5);
    EXPECT_TRUE(calls.empty());
    // The true flag calls all listeners, not just the new one, in the order they were added and
    // with the current value 5.
    p.AddListener([&](const int& v) { calls.push_back("second " + std::to_string(v)); }, true);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 5", "second 5"}));
    calls.clear();
    p.RemoveListener(first);
    p.OnValueUpdated();
    EXPECT_EQ(calls, (std::vector<std::string>{"second 5"}));
    p.Dispose();
    // Dispose goes back to the value given at construction, 3, not the last one written, and drops
    // the remaining listener.
    EXPECT_EQ(p.Value(), 3);
    EXPECT_EQ(p.listenerCount(), 0u);
}

// Gives each test its own tree under the temp folder. The test name is part of the folder name, so
// the tests of this fixture do not touch each other's files.
class DirectoryCopyTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root = std::filesystem::temp_directory_path() /
               ("vorsk_dircopy_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run may have left under the same name, as TearDown would not
        // have run then.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "src" / "sub");
        Write(root / "src" / "a.txt", "A");
        Write(root / "src" / "sub" / "b.txt", "B");
    }
    void TearDown() override { std::filesystem::remove_all(root); }
    // The stream is a temporary, so the file is flushed and closed by the end of the statement and
    // can be read right after.
    static void Write(const std::filesystem::path& p, const std::string& text) { std::ofstream(p) << text; }
    // A file that cannot be opened reads as an empty string, so comparing with non-empty text also
    // proves that the file exists.
    static std::string Read(const std::filesystem::path& p) {
        std::ifstream in(p);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::filesystem::path root;
};

TEST_F(DirectoryCopyTest, TopLevelOnlyOrRecursive) {
    DirectoryUtils::DirectoryCopy((root / "src").string(), (root / "flat").string(), false);
    EXPECT_EQ(Read(root / "flat" / "a.txt"), "A");
    // Without recursion not even an empty "sub" folder may appear in the target.
    EXPECT_FALSE(std::filesystem::exists(root / "flat" / "sub"));
    DirectoryUtils::DirectoryCopy((root / "src").string(), (root / "deep").string(), true);
    EXPECT_EQ(Read(root / "deep" / "sub" / "b.txt"), "B");
}

TEST_F(DirectoryCopyTest, ExistingFilesNeedOverwrite) {
    std::filesystem::create_directories(root / "dst");
    Write(root / "dst" / "a.txt", "old");
    EXPECT_THROW(DirectoryUtils::DirectoryCopy((root / "src").string(), (root / "dst").string(), true, false),
                 std::filesystem::filesystem_error);
    // The failed copy must leave the old text in place; only the call with the last argument true
    // replaces it.
    EXPECT_EQ(Read(root / "dst" / "a.txt"), "old");
    DirectoryUtils::DirectoryCopy((root / "src").string(), (root / "dst").string(), true, true);
    EXPECT_EQ(Read(root / "dst" / "a.txt"), "A");
}

TEST_F(DirectoryCopyTest, MissingSourceNamesThePath) {
    std::string missing = (root / "nowhere").string();
    try {
        DirectoryUtils::DirectoryCopy(missing, (root / "x").string(), true);
        // FAIL() records the failure and returns from the test, so the handler below is not
        // entered by it.
        FAIL() << "no error";
    } catch (const std::filesystem::filesystem_error& e) {
        // Searches inside the message because what() may wrap the text with more of its own.
        EXPECT_NE(
            std::string(e.what()).find("Source directory does not exist or could not be found: " + missing),
            std::string::npos);
    }
}

}  // namespace

#include "engine/audio/Audio.h"
#include "utilities/AnimationExtensions.h"

namespace {

// An empty component that exists only to run the coroutines under test.
struct Host : engine::Component {};

TEST(AnimationExtensionsTest, WaitsForTheSoundToEnd) {
    engine::Engine engine;
    auto* go = engine::GameObject::Create("Speaker");
    auto* source = go->AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
    source->clip = std::make_shared<engine::AudioClip>("ding", 0.5f);
    source->Play();
    auto* host = go->AddComponent<Host>();
    int done = 0;
    host->StartCoroutine(AnimationExtensions::WhilePlaying(source, [&] { ++done; }));
    // The clip lasts 0.5 s, so at 0.25 s the callback must still be waiting. At 0.75 s it has run,
    // and the last stretch shows that it does not run twice.
    engine.RunFor(0.25);
    EXPECT_EQ(done, 0);
    engine.RunFor(0.5);
    EXPECT_EQ(done, 1);
    engine.RunFor(0.5);
    EXPECT_EQ(done, 1);
}

TEST(AnimationExtensionsTest, WaitsForTheClipToStop) {
    engine::Engine engine;
    auto* go = engine::GameObject::Create("Door");
    auto* animation = go->AddComponent<engine::Animation>();
    animation->clips = {"open", "close"};
    animation->Play("open");
    auto* host = go->AddComponent<Host>();
    int named = 0, any = 0;
    // One coroutine waits for the clip "open", the other for any clip at all, so switching clips
    // releases only the first and Stop() releases the second.
    host->StartCoroutine(AnimationExtensions::WhilePlaying(
        animation, [&] { ++named; }, "open"));
    host->StartCoroutine(AnimationExtensions::WhilePlaying(animation, [&] { ++any; }));
    // Lets both coroutines see "open" playing before the clip is changed.
    engine.RunFrames(3);
    animation->Play("close");  // "open" is over; something still plays
    engine.RunFrames(2);
    EXPECT_EQ(named, 1);
    EXPECT_EQ(any, 0);
    animation->Stop();
    engine.RunFrames(2);
    EXPECT_EQ(any, 1);
    EXPECT_EQ(named, 1);
}

}  // namespace
