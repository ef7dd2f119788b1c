#pragma once
// The end of the `vorsk` process once Main has returned.

namespace app {

// Ends the process with `code` once Main has returned: every file, device and window is closed
// by then, so what the static objects' destructors would do is free memory the system takes back
// anyway (the asset cache alone holds every mesh, texture and configuration asset). Flushes the
// standard streams first. A sanitizer build returns normally instead, so its leak check runs.
[[noreturn]] void EndProcess(int code);

}  // namespace app
