/*
 * Feeds broken, oversized and borderline JSON to the content loader and checks that it comes back
 * as short errors that name the place, while values just inside the limits load. Load writes the
 * text as a scene into a scratch folder, lets a fresh engine read the folder and then the scene,
 * and returns the errors of both steps. Gauge supplies fields with different range rules and an
 * operation that takes an int. Prefab files have to be written before Load is called, since the
 * engine reads the folder inside it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/LoadError.h"
#include "platform/Reflect.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "support/ScratchFolder.h"

namespace pandal::test {

// Numbers of every kind a range can hold, each with its range beside it.
class Gauge : public Component {
    PANDAL_TYPE(Gauge)
    std::int32_t hour = 0;
    float rate = 1.0f;
    float free = 0.0f;
    Vec2 size{1, 1};
    std::vector<float> times;
    void SetHour(std::int32_t h) { hour = h; }
};

PANDAL_REGISTER(Gauge, Component)
{
    // Both ends of Range are allowed: 0 and 23 load, -1 and 24 are refused. Positive leaves out 0
    // but takes its upper limit, so a rate of 100 loads. On size and times the rule holds for each
    // number inside: [1, 0] fails on its second coordinate. With no range of its own, free is
    // still bound by what a float can hold.
    type.Field("hour", &Gauge::hour).Range(0, 23)
        .Field("rate", &Gauge::rate).Positive(100)
        .Field("free", &Gauge::free)
        .Field("size", &Gauge::size).Positive()
        .Field("times", &Gauge::times).AtLeast(0)
        .Operation("SetHour", &Gauge::SetHour);
}

namespace {

namespace fs = std::filesystem;

class HostileContentTest : public ScratchContentTest {
protected:
    HostileContentTest() : ScratchContentTest("pandal-hostile-") {}
    std::vector<LoadError> Load(const std::string& sceneText)
    {
        Write("scenes/probe.json", sceneText);
        std::vector<LoadError> errors;
        Engine engine;
        // The scene is tried only if the content loaded. Both calls add to the same list, so a
        // caller can't tell from the list alone which step refused.
        if (engine.LoadContent(dir.string(), errors))
            engine.LoadSceneNow("probe", errors);
        return errors;
    }
    // The text goes in right after a comma, so it has to hold at least one "key": value pair; an
    // empty string would make the JSON itself invalid.
    static std::string GaugeScene(const std::string& fields)
    {
        return R"({"objects": [{"name": "G", "components": [{"type": "Gauge", )" + fields + "}]}]}";
    }
};

TEST_F(HostileContentTest, NumbersOutsideTheirFieldsRangeOrTypeAreRefusedWithThePath)
{
    struct Case { const char* fields; const char* path; const char* message; };
    // 1e10 is whole but too big for 32 bits, and 18446744073709551615 is the largest unsigned
    // 64-bit number, which would turn into -1 if it were cut down to an int. 1e39 is an ordinary
    // double but above the float limit of about 3.4e38, so converting it could not give a finite
    // float. The messages here may be fragments, as they are searched for within the error.
    const Case refused[] = {
        {R"("hour": 24)", ".hour", "hour is from 0 to 23, found 24"},
        {R"("hour": -1)", ".hour", "from 0 to 23"},
        {R"("hour": 1e10)", ".hour", "expected a whole number"},
        {R"("hour": 18446744073709551615)", ".hour", "expected a whole number"},
        {R"("rate": 0)", ".rate", "rate is above 0 and at most 100"},
        {R"("rate": 1e39)", ".rate", "finite number within float range"},
        {R"("free": -1e39)", ".free", "finite number within float range"},
        {R"("size": [1, 0])", ".size", "size is above 0"},
        {R"("size": [1e39, 1])", ".size", "finite numbers"},
        {R"("times": [0, 1, -0.5])", ".times", "times is at least 0, found [0, 1, -0.5]"},
    };
    for (const Case& c : refused) {
        std::vector<LoadError> errors = Load(GaugeScene(c.fields));
        // Exactly one error per fault: a bad value must not set off further refusals. The assert
        // also guards the errors[0] reads below.
        ASSERT_EQ(errors.size(), 1u) << c.fields;
        EXPECT_EQ(fs::path(errors[0].file).filename(), "probe.json");
        EXPECT_EQ(errors[0].path, std::string("$.objects[0].components[0]") + c.path) << c.fields;
        EXPECT_NE(errors[0].message.find(c.message), std::string::npos) << c.fields << ": " << errors[0].ToString();
    }
    // An object's position and scale, probed at their edges.
    struct Edge { const char* header; const char* message; };
    // A null message marks a value that has to load. The limits themselves are accepted and the
    // next whole number beyond is refused, on either side of zero; a negative scale is valid.
    const Edge edges[] = {
        {R"("position": [1e6, -1e6])", nullptr},
        {R"("position": [1000001, 0])", "out of range: each coordinate is from -1000000 to 1000000, found [1000001, 0]"},
        {R"("position": [0, -1000001])", "out of range: each coordinate is from -1000000 to 1000000, found [0, -1000001]"},
        {R"("scale": [10000, -10000])", nullptr},
        {R"("scale": [1, -10001])", "out of range: each coordinate is from -10000 to 10000, found [1, -10001]"},
    };
    for (const Edge& e : edges) {
        std::vector<LoadError> errors = Load(std::string(R"({"objects": [{"name": "G", )") + e.header + "}]}");
        if (!e.message) {
            // The text after << is evaluated only when the check fails, and then the list has an
            // entry to read.
            EXPECT_TRUE(errors.empty()) << e.header << ": " << errors[0].ToString();
            continue;
        }
        ASSERT_EQ(errors.size(), 1u) << e.header;
        EXPECT_EQ(errors[0].message, e.message) << e.header;
    }
    for (const char* accepted : {R"("hour": 0, "rate": 100, "size": [0.5, 3], "times": [])",
                                 R"("hour": 23, "rate": 0.001, "free": -3e38, "times": [0, 2])"})
        EXPECT_TRUE(Load(GaugeScene(accepted)).empty()) << accepted;
}

TEST_F(HostileContentTest, ResponseArgumentsMustFitTheOperationsType)
{
    // Each fails as an int for its own reason: too large, too small (the lowest is -2147483648),
    // not whole, and beyond even signed 64 bits.
    for (const char* arg : {"1e10", "-3000000000", "2.5", "18446744073709551615"}) {
        std::vector<LoadError> errors = Load(std::string(R"({"objects": [{"name": "G", "components": [{"type": "Gauge"},
            {"type": "Button", "onClick": [{"target": "G:Gauge", "call": "SetHour", "arg": )") + arg + "}]}]}]}");
        ASSERT_EQ(errors.size(), 1u) << arg;
        // The button is the second component, hence index 1; the path leads down to the argument
        // itself, not just to the response.
        EXPECT_EQ(errors[0].path, "$.objects[0].components[1].onClick[0].arg") << errors[0].ToString();
    }
    // A caller's value (a slider's, a script's) reaches an int operation clamped, never converted out of range.
    const std::pair<double, std::int32_t> values[] = {
        {1e10, 2147483647}, {-1e10, -2147483647 - 1}, {std::nan(""), 0}, {-7.9, -7}, {1e300, 2147483647}};
    // Too large or too small gives the nearest int, not a number gives 0, and fractions are cut
    // towards zero, so -7.9 becomes -7 and not -8.
    for (auto [in, out] : values)
        EXPECT_EQ(ArgumentAs<std::int32_t>(Argument::FromNumber(in)), out) << in;
    EXPECT_EQ(ArgumentAs<float>(Argument::FromNumber(1e300)), std::numeric_limits<float>::max());
}

TEST_F(HostileContentTest, DeepValuesAreRefusedAndMessagesQuoteThemShort)
{
    // The brackets balance, so depth is what stands out here. A reader that called itself once per
    // bracket would need 100000 nested calls and could run out of stack.
    std::string deep(100000, '[');
    deep += std::string(100000, ']');
    std::vector<LoadError> errors = Load(GaugeScene(R"("size": )" + deep));
    ASSERT_EQ(errors.size(), 1u);
    // The refusal concerns the text as a whole, so there is no path to a field, unlike the wide
    // but shallow value below.
    EXPECT_EQ(errors[0].path, "");
    EXPECT_NE(errors[0].message.find("nest deeper than"), std::string::npos) << errors[0].ToString();

    std::string wide = "[";
    for (int i = 0; i < 20000; ++i)
        wide += "1234567,";
    wide += "0]";
    errors = Load(GaugeScene(R"("size": )" + wide));
    ASSERT_EQ(errors.size(), 1u);
    // The value is some 160000 characters long, yet the error stays under 200 and still shows how
    // it begins. The spaces after the commas in the quote are not in the input.
    EXPECT_LT(errors[0].message.size(), 200u) << errors[0].ToString();
    EXPECT_NE(errors[0].message.find("[1234567, 1234567"), std::string::npos) << errors[0].ToString();
}

TEST_F(HostileContentTest, ReferencesToTheScenesRootAndLongOrBrokenTextAreRefusedInOneShortLine)
{
    // Quoted names are cut at 60 characters, not bytes. '@' and 59 x make 60; 61 umlauts go in and
    // 60 come out, which is 120 bytes. A cut at 60 bytes would show only 30 of them, and a cut at
    // an odd byte would split one in half.
    const std::string x59(59, 'x'), umlauts59 = [] {
        std::string u;
        for (int i = 0; i < 59; ++i)
            u += "\xC3\x84"; // Ä: two bytes, one character
        return u;
    }();
    struct Case { std::string entry; const char* path; std::string message; };
    const Case refused[] = {
        {R"("hide": "/")", ".hide", "'/' names the scene's root, not an object in it"},
        {R"("hide": "//.")", ".hide", "'//.' names the scene's root, not an object in it"},
        {R"("hide": "")", ".hide", "an empty reference names no object"},
        {R"("target": ":Gauge", "call": "SetHour", "arg": 1)", ".target", "':Gauge' names the scene's root, not an object in it"},
        {R"("target": "@)" + std::string(100000, 'x') + R"(", "call": "Raise")", ".target",
         "dangling reference: no asset '@" + x59 + "...'"},
        {R"("hide": ")" + umlauts59 + "\xC3\x84\xC3\x84" + R"(")", ".hide", "dangling reference: no object '" + umlauts59 + "\xC3\x84...'"},
        {R"("hide": "Line\nbreak\tand tab")", ".hide", "dangling reference: no object 'Line\\nbreak\\x09and tab'"},
    };
    for (const Case& c : refused) {
        std::vector<LoadError> errors = Load(R"({"objects": [{"name": "G", "components": [{"type": "Gauge"},
            {"type": "Button", "onClick": [{)" + c.entry + "}]}]}]}");
        // One entry is over 100000 characters long, so only its start goes into the failure
        // output.
        ASSERT_EQ(errors.size(), 1u) << c.entry.substr(0, 80);
        EXPECT_EQ(errors[0].path, "$.objects[0].components[1].onClick[0]" + std::string(c.path));
        EXPECT_EQ(errors[0].message, c.message);
    }
    // A key of any size or content: the path and the message are cut, on one line.
    std::vector<LoadError> errors = Load(GaugeScene(R"(")" + std::string(5000, 'k') + R"(\n": 1)"));
    ASSERT_EQ(errors.size(), 1u);
    // The path keeps 200 characters of the key and the message below keeps 60, each followed by
    // dots. The line break comes after 5000 characters, beyond both cuts.
    EXPECT_EQ(errors[0].path, "$.objects[0].components[0]." + std::string(200, 'k') + "...");
    EXPECT_EQ(errors[0].message, "unknown field '" + std::string(60, 'k') + "...' on Gauge");
    // An object's own path in a prefab is its root, not the scene's: "." stays usable there.
    Write("prefabs/row.json", R"({"name": "Row", "components": [{"type": "Gauge"},
        {"type": "Button", "onClick": [{"target": ".:Gauge", "call": "SetHour", "arg": 1}]}]})");
    EXPECT_TRUE(Load(R"({"objects": [{"prefab": "row"}]})").empty());
}

TEST_F(HostileContentTest, PrefabChainsCountTheirDepthAcrossPrefabs)
{
    // p0 includes p1 includes ... p599: deeper than any object tree may go.
    const int chain = 600;
    // Each file is shallow on its own, one child at most, so the depth shows only when it is
    // counted through the includes. The last one, p599, has no child and ends the chain; there is
    // no cycle.
    for (int i = 0; i < chain; ++i) {
        std::string children = i + 1 < chain ? R"(, "children": [{"prefab": "p)" + std::to_string(i + 1) + "\"}]" : "";
        Write("prefabs/p" + std::to_string(i) + ".json", R"({"name": "P)" + std::to_string(i) + "\"" + children + "}");
    }
    std::vector<LoadError> errors = Load(R"({"objects": [{"prefab": "p0"}]})");
    ASSERT_FALSE(errors.empty());
    bool named = false;
    // Both parts have to be in the same error: the reason in its message and a prefab reference in
    // its path. The number of errors is left open.
    for (const LoadError& e : errors)
        named |= e.message.find("nest too deeply") != std::string::npos && e.path.find(".prefab") != std::string::npos;
    EXPECT_TRUE(named) << errors[0].ToString();
    for (const LoadError& e : errors)
        EXPECT_LT(e.ToString().size(), 400u) << "each refusal is one short line";

    // A chain well inside the limit loads.
    fs::remove_all(dir / "prefabs");
    // The folder was removed along with its files, so it is made again. Left in place, p10 to p599
    // would still form a chain of 590 prefabs beside the new short one.
    fs::create_directories(dir / "prefabs");
    for (int i = 0; i < 10; ++i) {
        std::string children = i + 1 < 10 ? R"(, "children": [{"prefab": "p)" + std::to_string(i + 1) + "\"}]" : "";
        Write("prefabs/p" + std::to_string(i) + ".json", R"({"name": "P)" + std::to_string(i) + "\"" + children + "}");
    }
    EXPECT_TRUE(Load(R"({"objects": [{"prefab": "p0"}]})").empty());
}

} // namespace
} // namespace pandal::test
