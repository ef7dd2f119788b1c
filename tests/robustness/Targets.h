#pragma once
// One entry point per input the game reads, each taking raw bytes. The robustness tests feed them
// generated inputs; fuzz/ hands them to libFuzzer. Each returns normally for any input and reports
// a broken rule (another record changed, a file outside its folder read or written, a runaway
// object count) through robust::Fail.
#include <string>
#include <string_view>

namespace robust {

// A scene file's text, loaded into a fresh engine and run for a few frames. The assets folder
// holds prefabs that refer to themselves and to each other.
void SceneText(std::string_view text);
// A configuration asset's text, loaded by path and by folder.
void ConfigAssetText(std::string_view text);
// A resource path, asked of every Resources entry point.
void ResourcePath(std::string_view path);
// A save file's text under the key "Fuzz", read and saved beside an intact record.
void SaveFileText(std::string_view text);
// A save key, saved, read and deleted beside an intact record.
void SaveKey(std::string_view key);
// The preferences file's text, read, changed and written again.
void PrefsText(std::string_view text);
// An input script's text, parsed and (when it parses) played for a bounded time.
void ScriptText(std::string_view text);

// A valid document of each kind, for mutation.
std::string SampleScene();
std::string SampleConfigAsset();
std::string SampleSave();
std::string SamplePrefs();
std::string SampleScript();

}  // namespace robust
