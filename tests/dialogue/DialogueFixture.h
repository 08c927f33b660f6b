#pragma once
// The shipped content with a fixture scene: the dialogue prefab running small
// test stories, three map characters (two of them Ayush), a kinematic avatar
// and a tally per game event. Tests drive it with the headless driver's steps.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "core/SelectedObjects.h"
#include "dialogue/ConversationManager.h"
#include "dialogue/InkWrapper.h"
#include "dialogue/InkWrapperMentor.h"
#include "dialogue/InkWrapperVenue.h"
#include "dialogue/InkWrapperVideoCall.h"
#include "platform/AssetDatabase.h"
#include "platform/Engine.h"
#include "platform/driver/ScriptRunner.h"

namespace pandal::test {

// Counts the raises of the event its listener hears.
class Tally : public Component {
    PANDAL_TYPE(Tally)
    std::int32_t count = 0;
    void Count() { ++count; }
};

class DialogueFixture : public ::testing::Test {
public:
    void SetUp() override;

    // Driver lines, one a line; a failing line fails the test with the driver's reason.
    void Run(const std::string& lines);
    int Raised(const std::string& event) const;
    bool Logged(const std::string& line) const;
    // Log lines from `from` on (an index of Log::Lines()).
    std::string LogSince(size_t from) const;

    template <class T>
    T& Asset(const char* id)
    {
        T* found = engine.Assets().Find<T>(id);
        EXPECT_NE(found, nullptr) << id;
        return *found;
    }
    SelectedObjects& Selection() { return Asset<SelectedObjects>("selectedObjects"); }
    template <class T>
    T& At(const char* path)
    {
        T* found = static_cast<T*>(runner->ResolveReference(path));
        EXPECT_NE(found, nullptr) << path;
        return *found;
    }
    InkWrapperVenue& Venue() { return At<InkWrapperVenue>("Dialogue/Venue:InkWrapperVenue"); }
    InkWrapper& Chat() { return At<InkWrapper>("Dialogue/Chat:InkWrapper"); }
    ConversationManager& Manager() { return At<ConversationManager>("Dialogue/ConversationManager:ConversationManager"); }

    Engine engine;
    std::unique_ptr<ScriptRunner> runner;
};

} // namespace pandal::test
