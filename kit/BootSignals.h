#pragma once
// The boot sequence's progress signals.
#include <cstdint>

#include "ioc/Signal.h"

namespace vorsk {

// Once, before the sequence starts, with the manifest's Count.
class PreInstallersSignal : public ioc::Signal<int32_t> {};
// Once, right after PreInstallersSignal; the boot sequence is bound to it.
class StartContextSignal : public ioc::Signal<> {};
// By every logging step, first thing, with the cursor before the step.
class NextInstallerCommandSignal : public ioc::Signal<int32_t> {};
// Once, by the last logging step.
class PostInstallersSignal : public ioc::Signal<> {};

}  // namespace vorsk
