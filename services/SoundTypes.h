/*
 * Defines plain values with no behaviour. Every filter struct starts with Enabled false and its
 * numbers at zero, so a filter has to be switched on explicitly. SoundFileObject holds one of
 * each.
 */
#pragma once
// Sound data shared by the sound service and the sound file assets.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/Audio.h"

namespace vorsk {

enum class FadeMode : int32_t { None = 0, FadeIn = 1, FadeOut = 2, FadeInAndOut = 3 };
enum class LoopMode : int32_t { NoLooping = 0, Looping = 1, LoopWithLoopPoints = 2 };
// Spam is 256, one more than a byte can hold, so do not narrow the underlying type.
enum class Priority : int32_t { Music = 0, High = 64, Default = 128, Low = 192, Spam = 256 };

// Numbered by position, from Off at 0 to User at 7; inserting a preset in the middle shifts the
// later ones.
enum class AudioReverbPreset : int32_t { Off = 0, Generic, Room, Hall, Cave, Arena, Underwater, User };

// Clips and sources are the engine's; a null clip pointer is a missing clip.
using AudioClipPtr = std::shared_ptr<engine::AudioClip>;
using SoundSourcePtr = std::shared_ptr<engine::AudioSource>;

struct SoundChorus {
    bool Enabled = false;
    float DryMix = 0, WetMix1 = 0, WetMix2 = 0, WetMix3 = 0, Delay = 0, Rate = 0, Depth = 0;
};
struct SoundDistortion {
    bool Enabled = false;
    float DistortionLevel = 0;
};
// WetMix comes before DryMix, the reverse of SoundChorus, which matters when filling the struct by
// position.
struct SoundEcho {
    bool Enabled = false;
    float Delay = 0, DecayRatio = 0, WetMix = 0, DryMix = 0;
};
struct SoundLowPass {
    bool Enabled = false;
    float CutoffFrequency = 0, LowpassResonanceQ = 0;
};
struct SoundHighPass {
    bool Enabled = false;
    float CutoffFrequency = 0, HighpassResonanceQ = 0;
};
struct SoundReverb {
    bool Enabled = false;
    AudioReverbPreset ReverbPreset = AudioReverbPreset::Off;
    float DryLevel = 0, Room = 0, RoomHF = 0, RoomLF = 0, DecayTime = 0, DecayHFRatio = 0,
          ReflectionsLevel = 0, ReflectionsDelay = 0, ReverbLevel = 0, ReverbDelay = 0, HFReference = 0,
          LFReference = 0, Diffusion = 0, Density = 0;
};

}  // namespace vorsk
