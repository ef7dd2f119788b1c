// Scene data for audio sources, and audio files as clips: a WAV file's length is read from its
// header; other formats load as clips of unknown (zero) length.
#include <cstdint>
#include <fstream>

#include "engine/assets/Registry.h"
#include "engine/assets/Resources.h"
#include "engine/audio/Audio.h"

namespace engine {

namespace {

// Builds the value from its lowest byte up, so the result doesn't depend on the machine's own byte
// order: the bytes 10 02 00 00 (hex) give 0x0210, or 528. The top byte is widened to unsigned
// first, since shifting 0x80 or more by 24 as an int would reach the sign bit.
uint32_t Le32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24);
}

}  // namespace

// Seconds of sound in a RIFF/WAVE file; nullopt when the header is not one.
std::optional<float> WavLength(std::istream& in) {
    unsigned char riff[12];
    if (!in.read(reinterpret_cast<char*>(riff), 12)) return std::nullopt;
    if (std::string(reinterpret_cast<char*>(riff), 4) != "RIFF" ||
        std::string(reinterpret_cast<char*>(riff) + 8, 4) != "WAVE")
        return std::nullopt;
    uint32_t byteRate = 0;
    // Walks the chunks until the sample data turns up, looking at no more than 64 of them. The
    // format chunk has to come before the data, because its byte rate is needed for the division.
    for (int guard = 0; guard < 64; ++guard) {
        unsigned char head[8];
        if (!in.read(reinterpret_cast<char*>(head), 8)) return std::nullopt;
        std::string id(reinterpret_cast<char*>(head), 4);
        uint32_t size = Le32(head + 4);
        if (id == "fmt ") {
            unsigned char fmt[16];
            if (size < 16 || !in.read(reinterpret_cast<char*>(fmt), 16)) return std::nullopt;
            // Average bytes per second. With 88200 here and a data chunk of 176400 bytes, the
            // result is 2 seconds.
            byteRate = Le32(fmt + 8);
            // RIFF pads chunks of odd size with one byte that the size leaves out. 16 bytes are
            // already read, so a size of 18 skips 2 more.
            in.seekg(size - 16 + (size & 1), std::ios::cur);
        } else if (id == "data") {
            if (byteRate == 0) return std::nullopt;
            return static_cast<float>(static_cast<double>(size) / byteRate);
        } else {
            in.seekg(size + (size & 1), std::ios::cur);
        }
        if (!in) return std::nullopt;
    }
    return std::nullopt;
}

namespace {

// A constant with an initialiser, so that the loader is registered during static initialisation,
// without a call from elsewhere.
const bool kClipLoader = [] {
    Resources::RegisterLoader<AudioClip>(
        {"wav", "ogg"}, [](const AssetFile& f, std::string* error) -> std::shared_ptr<AudioClip> {
            auto clip = std::make_shared<AudioClip>();
            size_t slash = f.path.find_last_of('/');
            clip->name = slash == std::string::npos ? f.path : f.path.substr(slash + 1);
            if (f.file.extension() == ".wav") {
                std::ifstream in(f.file, std::ios::binary);
                auto length = WavLength(in);
                if (!length) {
                    if (error) *error = f.fileName + ": not a readable WAV file";
                    return nullptr;
                }
                clip->length = *length;
            }
            return clip;
        });
    return true;
}();

const auto kAudioSource = RegisterComponent<AudioSource>("AudioSource", [](FieldSet<AudioSource>& f) {
    f.Field("clip", &AudioSource::clip);
    f.Field("volume", &AudioSource::volume);
    f.Field("pitch", &AudioSource::pitch);
    f.Field("loop", &AudioSource::loop);
    f.Field("playOnAwake", &AudioSource::playOnAwake);
    f.Field("mute", &AudioSource::mute);
    f.Method("Play", &AudioSource::Play);
    f.Method("Stop", &AudioSource::Stop);
});

}  // namespace
}  // namespace engine
