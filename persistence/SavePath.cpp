#include "persistence/SavePath.h"

#include "engine/storage/Storage.h"

const std::string& SavePath::SavePathString() {
    static std::string base;
    static std::string path;
    const std::string& current = engine::Storage::persistentDataPath();
    if (path.empty() || base != current) {
        base = current;
        path = engine::Storage::Combine(current, "Saves");
    }
    return path;
}
