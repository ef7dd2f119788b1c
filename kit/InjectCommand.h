#pragma once
// Running it makes the container create and inject the T at that point of the boot sequence.
#include "ioc/Command.h"
#include "ioc/Inject.h"

namespace vorsk {

template <class T>
class InjectCommand : public ioc::Command {
  public:
    ioc::Inject<T> Module{"Module"};
    void Execute() override {}
};

}  // namespace vorsk
