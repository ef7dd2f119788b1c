/*
 * Declares four cheat classes that keep their state in their own fields. They share one pattern:
 * getters read a value, other methods change it, and a listener method takes a callback with a
 * subscribe flag, matching what CheatCallbackList::Handle expects. The classes differ in how a
 * value is addressed: directly, by a string id, or by passing a whole WorkerProfile.
 */
#pragma once
// Demonstration cheat classes: one of every kind of cheat, with no game logic behind them.
#include <map>
#include <string>
#include <vector>

#include "cheats/core/CheatDeclarations.h"
#include "cheats/core/CheatValue.h"
#include "cheats/framework/FrameworkCheats.h"
#include "engine/core/Event.h"

namespace vorsk {

namespace CheatsExamples {

using CheatsFramework::CheatCallbackList;

class CheatsTest {
  public:
    CheatsTest();
    // Takes a float although the target is kept as an int, so a fraction such as 59.5 cannot
    // survive in _targetFrameRate.
    void SetTargetFps(float value);
    float GetTargetFpsNormalized();
    int GetTargetFps();
    void FpsModeListener(CheatCallback callback, bool subscribe);
    void ToggleDevMode();
    bool GetDevMode();
    void DevModeListener(CheatCallback callback, bool subscribe);

    int targetFrameRate() const { return _targetFrameRate; }

  private:
    int _targetFrameRate = 59;
    bool _devMode = false;
    CheatCallbackList _fpsChanged;
    CheatCallbackList _devModeChanged;
};

// Plain data: assigning a field notifies nobody, so code that changes a value must also invoke the
// list beside it.
class UserProfile {
  public:
    float Coins = 999;
    int HardCurrency = 10;
    bool AdsEnabled = true;
    CheatCallbackList CoinsChanged;
    CheatCallbackList HardCurrencyChanged;
    CheatCallbackList AdsChanged;
};

class DemoCheatsUser {
  public:
    float GetCoins();
    void CoinsListener(CheatCallback callback, bool subscribe);
    // Adds a float, while RemoveCoins takes an int: 0.5 can be passed here, but there it would be
    // truncated to 0.
    void AddCoins(float amount);
    void RemoveCoins(int amount);
    void ResetCoins();
    int GetHardCurrency();
    void HardCurrencyListener(CheatCallback callback, bool subscribe);
    void AddHardCurrency(int amount);
    void RemoveHardCurrency(int amount);
    bool GetAdsEnabled();
    void AdsListener(CheatCallback callback, bool subscribe);
    void ToggleAds();

    const UserProfile& profile() const { return _profile; }

  private:
    UserProfile _profile;
};

class DemoCheatsEnumerators {
  public:
    DemoCheatsEnumerators();
    std::vector<std::string> GetTutorialIds();
    int GetPoints(std::string id);
    void ChangePoints(std::string id, int delta);
    std::string GetState(std::string id);
    bool GetAllowed(std::string id);
    void ToggleAllowed(std::string id);
    void TutorialListener(CheatCallback callback, bool subscribe);

  private:
    // The maps below iterate in sorted key order, so any other order of the ids has to be held
    // separately.
    std::vector<std::string> _order;
    std::map<std::string, int> _points;
    std::map<std::string, bool> _allowed;
    std::map<std::string, bool> _complete;
    CheatCallbackList _changed;
};

struct WorkerProfile {
    std::string Name;
    float Efficiency = 0;
    std::string Image;
    std::string Building;
    std::string Ability;
    std::string ToString() const { return Name; }
};

class DemoCheatsWorkers {
  public:
    DemoCheatsWorkers();
    std::vector<WorkerProfile> GetWorkers();
    CheatMessageData GetWorkerInfo(WorkerProfile worker);
    std::string GetWorkerImage(WorkerProfile worker);
    std::string GetEfficiencyText(WorkerProfile worker);
    float GetEfficiency(WorkerProfile worker);
    // The worker arrives by value, so writing to the parameter would alter a copy; a lasting
    // change has to reach the element in _workers.
    void ChangeEfficiency(WorkerProfile worker, float value);
    void EfficiencyListener(WorkerProfile worker, CheatCallback callback, bool subscribe);

  private:
    // A pointer into _workers is good until the vector reallocates, so do not keep one across an
    // insertion.
    WorkerProfile* Find(const std::string& name);
    std::vector<WorkerProfile> _workers;
    std::map<std::string, CheatCallbackList> _changed;
};

}  // namespace CheatsExamples

}  // namespace vorsk
