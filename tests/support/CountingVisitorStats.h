#pragma once
// Visitor statistics that only count, for fixtures that need the served figure without the save
// record behind it.
#include <cstdint>
#include <string>

#include "engine/core/Event.h"
#include "game/contracts/IVisitorStats.h"

namespace test {

class CountingVisitorStats : public vorsk::IVisitorStats {
  public:
    int64_t served = 0;
    engine::Event<std::string> update;
    int64_t VisitorsServed() const override { return served; }
    void AddVisitorServed() override {
        ++served;
        update.Invoke("VisitorsServed");
    }
    engine::Event<std::string>& Update() override { return update; }
    void OnUpdateModel(const std::string&) override {}
};

}  // namespace test
