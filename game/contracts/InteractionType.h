#pragma once
// Which squads an action area takes. None also means "no drag in progress".
#include <cstdint>

namespace vorsk {

enum class InteractionType : int32_t { None = 0, Base = 1, Fighting = 2, Cleaning = 3 };

const char* ToString(InteractionType type);

}  // namespace vorsk
