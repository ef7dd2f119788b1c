/*
 * Registers the Animation component with its three fields and starts clips by name.
 */
#include "engine/animation/Animation.h"

#include <algorithm>

#include "engine/assets/Registry.h"

namespace engine {

namespace {
const auto reg = RegisterComponent<Animation>("Animation", [](FieldSet<Animation>& f) {
    f.Field("clip", &Animation::clip);
    f.Field("clips", &Animation::clips);
    f.Field("playAutomatically", &Animation::playAutomatically);
});
}  // namespace

bool Animation::Play(const std::string& name) {
    // The default clip passes even when clips does not list it. A refused name leaves the current
    // clip playing.
    if (name.empty() || (name != clip && std::find(clips.begin(), clips.end(), name) == clips.end()))
        return false;
    _playing = true;
    _playingClip = name;
    return true;
}

}  // namespace engine
