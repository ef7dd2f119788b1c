#pragma once
// The persistent data directory and safe file writes.
#include <string>
#include <string_view>

namespace engine {

class Storage {
  public:
    // Folder for saves, preferences and logs: DataPaths::Root(), which names what is in it.
    // Defaults to $XDG_DATA_HOME/vorsk, else ~/.local/share/vorsk. Changing it makes the
    // preference store read its file again from the new folder on next use (unsaved preference
    // changes are dropped).
    static const std::string& persistentDataPath();
    static void SetPersistentDataPath(std::string path);
    // The default folder, ignoring any path that was set.
    static std::string DefaultDataPath();

    // Creates the folder and its parents; true when it exists afterwards.
    static bool EnsureDirectory(const std::string& path);

    // Writes through a temporary file in the same folder (flushed and synced), then renames it
    // over `path`. On any failure returns false, leaves the old file untouched and, when `error`
    // is given, describes why there. Logs nothing: the caller knows what the file is for.
    static bool WriteFileAtomic(const std::string& path, std::string_view bytes,
                                std::string* error = nullptr);

    // True for the name of a temporary file WriteFileAtomic makes ("<name>.tmp-" and six letters
    // or digits). One outlives its write only when the process died before the rename, so it is
    // never the record itself.
    static bool IsTemporaryFile(std::string_view fileName);
    // Removes what interrupted writes of `path` left beside it; returns how many went.
    static int RemoveTemporaryFilesOf(const std::string& path);
    // The same for every file in a folder, and in its subfolders when `recursive`.
    static int RemoveTemporaryFiles(const std::string& folder, bool recursive);

    // Reads a whole file; false when it is missing or unreadable.
    static bool ReadFile(const std::string& path, std::string& out);
    static bool FileExists(const std::string& path);
    // `folder` + "/" + `name`, without doubling the separator.
    static std::string Combine(const std::string& folder, const std::string& name);
};

}  // namespace engine
