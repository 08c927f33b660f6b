#pragma once
// The store button: opens the address fixed in the button's call in the
// system's browser or store app. Only http and https addresses go out
// (Engine::OpenUrl refuses the rest with a log line).
#include <string>

#include "platform/Component.h"
#include "platform/Reflect.h"

namespace pandal {

class BookBuyButton final : public Component {
    PANDAL_TYPE(BookBuyButton)

    void GotoStorePage(std::string url);
};

} // namespace pandal
