#pragma once
// A target for response lists in widget tests: writes each call it gets.
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/NumberFormat.h"
#include "platform/Reflect.h"
#include "platform/ResponseList.h"

namespace pandal {

class WidgetRecorder : public Component {
    PANDAL_TYPE(WidgetRecorder)

    std::vector<std::string> calls;
    void Hit() { calls.push_back("hit"); }
    void Flag(bool v) { calls.push_back(v ? "true" : "false"); }
    void Number(float v) { calls.push_back(FormatNumber(v)); }

    // A response that calls one of the above with the caller's value.
    ResponseEntry Entry(const char* operation)
    {
        ResponseEntry e;
        e.target = RefBase(this);
        e.operation = GetType().FindOperation(operation);
        return e;
    }
    std::string Joined()
    {
        std::string all;
        for (const std::string& c : calls)
            all += (all.empty() ? "" : ",") + c;
        calls.clear();
        return all;
    }
};

} // namespace pandal
