// Build step: bakes the navigation mesh of every scene the game boots into (application scene,
// then the game scene) into the built assets, so a run loads it instead of baking it. Runs the
// game headless for a few frames with run-time bakes written to the given folder.
//
//   vorsk_navbake <assets folder> <scratch data folder>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/lib/App.h"
#include "engine/navigation/NavMeshBuilder.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: vorsk_navbake <assets folder> <scratch data folder>\n";
        return 2;
    }
    const fs::path assets = argv[1];
    const fs::path data = argv[2];
    const fs::path out = assets / "NavMeshes";
    std::error_code ec;
    // Stale bakes would be found by nobody, but a valid one would be loaded instead of written.
    fs::remove_all(out, ec);
    fs::remove_all(data, ec);
    fs::create_directories(out, ec);
    engine::navigation::SetNavMeshBakeFolder(out.string());
    std::vector<std::string> args = {"vorsk_navbake", "--headless", "--frames", "5",
                                     "--log-level",   "error",      "--assets", assets.string(),
                                     "--data-dir",    data.string()};
    std::vector<char*> argvOut;
    for (auto& a : args) argvOut.push_back(a.data());
    int code = app::Main(static_cast<int>(argvOut.size()), argvOut.data());
    fs::remove_all(data, ec);
    size_t baked = 0;
    for (const auto& e : fs::directory_iterator(out, ec))
        if (e.path().extension() == engine::navigation::kBakedNavMeshExtension) ++baked;
    if (code != 0 || baked == 0) {
        std::cerr << "vorsk_navbake: the run " << (code != 0 ? "failed" : "baked no navigation mesh") << "\n";
        return 1;
    }
    std::cout << "vorsk_navbake: " << baked << " navigation mesh(es) in " << out.string() << "\n";
    return 0;
}
