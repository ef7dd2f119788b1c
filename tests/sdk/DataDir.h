/*
 * Points the engine's storage and preferences at a scratch folder for the life of the object, then
 * puts the previous path back.
 */
#pragma once
// A throw-away persistent data folder for one test.
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/Storage.h"
#include "tests/support/ScratchDir.h"

namespace test {

class DataDir : public ScratchDir {
  public:
    DataDir() : ScratchDir("data") {
        _previous = engine::Storage::persistentDataPath();
        engine::Storage::SetPersistentDataPath(path());
        // Must follow the path change, so that preferences are read from the new folder.
        engine::PlayerPrefs::Reload();
    }
    ~DataDir() {
        // Runs before the base destructor, so storage has already left the scratch folder by then.
        engine::Storage::SetPersistentDataPath(_previous);
        engine::PlayerPrefs::Reload();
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
    std::string _previous;
};

}  // namespace test
