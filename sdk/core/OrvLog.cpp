/*
 * Drops messages above the current level, prefixes the rest and sends each to the engine log call
 * for its severity.
 */
#include "sdk/core/OrvLog.h"

#include "engine/core/Log.h"

namespace vorsk {

namespace OrvikSDK {

std::string OrvLogFormat::FormatTextForLogLevel(const std::string& source, OrvLogLevel level) {
    return std::string("[OrvLog - ") + ToString(level) + "] " + source;
}

void OrvLog::Log(const std::string& source, OrvLogLevel messageLevel) {
    // Tested before formatting, so a dropped message costs no string building.
    if (!Enabled(messageLevel)) return;
    const std::string text = OrvLogFormat::FormatTextForLogLevel(source, messageLevel);
    switch (messageLevel) {
        case OrvLogLevel::ERROR:
            engine::Log::Error(text);
            break;
        case OrvLogLevel::WARNING:
            engine::Log::Warning(text);
            break;
        // Levels without a case of their own go out as Info; the prefix still names the real
        // level.
        default:
            engine::Log::Info(text);
            break;
    }
}

}  // namespace OrvikSDK

}  // namespace vorsk
