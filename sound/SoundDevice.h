#pragma once
// The audio output: SDL's default device opened through SDL_mixer, whose music hook hands every
// buffer to our mixer (stereo, 16-bit). One per process at a time.
#include <memory>
#include <string>

namespace vorsk {

class SoundMixer;

class SoundDevice {
  public:
    // Null, with the reason in `problem`, when no device opens.
    static std::unique_ptr<SoundDevice> Open(std::string& problem);
    ~SoundDevice();
    SoundDevice(const SoundDevice&) = delete;
    SoundDevice& operator=(const SoundDevice&) = delete;

    int rate() const { return _rate; }
    // The mixer that fills the buffers from now on; null for silence. It must outlive the hook.
    void Feed(SoundMixer* mixer);

  private:
    SoundDevice() = default;
    int _rate = 0;
};

}  // namespace vorsk
