/*
 * Converts the visitor count to and from JSON, throwing on a negative count.
 */
#include "game/contracts/IVisitorStats.h"

#include "persistence/RecordJson.h"

namespace vorsk {

void to_json(nlohmann::ordered_json& j, const SaveDataVisitors& r) {
    j = nlohmann::ordered_json{{"VisitorsServed", r.VisitorsServed}};
}

void from_json(const nlohmann::json& j, SaveDataVisitors& r) {
    record_json::RequireObject(j, "SaveDataVisitors");
    record_json::Read(j, "VisitorsServed", r.VisitorsServed);
    // Checked after the read, so r already holds the negative count on a throw.
    if (r.VisitorsServed < 0) throw RecordFormatError("VisitorsServed is below zero");
}

}  // namespace vorsk
