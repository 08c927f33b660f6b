#include "hud/HUDUI.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "platform/NumberFormat.h"
#include "platform/SceneObject.h"

namespace pandal {

PANDAL_REGISTER(HUDUI, Component)
{
    type.Field("totalBudget", &HUDUI::totalBudget)
        .Field("budgetSpent", &HUDUI::budgetSpent)
        .Field("inGameMinutes", &HUDUI::inGameMinutes)
        .Field("dayCount", &HUDUI::dayCount)
        .Field("currentScore", &HUDUI::currentScore)
        .Field("textTotalBudget", &HUDUI::textTotalBudget)
        .Field("textBudgetSpent", &HUDUI::textBudgetSpent)
        .Field("textDateTime", &HUDUI::textDateTime)
        .Field("textScore", &HUDUI::textScore)
        .Field("scoreAnimation", &HUDUI::scoreAnimation)
        .Operation("UpdateUI", &HUDUI::UpdateUI)
        .Operation("UpdateScoreAnimation", &HUDUI::UpdateScoreAnimation);
}

namespace {
// Truncation toward zero into 32 bits; a value no int holds (NaN, a runaway
// number) reads as 0 or the nearest end rather than undefined behaviour.
std::int32_t Truncate(float value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 2147483647.0f)
        return INT32_MAX;
    if (value <= -2147483648.0f)
        return INT32_MIN;
    return static_cast<std::int32_t>(value);
}
} // namespace

// The one reset of the score: every start of a scene that holds the HUD.
void HUDUI::OnStart()
{
    if (Has(currentScore, "currentScore"))
        currentScore->Value = 0.0f;
}

void HUDUI::UpdateUI()
{
    if (Has(totalBudget, "totalBudget") && Has(budgetSpent, "budgetSpent") && Has(textTotalBudget, "textTotalBudget"))
        textTotalBudget->SetText("Budget €" + FormatNumber(totalBudget->Value - budgetSpent->Value));
    if (Has(currentScore, "currentScore") && Has(textScore, "textScore"))
        textScore->SetText("Score : " + FormatNumber(currentScore->Value));
    if (Has(budgetSpent, "budgetSpent") && Has(textBudgetSpent, "textBudgetSpent"))
        textBudgetSpent->SetText("Budget Spent €" + FormatNumber(budgetSpent->Value));
    ShowDateTime();
}

void HUDUI::ShowDateTime()
{
    if (!Has(inGameMinutes, "inGameMinutes") || !Has(dayCount, "dayCount") || !Has(textDateTime, "textDateTime"))
        return;
    // The day comes from the day count alone; the minute only gives the time of day.
    const std::int32_t m = Truncate(inGameMinutes->Value);
    const std::int32_t hour = (m / 60) % 24;
    const std::int32_t minute = m % 60;
    const std::int32_t day = Truncate(dayCount->Value);
    if (dayCount->Value == 0.0f)
        textDateTime->SetText("");
    else
        textDateTime->SetText("Day : " + std::to_string(day) + " - Time " + std::to_string(hour) + ":" +
                              std::to_string(minute));
}

// Each call starts its own stop; none is cancelled, so an early stop cuts a
// later play short.
void HUDUI::UpdateScoreAnimation()
{
    if (!Has(scoreAnimation, "scoreAnimation"))
        return;
    scoreAnimation->Play();
    After(scoreAnimationSeconds, "stopScoreAnimation");
}

void HUDUI::OnContinuation(const std::string& name, double value)
{
    (void)value;
    if (name == "stopScoreAnimation")
        stopScoreAnimation();
}

void HUDUI::stopScoreAnimation()
{
    if (!Has(scoreAnimation, "scoreAnimation"))
        return;
    scoreAnimation->Stop();
    // Whatever frame the clip stopped on, the score is left at its normal size.
    scoreAnimation->Owner().localScale = {1.0f, 1.0f};
}

bool HUDUI::Has(const RefBase& ref, const char* field) const
{
    if (ref.GetTracked())
        return true;
    LogFieldFault(field);
    return false;
}

} // namespace pandal
