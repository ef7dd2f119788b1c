/*
 * Installs the two cheat hooks before running the app, so they are in place from its start, then
 * hands the app's result to EndProcess.
 */
#include "app/lib/App.h"
#include "app/lib/CheatHooks.h"
#include "app/lib/ProcessExit.h"
#include "cheats/package/CheatsDeveloperMode.h"

using namespace vorsk;

int main(int argc, char** argv) {
    app::Cheats().enable = [] { CheatsDeveloperMode::Request(); };
    app::Cheats().invoke = [](const std::string& id, const std::vector<std::string>& args,
                              std::string& error) { return CheatsDeveloperMode::Invoke(id, args, error); };
    app::EndProcess(app::Main(argc, argv));
}
