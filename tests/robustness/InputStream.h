#pragma once
// The whole input pipeline as a fuzz target: bytes become a stream of touches (three fingers),
// taps, wheel turns, keys, focus and pause changes and drags of squad characters, played through
// the script player into the running game scene, with the soak's invariants checked every frame.
// The game boots once per process; each input starts from a freshly loaded game scene.
#include <string>
#include <string_view>

#include "app/lib/Script.h"

namespace robust {

// The stream one input stands for, on a screen of `width` × `height` pixels; at most
// kMaxInputEvents events and kMaxInputSeconds of unscaled time from `start`.
constexpr size_t kMaxInputEvents = 200;
constexpr double kMaxInputSeconds = 40;
app::Script DecodeInputStream(std::string_view bytes, double start, float width, float height);

// Plays one input against the game scene; a broken invariant or an error line is reported through
// robust::Fail with the frame and the event that came last.
void InputStream(std::string_view bytes);

}  // namespace robust
