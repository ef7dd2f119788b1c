#pragma once
// A sound effect or a library of variants, authored as a configuration asset.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/assets/ConfigAsset.h"
#include "services/SoundTypes.h"

namespace vorsk {

class SoundFileObject : public engine::ConfigAsset {
  public:
    AudioClipPtr File;
    std::vector<AudioClipPtr> Files;
    bool UseLibrary = false;  // use Files instead of File
    bool NeverRepeat = false;
    int32_t LastClipIndex = -1;

    std::string Category;
    float RelativeVolume = 1;
    vorsk::Priority Priority = vorsk::Priority::Default;
    float StartingPitch = 1;
    float PitchShift = 0.05f;
    float Delay = 0;  // seconds
    bool IgnoreTimeScale = false;

    vorsk::FadeMode FadeMode = vorsk::FadeMode::None;
    float FadeInDuration = 0, FadeOutDuration = 0, ClipStartPosition = 0, ClipEndPosition = 0;

    bool BypassEffects = false, BypassListenerEffects = false, BypassReverbZones = false;
    std::string SafeName;

    SoundChorus ChorusFilter;
    SoundDistortion DistortionFilter;
    SoundEcho EchoFilter;
    SoundLowPass LowPassFilter;
    SoundHighPass HighPassFilter;
    SoundReverb ReverbFilter;

    void Initialize() { LastClipIndex = -1; }
    const AudioClipPtr& GetFile() const { return File; }
    const std::vector<AudioClipPtr>& GetFiles() const { return Files; }
    bool UsingLibrary() const { return UseLibrary; }

    AudioClipPtr GetFirstAvailableFile() const;
    int GetFileCount() const;
    bool IsLibraryEmpty() const;
    bool HasAudioClip(const AudioClipPtr& clip) const;
    // The pitch for one play: the starting pitch scaled by game time (unless ignored), plus a
    // random shift within ±PitchShift, kept within 0..3. The sound service passes its own random
    // source, so a seeded game draws the same numbers whether sound plays or not.
    float GetRandomPitch(std::mt19937& random) const;
    // The clip for one play: File, or a random present clip of Files; with NeverRepeat never the
    // last one (LastClipIndex) when there is another. Null when there is none.
    AudioClipPtr NextClip(std::mt19937& random);

    // Ordinal order of SafeName; 0 when either is missing.
    int Compare(const SoundFileObject* x, const SoundFileObject* y) const;
};

class SoundFileMusicObject : public SoundFileObject {
  public:
    bool ClampToLoopPoints = false;
    vorsk::LoopMode LoopMode = vorsk::LoopMode::Looping;
    float LoopStart = 0, LoopEnd = 0;
    int32_t Bpm = 120;
    AudioClipPtr CachedFile;
    std::string FileExtension;
};

}  // namespace vorsk
