#pragma once
// The application's sound service for game code that is not a view (areas, characters, tiles).
// Outside an application context (unit tests of single components) there is none and these do
// nothing.
#include <string>

#include "services/ISoundOperationsService.h"

namespace vorsk::Sounds {

ISoundOperationsService* Service();
void Play(const std::string& key, engine::Transform* at = nullptr);
void PlayLoop(const std::string& key, engine::Transform* at = nullptr);
void StopLoop(const std::string& key, engine::Transform* at = nullptr);

}  // namespace vorsk::Sounds
