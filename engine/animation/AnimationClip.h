#pragma once
// Animation clips as the controller sees them: a name, a length, a loop flag and the events
// raised at clip times. Poses are not simulated; a clip is timing only.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class AnimationClip;

struct AnimationEvent {
    float time = 0;            // seconds into the clip
    std::string functionName;  // the handler it calls
    std::string stringParameter;
    float floatParameter = 0;
    int intParameter = 0;
    // Set when delivered.
    const AnimationClip* clip = nullptr;
};

class AnimationClip {
  public:
    AnimationClip() = default;
    AnimationClip(std::string name, float length, bool loop = false)
        : _name(std::move(name)), _length(length), _loop(loop) {}

    const std::string& name() const { return _name; }
    void SetName(std::string n) { _name = std::move(n); }
    float length() const { return _length; }
    void SetLength(float l) { _length = l < 0 ? 0 : l; }
    bool isLooping() const { return _loop; }
    void SetLooping(bool loop) { _loop = loop; }
    float frameRate() const { return _frameRate; }
    void SetFrameRate(float f) { _frameRate = f; }

    const std::vector<AnimationEvent>& events() const { return _events; }
    void AddEvent(AnimationEvent e);  // kept ordered by time

    // {"name", "length", "loop", "frameRate", "events": [{"time", "function", "string", "float", "int"}]}.
    // Null with `error` set when malformed.
    static std::shared_ptr<AnimationClip> FromJson(const nlohmann::json& j, std::string* error);

  private:
    std::string _name;
    float _length = 1;
    bool _loop = false;
    float _frameRate = 60;
    std::vector<AnimationEvent> _events;
};

// Mixin for components that take animation events: register a handler per function name; the
// animator on the same object delivers each event to every component with a handler of its name.
class AnimationEventReceiver {
  public:
    virtual ~AnimationEventReceiver() = default;
    using Handler = std::function<void(const AnimationEvent&)>;
    void AddAnimationEventHandler(std::string functionName, Handler handler) {
        _handlers.emplace_back(std::move(functionName), std::move(handler));
    }
    void RemoveAnimationEventHandler(const std::string& functionName) {
        std::erase_if(_handlers, [&](const auto& h) { return h.first == functionName; });
    }
    // True when a handler by the event's name ran.
    bool HandleAnimationEvent(const AnimationEvent& e) const {
        bool handled = false;
        for (const auto& [name, fn] : _handlers)
            if (name == e.functionName && fn) {
                fn(e);
                handled = true;
            }
        return handled;
    }

  private:
    std::vector<std::pair<std::string, Handler>> _handlers;
};

}  // namespace engine
