// One libFuzzer target; VORSK_FUZZ_TARGET names the robust:: entry point it feeds.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "GameTargets.h"
#include "Targets.h"
#include "engine/core/Log.h"

namespace {

// A view, not a copy: libFuzzer owns the bytes for the length of the call, and no terminating zero
// follows them.
std::string_view Bytes(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Each case expands to an if that compares its name with kName; the one that matches runs its
// function and returns. The build must define VORSK_FUZZ_TARGET as one of these names, since no
// other value selects a function.
void RunTarget(std::string_view input) {
#define VORSK_CASE(name, fn) \
    if (std::string_view(#name) == kName) return robust::fn(input);
// Two steps are needed because # does not expand its argument. VORSK_STR2 alone would give
// "VORSK_FUZZ_TARGET" where, for example, "scene" is wanted.
#define VORSK_STR2(x) #x
#define VORSK_STR(x) VORSK_STR2(x)
    constexpr std::string_view kName = VORSK_STR(VORSK_FUZZ_TARGET);
    VORSK_CASE(scene, SceneText)
    VORSK_CASE(config_asset, ConfigAssetText)
    VORSK_CASE(resource_path, ResourcePath)
    VORSK_CASE(save_file, SaveFileText)
    VORSK_CASE(save_key, SaveKey)
    VORSK_CASE(prefs, PrefsText)
    VORSK_CASE(script, ScriptText)
    VORSK_CASE(consent, ConsentFileText)
    VORSK_CASE(windows, WindowListText)
    VORSK_CASE(controller, AnimatorControllerText)
    VORSK_CASE(geolocation, GeolocationAnswer)
    VORSK_CASE(build_number, BuildNumberText)
#define VORSK_CONFIG(name, kind) \
    if (std::string_view(#name) == kName) return robust::GameConfigText(robust::GameConfig::kind, input);
    VORSK_CONFIG(loading_presets, LoadingScreenPresets)
    VORSK_CONFIG(material_settings, MaterialSettings)
    VORSK_CONFIG(id_holder, IdHolder)
    VORSK_CONFIG(cheat_view_config, CheatViewConfig)
    VORSK_CONFIG(interaction_repository, InteractionRepository)
    VORSK_CONFIG(tile_config, TileConfig)
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static engine::LogCapture* quiet = new engine::LogCapture();  // lines are not printed; keep memory flat
    quiet->Clear();
    RunTarget(Bytes(data, size));
    return 0;
}
