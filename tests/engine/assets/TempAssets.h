#pragma once
// A throw-away assets folder for one test, set as the Resources root while it lives.
#include <unistd.h>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/assets/Resources.h"

namespace test {

class TempAssets {
  public:
    TempAssets() {
        static std::atomic<int> counter{0};
        _root = std::filesystem::temp_directory_path() /
                ("vorsk-assets-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(_root);
        std::filesystem::create_directories(_root);
        engine::Resources::SetRoot(_root);
    }
    ~TempAssets() {
        engine::Resources::SetRoot({});
        std::error_code ec;
        std::filesystem::remove_all(_root, ec);
    }
    TempAssets(const TempAssets&) = delete;
    TempAssets& operator=(const TempAssets&) = delete;

    void Write(const std::string& relative, const std::string& text) const {
        auto file = _root / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
        // Resources lists each folder once; a test writing as it goes wants the file seen.
        engine::Resources::Rescan();
    }
    const std::filesystem::path& root() const { return _root; }

  private:
    std::filesystem::path _root;
};

}  // namespace test
