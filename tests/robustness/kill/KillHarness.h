#pragma once
// Runs a writer in a forked child, kills it (SIGKILL) at a seeded random moment, and keeps the
// ledger of which record generation each key may hold afterwards.
//
// The child reports over a pipe: "R" once it is set up, "B <key> <gen>" before each write and
// "D <key> <gen>" after it returned, and "E <text>" for every error or warning it logged. The
// delay only decides where the kill lands; the checks look at content alone.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace killtest {

// The child's end of the pipe.
class Channel {
  public:
    explicit Channel(int fd) : _fd(fd) {}
    void Ready();
    void Begin(const std::string& key, int64_t gen);
    void Done(const std::string& key, int64_t gen);
    void Error(const std::string& text);

  private:
    void Send(const std::string& line);
    int _fd;
};

// What one child said before it died.
struct Report {
    std::map<std::string, int64_t> done;      // key → the last generation reported written
    std::map<std::string, int64_t> inFlight;  // key → a generation begun and not reported done
    std::vector<std::string> errors;          // what the child logged as an error or warning
    int64_t lastGen = -1;                     // the highest generation begun
    bool ready = false;
    bool killed = false;  // died of our signal, not by itself
    std::string status;   // how it ended, for messages
};

// Forks, runs `writer` in the child (it must loop until killed; returning counts as a failure),
// waits for its "R", lets it run `delayMicros` more while reading its reports, then kills it.
Report RunAndKill(const std::function<void(Channel&)>& writer, int64_t delayMicros);

// Which generation each key may hold after a round: the last one written for sure, or the one
// the kill interrupted (it either landed whole or not at all).
class Ledger {
  public:
    void Apply(const Report& report);
    // Empty when `found` (the generation read back, none when the record is missing) is allowed.
    std::string Check(const std::string& key, std::optional<int64_t> found) const;
    // What the key holds now, the base of the next round.
    void Settle(const std::string& key, std::optional<int64_t> found);

  private:
    std::map<std::string, int64_t> _committed;
    std::map<std::string, int64_t> _inFlight;
};

// The same value for the same inputs in every process: the parent rebuilds what the child wrote.
uint64_t Mix(uint64_t x);
uint64_t Hash(const std::string& text, int64_t gen);
// `length` characters that depend on `seed` (printable, with quotes and backslashes for JSON).
std::string Payload(uint64_t seed, size_t length);

// The run's seed: VORSK_KILL_SEED when set, else a fixed one.
uint64_t Seed();
// Rounds per kind: VORSK_KILL_ROUNDS when set, else 200.
int Rounds();

// Counts of how the kills landed, printed after each kind so a reader sees the run was worth it.
struct Tally {
    int rounds = 0;
    int inFlight = 0;       // killed with a write begun and not reported done
    int landedUnacked = 0;  // of those, the new record was there anyway
    int leftoverTemps = 0;  // temporary files found after the kill
    std::string Text() const;
};

// Temporary files of interrupted writes under `folder` (recursively).
int CountTemporaryFiles(const std::string& folder);

}  // namespace killtest
