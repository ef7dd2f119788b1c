#pragma once
// The persistent data directory and safe file writes.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Which file a path named when it was written: another write (even of the same bytes) or a
// replacement by someone else gives another stamp.
struct FileStamp {
    uint64_t device = 0, inode = 0, size = 0;
    int64_t modifiedNs = 0;
    bool operator==(const FileStamp&) const = default;
};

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
    // `stamp`, when given, is set to the new file's stamp.
    static bool WriteFileAtomic(const std::string& path, std::string_view bytes, std::string* error = nullptr,
                                FileStamp* stamp = nullptr);
    // The stamp of the file at `path` now; false when there is none.
    static bool StampOf(const std::string& path, FileStamp& stamp);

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

// Many files written at the cost of one round of syncs. Each Write replaces its file at once
// (a temporary file beside it, then a rename), so a process killed at any point leaves every file
// whole, old or new; Commit then syncs the file system once (each file where that fails) and
// every folder written into, and only when it returns is the batch durable against a power cut.
// A batch not committed commits when it goes.
class WriteBatch {
  public:
    WriteBatch() = default;
    ~WriteBatch();
    WriteBatch(const WriteBatch&) = delete;
    WriteBatch& operator=(const WriteBatch&) = delete;

    // As WriteFileAtomic, without its syncs.
    bool Write(const std::string& path, std::string_view bytes, std::string* error = nullptr,
               FileStamp* stamp = nullptr);
    // False, with the first reason in `error`, when a sync failed: the files are in place, their
    // survival of a power cut is in doubt.
    bool Commit(std::string* error = nullptr);
    size_t pending() const { return _files.size(); }

  private:
    std::vector<int> _files;  // open descriptors of the written files, synced by Commit
    std::vector<std::string> _folders;
};

}  // namespace engine
