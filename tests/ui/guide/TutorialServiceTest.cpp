// The first-minute tutorial's progress and its record: each step ends on the game's own event,
// the current step is the first one not done, and a restart resumes where the record says.
#include "ui/guide/GameTutorialService.h"

#include <memory>
#include <optional>

#include "game/economy/EconomyTestSupport.h"
#include "game/economy/LoadSavesCommand.h"
#include "game/economy/LoadTileConfigsCommand.h"

namespace {

// Every launch in a test works on the same save folder from the base fixture, so what one launch
// writes is what the next one reads.
class TutorialServiceTest : public SaveFolderFixture {
  public:
    // The reference belongs to the current _production, which Launch replaces. Fetch the model
    // again after a launch and do not hold on to it.
    TileModel& Hotel() { return *_production->GetTile(TileType::Hotel); }
    UpgradeModel& Upgrade(TileType type) { return *_production->GetTile(type)->UpgradeModels[0]; }

  protected:
    void SetUp() override {
        SaveFolderFixture::SetUp();
        Launch();
    }

    // One launch: the tile models and a tutorial service over the same save folder.
    void Launch() {
        // The old service goes first, before the models it was given are replaced.
        _tutorial.reset();
        _production = std::make_shared<ProductionData>();
        NewRun();
        std::vector<std::shared_ptr<TileConfig>> configs = {
            TileConfig::Create(TileType::Hotel, "Hotel", "",
                               {UpgradeConfig("lobby", "Lobby", 100, "", "", 3, true)}),
            TileConfig::Create(TileType::Reactor, "Reactor", "",
                               {UpgradeConfig("core", "Core", 100, "", "", 3, true)}),
        };
        // Stands in for the injection the game would do: each model built is handed to this
        // callback, which gives tiles and upgrades their saves service. That has to happen before
        // LoadSavesCommand runs on them.
        LoadTileConfigsCommand::Build(*_production, configs, [this](ioc::Injectable& model) {
            if (auto* tile = dynamic_cast<TileModel*>(&model)) tile->savesService = _saves;
            if (auto* upgrade = dynamic_cast<UpgradeModel*>(&model)) upgrade->savesService = _saves;
        });
        // Saved states are loaded before the tutorial is initialised, so the tutorial sees the
        // Hotel as the record left it and not in its default state.
        LoadSavesCommand::Load(*_production);
        _tutorial = std::make_unique<GameTutorialService>();
        _tutorial->savesService = _saves;
        _tutorial->ProductionData = _production;
        _tutorial->InitializeTutorials();
    }
    // Kept apart from Launch so that a test can look at the service, or move the Hotel, before the
    // tutorial is started.
    void Start() { _tutorial->TryStartTutorial(kFirstMinuteTutorial, false); }
    std::optional<TutorialStep> Step() const { return _tutorial->CurrentStep(); }
    bool Recorded() const { return Exists("Tutorial.data"); }

    std::shared_ptr<ProductionData> _production;
    std::unique_ptr<GameTutorialService> _tutorial;
};

TEST_F(TutorialServiceTest, AFreshGameStartsAtCleanHotelAndEachStepEndsOnTheGamesOwnEvent) {
    EXPECT_FALSE(_tutorial->IsRunning());
    EXPECT_FALSE(Recorded()) << "nothing is written before the tutorial starts";
    Start();
    ASSERT_TRUE(_tutorial->IsRunning());
    EXPECT_EQ(Step(), TutorialStep::CleanHotel);
    EXPECT_TRUE(Recorded()) << "the start is a change, and every change is saved";
    // The rows run in order and build on each other, since each act moves the same Hotel one state
    // further. The last one leaves no step open, so CurrentStep is empty.
    const struct {
        std::function<void(TutorialServiceTest&)> act;
        std::optional<TutorialStep> next;
    } cases[] = {
        {[](auto& t) { t.Hotel().SetCurrentState(TileState::SpiderAttack); }, TutorialStep::FightSpiders},
        {[](auto& t) { t.Hotel().SetCurrentState(TileState::Renovation); }, TutorialStep::RenovateHotel},
        {[](auto& t) { t.Hotel().SetCurrentState(TileState::Upgrade); }, TutorialStep::BuyUpgrade},
        {[](auto& t) { t.Upgrade(TileType::Hotel).SetCurrentLevel(1); }, std::nullopt},
    };
    int completed = 0;
    // Added after the start but before the acts, so it counts the single completion caused by the
    // last row.
    _tutorial->OnTutorialCompleteEvent().Add([&](const std::string& id) {
        EXPECT_EQ(id, kFirstMinuteTutorial);
        ++completed;
    });
    for (const auto& c : cases) {
        c.act(*this);
        EXPECT_EQ(Step(), c.next);
    }
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(_tutorial->IsRunning());
    EXPECT_TRUE(_tutorial->IsTutorialDone(kFirstMinuteTutorial));
    EXPECT_EQ(_tutorial->ToSnapshot(), (nlohmann::json{{"step", nullptr}, {"done", true}}));
}

TEST_F(TutorialServiceTest, ARestartResumesAtTheFirstStepNotDoneAndAFinishedTutorialStaysDone) {
    Start();
    Hotel().SetCurrentState(TileState::SpiderAttack);
    Hotel().SetCurrentState(TileState::Renovation);
    _saves->SaveAll(false);  // the quit writes the Hotel
    Launch();
    EXPECT_EQ(Hotel().CurrentState(), TileState::Renovation);
    EXPECT_FALSE(_tutorial->IsRunning()) << "it runs once the game scene starts it";
    Start();
    EXPECT_EQ(Step(), TutorialStep::RenovateHotel) << "resumed even though the Hotel is past Radiation";
    Hotel().SetCurrentState(TileState::Upgrade);
    Upgrade(TileType::Hotel).SetCurrentLevel(1);
    // No SaveAll comes before this launch, so the finished tutorial has to be known from its own
    // record and not worked out from the Hotel's saved state.
    Launch();
    Start();
    EXPECT_FALSE(_tutorial->IsRunning());
    EXPECT_TRUE(_tutorial->IsTutorialDone(kFirstMinuteTutorial));
    EXPECT_EQ(_tutorial->ToSnapshot(), (nlohmann::json{{"step", nullptr}, {"done", true}}));
}

// The tutorial's record is written at each change, but the Hotel only by SaveAll, so after a quit
// without saving the two can disagree. The Hotel's state wins: the record says FightSpiders, the
// Hotel is in Radiation, and the step is CleanHotel.
TEST_F(TutorialServiceTest, AHotelSavedBeforeTheTutorialIsFollowedOnTheNextLaunch) {
    Start();
    _saves->SaveAll(false);  // the Hotel is saved in Radiation
    Hotel().SetCurrentState(TileState::SpiderAttack);
    EXPECT_EQ(Step(), TutorialStep::FightSpiders);
    Launch();  // no save-all since: the Hotel is back in Radiation
    Start();
    EXPECT_EQ(Hotel().CurrentState(), TileState::Radiation);
    EXPECT_EQ(Step(), TutorialStep::CleanHotel) << "the step the game is at, not the one the record had";
}

TEST_F(TutorialServiceTest, SkipEndsItForGood) {
    Start();
    int aborted = 0;
    _tutorial->OnTutorialAbortEvent().Add([&](const std::string&) { ++aborted; });
    // Skipping raises the abort event. The tutorial still counts as done afterwards, so a later
    // launch does not offer it again.
    _tutorial->Skip();
    EXPECT_EQ(aborted, 1);
    EXPECT_FALSE(_tutorial->IsRunning());
    Launch();
    Start();
    EXPECT_FALSE(_tutorial->IsRunning());
    EXPECT_TRUE(_tutorial->IsTutorialDone(kFirstMinuteTutorial));
    Hotel().SetCurrentState(TileState::SpiderAttack);
    EXPECT_EQ(Step(), std::nullopt) << "a skipped tutorial follows nothing";
}

TEST_F(TutorialServiceTest, APlayerWhoGoesAheadIsFollowedNotBlocked) {
    Start();
    // An upgrade bought on another building before the Hotel is cleaned: the buying step is done,
    // the current one is still the first not done.
    Upgrade(TileType::Reactor).SetCurrentLevel(1);
    EXPECT_EQ(Step(), TutorialStep::CleanHotel);
    // A level that does not rise is no purchase.
    Upgrade(TileType::Hotel).SetCurrentLevel(0);
    Hotel().SetCurrentState(TileState::SpiderAttack);
    Hotel().SetCurrentState(TileState::Renovation);
    EXPECT_EQ(Step(), TutorialStep::RenovateHotel);
    // Reopening the Hotel would normally make BuyUpgrade the current step. The Reactor purchase
    // has already met it, so the tutorial finishes here without a Hotel upgrade.
    Hotel().SetCurrentState(TileState::Upgrade);
    EXPECT_TRUE(_tutorial->IsTutorialDone(kFirstMinuteTutorial)) << "nothing is left once the Hotel reopens";
}

TEST_F(TutorialServiceTest, ItStartsOnlyWithoutARecordAndWithTheHotelInRadiation) {
    Hotel().SetCurrentState(TileState::SpiderAttack);
    Start();
    EXPECT_FALSE(_tutorial->IsRunning()) << "a player past the first state is no new player";
    EXPECT_FALSE(Recorded());
    // The step is null here just as in a finished tutorial; only the done flag tells "never
    // started" from "completed".
    EXPECT_EQ(_tutorial->ToSnapshot(), (nlohmann::json{{"step", nullptr}, {"done", false}}));
    // An unknown tutorial id starts nothing.
    _tutorial->TryStartTutorial("Another", false);
    EXPECT_FALSE(_tutorial->IsRunning());
}

}  // namespace
