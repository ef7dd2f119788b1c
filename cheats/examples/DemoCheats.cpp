/*
 * Provides four demo cheat classes that keep test data in memory, and declares their methods as
 * cheats. A change writes the data first and then raises the matching event, so that subscribers
 * added through a listener cheat can read the new value from a getter. The declarations at the end
 * tie these parts together by id: a toggle or range names the getter it needs, and an enumerator
 * names the templates to repeat for each element.
 */
#include "cheats/examples/DemoCheats.h"

#include <algorithm>
#include <cmath>

#include "cheats/core/CheatReferences.h"
#include "cheats/core/CheatRegistration.h"
#include "engine/core/Log.h"

namespace vorsk {

namespace CheatsExamples {

// --- system ------------------------------------------------------------------------------------

CheatsTest::CheatsTest() = default;

// Maps a slider position to a whole frame rate from 15 to 120. Input is clamped to 0..1 and the
// fraction is cut off: 0.5 gives 15 + 52.5 = 67.5, stored as 67, while 2 counts as 1 and gives
// 120.
void CheatsTest::SetTargetFps(float value) {
    const float v = std::clamp(value, 0.0f, 1.0f);
    _targetFrameRate = static_cast<int>(15 + (120 - 15) * v);
    _fpsChanged.Invoke();
}
// Reverses SetTargetFps with the same base of 15 and span of 105 (120 - 15), so the two must
// change together. Because of the cut fraction, 67 reads back as 52 / 105, about 0.495, not 0.5.
float CheatsTest::GetTargetFpsNormalized() {
    return (_targetFrameRate - 15) / 105.0f;
}
int CheatsTest::GetTargetFps() {
    return _targetFrameRate;
}
void CheatsTest::FpsModeListener(CheatCallback callback, bool subscribe) {
    _fpsChanged.Handle(callback, subscribe);
}
void CheatsTest::ToggleDevMode() {
    _devMode = !_devMode;
    _devModeChanged.Invoke();
}
bool CheatsTest::GetDevMode() {
    return _devMode;
}
void CheatsTest::DevModeListener(CheatCallback callback, bool subscribe) {
    _devModeChanged.Handle(callback, subscribe);
}

// --- user --------------------------------------------------------------------------------------

float DemoCheatsUser::GetCoins() {
    return _profile.Coins;
}
void DemoCheatsUser::CoinsListener(CheatCallback callback, bool subscribe) {
    _profile.CoinsChanged.Handle(callback, subscribe);
}
// The amount is a float here and an int in RemoveCoins. By the rules of ParamTraits the text "1.5"
// converts for this parameter, while an int parameter rejects it with CheatArgumentError.
void DemoCheatsUser::AddCoins(float amount) {
    _profile.Coins += amount;
    // Raised once the new balance is in place, so listeners that call GetCoins get it; the log
    // line comes after them.
    _profile.CoinsChanged.Invoke();
    engine::Log::Info(
        FormatCheatText("Add test coins amount: {0}, current {1}",
                        {cheats_detail::TextOf(amount), cheats_detail::TextOf(_profile.Coins)}));
}
void DemoCheatsUser::RemoveCoins(int amount) {
    _profile.Coins -= static_cast<float>(amount);
    _profile.CoinsChanged.Invoke();
    engine::Log::Info(FormatCheatText("Remove test coins amount: {0}, current {1}",
                                      {std::to_string(amount), cheats_detail::TextOf(_profile.Coins)}));
}
void DemoCheatsUser::ResetCoins() {
    _profile.Coins = 999;
    _profile.CoinsChanged.Invoke();
}
int DemoCheatsUser::GetHardCurrency() {
    return _profile.HardCurrency;
}
void DemoCheatsUser::HardCurrencyListener(CheatCallback callback, bool subscribe) {
    _profile.HardCurrencyChanged.Handle(callback, subscribe);
}
void DemoCheatsUser::AddHardCurrency(int amount) {
    _profile.HardCurrency += amount;
    _profile.HardCurrencyChanged.Invoke();
    engine::Log::Info(FormatCheatText("Add test hc amount: {0}, current {1}",
                                      {std::to_string(amount), std::to_string(_profile.HardCurrency)}));
}
void DemoCheatsUser::RemoveHardCurrency(int amount) {
    _profile.HardCurrency -= amount;
    _profile.HardCurrencyChanged.Invoke();
    engine::Log::Info(FormatCheatText("Remove test hc amount: {0}, current {1}",
                                      {std::to_string(amount), std::to_string(_profile.HardCurrency)}));
}
bool DemoCheatsUser::GetAdsEnabled() {
    return _profile.AdsEnabled;
}
void DemoCheatsUser::AdsListener(CheatCallback callback, bool subscribe) {
    _profile.AdsChanged.Handle(callback, subscribe);
}
// Flips the state rather than setting it, so a caller that wants a given state has to check
// GetAdsEnabled first.
void DemoCheatsUser::ToggleAds() {
    _profile.AdsEnabled = !_profile.AdsEnabled;
    _profile.AdsChanged.Invoke();
}

// --- tutorials ---------------------------------------------------------------------------------

DemoCheatsEnumerators::DemoCheatsEnumerators() {
    const std::vector<std::pair<std::string, int>> points = {
        {"main_tuto", 10},  {"cheat_tuto", 0},        {"shop_tuto", 3}, {"gacha_tuto", 17},
        {"tiers_tuto", 12}, {"daily_bonus_tuto", 14}, {"vip_tuto", 2}};
    // _order keeps the listed sequence for the enumerator, and the three lookups are filled with
    // the same ids, so an id found in one is found in the others.
    for (const auto& [id, p] : points) {
        _order.push_back(id);
        _points[id] = p;
        _allowed[id] = true;
        // Ten points or more count as complete: main_tuto with 10 does, vip_tuto with 2 does not.
        // ChangePoints alters the points only, not this flag.
        _complete[id] = p >= 10;
    }
}
std::vector<std::string> DemoCheatsEnumerators::GetTutorialIds() {
    return _order;
}
int DemoCheatsEnumerators::GetPoints(std::string id) {
    // The count test comes first because indexing with an unknown id would insert an entry; such
    // an id reads as 0.
    return _points.count(id) ? _points[id] : 0;
}
void DemoCheatsEnumerators::ChangePoints(std::string id, int delta) {
    if (!_points.count(id)) return;
    _points[id] += delta;
    _changed.Invoke();
}
std::string DemoCheatsEnumerators::GetState(std::string id) {
    return _complete.count(id) && _complete[id] ? "<color=green>complete</color>" : "incomlete";
}
bool DemoCheatsEnumerators::GetAllowed(std::string id) {
    return _allowed.count(id) && _allowed[id];
}
void DemoCheatsEnumerators::ToggleAllowed(std::string id) {
    // find reaches the stored flag without creating one, so an unknown id is logged and leaves
    // both data and listeners untouched.
    auto it = _allowed.find(id);
    if (it == _allowed.end()) {
        engine::Log::Info("Test tutorial id " + id + " not found!");
        return;
    }
    it->second = !it->second;
    _changed.Invoke();
}
// One event serves all tutorials, so a change to one id also notifies those who subscribed for
// another.
void DemoCheatsEnumerators::TutorialListener(CheatCallback callback, bool subscribe) {
    _changed.Handle(callback, subscribe);
}

// --- workers -----------------------------------------------------------------------------------

DemoCheatsWorkers::DemoCheatsWorkers() {
    _workers = {{"A. Smith", 70, "Sprites/UI/Portraits/AdrianSmith", "Factory", "Speed"},
                {"A. Tom", 19, "Sprites/UI/Portraits/AnnaTom", "Office", "Income"},
                {"D. Jonson", 100, "Sprites/UI/Portraits/DwightJonson", "Garden", "Cost"}};
}
// Returns a pointer into _workers to the first entry with exactly this name, or null. It stays
// valid only while the vector is not resized or reassigned.
WorkerProfile* DemoCheatsWorkers::Find(const std::string& name) {
    for (auto& w : _workers)
        if (w.Name == name) return &w;
    return nullptr;
}
// Returns copies. The getters and the setter below therefore use only the name of the worker they
// receive and look up the stored entry, so a profile taken earlier still leads to the current
// efficiency.
std::vector<WorkerProfile> DemoCheatsWorkers::GetWorkers() {
    return _workers;
}
CheatMessageData DemoCheatsWorkers::GetWorkerInfo(WorkerProfile worker) {
    const WorkerProfile* w = Find(worker.Name);
    if (!w) return {};
    CheatMessageData data;
    data.Message = FormatCheatText(
        "Worker {0} affects <b>{1}</b> and changes it's <b>{2}</b> with <b>{3}%</b> efficiency.",
        {w->Name, w->Building, w->Ability, cheats_detail::TextOf(w->Efficiency)});
    // The cases exclude each other: exactly 100 is an error, below 20 is a warning, and 20 or 70
    // keeps the default message type.
    if (w->Efficiency == 100) {
        data.Message += "\n<color=red>Worker efficiency cannot be 100%!</color>";
        data.MessageType = CheatMessageTypes::Error;
    } else if (w->Efficiency < 20) {
        data.Message += "\n<color=black>Worker efficiency cannot be lower than 20%!</color>";
        data.MessageType = CheatMessageTypes::Warning;
    }
    return data;
}
std::string DemoCheatsWorkers::GetWorkerImage(WorkerProfile worker) {
    const WorkerProfile* w = Find(worker.Name);
    return w ? w->Image : std::string();
}
std::string DemoCheatsWorkers::GetEfficiencyText(WorkerProfile worker) {
    const WorkerProfile* w = Find(worker.Name);
    return w ? std::to_string(static_cast<int>(std::lround(w->Efficiency))) + "%" : std::string();
}
float DemoCheatsWorkers::GetEfficiency(WorkerProfile worker) {
    const WorkerProfile* w = Find(worker.Name);
    // Scales the stored percentage to the 0..1 range that ChangeEfficiency takes, so 70 reads as
    // 0.7; an unknown worker reads as 0.
    return w ? w->Efficiency / 100.0f : 0.0f;
}
void DemoCheatsWorkers::ChangeEfficiency(WorkerProfile worker, float value) {
    WorkerProfile* w = Find(worker.Name);
    if (!w) return;
    w->Efficiency = value * 100.0f;
    // Events are kept per worker name, so only this worker's listeners are called; the entry is
    // created here if nobody has subscribed yet.
    _changed[w->Name].Invoke();
}
void DemoCheatsWorkers::EfficiencyListener(WorkerProfile worker, CheatCallback callback, bool subscribe) {
    _changed[worker.Name].Handle(callback, subscribe);
}

// --- declarations ------------------------------------------------------------------------------

namespace {
using T = CheatMethodTypes;

// Registration happens while these constants are initialized, in the order they are written.
// Dependencies are resolved within one group, so a cheat and those it names must be given the same
// CheatGroup.
const auto regSystem = RegisterCheatClass<CheatsTest>(CheatOrder::Examples, "CheatsTest", [](auto& c) {
    c.Class(CheatClass("Demo Cheats - System"));
    const CheatGroup g("system_op_group", "System Test");
    // The slider works in 0..1, so it depends on the normalized getter and not on get_fps. Its
    // order of 10 puts it after get_fps with 5, and the cheats without an order come before both.
    c.Method(&CheatsTest::SetTargetFps, g, CheatParams{"value"},
             CheatMethod("fps_slider", "Target FPS", T::Range), CheatDependencies{"get_fps_norm"},
             CheatSortingOrder{10}, CheatQuickAccess{});
    c.Method(&CheatsTest::GetTargetFpsNormalized, g, CheatMethod("get_fps_norm", "Target FPS", T::DataGetter),
             HideCheatView{});
    c.Method(&CheatsTest::GetTargetFps, g, CheatMethod("get_fps", "Target FPS", T::DataGetter),
             CheatDependencies{"fps_mode_listen"}, CheatSortingOrder{5}, CheatQuickAccess{});
    c.Method(&CheatsTest::FpsModeListener, g, CheatParams{"callback", "subscribe"},
             CheatMethod("fps_mode_listen", "", T::Listener));
    c.Method(&CheatsTest::ToggleDevMode, g, CheatMethod("toggle_dev_mode", "Developer Mode", T::Toggle),
             CheatDependencies{"get_dev_mode", "dev_mode_listen"}, CheatQuickAccess{});
    c.Method(&CheatsTest::GetDevMode, g, CheatMethod("get_dev_mode", "", T::DataGetter), HideCheatView{});
    c.Method(&CheatsTest::DevModeListener, g, CheatParams{"callback", "subscribe"},
             CheatMethod("dev_mode_listen", "", T::Listener));
});

// None of these cheats has quick access, so SelectQuickCheatGroups passes over the whole class.
const auto regUser = RegisterCheatClass<DemoCheatsUser>(CheatOrder::Examples, "DemoCheatsUser", [](auto& c) {
    c.Class(CheatClass("Demo Cheats - User"));
    const CheatGroup coins("coins_op_group", "Modify Test Coins");
    const CheatGroup hc("hc_op_group", "Modify Test HC");
    const CheatGroup ads("ads_op_group", "Ads Test");
    c.Method(&DemoCheatsUser::GetCoins, coins,
             CheatMethod("coins_amount", "Test Coins Amount", T::DataGetter),
             CheatDependencies{"coins_listen"}, CheatSortingOrder{0});
    c.Method(&DemoCheatsUser::CoinsListener, coins, CheatParams{"callback", "subscribe"},
             CheatMethod("coins_listen", "Subscribe to coins change", T::Listener));
    // The coins group ends up as coins_listen (-1), coins_amount (0), coins_add (10), coins_remove
    // (20), coins_reset (30).
    c.Method(&DemoCheatsUser::AddCoins, coins, CheatParams{{"amount", "100"}},
             CheatMethod("coins_add", "Add Coins", T::Operation), CheatSortingOrder{10});
    c.Method(&DemoCheatsUser::RemoveCoins, coins, CheatParams{{"amount", "100"}},
             CheatMethod("coins_remove", "Remove Coins", T::Operation), CheatSortingOrder{20});
    c.Method(&DemoCheatsUser::ResetCoins, coins, CheatMethod("coins_reset", "Reset Coins", T::Operation),
             CheatSortingOrder{30});
    c.Method(&DemoCheatsUser::GetHardCurrency, hc, CheatMethod("hc_amount", "Test HC Amount", T::DataGetter),
             CheatDependencies{"hc_listen"}, CheatSortingOrder{0});
    c.Method(&DemoCheatsUser::HardCurrencyListener, hc, CheatParams{"callback", "subscribe"},
             CheatMethod("hc_listen", "Subscribe to hc change", T::Listener));
    c.Method(&DemoCheatsUser::AddHardCurrency, hc, CheatParams{{"amount", "10"}},
             CheatMethod("hc_add", "Add HC", T::Operation), CheatSortingOrder{10});
    c.Method(&DemoCheatsUser::RemoveHardCurrency, hc, CheatParams{{"amount", "10"}},
             CheatMethod("hc_remove", "Remove HC", T::Operation), CheatSortingOrder{20});
    c.Method(&DemoCheatsUser::GetAdsEnabled, ads, CheatMethod("ads_getter", "", T::DataGetter),
             HideCheatView{});
    c.Method(&DemoCheatsUser::AdsListener, ads, CheatParams{"callback", "subscribe"},
             CheatMethod("ads_listen", "Subscribe to ads change", T::Listener));
    c.Method(&DemoCheatsUser::ToggleAds, ads, CheatMethod("ads_toggle", "Ads Enabled", T::Toggle),
             CheatDependencies{"ads_getter", "ads_listen"});
});

const auto regTutorials =
    RegisterCheatClass<DemoCheatsEnumerators>(CheatOrder::Examples, "DemoCheatsEnumerators", [](auto& c) {
        using D = DemoCheatsEnumerators;
        c.Class(CheatClass("Demo Cheats - Tutorials"));
        const CheatGroup g("tuto_op_group", "Tutorials Test");
        // Expands to 7 ids times 4 templates, so 28 copies, followed by the 4 templates
        // themselves. Links run from 0 for main_tuto to 6 for vip_tuto.
        c.Method(
            &D::GetTutorialIds, g, CheatMethod("tuto_enum", "Enum", T::Enumerator), LinkedCheat{},
            CheatDependencies{"tuto_state_getter", "tuto_toggle", "tuto_points_getter", "tuto_points_op"});
        // Expansion formats the name with the element's text, so the copy for main_tuto is called
        // "main_tuto points: ".
        c.Method(&D::GetPoints, g, CheatParams{"id"},
                 CheatMethod("tuto_points_getter", "{0} points: ", T::DataGetter), LinkedCheat{},
                 CheatDependencies{"tuto_listen"}, HideCheatView{});
        c.Method(&D::ChangePoints, g, CheatParams{"id", {"delta", "1"}},
                 CheatMethod("tuto_points_op", "Change points", T::Operation), LinkedCheat{},
                 HideCheatView{});
        c.Method(&D::GetState, g, CheatParams{"id"},
                 CheatMethod("tuto_state_getter", "{0} is ", T::DataGetter), LinkedCheat{}, HideCheatView{});
        // The enumerator does not name this getter; it is copied for each id through tuto_toggle,
        // which lists it as a dependency.
        c.Method(&D::GetAllowed, g, CheatParams{"id"}, CheatMethod("tuto_getter", "", T::DataGetter),
                 HideCheatView{});
        c.Method(&D::ToggleAllowed, g, CheatParams{"id"},
                 CheatMethod("tuto_toggle", "<color=#BEBEBE>Allow tutorial: {0}</color>", T::Toggle),
                 LinkedCheat{}, CheatDependencies{"tuto_getter", "tuto_listen"}, HideCheatView{});
        c.Method(&D::TutorialListener, g, CheatParams{"callback", "subscribe"},
                 CheatMethod("tuto_listen", "Subscribe to tuto change", T::Listener));
    });

const auto regWorkers =
    RegisterCheatClass<DemoCheatsWorkers>(CheatOrder::Examples, "DemoCheatsWorkers", [](auto& c) {
        using D = DemoCheatsWorkers;
        c.Class(CheatClass("Demo Cheats - Workers"));
        const CheatGroup g("test_workers", "Test Workers");
        // Three workers times four templates give 12 copies, and the 4 templates follow them.
        c.Method(&D::GetWorkers, g, CheatMethod("workers_enum", "", T::Enumerator),
                 CheatDependencies{"get_worker_img", "get_worker_info", "get_eff_format", "change_eff"});
        c.Method(&D::GetWorkerInfo, g, CheatParams{"worker"},
                 CheatMethod("get_worker_info", "Worker {0}", T::Message), CheatDependencies{"eff_listen"},
                 HideCheatView{}, LinkedCheat{});
        c.Method(&D::GetWorkerImage, g, CheatParams{"worker"},
                 CheatMethod("get_worker_img", "Worker: {0}", T::ImageGetter), HideCheatView{},
                 LinkedCheat{});
        c.Method(&D::GetEfficiencyText, g, CheatParams{"worker"},
                 CheatMethod("get_eff_format", "Efficiency: ", T::DataGetter),
                 CheatDependencies{"eff_listen"}, HideCheatView{}, LinkedCheat{});
        // Copied for each worker through change_eff, whose slider needs the 0..1 value;
        // get_eff_format supplies the percent text instead.
        c.Method(&D::GetEfficiency, g, CheatParams{"worker"},
                 CheatMethod("get_eff", "Efficiency: ", T::DataGetter), HideCheatView{}, LinkedCheat{});
        c.Method(&D::ChangeEfficiency, g, CheatParams{"worker", "value"},
                 CheatMethod("change_eff", "Change efficiency", T::Range),
                 CheatDependencies{"get_eff", "eff_listen"}, CustomCheatView{"DemoWorkerSliderView"},
                 HideCheatView{}, LinkedCheat{});
        // The worker parameter selects the event, which tuto_listen does without because its event
        // is shared. Three of the enumerator's templates name this listener, so each worker gets
        // three copies of it.
        c.Method(&D::EfficiencyListener, g, CheatParams{"worker", "callback", "subscribe"},
                 CheatMethod("eff_listen", "Change efficiency", T::Listener), HideCheatView{}, LinkedCheat{});
    });
}  // namespace

}  // namespace CheatsExamples

}  // namespace vorsk
