#pragma once
// Decoded sound: mono samples in -1..1 at the file's rate. Stereo files are folded to mono.
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace vorsk {

struct PcmClip {
    int rate = 22050;
    std::vector<float> samples;
    double seconds() const { return rate > 0 ? static_cast<double>(samples.size()) / rate : 0.0; }
};

// 8- or 16-bit PCM WAV; null with the reason in `error` otherwise.
std::shared_ptr<const PcmClip> DecodeWav(std::istream& in, std::string* error);

}  // namespace vorsk
