/*
 * Unloads unused assets where the asset module is built in, then hands free heap pages back to the
 * system, in two passes.
 */
#include "frame/ForceGCCollectCommand.h"

#include <malloc.h>

#if VORSK_FRAME_HAS_ASSETS
#include "engine/assets/Resources.h"
#endif

void ForceGCCollectCommand::Execute() {
    for (int pass = 0; pass < 2; ++pass) {
#if VORSK_FRAME_HAS_ASSETS
        engine::Resources::UnloadUnusedAssets();
#endif
        malloc_trim(0);
    }
}
