// The title reads the saved festival ahead while the player looks at it; what
// Continue then puts back must be what the save holds now, as a plain load
// gives it: the same save, one written since (another tab), one gone bad
// since, and Continue tapped before the reading ahead is done.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/FloatVarriable.h"
#include "platform/AssetDatabase.h"
#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/LoadError.h"
#include "platform/Log.h"
#include "platform/Reflect.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/save/SaveFile.h"
#include "platform/save/SaveGame.h"
#include "platform/save/SaveStore.h"
#include "support/ScratchFolder.h"

namespace pandal::test {

namespace {

void Load(Engine& engine, const std::filesystem::path& saves)
{
    std::vector<LoadError> errors;
    engine.AddContentDir(PANDAL_BUILD_CONTENT_DIR);
    ASSERT_TRUE(engine.LoadContent(PANDAL_CONTENT_DIR, errors)) << errors[0].ToString();
    engine.SetSaveStore(MakeFolderSaveStore(saves.string()));
}

float Minute(Engine& engine) { return engine.Assets().Find<FloatVarriable>("inGameMinute")->Value; }

// The festival saved as it starts, at the in-game minute given.
std::string SavedAt(const std::filesystem::path& folder, float minute)
{
    Engine engine;
    Load(engine, folder);
    std::vector<LoadError> errors;
    EXPECT_TRUE(engine.LoadSceneNow("festival", errors));
    for (int i = 0; i < 3; ++i)
        engine.Step(1.0f / 60);
    engine.Assets().Find<FloatVarriable>("inGameMinute")->Value = minute;
    std::string why, bytes;
    EXPECT_TRUE(engine.WriteSave(why)) << why;
    EXPECT_TRUE(engine.Saves()->Read(bytes, why)) << why;
    return bytes;
}

// The game as a plain load of these bytes leaves it (none of it read ahead).
std::string PlainLoad(const std::filesystem::path& folder, const std::string& bytes)
{
    Engine engine;
    Load(engine, folder);
    std::string why;
    EXPECT_TRUE(engine.Saves()->Write(bytes, why)) << why;
    EXPECT_TRUE(engine.RestoreSave(why)) << why;
    return SaveGame::Capture(engine).dump();
}

} // namespace

TEST(RestoreAheadTest, ContinuePutsBackTheSaveAsItIsNowAsAPlainLoadDoes)
{
    Log::SetEcho(false);
    const std::filesystem::path top = ScratchFolder("pandal-restore-ahead", {"made", "plain", "title"});
    const std::string first = SavedAt(top / "made", 600.0f), later = SavedAt(top / "made", 720.0f);
    ASSERT_NE(first, later);
    const std::string asFirst = PlainLoad(top / "plain", first), asLater = PlainLoad(top / "plain", later);

    enum class Since { Same, Written, Spoiled };
    struct Case {
        const char* name;
        bool spread;
        int frames; // on the title before Continue
        Since since;
        bool readAhead; // by then
    };
    // Half a second before the title starts reading ahead; spread, an object a frame.
    const Case cases[] = {
        {"read ahead, the same save", false, 60, Since::Same, true},
        {"read ahead, another save written since", false, 60, Since::Written, true},
        {"read ahead, the save spoiled since", false, 60, Since::Spoiled, true},
        {"read ahead over frames, the same save", true, 30000, Since::Same, true},
        {"read ahead over frames, another save written since", true, 30000, Since::Written, true},
        {"tapped while the festival is half built", true, 200, Since::Same, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(top / "title");
        Engine engine;
        Load(engine, top / "title");
        if (c.spread)
            engine.SpreadScenePreparing(0.0);
        std::string why;
        ASSERT_TRUE(engine.Saves()->Write(first, why)) << why;
        std::vector<LoadError> errors;
        ASSERT_TRUE(engine.LoadSceneNow("title", errors));
        for (int i = 0; i < c.frames; ++i)
            engine.Step(1.0f / 60);
        EXPECT_EQ(engine.RestorePrepared(), c.readAhead);
        if (c.since != Since::Same) {
            const std::string now = c.since == Since::Written ? later : first.substr(0, first.size() / 2);
            ASSERT_TRUE(engine.Saves()->Write(now, why)) << why;
        }
        EXPECT_FALSE(c.since != Since::Same && engine.RestorePrepared());
        Log::Clear();
        const bool restored = engine.RestoreSave(why);
        if (c.since == Since::Spoiled) {
            EXPECT_FALSE(restored);
            EXPECT_EQ(engine.CurrentScene()->Name(), "title");
            EXPECT_TRUE(std::filesystem::exists(top / "title" / "festival.bad")) << "kept aside";
            ASSERT_FALSE(Log::Lines().empty());
            EXPECT_EQ(Log::Lines()[0].rfind("The saved festival could not be read: ", 0), 0u) << Log::Lines()[0];
            continue;
        }
        ASSERT_TRUE(restored) << why;
        EXPECT_EQ(Minute(engine), c.since == Since::Written ? 720.0f : 600.0f);
        EXPECT_EQ(SaveGame::Capture(engine).dump(), c.since == Since::Written ? asLater : asFirst);
    }
    std::filesystem::remove_all(top);
    Log::Clear();
}

class BaselineProbe : public Component {
    PANDAL_TYPE(BaselineProbe)
    int count = 3;
    std::string label = "as authored";
};

PANDAL_REGISTER(BaselineProbe, Component)
{
    type.Field("count", &BaselineProbe::count).Field("label", &BaselineProbe::label);
}

class SaveBaselineTest : public ScratchContentTest {
protected:
    SaveBaselineTest() : ScratchContentTest("pandal-save-baseline-") {}
};

// More content read (more assets), then the running scene built ahead for a
// later load: what a save compares the running scene with must stay as it was.
TEST_F(SaveBaselineTest, TheRunningSceneBuiltAheadAfterMoreContentStillSavesWhatChanged)
{
    Log::SetEcho(false);
    std::filesystem::create_directories(dir / "more" / "assets");
    std::filesystem::create_directories(dir / "scenes-only" / "scenes");
    Write("assets/shared.json", R"({"assets": [{"id": "flag", "type": "Sprite"}]})");
    Write("more/assets/more.json", R"({"assets": [{"id": "flag2", "type": "Sprite"}]})");
    std::string objects;
    for (int i = 0; i < 40; ++i)
        objects += std::string(i ? "," : "") + R"({"name": "Probe)" + std::to_string(i) +
                   R"(", "components": [{"type": "BaselineProbe"}]})";
    Write("scenes-only/scenes/probe.json", R"({"objects": [)" + objects + "]}");
    for (bool spread : {false, true}) {
        Engine engine;
        engine.AddContentDir((dir / "scenes-only").string());
        std::vector<LoadError> errors;
        ASSERT_TRUE(engine.LoadContent(dir.string(), errors)) << errors[0].ToString();
        ASSERT_TRUE(engine.LoadSceneNow("probe", errors));
        ASSERT_TRUE(engine.LoadContent((dir / "more").string(), errors)) << errors[0].ToString();
        if (spread)
            engine.SpreadScenePreparing(0.0);
        engine.PrepareScene("probe");
        static_cast<BaselineProbe*>(engine.CurrentScene()->Find("Probe7")->Components()[0].get())->label = "changed";
        // Saved at every frame while it is built, and once it is.
        for (int i = 0; i < 400; ++i) {
            const Json saved = SaveGame::Capture(engine);
            // One component's fields written, the changed one; the others as authored.
            std::size_t written = 0;
            for (const Json& entry : saved["components"])
                written += entry.is_array() && entry.size() > 2 ? 1 : 0;
            EXPECT_EQ(written, 1u) << saved["components"].dump();
            EXPECT_NE(saved["components"].dump().find("\"label\":\"changed\""), std::string::npos);
            if (engine.PreparedScene())
                break;
            engine.Step(1.0f / 60);
        }
        ASSERT_NE(engine.PreparedScene(), nullptr);
    }
    Log::Clear();
}

} // namespace pandal::test

namespace pandal::test {

// The title runs the load's code once ahead on the game that is running; it
// must leave that game as it was, whatever the save it rehearses with holds.
TEST(RestoreAheadTest, RehearsingALoadLeavesTheRunningGameAsItWas)
{
    Log::SetEcho(false);
    const std::filesystem::path top = ScratchFolder("pandal-rehearse", {"made", "running"});
    const std::string bytes = SavedAt(top / "made", 660.0f);
    Json state;
    std::string why;
    ASSERT_TRUE(SaveFile::Decode(bytes, state, why)) << why;

    Engine engine;
    Load(engine, top / "running");
    std::vector<LoadError> errors;
    ASSERT_TRUE(engine.LoadSceneNow("festival", errors));
    for (int i = 0; i < 5; ++i)
        engine.Step(1.0f / 60);
    const std::string before = SaveGame::Capture(engine).dump();
    for (int part = 0; SaveGame::Rehearse(engine, state, part); ++part) {
    }
    EXPECT_EQ(SaveGame::Capture(engine).dump(), before);
}

} // namespace pandal::test
