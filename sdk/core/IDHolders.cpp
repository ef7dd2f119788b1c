/*
 * Copies identifiers out of one configuration asset into a small key/value map per category, then
 * answers lookups by category and key. The static initialisers at the end put both holder classes
 * in IDHolderRegistry; Load later walks that registry, builds a holder from each entry and files
 * it under its module identifier. A lookup goes through GetIDText to the holder's GetIdText and
 * ends in Lookup. The texts are copied when a holder is built, so later edits to the asset do not
 * reach it.
 */
#include "sdk/core/IDHolders.h"

#include "engine/assets/Registry.h"
#include "engine/assets/Resources.h"
#include "sdk/core/OrvLog.h"

namespace vorsk {

namespace OrvikSDK {

namespace {
// A key whose stored text is empty counts as absent, so an unfilled asset field and an unknown key
// both give nullopt.
std::optional<std::string> Lookup(const std::map<std::string, std::string>& map, const std::string& key) {
    auto it = map.find(key);
    if (it == map.end() || it->second.empty()) return std::nullopt;
    return it->second;
}
// The holder constructors read through asset without checking it, so a null argument is replaced
// here by a fresh asset.
std::shared_ptr<OrvIDHolder> OrEmpty(std::shared_ptr<OrvIDHolder> a) {
    return a ? a : engine::ConfigAsset::Create<OrvIDHolder>("OrvIDHolder");
}
}  // namespace

GeneralIDHolder::GeneralIDHolder(std::shared_ptr<OrvIDHolder> holderAsset)
    : ModuleIDHolder(OrEmpty(holderAsset)) {
    // This is the category callers pass: GetIDText("GeneralBundleID", "iOS Bundle ID") returns
    // bundleIds.iOS, or nullopt when that is empty.
    moduleIdentifier = "GeneralBundleID";
    generalBundleIds["Android Bundle ID"] = asset->bundleIds.Android;
    generalBundleIds["iOS Bundle ID"] = asset->bundleIds.iOS;
    generalBundleIds["AppStore App ID"] = asset->bundleIds.AppleID;
}

std::optional<std::string> GeneralIDHolder::GetIdText(const std::string& identifier) const {
    return Lookup(generalBundleIds, identifier);
}

TenjinIDHolder::TenjinIDHolder(std::shared_ptr<OrvIDHolder> holderAsset)
    : ModuleIDHolder(OrEmpty(holderAsset)) {
    moduleIdentifier = "TenjinSDK";
    tenjinIDs["API Key"] = asset->tenjinIds.APIKey;
}

std::optional<std::string> TenjinIDHolder::GetIdText(const std::string& identifier) const {
    return Lookup(tenjinIDs, identifier);
}

void IDHolderManager::Awake() {
    Load();
}

void IDHolderManager::Load() {
    if (_loaded) return;
    // Set before the work, so a missing asset is looked for and warned about only once; the
    // holders then stay empty.
    _loaded = true;
    asset = engine::Resources::Load<OrvIDHolder>(OrvIDHolder::kResourcePath);
    if (!asset) OrvLog::Log("OrvIDHolder asset not found: SDK identifiers are empty", OrvLogLevel::WARNING);
    for (const auto& entry : IDHolderRegistry::ConcreteSubclasses()) {
        auto holder = entry.create(asset);
        // The identifier is read before the move below, which leaves holder null. Should two
        // holders share an identifier, the later one in registry order replaces the earlier.
        const std::string id = holder->GetModuleIdentifier();
        moduleIds[id] = std::move(holder);
    }
}

std::optional<std::string> IDHolderManager::GetIDText(const std::string& category, const std::string& id) {
    // Loading here as well as in Awake lets another component ask for an identifier before this
    // one has woken.
    Load();
    auto it = moduleIds.find(category);
    if (it == moduleIds.end() || !it->second) return std::nullopt;
    return it->second->GetIdText(id);
}

namespace {
const int regGeneral =
    IDHolderRegistry::Register<GeneralIDHolder>(ClassOrder::GeneralIDHolder, "OrvikSDK.GeneralIDHolder");
const int regTenjin =
    IDHolderRegistry::Register<TenjinIDHolder>(ClassOrder::TenjinIDHolder, "OrvikSDK.TenjinIDHolder");

const auto regBundle = engine::RegisterStruct<BundleIDs>("OrvikSDK.BundleIDs", [](auto& f) {
    f.Field("iOS", &BundleIDs::iOS);
    f.Field("Android", &BundleIDs::Android);
    f.Field("AppleID", &BundleIDs::AppleID);
    f.Field("Ids", &BundleIDs::Ids);
});
const auto regTenjinIds = engine::RegisterStruct<TenjinIds>(
    "OrvikSDK.TenjinIds", [](auto& f) { f.Field("APIKey", &TenjinIds::APIKey); });
const auto regAsset = engine::RegisterConfigAsset<OrvIDHolder>("OrvikSDK.OrvIDHolder", [](auto& f) {
    f.Field("bundleIds", &OrvIDHolder::bundleIds);
    f.Field("tenjinIds", &OrvIDHolder::tenjinIds);
});
const auto regInternal = engine::RegisterComponent<InternalIDHolder>("OrvikSDK.InternalIDHolder");
const auto regManager =
    engine::RegisterComponent<IDHolderManager, InternalIDHolder>("OrvikSDK.IDHolderManager");
}  // namespace

}  // namespace OrvikSDK

}  // namespace vorsk
