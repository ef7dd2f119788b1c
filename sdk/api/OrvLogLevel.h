#pragma once
#include <cstdint>

namespace vorsk {

// Levels of the SDK bundle's log; messages above the current level are dropped.
enum class OrvLogLevel : int32_t { ERROR = 0, WARNING = 1, INFOS = 2, DEBUG = 3 };

inline const char* ToString(OrvLogLevel level) {
    switch (level) {
        case OrvLogLevel::ERROR:
            return "ERROR";
        case OrvLogLevel::WARNING:
            return "WARNING";
        case OrvLogLevel::INFOS:
            return "INFOS";
        case OrvLogLevel::DEBUG:
            return "DEBUG";
    }
    return "UNKNOWN";
}

}  // namespace vorsk
