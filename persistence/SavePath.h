#pragma once
#include <string>

namespace vorsk {

// The save root: the persistent data directory followed by "/Saves".
class SavePath {
  public:
    // DataPaths::SavesFolder(): computed once per data directory (a run sets the directory
    // before anything saves).
    static const std::string& SavePathString();
};

}  // namespace vorsk
