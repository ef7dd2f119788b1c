#pragma once
// Touches, mouse, wheel and keys as the game reads them during a frame. Events are queued by the
// window loop or an input script and applied at the start of the next frame (FramePhase::Input),
// so a frame sees one consistent state. "Down"/"Up" flags last exactly one frame; a touch that
// began reads Stationary on the next frame unless it moved; an ended touch is gone the frame
// after it reads Ended. A finger or button that already changed phase this frame keeps its later
// events for the next frame, so a fast press and release still shows both.
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Engine;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };
const char* TouchPhaseName(TouchPhase phase);

struct Touch {
    int fingerId = 0;
    Vector2 position{0, 0};       // pixels from the bottom-left corner
    Vector2 deltaPosition{0, 0};  // movement since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

class Input {
  public:
    // Adds the frame hook that applies queued events; also clears any state left from before.
    static void Install(Engine& engine);

    static int touchCount();
    static Touch GetTouch(int index);  // a default touch when out of range
    static const std::vector<Touch>& touches();
    static bool touchSupported();
    static void SetTouchSupported(bool value);
    // Desktop mapping: the left mouse button is also touch 0 (Began on press, Moved while held
    // and moving, Ended on release).
    static bool mouseIsTouch();
    static void SetMouseIsTouch(bool value);

    // 0 left, 1 right, 2 middle.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector3 mousePosition();     // pixels from the bottom-left, z = 0
    static Vector2 mouseScrollDelta();  // y is the wheel, summed over the frame
    // What a window reports for one notch of a mouse wheel, as a phone engine's editor does: with
    // the camera's factors (x 3, x 10) a notch moves the zoom target by 1.8.
    static constexpr float kWheelAxisPerNotch = 0.06f;

    // Key names as text, lower case: "escape", "space", "a", "f1", "left shift", "return", ...
    static bool GetKey(const std::string& name);
    static bool GetKeyDown(const std::string& name);
    static bool GetKeyUp(const std::string& name);
    static bool anyKey();

    // Feeding.
    static void QueueTouch(int fingerId, Vector2 position, TouchPhase phase);
    static void QueueMouseButton(int button, bool down);
    static void QueueMouseMove(Vector2 position);
    static void QueueWheel(float delta);
    static void QueueKey(std::string name, bool down);

    // Applies the queued events as a new frame; the Install hook calls it.
    static void BeginFrame();
    // Forgets every touch, button, key and queued event; keeps the settings (mouse-as-touch,
    // touch supported).
    static void Reset();
};

// The screen in pixels.
class Screen {
  public:
    static int width();
    static int height();
    static void SetSize(int width, int height);  // default 1280×720
    static float dpi();
    static void SetDpi(float dpi);
    // The area not covered by notches or rounded corners; the whole screen unless set.
    static Rect safeArea();
    static void SetSafeArea(Rect area);
    static void ClearSafeArea();
    // Back to 1280×720, default dpi, no safe area.
    static void Reset();
};

}  // namespace engine
