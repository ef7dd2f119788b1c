#include "utilities/AnimationExtensions.h"

engine::Routine AnimationExtensions::WhilePlaying(engine::Ref<engine::AudioSource> audio,
                                                  std::function<void()> audioComplete, std::string clipName) {
    if (clipName.empty() && audio && audio->clip) clipName = audio->clip->name;
    while (audio && audio->isPlaying() && audio->clip && audio->clip->name == clipName) co_await engine::EndOfFrame();
    if (audioComplete) audioComplete();
}
