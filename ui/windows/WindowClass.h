#pragma once
// Names of window classes for logs, and the class of a qualified name (the "Type" of the window
// list file). Window classes are found through the component registry.
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>

namespace vorsk {

class IBaseWindow;

namespace window_class {

// "UpgradeBuildPopup".
std::string ShortName(std::type_index type);
// "Brimvale.UpgradeBuildPopup": the registered qualified name, else the C++ name.
std::string FullName(std::type_index type);
// The registered class with that qualified (or short) name.
std::optional<std::type_index> Find(std::string_view name);
// The exact class of a window object.
std::type_index Of(const IBaseWindow& window);

}  // namespace window_class

}  // namespace vorsk
