#pragma once
// Directory copy. A missing source directory and a file that already exists at the destination
// (without overwrite) are errors thrown as std::filesystem::filesystem_error.
#include <string>

namespace vorsk {

class DirectoryUtils {
  public:
    static void DirectoryCopy(const std::string& sourceDirName, const std::string& destDirName,
                              bool copySubDirs, bool overwrite = false);
};

}  // namespace vorsk

// Authoring data: read only by authoring tools.
#include <vector>

namespace vorsk {

struct DirectiveData {
    std::string Path;             // a project folder
    std::string DirectiveSymbol;  // a compilation symbol
    bool CanDelete = true;
};

struct DirectivesConfiglet {
    std::vector<DirectiveData> DataList = {
        {"Assets/Plugins/Tween", "TWEEN_SAFE_MODE", false},
        {"Assets/OrvikCore/WindowsPackage", "WINDOWS_LAYER_SAFE_MODE", false},
    };
};

// Marks configuration fields that hold a duration as a vector (see TimeFormatter).
struct VectorTimeSpanAttribute {};

}  // namespace vorsk
