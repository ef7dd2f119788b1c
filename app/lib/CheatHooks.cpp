/*
 * Keeps one hook table for the process, built empty on first call.
 */
#include "app/lib/CheatHooks.h"

namespace app {

CheatHooks& Cheats() {
    static CheatHooks hooks;
    return hooks;
}

}  // namespace app
