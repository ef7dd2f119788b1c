#pragma once
// The developer's cheat screen. The shipped game never builds it; `--cheats` (or the package
// settings' developer switch) asks for it, and once the boot sequence has finished it rebinds the
// registry and the screen in the application context, registers the null-context cheats, builds
// the screen under the application root and shows it when ShowOnStart says so.
#include <memory>
#include <string>
#include <vector>

#include "cheats/core/CheatReferences.h"

namespace engine {
class Engine;
}
namespace vorsk {

class CheatScreenView;
class ICheatService;

class CheatsDeveloperMode {
  public:
    // Asks for the screen; it is built after the boot of the current engine's application context.
    static void Request();
    static bool requested();
    // Builds it now if the application context exists and has finished booting; true once built.
    static bool TryBuild();
    static bool built();
    static CheatScreenView* screen();
    // Forgets everything (tests, and a new engine).
    static void Reset();

    // The registered cheat for a script id: "ID", "CLASS/ID" when two classes share the id, or
    // "ID#LINK" for the per-value copy with that link id. Null with `problem` set when none fits.
    static CheatMethodReferencePtr Find(const ICheatService& service, const std::string& id,
                                        std::string& problem);
    // Runs a cheat as the screen would; false with `error` set when it cannot be found or fails.
    static bool Invoke(const std::string& id, const std::vector<std::string>& args, std::string& error);
};

}  // namespace vorsk
