#include "services/SoundFileObject.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace vorsk {

AudioClipPtr SoundFileObject::GetFirstAvailableFile() const {
    if (!UseLibrary) return File;
    for (const auto& clip : Files)
        if (clip) return clip;
    return nullptr;
}

int SoundFileObject::GetFileCount() const {
    if (!UseLibrary) return File ? 1 : 0;
    return static_cast<int>(
        std::count_if(Files.begin(), Files.end(), [](const AudioClipPtr& c) { return c != nullptr; }));
}

bool SoundFileObject::IsLibraryEmpty() const {
    return GetFileCount() == 0;
}

bool SoundFileObject::HasAudioClip(const AudioClipPtr& clip) const {
    return File == clip || std::find(Files.begin(), Files.end(), clip) != Files.end();
}

float SoundFileObject::GetRandomPitch() const {
    float pitch = StartingPitch;
    if (!IgnoreTimeScale) {
        float scale = engine::Time::timeScale();
        if (scale == 0) return 0;
        pitch *= scale;
    }
    if (PitchShift > 0) return std::clamp(pitch + engine::Random::Range(-PitchShift, PitchShift), 0.0f, 3.0f);
    return pitch;
}

int SoundFileObject::Compare(const SoundFileObject* x, const SoundFileObject* y) const {
    if (!x || !y) return 0;
    return x->SafeName.compare(y->SafeName);
}

}  // namespace vorsk
