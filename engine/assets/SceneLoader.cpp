#include "engine/assets/SceneLoader.h"
