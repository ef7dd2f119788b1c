#include "engine/assets/Resources.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "engine/assets/Registry.h"
#include "engine/core/JsonParse.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

struct Loader {
    std::vector<std::string> extensions;
    std::function<std::shared_ptr<void>(const AssetFile&, std::string*)> load;
};

using CacheKey = std::pair<std::string, std::type_index>;
using Cache = std::map<CacheKey, std::shared_ptr<void>>;

// How to empty the member fields of one configuration asset class, kept from its registration
// so the cache can still cut cycles at exit, when the registry may already be gone.
struct FieldResets {
    void* (*cast)(ConfigAsset*) = nullptr;
    std::vector<std::function<void(void*)>> resets;
};
using ResetTable = std::unordered_map<std::type_index, FieldResets>;

void ResetFields(ConfigAsset& asset, const ResetTable& table) {
    auto it = table.find(std::type_index(typeid(asset)));
    if (it == table.end() || !it->second.cast) return;
    void* self = it->second.cast(&asset);
    if (!self) return;
    for (const auto& reset : it->second.resets) reset(self);
}

bool IsConfigKey(const CacheKey& key) {
    return key.second == std::type_index(typeid(ConfigAsset));
}

// The regular files of one folder, listed once: names sorted, so the files of a stem (its name
// plus one extension) sit together.
struct Listing {
    bool exists = false;
    std::vector<std::string> files;
    int64_t changedNs = 0;  // the folder's modification time when listed
    int64_t listedNs = 0;   // the wall clock then
};

struct State {
    fs::path root;
    std::string rootText;  // root as a generic string with a trailing '/'
    // Folder (relative to the root, "" for the root) to its listing.
    std::unordered_map<std::string, Listing> listings;
    size_t listingsMade = 0;
    // Configuration assets are keyed under ConfigAsset's type; other kinds under their own.
    Cache cache;
    std::unordered_map<std::type_index, Loader> loaders;
    ResetTable fieldResets;

    State() = default;
    State(State&&) = default;
    State& operator=(State&&) = default;
    // Assets that hold each other (or themselves) would outlive the cache; empty their fields so
    // every one of them goes with it.
    ~State() {
        std::vector<std::shared_ptr<void>> held;
        for (auto& [key, asset] : cache)
            if (IsConfigKey(key)) held.push_back(asset);
        cache.clear();
        for (auto& asset : held) ResetFields(*static_cast<ConfigAsset*>(asset.get()), fieldResets);
    }
};

std::shared_ptr<void> LoadPrefab(const AssetFile& f, std::string* error);

State& S() {
    static State s = [] {
        State st;
        st.loaders.emplace(std::type_index(typeid(Prefab)), Loader{{"json"}, &LoadPrefab});
        return st;
    }();
    return s;
}

// Names joined by single slashes, none of them "." or "..": already in the canonical form below.
// Nearly every path a scene names is, and the general form splits the path into parts.
bool IsPlainRelative(std::string_view path) {
    size_t start = 0;
    for (;;) {
        const size_t slash = path.find('/', start);
        const std::string_view part =
            path.substr(start, slash == std::string_view::npos ? slash : slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string_view::npos) return true;
        start = slash + 1;
    }
}

// A resource path in a canonical form, or empty when it would leave the root.
std::string Normalise(const std::string& path) {
    // A NUL ends the name the file system sees, so "..\0/x" would pass the ".." test and then
    // open the root's parent.
    if (path.empty() || path.find('\0') != std::string::npos) return {};
    if (IsPlainRelative(path)) return path;
    fs::path p(path);
    if (p.is_absolute() || p.has_root_name() || p.has_root_directory()) return {};
    fs::path n = p.lexically_normal();
    std::string out = n.generic_string();
    if (out.empty() || out == "." || out == ".." || out.rfind("../", 0) == 0) return {};
    while (!out.empty() && out.back() == '/') out.pop_back();
    return out;
}

std::optional<std::string> ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Lexical: the files here are all found under the root, and fs::relative would ask the file
// system about every part of both paths.
std::string Relative(const fs::path& file) {
    const std::string& root = S().rootText;
    std::string text = file.generic_string();
    if (!root.empty() && text.size() > root.size() && text.compare(0, root.size(), root) == 0)
        return text.substr(root.size());
    return file.lexically_relative(S().root).generic_string();
}

int64_t ChangedNs(const fs::path& dir, bool& exists) {
    struct stat st {};
    exists = ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    return exists ? static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec : 0;
}

fs::path FolderPath(const std::string& folder) {
    return folder.empty() ? S().root : S().root / folder;
}

void List(const std::string& folder, Listing& listing) {
    State& s = S();
    ++s.listingsMade;
    listing = {};
    fs::path dir = FolderPath(folder);
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    listing.listedNs = static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
    bool exists = false;
    listing.changedNs = ChangedNs(dir, exists);
    std::error_code ec;
    fs::directory_iterator entries(dir, ec);
    if (ec) return;
    listing.exists = true;
    for (; entries != fs::directory_iterator(); entries.increment(ec)) {
        if (ec) break;
        std::error_code kind;
        if (entries->is_regular_file(kind)) listing.files.push_back(entries->path().filename().string());
    }
    std::sort(listing.files.begin(), listing.files.end());
}

const Listing& ListingOf(const std::string& folder) {
    auto [it, added] = S().listings.try_emplace(folder);
    if (added) List(folder, it->second);
    return it->second;
}

// A path the listing does not have may have been added since. The folder's time shows that,
// except for a change within the clock tick of the listing itself (file times are coarse), so a
// folder changed shortly before it was listed is listed again. The shipped assets are never in
// that window: their misses cost one stat.
constexpr int64_t kUntrustedNs = 100'000'000;
bool Refresh(const std::string& folder) {
    Listing& listing = S().listings[folder];
    bool exists = false;
    const int64_t changed = ChangedNs(FolderPath(folder), exists);
    if (exists == listing.exists && changed == listing.changedNs && listing.listedNs - changed > kUntrustedNs)
        return false;
    List(folder, listing);
    return true;
}

bool IsRegularFile(const fs::path& file) {
    struct stat st {};
    return ::stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The file a listing gives for a stem, relative to the root; empty when there is none.
std::string FindIn(const Listing& listing, const std::string& folder, const std::string& stem,
                   const std::vector<std::string>& preferred) {
    if (!listing.exists) return {};
    auto prefixed = [&](const std::string& name) { return folder.empty() ? name : folder + "/" + name; };
    const auto& files = listing.files;
    auto at = std::lower_bound(files.begin(), files.end(), stem);
    if (at != files.end() && *at == stem) return prefixed(stem);
    // Every "<stem>.<ext>" with no further dot, in name order.
    const std::string dotted = stem + ".";
    std::vector<const std::string*> found;
    for (auto it = std::lower_bound(files.begin(), files.end(), dotted);
         it != files.end() && it->compare(0, dotted.size(), dotted) == 0; ++it)
        if (it->size() > dotted.size() && it->find('.', dotted.size()) == std::string::npos)
            found.push_back(&*it);
    if (found.empty()) return {};
    for (const auto& want : preferred)
        for (const std::string* f : found)
            if (f->size() == dotted.size() + want.size() && f->compare(dotted.size(), want.size(), want) == 0)
                return prefixed(*f);
    return prefixed(*found.front());
}

// The file for a normalised resource path, relative to the root; empty when there is none.
std::string Find(const std::string& norm, const std::vector<std::string>& preferred) {
    size_t slash = norm.rfind('/');
    std::string folder = slash == std::string::npos ? std::string() : norm.substr(0, slash);
    std::string stem = slash == std::string::npos ? norm : norm.substr(slash + 1);
    std::string rel = FindIn(ListingOf(folder), folder, stem, preferred);
    // A file gone since the listing, or one perhaps added: look again once.
    if (rel.empty() ? Refresh(folder) : !IsRegularFile(S().root / rel)) {
        if (!rel.empty()) List(folder, S().listings[folder]);
        rel = FindIn(ListingOf(folder), folder, stem, preferred);
    }
    return rel;
}

std::optional<Json> ParseJson(const std::string& text, const std::string& fileName, std::string* error) {
    try {
        return ParseJsonBounded<Json>(text);
    } catch (const std::exception& e) {
        std::string msg = fileName + ": malformed JSON: " + e.what();
        if (error)
            *error = msg;
        else
            Log::Error(msg);
        return std::nullopt;
    }
}

std::shared_ptr<void> LoadPrefab(const AssetFile& f, std::string* error) {
    auto text = ReadFile(f.file);
    if (!text) {
        *error = f.fileName + ": cannot be read";
        return nullptr;
    }
    auto json = ParseJson(*text, f.fileName, error);
    if (!json) return nullptr;
    if (!json->is_object() || !json->contains("objects") || !(*json)["objects"].is_array())
        return nullptr;  // some other JSON record
    return std::make_shared<Prefab>(f.path, f.fileName, std::move(*json));
}

std::string NoAsset(const std::string& path) {
    return "Resources: no asset at '" + path + "'";
}

// The assets a configuration asset's fields hold, found by writing those fields out.
class HeldAssets : public FieldContext {
  public:
    Json AssetToJson(const std::shared_ptr<void>& asset) override {
        if (asset) held.push_back(asset);
        return nullptr;
    }
    std::vector<std::weak_ptr<void>> held;
};

// Cached assets that nothing outside the cache reaches, directly or through other cached assets.
// Trial deletion: an asset's holders, less the cache itself and the cached configuration assets
// whose fields hold it, are outside holders; everything reachable from an asset with an outside
// holder stays. An edge that cannot be seen (an asset kept in a field kind with its own writer,
// or outside the registered fields) only counts as an outside holder, so it keeps assets alive
// rather than freeing a used one.
std::vector<CacheKey> Unreachable(const Cache& cache) {
    struct Node {
        std::vector<CacheKey> keys;
        std::shared_ptr<void> asset;
        std::vector<std::weak_ptr<void>> holds;
        long outside = 0;
        bool reached = false;
    };
    std::map<std::weak_ptr<void>, Node, std::owner_less<std::weak_ptr<void>>> nodes;
    for (const auto& [key, asset] : cache) {
        Node& n = nodes[asset];
        n.keys.push_back(key);
        if (!n.asset) n.asset = asset;
    }
    for (auto& [owner, n] : nodes) {
        if (!IsConfigKey(n.keys.front())) continue;
        auto* config = static_cast<ConfigAsset*>(n.asset.get());
        const TypeInfo* type = TypeRegistry::Find(std::type_index(typeid(*config)));
        if (!type || !type->castConfig) continue;
        HeldAssets ctx;
        try {
            for (const FieldInfo& f : type->allFields())
                if (f.reset) f.write(type->castConfig(config), ctx);
        } catch (const std::exception&) {
            continue;  // its edges unknown: whatever it holds counts as held from outside
        }
        n.holds = std::move(ctx.held);
    }
    // Counted once no temporary copies are alive: the node's own copy and the cache's entries.
    for (auto& [owner, n] : nodes) n.outside = n.asset.use_count() - 1 - static_cast<long>(n.keys.size());
    for (auto& [owner, n] : nodes)
        for (const auto& held : n.holds)
            if (auto it = nodes.find(held); it != nodes.end()) --it->second.outside;
    std::vector<Node*> stack;
    for (auto& [owner, n] : nodes)
        if (n.outside > 0) {
            n.reached = true;
            stack.push_back(&n);
        }
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        for (const auto& held : n->holds) {
            auto it = nodes.find(held);
            if (it == nodes.end() || it->second.reached) continue;
            it->second.reached = true;
            stack.push_back(&it->second);
        }
    }
    std::vector<CacheKey> out;
    for (auto& [owner, n] : nodes)
        if (!n.reached) out.insert(out.end(), n.keys.begin(), n.keys.end());
    return out;
}

// Drops every cached asset nothing outside the cache reaches, emptying the fields of the
// configuration assets among them so cycles between them come apart. Returns how many entries
// went.
int DropUnreachable(State& s) {
    int removed = 0;
    // A dropped asset of a kind whose references are not seen may have been the last holder of
    // another one: repeat until stable.
    for (;;) {
        std::vector<CacheKey> keys = Unreachable(s.cache);
        if (keys.empty()) return removed;
        std::vector<std::shared_ptr<void>> dropped;
        std::vector<ConfigAsset*> configs;
        for (const auto& key : keys) {
            auto it = s.cache.find(key);
            if (IsConfigKey(key)) configs.push_back(static_cast<ConfigAsset*>(it->second.get()));
            dropped.push_back(std::move(it->second));
            s.cache.erase(it);
        }
        removed += static_cast<int>(keys.size());
        // Out of the cache first, so an asset's destructor never meets a half-walked cache.
        for (ConfigAsset* config : configs) ResetFields(*config, s.fieldResets);
        dropped.clear();
    }
}

}  // namespace

// ---- files -----------------------------------------------------------------------------------

void Resources::SetRoot(const fs::path& root) {
    State& s = S();
    s.root = root;
    s.rootText = root.empty() ? std::string() : root.generic_string();
    if (!s.rootText.empty() && s.rootText.back() != '/') s.rootText += '/';
    s.listings.clear();
    DropUnreachable(s);
    s.cache.clear();
}

const fs::path& Resources::root() {
    return S().root;
}

std::optional<fs::path> Resources::Resolve(const std::string& path,
                                           const std::vector<std::string>& preferred) {
    std::string norm = Normalise(path);
    if (norm.empty() || S().root.empty()) return std::nullopt;
    std::string rel = Find(norm, preferred);
    if (rel.empty()) return std::nullopt;
    return S().root / rel;
}

void Resources::Rescan() {
    S().listings.clear();
}

size_t Resources::folderListings() {
    return S().listingsMade;
}

bool Resources::Exists(const std::string& path) {
    return Resolve(path).has_value();
}

std::string Resources::FileNameOf(const std::string& path, const std::vector<std::string>& preferred) {
    auto f = Resolve(path, preferred);
    return f ? Relative(*f) : path;
}

std::optional<std::string> Resources::LoadText(const std::string& path) {
    auto f = Resolve(path, {"txt", "json"});
    if (!f) return std::nullopt;
    return ReadFile(*f);
}

std::optional<Json> Resources::LoadJson(const std::string& path) {
    auto f = Resolve(path, {"json"});
    if (!f) return std::nullopt;
    auto text = ReadFile(*f);
    if (!text) {
        Log::Error(Relative(*f) + ": cannot be read");
        return std::nullopt;
    }
    return ParseJson(*text, Relative(*f), nullptr);
}

std::vector<std::string> Resources::PathsIn(const std::string& folder, bool recursive) {
    std::vector<std::string> out;
    if (S().root.empty()) return out;
    std::string norm = folder.empty() || folder == "/" ? std::string() : Normalise(folder);
    if (!folder.empty() && folder != "/" && norm.empty()) return out;
    fs::path dir = norm.empty() ? S().root : S().root / norm;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return out;
    std::set<std::string> seen;
    auto add = [&](const fs::path& file) {
        std::string name = file.filename().string();
        if (name.empty() || name[0] == '.') return;
        fs::path rel = fs::path(Relative(file));
        fs::path noExt = rel.parent_path() / rel.stem();
        std::string p = noExt.generic_string();
        if (seen.insert(p).second) out.push_back(p);
    };
    if (recursive) {
        for (auto it = fs::recursive_directory_iterator(dir, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            if (it->path().filename().string().rfind('.', 0) == 0) {
                if (it->is_directory(ec)) it.disable_recursion_pending();
                continue;
            }
            if (it->is_regular_file(ec)) add(it->path());
        }
    } else {
        for (auto& e : fs::directory_iterator(dir, ec))
            if (e.is_regular_file(ec)) add(e.path());
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<TextAsset> Resources::LoadAllTexts(const std::string& folder, bool recursive) {
    std::vector<TextAsset> out;
    for (const std::string& p : PathsIn(folder, recursive)) {
        auto text = LoadText(p);
        if (!text) continue;
        size_t slash = p.rfind('/');
        out.push_back({p, slash == std::string::npos ? p : p.substr(slash + 1), std::move(*text)});
    }
    return out;
}

bool Resources::HasAssetFile(const std::string& path, const std::vector<std::string>& extensions) {
    auto f = Resolve(path, extensions);
    if (!f) return false;
    if (extensions.empty()) return true;
    std::string ext = f->extension().string();
    for (const auto& e : extensions)
        if (ext == "." + e) return true;
    return false;
}

// ---- typed assets ----------------------------------------------------------------------------

int Resources::UnloadUnusedAssets() {
    return DropUnreachable(S());
}

size_t Resources::cachedAssetCount() {
    return S().cache.size();
}

std::string Resources::PathOf(const void* asset) {
    if (!asset) return {};
    for (auto& [key, ptr] : S().cache)
        if (ptr.get() == asset) return key.first;
    return {};
}

namespace detail {

std::string WrongTypeMessage(const std::string& path, const std::string& actual, const std::string& wanted) {
    return "Resources: '" + path + "' is a " + actual + ", not a " + wanted;
}

std::shared_ptr<ConfigAsset> LoadConfigAsset(const std::string& path, std::string* error) {
    State& s = S();
    std::string norm = Normalise(path);
    auto key = std::make_pair(norm, std::type_index(typeid(ConfigAsset)));
    if (auto it = s.cache.find(key); it != s.cache.end())
        return std::static_pointer_cast<ConfigAsset>(it->second);
    auto fail = [&](std::string msg) -> std::shared_ptr<ConfigAsset> {
        if (error)
            *error = std::move(msg);
        else
            Log::Error(msg);
        return nullptr;
    };
    auto file = norm.empty() ? std::nullopt : Resources::Resolve(norm, {"json"});
    if (!file) return fail(NoAsset(path));
    std::string fileName = Relative(*file);
    auto text = ReadFile(*file);
    if (!text) return fail(fileName + ": cannot be read");
    std::string parseError;
    auto json = ParseJson(*text, fileName, &parseError);
    if (!json) return fail(parseError);
    if (!json->is_object() || !json->contains("type") || !(*json)["type"].is_string())
        return fail(fileName + ": not a configuration asset (expected {\"type\": \"TypeName\", ...})");
    std::string typeName = (*json)["type"].get<std::string>();
    const TypeInfo* type = TypeRegistry::Find(typeName);
    if (!type || type->kind != TypeKind::ConfigAsset)
        return fail(fileName + ": unknown configuration asset type '" + typeName + "'");
    if (!type->createConfig) return fail(fileName + ": " + typeName + " is abstract and cannot be loaded");
    std::shared_ptr<ConfigAsset> asset = type->createConfig();
    const ConfigAsset& made = *asset;
    if (auto [entry, added] = s.fieldResets.try_emplace(std::type_index(typeid(made))); added) {
        entry->second.cast = type->castConfig;
        for (const FieldInfo& f : type->allFields())
            if (f.reset) entry->second.resets.push_back(f.reset);
    }
    asset->SetName(fs::path(norm).filename().string());
    asset->SetResourcePath(norm);
    // Cached before its fields are read, so an asset that refers back to itself finds itself.
    s.cache[key] = std::static_pointer_cast<void>(asset);
    FieldContext ctx(fileName, asset->name(), type->name);
    ReadFields(*type, type->castConfig(asset.get()), *json, ctx);
    asset->Enable();
    return asset;
}

std::shared_ptr<void> LoadTypedAsset(const std::string& path, std::type_index type,
                                     const std::string& typeName, std::string* error, bool* wrongKind) {
    State& s = S();
    std::string norm = Normalise(path);
    auto key = std::make_pair(norm, type);
    if (auto it = s.cache.find(key); it != s.cache.end()) return it->second;
    auto fail = [&](std::string msg) -> std::shared_ptr<void> {
        if (error)
            *error = std::move(msg);
        else
            Log::Error(msg);
        return nullptr;
    };
    auto loader = s.loaders.find(type);
    if (loader == s.loaders.end()) return fail("Resources: no loader is registered for " + typeName);
    auto file = norm.empty() ? std::nullopt : Resources::Resolve(norm, loader->second.extensions);
    if (!file) return fail(NoAsset(path));
    AssetFile f{norm, *file, Relative(*file)};
    std::string why;
    std::shared_ptr<void> asset;
    try {
        asset = loader->second.load(f, &why);
    } catch (const std::exception& e) {
        why = f.fileName + ": " + e.what();
    }
    if (!asset) {
        if (why.empty() && wrongKind) *wrongKind = true;
        return fail(why.empty() ? f.fileName + ": not a " + typeName : why);
    }
    s.cache[key] = asset;
    return asset;
}

void RegisterAssetLoader(std::type_index type, std::vector<std::string> extensions,
                         std::function<std::shared_ptr<void>(const AssetFile&, std::string*)> load) {
    S().loaders[type] = Loader{std::move(extensions), std::move(load)};
}

std::vector<std::string> AssetLoaderExtensions(std::type_index type) {
    auto it = S().loaders.find(type);
    return it == S().loaders.end() ? std::vector<std::string>{} : it->second.extensions;
}

}  // namespace detail

// ---- asset classes ---------------------------------------------------------------------------

ConfigAsset::~ConfigAsset() = default;

std::string ConfigAsset::typeName() const {
    return TypeNameOf(typeid(*this));
}

void ConfigAsset::Enable() {
    if (_enabled) return;
    _enabled = true;
    try {
        OnEnable();
    } catch (const std::exception& e) {
        Log::Error("Exception in " + name() + "/" + typeName() + ".OnEnable: " + e.what());
    }
}

std::string Prefab::name() const {
    size_t slash = _path.rfind('/');
    return slash == std::string::npos ? _path : _path.substr(slash + 1);
}

}  // namespace engine
