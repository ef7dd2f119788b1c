/*
 * Turns the game's requests for sounds, music and volume into calls on a SoundMixer. Keys and
 * indices go through SoundLibrary, Start and StartMusic copy the asset's settings into a request
 * with samples from Pcm, and the mixer renders it on the device's thread. PostConstruct loads the
 * preferences and opens the device, so it comes before playback; UseMixer can supply a mixer
 * without a device. With no mixer, played names are still recorded and sources returned, but
 * nothing sounds. Volume and mute changes end in ApplyGains.
 */
#include "sound/SoundService.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "sound/PcmClip.h"
#include "sound/SoundDevice.h"
#include "sound/SoundLibrary.h"
#include "sound/SoundMixer.h"

namespace vorsk {

namespace {

// A sound at a place pans towards its side of the view, never fully to one ear.
float PanOf(const engine::Vector3& world) {
    // An x of 0.5 is the centre of the view: 0.75 gives pan 0.3, and 1 or more gives 0.6. With no
    // camera, or for a point behind it, the sound stays centred.
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return 0;
    const engine::Vector3 v = camera->WorldToViewportPoint(world);
    if (v.z <= 0 || !std::isfinite(v.x)) return 0;
    return std::clamp((v.x - 0.5f) * 1.2f, -0.6f, 0.6f);
}

// Three decimals in the snapshot: 0.7, not 0.699999988.
double Shown(float v) {
    return std::round(static_cast<double>(v) * 1000.0) / 1000.0;
}

// NaN and infinity both become 0, so neither reaches the mixer or the saved preferences.
float Unit(float v) {
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}

}  // namespace

SoundService::SoundService() = default;

SoundService::~SoundService() {
    TearDown();
}

void SoundService::PostConstruct() {
    // A second run would open another device and add another pause listener.
    if (_constructed) return;
    _constructed = true;
    _prefs = SoundPreferences::Load();
    _snapshot = engine::SnapshotKey("sound", [this] { return SnapshotValue(); });
    if (engine::Engine* e = engine::Engine::Current(); e && !e->headless()) {
        std::string problem;
        _device = SoundDevice::Open(problem);
        if (!_device) {
            engine::Log::Warning("Sound: no audio device (" + problem + "); the game stays silent");
        } else {
            _mixer = std::make_shared<SoundMixer>(_device->rate());
            // Gains go in before the device starts asking for buffers, so saved volumes and mutes
            // hold from the first one.
            ApplyGains();
            _device->Feed(_mixer.get());
        }
    }
    // Held so that TearDown can remove the listener from the same object it was added to.
    _events = EventsProvider.ptr();
    if (_events)
        _pauseListener = _events->OnApplicationPauseEvent().Add([this](bool paused) {
            if (_mixer) _mixer->SetPaused(paused);
        });
}

// The pause and snapshot callbacks capture this, so both have to be gone before the service is.
// The destructor calls this as well; after an earlier call it finds no listener and no device
// left.
void SoundService::TearDown() {
    if (_events && _pauseListener) _events->OnApplicationPauseEvent().Remove(_pauseListener);
    _pauseListener = 0;
    _events.reset();
    // The device stops calling the mixer before the mixer goes.
    _device.reset();
    _snapshot.Reset();
}

// A new mixer starts with its gains at 1, so the current volumes and mutes are pushed to it at
// once.
void SoundService::UseMixer(std::shared_ptr<SoundMixer> mixer) {
    _mixer = std::move(mixer);
    ApplyGains();
}

uint64_t SoundService::mixedFrames() const {
    return _mixer ? _mixer->mixedFrames() : 0;
}

nlohmann::json SoundService::SnapshotValue() const {
    nlohmann::json j;
    j["music"] = _music.empty() ? nlohmann::json(nullptr) : nlohmann::json(_music);
    j["musicVolume"] = Shown(_prefs.musicVolume);
    j["soundVolume"] = Shown(_prefs.soundVolume);
    j["musicMuted"] = _prefs.musicMuted;
    j["soundMuted"] = _prefs.soundMuted;
    j["played"] = nlohmann::json(std::vector<std::string>(_played.begin(), _played.end()));
    j["mixedFrames"] = mixedFrames();
    return j;
}

// Loads on first use and tries just once: after a failure it goes on returning null without
// logging again.
const SoundLibrary* SoundService::Library() {
    if (!_libraryTried) {
        _libraryTried = true;
        std::string error;
        _library = engine::Resources::TryLoad<SoundLibrary>(SoundLibrary::kPath, &error);
        if (!_library) engine::Log::Warning("Sound: no sound library (" + error + "); nothing will play");
    }
    return _library.get();
}

// Decodes a clip's wav file once and caches the result under the clip's address. A failure is
// cached as null, so a broken file is read and reported a single time. The clip is stored beside
// its samples so that the entry holds on to what its key points at.
std::shared_ptr<const PcmClip> SoundService::Pcm(const AudioClipPtr& clip) {
    if (!clip) return nullptr;
    if (auto it = _pcm.find(clip.get()); it != _pcm.end()) return it->second.second;
    std::shared_ptr<const PcmClip> pcm;
    const std::string path = engine::Resources::PathOf(clip.get());
    std::string error = "not a loaded asset";
    if (!path.empty()) {
        if (auto file = engine::Resources::Resolve(path, {"wav"})) {
            std::ifstream in(*file, std::ios::binary);
            pcm = DecodeWav(in, &error);
        } else {
            error = "file not found";
        }
    }
    if (!pcm) engine::Log::Warning("Sound: cannot decode " + clip->name + ": " + error);
    _pcm[clip.get()] = {clip, pcm};
    return pcm;
}

// A sound played as an object must be stopped by this name; one played by key or index carries the
// library's key instead.
std::string SoundService::KeyOf(const SoundFileObject& sound) {
    if (!sound.SafeName.empty()) return sound.SafeName;
    if (!sound.resourcePath().empty()) return sound.resourcePath();
    return sound.name();
}

void SoundService::Record(const std::string& key) {
    _played.push_back(key);
    while (_played.size() > kPlayedKept) _played.pop_front();
}

SoundFileObject* SoundService::SoundByKey(const std::string& key) {
    const SoundLibrary* library = Library();
    SoundFileObject* sound = library ? library->FindSound(key) : nullptr;
    // Looking up _warned adds the key as false, so a missing key is reported once. If the library
    // itself is absent, Library has already logged that.
    if (!sound && library && !_warned[key]) {
        _warned[key] = true;
        engine::Log::Warning("Sound: no sound \"" + key + "\" in " + SoundLibrary::kPath);
    }
    return sound;
}

SoundFileMusicObject* SoundService::MusicByKey(const std::string& key) {
    const SoundLibrary* library = Library();
    SoundFileMusicObject* music = library ? library->FindMusic(key) : nullptr;
    // The prefix keeps a missing track apart from a missing sound of the same name in the shared
    // map.
    if (!music && library && !_warned["music:" + key]) {
        _warned["music:" + key] = true;
        engine::Log::Warning("Sound: no music \"" + key + "\" in " + SoundLibrary::kPath);
    }
    return music;
}

// An index out of range, or an entry without music, gives null with no warning.
SoundFileMusicObject* SoundService::MusicByIndex(int index) {
    const SoundLibrary* library = Library();
    const MusicEntry* entry = library ? library->MusicAt(index) : nullptr;
    return entry ? entry->Music.get() : nullptr;
}

// Returns a source even when nothing sounds, so callers need no null check. The source only
// describes the sound; the mixer works from its own VoiceRequest. The name is recorded first, so
// the snapshot lists sounds that were asked for in silent runs too.
SoundSourcePtr SoundService::Start(SoundFileObject& sound, const std::string& key, uintptr_t tag,
                                   std::optional<engine::Vector3> position, bool loop) {
    auto source = std::make_shared<engine::AudioSource>();
    Record(key);
    AudioClipPtr clip = sound.NextClip(_random);
    // Drawn once and shared by the source and the voice, so both have the same pitch.
    const float pitch = sound.GetRandomPitch(_random);
    source->clip = clip;
    source->volume = sound.RelativeVolume;
    source->pitch = pitch;
    source->loop = loop;
    source->playOnAwake = false;
    if (!_mixer || !clip) return source;
    VoiceRequest request;
    request.clip = Pcm(clip);
    if (!request.clip) return source;
    request.key = key;
    // The transform's address serves as an identity for Stop to compare; the mixer does not follow
    // it.
    request.tag = tag;
    request.gain = std::max(0.0f, sound.RelativeVolume);
    // Worked out once at the start, so the pan does not follow an object that moves later.
    request.pan = position ? PanOf(*position) : 0.0f;
    request.pitch = pitch;
    request.loop = loop;
    request.start = sound.ClipStartPosition;
    request.end = sound.ClipEndPosition;
    request.delay = sound.Delay;
    const bool fadeIn = sound.FadeMode == FadeMode::FadeIn || sound.FadeMode == FadeMode::FadeInAndOut;
    const bool fadeOut = sound.FadeMode == FadeMode::FadeOut || sound.FadeMode == FadeMode::FadeInAndOut;
    if (fadeIn) request.fadeIn = sound.FadeInDuration;
    if (fadeOut) request.fadeOut = sound.FadeOutDuration;
    // A sound with its own fade-out uses that length when stopped; others keep the request's
    // default of 0.25 s.
    if (fadeOut && sound.FadeOutDuration > 0) request.stopFade = sound.FadeOutDuration;
    request.priority = static_cast<int>(sound.Priority);
    request.effects.Configure(sound, _mixer->rate());
    _mixer->Play(std::move(request));
    return source;
}

// Sets the current name before the mixer check, so the snapshot shows the music in silent runs as
// well. NextClip may pick among clips, which is why the request is built anew for each start.
void SoundService::StartMusic(SoundFileMusicObject& music, MusicStart how, float time, bool fromStart) {
    _music = KeyOf(music);
    if (!_mixer) return;
    AudioClipPtr clip = music.NextClip(_random);
    MusicRequest request;
    request.clip = Pcm(clip);
    if (!request.clip) return;
    request.key = _music;
    request.gain = std::max(0.0f, music.RelativeVolume);
    request.pitch = music.StartingPitch > 0 ? music.StartingPitch : 1.0f;
    request.loopMode = music.LoopMode;
    request.loopStart = music.LoopStart;
    request.loopEnd = music.LoopEnd;
    // Must be read before PlayMusic switches decks. When not starting over, the new track enters
    // where the newest one is: leaving at 12.5 s enters at 12.5 s, or at 20 s if clamped to loop
    // points 20 and 60. With no music on, the position is 0.
    double start = fromStart ? music.ClipStartPosition : _mixer->MusicPosition();
    if (music.ClampToLoopPoints && music.LoopEnd > music.LoopStart)
        start = std::clamp(start, static_cast<double>(music.LoopStart), static_cast<double>(music.LoopEnd));
    request.start = start;
    request.effects.Configure(music, _mixer->rate());
    // A NaN or infinite time counts as 0, which makes the change instant.
    const double t = std::isfinite(time) ? std::max(0.0f, time) : 0.0;
    switch (how) {
        case MusicStart::Instant:
            _mixer->PlayMusic(std::move(request), 0, 0);
            break;
        // Both tracks move over the same time, whereas FadeIn cuts the old one off at once.
        case MusicStart::Crossfade:
            _mixer->PlayMusic(std::move(request), t, t);
            break;
        case MusicStart::FadeIn:
            _mixer->PlayMusic(std::move(request), t, 0);
            break;
    }
}

// An unknown track changes nothing: the current music plays on.
void SoundService::PlayMusic(const std::string& track, bool fromStart) {
    if (auto* m = MusicByKey(track)) StartMusic(*m, MusicStart::Instant, 0, fromStart);
}
void SoundService::PlayMusic(int index, bool fromStart) {
    if (auto* m = MusicByIndex(index)) StartMusic(*m, MusicStart::Instant, 0, fromStart);
}
void SoundService::PlayMusic(SoundFileMusicObject& music, bool fromStart) {
    StartMusic(music, MusicStart::Instant, 0, fromStart);
}
// Holds both decks in place; the mixer lifts the pause when the next track starts.
void SoundService::PauseMusic() {
    if (_mixer) _mixer->PauseMusic(true);
}
// The name is cleared at once, so the snapshot shows no music while the fade can still be heard.
void SoundService::StopMusic(float fadeOutTime) {
    _music.clear();
    if (_mixer) _mixer->StopMusic(std::isfinite(fadeOutTime) ? std::max(0.0f, fadeOutTime) : 0.0f);
}
void SoundService::CrossfadeMusic(const std::string& track, float time, bool fromStart) {
    if (auto* m = MusicByKey(track)) StartMusic(*m, MusicStart::Crossfade, time, fromStart);
}
void SoundService::CrossfadeMusic(int index, float time, bool fromStart) {
    if (auto* m = MusicByIndex(index)) StartMusic(*m, MusicStart::Crossfade, time, fromStart);
}
void SoundService::CrossfadeMusic(SoundFileMusicObject& music, float time, bool fromStart) {
    StartMusic(music, MusicStart::Crossfade, time, fromStart);
}
void SoundService::FadeMusicIn(const std::string& track, float time, bool fromStart) {
    if (auto* m = MusicByKey(track)) StartMusic(*m, MusicStart::FadeIn, time, fromStart);
}
void SoundService::FadeMusicIn(int index, float time, bool fromStart) {
    if (auto* m = MusicByIndex(index)) StartMusic(*m, MusicStart::FadeIn, time, fromStart);
}
void SoundService::FadeMusicIn(SoundFileMusicObject& music, float time, bool fromStart) {
    StartMusic(music, MusicStart::FadeIn, time, fromStart);
}
void SoundService::SetMusicPosition(float seconds) {
    // The mixer clamps the range, but a clamp does not remove NaN, so that is stopped here.
    if (_mixer && std::isfinite(seconds)) _mixer->SetMusicPosition(seconds);
}
void SoundService::SetMusicPositionSamples(int samples) {
    if (_mixer) _mixer->SetMusicPositionSamples(samples);
}

// Plays with tag 0, so a stop that names a transform does not match this sound; one without a
// transform does.
SoundSourcePtr SoundService::PlaySound(const std::string& key, const engine::Vector3& position) {
    if (auto* s = SoundByKey(key)) return Start(*s, key, 0, position, false);
    return std::make_shared<engine::AudioSource>();
}
SoundSourcePtr SoundService::PlaySound(const std::string& key, engine::Transform* at) {
    // A null transform gives tag 0 and no position, which plays the sound centred.
    if (auto* s = SoundByKey(key))
        return Start(*s, key, reinterpret_cast<uintptr_t>(at),
                     at ? std::optional(at->position()) : std::nullopt, false);
    return std::make_shared<engine::AudioSource>();
}
SoundSourcePtr SoundService::PlaySound(int index, engine::Transform* at) {
    const SoundLibrary* library = Library();
    // An entry may exist without a sound, so both are checked before use.
    if (const SoundEntry* e = library ? library->SoundAt(index) : nullptr; e && e->Sound)
        return Start(*e->Sound, e->Key, reinterpret_cast<uintptr_t>(at),
                     at ? std::optional(at->position()) : std::nullopt, false);
    return std::make_shared<engine::AudioSource>();
}
SoundSourcePtr SoundService::PlaySound(SoundFileObject& sound, engine::Transform* at) {
    return Start(sound, KeyOf(sound), reinterpret_cast<uintptr_t>(at),
                 at ? std::optional(at->position()) : std::nullopt, false);
}
// The voice repeats until it is stopped or loses its place to another sound; its fade-out setting
// then serves only as the stop fade.
SoundSourcePtr SoundService::PlaySoundLoop(const std::string& key, engine::Transform* at) {
    if (auto* s = SoundByKey(key))
        return Start(*s, key, reinterpret_cast<uintptr_t>(at),
                     at ? std::optional(at->position()) : std::nullopt, true);
    return std::make_shared<engine::AudioSource>();
}
SoundSourcePtr SoundService::PlaySoundLoop(SoundFileObject& sound, engine::Transform* at) {
    return Start(sound, KeyOf(sound), reinterpret_cast<uintptr_t>(at),
                 at ? std::optional(at->position()) : std::nullopt, true);
}
// A null transform becomes tag 0, which matches the key at every place.
void SoundService::StopSound(const std::string& key, bool instantly, engine::Transform* at) {
    if (_mixer) _mixer->Stop(key, reinterpret_cast<uintptr_t>(at), false, instantly);
}
void SoundService::StopSoundLoop(const std::string& key, bool instantly, engine::Transform* at) {
    if (_mixer) _mixer->Stop(key, reinterpret_cast<uintptr_t>(at), true, instantly);
}
// The empty key and tag 0 switch both filters off, so one-shots and loops alike are matched.
void SoundService::StopAllSounds(bool instantly) {
    if (_mixer) _mixer->Stop({}, 0, false, instantly);
}
void SoundService::StopAllLoops(bool instantly) {
    if (_mixer) _mixer->Stop({}, 0, true, instantly);
}

// Kept for this run only: unlike the sound and music volumes, it is not written to the
// preferences.
void SoundService::SetMasterVolume(float volume) {
    _master = Unit(volume);
    ApplyGains();
}
// Takes a percentage, so 70 becomes 0.7. The argument's type picks the overload: 1 means one
// percent, 1.0f full volume.
void SoundService::SetMasterVolume(int volume) {
    SetMasterVolume(static_cast<float>(volume) / 100.0f);
}
// Saves on each call, so a slider that calls this while dragged saves at every step.
void SoundService::SetSoundVolume(float volume) {
    _prefs.soundVolume = Unit(volume);
    _prefs.Save();
    ApplyGains();
}
void SoundService::SetSoundVolume(int volume) {
    SetSoundVolume(static_cast<float>(volume) / 100.0f);
}
void SoundService::SetMusicVolume(float volume) {
    _prefs.musicVolume = Unit(volume);
    _prefs.Save();
    ApplyGains();
}
void SoundService::SetMusicVolume(int volume) {
    SetMusicVolume(static_cast<float>(volume) / 100.0f);
}
// Leaves _master as it is, so unmuting brings back the earlier volume.
void SoundService::MuteMaster(bool mute) {
    _masterMuted = mute;
    ApplyGains();
}
void SoundService::MuteSound(bool mute) {
    _prefs.soundMuted = mute;
    _prefs.Save();
    ApplyGains();
}
void SoundService::MuteMusic(bool mute) {
    _prefs.musicMuted = mute;
    _prefs.Save();
    ApplyGains();
}
// The mixer takes its three gains together, so this and the two methods below do the same work.
void SoundService::ApplyGlobalVolume() {
    ApplyGains();
}
void SoundService::ApplySoundVolume() {
    ApplyGains();
}
void SoundService::ApplyMusicVolume() {
    ApplyGains();
}

// Mutes are applied only here, by sending 0 in place of the stored volume. Any change to a volume
// or mute has to be followed by this call to be heard.
void SoundService::ApplyGains() {
    if (!_mixer) return;
    _mixer->SetGains(_masterMuted ? 0.0f : _master, _prefs.soundMuted ? 0.0f : _prefs.soundVolume,
                     _prefs.musicMuted ? 0.0f : _prefs.musicVolume);
}

}  // namespace vorsk
