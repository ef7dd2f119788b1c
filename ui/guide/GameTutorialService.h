#pragma once
// The first-minute tutorial: four steps on the Hotel, each ended by the game's own event (the
// Hotel leaves Radiation, leaves SpiderAttack, reaches Upgrade; an upgrade's level rises). The
// current step is the first one not done, so a player who goes ahead is followed. The record
// "Tutorial" is written on every change; a finished or skipped tutorial never starts again.
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Snapshot.h"
#include "game/contracts/TileModel.h"
#include "game/economy/ProductionData.h"
#include "ioc/Inject.h"
#include "persistence/ISaveService.h"
#include "ui/guide/TutorialSteps.h"
#include "ui/tutorial/ITutorialService.h"

namespace vorsk {

class GameTutorialService : public ITutorialService {
  public:
    static constexpr const char* kSaveKey = "Tutorial";

    GameTutorialService();
    ~GameTutorialService() override;
    GameTutorialService(const GameTutorialService&) = delete;
    GameTutorialService& operator=(const GameTutorialService&) = delete;

    ioc::Inject<ISaveService> savesService{"savesService"};
    ioc::Inject<vorsk::ProductionData> ProductionData{"ProductionData"};

    engine::Event<std::string>& OnTutorialBeginEvent() override { return _begin; }
    engine::Event<std::string>& OnTutorialCompleteEvent() override { return _complete; }
    engine::Event<std::string>& OnTutorialAbortEvent() override { return _abort; }
    // Reads the record once and follows the Hotel and every upgrade; the tiles exist from the
    // boot's first command on, so the game scene calls this, not the package.
    void InitializeTutorials() override;
    std::string CurrentTutorialId() const override;
    bool IsRunning() const override { return _running; }
    int TutorialQueueLength() const override { return 0; }
    // Starts (or resumes) the first-minute tutorial: resumed when its record is open, started
    // when there is none and the Hotel is in Radiation; otherwise nothing.
    void TryStartTutorial(const std::string& tutorialId, bool addToQueue) override;
    bool IsRunningAny(const std::vector<std::string>& tutorialIds) override;
    bool IsTutorialDone(const std::string& tutorialId) override;

    // The running step; none when not running.
    std::optional<TutorialStep> CurrentStep() const;
    bool HasRecord() const { return _record.has_value(); }
    // Finished or skipped: it never comes back.
    bool IsEnded() const { return _record && (_record->Finished || _record->Skipped); }
    // Ends it for good.
    void Skip();
    // Any change of the running step (started, advanced, ended).
    engine::Event<>& OnChanged() { return _changed; }

    // The snapshot's "tutorial": {step, done}.
    nlohmann::json ToSnapshot() const;

  private:
    void Follow();
    void Unfollow();
    void Reconcile();
    void OnHotelState(TileState state);
    void OnLevel(size_t index);
    void MarkDone(TutorialStep step);
    void Save();
    void Changed();

    engine::Event<std::string> _begin, _complete, _abort;
    engine::Event<> _changed;
    std::optional<TutorialSaveData> _record;
    bool _initialized = false;
    bool _running = false;
    std::shared_ptr<TileModel> _hotel;
    int _hotelListener = 0;
    struct Followed {
        std::shared_ptr<UpgradeModel> model;
        int listener = 0;
        int32_t level = 0;
    };
    std::vector<Followed> _upgrades;
    std::shared_ptr<ISaveService> _saves;
    engine::SnapshotKey _snapshotKey;
};

}  // namespace vorsk
