#pragma once
// Dispatches the injected signal (one without payload) when there is one.
#include "ioc/Command.h"
#include "ioc/Inject.h"

namespace vorsk {

template <class T>
class DispatchCommand : public ioc::Command {
  public:
    ioc::Inject<T> Signal{"Signal"};
    void Execute() override {
        if (Signal) Signal->Dispatch();
    }
};

}  // namespace vorsk
