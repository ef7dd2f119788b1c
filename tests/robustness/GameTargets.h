#pragma once
// Entry points for the game's own readers of outside data (the SDK's consent and geolocation, the
// window list, animator controllers, the configuration assets and the build number), each taking
// raw bytes like those in Targets.h. The configuration inputs replace one shipped asset inside a
// copy of the shipped assets folder (VORSK_ASSETS), so everything the asset names still resolves.
#include <string>
#include <string_view>
#include <vector>

namespace robust {

// The consent file's text: loaded into a record, saved, and read back as the same record.
void ConsentFileText(std::string_view text);
// The window list file's text, read by the window cache model.
void WindowListText(std::string_view text);
// An animator controller (or override controller) file, loaded by path and played for a while
// with its parameters changed.
void AnimatorControllerText(std::string_view text);
// A geolocation service's whole HTTP answer (status line, headers, body), served once from a
// local socket to the geolocation request; the body part is also given to the answer parser.
void GeolocationAnswer(std::string_view response);
// "BuildPipeline/buildNumber": read as the running build and stored in a save that reads back.
void BuildNumberText(std::string_view text);

// The configuration assets, each in place of the shipped one and used the way the game does.
enum class GameConfig {
    LoadingScreenPresets,   // "Settings/LoadingScreenPresets", applied to a preset view
    MaterialSettings,       // "Settings/MaterialSettings", given to the teaser material operator
    IdHolder,               // "Settings/OrvIDHolder", read through the identifier holders
    CheatViewConfig,        // "Cheats/CheatViewConfig", every view template built
    InteractionRepository,  // "Configs/Interaction/InteractionRepository", its table
    TileConfig,             // a new file among "Configs/Tiles", the tiles built from all of them
};
void GameConfigText(GameConfig kind, std::string_view text);

// The shipped file each configuration input replaces ("Settings/OrvIDHolder.json").
std::string GameConfigFile(GameConfig kind);
const std::vector<GameConfig>& AllGameConfigs();

// Seed inputs: the shipped files where there are some, else small valid documents.
std::vector<std::string> ShippedFiles(const std::string& folder);  // every file's text, recursive
std::string ShippedFile(const std::string& file);
std::string SampleConsentFile();
std::string SampleWindowList();
std::string SampleGeolocationAnswer();

}  // namespace robust
