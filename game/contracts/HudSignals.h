#pragma once
// The HUD's signals, bound as single instances in the game context.
#include <string>

#include "game/contracts/HudTypes.h"
#include "ioc/Signal.h"

namespace vorsk {

class SetupHudElementSignal : public ioc::Signal<HudSetupRequest> {};
class SetupHudDinamicElementSignal : public ioc::Signal<HudDinamicSetupRequest> {};
// Carries the element's id as decimal text.
class RemoveHudElementSignal : public ioc::Signal<std::string> {};

}  // namespace vorsk
