/*
 * Copies a directory level by level: the files of one level first, then, if asked, each
 * subdirectory by recursion with the same overwrite setting.
 */
#include "utilities/DirectoryUtils.h"

#include <filesystem>
#include <system_error>

namespace vorsk {

namespace fs = std::filesystem;

void DirectoryUtils::DirectoryCopy(const std::string& sourceDirName, const std::string& destDirName,
                                   bool copySubDirs, bool overwrite) {
    fs::path source(sourceDirName);
    // Checked before the destination is created, so a missing source leaves no empty directory
    // behind.
    if (!fs::is_directory(source))
        throw fs::filesystem_error("Source directory does not exist or could not be found: " + sourceDirName,
                                   source, std::make_error_code(std::errc::no_such_file_or_directory));
    fs::path dest(destDirName);
    fs::create_directories(dest);
    std::vector<fs::path> subDirs;
    for (const auto& entry : fs::directory_iterator(source)) {
        if (entry.is_directory()) {
            // Collected even when copySubDirs is false; they are then ignored and not created at
            // the destination.
            subDirs.push_back(entry.path());
            continue;
        }
        fs::path target = dest / entry.path().filename();
        // Tested as each file is reached, so files copied before the throw stay at the
        // destination.
        if (!overwrite && fs::exists(target))
            throw fs::filesystem_error("The file '" + target.string() + "' already exists.", target,
                                       std::make_error_code(std::errc::file_exists));
        fs::copy_file(entry.path(), target,
                      overwrite ? fs::copy_options::overwrite_existing : fs::copy_options::none);
    }
    if (copySubDirs)
        for (const auto& sub : subDirs)
            DirectoryCopy(sub.string(), (dest / sub.filename()).string(), true, overwrite);
}

}  // namespace vorsk
