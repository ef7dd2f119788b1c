#pragma once
// A throw-away persistent data folder for one test.
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/Storage.h"

namespace test {

class DataDir {
  public:
    DataDir() {
        static std::atomic<int> counter{0};
        path_ = (std::filesystem::temp_directory_path() /
                 ("vorsk-data-" + std::to_string(::getpid()) + "-" + std::to_string(counter++)))
                    .string();
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
        previous_ = engine::Storage::persistentDataPath();
        engine::Storage::SetPersistentDataPath(path_);
        engine::PlayerPrefs::Reload();
    }
    ~DataDir() {
        engine::Storage::SetPersistentDataPath(previous_);
        engine::PlayerPrefs::Reload();
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    DataDir(const DataDir&) = delete;
    DataDir& operator=(const DataDir&) = delete;

    const std::string& path() const { return path_; }
    std::string File(const std::string& relative) const { return path_ + "/" + relative; }
    void Write(const std::string& relative, const std::string& text) const {
        std::filesystem::path file = File(relative);
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    std::string Read(const std::string& relative) const {
        std::ifstream in(File(relative), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Every line of a JSON-lines file.
    std::vector<nlohmann::json> Lines(const std::string& relative) const {
        std::vector<nlohmann::json> out;
        std::istringstream in(Read(relative));
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) out.push_back(nlohmann::json::parse(line));
        return out;
    }

  private:
    std::string path_;
    std::string previous_;
};

}  // namespace test
