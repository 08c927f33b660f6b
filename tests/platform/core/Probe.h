/*
 * Gives tests a component whose lifecycle hooks append "label:event" to one shared list, so the
 * order of calls across objects can be compared as text.
 */
#pragma once
// A component that writes each call it gets into a shared journal.
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Reflect.h"

namespace pandal::test {

inline std::vector<std::string>& Journal()
{
    // Built on first use; entries stay until a caller clears them, even from one test to the next.
    static std::vector<std::string> journal;
    return journal;
}

class Probe : public Component {
    PANDAL_TYPE(Probe)
    std::string label = "probe";
    void OnCreate() override { Note("create"); }
    void OnEnable() override { Note("enable"); }
    void OnDisable() override { Note("disable"); }
    void OnStart() override { Note("start"); }
    void OnFrame() override { Note("frame"); }
    void OnFixedStep() override { Note("fixed"); }
    void OnDestroy() override { Note("destroy"); }
    void Note(const std::string& what) { Journal().push_back(label + ":" + what); }
};

} // namespace pandal::test
