#pragma once
// Where test programs find the built assets: $VORSK_ASSETS when set (ctest sets it), else the
// build's own copy, so a test binary run by hand finds them too.
#include <cstdlib>
#include <filesystem>
#include <string>

namespace test {

inline std::string AssetsDir() {
    if (const char* env = std::getenv("VORSK_ASSETS"); env && *env) return env;
#ifdef VORSK_TEST_ASSETS
    return VORSK_TEST_ASSETS;
#else
    return {};
#endif
}

}  // namespace test
