#pragma once
// The developer cheat switch. The app library does not know the cheat system; the executable
// plugs it in here, so `--cheats` and the script's `cheat` command reach it.
#include <functional>
#include <string>
#include <vector>

namespace app {

struct CheatHooks {
    // Asks for the cheat screen after the boot (with `--cheats`).
    std::function<void()> enable;
    // Runs a registered cheat by its script id; false with the reason in `error`.
    std::function<bool(const std::string& id, const std::vector<std::string>& args, std::string& error)>
        invoke;
};

CheatHooks& Cheats();

}  // namespace app
