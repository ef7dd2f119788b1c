#pragma once
// The wrapper written around every record: which build wrote it, the key's save counter and the
// record itself.
#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "persistence/BuildVersionData.h"

namespace vorsk {

struct LocalSaveData {
    // None when the file holds no build record (a bare record written before the wrapper existed).
    std::optional<vorsk::BuildVersionData> buildVersionData;
    int32_t saveVersion = 1;  // a file without a counter counts as saved once
    nlohmann::json save;
    // Set when a version member is of an unexpected kind: then there is no build record and a
    // counter that is not a 32-bit integer counts as 1, but the record is still read.
    std::string oddVersion;

    // One JSON line, members in the order "BuildVersionData", "SaveVersion", "Save".
    static std::string Serialize(const vorsk::BuildVersionData& build, int32_t saveVersion,
                                 const nlohmann::ordered_json& save);

    // Reads a parsed document as a wrapper. Members it does not know are ignored (so a bare record
    // reads as a wrapper without a build record and without "Save"); version members of the wrong
    // kind only set `oddVersion`. False with `error` set when the JSON is not an object at all.
    static bool FromJson(const nlohmann::json& doc, LocalSaveData& out, std::string& error);
};

}  // namespace vorsk
