/*
 * Turns the window list, a JSON array, into the classes whose copies are to be made in advance.
 * Initialize reads the file, hands its text to Parse, keeps the classes of entries marked for
 * loading at start, then marks the model ready and runs the callback. A missing or malformed file
 * is not fatal: initialization still completes, with no classes taken from it.
 */
#include "ui/windows/WindowCacheModel.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "ui/windows/IBaseWindow.h"
#include "ui/windows/WindowClass.h"

namespace vorsk {

WindowsResources& WindowsResources::SetData(IBaseWindow& windowTemplate, bool loadOnStart) {
    if (auto* c = dynamic_cast<engine::Object*>(&windowTemplate)) Name = c->name();
    Type = window_class::Of(windowTemplate);
    LoadOnStart = loadOnStart;
    return *this;
}

std::vector<WindowsResources> WindowCacheModel::Parse(const std::string& text) {
    nlohmann::json j = nlohmann::json::parse(text);
    if (!j.is_array()) throw std::runtime_error("the window list is not an array");
    std::vector<WindowsResources> out;
    for (const auto& e : j) {
        if (!e.is_object()) throw std::runtime_error("a window entry is not an object");
        WindowsResources r;
        // An absent field and a null one are treated alike and leave the member as it was; a value
        // of the wrong type makes get throw.
        if (e.contains("Name") && !e["Name"].is_null()) r.Name = e["Name"].get<std::string>();
        if (e.contains("LoadOnStart") && !e["LoadOnStart"].is_null())
            r.LoadOnStart = e["LoadOnStart"].get<bool>();
        if (e.contains("Type") && !e["Type"].is_null()) {
            auto name = e["Type"].get<std::string>();
            r.Type = window_class::Find(name);
            // One unknown class fails the whole parse, so Initialize then takes nothing from the
            // file, not even the good entries before it.
            if (!r.Type) throw std::runtime_error("unknown window type " + name);
        }
        out.push_back(std::move(r));
    }
    return out;
}

void WindowCacheModel::Initialize() {
    std::vector<WindowsResources> resources;
    const std::filesystem::path file = _filePath + _fileJson;
    std::error_code ec;
    // This overload reports a failed lookup as false; the throwing one would escape, as the try
    // block starts later.
    if (std::filesystem::exists(file, ec)) {
        try {
            std::ifstream in(file, std::ios::binary);
            if (!in) throw std::runtime_error("cannot read " + file.string());
            std::stringstream text;
            text << in.rdbuf();
            resources = Parse(text.str());
        } catch (const std::exception& e) {
            engine::Log::Warning(std::string("Lost windows json ") + e.what());
            resources.clear();
        }
    }
    for (const auto& r : resources)
        if (r.LoadOnStart && r.Type) WindowsCache.push_back(*r.Type);
    _isInitialized = true;
    engine::Log::Info("WindowCacheModel initialized");
    if (_modelInitializedEvent) _modelInitializedEvent();
}

}  // namespace vorsk
