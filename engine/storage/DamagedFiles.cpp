/*
 * Moves unreadable files out of the way under a time-stamped name and reads stored files within a
 * size limit. SetAside picks a free name from the current stamp, moves the file there, and only
 * then lets KeepNewest delete older copies of the same name. ParseSetAside must accept exactly the
 * names SetAside builds, since it decides what may be deleted. ReadStoredFile stands apart: it
 * changes nothing on disk and reports its outcome through a result and a message.
 */
#include "engine/storage/DamagedFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <tuple>
#include <utility>
#include <vector>

namespace engine {

namespace fs = std::filesystem;

namespace {

// The clock shared by all callers; while it is empty, Stamp uses the system clock.
DamagedFiles::Clock& CurrentClock() {
    static DamagedFiles::Clock clock;
    return clock;
}

constexpr size_t kStampLength = 16;  // yyyymmddThhmmssZ

// Checks the shape only, digits around a 'T' and a 'Z', not whether the date exists.
bool IsStamp(std::string_view s) {
    if (s.size() != kStampLength || s[8] != 'T' || s[15] != 'Z') return false;
    for (size_t i = 0; i < kStampLength; ++i)
        if (i != 8 && i != 15 && !std::isdigit(static_cast<unsigned char>(s[i]))) return false;
    return true;
}

// The stamp and the same-second counter of "<name>.<stamp>[-n]", or none for another file.
bool ParseSetAside(const std::string& file, const std::string& name, std::string& stamp, int& counter) {
    if (file.size() < name.size() + 1 + kStampLength || file.compare(0, name.size(), name) != 0 ||
        file[name.size()] != '.')
        return false;
    std::string_view rest(file);
    rest.remove_prefix(name.size() + 1);
    // A longer name with the same beginning is rejected here: for "A", the file "A.data.<stamp>"
    // leaves "data." where the stamp should be.
    if (!IsStamp(rest.substr(0, kStampLength))) return false;
    stamp = std::string(rest.substr(0, kStampLength));
    rest.remove_prefix(kStampLength);
    // The first file of a second has no suffix and counts as 1; SetAside numbers the next one 2.
    counter = 1;
    if (rest.empty()) return true;
    // A dash and one to three digits, matching the limit of 999 in SetAside.
    if (rest.size() < 2 || rest.size() > 4 || rest[0] != '-') return false;
    counter = 0;
    for (char c : rest.substr(1)) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        counter = counter * 10 + (c - '0');
    }
    return true;
}

// Deletes all but the newest set-aside files of one name, looking in this folder only and not
// below it. A file that cannot be removed is passed over without an error.
void KeepNewest(const fs::path& folder, const std::string& name) {
    struct Entry {
        std::string stamp;
        int counter;
        fs::path path;
    };
    std::vector<Entry> found;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        std::string stamp;
        int counter = 0;
        if (ParseSetAside(entry.path().filename().string(), name, stamp, counter))
            found.push_back({std::move(stamp), counter, entry.path()});
    }
    if (found.size() <= static_cast<size_t>(DamagedFiles::kKeptPerName)) return;
    std::sort(found.begin(), found.end(), [](const Entry& a, const Entry& b) {
        // Stamps have a fixed width with the year first, so text order is time order. The counter
        // is compared as a number, which puts 10 after 2. The newest entry comes first.
        return std::tie(a.stamp, a.counter) > std::tie(b.stamp, b.counter);
    });
    for (size_t i = DamagedFiles::kKeptPerName; i < found.size(); ++i) fs::remove(found[i].path, ec);
}

}  // namespace

void DamagedFiles::SetClock(Clock clock) {
    CurrentClock() = std::move(clock);
}

std::string DamagedFiles::Stamp() {
    const Clock& clock = CurrentClock();
    std::time_t t = std::chrono::system_clock::to_time_t(clock ? clock() : std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&t, &utc);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &utc);
    return buf;
}

std::string DamagedFiles::SetAside(const std::string& path, const std::string& folder,
                                   const std::string& name, std::string& error) {
    // A name with folders ("Tiles/A.data") keeps them below the damaged folder.
    fs::path relative = fs::path(name).relative_path().lexically_normal();
    // relative_path() above strips a leading '/'; joining an absolute path here would replace the
    // folder altogether.
    fs::path target = fs::path(folder) / relative;
    fs::path targetFolder = target.parent_path();
    const std::string base = target.filename().string();
    std::error_code ec;
    fs::create_directories(targetFolder, ec);
    if (ec) {
        error = "cannot create " + targetFolder.string() + ": " + ec.message();
        return {};
    }
    // Taken once, so every name tried below carries the same second and only the counter differs.
    const std::string stamp = Stamp();
    fs::path destination;
    for (int counter = 1; counter < 1000; ++counter) {
        std::string file = base + "." + stamp + (counter > 1 ? "-" + std::to_string(counter) : "");
        destination = targetFolder / file;
        if (!fs::exists(destination, ec)) break;
        // An empty path after the loop means that all 999 names were taken.
        destination.clear();
    }
    if (destination.empty()) {
        error = "too many files named " + base + " set aside in the same second";
        return {};
    }
    // A rename silently replaces an existing target, which is why a free name was looked for
    // first.
    fs::rename(path, destination, ec);
    if (ec) {
        // Another file system: copy, then remove the original.
        std::error_code copy;
        fs::copy_file(path, destination, copy);
        // The move counts as done only once the original is gone.
        if (copy || !fs::remove(path, copy)) {
            std::error_code cleanup;
            // Removes a partial copy, or a whole one whose original could not be deleted, so the
            // file does not end up in both places. If the original had already vanished there is
            // no error code, and the copy is kept as the only one left.
            if (copy) fs::remove(destination, cleanup);
            error = "cannot move it to " + destination.string() + ": " + (copy ? copy : ec).message();
            return {};
        }
    }
    // Runs only after a successful move, so a failed one never costs an older copy.
    KeepNewest(targetFolder, base);
    return destination.string();
}

// Fills out only on Ok; on any other result the caller's string is unchanged and error says why.
DamagedFiles::ReadResult DamagedFiles::ReadStoredFile(const std::string& path, std::string& out,
                                                      std::string& error) {
    // Non-blocking, so a FIFO in the file's place is reported, not waited on.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) {
            error = "the file does not exist";
            return ReadResult::Missing;
        }
        error = std::string("cannot open the file: ") + std::strerror(errno);
        return ReadResult::Failed;
    }
    // Closes the descriptor on every return path below.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    // Checked on the open descriptor, so it describes the very file that will be read. A folder or
    // a FIFO is reported as missing.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = "the file does not exist";
        return ReadResult::Missing;
    }
    const auto size = static_cast<std::uintmax_t>(st.st_size);
    if (size > kMaxStoredFileBytes) {
        error = "the file holds " + std::to_string(size) + " bytes, more than the limit of " +
                std::to_string(kMaxStoredFileBytes) + " (1 MiB)";
        return ReadResult::TooLarge;
    }
    // Sized by the file, plus a byte to see it grew since; the buffer grows only if it did, and
    // never past one byte over the cap.
    std::string text(static_cast<size_t>(size) + 1, '\0');
    size_t got = 0;
    for (;;) {
        if (got == text.size()) {
            // The buffer is full at one byte over the cap, which already proves the file too
            // large; the check after the loop reports it.
            if (text.size() > kMaxStoredFileBytes) break;
            text.resize(std::min<size_t>(text.size() * 2, static_cast<size_t>(kMaxStoredFileBytes) + 1));
        }
        const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
        if (n < 0) {
            // A signal interrupted the call before anything was read, so it is simply repeated.
            if (errno == EINTR) continue;
            error = "the file could not be read";
            return ReadResult::Failed;
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    text.resize(got);
    if (text.size() > kMaxStoredFileBytes) {
        error =
            "the file holds more than the limit of " + std::to_string(kMaxStoredFileBytes) + " bytes (1 MiB)";
        return ReadResult::TooLarge;
    }
    out = std::move(text);
    return ReadResult::Ok;
}

}  // namespace engine
