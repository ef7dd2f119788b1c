#pragma once
// Resetting the player's progress moves the saves aside, never deleting them: <data>/Saves becomes
// <data>/Reset/<UTC yyyymmddThhmmssZ> (with "-2", "-3", ... when that name is taken). The consent
// record and the preferences live outside the saves and stay.
#include <chrono>
#include <string>

namespace vorsk {

// The folder the saves went to; empty when there were none. False with `error` when the move failed.
bool MoveSavesAside(std::chrono::system_clock::time_point now, std::string& movedTo, std::string& error);

// "20261226T045812Z".
std::string UtcStamp(std::chrono::system_clock::time_point now);

}  // namespace vorsk
