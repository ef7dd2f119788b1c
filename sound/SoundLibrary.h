#pragma once
// The one asset that names every sound and music track by key ("Sounds/SoundLibrary"), so a file
// is swapped in data without code. Indices are positions in these lists.
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/ConfigAsset.h"
#include "services/SoundFileObject.h"

namespace vorsk {

struct SoundEntry {
    std::string Key;
    std::shared_ptr<SoundFileObject> Sound;
};

struct MusicEntry {
    std::string Key;
    std::shared_ptr<SoundFileMusicObject> Music;
};

class SoundLibrary : public engine::ConfigAsset {
  public:
    static constexpr const char* kPath = "Sounds/SoundLibrary";

    std::vector<SoundEntry> Sounds;
    std::vector<MusicEntry> Music;

    // Null (with the index's key, when there is one) for a key or index it does not hold.
    SoundFileObject* FindSound(const std::string& key) const;
    const SoundEntry* SoundAt(int index) const;
    SoundFileMusicObject* FindMusic(const std::string& key) const;
    const MusicEntry* MusicAt(int index) const;
};

}  // namespace vorsk
