#pragma once
// A throw-away folder for one test: unique per process and instance, removed when it goes, with
// the few file helpers tests need to plant and read data in it.
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace test {

class ScratchDir {
  public:
    // `create` false leaves the folder absent, for code that must make it itself.
    explicit ScratchDir(const std::string& label, bool create = true) {
        static std::atomic<int> counter{0};
        _path = (std::filesystem::temp_directory_path() /
                 ("vorsk-" + label + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++)))
                    .string();
        std::filesystem::remove_all(_path);
        if (create) std::filesystem::create_directories(_path);
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::string& path() const { return _path; }
    std::string File(const std::string& relative) const { return _path + "/" + relative; }
    std::string Read(const std::string& relative) const {
        std::ifstream in(File(relative), std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void Write(const std::string& relative, const std::string& text) const {
        std::filesystem::path file = File(relative);
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    bool Exists(const std::string& relative) const { return std::filesystem::exists(File(relative)); }

  private:
    std::string _path;
};

}  // namespace test
