/*
 * Chooses what one play of a sound asset uses: NextClip draws the clip and GetRandomPitch the
 * pitch, both from a generator the caller owns, so the order of calls affects the numbers drawn.
 * UseLibrary switches between File and the Files list, where null entries are passed over.
 * LastClipIndex is the only state changed here.
 */
#include "services/SoundFileObject.h"

#include <algorithm>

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
    // Looks in both File and Files, whatever UseLibrary says.
    return File == clip || std::find(Files.begin(), Files.end(), clip) != Files.end();
}

float SoundFileObject::GetRandomPitch(std::mt19937& random) const {
    float pitch = StartingPitch;
    if (!IgnoreTimeScale) {
        float scale = engine::Time::timeScale();
        // Stopped time returns before the shift is drawn; otherwise a shift of up to 0.05 could
        // make the pitch non-zero.
        if (scale == 0) return 0;
        pitch *= scale;
    }
    if (PitchShift > 0) {
        std::uniform_real_distribution<float> shift(-PitchShift, PitchShift);
        // With starting pitch 1, time scale 0.5 and PitchShift 0.05, the result lies between 0.45
        // and 0.55.
        return std::clamp(pitch + shift(random), 0.0f, 3.0f);
    }
    return pitch;
}

AudioClipPtr SoundFileObject::NextClip(std::mt19937& random) {
    if (!UseLibrary) return File;
    // Holds indices into Files, not clips: with clips at 0 and 2, null at 1, NeverRepeat set and 2
    // played last, it becomes {0}.
    std::vector<int> present;
    for (int i = 0; i < static_cast<int>(Files.size()); ++i)
        if (Files[i] && !(NeverRepeat && i == LastClipIndex)) present.push_back(i);
    // The only clip may repeat.
    if (present.empty() && LastClipIndex >= 0 && LastClipIndex < static_cast<int>(Files.size()) &&
        Files[LastClipIndex])
        present.push_back(LastClipIndex);
    if (present.empty()) return nullptr;
    // Both bounds are inclusive. The empty test must come first, as 0 - 1 would wrap to a huge
    // size_t.
    std::uniform_int_distribution<size_t> pick(0, present.size() - 1);
    LastClipIndex = present[pick(random)];
    return Files[LastClipIndex];
}

int SoundFileObject::Compare(const SoundFileObject* x, const SoundFileObject* y) const {
    if (!x || !y) return 0;
    return x->SafeName.compare(y->SafeName);
}

}  // namespace vorsk
