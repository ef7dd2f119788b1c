#pragma once
// A fault-injecting layer under the file writes of this test binary: its own write, fsync, syncfs
// and rename stand in for the C library's (the executable's definitions win), record the calls made
// on files in a watched folder, and fail or shorten chosen ones. Calls elsewhere pass through.
#include <cstddef>
#include <string>
#include <vector>

namespace filecalls {

enum class Call { Write, Fsync, Rename, Syncfs };

struct Event {
    Call call;
    std::string path;  // the file (or folder) written or synced; the source of a rename
    std::string to;    // the target of a rename
    size_t bytes = 0;  // what a write was asked to write
    bool failed = false;
};

// The `nth` call of a kind (counted from 1, on watched files only) fails with `error`.
struct Fault {
    Call call = Call::Write;
    int nth = 1;
    int error = 0;
};

// Starts recording calls under `folder` (made canonical), forgetting earlier events and plans.
void Watch(const std::string& folder);
void Stop();
void Inject(Fault fault);
// Each watched write hands over at most `bytes` (a short write, as a full pipe or disk may give).
void CapWrites(size_t bytes);
// The next watched write is interrupted by a signal before it writes anything (EINTR).
void InterruptNextWrite();
std::vector<Event> Events();
// A readable list of the events, for failure messages.
std::string Describe(const std::vector<Event>& events);

}  // namespace filecalls
