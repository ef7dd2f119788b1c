/*
 * Polls playback once per frame and runs the callback when it ends, or without waiting if nothing
 * is playing.
 */
#include "utilities/AnimationExtensions.h"

namespace vorsk {

engine::Routine AnimationExtensions::WhilePlaying(engine::Ref<engine::AudioSource> audio,
                                                  std::function<void()> audioComplete, std::string clipName) {
    // The name is fixed before the first wait, so switching the source to a clip with another name
    // ends the loop even while sound is still playing.
    if (clipName.empty() && audio && audio->clip) clipName = audio->clip->name;
    while (audio && audio->isPlaying() && audio->clip && audio->clip->name == clipName)
        co_await engine::EndOfFrame();
    if (audioComplete) audioComplete();
}

engine::Routine AnimationExtensions::WhilePlaying(engine::Ref<engine::Animation> animation,
                                                  std::function<void()> animationComplete,
                                                  std::string clipName) {
    // A null animation counts as finished, so the callback still runs.
    auto playing = [&] {
        if (!animation) return false;
        return clipName.empty() ? animation->isPlaying() : animation->IsPlaying(clipName);
    };
    while (playing()) co_await engine::EndOfFrame();
    if (animationComplete) animationComplete();
}

}  // namespace vorsk
