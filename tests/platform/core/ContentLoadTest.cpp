/*
 * Writes small JSON files into a scratch folder, loads them with a real Engine and checks what
 * comes out: a running scene, or LoadErrors that name the file and the JSON path of a fault.
 * Content is loaded before a scene, because the assets and prefabs a scene refers to come from it.
 * LoadSceneNow acts at once, while LoadScene leaves a request that the end of a Step carries out.
 * Probe components write their life events into a shared Journal, which tests empty before the
 * part they measure. The last tests need no files and check which names and addresses the engine
 * accepts.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Probe.h"
#include "platform/AssetDatabase.h"
#include "platform/Engine.h"
#include "platform/LoadError.h"
#include "platform/Log.h"
#include "platform/Prefab.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/ui/Toggle.h"
#include "support/ScratchFolder.h"

namespace pandal::test {
namespace {

namespace fs = std::filesystem;

// A throwaway content folder with one scene file.
class ContentLoadTest : public ScratchContentTest {
protected:
    ContentLoadTest() : ScratchContentTest("pandal-content-") {}
    void SetUp() override
    {
        ScratchContentTest::SetUp();
        // "flag" is the asset whose pointer the scene change test compares before and after. This
        // file is also the one that the scene name "../assets/shared" would reach from scenes/.
        Write("assets/shared.json", R"({"assets": [{"id": "flag", "type": "Sprite"}]})");
    }
    // Writes the text over scenes/probe.json and loads it in an engine that ends with the call, so
    // just the errors come back. The scene is tried only when the content gave no errors;
    // otherwise the content's own errors are returned. Other files the test wrote earlier, such as
    // prefabs, are still in the folder and are loaded too.
    std::vector<LoadError> LoadScene(const std::string& sceneText)
    {
        Write("scenes/probe.json", sceneText);
        std::vector<LoadError> errors;
        Engine engine;
        engine.LoadContent(dir.string(), errors);
        if (errors.empty())
            engine.LoadSceneNow("probe", errors);
        return errors;
    }
};

TEST_F(ContentLoadTest, BadSceneIsRefusedNamingFileAndJsonPath)
{
    // path is where the first error must point, with list positions counted from 0, and message is
    // a part of its text. An empty message matches any error, since find("") succeeds at 0; it is
    // used where only the place is checked.
    struct Case { const char* what; const char* scene; const char* path; const char* message; };
    const Case cases[] = {
        {"malformed JSON", "{\"objects\": [\n  {\"name\": }", "$", "malformed JSON at line 2"},
        {"not an object", "[1, 2]", "$", "expected a scene"},
        {"unknown component type",
         R"({"objects": [{"name": "A", "components": [{"type": "Flux"}]}]})",
         "$.objects[0].components[0].type", "unknown component type 'Flux'"},
        {"unknown field",
         R"({"objects": [{"name": "A", "components": [{"type": "Probe", "colour": 3}]}]})",
         "$.objects[0].components[0].colour", "unknown field 'colour' on Probe"},
        {"wrong value type",
         R"({"objects": [{"name": "A", "components": [{"type": "Toggle", "isOn": "yes"}]}]})",
         "$.objects[0].components[0].isOn", ""},
        {"unknown operation",
         R"({"objects": [{"name": "A", "components": [{"type": "Toggle",
            "onValueChanged": [{"target": "A:Toggle", "call": "Explode"}]}]}]})",
         "$.objects[0].components[0].onValueChanged[0].call", "Explode"},
        {"dangling object reference",
         R"({"objects": [{"name": "A", "components": [{"type": "Toggle",
            "onValueChanged": [{"show": "Nowhere"}]}]}]})",
         "$.objects[0].components[0].onValueChanged[0].show", "dangling reference"},
        {"dangling asset reference",
         R"({"objects": [{"name": "A", "components": [{"type": "Toggle",
            "onValueChanged": [{"target": "@missing", "call": "SetIsOn"}]}]}]})",
         "$.objects[0].components[0].onValueChanged[0].target", "dangling reference"},
        {"unknown prefab", R"({"objects": [{"prefab": "Nothing"}]})", "$.objects[0].prefab", "no prefab 'Nothing'"},
        {"unknown key", R"({"objects": [{"name": "A", "colour": 1}]})", "$.objects[0].colour", ""},
    };
    for (const Case& c : cases) {
        std::vector<LoadError> errors = LoadScene(c.scene);
        ASSERT_FALSE(errors.empty()) << c.what;
        const LoadError& e = errors.front();
        EXPECT_EQ(fs::path(e.file).filename(), "probe.json") << c.what;
        // An error about the whole file may carry an empty path or "$"; both count as "$" here.
        EXPECT_EQ(e.path.empty() ? "$" : e.path, c.path) << c.what << ": " << e.ToString();
        EXPECT_NE(e.message.find(c.message), std::string::npos) << c.what << ": " << e.ToString();
    }
}

TEST_F(ContentLoadTest, BadAssetFileIsRefusedNamingFileAndJsonPath)
{
    struct Case { const char* what; const char* file; const char* path; const char* message; };
    const Case cases[] = {
        {"unknown asset type", R"({"assets": [{"id": "x", "type": "Gizmo"}]})", "$.assets[0].type", "Gizmo"},
        {"duplicate id", R"({"assets": [{"id": "x", "type": "Sprite"}, {"id": "x", "type": "Sprite"}]})",
         "$.assets[1].id", "duplicate"},
        {"missing id", R"({"assets": [{"type": "Sprite"}]})", "$.assets[0].id", ""},
        {"truncated", R"({"assets": [)", "$", "malformed JSON"},
    };
    for (const Case& c : cases) {
        // Each case replaces more.json, so one broken file at a time lies beside the good
        // shared.json, and the error has to name the right one of the two.
        Write("assets/more.json", c.file);
        std::vector<LoadError> errors;
        Engine engine;
        EXPECT_FALSE(engine.LoadContent(dir.string(), errors)) << c.what;
        ASSERT_FALSE(errors.empty()) << c.what;
        const LoadError& e = errors.front();
        EXPECT_EQ(fs::path(e.file).filename(), "more.json") << c.what;
        EXPECT_EQ(e.path.empty() ? "$" : e.path, c.path) << c.what << ": " << e.ToString();
        EXPECT_NE(e.message.find(c.message), std::string::npos) << c.what << ": " << e.ToString();
    }
}

TEST_F(ContentLoadTest, EveryFaultOfAFileIsReportedAndTheOldSceneStays)
{
    Write("scenes/good.json", R"({"objects": [{"name": "Kept"}]})");
    // The two faults sit in different components: a field that Probe lacks and an unknown type. A
    // loader that stopped at the first would give one error, not two.
    Write("scenes/probe.json", R"({"objects": [
        {"name": "A", "components": [{"type": "Probe", "nope": 1}, {"type": "Flux"}]}]})");
    std::vector<LoadError> errors;
    Engine engine;
    ASSERT_TRUE(engine.LoadContent(dir.string(), errors));
    ASSERT_TRUE(engine.LoadSceneNow("good", errors));
    EXPECT_FALSE(engine.LoadSceneNow("probe", errors));
    EXPECT_EQ(errors.size(), 2u);
    ASSERT_NE(engine.CurrentScene(), nullptr);
    EXPECT_NE(engine.CurrentScene()->Find("Kept"), nullptr);
    errors.clear();
    EXPECT_FALSE(engine.LoadSceneNow("../assets/shared", errors)) << "scene names never leave the folder";
}

TEST_F(ContentLoadTest, ReferencesResolveAfterTheWholeSceneIsBuilt)
{
    // Early comes first in the file but points to Late/Inner, which is described after it. A
    // reference looked up while Early was being built would find nothing.
    Write("scenes/probe.json", R"({"objects": [
        {"name": "Early", "components": [{"type": "Toggle",
            "onValueChanged": [{"target": "Late/Inner:Toggle", "call": "SetIsOn"}, {"hide": "Late"}]}]},
        {"name": "Late", "children": [{"name": "Inner", "components": [{"type": "Toggle"}]}]}]})");
    std::vector<LoadError> errors;
    Engine engine;
    ASSERT_TRUE(engine.LoadContent(dir.string(), errors));
    ASSERT_TRUE(engine.LoadSceneNow("probe", errors)) << (errors.empty() ? "" : errors[0].ToString());
    Scene& scene = *engine.CurrentScene();
    // Turning Early on runs both listed actions: Inner's toggle is switched on, and Late, its
    // parent, is hidden. Inner keeps its isOn although its parent is no longer active.
    scene.Find("Early")->GetComponent<Toggle>()->SetIsOn(true);
    EXPECT_TRUE(scene.Find("Late/Inner")->GetComponent<Toggle>()->isOn);
    EXPECT_FALSE(scene.Find("Late")->IsActiveSelf());
}

TEST_F(ContentLoadTest, SceneChangesByNameAndIndexLandAtTheEndOfTheFrameAndKeepAssets)
{
    // The order of this list gives the build indexes: first is 0 and second is 1, so LoadScene(1)
    // below asks for second.
    Write("scenes.json", R"(["first", "second"])");
    Write("scenes/first.json", R"({"objects": [{"name": "One", "components": [{"type": "Probe", "label": "one"}]}]})");
    Write("scenes/second.json", R"({"objects": [{"name": "Two"}]})");
    std::vector<LoadError> errors;
    Engine engine;
    ASSERT_TRUE(engine.LoadContent(dir.string(), errors));
    ASSERT_TRUE(engine.LoadSceneNow("first", errors));
    Asset* asset = engine.Assets().Find("flag");
    ASSERT_NE(asset, nullptr);
    // A whole frame runs before the journal is emptied, so the events of coming alive are out of
    // the way and the list checked below holds only the old scene's last frame and its end.
    engine.Step(0.02f);
    // A Ref turns false once its object is destroyed, so it can still be asked after the scene has
    // gone, where a plain pointer would dangle.
    Ref<SceneObject> one(engine.CurrentScene()->Find("One"));

    Journal().clear();
    engine.LoadScene(1);
    EXPECT_TRUE(one) << "the old scene lives until the end of the frame";
    engine.Step(0.02f);
    EXPECT_FALSE(one);
    // The old scene gets its full last frame, the fixed step and then the frame update, before it
    // is disabled and destroyed.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"one:fixed", "one:frame", "one:disable", "one:destroy"}));
    EXPECT_EQ(engine.CurrentScene()->Name(), "second");
    EXPECT_EQ(engine.Assets().Find("flag"), asset) << "shared assets outlive scenes";

    engine.LoadScene("first");
    engine.Step(0.02f);
    EXPECT_NE(engine.CurrentScene()->Find("One"), nullptr);
    // The first index past the end, and one before the start, are refused by name.
    for (int index : {2, -1}) {
        Log::Clear();
        engine.LoadScene(index);
        EXPECT_EQ(Log::Lines(), (std::vector<std::string>{"Scene index " + std::to_string(index) + " is not in the scene list"}));
        engine.Step(0.02f);
        EXPECT_EQ(engine.CurrentScene()->Name(), "first");
    }
    engine.LoadScene("missing");
    engine.Step(0.02f);
    EXPECT_EQ(engine.CurrentScene()->Name(), "first") << "a scene that cannot load leaves the running one";

    // Held (the web's later content has not come yet): the change waits, the scene runs on.
    engine.HoldSceneChanges(true);
    engine.LoadScene("second");
    engine.Step(0.02f);
    engine.Step(0.02f);
    EXPECT_EQ(engine.CurrentScene()->Name(), "first");
    EXPECT_TRUE(engine.SceneChangeWaiting());
    // Letting go does not change the scene by itself: the request stops counting as waiting at
    // once, and the next step carries it out.
    engine.HoldSceneChanges(false);
    EXPECT_FALSE(engine.SceneChangeWaiting());
    engine.Step(0.02f);
    EXPECT_EQ(engine.CurrentScene()->Name(), "second");

    EXPECT_EQ(engine.ActiveSceneBuildIndex(), 1);
    engine.NewEmptyScene("unlisted");
    EXPECT_EQ(engine.ActiveSceneBuildIndex(), -1);

    EXPECT_FALSE(engine.QuitRequested());
    // This engine has no quit handler, so Quit raises the flag for the front end to ask about.
    // With a handler set, the handler runs and the flag stays down, as the next test checks.
    engine.Quit();
    EXPECT_TRUE(engine.QuitRequested());
}

TEST(QuitTest, AFrontEndThatCannotCloseSetsItsOwnWayOut)
{
    Engine engine;
    int handled = 0;
    engine.SetQuitHandler([&] { ++handled; });
    engine.Quit();
    EXPECT_EQ(handled, 1);
    EXPECT_FALSE(engine.QuitRequested()) << "the run goes on where quitting does something else";
}

TEST_F(ContentLoadTest, PrefabInstancesComeAliveUnderTheirParentWithTheirOwnReferences)
{
    fs::create_directories(dir / "prefabs");
    Write("prefabs/row.json", R"({"name": "Row", "components": [{"type": "Probe", "label": "row"},
        {"type": "Toggle", "onValueChanged": [{"hide": "Label"}]}],
        "children": [{"name": "Label"}]})");
    Write("scenes/probe.json", R"({"objects": [{"name": "List"}]})");
    std::vector<LoadError> errors;
    Engine engine;
    ASSERT_TRUE(engine.LoadContent(dir.string(), errors)) << errors[0].ToString();
    ASSERT_TRUE(engine.LoadSceneNow("probe", errors));
    Scene& scene = *engine.CurrentScene();
    const Prefab* row = engine.Assets().Find<Prefab>("row");
    ASSERT_NE(row, nullptr);
    SceneObject* list = scene.Find("List");
    // Emptied so that the list holds just the two Instantiate calls. The pairs show that the first
    // instance is created and enabled before the second one is begun.
    Journal().clear();
    SceneObject* first = scene.Instantiate(*row, list);
    SceneObject* second = scene.Instantiate(*row, list);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->Parent(), list);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"row:create", "row:enable", "row:create", "row:enable"}));
    // The prefab names its target by the path "Label", which has to be looked up anew for each
    // instance. Were it bound once for the prefab, switching the second row could hide the first
    // row's Label.
    second->GetComponent<Toggle>()->SetIsOn(true);
    EXPECT_FALSE(second->FindChild("Label")->IsActiveSelf());
    EXPECT_TRUE(first->FindChild("Label")->IsActiveSelf()) << "each instance wires its own objects";
}

TEST_F(ContentLoadTest, OverridesOnAPrefabInstanceReachObjectsOutsideThePrefab)
{
    fs::create_directories(dir / "prefabs");
    Write("prefabs/panel.json", R"({"name": "Panel", "children": [{"name": "Box",
        "components": [{"type": "Toggle", "onValueChanged": [{"hide": "."}]}]}]})");
    // The override gives Box's toggle a target, Elsewhere, that exists only in the scene. An empty
    // error list shows that the name was looked up beyond the prefab's own objects.
    std::vector<LoadError> errors = LoadScene(R"({"objects": [{"name": "Elsewhere"},
        {"prefab": "panel", "overrides": {"Box:Toggle": {"onValueChanged": [{"hide": "Elsewhere"}]}}}]})");
    EXPECT_TRUE(errors.empty()) << errors[0].ToString();

    struct Case {
        const char* overrides;
        const char* path;
        const char* says;
    };
    // An override key has the form Path:Type; the object and the component must both exist in the
    // prefab, and the value may hold only fields of that component. "Box" has no type part and is
    // refused. An empty path here means that only the message is checked.
    const Case cases[] = {
        {R"({"Nope:Toggle": {}})", "$.objects[0].overrides.Nope:Toggle", "no object 'Nope'"},
        {R"({"Box:Slider": {}})", "$.objects[0].overrides.Box:Slider", "no component 'Slider'"},
        {R"({"Box:Toggle": {"colour": 1}})", "$.objects[0].overrides.Box:Toggle.colour", "unknown field"},
        {R"({"Box:Toggle": {"onValueChanged": [{"hide": "Missing"}]}})", "", "Missing"},
        {R"({"Box": {}})", "$.objects[0].overrides.Box", "Path:Type"},
    };
    for (const Case& c : cases) {
        errors = LoadScene(std::string(R"({"objects": [{"prefab": "panel", "overrides": )") + c.overrides + "}]}");
        ASSERT_FALSE(errors.empty()) << c.overrides;
        if (*c.path) {
            EXPECT_EQ(errors[0].path, c.path) << c.overrides;
        }
        EXPECT_NE(errors[0].ToString().find(c.says), std::string::npos) << errors[0].ToString();
    }
}

TEST_F(ContentLoadTest, PrefabThatEndsUpInsideItselfIsRefused)
{
    fs::create_directories(dir / "prefabs");
    // loop holds itself directly, while ping reaches itself through pong, where the instance sits
    // two levels down. Looking for a prefab's own name among its direct children would miss the
    // second kind.
    Write("prefabs/loop.json", R"({"name": "L", "children": [{"prefab": "loop"}]})");
    Write("prefabs/ping.json", R"({"name": "Ping", "children": [{"prefab": "pong"}]})");
    Write("prefabs/pong.json", R"({"name": "Pong", "children": [{"name": "Deep", "children": [{"prefab": "ping"}]}]})");
    std::vector<LoadError> errors;
    Engine engine;
    EXPECT_FALSE(engine.LoadContent(dir.string(), errors));
    bool loopNamed = false, pingPongNamed = false;
    for (const LoadError& e : errors) {
        loopNamed |= e.path == "$.children[0].prefab" && e.message.find("'loop' includes itself") != std::string::npos;
        // Either name will do for the ping and pong circle, since the circle can be entered from
        // both ends. The flags gather over all errors, so their order does not matter.
        pingPongNamed |= e.message.find("'ping' includes itself") != std::string::npos ||
                         e.message.find("'pong' includes itself") != std::string::npos;
    }
    EXPECT_TRUE(loopNamed);
    EXPECT_TRUE(pingPongNamed);
}

TEST(ContentFileTest, NamesFromContentStayInsideTheContentFolders)
{
    struct Case { const char* name; bool inside; };
    // The refused names show the rule: no part between slashes may be empty, "." or "..", which
    // also rules out a leading, doubled or trailing slash, and backslashes and drive letters are
    // refused as well. A blank inside a name is allowed.
    const Case cases[] = {
        {"art/map.png", true},          {"stories/venue.json", true}, {"audio/a b.wav", true},
        {"art/../../etc/passwd", false}, {"../secret", false},         {"/etc/passwd", false},
        {"art//map.png", false},        {"art/./map.png", false},     {"C:/x.png", false},
        {"art\\..\\x", false},          {"", false},                  {"art/", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Engine::IsInsideName(c.name), c.inside) << c.name;
    Engine engine;
    EXPECT_EQ(engine.FindContentFile("../../../../etc/passwd"), "");
}

TEST(OpenUrlTest, OnlyHttpAndHttpsReachTheOpener)
{
    Engine engine;
    std::vector<std::string> opened;
    engine.SetUrlOpener([&](const std::string& url) { opened.push_back(url); });
    struct Case { const char* url; bool opens; };
    const Case cases[] = {
        {"https://example.org/pandal", true}, {"HTTP://example.org", true}, {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},       {"", false},                  {"; rm -rf /", false},
        // A blank or a control character would end the address early or carry a second one.
        {"https://example.org/a b", false},   {"https://example.org/\nhttps://x.example", false},
        {"https://example.org/\x7f", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine.OpenUrl(c.url), c.opens) << c.url;
    // The whole list is compared, so a refused address that was handed on all the same would show
    // here even if OpenUrl had returned false.
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/pandal", "HTTP://example.org"}));
    Engine headless;
    EXPECT_FALSE(headless.OpenUrl("https://example.org")) << "no opener: nothing opened, and it says so";
}

} // namespace
} // namespace pandal::test
