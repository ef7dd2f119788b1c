/*
 * Takes the save root from the engine's data paths unchanged.
 */
#include "persistence/SavePath.h"

#include "engine/storage/DataPaths.h"

namespace vorsk {

const std::string& SavePath::SavePathString() {
    return engine::DataPaths::SavesFolder();
}

}  // namespace vorsk
