// Instances are copied from a template built once; a copy must be what
// building the prefab from its JSON gives, with its references on itself.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/Asset.h"
#include "platform/AssetDatabase.h"
#include "platform/Component.h"
#include "platform/ContentLoader.h"
#include "platform/Engine.h"
#include "platform/LoadError.h"
#include "platform/Log.h"
#include "platform/Prefab.h"
#include "platform/PrefabTemplate.h"
#include "platform/Random.h"
#include "platform/Reflect.h"
#include "platform/ResponseList.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/TypeInfo.h"
#include "support/ScratchFolder.h"

namespace pandal::test {

// Holds every kind of reference a prefab can wire to itself.
class CloneProbe : public Component {
    PANDAL_TYPE(CloneProbe)
    Ref<SceneObject> other;
    // Wired in JSON by an object path, a colon and a type name, as in "Badge:CloneProbe", so a
    // copy has to find the matching component on its own child, not just the child.
    Ref<Component> peer;
    // References inside a list: a copy has to redirect the elements one by one. In row.json the
    // third entry is "Badge/Dot", which the live test reads back as marks[2].
    std::vector<Ref<SceneObject>> marks;
    // Points outside the tree on purpose. Assets are shared between instances, so a copy keeps the
    // very same pointer here while the object references have to move.
    Ref<Asset> picture;
    std::vector<int> counts;
    ResponseList onPoke;
    // Left out of the registration below, so neither the JSON nor Describe sees it. Only Take sets
    // it, which lets a test tell which object a response really passed.
    Ref<SceneObject> given;
    void Take(Ref<SceneObject> object) { given = object; }
};

// The names given here are the keys the JSON files use. Take is registered as an operation so that
// a response's "call" can find it by name.
PANDAL_REGISTER(CloneProbe, Component)
{
    type.Field("other", &CloneProbe::other)
        .Field("peer", &CloneProbe::peer)
        .Field("marks", &CloneProbe::marks)
        .Field("picture", &CloneProbe::picture)
        .Field("counts", &CloneProbe::counts)
        .Field("onPoke", &CloneProbe::onPoke)
        .Operation("Take", &CloneProbe::Take);
}

namespace {

namespace fs = std::filesystem;

// Climbs from the object through its parents until it meets top or runs out. The top itself counts
// as within; a null object gives false.
bool Within(const SceneObject& top, const SceneObject* object)
{
    for (; object; object = object->Parent())
        if (object == &top)
            return true;
    return false;
}

// A reference as text, flagged when it leads out of the tree it was read in.
std::string Target(const SceneObject& top, Tracked* target)
{
    if (!target)
        return "null";
    // The runtime type picks the cast. Assets are settled first because they have no owner and
    // belong to no tree; whatever is neither an asset nor a component is taken for a scene object.
    const TypeInfo& type = target->GetType();
    if (type.IsAsset())
        return "@" + static_cast<Asset*>(target)->id;
    const SceneObject* object = type.IsComponent() ? &static_cast<Component*>(target)->Owner()
                                                   : static_cast<SceneObject*>(target);
    std::string text = object->Path() + (type.IsComponent() ? ":" + type.Name() : "");
    return Within(top, object) ? text : "OUTSIDE " + text;
}

// Writes one field as text and calls itself for list elements, so a list of references gets the
// same OUTSIDE check as a single one. Each element is followed by a comma, the last one too: three
// marks read "[a,b,c,]".
void DescribeField(const SceneObject& top, const FieldType& type, void* field, std::string& out)
{
    if (type.IsRef()) {
        out += Target(top, type.deref(field));
    } else if (type.kind == FieldKind::List) {
        out += "[";
        for (size_t i = 0, n = type.count(field); i < n; ++i) {
            DescribeField(top, *type.element, type.at(field, i), out);
            out += ",";
        }
        out += "]";
    } else if (type.kind == FieldKind::Responses) {
        // Both the authored target text and the object it resolved to are written, so a copy that
        // keeps the right words but points at the wrong object still differs. The file and path of
        // origin must survive copying too.
        for (const ResponseEntry& e : static_cast<ResponseList*>(field)->entries) {
            out += "{" + std::to_string(static_cast<int>(e.action)) + " " + e.targetText + " -> " +
                   Target(top, e.target.GetTracked()) + " " + (e.operation ? e.operation->name : "-") + " " +
                   e.sourceFile + e.sourcePath;
            // The argument's values are compared only when the entry has one; the last response in
            // row.json calls Take without any. Its reference is followed like a target, so an
            // argument left pointing at the template shows up as well.
            if (e.hasArgument)
                out += " arg " + std::to_string(static_cast<int>(e.argument.kind)) + " " +
                       std::to_string(e.argument.number) + " " + e.argument.text + " " +
                       Target(top, e.argument.ref.GetTracked());
            out += "}";
        }
    } else {
        out += type.toText(field);
    }
}

// Every object's header and every component's fields, in tree order.
void Describe(const SceneObject& top, const SceneObject& object, std::string& out)
{
    // Uses the object's own active flag, so a visible child under a hidden parent is not marked
    // hidden: the text records what was authored, not what the parents make of it.
    out += object.Path() + " tag=" + object.tag + (object.IsActiveSelf() ? "" : " hidden") + " at " +
           Vec2FieldType().toText(&object.localPosition) + " x " + Vec2FieldType().toText(&object.localScale) + "\n";
    for (const auto& component : object.Components()) {
        out += "  " + component->GetType().Name() + (component->IsEnabled() ? "" : " disabled") + "\n";
        for (const FieldInfo* field : component->GetType().AllFields()) {
            out += "    " + field->name + " = ";
            DescribeField(top, *field->type, field->Get(component.get()), out);
            out += "\n";
        }
    }
    for (const auto& child : object.Children())
        Describe(top, *child, out);
}

// The same object serves as the start of the walk and as the border for OUTSIDE, so two separate
// trees of equal shape and wiring give equal text.
std::string Describe(const SceneObject& top)
{
    std::string out;
    Describe(top, top, out);
    return out;
}

// A copy next to a fresh build from the JSON, both detached and never alive.
void ExpectCopyMatchesBuild(AssetDatabase& assets, const Prefab& prefab)
{
    // A failed ASSERT leaves only this helper, so the calling loop goes on to the next prefab. The
    // template must be there before Clone is called on it below.
    ASSERT_NE(prefab.instanceTemplate, nullptr) << prefab.id << ": loading keeps a template of every prefab";
    std::vector<LoadError> errors;
    std::unique_ptr<SceneObject> built = ContentLoader::BuildPrefab(assets, prefab, errors);
    ASSERT_NE(built, nullptr) << prefab.id;
    std::unique_ptr<SceneObject> copy = prefab.instanceTemplate->Clone();
    ASSERT_NE(copy, nullptr) << prefab.id;
    std::string fromJson = Describe(*built), copied = Describe(*copy);
    // Checked apart from the comparison below, which would pass if the copy and the build both led
    // out of their trees in the same way.
    EXPECT_EQ(copied.find("OUTSIDE"), std::string::npos) << prefab.id << ": a copy's reference leads out of it";
    EXPECT_EQ(copied, fromJson) << prefab.id;
}

TEST(PrefabTemplateTest, EveryShippedPrefabCopiesToWhatItsJsonBuilds)
{
    Log::SetEcho(false);
    Engine engine;
    std::vector<LoadError> errors;
    ASSERT_TRUE(engine.LoadContent(PANDAL_CONTENT_DIR, errors)) << errors[0].ToString();
    int prefabs = 0;
    for (const auto& asset : engine.Assets().All())
        if (asset->IsA(Prefab::StaticType())) {
            ++prefabs;
            ExpectCopyMatchesBuild(engine.Assets(), static_cast<const Prefab&>(*asset));
        }
    // Without this count the test would pass on a content folder that holds no prefab, having
    // compared nothing.
    EXPECT_GT(prefabs, 0);
}

// A scene loaded again is copied from a build kept the second time (or built ahead
// of its load): each load, just come to life, must be what the first built from the JSON.
TEST(PrefabTemplateTest, EveryShippedSceneLoadsAgainAsItFirstLoaded)
{
    Log::SetEcho(false);
    Engine engine;
    std::vector<LoadError> errors;
    ASSERT_TRUE(engine.LoadContent(PANDAL_CONTENT_DIR, errors)) << errors[0].ToString();
    ASSERT_FALSE(engine.SceneList().empty());
    for (const std::string& name : engine.SceneList()) {
        std::vector<std::string> loads;
        for (int i = 0; i < 3; ++i) {
            // Reseeded before each load, so anything drawn at random while the scene comes to life
            // is the same in all three texts. The text is taken before any step can move things
            // on.
            Random::Seed(1);
            ASSERT_TRUE(engine.LoadSceneNow(name, errors)) << name;
            loads.push_back(Describe(engine.CurrentScene()->Root()));
        }
        // loads[0] is the reference built from JSON. The second load builds once more and the
        // third copies what was kept, so the two checks tell a faulty rebuild from a faulty copy.
        EXPECT_EQ(loads[1], loads[0]) << name << ", built again";
        EXPECT_EQ(loads[2], loads[0]) << name << ", copied";
        // Built ahead in one go, and spread over frames with no time to spare (an object a frame).
        for (bool spread : {false, true}) {
            // A new engine for each way of preparing, since the one above has already loaded this
            // scene three times and could answer from its kept build.
            Engine readied;
            ASSERT_TRUE(readied.LoadContent(PANDAL_CONTENT_DIR, errors));
            if (spread)
                readied.SpreadScenePreparing(0.0);
            readied.PrepareScene(name);
            // The limit turns a preparation that never finishes into a failed assertion below
            // instead of a test that hangs.
            int frames = 0;
            for (; !readied.PreparedScene() && frames < 100000; ++frames)
                readied.Step(1.0f / 60);
            ASSERT_NE(readied.PreparedScene(), nullptr) << name;
            if (spread) {
                EXPECT_GT(frames, 3) << name << ": read, built, copied and its baseline kept, a frame each at least";
            }
            // Seeded after the preparing steps, not before, so whatever they drew cannot shift the
            // numbers the load itself gets.
            Random::Seed(1);
            ASSERT_TRUE(readied.LoadSceneNow(name, errors)) << name;
            EXPECT_EQ(Describe(readied.CurrentScene()->Root()), loads[0])
                << name << ", built ahead of its load" << (spread ? " over frames" : "");
        }
    }
    Log::Clear();
}

// Built a few objects a call, as the web readies them between frames: every
// shipped prefab's template is still what its JSON builds.
TEST(PrefabTemplateTest, ShippedPrefabsBuiltInStepsCopyToWhatTheirJsonBuilds)
{
    Log::SetEcho(false);
    Log::Clear();
    Engine engine;
    // Has to come before LoadContent, which is where prefabs are either built or put off.
    engine.DeferPrefabs(true);
    std::vector<LoadError> errors;
    ASSERT_TRUE(engine.LoadContent(PANDAL_CONTENT_DIR, errors)) << errors[0].ToString();
    int calls = 0, prefabs = 0;
    // A budget of 0.0 seconds makes a call stop as early as it can. The loop ends when a call
    // returns false, meaning nothing is left to prepare.
    while (engine.PrepareNextPrefab(0.0))
        ++calls;
    for (const auto& asset : engine.Assets().All())
        if (asset->IsA(Prefab::StaticType())) {
            ++prefabs;
            ExpectCopyMatchesBuild(engine.Assets(), static_cast<const Prefab&>(*asset));
        }
    // Reading and building in one call each would give exactly 2 calls a prefab, say 20 for 10
    // prefabs. More than that shows that at least one build was split over calls.
    EXPECT_GT(calls, 2 * prefabs) << "a build with no time to spare stops after each object";
    EXPECT_TRUE(Log::Lines().empty()) << Log::Lines()[0];
}

// Gives each test a content folder of its own holding one asset, a scene with an empty "List" to
// put instances under, and a prefab nested in another. Tests may write further files before they
// load an engine.
class PrefabTemplateFixture : public ScratchContentTest {
protected:
    PrefabTemplateFixture() : ScratchContentTest("pandal-template-") {}
    void SetUp() override
    {
        Log::SetEcho(false);
        ScratchContentTest::SetUp();
        Write("assets/shared.json", R"({"assets": [{"id": "flag", "type": "Sprite"}]})");
        Write("scenes/probe.json", R"({"objects": [{"name": "List"}]})");
        // Every kind of wiring, a hidden child, a disabled component and a nested prefab with overrides.
        Write("prefabs/badge.json", R"({"name": "Badge",
            "children": [{"name": "Dot", "components": [{"type": "CloneProbe"}]}],
            "components": [{"type": "CloneProbe", "other": "Dot"}]})");
        // "." names the row itself. In the overrides, the empty entry for the Dot changes nothing,
        // while the one for the badge's own probe replaces its "Dot" with ".", which must mean the
        // row and not the badge.
        Write("prefabs/row.json", R"({"name": "Row", "tag": "Rows", "position": [3, 4], "scale": [2, 2],
            "components": [{"type": "CloneProbe", "other": "Label", "peer": "Badge:CloneProbe",
                "marks": ["Label", ".", "Badge/Dot"], "picture": "@flag", "counts": [1, 2, 3],
                "onPoke": [{"target": ".:CloneProbe", "call": "Take", "arg": "Label"},
                           {"hide": "Label"}, {"disable": "Badge:CloneProbe"},
                           {"target": "Label:CloneProbe", "call": "Take"}]}],
            "children": [
                {"name": "Label", "active": false,
                 "components": [{"type": "CloneProbe", "enabled": false, "other": "."}]},
                {"prefab": "badge", "overrides": {"Dot:CloneProbe": {}, ":CloneProbe": {"other": "."}},
                 "children": [{"name": "Extra"}]}]})");
    }
};

TEST_F(PrefabTemplateFixture, CopiesCarryEveryKindOfWiringOntoThemselves)
{
    Engine engine;
    std::vector<LoadError> errors;
    ASSERT_TRUE(engine.LoadContent(dir.string(), errors)) << errors[0].ToString();
    ASSERT_TRUE(engine.LoadSceneNow("probe", errors)) << errors[0].ToString();
    const Prefab* row = engine.Assets().Find<Prefab>("row");
    ASSERT_NE(row, nullptr);
    ExpectCopyMatchesBuild(engine.Assets(), *row);

    // Live instances: each one's wiring reaches its own objects and nobody else's.
    Scene& scene = *engine.CurrentScene();
    SceneObject* first = scene.Instantiate(*row, scene.Find("List"));
    SceneObject* second = scene.Instantiate(*row, scene.Find("List"));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    auto* probe = second->GetComponent<CloneProbe>();
    // Runs the four responses in order on the second instance only: Take gets the label, the label
    // is hidden (it already was), the badge's probe is disabled, and the label's probe gets a Take
    // without argument. The checks below look for these effects on second and their absence on
    // first.
    probe->onPoke.Run();
    EXPECT_EQ(probe->given.Get(), second->FindChild("Label"));
    EXPECT_FALSE(second->FindChild("Badge")->GetComponent<CloneProbe>()->IsEnabled());
    EXPECT_TRUE(first->FindChild("Badge")->GetComponent<CloneProbe>()->IsEnabled());
    EXPECT_EQ(first->GetComponent<CloneProbe>()->given.Get(), nullptr);
    EXPECT_EQ(probe->marks[2].Get(), second->FindPath("Badge/Dot"));
    EXPECT_EQ(second->FindChild("Badge")->GetComponent<CloneProbe>()->other.Get(), second)
        << "the override, resolved in the including prefab, not the nested prefab's own value";
    EXPECT_EQ(probe->picture.Get(), engine.Assets().Find("flag")) << "assets are shared, not copied";
    EXPECT_NE(second->FindPath("Badge/Extra"), nullptr);

    // Destroying the first leaves the second's wiring whole.
    scene.DestroyNow(*first);
    // If peer had been wired to the first instance, its object would be gone by now. Comparing
    // with the second's own badge shows it never depended on the first.
    EXPECT_EQ(probe->peer.Get(), second->FindChild("Badge")->GetComponent<CloneProbe>());
}

// Prefabs put off at load (the web shows its title first): a scene that uses one
// gets what eager loading gives, the rest are readied one a call, and a broken
// file's fault, which eager loading refuses, reaches the log once it is read.
TEST_F(PrefabTemplateFixture, PrefabsPutOffAtLoadBuildAsEagerLoadingWould)
{
    Write("scenes/uses.json", R"({"objects": [{"name": "List", "children": [{"prefab": "row"}]}]})");
    // Uses EXPECT and not ASSERT, because a failed ASSERT returns without a value and this lambda
    // must return the description.
    auto load = [&](Engine& engine, bool defer) {
        engine.DeferPrefabs(defer);
        std::vector<LoadError> errors;
        EXPECT_TRUE(engine.LoadContent(dir.string(), errors)) << errors[0].ToString();
        EXPECT_TRUE(engine.LoadSceneNow("uses", errors)) << errors[0].ToString();
        return Describe(*engine.CurrentScene()->Find("List"));
    };
    // Both engines read the same folder, so the only difference between the two descriptions is
    // whether prefabs were put off.
    Engine eager, later;
    const std::string expected = load(eager, false);
    EXPECT_EQ(load(later, true), expected);
    const Prefab* row = later.Assets().Find<Prefab>("row");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->instanceTemplate, nullptr) << "a scene's build reads the prefab, it keeps no template";
    int readied = 0;
    while (later.PrepareNextPrefab())
        ++readied;
    EXPECT_EQ(readied, 2) << "both read by the scene's build: a call builds each";
    ExpectCopyMatchesBuild(later.Assets(), *row);
    ExpectCopyMatchesBuild(later.Assets(), *later.Assets().Find<Prefab>("badge"));

    // Written only now, after eager and later have loaded the folder, so the broken file reaches
    // just the two engines below.
    Write("prefabs/broken.json", R"({"name": )");
    Engine refusing, putOff;
    std::vector<LoadError> errors;
    EXPECT_FALSE(refusing.LoadContent(dir.string(), errors));
    putOff.DeferPrefabs(true);
    errors.clear();
    ASSERT_TRUE(putOff.LoadContent(dir.string(), errors));
    Log::Clear();
    readied = 0;
    while (putOff.PrepareNextPrefab())
        ++readied;
    // Three files are read, one a call, and two of them are built, one a call: 3 + 2 = 5. Above it
    // was only 2, because the scene had already had row and badge read.
    EXPECT_EQ(readied, 5) << "a call reads a prefab, the next builds it; a broken one is dropped once read";
    ASSERT_EQ(Log::Lines().size(), 1u);
    EXPECT_NE(Log::Lines()[0].find("broken.json: $: malformed JSON"), std::string::npos) << Log::Lines()[0];
}

// A build spread over calls gives the template and the faults, in their order,
// of a build in one call; a scene that needs the prefab halfway gets it whole.
TEST_F(PrefabTemplateFixture, PrefabsBuiltInStepsMatchOneBuildFaultsIncluded)
{
    // Packs several different faults into one file, among them a child that is a number, children
    // given as an object, a reference to a missing "Z" and a field CloneProbe lacks. They lie at
    // different depths, so a build in steps that visits objects in another order would change the
    // log.
    Write("prefabs/faulty.json", R"({"name": "Faulty", "colour": 3,
        "children": [{"name": "A", "components": [{"type": "Nothing"}]}, 7,
                     {"name": "B", "children": {"name": "C"}, "components": [{"type": "CloneProbe", "other": "Z"}]}],
        "components": [{"type": "CloneProbe", "peer": "A:CloneProbe", "oops": 1}]})");
    struct Outcome {
        std::string row;
        std::vector<std::string> log;
    };
    // Prepares all prefabs in a fresh engine and returns the row's template as text with the log.
    // No seconds means no limit on a call; 0.0 means the smallest steps. The log is cleared after
    // the loads so it holds only what preparing adds.
    auto prepare = [&](std::optional<double> seconds, bool useHalfway) {
        Engine engine;
        engine.DeferPrefabs(true);
        std::vector<LoadError> errors;
        EXPECT_TRUE(engine.LoadContent(dir.string(), errors));
        EXPECT_TRUE(engine.LoadSceneNow("probe", errors));
        Log::Clear();
        const Prefab* row = engine.Assets().Find<Prefab>("row");
        // Two calls after its file is read, the row's build has begun and not ended.
        for (int sinceRead = 0; engine.PrepareNextPrefab(seconds);)
            if (row->source && ++sinceRead == 2 && useHalfway) {
                // sinceRead moves on only once the row's source is there, so it equals 2 a single
                // time and the prefab is used halfway once. The instance must come out although no
                // template exists yet.
                EXPECT_EQ(row->instanceTemplate, nullptr) << "still being built";
                Scene& scene = *engine.CurrentScene();
                EXPECT_NE(scene.Instantiate(*row, scene.Find("List")), nullptr);
            }
        ExpectCopyMatchesBuild(engine.Assets(), *row);
        return Outcome{Describe(*row->instanceTemplate->Clone()), Log::Lines()};
    };
    const Outcome whole = prepare(std::nullopt, false);
    EXPECT_GE(whole.log.size(), 5u) << "each fault of the faulty prefab";
    for (bool useHalfway : {false, true}) {
        SCOPED_TRACE(useHalfway ? "used halfway" : "left alone");
        const Outcome steps = prepare(0.0, useHalfway);
        EXPECT_EQ(steps.row, whole.row);
        // Using the row halfway pulls its build forward, so the log is compared only for the run
        // left alone. The row's own result must match in both.
        if (!useHalfway) {
            EXPECT_EQ(steps.log, whole.log);
        }
    }
}

} // namespace
} // namespace pandal::test
