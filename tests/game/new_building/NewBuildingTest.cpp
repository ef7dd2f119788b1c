// A building that is one TileType row (TileTypeWithStadium.def) plus data: its configuration
// loads and passes validation, its records save and load again, and a tile view in scene data
// names it and runs its saved state.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Snapshot.h"
#include "game/contracts/TileConfig.h"
#include "game/economy/EconomyTestSupport.h"
#include "game/economy/LoadTileConfigsCommand.h"
#include "game/economy/ProductionData.h"
#include "game/economy/TileView.h"

using namespace vorsk;

using engine::LogLevel;

namespace {

TEST(NewTileTypeTest, TheNewRowIsTheLastTileTypeAndHasItsName) {
    // Values start at 0, so the last row is the count less one. A row added after Stadium would
    // make this fail.
    EXPECT_EQ(static_cast<int32_t>(TileType::Stadium), kTileTypeCount - 1);
    EXPECT_EQ(ToString(TileType::Stadium), "Stadium");
    EXPECT_EQ(engine::EnumFromString<TileType>("Stadium"), TileType::Stadium);
    // The rows before it keep their names and values.
    EXPECT_EQ(ToString(TileType::Reactor), "Reactor");
    EXPECT_EQ(static_cast<int32_t>(TileType::Reactor), 7);
}

TEST(NewTileTypeTest, ValidationAcceptsEveryRowAndNothingPastTheLast) {
    // A raw number to be cast to TileType, and the exact text Problem should give for it. Empty
    // text means the configuration is accepted.
    struct Case {
        int32_t value;
        std::string problem;
    };
    // Both ends of the valid range and the nearest value outside each: 0 and the last row pass,
    // while -1 and the count itself are reported.
    const std::vector<Case> cases = {
        {0, ""},
        {static_cast<int32_t>(TileType::Stadium), ""},
        {kTileTypeCount, "tileType " + std::to_string(kTileTypeCount) + " is not a tile type"},
        {-1, "tileType -1 is not a tile type"},
    };
    for (const auto& c : cases) {
        // The cast lets a number without a row through, and Create still returns a configuration.
        // The range check shows up in Problem.
        auto config = TileConfig::Create(static_cast<TileType>(c.value), "Tile", "", {});
        EXPECT_EQ(config->Problem(), c.problem) << c.value;
    }
}

class NewBuildingTest : public SaveFolderFixture {
  protected:
    void SetUp() override {
        SaveFolderFixture::SetUp();
        // The asset root is shared by the whole process. Tests in this fixture read their
        // configurations and prefabs from their own folder.
        engine::Resources::SetRoot(NEW_BUILDING_ASSETS);
    }
    void TearDown() override {
        // Set back so that tests run later in the same process do not load this fixture's assets.
        engine::Resources::SetRoot({});
        SaveFolderFixture::TearDown();
    }

    // The boot: models from the fixture's configurations, injected with this run's save service,
    // their records loaded.
    std::shared_ptr<ProductionData> Boot() {
        auto production = std::make_shared<ProductionData>();
        auto configs = engine::Resources::LoadAll<TileConfig>(LoadTileConfigsCommand::kFolder);
        // The callback is handed models of both kinds as a common base, so each cast picks out its
        // own kind and gives null for the other. The save service must be in place before the
        // loading loop below. It is read from the fixture on each call, so a Boot after NewRun
        // uses the new run's service.
        LoadTileConfigsCommand::Build(*production, configs, [this](ioc::Injectable& model) {
            if (auto* tile = dynamic_cast<TileModel*>(&model)) tile->savesService = _saves;
            if (auto* upgrade = dynamic_cast<UpgradeModel*>(&model)) upgrade->savesService = _saves;
        });
        for (const auto& tile : production->AllTiles()) {
            tile->LoadSaveData();
            // An upgrade's record is filed under its building's name as well as its own, as in
            // Stadium_stands.data, so the tile passes its name along.
            for (const auto& upgrade : tile->UpgradeModels) upgrade->LoadSaveData(tile->NameBuild());
        }
        return production;
    }
};

TEST_F(NewBuildingTest, ItsConfigurationLoadsAndItsRecordsSaveAndComeBack) {
    auto production = Boot();
    // The message is evaluated just when the check fails, and then there is at least one error, so
    // front() has a text to return.
    EXPECT_EQ(_log.Count(LogLevel::Error), 0) << _log.Texts(LogLevel::Error).front();
    ASSERT_EQ(production->AllTiles().size(), 1u);
    auto stadium = production->GetTile(TileType::Stadium);
    ASSERT_TRUE(stadium);
    EXPECT_EQ(stadium->NameBuild(), "Stadium");
    ASSERT_EQ(stadium->UpgradeModels.size(), 2u);
    // No SaveAll has run yet. Loading without an earlier record already leaves files with the
    // starting values, state 0 and level 0.
    EXPECT_EQ(Read("Stadium.data"), Wrapped("{\"IndexState\":0}"));
    EXPECT_EQ(Read("Stadium_stands.data"), Wrapped("{\"LevelUpgrade\":0}"));
    EXPECT_EQ(engine::Snapshot::Collect()["tiles"][0]["type"], "Stadium");

    stadium->SetCurrentState(TileState::Renovation);
    stadium->UpgradeModels[0]->SetCurrentLevel(3);
    _saves->SaveAll(false);
    // Renovation is written as its number, 2.
    EXPECT_EQ(Read("Stadium.data"), Wrapped("{\"IndexState\":2}"));

    // Starts again with a fresh save service. The models are then rebuilt by Boot, so the values
    // checked below can come from nowhere but the saved files.
    NewRun();
    production = Boot();
    stadium = production->GetTile(TileType::Stadium);
    ASSERT_TRUE(stadium);
    EXPECT_EQ(stadium->CurrentState(), TileState::Renovation);
    EXPECT_EQ(stadium->UpgradeModels[0]->CurrentLevel(), 3);
    // The second upgrade was never changed, so its 0 shows that the level 3 of the first did not
    // spill over to it.
    EXPECT_EQ(stadium->UpgradeModels[1]->CurrentLevel(), 0);
}

TEST_F(NewBuildingTest, ATileViewInSceneDataFindsItAndEntersItsSavedState) {
    {
        // The inner scope lets go of the first run's models before the next run begins. The saved
        // file is all that carries the Renovation state across.
        auto production = Boot();
        production->GetTile(TileType::Stadium)->SetCurrentState(TileState::Renovation);
        _saves->SaveAll(false);
    }
    NewRun();
    auto production = Boot();
    // A shipped building first, so a view that fell back on the first tile would show.
    auto hotelConfig = TileConfig::Create(TileType::Hotel, "Hotel", "", {});
    auto hotel = std::make_shared<TileModel>();
    hotel->SetDefault(*hotelConfig);
    auto stadium = production->GetTile(TileType::Stadium);
    ASSERT_TRUE(stadium);
    // Holds the booted Stadium model itself, not a copy, next to the Hotel. The comparison with
    // the view's model further down is therefore one of identity.
    auto both = std::make_shared<ProductionData>();
    both->AddTile(hotel);
    both->AddTile(stadium);

    engine::Engine engine;
    auto prefab = engine::Resources::Load<engine::Prefab>("Prefabs/StadiumBuilding");
    ASSERT_TRUE(prefab);
    engine::GameObject* building = engine::Instantiate(*prefab);
    ASSERT_NE(building, nullptr);
    auto* view = building->GetComponent<TileView>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->tileType, TileType::Stadium);
    // Has to be set before the step, in which the view looks up its model by tileType and enters
    // the saved state.
    view->ProductionData = both;
    engine.Step();

    EXPECT_EQ(view->TileModel(), stadium);
    ASSERT_NE(view->CurrentState(), nullptr);
    EXPECT_EQ(view->CurrentState()->TileState(), TileState::Renovation);
    // The path is looked up from the building's own transform, so the receiver must sit under a
    // child named Renovation in the prefab.
    EXPECT_TRUE(building->transform().Find("Renovation/Receiver")->gameObject().activeSelf())
        << "the renovation's receiver shows";
    EXPECT_EQ(_log.Count(LogLevel::Error), 0) << _log.Texts(LogLevel::Error).front();
}

}  // namespace
