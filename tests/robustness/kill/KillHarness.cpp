/*
 * Runs a writer in a forked child, kills it after a delay and turns what it reported over a pipe
 * into a Report. Lines go from Channel in the child through Drain and Parse in the parent, and the
 * delay starts only once the ready line has come. A Ledger then takes the Report with Apply,
 * judges each value read back with Check and adopts it with Settle before the next round. The
 * content functions depend on their arguments alone, so the parent can rebuild a record from its
 * key and generation.
 */
#include "KillHarness.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace killtest {

namespace fs = std::filesystem;

// ---- the child's side ------------------------------------------------------------------------

void Channel::Send(const std::string& line) {
    // One write per line: below PIPE_BUF it is never interleaved or split.
    std::string text = line + "\n";
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(_fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::_exit(4);  // the parent is gone
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
}

void Channel::Ready() {
    Send("R");
}
// The parent splits this line at whitespace, so a key must hold none: "B Tiles/Hotel 12" reads
// back as kind, key and generation.
void Channel::Begin(const std::string& key, int64_t gen) {
    Send("B " + key + " " + std::to_string(gen));
}
void Channel::Done(const std::string& key, int64_t gen) {
    Send("D " + key + " " + std::to_string(gen));
}
void Channel::Error(const std::string& text) {
    // Cutting at 400 bytes keeps the line below PIPE_BUF, which POSIX sets to at least 512.
    std::string line = text.substr(0, 400);
    // A newline inside the text would end the report line early and leave the rest as an
    // unreadable one.
    for (char& c : line)
        if (c == '\n') c = ' ';
    Send("E " + line);
}

// ---- the parent's side -----------------------------------------------------------------------

namespace {

void Parse(const std::string& line, Report& report) {
    if (line.empty()) return;
    if (line == "R") {
        report.ready = true;
        return;
    }
    if (line.rfind("E ", 0) == 0) {
        report.errors.push_back(line.substr(2));
        return;
    }
    std::istringstream in(line);
    char kind = 0;
    std::string key;
    int64_t gen = -1;
    in >> kind >> key >> gen;
    // A line that does not parse becomes an error instead of being dropped, so the round cannot
    // pass on a half-understood report.
    if (!in || key.empty() || gen < 0) {
        report.errors.push_back("unreadable report line: " + line);
        return;
    }
    if (kind == 'B') {
        report.inFlight[key] = gen;
        if (gen > report.lastGen) report.lastGen = gen;
    } else if (kind == 'D') {
        report.done[key] = gen;
        auto it = report.inFlight.find(key);
        // Only a matching generation is cleared: after "B Coins 12" and "B Coins 15", a "D Coins
        // 12" leaves 15 in flight.
        if (it != report.inFlight.end() && it->second == gen) report.inFlight.erase(it);
    } else {
        report.errors.push_back("unknown report line: " + line);
    }
}

// Reads what is there; false at end of file.
bool Drain(int fd, std::string& pending, Report& report) {
    char buf[4096];
    ssize_t n = ::read(fd, buf, sizeof buf);
    // An interrupted read brought no data but the pipe is still open, so the caller goes on.
    if (n < 0) return errno == EINTR || errno == EAGAIN;
    if (n == 0) return false;
    pending.append(buf, static_cast<size_t>(n));
    // A read may end inside a line; the tail stays in `pending` until a later read completes it.
    for (size_t nl; (nl = pending.find('\n')) != std::string::npos;) {
        Parse(pending.substr(0, nl), report);
        pending.erase(0, nl + 1);
    }
    return true;
}

}  // namespace

Report RunAndKill(const std::function<void(Channel&)>& writer, int64_t delayMicros) {
    Report report;
    int fds[2];
    if (::pipe(fds) != 0) {
        report.errors.push_back("pipe failed");
        return report;
    }
    pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        report.errors.push_back("fork failed");
        return report;
    }
    if (pid == 0) {
        ::close(fds[0]);
        Channel channel(fds[1]);
        try {
            writer(channel);
            channel.Error("the writer returned");
        } catch (const std::exception& e) {
            channel.Error(std::string("the writer threw: ") + e.what());
        }
        ::_exit(3);
    }
    ::close(fds[1]);
    std::string pending;
    bool open = true;
    while (open && !report.ready) open = Drain(fds[0], pending, report);
    if (report.ready) {
        using Clock = std::chrono::steady_clock;
        // The clock starts at the ready line, so a slow setup does not use up the delay.
        auto until = Clock::now() + std::chrono::microseconds(delayMicros);
        for (;;) {
            auto left = std::chrono::duration_cast<std::chrono::microseconds>(until - Clock::now()).count();
            if (left <= 0 || !open) break;
            pollfd p{fds[0], POLLIN, 0};
            // Rounded up to whole milliseconds, 1500 µs becoming 2 ms; rounding down would turn
            // the last 999 µs into a busy loop.
            int timeoutMs = static_cast<int>((left + 999) / 1000);
            if (::poll(&p, 1, timeoutMs) > 0) open = Drain(fds[0], pending, report);
        }
    }
    ::kill(pid, SIGKILL);
    // The parent has closed its own write end, so this ends once the child is dead and the pipe
    // empty. Done lines sent just before the kill still count.
    while (Drain(fds[0], pending, report)) {
    }
    ::close(fds[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    report.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    if (WIFEXITED(status))
        report.status = "exited with " + std::to_string(WEXITSTATUS(status));
    else if (WIFSIGNALED(status))
        report.status = "died of signal " + std::to_string(WTERMSIG(status));
    return report;
}

// ---- the ledger ------------------------------------------------------------------------------

void Ledger::Apply(const Report& report) {
    for (const auto& [key, gen] : report.done) _committed[key] = gen;
    // Replaced, not merged: only the latest round's interrupted writes may excuse a new
    // generation.
    _inFlight = report.inFlight;
}

// With 12 committed and 15 in flight, 12 and 15 pass, while 9 or a missing record fails. A key
// never committed may also be missing.
std::string Ledger::Check(const std::string& key, std::optional<int64_t> found) const {
    auto was = _committed.find(key);
    auto flying = _inFlight.find(key);
    std::optional<int64_t> previous = was == _committed.end() ? std::nullopt : std::optional(was->second);
    std::optional<int64_t> next = flying == _inFlight.end() ? std::nullopt : std::optional(flying->second);
    auto text = [](std::optional<int64_t> g) { return g ? std::to_string(*g) : std::string("none"); };
    std::string expected = "previous " + text(previous) + ", interrupted " + text(next);
    if (!found) {
        if (previous) return key + ": the record is gone (" + expected + ")";
        return {};
    }
    if (found == previous || found == next) return {};
    return key + ": holds generation " + std::to_string(*found) + " (" + expected + ")";
}

void Ledger::Settle(const std::string& key, std::optional<int64_t> found) {
    // If the interrupted 15 landed, it becomes the base, and falling back to 12 in a later round
    // is an error.
    if (found) _committed[key] = *found;
    _inFlight.erase(key);
}

// ---- content ---------------------------------------------------------------------------------

uint64_t Mix(uint64_t x) {
    x += 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}

uint64_t Hash(const std::string& text, int64_t gen) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
    return Mix(h ^ Mix(static_cast<uint64_t>(gen)));
}

std::string Payload(uint64_t seed, size_t length) {
    static const char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789 \"\\{}[],:";
    std::string out(length, ' ');
    uint64_t x = seed;
    for (size_t i = 0; i < length; ++i) {
        // One mixed value serves eight characters, a byte each, and is renewed at every eighth
        // index.
        if (i % 8 == 0) x = Mix(x + i);
        out[i] = kChars[(x >> (8 * (i % 8))) % (sizeof kChars - 1)];
    }
    return out;
}

uint64_t Seed() {
    if (const char* s = std::getenv("VORSK_KILL_SEED")) return std::strtoull(s, nullptr, 10);
    return 20261223;
}

int Rounds() {
    if (const char* s = std::getenv("VORSK_KILL_ROUNDS")) {
        int n = std::atoi(s);
        // Text that is no number gives 0 from atoi and so falls through to the default, as a
        // negative count does.
        if (n > 0) return n;
    }
    return 200;
}

std::string Tally::Text() const {
    return std::to_string(rounds) + " rounds: " + std::to_string(inFlight) + " killed mid-write (" +
           std::to_string(landedUnacked) + " of them after the new record had landed), " +
           std::to_string(leftoverTemps) + " temporary files left behind";
}

int CountTemporaryFiles(const std::string& folder) {
    int count = 0;
    std::error_code ec;
    // A kill may come before the first save has made the folder, so a missing one counts as zero.
    if (!fs::is_directory(folder, ec)) return 0;
    for (auto it = fs::recursive_directory_iterator(folder, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        if (it->path().filename().string().find(".tmp-") != std::string::npos) ++count;
    return count;
}

}  // namespace killtest
