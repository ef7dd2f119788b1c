#pragma once
// The first-minute tutorial: its id, its steps in order and its saved record.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace vorsk {

enum class TutorialStep : int32_t { CleanHotel = 0, FightSpiders = 1, RenovateHotel = 2, BuyUpgrade = 3 };

inline constexpr int kTutorialStepCount = 4;
inline constexpr const char* kFirstMinuteTutorial = "FirstMinute";

const char* ToString(TutorialStep step);

// The record "Tutorial": which steps are done (bit i for step i) and whether the tutorial ended.
// Its existence is what tells a returning player from a new one.
struct TutorialSaveData {
    int32_t DoneSteps = 0;
    bool Finished = false;
    bool Skipped = false;

    bool IsDone(TutorialStep step) const { return (DoneSteps >> static_cast<int>(step)) & 1; }
    // The first step not done; none when every step is.
    std::optional<TutorialStep> FirstOpenStep() const;
};

void to_json(nlohmann::ordered_json& j, const TutorialSaveData& r);
void from_json(const nlohmann::json& j, TutorialSaveData& r);

}  // namespace vorsk
