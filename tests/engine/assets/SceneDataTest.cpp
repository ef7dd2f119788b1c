/*
 * Checks that scene JSON becomes live objects and components, and that bad data costs one error
 * while the rest still loads. Small component types are registered by namespace-scope constants,
 * giving the loader names, fields and event methods to look up. A test passes a JSON string
 * through the fixture's Load into an empty scene, finds objects by their "id" in the returned
 * LoadedObjects, and compares component members with the text. References may point forward in the
 * file, so they can be resolved only after the objects exist. Error counts are checked both in the
 * result and in the captured log.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <unordered_map>

#include "engine/assets/Registry.h"
#include "engine/assets/SceneLoader.h"
#include "engine/assets/TempAssets.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"

using namespace engine;
using ::testing::HasSubstr;

namespace {

// The values start at 1, so a zero would match none of the names.
enum class TileKind { Hotel = 1, Reactor = 2, Wheel = 3 };
const bool kTileKinds = RegisterEnum<TileKind>(
    {{"Hotel", TileKind::Hotel}, {"Reactor", TileKind::Reactor}, {"Wheel", TileKind::Wheel}});

// A plain struct used as a field. A member absent from the JSON keeps the value given here:
// {"maxValue": 9} reads as 0 to 9.
struct Range {
    float minValue = 0;
    float maxValue = 1;
};
const auto kRange = RegisterStruct<Range>("Test.Range", [](auto& f) {
    f.Field("minValue", &Range::minValue);
    f.Field("maxValue", &Range::maxValue);
});

// A kind the assets layer knows nothing about: money written as "12.34".
struct Money {
    long long cents = 0;
};
// Supplies a reader and a writer for a type of the test's own. The reader reports wrong input
// through the context, which knows the file, object and field, and returns false to say that no
// value was read.
const bool kMoney = RegisterFieldType<Money>(
    "Money",
    [](const Json& j, Money& out, FieldContext& ctx) {
        if (!j.is_string()) {
            ctx.Error("expected an amount like \"12.34\"");
            return false;
        }
        // Rounds instead of cutting off, because a decimal amount is seldom exact in binary: 0.29
        // * 100 gives slightly less than 29, and truncation would store 28. "12.34" becomes 1234.
        out.cents = std::llround(std::stod(j.get<std::string>()) * 100);
        return true;
    },
    [](const Money& m, FieldContext&) {
        return Json(std::to_string(m.cents / 100) + "." + std::to_string(m.cents % 100));
    });

// A shared kind with its own reader wins over the asset-by-path reading.
struct Icon {
    std::string name;
};
const bool kIcon = RegisterFieldType<std::shared_ptr<Icon>>(
    "Icon",
    [](const Json& j, std::shared_ptr<Icon>& out, FieldContext&) {
        // Keeps the JSON value as compact text, so [1, 2] is stored as "[1,2]". The asset-by-path
        // reading would expect a path string here, so this result shows which reader ran.
        out = std::make_shared<Icon>(Icon{j.dump()});
        return true;
    },
    [](const std::shared_ptr<Icon>& i, FieldContext&) { return i ? Json::parse(i->name) : Json(); });

// A small asset that Sink refers to by path, to check that a config asset can be a component
// field.
struct Tuning : ConfigAsset {
    int level = 0;
};
const auto kTuning = RegisterConfigAsset<Tuning>("Tuning", [](auto& f) { f.Field("level", &Tuning::level); });

// Receives the scene event calls. Its methods cover the argument forms in use: none, an int, a
// string and an object. Each leaves a trace in a member that the tests can read.
struct Target : Component {
    int hits = 0;
    int total = 0;
    std::string said;
    void Hit() { ++hits; }
    void Add(int v) { total += v; }
    void Say(const std::string& s) { said = s; }
    void Point(GameObject* go) { said = go ? go->name() : "null"; }
    // Mutable so that the const method Peek can still record its call; Peek is there to show that
    // const methods can be registered too.
    mutable int peeks = 0;
    void Peek() const { ++peeks; }
};
// Events find methods by these names at load time, so a method that is not listed here, such as
// "Jump" in the error cases, is reported as unknown.
const auto kTarget = RegisterComponent<Target>("Target", [](auto& f) {
    f.Method("Hit", &Target::Hit);
    f.Method("Add", &Target::Add);
    f.Method("Say", &Target::Say);
    f.Method("Point", &Target::Point);
    f.Method("Peek", &Target::Peek);
});

struct SpecialTarget : Target {
    int power = 1;
};
// The second template argument names the registered base. Through it SpecialTarget also offers the
// methods of Target, though only power is listed here.
const auto kSpecial = RegisterComponent<SpecialTarget, Target>(
    "SpecialTarget", [](auto& f) { f.Field("power", &SpecialTarget::power); });

// Has a member for each kind of field the loader is expected to read. Several defaults are
// deliberately unlike the JSON values used below, so a skipped field is noticed.
struct Sink : Component {
    int i = 7;
    float f = 0.5f;
    double d = 0;
    bool b = false;
    std::string s = "default";
    TileKind kind = TileKind::Hotel;
    Vector2 v2{0, 0};
    Vector3 v3{0, 0, 0};
    Vector4 v4{0, 0, 0, 0};
    Quaternion euler = math::Identity();
    Quaternion quat = math::Identity();
    Color c1, c2;
    Rect rect;
    std::vector<int> ints;
    std::vector<Range> ranges;
    Range range;
    std::map<std::string, int> counts;
    std::unordered_map<TileKind, float> weights;
    // Starts with a value so that "maybe": null has something to clear; an empty default could not
    // show that null was read.
    std::optional<int> maybe = 3;
    int mask = 0;
    Ref<GameObject> obj;
    Ref<Transform> tr;
    Ref<Target> target;
    Ref<Component> any;
    std::vector<Ref<Target>> targets;
    std::shared_ptr<Prefab> prefab;
    std::shared_ptr<Tuning> tuning;
    Money money;
    std::shared_ptr<Icon> icon;
    SceneEvent onHit;
    SceneEventOf<int> onValue;
};
// The order of these lines is also the order in which the loader sets the fields. Adding a member
// to Sink needs a line here, or its JSON key is reported as an unknown field.
const auto kSink = RegisterComponent<Sink>("Sink", [](auto& f) {
    f.Field("i", &Sink::i);
    f.Field("f", &Sink::f);
    f.Field("d", &Sink::d);
    f.Field("b", &Sink::b);
    f.Field("s", &Sink::s);
    f.Field("kind", &Sink::kind);
    f.Field("v2", &Sink::v2);
    f.Field("v3", &Sink::v3);
    f.Field("v4", &Sink::v4);
    f.Field("euler", &Sink::euler);
    f.Field("quat", &Sink::quat);
    f.Field("c1", &Sink::c1);
    f.Field("c2", &Sink::c2);
    f.Field("rect", &Sink::rect);
    f.Field("ints", &Sink::ints);
    f.Field("ranges", &Sink::ranges);
    f.Field("range", &Sink::range);
    f.Field("counts", &Sink::counts);
    f.Field("weights", &Sink::weights);
    f.Field("maybe", &Sink::maybe);
    // The member is a plain int, so its type alone could not tell the loader to accept layer
    // names. This call makes ["Ground", "Characters"] readable as a bit mask.
    f.LayerMaskField("mask", &Sink::mask);
    f.Field("obj", &Sink::obj);
    f.Field("tr", &Sink::tr);
    f.Field("target", &Sink::target);
    f.Field("any", &Sink::any);
    f.Field("targets", &Sink::targets);
    f.Field("prefab", &Sink::prefab);
    f.Field("tuning", &Sink::tuning);
    f.Field("money", &Sink::money);
    f.Field("icon", &Sink::icon);
    f.Field("onHit", &Sink::onHit);
    f.Field("onValue", &Sink::onValue);
});

// Records the order its setters run in.
struct Ordered : Component {
    std::vector<std::string> order;
    int zeta() const { return 0; }
    void SetZeta(int) { order.push_back("zeta"); }
    int alpha() const { return 0; }
    void SetAlpha(int) { order.push_back("alpha"); }
};
// zeta is registered before alpha, against both the alphabet and the order in the test's JSON, so
// the recorded order can only match if registration decides it.
const auto kOrdered = RegisterComponent<Ordered>("Ordered", [](auto& f) {
    f.Property("zeta", &Ordered::zeta, &Ordered::SetZeta);
    f.Property("alpha", &Ordered::alpha, &Ordered::SetAlpha);
});

// Members are built in the order they are declared, and that order matters: scene refers to an
// object owned by engine, so engine must come first. log comes last, so it captures only what
// happens once the engine and scene are set up.
class SceneDataTest : public ::testing::Test {
  protected:
    // The path is only a label for messages here, since the JSON is passed in directly. The tests
    // look for "Scenes/Test.json" in the errors.
    assets::LoadedObjects Load(const std::string& json) {
        return assets::LoadSceneObjects(scene, json, "Scenes/Test.json");
    }
    test::TempAssets files;
    Engine engine;
    Scene& scene = engine.scenes().CreateScene("Test");
    LogCapture log;
};

TEST_F(SceneDataTest, EveryFieldKindIsRead) {
    // The prefab and tuning files must exist before the load, because the Sink below names them by
    // path.
    files.Write("Prefabs/Box.json", R"({"objects": [{"name": "Box"}]})");
    files.Write("Settings/Tuning.json", R"({"type": "Tuning", "level": 4})");
    // The sink comes first and refers to "other", which is defined after it, so these references
    // all point forward.
    auto loaded = Load(R"({"objects": [
      {"id": "sink", "name": "Sink", "components": [{"type": "Sink",
        "i": 12, "f": 2.5, "d": 1e-3, "b": true, "s": "text", "kind": "Reactor",
        "v2": [1, 2], "v3": {"x": 1, "z": 3}, "v4": [1, 2, 3, 4],
        "euler": [0, 90, 0], "quat": [0, 0, 0, 2],
        "c1": [1, 0.5, 0], "c2": "#FF000080", "rect": [1, 2, 30, 40],
        "ints": [3, 1, 2], "ranges": [{"minValue": 1, "maxValue": 2}, {"maxValue": 9}],
        "range": {"minValue": -1},
        "counts": {"b": 2, "a": 1}, "weights": {"Hotel": 0.5, "Wheel": 2},
        "maybe": null, "mask": ["Ground", "Characters"],
        "obj": "other", "tr": "other", "target": {"ref": "other", "component": "Target"},
        "any": {"ref": "other", "component": "Transform"}, "targets": ["other", null],
        "prefab": "Prefabs/Box", "tuning": "Settings/Tuning", "money": "12.34", "icon": [1, 2]}]},
      {"id": "other", "name": "Other", "components": [{"type": "Target"}]}
    ]})");
    EXPECT_EQ(loaded.errors, 0);
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty()) << log.AllTexts()[0];
    Sink* s = loaded.Find("sink")->GetComponent<Sink>();
    GameObject* other = loaded.Find("other");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->i, 12);
    EXPECT_FLOAT_EQ(s->f, 2.5f);
    EXPECT_DOUBLE_EQ(s->d, 1e-3);
    EXPECT_TRUE(s->b);
    EXPECT_EQ(s->s, "text");
    EXPECT_EQ(s->kind, TileKind::Reactor);
    EXPECT_EQ(s->v2, Vector2(1, 2));
    // The JSON gives x and z only; the missing y stays 0.
    EXPECT_EQ(s->v3, Vector3(1, 0, 3));
    EXPECT_EQ(s->v4, Vector4(1, 2, 3, 4));
    // The three numbers are Euler angles in degrees. The check compares the turned vector and not
    // the quaternion, because q and -q stand for the same rotation.
    EXPECT_NEAR(glm::length(s->euler * math::kForward - math::kRight), 0,
                1e-5f);                // 90 about y: forward -> right
    // The four numbers are x, y, z, w, and [0, 0, 0, 2] has length 2, so w becomes 1.
    EXPECT_NEAR(s->quat.w, 1, 1e-6f);  // normalised
    // A colour with three numbers gets an alpha of 1.
    EXPECT_EQ(s->c1, (Color{1, 0.5f, 0, 1}));
    EXPECT_FLOAT_EQ(s->c2.r, 1);
    // The last hex pair is the alpha: 80 is 128, so 128 / 255, about 0.502.
    EXPECT_NEAR(s->c2.a, 128 / 255.0f, 1e-6f);
    EXPECT_EQ(s->rect, (Rect{1, 2, 30, 40}));
    EXPECT_EQ(s->ints, (std::vector<int>{3, 1, 2}));
    ASSERT_EQ(s->ranges.size(), 2u);
    EXPECT_FLOAT_EQ(s->ranges[1].minValue, 0);  // the struct's own default
    EXPECT_FLOAT_EQ(s->ranges[1].maxValue, 9);
    EXPECT_FLOAT_EQ(s->range.minValue, -1);
    EXPECT_FLOAT_EQ(s->range.maxValue, 1);
    EXPECT_EQ(s->counts, (std::map<std::string, int>{{"a", 1}, {"b", 2}}));
    EXPECT_EQ(s->weights.size(), 2u);
    EXPECT_FLOAT_EQ(s->weights[TileKind::Wheel], 2);
    EXPECT_FALSE(s->maybe.has_value());
    EXPECT_EQ(s->mask, LayerMask::GetMask({"Ground", "Characters"}));
    EXPECT_EQ(s->obj.get(), other);
    // A bare id in a field of component type means that object's component of the field's type,
    // here its Transform.
    EXPECT_EQ(s->tr.get(), &other->transform());
    EXPECT_EQ(s->target.get(), other->GetComponent<Target>());
    EXPECT_EQ(s->any.get(), &other->transform());
    ASSERT_EQ(s->targets.size(), 2u);
    EXPECT_EQ(s->targets[0].get(), other->GetComponent<Target>());
    // A null in the list keeps its place as an empty reference, so the size stays 2.
    EXPECT_EQ(s->targets[1].get(), nullptr);
    ASSERT_NE(s->prefab, nullptr);
    EXPECT_EQ(s->prefab->name(), "Box");
    ASSERT_NE(s->tuning, nullptr);
    EXPECT_EQ(s->tuning->level, 4);
    EXPECT_EQ(s->money.cents, 1234);
    ASSERT_NE(s->icon, nullptr);
    EXPECT_EQ(s->icon->name, "[1,2]");
}

TEST_F(SceneDataTest, ObjectPropertiesAndHierarchy) {
    // The child is listed before its parent, so "parent": "root" has to be resolved after both
    // objects exist.
    auto loaded = Load(R"({"objects": [
      {"id": "child", "name": "Child", "parent": "root", "position": [1, 2, 3], "scale": 2, "layer": "Ground",
       "tag": "Player", "active": false},
      {"id": "root", "name": "Root", "rotation": [0, 0, 0, 1], "layer": 9,
       "children": [{"name": "Nested", "position": [0, 1, 0]}]}
    ]})");
    EXPECT_EQ(loaded.errors, 0);
    GameObject* root = loaded.Find("root");
    GameObject* child = loaded.Find("child");
    ASSERT_TRUE(root && child);
    // Objects with a parent, by "parent" or by nesting under "children", are not roots, so one of
    // the three remains.
    ASSERT_EQ(loaded.roots.size(), 1u);
    EXPECT_EQ(loaded.roots[0].get(), root);
    // File order decides sibling order: the explicit child came first.
    ASSERT_EQ(root->transform().childCount(), 2);
    EXPECT_EQ(root->transform().GetChild(0), &child->transform());
    EXPECT_EQ(root->transform().GetChild(1)->gameObject().name(), "Nested");
    EXPECT_EQ(child->transform().localPosition(), Vector3(1, 2, 3));
    // A single number for scale applies to all three axes.
    EXPECT_EQ(child->transform().localScale(), Vector3(2, 2, 2));
    EXPECT_EQ(child->layer(), layers::Ground);
    // A layer may be given by number as well as by name; 9 is the Characters layer.
    EXPECT_EQ(root->layer(), layers::Characters);
    EXPECT_EQ(child->tag(), "Player");
    EXPECT_FALSE(child->activeSelf());
    EXPECT_EQ(engine.Find("Root/Nested"), &root->transform().GetChild(1)->gameObject());
}

// One row of the table: a piece of broken JSON and the texts that must all appear in the single
// error it causes.
struct ErrorCase {
    const char* name;
    const char* badObject;  // the "Bad" object's JSON members
    std::vector<const char*> fragments;
};

TEST_F(SceneDataTest, BadDataIsOneErrorNamingFileObjectAndFieldAndTheRestLoads) {
    // Every row also gives Bad a Sink with "s": "kept", so the loop can check that the faulty part
    // did not take the rest of the object with it. Rows that need a second object refer to
    // "other", and event rows target "bad" itself.
    const ErrorCase cases[] = {
        {"unknown component type",
         R"("components": [{"type": "Sink", "s": "kept"}, {"type": "NoSuchThing"}])",
         {"Scenes/Test.json", "object 'Bad'", "field 'components[1]'",
          "unknown component type 'NoSuchThing'"}},
        {"wrong field kind",
         R"("components": [{"type": "Sink", "i": "seven", "s": "kept"}])",
         {"Scenes/Test.json", "object 'Bad'", "component 'Sink'", "field 'i'", "expected an integer"}},
        {"dangling reference",
         R"("components": [{"type": "Sink", "target": "nobody", "s": "kept"}])",
         {"Scenes/Test.json", "object 'Bad'", "component 'Sink'", "field 'target'",
          "dangling reference 'nobody'"}},
        {"unknown enum name",
         R"("components": [{"type": "Sink", "kind": "Casino", "s": "kept"}])",
         {"Scenes/Test.json", "object 'Bad'", "component 'Sink'", "field 'kind'",
          "unknown TileKind name 'Casino'"}},
        {"nested wrong kind",
         R"("components": [{"type": "Sink", "ranges": [{"minValue": 1}, {"minValue": "x"}], "s": "kept"}])",
         {"Scenes/Test.json", "object 'Bad'", "field 'ranges[1].minValue'", "expected a number"}},
        {"wrong kind of element",
         R"("components": [{"type": "Sink", "ints": [1, "two", 3], "s": "kept"}])",
         {"object 'Bad'", "field 'ints[1]'"}},
        {"component of the wrong type",
         R"("components": [{"type": "Sink", "target": {"ref": "other", "component": "Sink"}, "s": "kept"}])",
         {"object 'Bad'", "field 'target'", "has no Sink"}},
        {"dangling parent",
         R"("parent": "ghost", "components": [{"type": "Sink", "s": "kept"}])",
         {"object 'Bad'", "field 'parent'", "dangling reference 'ghost'"}},
        {"unknown event method",
         R"("components": [{"type": "Target"}, {"type": "Sink", "s": "kept",
            "onHit": [{"target": "bad", "component": "Target", "method": "Jump"}]}])",
         {"object 'Bad'", "field 'onHit[0]'", "Target has no event method 'Jump'"}},
        {"event method without its argument",
         R"("components": [{"type": "Target"}, {"type": "Sink", "s": "kept",
            "onHit": [{"target": "bad", "component": "Target", "method": "Add"}]}])",
         {"object 'Bad'", "field 'onHit[0]'", "Target.Add needs an \"argument\""}},
        {"missing asset",
         R"("components": [{"type": "Sink", "prefab": "Prefabs/Nothing", "s": "kept"}])",
         {"object 'Bad'", "field 'prefab'", "Prefabs/Nothing"}},
        {"unknown layer",
         R"("layer": "Lava", "components": [{"type": "Sink", "s": "kept"}])",
         {"object 'Bad'", "field 'layer'", "unknown layer 'Lava'"}},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own engine and scene, so the repeated ids and names cannot meet
        // objects left by an earlier case.
        Engine e;
        Scene& sc = e.scenes().CreateScene("Errors");
        log.Clear();
        // The row's text is placed inside the first object, after its id and name. "other" follows
        // it, so finding that object loaded shows that reading went on past the bad one.
        std::string json = std::string(R"({"objects": [
          {"id": "bad", "name": "Bad", )") +
                           c.badObject + R"(},
          {"id": "other", "name": "Other", "components": [{"type": "Sink", "i": 5}]}]})";
        auto loaded = assets::LoadSceneObjects(sc, json, "Scenes/Test.json");
        auto errors = log.Texts(LogLevel::Error);
        // Exactly one error: a fault must not be reported again by a later step. On failure the
        // message shows the first and last error to tell them apart.
        ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? "no error" : errors[0] + " / " + errors.back());
        EXPECT_EQ(loaded.errors, 1);
        for (const char* f : c.fragments) EXPECT_THAT(errors[0], HasSubstr(f));
        // The rest of the file loaded.
        ASSERT_NE(loaded.Find("other"), nullptr);
        ASSERT_NE(loaded.Find("other")->GetComponent<Sink>(), nullptr);
        // 5 differs from the default of 7, so the value must have come from the file.
        EXPECT_EQ(loaded.Find("other")->GetComponent<Sink>()->i, 5);
        ASSERT_NE(loaded.Find("bad"), nullptr);
        ASSERT_NE(loaded.Find("bad")->GetComponent<Sink>(), nullptr);
        // Holds in every row, including the one where i, which is registered before s, could not
        // be read.
        EXPECT_EQ(loaded.Find("bad")->GetComponent<Sink>()->s, "kept");
    }
}

TEST_F(SceneDataTest, MalformedFileIsOneErrorAndBuildsNothing) {
    // Three ways to be malformed: text cut off before its closing brackets, a list where the top
    // object should be, and "objects" that is not a list.
    for (const char* text : {"{\"objects\": [ {\"name\": \"A\"} ", "[1, 2]", "{\"objects\": 3}"}) {
        SCOPED_TRACE(text);
        log.Clear();
        // The count is taken just before the load, so an object built and then left behind would
        // show as a difference.
        size_t before = engine.liveObjectCount();
        auto loaded = Load(text);
        ASSERT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_THAT(log.Texts(LogLevel::Error)[0], HasSubstr("Scenes/Test.json"));
        EXPECT_EQ(engine.liveObjectCount(), before);
        EXPECT_TRUE(loaded.roots.empty());
    }
}

TEST_F(SceneDataTest, ReferencesResolveAcrossTheFile) {
    // Shows the forms a reference can take: an id with component and index, an id alone, and a
    // path. In "holder/Arm/Hand" the first part is an id and the others are child names, since the
    // object's own name is "Holder".
    auto loaded = Load(R"({"objects": [
      {"id": "sink", "components": [{"type": "Sink",
        "target": {"ref": "multi", "component": "Target", "index": 1},
        "targets": [{"ref": "special", "component": "Target"}, "holder/Arm/Hand", {"ref": "multi"}],
        "obj": "holder/Arm", "any": {"ref": "special", "component": "SpecialTarget"}}]},
      {"id": "multi", "components": [{"type": "Target"}, {"type": "SpecialTarget", "power": 3}]},
      {"id": "special", "components": [{"type": "SpecialTarget", "power": 9}]},
      {"id": "holder", "name": "Holder", "children": [
        {"name": "Arm", "children": [{"name": "Hand", "components": [{"type": "Target"}]}]}]}
    ]})");
    EXPECT_EQ(loaded.errors, 0);
    Sink* s = loaded.Find("sink")->GetComponent<Sink>();
    // A search for Target also returns derived components, so this list holds the plain Target and
    // the SpecialTarget in file order. The index in the reference counts the same way, from 0.
    auto multi = loaded.Find("multi")->GetComponents<Target>();
    ASSERT_EQ(multi.size(), 2u);
    EXPECT_EQ(s->target.get(), multi[1]);  // the second Target, a SpecialTarget
    // 3 is the power on multi; the other SpecialTarget has 9, so this tells the two apart.
    EXPECT_EQ(dynamic_cast<SpecialTarget*>(s->target.get())->power, 3);
    ASSERT_EQ(s->targets.size(), 3u);
    EXPECT_EQ(s->targets[0].get(), loaded.Find("special")->GetComponent<Target>());
    EXPECT_EQ(s->targets[1]->gameObject().name(), "Hand");
    // With no component named, the reference takes the first one that fits the field's type.
    EXPECT_EQ(s->targets[2].get(), multi[0]);
    EXPECT_EQ(s->obj->name(), "Arm");
    EXPECT_EQ(s->any.get(), loaded.Find("special")->GetComponent<SpecialTarget>());
    // Inherited fields come from the registered base; the derived ones from its own.
    EXPECT_EQ(TypeRegistry::Find("SpecialTarget")->FindField("power")->name, "power");
    // Hit is registered on Target alone, so finding it here means the lookup continues in the
    // base.
    EXPECT_NE(TypeRegistry::Find("SpecialTarget")->FindMethod("Hit"), nullptr);
}

TEST_F(SceneDataTest, SceneEventsCallTheirTargets) {
    // The calls use both the base and the derived name for the same component, and "GameObject" to
    // reach the object itself. In onValue, the entry without an argument receives the invoked
    // value, while the other keeps its own.
    auto loaded = Load(R"({"objects": [
      {"id": "t", "components": [{"type": "SpecialTarget"}]},
      {"id": "panel", "name": "Panel"},
      {"id": "sink", "components": [{"type": "Sink",
        "onHit": [{"target": "t", "component": "Target", "method": "Hit"},
                  {"target": "t", "component": "SpecialTarget", "method": "Add", "argument": 3},
                  {"target": "t", "component": "Target", "method": "Say", "argument": "hello"},
                  {"target": "t", "component": "Target", "method": "Point", "argument": "panel"},
                  {"target": "t", "component": "Target", "method": "Peek"},
                  {"target": "panel", "component": "GameObject", "method": "SetActive", "argument": false}],
        "onValue": [{"target": "t", "component": "Target", "method": "Add"},
                    {"target": "t", "component": "Target", "method": "Add", "argument": 100}]}]}
    ]})");
    EXPECT_EQ(loaded.errors, 0);
    Sink* s = loaded.Find("sink")->GetComponent<Sink>();
    Target* t = loaded.Find("t")->GetComponent<Target>();
    int listened = 0;
    // A listener added in code runs beside the calls that came from the file.
    s->onHit.AddListener([&] { ++listened; });
    s->onHit.Invoke();
    EXPECT_EQ(t->hits, 1);
    EXPECT_EQ(t->total, 3);
    // Say stored "hello" first and Point then replaced it, so this also checks that calls run in
    // file order.
    EXPECT_EQ(t->said, "Panel");
    EXPECT_EQ(t->peeks, 1);
    EXPECT_FALSE(loaded.Find("panel")->activeSelf());
    EXPECT_EQ(listened, 1);

    s->onValue.Invoke(4);  // the dynamic call gets 4, the static one its own 100
    // 3 from the earlier onHit, plus 4 and 100, makes 107.
    EXPECT_EQ(t->total, 107);

    // A destroyed target is skipped.
    engine.DestroyImmediate(loaded.Find("t"));
    s->onHit.Invoke();
    s->onValue.Invoke(1);
    // The listener ran once for each of the two onHit calls; it was not added to onValue. The
    // pointer t must not be used from here on, as its object is gone.
    EXPECT_EQ(listened, 2);
}

TEST_F(SceneDataTest, UnknownFieldIsAWarningAndComponentsCanStartDisabled) {
    // "enabled" is accepted although Sink does not register it, and a key starting with "//" is
    // ignored. That leaves the misspelt key as the one warning.
    auto loaded = Load(R"({"objects": [{"id": "a", "components": [
        {"type": "Sink", "enabled": false, "zoomValu": 3, "// note": "comments are skipped"}]}]})");
    EXPECT_EQ(loaded.errors, 0);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    ASSERT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_THAT(log.Texts(LogLevel::Warning)[0], HasSubstr("zoomValu"));
    EXPECT_FALSE(loaded.Find("a")->GetComponent<Sink>()->enabled());
}

TEST_F(SceneDataTest, FieldsAreSetInRegistrationOrder) {
    auto loaded =
        Load(R"({"objects": [{"id": "a", "components": [{"type": "Ordered", "alpha": 1, "zeta": 2}]}]})");
    // The JSON lists alpha first, yet zeta is set first. Components can rely on this when one
    // setter needs the result of another.
    EXPECT_EQ(loaded.Find("a")->GetComponent<Ordered>()->order, (std::vector<std::string>{"zeta", "alpha"}));
}

TEST_F(SceneDataTest, EnumsByName) {
    EXPECT_EQ(EnumToString(TileKind::Wheel), "Wheel");
    EXPECT_EQ(EnumFromString<TileKind>("Reactor"), TileKind::Reactor);
    // An unknown name gives an empty optional and not a default value, so the caller can tell it
    // from a real one.
    EXPECT_FALSE(EnumFromString<TileKind>("Casino").has_value());
}

}  // namespace
