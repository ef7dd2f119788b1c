/*
 * Names the tutorial steps, finds the next open one and converts the saved record to and from
 * JSON.
 */
#include "ui/guide/TutorialSteps.h"

#include "persistence/RecordJson.h"

namespace vorsk {

const char* ToString(TutorialStep step) {
    switch (step) {
        case TutorialStep::CleanHotel:
            return "CleanHotel";
        case TutorialStep::FightSpiders:
            return "FightSpiders";
        case TutorialStep::RenovateHotel:
            return "RenovateHotel";
        case TutorialStep::BuyUpgrade:
            return "BuyUpgrade";
    }
    return "?";
}

std::optional<TutorialStep> TutorialSaveData::FirstOpenStep() const {
    // Goes by step order, not by the latest step done: DoneSteps 11 has bits 0, 1 and 3 set, so
    // the answer is step 2, RenovateHotel.
    for (int i = 0; i < kTutorialStepCount; ++i)
        if (!IsDone(static_cast<TutorialStep>(i))) return static_cast<TutorialStep>(i);
    return std::nullopt;
}

void to_json(nlohmann::ordered_json& j, const TutorialSaveData& r) {
    j = nlohmann::ordered_json{{"DoneSteps", r.DoneSteps}, {"Finished", r.Finished}, {"Skipped", r.Skipped}};
}

void from_json(const nlohmann::json& j, TutorialSaveData& r) {
    record_json::RequireObject(j, "TutorialSaveData");
    record_json::Read(j, "DoneSteps", r.DoneSteps);
    record_json::Read(j, "Finished", r.Finished);
    record_json::Read(j, "Skipped", r.Skipped);
    // With four steps the mask is 15, so a stored 53 (binary 110101) becomes 5, steps 0 and 2.
    r.DoneSteps &= (1 << kTutorialStepCount) - 1;  // bits of steps that do not exist are damage
}

}  // namespace vorsk
