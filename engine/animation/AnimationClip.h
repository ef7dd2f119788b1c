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
        : name_(std::move(name)), length_(length), loop_(loop) {}

    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    float length() const { return length_; }
    void SetLength(float l) { length_ = l < 0 ? 0 : l; }
    bool isLooping() const { return loop_; }
    void SetLooping(bool loop) { loop_ = loop; }
    float frameRate() const { return frameRate_; }
    void SetFrameRate(float f) { frameRate_ = f; }

    const std::vector<AnimationEvent>& events() const { return events_; }
    void AddEvent(AnimationEvent e);  // kept ordered by time

    // {"name", "length", "loop", "frameRate", "events": [{"time", "function", "string", "float", "int"}]}.
    // Null with `error` set when malformed.
    static std::shared_ptr<AnimationClip> FromJson(const nlohmann::json& j, std::string* error);

  private:
    std::string name_;
    float length_ = 1;
    bool loop_ = false;
    float frameRate_ = 60;
    std::vector<AnimationEvent> events_;
};

// Mixin for components that take animation events: register a handler per function name; the
// animator on the same object delivers each event to every component with a handler of its name.
class AnimationEventReceiver {
  public:
    virtual ~AnimationEventReceiver() = default;
    using Handler = std::function<void(const AnimationEvent&)>;
    void AddAnimationEventHandler(std::string functionName, Handler handler) {
        handlers_.emplace_back(std::move(functionName), std::move(handler));
    }
    void RemoveAnimationEventHandler(const std::string& functionName) {
        std::erase_if(handlers_, [&](const auto& h) { return h.first == functionName; });
    }
    // True when a handler by the event's name ran.
    bool HandleAnimationEvent(const AnimationEvent& e) const {
        bool handled = false;
        for (const auto& [name, fn] : handlers_)
            if (name == e.functionName && fn) {
                fn(e);
                handled = true;
            }
        return handled;
    }

  private:
    std::vector<std::pair<std::string, Handler>> handlers_;
};

}  // namespace engine
