/*
 * Reads a WAV stream in one forward pass, chunk by chunk, and returns at the first data chunk. The
 * format chunk must come before it: until then the format fields are zero and the data branch
 * rejects them. Failures go through Fail, which returns null and stores the reason if the caller
 * gave a place for it.
 */
#include "sound/PcmClip.h"

#include <cstdint>
#include <istream>

namespace vorsk {

namespace {

uint32_t Le32(const unsigned char* p) {
    // The top byte is widened to unsigned first, because a byte of 128 or more shifted by 24 would
    // not fit a signed int.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24);
}
uint16_t Le16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

// A file of a few minutes at most; anything larger is not one of ours.
constexpr uint32_t kMaxData = 64u << 20;

std::shared_ptr<const PcmClip> Fail(std::string* error, const char* why) {
    if (error) *error = why;
    return nullptr;
}

}  // namespace

std::shared_ptr<const PcmClip> DecodeWav(std::istream& in, std::string* error) {
    unsigned char riff[12];
    if (!in.read(reinterpret_cast<char*>(riff), 12) ||
        std::string(reinterpret_cast<char*>(riff), 4) != "RIFF" ||
        std::string(reinterpret_cast<char*>(riff) + 8, 4) != "WAVE")
        return Fail(error, "not a RIFF/WAVE file");
    int channels = 0, bits = 0, rate = 0;
    // The data chunk must be among the first 64 chunks.
    for (int guard = 0; guard < 64; ++guard) {
        unsigned char head[8];
        if (!in.read(reinterpret_cast<char*>(head), 8)) return Fail(error, "no data chunk");
        const std::string id(reinterpret_cast<char*>(head), 4);
        const uint32_t size = Le32(head + 4);
        if (id == "fmt ") {
            unsigned char fmt[16];
            if (size < 16 || !in.read(reinterpret_cast<char*>(fmt), 16))
                return Fail(error, "short format chunk");
            if (Le16(fmt) != 1) return Fail(error, "not PCM");
            channels = Le16(fmt + 2);
            rate = static_cast<int>(Le32(fmt + 4));
            bits = Le16(fmt + 14);
            // Chunks are padded to an even length: size 18 skips 2 more bytes, and size 17 skips 1
            // plus 1 of padding.
            in.seekg(size - 16 + (size & 1), std::ios::cur);
        } else if (id == "data") {
            if (channels < 1 || channels > 2 || (bits != 8 && bits != 16) || rate < 1000 || rate > 192000)
                return Fail(error, "unsupported format (8- or 16-bit PCM, mono or stereo)");
            // Must precede the allocation, whose size comes straight from the file.
            if (size > kMaxData) return Fail(error, "data chunk too large");
            std::vector<unsigned char> bytes(size);
            if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) return Fail(error, "short data chunk");
            auto clip = std::make_shared<PcmClip>();
            clip->rate = rate;
            const size_t width = static_cast<size_t>(bits / 8) * channels;
            // Counts whole frames only: 16-bit stereo has width 4, so 10 bytes give 2 frames and
            // the last 2 bytes are dropped.
            const size_t frames = size / width;
            clip->samples.resize(frames);
            for (size_t f = 0; f < frames; ++f) {
                float sum = 0;
                for (int c = 0; c < channels; ++c) {
                    const unsigned char* p = bytes.data() + f * width + c * (bits / 8);
                    // 16-bit samples are signed, so -32768 becomes -1. 8-bit samples are unsigned
                    // around 128, so 0 becomes -1 and 255 about 0.99.
                    sum += bits == 16 ? static_cast<int16_t>(Le16(p)) / 32768.0f : (p[0] - 128) / 128.0f;
                }
                // Averaging keeps stereo within -1..1: 0.5 and -0.5 fold to 0.
                clip->samples[f] = sum / channels;
            }
            return clip;
        } else {
            in.seekg(size + (size & 1), std::ios::cur);
        }
        if (!in) return Fail(error, "truncated chunk");
    }
    return Fail(error, "no data chunk");
}

}  // namespace vorsk
