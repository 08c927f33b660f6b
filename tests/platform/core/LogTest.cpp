/*
 * Floods the log with numbered lines and checks that between one and two times keptLines of the
 * newest remain, while the written count keeps rising. The script driver then searches that window
 * with expect-log, where a match is used up by being found. Log state is static, so the test
 * clears it before it starts.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/driver/ScriptRunner.h"

namespace pandal::test {
namespace {

TEST(LogTest, ALongRunKeepsABoundedWindowOfTheLatestLinesAndTheDriverFindsThem)
{
    Log::SetEcho(false);
    Log::Clear();
    Engine engine;
    engine.NewEmptyScene();
    ScriptRunner runner(engine);
    std::string error;
    Log::Write("early");
    ASSERT_TRUE(runner.RunLine("expect-log early", error)) << error;
    const size_t before = Log::Written();
    for (size_t i = 0; i < 5 * Log::keptLines; ++i)
        Log::Write("line " + std::to_string(i));
    EXPECT_LE(Log::Lines().size(), 2 * Log::keptLines);
    EXPECT_GE(Log::Lines().size(), Log::keptLines);
    EXPECT_EQ(Log::Lines().back(), "line " + std::to_string(5 * Log::keptLines - 1));
    EXPECT_EQ(Log::Written(), before + 5 * Log::keptLines);
    // A line the window still holds is found once; one that fell out is not found again.
    EXPECT_TRUE(runner.RunLine("expect-log \"line " + std::to_string(5 * Log::keptLines - 2) + "\"", error)) << error;
    EXPECT_FALSE(runner.RunLine("expect-log \"line " + std::to_string(5 * Log::keptLines - 2) + "\"", error));
    EXPECT_FALSE(runner.RunLine("expect-log \"line 0\"", error));
    // The same runner carries on across the clear, so its earlier matches must not hide the new
    // line.
    Log::Clear();
    Log::Write("after clear");
    EXPECT_TRUE(runner.RunLine("expect-log \"after clear\"", error)) << error;
}

} // namespace
} // namespace pandal::test
