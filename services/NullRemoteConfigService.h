/*
 * Answers remote configuration requests with no values behind them: a lookup comes back empty even
 * for a key just given to SetDefault.
 */
#pragma once
// Warns; never fetched; nothing stored. Fetch still answers its callback (with false).
#include "kit/NullDebug.h"
#include "services/IRemoteConfigService.h"

namespace vorsk {

class NullRemoteConfigService : public IRemoteConfigService {
  public:
    void SetDefault(const std::string&, const nlohmann::json&, bool) override { Warn(); }
    void Fetch(std::function<void(bool)> callback) override {
        Warn();
        // Runs before Fetch returns, so the caller's state must be ready by then. Calling an empty
        // std::function would throw, hence the test.
        if (callback) callback(false);
    }
    bool Fetched() const override { return false; }
    std::optional<nlohmann::json> GetValue(const std::string&) override {
        Warn();
        return std::nullopt;
    }
    bool TryGetValue(const std::string&, std::optional<nlohmann::json>& value) override {
        Warn();
        // Clears what the caller had in value, so an earlier result cannot pass for a found one.
        value.reset();
        return false;
    }

  private:
    static void Warn() { NullDebug::LogWarning<NullRemoteConfigService>(); }
};

}  // namespace vorsk
