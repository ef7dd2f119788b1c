// Sound assets as configuration data: { "type": "SoundFileObject", "File": "Audio/Click", ... }.
#include "engine/assets/Registry.h"
#include "services/SoundFileObject.h"

namespace vorsk {

namespace {

// Registration happens while this constant is initialised, so this source file must be linked into
// the program for the names to be registered. Constants in one source file are initialised from
// top to bottom: the enums come first, then the structs, then the assets that have fields of those
// types. Keep that order when adding a type.
const bool kFadeMode = engine::RegisterEnum<FadeMode>("FadeMode", {{"None", FadeMode::None},
                                                                   {"FadeIn", FadeMode::FadeIn},
                                                                   {"FadeOut", FadeMode::FadeOut},
                                                                   {"FadeInAndOut", FadeMode::FadeInAndOut}});
// The pairs are written by hand, so a new LoopMode value needs an entry here as well as in the
// enum.
const bool kLoopMode =
    engine::RegisterEnum<LoopMode>("LoopMode", {{"NoLooping", LoopMode::NoLooping},
                                                {"Looping", LoopMode::Looping},
                                                {"LoopWithLoopPoints", LoopMode::LoopWithLoopPoints}});
// The numbers come from the enum, so "High" stands for 64 and "Spam" for 256. A level in between,
// such as 100, has no name in this table.
const bool kPriority = engine::RegisterEnum<Priority>("Priority", {{"Music", Priority::Music},
                                                                   {"High", Priority::High},
                                                                   {"Default", Priority::Default},
                                                                   {"Low", Priority::Low},
                                                                   {"Spam", Priority::Spam}});
// Each name is paired with the enumerator itself rather than a number, so renumbering the enum
// does not change which preset a name means.
const bool kReverbPreset = engine::RegisterEnum<AudioReverbPreset>(
    "AudioReverbPreset", {{"Off", AudioReverbPreset::Off},
                          {"Generic", AudioReverbPreset::Generic},
                          {"Room", AudioReverbPreset::Room},
                          {"Hall", AudioReverbPreset::Hall},
                          {"Cave", AudioReverbPreset::Cave},
                          {"Arena", AudioReverbPreset::Arena},
                          {"Underwater", AudioReverbPreset::Underwater},
                          {"User", AudioReverbPreset::User}});

// Each entry joins a text name to a pointer to member. The two are separate: renaming the C++
// member does not change the text, and changing the text changes the name under which the field is
// registered.
const auto kChorus = engine::RegisterStruct<SoundChorus>("SoundChorus", [](auto& f) {
    f.Field("Enabled", &SoundChorus::Enabled);
    f.Field("DryMix", &SoundChorus::DryMix);
    f.Field("WetMix1", &SoundChorus::WetMix1);
    f.Field("WetMix2", &SoundChorus::WetMix2);
    f.Field("WetMix3", &SoundChorus::WetMix3);
    f.Field("Delay", &SoundChorus::Delay);
    f.Field("Rate", &SoundChorus::Rate);
    f.Field("Depth", &SoundChorus::Depth);
});
// Nothing ties this list to the struct, so a member added to SoundDistortion needs its own line
// here.
const auto kDistortion = engine::RegisterStruct<SoundDistortion>("SoundDistortion", [](auto& f) {
    f.Field("Enabled", &SoundDistortion::Enabled);
    f.Field("DistortionLevel", &SoundDistortion::DistortionLevel);
});
// Delay, WetMix and DryMix belong to SoundEcho alone; the chorus has its own Delay and DryMix,
// registered separately above.
const auto kEcho = engine::RegisterStruct<SoundEcho>("SoundEcho", [](auto& f) {
    f.Field("Enabled", &SoundEcho::Enabled);
    f.Field("Delay", &SoundEcho::Delay);
    f.Field("DecayRatio", &SoundEcho::DecayRatio);
    f.Field("WetMix", &SoundEcho::WetMix);
    f.Field("DryMix", &SoundEcho::DryMix);
});
// Mind the spelling: the resonance field has a small p, "LowpassResonanceQ", while the asset's
// field for the whole filter is "LowPassFilter". The high-pass pair differs in the same way.
const auto kLowPass = engine::RegisterStruct<SoundLowPass>("SoundLowPass", [](auto& f) {
    f.Field("Enabled", &SoundLowPass::Enabled);
    f.Field("CutoffFrequency", &SoundLowPass::CutoffFrequency);
    f.Field("LowpassResonanceQ", &SoundLowPass::LowpassResonanceQ);
});
const auto kHighPass = engine::RegisterStruct<SoundHighPass>("SoundHighPass", [](auto& f) {
    f.Field("Enabled", &SoundHighPass::Enabled);
    f.Field("CutoffFrequency", &SoundHighPass::CutoffFrequency);
    f.Field("HighpassResonanceQ", &SoundHighPass::HighpassResonanceQ);
});
const auto kReverb = engine::RegisterStruct<SoundReverb>("SoundReverb", [](auto& f) {
    f.Field("Enabled", &SoundReverb::Enabled);
    // The only reverb field with an enum type; its names are those registered for
    // AudioReverbPreset above.
    f.Field("ReverbPreset", &SoundReverb::ReverbPreset);
    f.Field("DryLevel", &SoundReverb::DryLevel);
    // The struct's float member, unrelated to the preset that is also called Room.
    f.Field("Room", &SoundReverb::Room);
    f.Field("RoomHF", &SoundReverb::RoomHF);
    f.Field("RoomLF", &SoundReverb::RoomLF);
    f.Field("DecayTime", &SoundReverb::DecayTime);
    f.Field("DecayHFRatio", &SoundReverb::DecayHFRatio);
    f.Field("ReflectionsLevel", &SoundReverb::ReflectionsLevel);
    f.Field("ReflectionsDelay", &SoundReverb::ReflectionsDelay);
    f.Field("ReverbLevel", &SoundReverb::ReverbLevel);
    f.Field("ReverbDelay", &SoundReverb::ReverbDelay);
    f.Field("HFReference", &SoundReverb::HFReference);
    f.Field("LFReference", &SoundReverb::LFReference);
    f.Field("Diffusion", &SoundReverb::Diffusion);
    f.Field("Density", &SoundReverb::Density);
});

// Lists the members of SoundFileObject except LastClipIndex, which is play state: it starts at -1,
// NextClip updates it in library mode and Initialize puts it back to -1.
const auto kSoundFile = engine::RegisterConfigAsset<SoundFileObject>("SoundFileObject", [](auto& f) {
    f.Field("File", &SoundFileObject::File);
    f.Field("Files", &SoundFileObject::Files);
    // File and Files can both be filled in, and this flag decides which one NextClip uses. It
    // defaults to false, so an asset with only Files set yields no clip until the flag is true.
    f.Field("UseLibrary", &SoundFileObject::UseLibrary);
    // Matters only in library mode, because NextClip otherwise returns File before looking at it.
    f.Field("NeverRepeat", &SoundFileObject::NeverRepeat);
    f.Field("Category", &SoundFileObject::Category);
    f.Field("RelativeVolume", &SoundFileObject::RelativeVolume);
    f.Field("Priority", &SoundFileObject::Priority);
    f.Field("StartingPitch", &SoundFileObject::StartingPitch);
    // Half the width of the random range: 0.05 allows a shift from -0.05 to 0.05. At 0,
    // GetRandomPitch draws no number.
    f.Field("PitchShift", &SoundFileObject::PitchShift);
    f.Field("Delay", &SoundFileObject::Delay);
    f.Field("IgnoreTimeScale", &SoundFileObject::IgnoreTimeScale);
    f.Field("FadeMode", &SoundFileObject::FadeMode);
    f.Field("FadeInDuration", &SoundFileObject::FadeInDuration);
    f.Field("FadeOutDuration", &SoundFileObject::FadeOutDuration);
    f.Field("ClipStartPosition", &SoundFileObject::ClipStartPosition);
    f.Field("ClipEndPosition", &SoundFileObject::ClipEndPosition);
    f.Field("BypassEffects", &SoundFileObject::BypassEffects);
    f.Field("BypassListenerEffects", &SoundFileObject::BypassListenerEffects);
    f.Field("BypassReverbZones", &SoundFileObject::BypassReverbZones);
    f.Field("SafeName", &SoundFileObject::SafeName);
    // The six filters are nested structs with fields registered above. Each has its own Enabled,
    // false by default.
    f.Field("ChorusFilter", &SoundFileObject::ChorusFilter);
    f.Field("DistortionFilter", &SoundFileObject::DistortionFilter);
    f.Field("EchoFilter", &SoundFileObject::EchoFilter);
    f.Field("LowPassFilter", &SoundFileObject::LowPassFilter);
    f.Field("HighPassFilter", &SoundFileObject::HighPassFilter);
    f.Field("ReverbFilter", &SoundFileObject::ReverbFilter);
});

// The second template argument names the base class, and the list holds only members that
// SoundFileMusicObject adds. CachedFile is not among them, so it is not registered as a field.
const auto kSoundMusic =
    engine::RegisterConfigAsset<SoundFileMusicObject, SoundFileObject>("SoundFileMusicObject", [](auto& f) {
        f.Field("ClampToLoopPoints", &SoundFileMusicObject::ClampToLoopPoints);
        f.Field("LoopMode", &SoundFileMusicObject::LoopMode);
        f.Field("LoopStart", &SoundFileMusicObject::LoopStart);
        f.Field("LoopEnd", &SoundFileMusicObject::LoopEnd);
        f.Field("Bpm", &SoundFileMusicObject::Bpm);
        f.Field("FileExtension", &SoundFileMusicObject::FileExtension);
    });

}  // namespace

}  // namespace vorsk
