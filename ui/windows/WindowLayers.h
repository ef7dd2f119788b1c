#pragma once
#include <cstdint>

namespace vorsk {

namespace OrvikCore::WindowsManager {

enum class WindowLayers : int32_t {
    None = 0,  // no layer; cannot be closed
    All = 1,   // every layer; only as an argument of queries and close requests
    Popup = 2,
};

inline const char* ToString(WindowLayers layer) {
    switch (layer) {
        case WindowLayers::None:
            return "None";
        case WindowLayers::All:
            return "All";
        case WindowLayers::Popup:
            return "Popup";
    }
    return "Unknown";
}

}  // namespace OrvikCore::WindowsManager

}  // namespace vorsk
