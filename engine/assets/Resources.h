#pragma once
// The packaged resources: a folder of files addressed by resource path, a path relative to the
// assets root without extension ("BuildPipeline/buildNumber" is "BuildPipeline/buildNumber.txt").
// Typed assets (configuration assets, prefabs, and kinds other modules register) are cached.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/ConfigAsset.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Log.h"

namespace engine {

struct TextAsset {
    std::string path;  // resource path, "Configs/Tiles/Hotel"
    std::string name;  // "Hotel"
    std::string text;
};

// What a registered asset loader gets.
struct AssetFile {
    std::string path;            // resource path
    std::filesystem::path file;  // the file found for it
    std::string fileName;        // the file relative to the root, for messages
};

namespace detail {
std::shared_ptr<ConfigAsset> LoadConfigAsset(const std::string& path, std::string* error);
// `wrongKind` is set when the file exists but is not of that kind.
std::shared_ptr<void> LoadTypedAsset(const std::string& path, std::type_index type,
                                     const std::string& typeName, std::string* error,
                                     bool* wrongKind = nullptr);
void RegisterAssetLoader(std::type_index type, std::vector<std::string> extensions,
                         std::function<std::shared_ptr<void>(const AssetFile&, std::string* error)> load);
std::vector<std::string> AssetLoaderExtensions(std::type_index type);
std::string WrongTypeMessage(const std::string& path, const std::string& actual, const std::string& wanted);
}  // namespace detail

class Resources {
  public:
    // Sets the assets folder and drops every cached asset (unused rings come apart as in
    // UnloadUnusedAssets; assets still held elsewhere stay whole).
    static void SetRoot(const std::filesystem::path& root);
    static const std::filesystem::path& root();

    // The file for a resource path: the exact file name if it exists, else the one file whose
    // name is the last segment plus one extension (the first of `preferred` when several match,
    // then by name). Paths that leave the root ("..", absolute) find nothing.
    static std::optional<std::filesystem::path> Resolve(const std::string& path,
                                                        const std::vector<std::string>& preferred = {});
    static bool Exists(const std::string& path);
    // Each folder is listed once, when a path in it is first resolved. A file found is checked
    // to be there still; a path not found looks again only when the folder changed since (or
    // just before) it was listed. Rescan forgets every listing.
    static void Rescan();
    // How many folder listings were made so far (they are what a boot should not repeat).
    static size_t folderListings();
    // The resolved file relative to the root ("Scenes/Game.json"), or the path itself.
    static std::string FileNameOf(const std::string& path, const std::vector<std::string>& preferred = {});

    static std::optional<std::string> LoadText(const std::string& path);
    // Nullopt when missing; an error naming the file when it is not valid JSON.
    static std::optional<nlohmann::json> LoadJson(const std::string& path);

    // Resource paths of the files in a folder, sorted by file name (by relative path when
    // recursive). Hidden files are skipped; a name found with two extensions is listed once.
    static std::vector<std::string> PathsIn(const std::string& folder, bool recursive = false);
    static std::vector<TextAsset> LoadAllTexts(const std::string& folder, bool recursive = false);

    // A cached typed asset; null plus one error line when missing or of another type.
    template <class T>
    static std::shared_ptr<T> Load(const std::string& path) {
        std::string error;
        auto asset = TryLoad<T>(path, &error);
        if (!asset && !error.empty()) Log::Error(error);
        return asset;
    }
    // As Load, but the reason for a null goes to `error` instead of the log.
    template <class T>
    static std::shared_ptr<T> TryLoad(const std::string& path, std::string* error) {
        if constexpr (std::is_base_of_v<ConfigAsset, T>) {
            auto base = detail::LoadConfigAsset(path, error);
            if (!base) return nullptr;
            auto typed = std::dynamic_pointer_cast<T>(base);
            if (!typed && error) *error = detail::WrongTypeMessage(path, base->typeName(), TypeName<T>());
            return typed;
        } else {
            return std::static_pointer_cast<T>(detail::LoadTypedAsset(path, typeid(T), TypeName<T>(), error));
        }
    }
    // Every asset of type T in a folder, in path order; files of other kinds are skipped, broken
    // ones are logged.
    template <class T>
    static std::vector<std::shared_ptr<T>> LoadAll(const std::string& folder, bool recursive = false) {
        std::vector<std::shared_ptr<T>> out;
        for (const std::string& path : PathsIn(folder, recursive)) {
            if (!HasAssetFile(path, ExtensionsFor<T>())) continue;
            std::string error;
            if constexpr (std::is_base_of_v<ConfigAsset, T>) {
                auto base = detail::LoadConfigAsset(path, &error);
                if (auto typed = std::dynamic_pointer_cast<T>(base)) out.push_back(std::move(typed));
            } else {
                bool wrongKind = false;
                if (auto asset = std::static_pointer_cast<T>(
                        detail::LoadTypedAsset(path, typeid(T), TypeName<T>(), &error, &wrongKind)))
                    out.push_back(std::move(asset));
                if (wrongKind) error.clear();
            }
            if (!error.empty()) Log::Error(error);
        }
        return out;
    }

    // Drops cached assets nobody else holds, counting an asset held only by other unused cached
    // assets (a configuration asset naming itself, or a ring of them) as unused: the fields of
    // the configuration assets dropped are emptied, so such rings come apart. Returns how many
    // went. An asset in use keeps every field.
    static int UnloadUnusedAssets();
    static size_t cachedAssetCount();
    // The resource path of a cached asset, empty when it was not loaded through Resources.
    static std::string PathOf(const void* asset);

    // Lets a module load its own asset kind (textures, materials, ...) from files with these
    // extensions (without dots, preferred first). A loader returns null with an error for a
    // broken file, and null with no error for a file that is not of its kind (LoadAll skips
    // those quietly).
    template <class T>
    static void RegisterLoader(std::vector<std::string> extensions,
                               std::function<std::shared_ptr<T>(const AssetFile&, std::string* error)> load) {
        detail::RegisterAssetLoader(
            typeid(T), std::move(extensions),
            [load = std::move(load)](const AssetFile& f, std::string* error) -> std::shared_ptr<void> {
                return load(f, error);
            });
    }

  private:
    template <class T>
    static std::vector<std::string> ExtensionsFor() {
        if constexpr (std::is_base_of_v<ConfigAsset, T> || std::is_same_v<T, Prefab>)
            return {"json"};
        else
            return detail::AssetLoaderExtensions(typeid(T));
    }
    static bool HasAssetFile(const std::string& path, const std::vector<std::string>& extensions);
};

}  // namespace engine
