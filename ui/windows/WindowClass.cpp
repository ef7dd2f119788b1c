/*
 * Translates between window classes and their names through the type registry, falling back to the
 * C++ type name for a class that is not registered. It also registers the layer enum's value names
 * during static initialization.
 */
#include "ui/windows/WindowClass.h"

#include "engine/assets/Registry.h"
#include "ui/windows/IBaseWindow.h"
#include "ui/windows/WindowLayers.h"

namespace vorsk {

namespace window_class {

std::string ShortName(std::type_index type) {
    if (const auto* info = engine::TypeRegistry::Find(type)) return info->name;
    std::string full = engine::DottedName(type.name());
    auto dot = full.rfind('.');
    // A name without a dot is returned whole; "A.B.C" gives "C".
    return dot == std::string::npos ? full : full.substr(dot + 1);
}

std::string FullName(std::type_index type) {
    if (const auto* info = engine::TypeRegistry::Find(type)) return info->qualifiedName;
    return engine::DottedName(type.name());
}

std::optional<std::type_index> Find(std::string_view name) {
    if (const auto* info = engine::TypeRegistry::Find(name)) return info->type;
    return std::nullopt;
}

std::type_index Of(const IBaseWindow& window) {
    // Applied to a reference to a polymorphic object, typeid yields the dynamic class, so a
    // derived window is reported as itself.
    return std::type_index(typeid(window));
}

}  // namespace window_class

namespace {
const bool regLayers = engine::RegisterEnum<OrvikCore::WindowsManager::WindowLayers>(
    "OrvikCore.WindowsManager.WindowLayers", {{"None", OrvikCore::WindowsManager::WindowLayers::None},
                                              {"All", OrvikCore::WindowsManager::WindowLayers::All},
                                              {"Popup", OrvikCore::WindowsManager::WindowLayers::Popup}});
}  // namespace

}  // namespace vorsk
