#pragma once
// The registry with the injection container: every cheat class instance gets its marked fields
// filled, then its PostConstruct step runs.
#include "cheats/core/CheatService.h"

namespace ioc {
class InjectionBinder;
}

namespace vorsk {

class ExtendedCheatService : public CheatService {
  public:
    ExtendedCheatService& SetInjectionBinder(ioc::InjectionBinder& binder) {
        _binder = &binder;
        return *this;
    }

  protected:
    void ClassInstanceHandler(CheatInstance& instance) override;

  private:
    ioc::InjectionBinder* _binder = nullptr;
};

}  // namespace vorsk
