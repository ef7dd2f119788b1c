#include "persistence/SavePath.h"

#include "engine/storage/DataPaths.h"

const std::string& SavePath::SavePathString() {
    return engine::DataPaths::SavesFolder();
}
