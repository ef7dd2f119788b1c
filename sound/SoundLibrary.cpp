/*
 * Looks up sounds and music for playback, by key or by list position, and tells the asset registry
 * how both entry types and the library map to named data fields. Lookups hand out raw pointers
 * into the library, so it must outlive their use.
 */
#include "sound/SoundLibrary.h"

#include "engine/assets/Registry.h"

namespace vorsk {

// Scans in list order, so the first of two equal keys wins; an entry without a sound gives null
// too.
SoundFileObject* SoundLibrary::FindSound(const std::string& key) const {
    for (const SoundEntry& e : Sounds)
        if (e.Key == key) return e.Sound.get();
    return nullptr;
}

const SoundEntry* SoundLibrary::SoundAt(int index) const {
    return index >= 0 && index < static_cast<int>(Sounds.size()) ? &Sounds[static_cast<size_t>(index)]
                                                                 : nullptr;
}

SoundFileMusicObject* SoundLibrary::FindMusic(const std::string& key) const {
    for (const MusicEntry& e : Music)
        if (e.Key == key) return e.Music.get();
    return nullptr;
}

const MusicEntry* SoundLibrary::MusicAt(int index) const {
    return index >= 0 && index < static_cast<int>(Music.size()) ? &Music[static_cast<size_t>(index)]
                                                                : nullptr;
}

namespace {
// The quoted names tie data fields to members, so renaming one changes the data format.
const auto kSoundEntry = engine::RegisterStruct<SoundEntry>("SoundEntry", [](auto& f) {
    f.Field("Key", &SoundEntry::Key);
    f.Field("Sound", &SoundEntry::Sound);
});
const auto kMusicEntry = engine::RegisterStruct<MusicEntry>("MusicEntry", [](auto& f) {
    f.Field("Key", &MusicEntry::Key);
    f.Field("Music", &MusicEntry::Music);
});
const auto kLibrary = engine::RegisterConfigAsset<SoundLibrary>("SoundLibrary", [](auto& f) {
    f.Field("Sounds", &SoundLibrary::Sounds);
    f.Field("Music", &SoundLibrary::Music);
});
}  // namespace

}  // namespace vorsk
