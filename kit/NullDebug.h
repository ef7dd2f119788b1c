/*
 * Builds a short text from a type name and writes it to the engine log at info, warning or error
 * level. The template forms look the name up from the type and pass it to the string forms, so
 * both share the same wording.
 */
#pragma once
// The warning every do-nothing fallback writes: its class name followed by " is null class".
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace vorsk {

class NullDebug {
  public:
    static constexpr std::string_view kSuffix = " is null class";

    static std::string Text(std::string_view typeName) {
        std::string text(typeName);
        text += kSuffix;
        return text;
    }

    static void Log(std::string_view typeName) { engine::Log::Info(Text(typeName)); }
    static void LogWarning(std::string_view typeName) { engine::Log::Warning(Text(typeName)); }
    static void LogError(std::string_view typeName) { engine::Log::Error(Text(typeName)); }

    template <class T>
    static void Log() {
        // T cannot be deduced from the argument, so this picks the string_view overload and does
        // not recurse.
        Log(engine::TypeName<T>());
    }
    template <class T>
    static void LogWarning() {
        LogWarning(engine::TypeName<T>());
    }
    template <class T>
    static void LogError() {
        LogError(engine::TypeName<T>());
    }
};

}  // namespace vorsk
