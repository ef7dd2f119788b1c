#pragma once
// The legacy animation component: a named clip and a playing flag, no state machine. Kept as
// data for objects that only start or stop a clip.
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class Animation : public Component {
  public:
    std::string clip;                // the default clip's name
    std::vector<std::string> clips;  // every clip it can play
    bool playAutomatically = true;

    bool isPlaying() const { return _playing; }
    const std::string& playingClip() const { return _playingClip; }
    bool Play() { return Play(clip); }
    // False when the clip is unknown (the default clip always counts).
    bool Play(const std::string& name);
    void Stop() {
        _playing = false;
        _playingClip.clear();
    }
    bool IsPlaying(const std::string& name) const { return _playing && _playingClip == name; }

    void OnEnable() override {
        if (playAutomatically && !clip.empty()) Play();
    }
    void OnDisable() override { Stop(); }

  private:
    bool _playing = false;
    std::string _playingClip;
};

}  // namespace engine
