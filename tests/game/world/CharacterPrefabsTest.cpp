/*
 * Checks that the character prefabs carry the components, links and animator parameters that the
 * game code relies on. One parameterised test spawns a character, follows its links from the root
 * through the walker to the animator and its graph, and then orders a move and waits for the
 * arrival callback. A separate test covers the spider, whose crack and monster must start switched
 * off. Both capture the log while the prefab is built, so a fault that is only logged fails them
 * too.
 */
#include <gtest/gtest.h>

#include <string>

#include "WorldTestSupport.h"
#include "engine/animation/AnimatorController.h"
#include "engine/particles/ParticleSystem.h"
#include "game/world/CharacterSMBBehaviour.h"
#include "game/world/Spider.h"

using namespace vorsk;

using namespace world_test;

namespace {

// Name and type must both match: a Bool called "Speed" gives false when a Float is asked for. An
// unknown name gives a negative index, which is ruled out before the parameter list is read.
bool HasParameter(const engine::AnimatorController& c, const std::string& name,
                  engine::AnimatorControllerParameterType type) {
    int i = c.FindParameter(name);
    return i >= 0 && c.parameters[i].type == type;
}

class CharacterPrefabsTest : public WorldTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(CharacterPrefabsTest, IsWiredAndWalks) {
    // The capture has to exist before Spawn, or messages logged while the prefab is built would
    // not be counted.
    engine::LogCapture log;
    const std::string path = std::string("Prefabs/Characters/") + GetParam();
    CharacterContext* c = Spawn(path, {-4, 0, 2});
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << log.AllTexts().front();
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);

    // Root: agent, walker, context and a collider on "Characters".
    engine::GameObject& root = c->gameObject();
    EXPECT_EQ(root.layer(), engine::layers::Characters);
    auto* agent = root.GetComponent<engine::NavMeshAgent>();
    auto* walker = root.GetComponent<Walker>();
    ASSERT_TRUE(agent && walker);
    EXPECT_NE(root.GetComponent<engine::Collider>(), nullptr);
    EXPECT_EQ(walker->Agent(), agent);
    EXPECT_EQ(c->Walker(), walker);
    EXPECT_TRUE(agent->isOnNavMesh());

    // Model child: animator and the tool effects' behaviour.
    ASSERT_NE(walker->animator, nullptr);
    engine::GameObject& model = walker->animator->gameObject();
    EXPECT_EQ(model.transform().parent(), &root.transform());
    auto* smb = model.GetComponent<CharacterSMBBehaviour>();
    ASSERT_NE(smb, nullptr);
    EXPECT_EQ(c->SmbBehaviour(), smb);
    EXPECT_EQ(smb->animator.get(), walker->animator.get());
    // An empty list would let the loop below pass without checking an effect.
    ASSERT_FALSE(smb->ShowObjects.empty());
    for (auto& fx : smb->ShowObjects) {
        ASSERT_NE(fx, nullptr);
        EXPECT_FALSE(fx->gameObject().activeSelf());
    }
    EXPECT_FALSE(walker->animator->GetBehaviours<CharacterActionSMB>().empty());

    // The controller speaks the states' vocabulary.
    const engine::AnimatorController* graph = walker->animator->runtimeAnimatorController()->graph();
    ASSERT_NE(graph, nullptr);
    using T = engine::AnimatorControllerParameterType;
    EXPECT_TRUE(HasParameter(*graph, "Speed", T::Float));
    EXPECT_TRUE(HasParameter(*graph, "Sit", T::Bool));
    EXPECT_TRUE(HasParameter(*graph, "Castom", T::Bool));
    EXPECT_TRUE(HasParameter(*graph, "Drag", T::Bool));
    EXPECT_GE(graph->layers[0].FindState("CastomAnimation"), 0);
    bool placeholder = false;
    // Once a clip of this exact name is found the flag stays true, whatever clips follow.
    for (auto& clip : graph->animationClips()) placeholder = placeholder || clip->name() == "IdleCastom";
    EXPECT_TRUE(placeholder);

    int done = 0;
    c->Move({4, 0, -2}, [&](CharacterContext&) { ++done; });
    // The straight line from {-4, 0, 2} to {4, 0, -2} is about 8.9 units long, so arriving within
    // 20 s takes an average of at least 0.45 units per second.
    ASSERT_GT(StepUntil([&] { return done > 0; }, 20), 0);
    EXPECT_LT(Flat(root.transform().position(), {4, 0, -2}), 0.15f);
}

// Each name becomes a test of its own and is appended to the prefab folder's path. A character
// added here has to meet every check above.
INSTANTIATE_TEST_SUITE_P(Characters, CharacterPrefabsTest, ::testing::Values("Worker", "Soldier", "Visitor"));

TEST_F(WorldTest, TheSpiderPrefabIsHiddenWithItsControllers) {
    engine::LogCapture log;
    auto prefab = engine::Resources::Load<engine::Prefab>("Prefabs/Characters/Spider");
    ASSERT_NE(prefab, nullptr);
    auto* spider = engine::Instantiate(*prefab)->GetComponent<Spider>();
    ASSERT_NE(spider, nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    ASSERT_TRUE(spider->Crack && spider->Monster);
    EXPECT_FALSE(spider->Crack->gameObject().activeSelf());
    EXPECT_FALSE(spider->Monster->gameObject().activeSelf());
    const engine::AnimatorController* graph = spider->Monster->runtimeAnimatorController()->graph();
    ASSERT_NE(graph, nullptr);
    // The types matter to the caller: Attack is a Bool that holds until it is cleared, while Dead
    // is a Trigger that is used up when its transition is taken.
    EXPECT_TRUE(HasParameter(*graph, "Attack", engine::AnimatorControllerParameterType::Bool));
    EXPECT_TRUE(HasParameter(*graph, "Dead", engine::AnimatorControllerParameterType::Trigger));
    EXPECT_NE(spider->Crack->runtimeAnimatorController(), nullptr);
}

}  // namespace
