/*
 * Passes the address given in the call on to the engine, and does nothing while there is no
 * engine.
 */
#include "hud/BookBuyButton.h"

#include "platform/Engine.h"

namespace pandal {

PANDAL_REGISTER(BookBuyButton, Component) { type.Operation("GotoStorePage", &BookBuyButton::GotoStorePage); }

void BookBuyButton::GotoStorePage(std::string url)
{
    if (Engine* engine = GetEngine())
        engine->OpenUrl(url);
}

} // namespace pandal
