/*
 * Buffers input events in one static state and turns them into per-frame touches, buttons, keys,
 * mouse position and scroll. The Queue methods only append events; BeginFrame, run by the hook
 * that Install adds, clears the last frame's flags, replays the queue in order and puts back
 * whatever has to wait a frame. The getters read what that pass left, so they agree with each
 * other until the next one. Screen size, dpi and safe area sit in a separate static state that
 * resetting the input leaves alone.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <memory>
#include <set>
#include <variant>

#include "engine/core/Engine.h"

namespace engine {

namespace {

struct TouchEvent {
    int id;
    Vector2 position;
    TouchPhase phase;
};
struct ButtonEvent {
    int button;
    bool down;
};
struct MoveEvent {
    Vector2 position;
};
struct WheelEvent {
    float delta;
};
struct KeyEvent {
    std::string name;
    bool down;
};
using InputEvent = std::variant<TouchEvent, ButtonEvent, MoveEvent, WheelEvent, KeyEvent>;

struct KeyState {
    bool held = false;
    bool down = false;
    bool up = false;
};

struct State {
    // Settings, kept by Reset.
    bool touchSupported = true;
    bool mouseIsTouch = false;

    std::vector<InputEvent> queue;
    // What the queue leaves behind once applied, so mouse-as-touch knows where the mouse is and
    // whether the left button is held when the events are queued.
    Vector2 queuedMouse{0, 0};
    bool queuedLeftHeld = false;

    // New fingers are appended and ended ones removed at the next BeginFrame, so an index for
    // GetTouch can mean another finger a frame later; fingerId is what stays the same.
    std::vector<Touch> touches;
    // Indexed directly by button number, which QueueMouseButton limits to 0..2 before an event is
    // stored.
    std::array<KeyState, 3> buttons{};
    Vector2 mouse{0, 0};
    Vector2 scroll{0, 0};
    // Keyed by lower-case name: QueueKey and the getters both convert, so lookups ignore case.
    std::map<std::string, KeyState> keys;
};

State& S() {
    static State s;
    return s;
}

std::string Lower(std::string s) {
    // tolower is undefined for negative values other than EOF, so a char above 127 has to pass
    // through unsigned char first.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Null when the finger has no touch. The pointer goes into the touches vector, so adding or
// erasing a touch can invalidate it.
Touch* FindTouch(int id) {
    for (Touch& t : S().touches)
        if (t.fingerId == id) return &t;
    return nullptr;
}

bool Ended(TouchPhase p) {
    return p == TouchPhase::Ended || p == TouchPhase::Canceled;
}

// Applies a press or release unless this frame already saw one for the same key.
bool ApplyKey(KeyState& k, bool down) {
    // Refusing makes BeginFrame queue the event again. Press, release and press within one frame
    // therefore spread over three frames: down, up, down.
    if (k.down || k.up) return false;  // changed this frame already: next frame
    // A repeated press of a held key ends here: it counts as applied but raises no second down
    // flag.
    if (down == k.held) return true;   // no change
    k.held = down;
    (down ? k.down : k.up) = true;
    return true;
}

}  // namespace

const char* TouchPhaseName(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began:
            return "Began";
        case TouchPhase::Moved:
            return "Moved";
        case TouchPhase::Stationary:
            return "Stationary";
        case TouchPhase::Ended:
            return "Ended";
        case TouchPhase::Canceled:
            return "Canceled";
    }
    return "Unknown";
}

void Input::Install(Engine& engine) {
    // Runs even when the hook already exists, so installing again on the same engine still drops
    // old touches and pending events.
    Reset();
    // Once per engine: a second hook would apply two frames' worth of changes per frame. The hook
    // holds the token, so an expired token means that engine and its hook are gone.
    static Engine* installed = nullptr;
    static std::weak_ptr<int> token;
    // The address alone is not enough, since a new engine may be allocated where a destroyed one
    // was.
    if (installed == &engine && !token.expired()) return;
    auto alive = std::make_shared<int>(0);
    token = alive;
    installed = &engine;
    engine.AddPhase(FramePhase::Input, [alive] { Input::BeginFrame(); });
}

void Input::BeginFrame() {
    State& s = S();
    // Touches that ended last frame are gone; the rest are stationary until an event says more.
    s.touches.erase(
        std::remove_if(s.touches.begin(), s.touches.end(), [](const Touch& t) { return Ended(t.phase); }),
        s.touches.end());
    // Positions as the last frame left them. Deltas are taken from these after the whole queue is
    // applied, so moves from x 10 to 14 to 20 in one frame give 10, not 6.
    std::map<int, Vector2> previous;
    for (Touch& t : s.touches) {
        previous[t.fingerId] = t.position;
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {0, 0};
    }
    for (KeyState& b : s.buttons) b.down = b.up = false;
    for (auto& [name, k] : s.keys) k.down = k.up = false;
    s.scroll = {0, 0};

    std::vector<InputEvent> queue;
    queue.swap(s.queue);
    std::vector<InputEvent> later;
    std::set<int> deferredFingers, changedFingers;
    std::set<int> deferredButtons;
    std::set<std::string> deferredKeys;

    for (InputEvent& e : queue) {
        if (auto* te = std::get_if<TouchEvent>(&e)) {
            // A finger that began or ended this frame keeps its later events, in order, for the
            // next frame; so does one whose earlier events were already put off.
            if (deferredFingers.count(te->id) || changedFingers.count(te->id)) {
                deferredFingers.insert(te->id);
                later.push_back(e);
                continue;
            }
            Touch* t = FindTouch(te->id);
            if (te->phase == TouchPhase::Began) {
                // A second Began for a finger already in the list reuses its entry, so no two
                // touches share an id.
                if (!t) {
                    s.touches.push_back({});
                    t = &s.touches.back();
                }
                *t = Touch{te->id, te->position, {0, 0}, TouchPhase::Began};
                // A touch starting now is measured from its own start, so its first frame has a
                // zero delta; its later moves wait for the next frame.
                previous[te->id] = te->position;
                changedFingers.insert(te->id);
            } else if (!t) {
                continue;  // moves and ends of a finger that is not down
            } else if (te->phase == TouchPhase::Moved) {
                t->position = te->position;
                // Compared with the start of the frame, so a move to the same spot stays
                // Stationary. Once set, Moved is not taken back: going away and returning within a
                // frame reads Moved with a zero delta.
                if (t->position != previous[te->id]) t->phase = TouchPhase::Moved;
            } else if (te->phase == TouchPhase::Stationary) {
                t->position = te->position;
            } else {
                // The final position counts too, so an ended touch can still carry a nonzero
                // delta.
                t->position = te->position;
                t->phase = te->phase;
                changedFingers.insert(te->id);
            }
        } else if (auto* be = std::get_if<ButtonEvent>(&e)) {
            // Only the button concerned waits; others carry on. With mouse-as-touch, finger 0's
            // events are put off by the same kind of rule, so a click shows press and Began in one
            // frame, release and Ended in the next.
            if (deferredButtons.count(be->button) || !ApplyKey(s.buttons[be->button], be->down)) {
                deferredButtons.insert(be->button);
                later.push_back(e);
            }
        } else if (auto* me = std::get_if<MoveEvent>(&e)) {
            // Moves are not put off: after press, move and release in one frame, the mouse is
            // already at the new place while the release still waits.
            s.mouse = me->position;
        } else if (auto* we = std::get_if<WheelEvent>(&e)) {
            s.scroll.y += we->delta;
        } else if (auto* ke = std::get_if<KeyEvent>(&e)) {
            if (deferredKeys.count(ke->name) || !ApplyKey(s.keys[ke->name], ke->down)) {
                deferredKeys.insert(ke->name);
                later.push_back(e);
            }
        }
    }
    for (Touch& t : s.touches) {
        auto it = previous.find(t.fingerId);
        if (it != previous.end()) t.deltaPosition = t.position - it->second;
    }
    // Events queued while this ran (none today) stay after the ones put off.
    later.insert(later.end(), s.queue.begin(), s.queue.end());
    s.queue.swap(later);
}

int Input::touchCount() {
    return static_cast<int>(S().touches.size());
}

Touch Input::GetTouch(int index) {
    const auto& t = S().touches;
    if (index < 0 || index >= static_cast<int>(t.size())) return Touch{};
    return t[static_cast<size_t>(index)];
}

const std::vector<Touch>& Input::touches() {
    // A reference to the live list, not a copy; BeginFrame and Reset change it, so it should not
    // be held across frames.
    return S().touches;
}
bool Input::touchSupported() {
    return S().touchSupported;
}
void Input::SetTouchSupported(bool value) {
    S().touchSupported = value;
}
bool Input::mouseIsTouch() {
    return S().mouseIsTouch;
}
void Input::SetMouseIsTouch(bool value) {
    S().mouseIsTouch = value;
}

bool Input::GetMouseButton(int button) {
    return button >= 0 && button < 3 && S().buttons[button].held;
}
bool Input::GetMouseButtonDown(int button) {
    return button >= 0 && button < 3 && S().buttons[button].down;
}
bool Input::GetMouseButtonUp(int button) {
    return button >= 0 && button < 3 && S().buttons[button].up;
}
Vector3 Input::mousePosition() {
    return {S().mouse.x, S().mouse.y, 0};
}
Vector2 Input::mouseScrollDelta() {
    return S().scroll;
}

bool Input::GetKey(const std::string& name) {
    // Uses find rather than the index operator so that asking about a key never pressed adds no
    // entry.
    auto it = S().keys.find(Lower(name));
    return it != S().keys.end() && it->second.held;
}
bool Input::GetKeyDown(const std::string& name) {
    auto it = S().keys.find(Lower(name));
    return it != S().keys.end() && it->second.down;
}
bool Input::GetKeyUp(const std::string& name) {
    auto it = S().keys.find(Lower(name));
    return it != S().keys.end() && it->second.up;
}
// Tests what is held, not what was just pressed, and includes the mouse buttons; touches alone do
// not count.
bool Input::anyKey() {
    for (auto& [n, k] : S().keys)
        if (k.held) return true;
    for (auto& b : S().buttons)
        if (b.held) return true;
    return false;
}

void Input::QueueTouch(int fingerId, Vector2 position, TouchPhase phase) {
    S().queue.push_back(TouchEvent{fingerId, position, phase});
}

void Input::QueueMouseButton(int button, bool down) {
    if (button < 0 || button > 2) return;
    State& s = S();
    s.queue.push_back(ButtonEvent{button, down});
    if (button != 0) return;
    // Only a change of the left button makes a touch, so a repeated press queues no second Began.
    // The position comes from the latest queued move because the applied mouse position lags until
    // BeginFrame.
    if (s.mouseIsTouch && down != s.queuedLeftHeld)
        s.queue.push_back(TouchEvent{0, s.queuedMouse, down ? TouchPhase::Began : TouchPhase::Ended});
    // Tracked even with mouse-as-touch off. If that is switched on during a press, the next moves
    // and the release do queue touch events, but BeginFrame drops them unless finger 0 is down.
    s.queuedLeftHeld = down;
}

void Input::QueueMouseMove(Vector2 position) {
    State& s = S();
    s.queue.push_back(MoveEvent{position});
    s.queuedMouse = position;
    if (s.mouseIsTouch && s.queuedLeftHeld) s.queue.push_back(TouchEvent{0, position, TouchPhase::Moved});
}

void Input::QueueWheel(float delta) {
    S().queue.push_back(WheelEvent{delta});
}

void Input::QueueKey(std::string name, bool down) {
    S().queue.push_back(KeyEvent{Lower(std::move(name)), down});
}

void Input::Reset() {
    State& s = S();
    // The whole state is replaced below, so a setting that must survive has to be saved here and
    // put back afterwards.
    bool supported = s.touchSupported, mouseTouch = s.mouseIsTouch;
    s = State{};
    s.touchSupported = supported;
    s.mouseIsTouch = mouseTouch;
}

// Screen.

namespace {
struct ScreenState {
    int width = 1280;
    int height = 720;
    float dpi = 96.0f;
    bool hasSafeArea = false;
    Rect safeArea;
};
ScreenState& Scr() {
    static ScreenState s;
    return s;
}
}  // namespace

int Screen::width() {
    return Scr().width;
}
int Screen::height() {
    return Scr().height;
}
void Screen::SetSize(int width, int height) {
    // Each side is at least one pixel, so callers can divide by it: a size of 0 x -5 is kept as 1
    // x 1.
    Scr().width = std::max(1, width);
    Scr().height = std::max(1, height);
}
float Screen::dpi() {
    return Scr().dpi;
}
void Screen::SetDpi(float dpi) {
    Scr().dpi = dpi;
}
Rect Screen::safeArea() {
    const ScreenState& s = Scr();
    // A set area is returned as given and does not follow later size changes; the fallback below
    // is computed from the current size on each call.
    if (s.hasSafeArea) return s.safeArea;
    return Rect{0, 0, static_cast<float>(s.width), static_cast<float>(s.height)};
}
void Screen::SetSafeArea(Rect area) {
    Scr().hasSafeArea = true;
    Scr().safeArea = area;
}
void Screen::ClearSafeArea() {
    Scr().hasSafeArea = false;
}
void Screen::Reset() {
    Scr() = ScreenState{};
}

}  // namespace engine
