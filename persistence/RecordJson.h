#pragma once
// Reading and writing saved records as JSON. Records are read leniently the way the save files
// have always been read: a missing or null member keeps the record's default, extra members are
// ignored, and a member of the wrong kind is an error (RecordFormatError) that the loader reports.
#include <cstdint>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

namespace vorsk {

class RecordFormatError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

namespace record_json {

// The JSON kind of a value, for messages.
std::string KindName(const nlohmann::json& j);

// Throws unless `j` is an object (a record is always an object).
void RequireObject(const nlohmann::json& j, const char* recordName);

void ReadValue(const nlohmann::json& j, const char* name, double& out);
void ReadValue(const nlohmann::json& j, const char* name, bool& out);
void ReadValue(const nlohmann::json& j, const char* name, int32_t& out);
void ReadValue(const nlohmann::json& j, const char* name, std::string& out);

// Reads member `name` of the object `j` into `out` when it is present and not null.
template <class T>
void Read(const nlohmann::json& j, const char* name, T& out) {
    auto it = j.find(name);
    if (it == j.end() || it->is_null()) return;
    ReadValue(*it, name, out);
}

}  // namespace record_json

}  // namespace vorsk
