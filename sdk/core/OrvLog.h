#pragma once
// The bundle's log: "[OrvLog - LEVEL] message" into the engine's log, dropping messages above the
// current level.
#include <string>

#include "sdk/api/OrvLogLevel.h"

namespace vorsk {

namespace OrvikSDK {

class OrvLogFormat {
  public:
    static std::string FormatTextForLogLevel(const std::string& source, OrvLogLevel level);
};

class OrvLog {
  public:
    static inline OrvLogLevel level = OrvLogLevel::INFOS;
    static void Log(const std::string& source, OrvLogLevel messageLevel);
    static bool Enabled(OrvLogLevel messageLevel) {
        return static_cast<int>(messageLevel) <= static_cast<int>(level);
    }
};

inline const char* BoolText(bool b) {
    return b ? "True" : "False";
}

}  // namespace OrvikSDK

}  // namespace vorsk
