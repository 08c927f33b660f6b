/*
 * Registers the component's message and its Write operation by name for reflection.
 */
#include "app/web/LogLine.h"

#include "platform/Log.h"

namespace pandal {

PANDAL_REGISTER(LogLine, Component)
{
    type.Field("message", &LogLine::message).Operation("Write", &LogLine::Write);
}

void LogLine::Write() { Log::Write(message); }

} // namespace pandal
