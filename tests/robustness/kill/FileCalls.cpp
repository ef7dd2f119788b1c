/*
 * Defines write, fsync, syncfs and rename in place of the C library's, records the calls that
 * touch one watched folder and can make chosen ones fail or fall short. A test calls Watch, then
 * arms faults, runs the code under test and reads Events. Watch clears faults and events, so
 * arming must follow it; Stop drops the faults but keeps the events. All of this shares one State
 * behind a mutex, and each hook makes its decision under the lock and the real call after
 * releasing it.
 */
#include "FileCalls.h"

#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <mutex>

namespace filecalls {

namespace {

struct State {
    std::mutex mutex;
    bool watching = false;
    std::string folder;  // canonical, ends with '/'
    std::vector<Event> events;
    std::vector<Fault> faults;
    // Calls seen since Watch, indexed by the value of Call, which must therefore stay within 0 to
    // 3.
    int counts[4] = {0, 0, 0, 0};
    // Most bytes one write may pass on; 0 means no limit.
    size_t cap = 0;
    bool interrupt = false;
};

// Built on first use, because a hooked call can come from another file's static initialisation.
State& S() {
    static State s;
    return s;
}

// Set while a hook runs, so nothing the hook itself does is counted.
thread_local bool tInHook = false;

std::string FdPath(int fd) {
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char target[PATH_MAX];
    ssize_t n = ::readlink(link, target, sizeof target - 1);
    // readlink adds no terminating zero, so its result sets the length. A failure gives an empty
    // path, which Under rejects.
    if (n <= 0) return {};
    return std::string(target, static_cast<size_t>(n));
}

std::string Absolute(const char* path) {
    if (!path) return {};
    std::error_code ec;
    std::filesystem::path p = std::filesystem::absolute(path, ec);
    if (ec) return path;
    // The parent is canonical already when it exists; the file itself may not exist yet.
    std::filesystem::path parent = std::filesystem::weakly_canonical(p.parent_path(), ec);
    return ec ? p.string() : (parent / p.filename()).string();
}

bool Under(const State& s, const std::string& path) {
    // The added slash lets the folder match itself: for "/t/saves/", both "/t/saves" and
    // "/t/saves/a" are under it, but "/t/saves2/a" is not.
    return !path.empty() && (path + "/").rfind(s.folder, 0) == 0;
}

// What a hooked call should do: 0 to go ahead, else the errno it fails with.
int Decide(State& s, Call call) {
    // Counts even when no fault is set, so nth is relative to Watch: nth 2 fails the second call
    // of that kind and lets the third through.
    int n = ++s.counts[static_cast<int>(call)];
    for (const Fault& f : s.faults)
        if (f.call == call && f.nth == n) return f.error;
    return 0;
}

template <class F>
F Real(const char* name) {
    // RTLD_NEXT continues the search after this module. An ordinary lookup could return the hook
    // itself and recurse without end.
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

void Watch(const std::string& folder) {
    std::error_code ec;
    // Made canonical because the paths from /proc have their links resolved, and the comparison is
    // by prefix.
    std::string canonical = std::filesystem::weakly_canonical(folder, ec).string();
    State& s = S();
    std::lock_guard lock(s.mutex);
    s.folder = (ec ? folder : canonical) + "/";
    s.events.clear();
    s.faults.clear();
    s.counts[0] = s.counts[1] = s.counts[2] = s.counts[3] = 0;
    s.cap = 0;
    s.interrupt = false;
    s.watching = true;
}

void Stop() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    s.watching = false;
    s.faults.clear();
    s.cap = 0;
    s.interrupt = false;
}

void Inject(Fault fault) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    s.faults.push_back(fault);
}

void CapWrites(size_t bytes) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    s.cap = bytes;
}

void InterruptNextWrite() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    s.interrupt = true;
}

std::vector<Event> Events() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    return s.events;
}

// Each event begins with a newline so the text can follow a message, for example "write /t/a (10
// bytes) [failed]".
std::string Describe(const std::vector<Event>& events) {
    std::string out;
    for (const Event& e : events) {
        const char* name = e.call == Call::Write    ? "write"
                           : e.call == Call::Fsync  ? "fsync"
                           : e.call == Call::Syncfs ? "syncfs"
                                                    : "rename";
        out += std::string("\n  ") + name + " " + e.path;
        if (e.call == Call::Rename) out += " -> " + e.to;
        if (e.call == Call::Write) out += " (" + std::to_string(e.bytes) + " bytes)";
        if (e.failed) out += " [failed]";
    }
    return out;
}

}  // namespace filecalls

using filecalls::Call;

extern "C" {

ssize_t write(int fd, const void* buf, size_t n) {
    static auto real = filecalls::Real<ssize_t (*)(int, const void*, size_t)>("write");
    // A call made by a hook on the same thread goes straight through; otherwise it would lock a
    // mutex this thread already holds.
    if (filecalls::tInHook) return real(fd, buf, n);
    auto& s = filecalls::S();
    filecalls::tInHook = true;
    int error = 0;
    size_t give = n;
    {
        std::lock_guard lock(s.mutex);
        if (s.watching) {
            std::string path = filecalls::FdPath(fd);
            if (filecalls::Under(s, path)) {
                if (s.interrupt) {
                    // Works once, and skips Decide, so the interrupted write does not advance the
                    // count that nth refers to.
                    s.interrupt = false;
                    error = EINTR;
                } else {
                    error = filecalls::Decide(s, Call::Write);
                }
                // The real write is then asked for less and returns a short count. With a cap of 4
                // and n of 10, 4 bytes go out while the event records 10.
                if (s.cap > 0 && give > s.cap) give = s.cap;
                s.events.push_back({Call::Write, path, {}, n, error != 0});
            }
        }
    }
    filecalls::tInHook = false;
    if (error != 0) {
        // Set last, since the hook's own library calls may change errno. The real call is not
        // made, so a failed write leaves the file untouched.
        errno = error;
        return -1;
    }
    return real(fd, buf, give);
}

namespace filecalls {
namespace {
// fsync and syncfs are recorded alike: the call with the path of the descriptor it was given.
int SyncHook(int fd, Call call, int (*real)(int)) {
    if (tInHook) return real(fd);
    auto& s = S();
    tInHook = true;
    int error = 0;
    {
        std::lock_guard lock(s.mutex);
        if (s.watching) {
            std::string path = FdPath(fd);
            if (Under(s, path)) {
                error = Decide(s, call);
                s.events.push_back({call, path, {}, 0, error != 0});
            }
        }
    }
    tInHook = false;
    // An injected failure returns without flushing anything; the event was already recorded as
    // failed.
    if (error != 0) {
        errno = error;
        return -1;
    }
    return real(fd);
}
}  // namespace
}  // namespace filecalls

int fsync(int fd) {
    static auto real = filecalls::Real<int (*)(int)>("fsync");
    return filecalls::SyncHook(fd, Call::Fsync, real);
}

// syncfs flushes the whole file system; any descriptor on it names it.
int syncfs(int fd) noexcept {
    static auto real = filecalls::Real<int (*)(int)>("syncfs");
    return filecalls::SyncHook(fd, Call::Syncfs, real);
}

int rename(const char* from, const char* to) noexcept {
    static auto real = filecalls::Real<int (*)(const char*, const char*)>("rename");
    if (filecalls::tInHook) return real(from, to);
    auto& s = filecalls::S();
    filecalls::tInHook = true;
    int error = 0;
    {
        std::lock_guard lock(s.mutex);
        if (s.watching) {
            // Resolved before the real rename, while the source still has its old name.
            std::string a = filecalls::Absolute(from), b = filecalls::Absolute(to);
            // Either end is enough, so moves into and out of the folder are both recorded.
            if (filecalls::Under(s, a) || filecalls::Under(s, b)) {
                error = filecalls::Decide(s, Call::Rename);
                s.events.push_back({Call::Rename, a, b, 0, error != 0});
            }
        }
    }
    filecalls::tInHook = false;
    if (error != 0) {
        errno = error;
        return -1;
    }
    return real(from, to);
}

}  // extern "C"
