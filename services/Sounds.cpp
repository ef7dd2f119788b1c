/*
 * Forwards sound requests to the injected service, which Service looks up afresh on each call, so
 * no pointer is kept between calls.
 */
#include "services/Sounds.h"

#include "kit/LazyInjectEngine.h"

namespace vorsk::Sounds {

ISoundOperationsService* Service() {
    if (!LazyInjectEngine::injectionBinder()) return nullptr;
    // The raw pointer does not own the service or prolong its life.
    return LazyInjectEngine::Get<ISoundOperationsService>().get();
}

void Play(const std::string& key, engine::Transform* at) {
    if (auto* s = Service()) s->PlaySound(key, at);
}

void PlayLoop(const std::string& key, engine::Transform* at) {
    if (auto* s = Service()) s->PlaySoundLoop(key, at);
}

void StopLoop(const std::string& key, engine::Transform* at) {
    if (auto* s = Service()) s->StopSoundLoop(key, false, at);
}

}  // namespace vorsk::Sounds
