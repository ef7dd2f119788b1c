/*
 * Turns the tile list and the visitor count into three texts. Every update counts afresh through
 * StatisticsFigures::Of, and the texts are rewritten only when a figure differs from those in
 * _shown.
 */
#include "ui/popups/StatisticsView.h"

#include "engine/assets/Registry.h"

namespace vorsk {

// Null tiles are not counted as buildings. The counts overlap: a tile in Upgrade is both reopened
// and cleaned, since every state but Radiation counts as cleaned.
StatisticsFigures StatisticsFigures::Of(const std::vector<std::shared_ptr<TileModel>>& tiles,
                                        int64_t served) {
    StatisticsFigures f;
    f.visitorsServed = served;
    for (const auto& tile : tiles) {
        if (!tile) continue;
        ++f.buildings;
        if (tile->CurrentState() == TileState::Upgrade) ++f.reopened;
        if (tile->CurrentState() != TileState::Radiation) ++f.cleaned;
    }
    return f;
}

// Groups digits in threes from the right: 1234567 gets a space where 6 and 3 digits remain, giving
// "1 234 567". A negative count shows as 0.
std::string StatisticsFigures::ServedText() const {
    std::string digits = std::to_string(visitorsServed < 0 ? 0 : visitorsServed);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ' ';
        out += digits[i];
    }
    return out;
}

std::string StatisticsFigures::ReopenedText() const {
    return std::to_string(reopened) + " of " + std::to_string(buildings);
}

std::string StatisticsFigures::CleanedText() const {
    // Integer division rounds down, so 2 of 3 gives 66%, and no buildings gives 0% instead of a
    // division by zero.
    const int percent = buildings > 0 ? cleaned * 100 / buildings : 0;
    return std::to_string(percent) + "%";
}

void StatisticsView::Update() {
    Refresh();
}

void StatisticsView::Refresh() {
    // Static, so the reference below stays valid when there is no production data.
    static const std::vector<std::shared_ptr<TileModel>> kNone;
    const auto& tiles = ProductionData ? ProductionData->AllTiles() : kNone;
    StatisticsFigures f = StatisticsFigures::Of(tiles, VisitorStats ? VisitorStats->VisitorsServed() : 0);
    // The building count is compared too, because it is the total in one text and the divisor in
    // another.
    if (f.visitorsServed == _shown.visitorsServed && f.reopened == _shown.reopened &&
        f.buildings == _shown.buildings && f.cleaned == _shown.cleaned)
        return;
    _shown = f;
    if (engine::Text* t = visitorsServed.get()) t->SetText(f.ServedText());
    if (engine::Text* t = buildingsReopened.get()) t->SetText(f.ReopenedText());
    if (engine::Text* t = shareCleaned.get()) t->SetText(f.CleanedText());
}

namespace {
const auto kRegistration = engine::RegisterComponent<StatisticsView>("StatisticsView", [](auto& f) {
    f.Field("visitorsServed", &StatisticsView::visitorsServed);
    f.Field("buildingsReopened", &StatisticsView::buildingsReopened);
    f.Field("shareCleaned", &StatisticsView::shareCleaned);
});
}  // namespace

}  // namespace vorsk
