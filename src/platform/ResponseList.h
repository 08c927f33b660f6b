#pragma once
// A response list: the scene-wired calls that a listener, button, slider,
// toggle or timeline runs. Each entry calls an operation by name (with no
// argument, one constant argument, or the caller's value), shows or hides an
// object, or enables or disables a component. Targets are weak: a target that
// is gone is skipped with one log line.
#include <string>
#include <string_view>
#include <vector>

#include "platform/Handle.h"
#include "platform/Reflect.h"
#include "platform/TypeInfo.h"

namespace pandal {

struct ResponseEntry {
    enum class Action { Call, Show, Hide, Enable, Disable };
    Action action = Action::Call;
    RefBase target;
    std::string targetText; // as authored, for log lines
    const OperationInfo* operation = nullptr;
    bool hasArgument = false;
    Argument argument;
    // Where it was authored, for the content checker's faults.
    std::string sourceFile;
    std::string sourcePath;
};

class ResponseList {
public:
    std::vector<ResponseEntry> entries;

    // Wiring from code: a call of target's operation by name; false (and
    // nothing added) when the type has no such operation.
    bool AddCall(Tracked& target, std::string_view operation);

    void Run() const;
    // With the caller's value for entries that take an argument and set none.
    void Run(const Argument& value) const;
    bool Empty() const { return entries.empty(); }

    // A list run inside its own responses deeper than this is a cycle in the
    // wiring: stopped with one log line; the game goes on.
    static constexpr int maxRunDepth = 16;

private:
    void RunEntries(const Argument* value) const;
    mutable int runDepth = 0;
    mutable bool cycleStopped = false;
};

const FieldType& ResponseListFieldType();
template <>
struct FieldCodec<ResponseList> {
    static const FieldType& Type() { return ResponseListFieldType(); }
};

} // namespace pandal
