/*
 * Checks how PNG pictures and sprite sheets become textures and sprites, from raw bytes up to a
 * loaded engine. Some tests decode or load the checked-in fixtures; others write broken files to a
 * scratch folder and check which file and JSON path the error names. The texture cache is reached
 * through the engine's WorldSystem, so an Engine must outlive the pointers the cache hands out.
 * The log is shared by all tests, so those that count its lines clear it first.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/AssetDatabase.h"
#include "platform/Engine.h"
#include "platform/LoadError.h"
#include "platform/Log.h"
#include "platform/world/Sprite.h"
#include "platform/world/SpriteSheet.h"
#include "platform/world/Texture.h"
#include "platform/world/TextureCache.h"
#include "platform/world/WorldSystem.h"
#include "support/ScratchFolder.h"

namespace pandal {
namespace {

namespace fs = std::filesystem;

// Tests run from the source tree's top.
const std::string fixtures = "tests/platform/world/fixtures";

// Uses EXPECT because gtest's ASSERT macros return without a value and so only compile in void
// functions. If the read fails the test is marked failed but goes on with whatever bytes came
// back.
std::vector<std::uint8_t> TinyPng()
{
    std::vector<std::uint8_t> bytes;
    EXPECT_TRUE(Texture::ReadFile(fixtures + "/art/tiny.png", bytes));
    return bytes;
}

// A scratch folder of its own per test, emptied first.
fs::path Scratch(const std::string& name)
{
    return test::ScratchFolder("pandal-world-" + name);
}

void Write(const fs::path& file, const std::string& text)
{
    // Binary mode keeps the bytes exactly as given where text mode would translate line ends. The
    // stream closes at the end of the function, so the file is complete before the caller loads
    // it.
    std::ofstream out(file, std::ios::binary);
    out << text;
}

void Write(const fs::path& file, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

TEST(Texture, DecodesBottomRowFirst)
{
    Texture texture;
    std::string error;
    ASSERT_TRUE(Texture::DecodePng(TinyPng(), texture, error)) << error;
    EXPECT_EQ(texture.width, 3);
    EXPECT_EQ(texture.height, 2);
    // Colours read as red, green, blue, alpha from the highest byte down. PNG stores its top row
    // first, so the file's first row must come out at y = 1.
    EXPECT_EQ(texture.PixelAt(0, 0), 0xFFFFFFFFu); // white, bottom-left
    EXPECT_EQ(texture.PixelAt(2, 0), 0xFFFF0080u); // half-transparent yellow
    EXPECT_EQ(texture.PixelAt(0, 1), 0xFF0000FFu); // red, top-left
    EXPECT_EQ(texture.PixelAt(2, 1), 0x0000FFFFu); // blue, top-right
}

TEST(SpriteSheet, SheetSpritesBecomeAssetsAndTheirPictureIsCachedByFile)
{
    Log::SetEcho(false);
    Engine engine;
    std::vector<LoadError> errors;
    ASSERT_TRUE(engine.LoadContent(fixtures, errors)) << (errors.empty() ? "" : errors[0].ToString());

    auto* whole = engine.Assets().Find<Sprite>("tiny-whole");
    auto* corner = engine.Assets().Find<Sprite>("tiny-bottom-right");
    // Stops here if either sprite is missing, since the lines below dereference both.
    ASSERT_TRUE(whole && corner);
    EXPECT_EQ(whole->image, "tiny.png");
    EXPECT_EQ(whole->pixelsPerUnit, 2.0f); // the sheet's default
    EXPECT_EQ(whole->rectSize, (Vec2{3, 2})) << "filled in from the picture";
    EXPECT_EQ(corner->rectPosition, (Vec2{2, 0}));
    EXPECT_EQ(corner->rectSize, (Vec2{1, 1}));
    EXPECT_EQ(corner->pivot, (Vec2{0, 0}));
    // This sprite sets its own value, which wins over the sheet's default of 2.
    EXPECT_EQ(corner->pixelsPerUnit, 1.0f);

    TextureCache& textures = engine.GetSystem<WorldSystem>()->Textures();
    const Texture* texture = textures.Get(*corner);
    ASSERT_NE(texture, nullptr);
    // Both sprites name tiny.png, so the cache must return one and the same Texture, not two equal
    // copies.
    EXPECT_EQ(texture, textures.Get(*whole));
    EXPECT_EQ(texture->PixelAt(2, 0), 0xFFFF0080u);
}

TEST(TextureCache, BadPicturesAreRefusedOnceWithTheFileNamed)
{
    Log::SetEcho(false);
    fs::path dir = Scratch("bad-pictures");
    std::vector<std::uint8_t> tiny = TinyPng();
    Write(dir / "garbage.png", std::string("this is not a picture"));
    // A PNG signature is 8 bytes and its header chunk 25, so 40 bytes keep the size readable and
    // break off 7 bytes into the next chunk. The fixture must stay at least 40 bytes long for this
    // iterator range to be valid.
    Write(dir / "truncated.png", std::vector<std::uint8_t>(tiny.begin(), tiny.begin() + 40));
    Write(dir / "empty.png", std::string());
    struct Case {
        const char* file;
    } cases[] = {{"garbage.png"}, {"truncated.png"}, {"empty.png"}, {"missing.png"}};

    Engine engine;
    TextureCache& textures = engine.GetSystem<WorldSystem>()->Textures();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Cleared for each file, so the count below covers this file's two requests alone.
        Log::Clear();
        std::string path = (dir / c.file).string();
        EXPECT_EQ(textures.GetFile(c.file, path), nullptr);
        // The second request must fail from memory: a cache that tried the file again would log a
        // second line.
        EXPECT_EQ(textures.GetFile(c.file, path), nullptr);
        ASSERT_EQ(Log::Lines().size(), 1u);
        // Searching backwards from position 0 can only match at the very start, so this is a
        // starts-with test for the path and a colon.
        EXPECT_EQ(Log::Lines()[0].rfind(path + ": ", 0), 0u) << Log::Lines()[0];
    }
    // A picture named by a sprite but absent from content/art/.
    Log::Clear();
    EXPECT_EQ(textures.Get("nowhere.png"), nullptr);
    ASSERT_EQ(Log::Lines().size(), 1u);
    EXPECT_EQ(Log::Lines()[0], "art/nowhere.png: no such picture");
}

// The renderer frees a picture's pixels once they are on the GPU and asks for
// them again after a lost context: the same pixels come back, the size stays.
TEST(TextureCache, PixelsComeAndGoWhileTheSizeStays)
{
    Log::SetEcho(false);
    Engine engine;
    std::vector<LoadError> errors;
    ASSERT_TRUE(engine.LoadContent(fixtures, errors)) << (errors.empty() ? "" : errors[0].ToString());
    TextureCache& textures = engine.GetSystem<WorldSystem>()->Textures();

    // Describe gives the size without decoding, so a caller can lay a sprite out before any pixels
    // are in memory.
    const Texture* texture = textures.Describe("tiny.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width, 3);
    EXPECT_EQ(texture->height, 2);
    EXPECT_TRUE(texture->pixels.empty()) << "described, not decoded";
    // The second round shows that pixels can be loaded again after they were unloaded. The same
    // pointer is read throughout, so the cache must fill and empty its own entry in place.
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(textures.LoadPixels(*texture));
        EXPECT_EQ(texture->PixelAt(2, 0), 0xFFFF0080u);
        textures.UnloadPixels(*texture);
        EXPECT_TRUE(texture->pixels.empty());
        EXPECT_EQ(texture->width, 3);
    }
    EXPECT_EQ(textures.Get("tiny.png"), texture) << "Get decodes the same picture";
    EXPECT_FALSE(texture->pixels.empty());

    // This texture was made outside the cache, which therefore has no file to load it from and
    // must return false.
    Texture stranger;
    EXPECT_FALSE(textures.LoadPixels(stranger)) << "not one of the cache's";
}

TEST(SpriteSheet, BadSheetsAreRefusedWholeNamingTheFileAndPath)
{
    // Each row spoils one thing. In "rectangle outside" the second sprite starts at x = 2 and is 2
    // wide, so it ends at 4 in a picture 3 wide. Rows without an "image" field expect the picture
    // beside the sheet, s.png for s.sheet.json.
    struct Case {
        const char* name;
        const char* sheet;
        const char* png; // written as given: "tiny" copies the fixture
        const char* errorFile; // "sheet" or "png"
        const char* errorPath;
    } cases[] = {
        {"bad picture", R"({"sprites": [{"id": "a"}]})", "garbage", "png", ""},
        {"missing picture", R"({"image": "other.png", "sprites": [{"id": "a"}]})", "tiny", "other", ""},
        {"rectangle outside", R"({"sprites": [{"id": "a"}, {"id": "b", "rectPosition": [2, 1], "rectSize": [2, 1]}]})",
         "tiny", "sheet", "$.sprites[1]"},
        {"no id", R"({"sprites": [{"id": "a"}, {"pivot": [0, 0]}]})", "tiny", "sheet", "$.sprites[1].id"},
        {"duplicate id", R"({"sprites": [{"id": "a"}, {"id": "a"}]})", "tiny", "sheet", "$.sprites[1].id"},
        {"unknown field", R"({"sprites": [{"id": "a", "colour": 1}]})", "tiny", "sheet", "$.sprites[0].colour"},
        {"image outside the folder", R"({"image": "../tiny.png", "sprites": [{"id": "a"}]})", "tiny", "sheet",
         "$.image"},
        {"malformed", R"({"sprites": [)", "tiny", "sheet", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The folder is emptied for each row, so no picture or sheet from the row before can be
        // picked up.
        fs::path dir = Scratch("bad-sheet");
        if (std::string(c.png) == "tiny")
            Write(dir / "s.png", TinyPng());
        else
            Write(dir / "s.png", std::string("not a picture"));
        Write(dir / "s.sheet.json", std::string(c.sheet));

        AssetDatabase assets;
        std::vector<LoadError> errors;
        EXPECT_FALSE(SpriteSheet::LoadAll(assets, dir.string(), errors));
        // In several rows "a" is itself valid and comes before the bad entry, so sprites must not
        // be added until the whole sheet has passed.
        EXPECT_EQ(assets.Find("a"), nullptr) << "a refused sheet adds no sprite";
        ASSERT_FALSE(errors.empty());
        std::string file = errors[0].file;
        // A third value, "other", falls through to other.png, the picture that the sheet names but
        // the folder lacks.
        std::string want = std::string(c.errorFile) == "sheet" ? (dir / "s.sheet.json").string()
                           : std::string(c.errorFile) == "png"  ? (dir / "s.png").string()
                                                                : (dir / "other.png").string();
        EXPECT_EQ(file, want);
        // An empty path in the table means that the path is not compared, only the file.
        if (*c.errorPath) {
            EXPECT_EQ(errors[0].path, c.errorPath) << errors[0].ToString();
        }
    }
}

} // namespace
} // namespace pandal
