/*
 * Serves text identifiers from a shared asset, optionally converted to the type the caller asks
 * for. Each ModuleIDHolder covers one category, and IDHolderManager owns the holders and picks one
 * by category. The typed templates GetId and GetID sit on top of the virtual text lookups and
 * share ConvertId, so a new holder only has to supply text and a module identifier.
 */
#pragma once
// Application identifiers and SDK keys, served from the "OrvIDHolder" configuration asset by
// category (a holder's module identifier) and key.
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <type_traits>

#include "engine/assets/ConfigAsset.h"
#include "engine/core/Component.h"
#include "sdk/core/ClassRegistry.h"

namespace vorsk {

namespace OrvikSDK {

struct BundleIDs {
    std::string iOS;
    std::string Android;
    std::string AppleID;
    std::map<std::string, std::string> Ids;  // nothing reads it
};

struct TenjinIds {
    std::string APIKey;
};

class OrvIDHolder : public engine::ConfigAsset {
  public:
    static constexpr const char* kResourcePath = "Settings/OrvIDHolder";
    BundleIDs bundleIds;
    TenjinIds tenjinIds;
};

namespace detail {
// Gives none for absent, empty or unreadable text. With T as int, "42" gives 42 and "abc" gives
// none.
template <class T>
std::optional<T> ConvertId(const std::optional<std::string>& text) {
    if (!text || text->empty()) return std::nullopt;
    if constexpr (std::is_same_v<T, std::string>) {
        // Returned whole, because stream extraction into a string would stop at the first space.
        return *text;
    } else {
        std::istringstream in(*text);
        T value{};
        if (!(in >> value)) return std::nullopt;
        return value;
    }
}
}  // namespace detail

class ModuleIDHolder {
  public:
    explicit ModuleIDHolder(std::shared_ptr<OrvIDHolder> holderAsset) : asset(std::move(holderAsset)) {}
    virtual ~ModuleIDHolder() = default;

    // Must be set by the end of the derived constructor: IDHolderManager reads it straight after
    // creation to file the holder.
    std::string moduleIdentifier;
    std::shared_ptr<OrvIDHolder> asset;

    // The value stored under `identifier`; none when absent or empty.
    virtual std::optional<std::string> GetIdText(const std::string& identifier) const = 0;
    virtual std::string GetModuleIdentifier() const { return moduleIdentifier; }

    template <class T>
    std::optional<T> GetId(const std::string& identifier) const {
        return detail::ConvertId<T>(GetIdText(identifier));
    }
};

class GeneralIDHolder : public ModuleIDHolder {
  public:
    explicit GeneralIDHolder(std::shared_ptr<OrvIDHolder> holderAsset);
    std::optional<std::string> GetIdText(const std::string& identifier) const override;
    std::map<std::string, std::string> generalBundleIds;
};

class TenjinIDHolder : public ModuleIDHolder {
  public:
    explicit TenjinIDHolder(std::shared_ptr<OrvIDHolder> holderAsset);
    std::optional<std::string> GetIdText(const std::string& identifier) const override;
    std::map<std::string, std::string> tenjinIDs;
};

using IDHolderRegistry = ClassRegistry<ModuleIDHolder, std::shared_ptr<OrvIDHolder>>;

class InternalIDHolder : public engine::Component {
  public:
    virtual std::optional<std::string> GetIDText(const std::string& category, const std::string& id) = 0;
    // A template cannot be virtual, so implementations override GetIDText and this converts its
    // result.
    template <class T>
    std::optional<T> GetID(const std::string& category, const std::string& id) {
        return detail::ConvertId<T>(GetIDText(category, id));
    }
};

class IDHolderManager : public InternalIDHolder {
  public:
    // Stays null when the resource is not found; the holders then work on empty assets of their
    // own.
    std::shared_ptr<OrvIDHolder> asset;
    // Owns the holders, keyed by module identifier.
    std::map<std::string, std::unique_ptr<ModuleIDHolder>> moduleIds;

    void Awake() override;
    std::optional<std::string> GetIDText(const std::string& category, const std::string& id) override;

  private:
    void Load();
    // True from the first Load onwards, whether or not the asset was found.
    bool _loaded = false;
};

}  // namespace OrvikSDK

}  // namespace vorsk
