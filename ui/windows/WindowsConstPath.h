#pragma once
// Where the window list file is read from (relative to the working directory) and what it holds.
#include <optional>
#include <string>
#include <typeindex>

namespace vorsk {

struct WindowsConstPath {
    static constexpr const char* FilePath = "Assets/OrvikCore/WindowsPackage";
    static constexpr const char* FileJson = "/windows.json";
    static constexpr const char* FileLayers = "WindowLayers";
    // Files of the layer module; only authoring tools write them.
    static constexpr const char* LayersFolder = "Assets/OrvikCore/WindowsPackage/Layers";
};

class IBaseWindow;

// One entry of the window list file.
struct WindowsResources {
    std::string Name;
    std::optional<std::type_index> Type;
    bool LoadOnStart = false;

    WindowsResources& SetData(IBaseWindow& windowTemplate, bool loadOnStart);
};

}  // namespace vorsk
