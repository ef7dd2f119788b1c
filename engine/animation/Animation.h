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

    bool isPlaying() const { return playing_; }
    const std::string& playingClip() const { return playingClip_; }
    bool Play() { return Play(clip); }
    // False when the clip is unknown (the default clip always counts).
    bool Play(const std::string& name);
    void Stop() {
        playing_ = false;
        playingClip_.clear();
    }
    bool IsPlaying(const std::string& name) const { return playing_ && playingClip_ == name; }

    void OnEnable() override {
        if (playAutomatically && !clip.empty()) Play();
    }
    void OnDisable() override { Stop(); }

  private:
    bool playing_ = false;
    std::string playingClip_;
};

}  // namespace engine
