#pragma once
// Remote configuration values, loosely typed (JSON), read back as the type asked for.
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace vorsk {

class IRemoteConfigService {
  public:
    virtual ~IRemoteConfigService() = default;
    virtual void SetDefault(const std::string& key, const nlohmann::json& value, bool hardCode) = 0;
    // The callback (may be empty) learns whether the fetch succeeded.
    virtual void Fetch(std::function<void(bool)> callback) = 0;
    virtual bool Fetched() const = 0;
    // The raw value under key, or none.
    virtual std::optional<nlohmann::json> GetValue(const std::string& key) = 0;
    virtual bool TryGetValue(const std::string& key, std::optional<nlohmann::json>& value) = 0;

    // None when the key is absent or its value is not a T.
    template <class T>
    std::optional<T> Get(const std::string& key) {
        return Convert<T>(GetValue(key));
    }
    template <class T>
    bool TryGet(const std::string& key, std::optional<T>& value) {
        std::optional<nlohmann::json> raw;
        bool found = TryGetValue(key, raw);
        value = found ? Convert<T>(raw) : std::nullopt;
        return found && value.has_value();
    }

  private:
    template <class T>
    static std::optional<T> Convert(const std::optional<nlohmann::json>& raw) {
        if (!raw) return std::nullopt;
        try {
            return raw->get<T>();
        } catch (const nlohmann::json::exception&) {
            return std::nullopt;
        }
    }
};

}  // namespace vorsk
