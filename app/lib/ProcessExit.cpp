/*
 * Chooses at compile time between a normal exit, under a sanitizer, and an immediate one that
 * skips static destructors.
 */
#include "app/lib/ProcessExit.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer) || __has_feature(thread_sanitizer) || \
    __has_feature(memory_sanitizer)
#define VORSK_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define VORSK_SANITIZED 1
#endif

namespace app {

void EndProcess(int code) {
#ifdef VORSK_SANITIZED
    std::exit(code);
#else
    std::cout.flush();
    std::cerr.flush();
    // A null argument flushes all open C output streams.
    std::fflush(nullptr);
    std::_Exit(code);
#endif
}

}  // namespace app
