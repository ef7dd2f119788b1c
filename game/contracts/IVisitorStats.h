#pragma once
// How many visitors have paid at least once, kept in the record "VisitorStats", and each payment.
#include <cstdint>

#include <nlohmann/json.hpp>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "kit/Model.h"

namespace vorsk {

class IVisitorStats : public virtual IModel {
  public:
    virtual int64_t VisitorsServed() const = 0;
    // One more visitor paid; raises Update with "VisitorsServed".
    virtual void AddVisitorServed() = 0;
    // Every payment, where it was made and how much, for the screen to show it.
    engine::Event<engine::Vector3, int> OnPayment;
};

struct SaveDataVisitors {
    int32_t VisitorsServed = 0;
};

void to_json(nlohmann::ordered_json& j, const SaveDataVisitors& r);
// A negative count is damage, like a value of the wrong kind.
void from_json(const nlohmann::json& j, SaveDataVisitors& r);

}  // namespace vorsk
