#pragma once
// The three signals every state of one character reports through; one set per walker.
#include <memory>

#include "game/world/StateMachine.h"
#include "ioc/Signal.h"

namespace vorsk {

class EnterStateSignal : public ioc::Signal<std::shared_ptr<State>> {};
class ExitStateSignal : public ioc::Signal<std::shared_ptr<State>> {};
class CompleteStateSignal : public ioc::Signal<> {};

class CharacterStateSignals {
  public:
    EnterStateSignal EnterState;
    ExitStateSignal ExitState;
    // A walk arrived, a one-shot action ended or an emotion loop ended.
    CompleteStateSignal OnCompleteState;
};

}  // namespace vorsk
