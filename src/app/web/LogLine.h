#pragma once
// Writes its message to the log when told to: a scene wires it into a
// response to show, in the log, that the response ran (the browser test taps
// a button wired to one).
#include <string>

#include "platform/Component.h"
#include "platform/Reflect.h"

namespace pandal {

class LogLine : public Component {
    PANDAL_TYPE(LogLine)

    std::string message;

    void Write();
};

} // namespace pandal
