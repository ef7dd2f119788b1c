#include "sound/SoundDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdint>
#include <cstring>

#include "sound/SoundMixer.h"

namespace vorsk {

namespace {

void FillFromMixer(void* mixer, Uint8* stream, int bytes) {
    const int frames = bytes / static_cast<int>(2 * sizeof(int16_t));
    if (mixer)
        static_cast<SoundMixer*>(mixer)->Mix(reinterpret_cast<int16_t*>(stream), frames);
    else
        std::memset(stream, 0, static_cast<size_t>(bytes));
}

}  // namespace

std::unique_ptr<SoundDevice> SoundDevice::Open(std::string& problem) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        problem = SDL_GetError();
        return nullptr;
    }
    // No format changes allowed: SDL converts to the device, our mixer writes 16-bit stereo.
    if (Mix_OpenAudioDevice(44100, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
        problem = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    int rate = 0, channels = 0;
    Uint16 format = 0;
    if (!Mix_QuerySpec(&rate, &format, &channels) || channels != 2 || format != AUDIO_S16SYS) {
        problem = "the device did not take 16-bit stereo";
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<SoundDevice> device(new SoundDevice());
    device->_rate = rate;
    Mix_HookMusic(FillFromMixer, nullptr);
    return device;
}

SoundDevice::~SoundDevice() {
    Mix_HookMusic(nullptr, nullptr);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SoundDevice::Feed(SoundMixer* mixer) {
    // Mix_HookMusic takes the audio lock, so no buffer is half filled by the old mixer.
    Mix_HookMusic(FillFromMixer, mixer);
}

}  // namespace vorsk
