/*
 * Unloads assets before trimming the heap, so that memory the unload frees can be returned.
 */
#include "kit/ForceGCCollectCommand.h"

#include <malloc.h>

#include "engine/assets/Resources.h"

namespace vorsk {

void ForceGCCollectCommand::Execute() {
    for (int pass = 0; pass < 2; ++pass) {
        engine::Resources::UnloadUnusedAssets();
        malloc_trim(0);
    }
}

}  // namespace vorsk
