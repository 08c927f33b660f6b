/*
 * Rewrites the card's line from the title's text at each enable, so the title must be set before
 * the card is shown.
 */
#include "sim/StageCard.h"

#include <string>

#include "platform/ui/Text.h"

namespace pandal {

PANDAL_REGISTER(StageCard, Component)
{
    type.Field("title", &StageCard::title).Field("line", &StageCard::line);
}

void StageCard::OnEnable()
{
    Text* words = line.Get();
    if (!words) {
        LogFieldFault("line");
        return;
    }
    const Text* heading = title.Get();
    // An unset or empty title falls back to "The next task".
    const std::string task = heading && !heading->text.empty() ? heading->text : "The next task";
    words->SetText(task + " begins. The para gathers round to watch it go.");
}

} // namespace pandal
