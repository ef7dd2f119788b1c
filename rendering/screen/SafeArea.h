#pragma once
// Keeps a UI panel inside the screen's safe area, correcting the area on devices known to
// report it wrongly; and, in the editor, a key that cycles through simulated devices.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace engine {
class RectTransform;
}

namespace rendering {

using LumenEventRect = engine::Event<engine::Rect>;
using LumenEventFloat = engine::Event<float>;

enum class SimDevice : int { None = 0, iPhoneX = 1, iPhoneXsMax = 2, Pixel3XL_LSL = 3, Pixel3XL_LSR = 4 };
const char* SimDeviceName(SimDevice d);

// Normalised safe areas: element 0 portrait, element 1 landscape.
using NsaPair = std::array<engine::Rect, 2>;

class SafeArea : public engine::Component {
  public:
    engine::RectTransform* Panel = nullptr;
    engine::Rect LastSafeArea{0, 0, 0, 0};
    bool ConformX = true;
    bool ConformY = true;
    bool ApplyXLeft = true;
    bool ApplyXRight = true;
    bool ApplyYTop = true;
    bool ApplyYBottom = true;

    NsaPair NSA_iPhoneX{engine::Rect{0, 0.0418719f, 1, 0.9039409f},
                        engine::Rect{0.0541872f, 0.056f, 0.8916256f, 0.944f}};
    NsaPair NSA_iPhoneXsMax{engine::Rect{0, 0.0379464f, 1, 0.9129464f},
                            engine::Rect{0.0491071f, 0.0507246f, 0.9017857f, 0.9492754f}};
    NsaPair NSA_Pixel3XL_LSL{engine::Rect{0, 0, 1, 0.9422297f}, engine::Rect{0, 0, 0.9422297f, 1}};
    NsaPair NSA_Pixel3XL_LSR{engine::Rect{0, 0, 1, 0.9422297f}, engine::Rect{0.0577703f, 0, 0.9422297f, 1}};

    std::optional<NsaPair> _problematicAndroidDeviceNsaPair;
    int s_height = 0;
    int s_width = 0;

    static bool DebugLog;
    static LumenEventRect UpdateSafe;
    static SimDevice Sim;

    void Awake() override;
    void Update() override;

    void Refresh();
    engine::Rect GetSafeArea() const;
    // What a panel with the default device tables applies on this screen and device now: the
    // reported safe area, corrected on the devices known to report it wrongly. For code that must
    // agree with the panels (the camera's start view).
    static engine::Rect Current();
    std::optional<NsaPair> DetectProblematicAndroidDeviceNsaPair() const;
    void ApplySafeArea(engine::Rect r);
};

class SafeAreaSimulator : public engine::Component {
  public:
    std::string KeySafeArea = "a";
    std::vector<SimDevice> Sims{SimDevice::None, SimDevice::iPhoneX, SimDevice::iPhoneXsMax,
                                SimDevice::Pixel3XL_LSL, SimDevice::Pixel3XL_LSR};
    int SimIdx = 0;

    void Awake() override;
    void Update() override;
};

// Removes itself: no version panel is shown.
class ProjectVersionView : public engine::Component {
  public:
    bool _isActive = true;
    void Awake() override;
};

}  // namespace rendering
