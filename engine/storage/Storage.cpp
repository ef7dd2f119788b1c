/*
 * Finds and creates the data folder, and replaces files so that a reader sees either the old or
 * the new content whole. Both write paths share ReplaceFile, which fills a temporary file beside
 * the target and renames it. WriteFileAtomic syncs the file before the rename and the folder after
 * it, while WriteBatch keeps the descriptors open and leaves the syncing to Commit. The cleanup
 * functions recognise abandoned temporary files by the name pattern ReplaceFile gives them.
 */
#include "engine/storage/Storage.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

#include "engine/storage/DataPaths.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Reads errno, so call it straight after the failed call, before another one can change it.
std::string ErrnoText(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + std::strerror(errno);
}

// write() may accept only part of the data: if it takes 4 of 10 bytes, the loop continues at
// offset 4 with 6 left. A call interrupted by a signal is repeated.
bool WriteAll(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// Best effort: the caller's write already stands.
void SyncFolder(const std::string& dir) {
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
}

}  // namespace

// Tries XDG_DATA_HOME, then HOME, then the password database. With HOME=/home/u the result is
// /home/u/.local/share/vorsk. The last resort is a relative name, which depends on the working
// directory.
std::string Storage::DefaultDataPath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // Relative values are ignored, as the base-directory rules say.
    if (xdg && xdg[0] == '/') return Combine(xdg, "vorsk");
    const char* home = std::getenv("HOME");
    if (!home || !home[0]) {
        if (const passwd* pw = getpwuid(getuid())) home = pw->pw_dir;
    }
    if (home && home[0]) return Combine(Combine(home, ".local/share"), "vorsk");
    return "vorsk-data";
}

const std::string& Storage::persistentDataPath() {
    return DataPaths::Root();
}

void Storage::SetPersistentDataPath(std::string path) {
    DataPaths::SetRoot(std::move(path));
}

bool Storage::EnsureDirectory(const std::string& path) {
    std::error_code ec;
    if (fs::is_directory(path, ec)) return true;
    // The folders about to be made, outermost first.
    std::vector<fs::path> made;
    // Walks up until a folder exists. For "a/b/c" with only "a" present, `made` becomes a/b,
    // a/b/c, and the loop at the end syncs their parents, a and then a/b. The list must be
    // gathered before create_directories, since afterwards nothing would look new.
    for (fs::path p = fs::path(path).lexically_normal(); !p.empty() && !fs::exists(p, ec);
         p = p.parent_path()) {
        made.insert(made.begin(), p);
        if (p == p.parent_path() || !p.has_relative_path()) break;
    }
    fs::create_directories(path, ec);
    // The outcome is judged by whether the folder exists now, so one created by another process in
    // the meantime counts as success.
    if (!fs::is_directory(path, ec)) return false;
    // A new folder's own entry must be durable too, or a record synced inside it can still vanish
    // with it after a power cut.
    for (const fs::path& dir : made) SyncFolder(dir.has_parent_path() ? dir.parent_path().string() : ".");
    return true;
}

namespace {

bool StampOfDescriptor(int fd, FileStamp& stamp) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return false;
    stamp.device = static_cast<uint64_t>(st.st_dev);
    stamp.inode = static_cast<uint64_t>(st.st_ino);
    stamp.size = static_cast<uint64_t>(st.st_size);
    // Seconds and nanoseconds are joined in one number: 2 s and 5 ns give 2000000005.
    stamp.modifiedNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return true;
}

// A bare file name has no parent path and stands for the working directory, so it gives ".".
std::string FolderOf(const std::string& path) {
    fs::path target(path);
    return target.has_parent_path() ? target.parent_path().string() : ".";
}

// Writes `bytes` to a new temporary file beside `path` and renames it over `path`. With `keep`
// null the file is synced and closed before the rename; otherwise it is left unsynced and open
// in *keep for a later sync. On failure `error` says why and nothing is left behind.
bool ReplaceFile(const std::string& path, std::string_view bytes, int* keep, std::string& error,
                 FileStamp* stamp) {
    if (path.empty()) {
        error = "empty file path";
        return false;
    }
    // The temporary file must share the target's folder, because rename cannot cross file systems.
    // The suffix has to agree with kTemporaryMark and kTemporaryRandom, or cleanup would not find
    // leftovers.
    std::string tmpl = path + ".tmp-XXXXXX";
    // mkstemp writes the chosen name back into its argument, so it needs a mutable,
    // null-terminated buffer.
    std::vector<char> name(tmpl.begin(), tmpl.end());
    name.push_back('\0');
    int fd = ::mkstemp(name.data());
    if (fd < 0) {
        error = ErrnoText("cannot create temporary file for", path);
        return false;
    }
    std::string tmp(name.data());
    // Common failure exit. The message is built by the caller before this runs, so close and
    // unlink cannot spoil its errno.
    auto discard = [&](std::string why) {
        if (fd >= 0) ::close(fd);
        ::unlink(tmp.c_str());
        error = std::move(why);
        return false;
    };
    // mkstemp makes the file private; preferences and saves are ordinary user files.
    ::fchmod(fd, 0644);
    if (!WriteAll(fd, bytes)) return discard(ErrnoText("cannot write", tmp));
    // Taken after the last write, when size and modification time are settled; the rename keeps
    // the same inode, so the stamp also fits the file under its final name.
    if (stamp) StampOfDescriptor(fd, *stamp);
    if (!keep) {
        // The data must reach the disk before the rename does, or a power cut could leave the new
        // name on an incomplete file.
        if (::fsync(fd) != 0) return discard(ErrnoText("cannot sync", tmp));
        int closing = fd;
        // Cleared before closing so that discard does not close the same descriptor a second time.
        fd = -1;
        if (::close(closing) != 0) return discard(ErrnoText("cannot close", tmp));
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) return discard(ErrnoText("cannot replace", path));
    // Set only on success; from here the caller owns the descriptor and must close it.
    if (keep) *keep = fd;
    return true;
}

}  // namespace

bool Storage::WriteFileAtomic(const std::string& path, std::string_view bytes, std::string* error,
                              FileStamp* stamp) {
    std::string why;
    if (!ReplaceFile(path, bytes, nullptr, why, stamp)) {
        if (error) *error = std::move(why);
        return false;
    }
    // Make the rename itself durable; a failure here does not undo the write.
    SyncFolder(FolderOf(path));
    return true;
}

bool Storage::StampOf(const std::string& path, FileStamp& stamp) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = StampOfDescriptor(fd, stamp);
    ::close(fd);
    return ok;
}

WriteBatch::~WriteBatch() {
    // A failure here has nowhere to go. Call Commit yourself when the result matters.
    Commit();
}

bool WriteBatch::Write(const std::string& path, std::string_view bytes, std::string* error,
                       FileStamp* stamp) {
    std::string why;
    int fd = -1;
    if (!ReplaceFile(path, bytes, &fd, why, stamp)) {
        if (error) *error = std::move(why);
        return false;
    }
    // Start the data on its way now; Commit waits for it.
    ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    // The descriptor stays open until Commit, so a batch holds one for each Write that succeeded;
    // very large batches need committing in between.
    _files.push_back(fd);
    std::string folder = FolderOf(path);
    // Files in the same folder share one entry, so Commit syncs that folder once.
    if (std::find(_folders.begin(), _folders.end(), folder) == _folders.end()) _folders.push_back(folder);
    return true;
}

bool WriteBatch::Commit(std::string* error) {
    std::string first;
    // One syncfs per file system writes every file of the batch (and their renames) with one
    // flush of the device; a flush per file cost a few milliseconds each. Where syncfs fails,
    // each file is synced on its own.
    std::vector<uint64_t> synced, tried;
    for (int fd : _files) {
        struct stat st {};
        if (::fstat(fd, &st) != 0) continue;
        const auto device = static_cast<uint64_t>(st.st_dev);
        // Each device is tried once, whether or not it worked: three files on one disk cost a
        // single syncfs.
        if (std::find(tried.begin(), tried.end(), device) != tried.end()) continue;
        tried.push_back(device);
        if (::syncfs(fd) == 0) synced.push_back(device);
    }
    for (int fd : _files) {
        struct stat st {};
        // A file is covered only if syncfs succeeded on its device. The others get their own
        // fsync, and every descriptor is closed either way.
        bool covered = ::fstat(fd, &st) == 0 && std::find(synced.begin(), synced.end(),
                                                          static_cast<uint64_t>(st.st_dev)) != synced.end();
        if (!covered && ::fsync(fd) != 0 && first.empty())
            first = std::string("cannot sync a written file: ") + std::strerror(errno);
        ::close(fd);
    }
    // The lists are emptied even after a failure, so a second Commit has nothing left to retry.
    _files.clear();
    for (const std::string& folder : _folders) {
        int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
        if (dfd < 0 || ::fsync(dfd) != 0)
            if (first.empty()) first = ErrnoText("cannot sync the folder", folder);
        if (dfd >= 0) ::close(dfd);
    }
    _folders.clear();
    if (!first.empty() && error) *error = first;
    return first.empty();
}

namespace {

constexpr std::string_view kTemporaryMark = ".tmp-";
constexpr size_t kTemporaryRandom = 6;  // mkstemp's XXXXXX

// Removes the temporary files in `folder` whose names pass `match`.
int RemoveTemporaries(const fs::path& folder, bool recursive,
                      const std::function<bool(const std::string&)>& match) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return 0;
    // Matches are collected first and deleted afterwards, so the folder does not change while it
    // is being iterated.
    std::vector<fs::path> found;
    auto consider = [&](const fs::directory_entry& entry) {
        std::error_code kind;
        // is_regular_file follows links, so links are ruled out separately and stay in place.
        if (entry.is_symlink(kind) || !entry.is_regular_file(kind)) return;
        std::string name = entry.path().filename().string();
        if (Storage::IsTemporaryFile(name) && match(name)) found.push_back(entry.path());
    };
    if (recursive) {
        for (auto it = fs::recursive_directory_iterator(folder, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
            consider(*it);
    } else {
        for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator();
             it.increment(ec))
            consider(*it);
    }
    int removed = 0;
    for (const auto& file : found) {
        std::error_code rm;
        if (fs::remove(file, rm)) ++removed;
    }
    return removed;
}

}  // namespace

// Checks from the end of the name. "a.tmp-Ab12Cd" has 12 characters, so the mark is expected at 12
// - 6 - 5 = 1. The bare ".tmp-Ab12Cd" has 11 and is refused, as no file name precedes the mark.
bool Storage::IsTemporaryFile(std::string_view fileName) {
    if (fileName.size() <= kTemporaryMark.size() + kTemporaryRandom) return false;
    size_t mark = fileName.size() - kTemporaryRandom - kTemporaryMark.size();
    if (fileName.substr(mark, kTemporaryMark.size()) != kTemporaryMark) return false;
    for (char c : fileName.substr(fileName.size() - kTemporaryRandom))
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    return true;
}

// Must not run while `path` is being written: a temporary file in use looks the same as an
// abandoned one.
int Storage::RemoveTemporaryFilesOf(const std::string& path) {
    fs::path target(path);
    std::string prefix = target.filename().string() + std::string(kTemporaryMark);
    fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    return RemoveTemporaries(folder, false, [&](const std::string& name) {
        // The exact length keeps other targets' files out: for "prefs.json" a match has 15 + 6 =
        // 21 characters, so "prefs.json.tmp-x.tmp-Ab12Cd" stays.
        return name.size() == prefix.size() + kTemporaryRandom && name.compare(0, prefix.size(), prefix) == 0;
    });
}

int Storage::RemoveTemporaryFiles(const std::string& folder, bool recursive) {
    return RemoveTemporaries(folder, recursive, [](const std::string&) { return true; });
}

bool Storage::ReadFile(const std::string& path, std::string& out) {
    std::error_code ec;
    // Opening a directory or a pipe as a stream would misbehave or block, so only regular files go
    // on.
    if (!fs::is_regular_file(path, ec)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    // Only the input stream is checked. Copying an empty file sets the fail bit on `ss`, yet it is
    // a valid read that yields an empty text. `out` is left alone on failure.
    if (in.bad()) return false;
    out = ss.str();
    return true;
}

bool Storage::FileExists(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

// A leading slash in `name` is dropped, so the result stays below `folder`: "/a//" and "/b" give
// "/a/b". If either part is empty, the other is returned unchanged.
std::string Storage::Combine(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    if (name.empty()) return folder;
    std::string a = folder;
    while (a.size() > 1 && a.back() == '/') a.pop_back();
    size_t start = 0;
    while (start < name.size() && name[start] == '/') ++start;
    // The root already ends in a slash; adding another would give "//b".
    if (a == "/") return a + name.substr(start);
    return a + "/" + name.substr(start);
}

}  // namespace engine
