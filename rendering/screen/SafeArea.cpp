/*
 * Fits a UI panel's anchors to the screen's safe area and tells listeners when that area changes.
 * Each Update stores the screen size and calls Refresh, which gets the area from GetSafeArea,
 * corrected for certain device models, and passes it to ApplySafeArea if it differs from the last
 * one applied. Current gives the same corrected area to code that has no panel. SafeAreaSimulator
 * steps the static Sim value on a key in the editor, and ProjectVersionView just removes its
 * object.
 */
#include "rendering/screen/SafeArea.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/RenderPipeline.h"
#include "engine/ui/RectTransform.h"

namespace rendering {

using namespace engine;

bool SafeArea::DebugLog = false;
LumenEventRect SafeArea::UpdateSafe;
SimDevice SafeArea::Sim = SimDevice::None;

const char* SimDeviceName(SimDevice d) {
    switch (d) {
        case SimDevice::None:
            return "None";
        case SimDevice::iPhoneX:
            return "iPhoneX";
        case SimDevice::iPhoneXsMax:
            return "iPhoneXsMax";
        case SimDevice::Pixel3XL_LSL:
            return "Pixel3XL_LSL";
        case SimDevice::Pixel3XL_LSR:
            return "Pixel3XL_LSR";
    }
    // Reached by a value outside the enumerators, such as an integer cast to SimDevice.
    return "None";
}

namespace {
std::string Format(std::string pattern, const std::vector<std::string>& args) {
    for (size_t i = 0; i < args.size(); ++i) {
        std::string key = "{" + std::to_string(i) + "}";
        // The search resumes after the inserted text, so an argument that itself contains its own
        // placeholder cannot loop forever.
        for (size_t at = pattern.find(key); at != std::string::npos;
             at = pattern.find(key, at + args[i].size()))
            pattern.replace(at, key.size(), args[i]);
    }
    return pattern;
}
std::string Num(float v) {
    // std::to_string writes six decimals, so the trailing zeros go first and then a bare point:
    // 12.500000 becomes 12.5, and 44.000000 becomes 44. and then 44. Zeros before the point are
    // kept because the erase stops at the point.
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}
}  // namespace

void SafeArea::Awake() {
    Panel = dynamic_cast<RectTransform*>(&transform());
    if (!Panel) {
        Log::Error("Cannot apply safe area - no RectTransform found on " + gameObject().name());
        // The whole game object goes, not just this component.
        Engine::Get().Destroy(&gameObject());
        return;
    }
    // The first pass comes before detection, so it works on the area as reported. s_width and
    // s_height are still 0 here, and a correction pair scaled by them would give an empty
    // rectangle; the corrected area is applied from the first Update.
    Refresh();
    _problematicAndroidDeviceNsaPair = DetectProblematicAndroidDeviceNsaPair();
}

void SafeArea::Update() {
    // Stored before Refresh because GetSafeArea scales the correction pair by these two values.
    s_height = Screen::height();
    s_width = Screen::width();
    Refresh();
}

void SafeArea::Refresh() {
    Rect r = GetSafeArea();
    if (r != LastSafeArea) ApplySafeArea(r);
}

namespace {
Rect Corrected(const std::optional<NsaPair>& pair, int width, int height) {
    Rect r = Screen::safeArea();
    if (pair) {
        // The pair holds fractions of the screen, portrait first. On a 1080 by 2340 screen the
        // portrait entry of NSA_Pixel3XL_LSL gives (0, 0, 1080, about 2204.8), which leaves a
        // strip of about 135 pixels free at the top.
        const Rect& n = height > width ? (*pair)[0] : (*pair)[1];
        auto w = static_cast<float>(width), h = static_cast<float>(height);
        r = {n.x * w, n.y * h, n.width * w, n.height * h};
    }
    return r;
}
}  // namespace

Rect SafeArea::GetSafeArea() const {
    return Corrected(_problematicAndroidDeviceNsaPair, s_width, s_height);
}

Rect SafeArea::Current() {
    // Worked out again only when the model changes (tests set it), as a probe takes an instance id.
    static std::string model;
    static std::optional<NsaPair> pair;
    // Makes the first call probe whatever the model string is; later calls reuse the stored pair
    // while the model stays the same.
    static bool known = false;
    if (!known || SystemInfo::deviceModel() != model) {
        model = SystemInfo::deviceModel();
        SafeArea probe;
        pair = probe.DetectProblematicAndroidDeviceNsaPair();
        known = true;
    }
    // Uses the live screen size, so a turned screen is picked up even though the pair is cached.
    return Corrected(pair, Screen::width(), Screen::height());
}

// Returns the correction tables for models on a fixed list, or nothing if the reported area is to
// be used. The exact, case-sensitive list is checked first and wins over the looser "s10" search
// below.
std::optional<NsaPair> SafeArea::DetectProblematicAndroidDeviceNsaPair() const {
    const std::string model = SystemInfo::deviceModel();
    static const char* const kExact[] = {"OPPO CPH1909",     "samsung SM-A105F", "samsung SM-G973F",
                                         "samsung SM-G9700", "samsung SM-G9730", "samsung SM-G9750",
                                         "samsung SM-G975U1"};
    for (const char* m : kExact)
        if (model == m) return NSA_Pixel3XL_LSL;
    std::string lower = model;
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold for non-ASCII bytes.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    if (lower.find("s10") != std::string::npos) return NSA_iPhoneX;
    return std::nullopt;
}

void SafeArea::ApplySafeArea(Rect r) {
    // Kept before the Conform flags change r, since Refresh compares it with the unmodified area.
    // Storing the widened rectangle would make that comparison fail and reapply the area every
    // frame.
    LastSafeArea = r;
    auto sw = static_cast<float>(Screen::width()), sh = static_cast<float>(Screen::height());
    // An axis that does not conform spans the full screen, so its anchors come out as 0 and 1 when
    // their Apply flags are on.
    if (!ConformX) {
        r.x = 0;
        r.width = sw;
    }
    if (!ConformY) {
        r.y = 0;
        r.height = sh;
    }
    Vector2 min{r.x, r.y};
    Vector2 max{r.x + r.width, r.y + r.height};
    // A flag left off puts its anchor at 0 (the lower anchors' neutral value, and what the
    // scenes never rely on for the upper ones).
    Vector2 anchorMin{ApplyXLeft ? min.x / sw : 0.0f, ApplyYBottom ? min.y / sh : 0.0f};
    // Anchors are fractions of the screen: a top edge at 2204.8 on a height of 2340 gives about
    // 0.942.
    Vector2 anchorMax{ApplyXRight ? max.x / sw : 0.0f, ApplyYTop ? max.y / sh : 0.0f};
    if (Panel) Panel->SetAnchors(anchorMin, anchorMax);
    // Listeners get the rectangle in pixels, after the Conform flags but without the effect of the
    // Apply flags.
    UpdateSafe.Invoke(r);
    if (DebugLog)
        Log::Info(
            Format("New safe area applied to {0}: x={1}, y={2}, w={3}, h={4} on full extents w={5}, h={6}",
                   {gameObject().name(), Num(r.x), Num(r.y), Num(r.width), Num(r.height),
                    std::to_string(Screen::width()), std::to_string(Screen::height())}));
}

void SafeAreaSimulator::Awake() {
    // Outside the editor this removes the component alone; its game object stays.
    if (!Engine::Get().application().isEditor()) Engine::Get().Destroy(this);
}

void SafeAreaSimulator::Update() {
    // The empty check also protects the indexing of Sims below.
    if (!Input::GetKeyUp(KeySafeArea) || Sims.empty()) return;
    // Advances before use and wraps at the end. With the default five entries the first press
    // selects index 1, and index 4 is followed by 0.
    SimIdx = SimIdx + 1 >= static_cast<int>(Sims.size()) ? 0 : SimIdx + 1;
    SafeArea::Sim = Sims[SimIdx];
    Log::Info(Format("Switched to sim device {0} with debug key '{1}'",
                     {SimDeviceName(SafeArea::Sim), KeySafeArea}));
}

void ProjectVersionView::Awake() {
    // Destroys the whole game object, so other components placed on it go too.
    Engine::Get().Destroy(&gameObject());
}

}  // namespace rendering
