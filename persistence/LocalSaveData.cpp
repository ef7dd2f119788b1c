/*
 * Writes a record into its JSON wrapper and takes a parsed wrapper apart again. Reading is lenient
 * about the version members: their errors are caught and collected as text, and the record is
 * still handed on.
 */
#include "persistence/LocalSaveData.h"

#include "persistence/RecordJson.h"

namespace vorsk {

std::string LocalSaveData::Serialize(const vorsk::BuildVersionData& build, int32_t saveVersion,
                                     const nlohmann::ordered_json& save) {
    nlohmann::ordered_json version;
    version["Version"] = build.Version().ToString();
    version["BuildNumber"] = build.BuildNumber();
    nlohmann::ordered_json root;
    root["BuildVersionData"] = std::move(version);
    root["SaveVersion"] = saveVersion;
    // When dumped below, invalid UTF-8 in a string is replaced by U+FFFD; nlohmann's default
    // handler would throw and nothing would be written.
    root["Save"] = save;
    // nlohmann writes doubles in their shortest exact form and always with ".0" or an exponent.
    return root.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

bool LocalSaveData::FromJson(const nlohmann::json& doc, LocalSaveData& out, std::string& error) {
    try {
        record_json::RequireObject(doc, "LocalSaveData");
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
    // Clears what an earlier read left in `out`, since the steps below fill only the members they
    // find.
    out = LocalSaveData{};
    auto note = [&out](const std::string& why) {
        if (!out.oddVersion.empty()) out.oddVersion += "; ";
        out.oddVersion += why;
    };
    auto build = doc.find("BuildVersionData");
    // An absent or null build record is normal and leaves no note; only a malformed one does.
    if (build != doc.end() && !build->is_null()) {
        try {
            record_json::RequireObject(*build, "BuildVersionData");
            std::string versionText;
            int32_t buildNumber = 0;
            auto version = build->find("Version");
            if (version == build->end() || version->is_null())
                throw RecordFormatError("BuildVersionData has no \"Version\"");
            record_json::ReadValue(*version, "Version", versionText);
            auto parsed = VersionNumber::Parse(versionText);
            if (!parsed) throw RecordFormatError("\"" + versionText + "\" is not a version");
            record_json::Read(*build, "BuildNumber", buildNumber);
            out.buildVersionData = vorsk::BuildVersionData(*parsed, buildNumber);
        } catch (const std::exception& e) {
            note(e.what());
        }
    }
    // A separate try, so a bad build record does not stop the counter from being read.
    try {
        record_json::Read(doc, "SaveVersion", out.saveVersion);
    } catch (const std::exception& e) {
        out.saveVersion = 1;
        note(e.what());
    }
    // A build record beside an odd member is not trusted either.
    if (!out.oddVersion.empty()) out.buildVersionData.reset();
    // Without "Save" the member stays null, which tells the loader to try the whole document as
    // the record.
    auto save = doc.find("Save");
    if (save != doc.end()) out.save = *save;
    return true;
}

}  // namespace vorsk
