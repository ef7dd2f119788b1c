/*
 * Keeps the progress of a single tutorial as a bit mask in a saved record and advances it from
 * model notifications, not from the UI. InitializeTutorials loads the record and subscribes to the
 * Hotel and the upgrades; their callbacks end in MarkDone, which sets a bit, saves and raises
 * events. TryStartTutorial and Skip open and close the run from outside. Whether it is running
 * lives in memory only, so an open record has to be resumed through TryStartTutorial after a
 * restart.
 */
#include "ui/guide/GameTutorialService.h"

#include "engine/core/Log.h"

namespace vorsk {

GameTutorialService::GameTutorialService() : _snapshotKey("tutorial", [this] { return ToSnapshot(); }) {}

GameTutorialService::~GameTutorialService() {
    Unfollow();
}

void GameTutorialService::InitializeTutorials() {
    // A second pass would subscribe to every model again.
    if (_initialized) return;
    _initialized = true;
    _saves = savesService.ptr();
    std::optional<TutorialSaveData> loaded;
    // When nothing loads, _record stays empty, which TryStartTutorial reads as "never started".
    if (_saves && _saves->TryToLoad(kSaveKey, loaded, false, ".data")) _record = loaded;
    Follow();
}

void GameTutorialService::Follow() {
    auto tiles = ProductionData.ptr();
    if (!tiles) {
        engine::Log::Error("GameTutorialService: no ProductionData; the tutorial cannot follow the game");
        return;
    }
    for (const auto& tile : tiles->AllTiles()) {
        if (!tile) continue;
        for (const auto& upgrade : tile->UpgradeModels) {
            if (!upgrade) continue;
            size_t index = _upgrades.size();
            // The level at this moment is the baseline, so upgrades bought before don't count as a
            // rise.
            _upgrades.push_back({upgrade, 0, upgrade->CurrentLevel()});
            _upgrades.back().listener = upgrade->Update().Add([this, index](const std::string& what) {
                if (what == "CurrentLevel") OnLevel(index);
            });
        }
    }
    _hotel = tiles->GetTile(TileType::Hotel);
    if (!_hotel) {
        engine::Log::Error("GameTutorialService: there is no Hotel; the tutorial does not start");
        return;
    }
    _hotelListener = _hotel->Update().Add([this](const std::string& what) {
        if (what == "CurrentState" && _hotel) OnHotelState(_hotel->CurrentState());
    });
    // An ended record is left alone, so a Hotel behind its record can't reopen a finished
    // tutorial.
    if (_record && !IsEnded()) Reconcile();
}

void GameTutorialService::Reconcile() {
    // The Hotel's steps follow its saved state both ways: its record may be older than this one
    // (written at the last save-all, this one at every change), and then those steps are to do
    // again; a state saved past the record (a crash in between) counts as done.
    const int reached = static_cast<int>(_hotel->CurrentState());
    // Only the BuyUpgrade bit is carried over, as the Hotel's state says nothing about it. The
    // loop rebuilds the others: a state of value 1 sets bit 0 alone, and further Hotel bits in the
    // record are dropped.
    int32_t bits = _record->DoneSteps & (1 << static_cast<int>(TutorialStep::BuyUpgrade));
    for (int i = 0; i <= static_cast<int>(TutorialStep::RenovateHotel); ++i)
        if (i < reached) bits |= 1 << i;
    if (bits == _record->DoneSteps) return;
    _record->DoneSteps = bits;
    // No completion event is raised here, since the tutorial can't be running yet during
    // initialization.
    if (!_record->FirstOpenStep()) _record->Finished = true;
    Save();
}

void GameTutorialService::Unfollow() {
    if (_hotel && _hotelListener) _hotel->Update().Remove(_hotelListener);
    _hotelListener = 0;
    for (auto& f : _upgrades)
        if (f.model && f.listener) f.model->Update().Remove(f.listener);
    _upgrades.clear();
}

void GameTutorialService::OnHotelState(TileState state) {
    // The states come in order: being in state n means the first n steps are behind.
    const int reached = static_cast<int>(state);
    // Going through all earlier steps also covers a state that was jumped over; MarkDone ignores
    // those already done, so repeats cause no save or event.
    for (int i = 0; i < reached && i <= static_cast<int>(TutorialStep::RenovateHotel); ++i)
        MarkDone(static_cast<TutorialStep>(i));
}

void GameTutorialService::OnLevel(size_t index) {
    if (index >= _upgrades.size()) return;
    Followed& f = _upgrades[index];
    const int32_t level = f.model ? f.model->CurrentLevel() : f.level;
    const bool rose = level > f.level;
    // The level is stored on a drop as well, so 3 to 1 and then to 2 counts as a rise.
    f.level = level;
    if (rose) MarkDone(TutorialStep::BuyUpgrade);
}

// Steps are also recorded while the tutorial isn't running, provided its record is open; only the
// completion event depends on _running.
void GameTutorialService::MarkDone(TutorialStep step) {
    // Before the first start there is no record, and nothing is followed into one.
    if (!_record || IsEnded() || _record->IsDone(step)) return;
    _record->DoneSteps |= 1 << static_cast<int>(step);
    if (!_record->FirstOpenStep()) {
        _record->Finished = true;
        Save();
        if (_running) {
            // Cleared before the event, so that handlers asking IsRunning get false.
            _running = false;
            _complete.Invoke(kFirstMinuteTutorial);
        }
        engine::Log::Info("Tutorial: finished");
    } else {
        Save();
        if (_running) engine::Log::Info(std::string("Tutorial: step ") + ToString(*_record->FirstOpenStep()));
    }
    Changed();
}

std::string GameTutorialService::CurrentTutorialId() const {
    return _running ? kFirstMinuteTutorial : "";
}

void GameTutorialService::TryStartTutorial(const std::string& tutorialId, bool) {
    if (tutorialId != kFirstMinuteTutorial) {
        engine::Log::Warning("GameTutorialService: no tutorial '" + tutorialId + "'");
        return;
    }
    if (!_initialized) InitializeTutorials();
    if (_running || IsEnded()) return;
    if (!_record) {
        // Without a record only a Hotel still in Radiation qualifies, so a game already past that
        // point gets no tutorial.
        if (!_hotel || _hotel->CurrentState() != TileState::Radiation) return;
        _record = TutorialSaveData{};
    }
    _running = true;
    Save();
    // The dereference needs an open step: MarkDone and Reconcile set Finished along with the last
    // bit, and an ended record has returned above.
    engine::Log::Info(std::string("Tutorial: step ") + ToString(*_record->FirstOpenStep()));
    _begin.Invoke(kFirstMinuteTutorial);
    Changed();
}

bool GameTutorialService::IsRunningAny(const std::vector<std::string>& tutorialIds) {
    if (!_running) return false;
    for (const auto& id : tutorialIds)
        if (id == kFirstMinuteTutorial) return true;
    return false;
}

// A skipped tutorial counts as done too.
bool GameTutorialService::IsTutorialDone(const std::string& tutorialId) {
    return tutorialId == kFirstMinuteTutorial && IsEnded();
}

std::optional<TutorialStep> GameTutorialService::CurrentStep() const {
    if (!_running || !_record) return std::nullopt;
    return _record->FirstOpenStep();
}

void GameTutorialService::Skip() {
    if (IsEnded()) return;
    // Skipping before the first start creates a record, because otherwise there would be nothing
    // to save the choice in.
    if (!_record) _record = TutorialSaveData{};
    _record->Skipped = true;
    const bool wasRunning = _running;
    _running = false;
    Save();
    engine::Log::Info("Tutorial: skipped");
    // Abort is raised only if a run was under way; OnChanged fires either way.
    if (wasRunning) _abort.Invoke(kFirstMinuteTutorial);
    Changed();
}

void GameTutorialService::Save() {
    // Without a save service progress is kept in memory only.
    if (_saves && _record) _saves->Save(*_record, kSaveKey, false, ".data");
}

void GameTutorialService::Changed() {
    _changed.Invoke();
}

nlohmann::json GameTutorialService::ToSnapshot() const {
    auto step = CurrentStep();
    // A null step with done false means not running yet; with done true it means finished or
    // skipped.
    return {{"step", step ? nlohmann::json(ToString(*step)) : nlohmann::json(nullptr)}, {"done", IsEnded()}};
}

}  // namespace vorsk
