/*
 * Checks text from raw bytes to placed glyphs: decoding, line breaking, alignment, truncation,
 * fitting to content, and fonts that load or are refused. Tests on labels follow one path: put a
 * Text on the fixture's canvas, run Frame() so that it is laid out, then read codepoints and pen
 * positions from Glyphs(). Expected widths and heights are measured with the font face itself, so
 * they follow the font in use. Label fields are plain members, and a change to one is looked for
 * only after the next Frame(). The log is reached through static calls, so tests that compare it
 * clear it just before the frames they watch.
 */
#include "UiFixture.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "platform/AssetDatabase.h"
#include "platform/LoadError.h"
#include "platform/Log.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/Font.h"
#include "platform/ui/FontFace.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "support/ScratchFolder.h"

namespace pandal::test {
namespace {

// GoogleTest builds a new object for each test, so labels, fonts and rebuild counts do not carry
// over from one test to the next.
class TextLabels : public UiFixture {
protected:
    // Anchors and pivot are all at the lower-left corner, so size is the rectangle's real size and
    // its lower-left corner lies at (100, 100). A label 100 high therefore has its top at y = 200,
    // which the position checks below rely on. Under a layout group the group decides the
    // rectangle instead.
    Text& Label(const char* name, std::string text, Vec2 size, TextAnchor alignment = TextAnchor::UpperLeft,
                SceneObject* parent = nullptr)
    {
        RectTransform& rect = Element(name, parent, {0, 0}, {0, 0}, {0, 0}, {100, 100}, size);
        auto* label = rect.Owner().AddComponent<Text>();
        label->text = std::move(text);
        label->fontSize = 40;
        label->alignment = alignment;
        return *label;
    }
    // Label() sets no font, so the face returned for a null font is the one to measure with when
    // checking its glyphs.
    const FontFace& Face()
    {
        const FontFace* face = ui->FaceFor(nullptr);
        EXPECT_NE(face, nullptr);
        return *face;
    }
    // Spaces and line ends have no glyph, and nothing marks where a line breaks: "Mr. De\nLaura"
    // comes back as "Mr.DeLaura".
    std::u32string Shown(const Text& label)
    {
        std::u32string out;
        for (const Glyph& g : label.Glyphs())
            out += g.codepoint;
        return out;
    }
    // Measures with the same line breaker that is under test, but with wrapping off, so the width
    // limit of 0 plays no part. Only the first line is measured, so s should hold no line end; no
    // lines at all count as width 0.
    float Width(std::u32string_view s, float size)
    {
        std::vector<char32_t> cps(s.begin(), s.end());
        std::vector<TextLine> lines;
        BreakLines(Face(), cps, size, false, 0, lines);
        return lines.empty() ? 0.0f : lines[0].width;
    }
};

TEST(Utf8, DecodesWholeSequencesAndReplacesEachBadByte)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::u32string expected;
    };
    // A sequence that fails is replaced byte by byte, not as a whole. E2 82 without its third byte
    // gives two U+FFFD, and F4 90 80 80, which would decode above U+10FFFF, gives four. Decoding
    // resumes at the next byte, so the x after a stray 80 survives.
    const Case cases[] = {
        {"euro sign", "\xE2\x82\xAC 250", U"\u20AC 250"},
        {"two, three and four bytes", "\xC3\xA9\xE0\xA6\xA6\xF0\x9F\x8E\x89", U"\u00E9\u09A6\U0001F389"},
        {"cut short at the end", "ab\xE2\x82", U"ab\uFFFD\uFFFD"},
        {"stray continuation", "\x80x", U"\uFFFDx"},
        {"overlong slash", "\xC0\xAF", U"\uFFFD\uFFFD"},
        {"surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
    };
    for (const Case& c : cases) {
        std::vector<char32_t> out;
        DecodeUtf8(c.bytes, out);
        EXPECT_EQ(std::u32string(out.begin(), out.end()), c.expected) << c.name;
    }
}

TEST_F(TextLabels, EuroSignMeasuresAndLaysOutWithItsOwnGlyph)
{
    // Stops here if the font lacks the glyph, since the widths below would then say nothing about
    // the euro sign.
    ASSERT_TRUE(Face().HasGlyph(U'€'));
    Text& label = Label("Budget", "250€", {400, 100});
    Frame();
    EXPECT_EQ(Shown(label), U"250€");
    // The euro glyph follows the digits at their measured width, not at a fallback box's.
    EXPECT_NEAR(label.Glyphs()[3].x - label.Glyphs()[0].x, Width(U"250", 40), 0.01f);
    // The euro sign must add more than 10 units at size 40, so a glyph with no advance would be
    // noticed.
    EXPECT_GT(Width(U"250€", 40), Width(U"250", 40) + 10.0f);
    EXPECT_NEAR(label.Glyphs()[0].x, 100.0f, 0.01f);
    // A glyph's y is its baseline, with y pointing up: the top edge is 100 + 100 = 200, and the
    // first baseline lies one ascent below it.
    EXPECT_NEAR(label.Glyphs()[0].y, 200.0f - Face().Ascent(40), 0.01f);
}

TEST_F(TextLabels, WrapsAtSpacesWithinTheWidthAndKeepsEveryCharacter)
{
    const std::u32string sentence = U"Sufficient amount of food orderd for Durga Puja pandal € 1200";
    std::vector<char32_t> text(sentence.begin(), sentence.end());
    // The first width holds the whole sentence on one line and the other three force breaks; the
    // line count check at the end of the loop tells them apart.
    for (float width : {1200.0f, 400.0f, 250.0f, 200.0f}) {
        SCOPED_TRACE(width);
        std::vector<TextLine> lines;
        BreakLines(Face(), text, 30, true, width, lines);
        std::u32string joined;
        for (const TextLine& line : lines) {
            EXPECT_LE(line.width, width + 0.01f);
            // The space at a break belongs to neither line, so it has to be put back to rebuild
            // the sentence. This works because the sentence has single spaces only.
            if (!joined.empty())
                joined += U' ';
            joined.append(sentence, line.begin, line.end - line.begin);
            // Lines end at word boundaries: after a line, the text goes on with a space or ends.
            EXPECT_TRUE(line.end == sentence.size() || sentence[line.end] == U' ');
        }
        EXPECT_EQ(joined, sentence);
        EXPECT_EQ(lines.size() == 1, width == 1200.0f);
    }
    // A word wider than the line breaks between characters.
    std::u32string word = U"Bisarjan-procession-logistics";
    std::vector<char32_t> long_(word.begin(), word.end());
    std::vector<TextLine> lines;
    BreakLines(Face(), long_, 30, true, 120, lines);
    // More than two lines means the word was split at least twice. The pieces are joined without a
    // space, because a break inside a word drops no character.
    ASSERT_GT(lines.size(), 2u);
    std::u32string joined;
    for (const TextLine& line : lines) {
        EXPECT_LE(line.width, 120.01f);
        joined.append(word, line.begin, line.end - line.begin);
    }
    EXPECT_EQ(joined, word);
}

TEST_F(TextLabels, WrappingIsGreedyOverManyRandomParagraphs)
{
    const std::u32string words[] = {U"pandal", U"€", U"Durga", U"Puja", U"a", U"Bisarjan-procession-logistics",
                                    U"Mrs.", U"Sarkar", U"250€", U"dhak", U"মা", U"x"};
    // The fixed seed gives the same paragraphs on each run with one standard library. Another
    // library may give different ones, since the standard leaves the distribution's algorithm
    // open.
    std::mt19937 random(99);
    auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
    for (int round = 0; round < 200; ++round) {
        std::u32string text;
        for (std::size_t w = 0, n = 1 + pick(12); w < n; ++w) {
            // About one gap in six is a double space, so that breaks also fall on runs of spaces,
            // which a continued line must not start with.
            if (w)
                text += pick(6) == 0 ? U"  " : U" ";
            text += words[pick(std::size(words))];
        }
        // Widths run from 20 to 419, so some rounds split even short words and others fit several
        // words on a line.
        float width = 20.0f + static_cast<float>(pick(400));
        std::vector<char32_t> cps(text.begin(), text.end());
        std::vector<TextLine> lines;
        BreakLines(Face(), cps, 24, true, width, lines);
        SCOPED_TRACE(testing::Message() << "width " << width << " round " << round);
        ASSERT_FALSE(lines.empty());
        std::u32string kept;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const TextLine& line = lines[i];
            ASSERT_LE(line.begin, line.end);
            // A line has to take at least one character even if that is wider than the limit, or
            // breaking could never move forward.
            EXPECT_TRUE(line.width <= width + 0.01f || line.end - line.begin == 1) << "only a lone character may stick out";
            if (i > 0) {
                EXPECT_NE(text[line.begin], U' ') << "continued lines start at a word";
            }
            kept.append(text, line.begin, line.end - line.begin);
            // Greedy: what starts the next line would not have fitted on this one.
            if (i + 1 < lines.size()) {
                // Measures from the start of this line to the end of the word that the next line
                // begins with, including the spaces between. If a long word was split, the next
                // line begins inside it and the measure runs on to that word's end.
                std::size_t end = lines[i + 1].begin;
                while (end < text.size() && text[end] != U' ')
                    ++end;
                EXPECT_GT(Width(std::u32string(text, line.begin, end - line.begin), 24), width - 0.01f);
            }
        }
        std::u32string all = text;
        // Breaks drop spaces, so both sides are compared without them. What remains must match in
        // order, which catches a character that was lost, repeated or moved.
        std::erase(all, U' ');
        std::erase(kept, U' ');
        EXPECT_EQ(kept, all);
    }
}

TEST_F(TextLabels, AlignmentAndOverflowPlaceLinesInTheRectangle)
{
    const float lineHeight = Face().LineHeight(40);
    const float box = 2.5f * lineHeight; // room for two whole lines
    struct Case {
        TextAnchor alignment;
        TextOverflow overflow;
        std::u32string shown;
        float firstX;     // from the rectangle's left edge
        float firstBaseline; // from the rectangle's top edge, downwards
    };
    const float wide = Width(U"Ayush", 40);
    // Truncation drops "Laura" whole, because the third line does not fit in 2.5 line heights.
    // Centred, the two lines leave half a line height spare, so the first starts a quarter of a
    // line height down. With overflow at the bottom, 2.5 - 3 = -0.5, so the first line starts half
    // a line height above the rectangle.
    const Case cases[] = {
        {TextAnchor::UpperLeft, TextOverflow::Truncate, U"AyushMr.De", 0, Face().Ascent(40)},
        {TextAnchor::UpperRight, TextOverflow::Truncate, U"AyushMr.De", 500 - wide, Face().Ascent(40)},
        {TextAnchor::MiddleCenter, TextOverflow::Truncate, U"AyushMr.De", (500 - wide) / 2,
         (box - 2 * lineHeight) / 2 + Face().Ascent(40)},
        {TextAnchor::LowerLeft, TextOverflow::Overflow, U"AyushMr.DeLaura", 0, box - 3 * lineHeight + Face().Ascent(40)},
    };
    Text& label = Label("Names", "Ayush\nMr. De\nLaura", {500, box});
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.alignment));
        label.alignment = c.alignment;
        label.overflow = c.overflow;
        Frame();
        EXPECT_EQ(Shown(label), c.shown);
        ASSERT_FALSE(label.Glyphs().empty());
        EXPECT_NEAR(label.Glyphs()[0].x - 100.0f, c.firstX, 0.01f);
        // The rectangle's top is at 100 + box and glyph y points up, so the difference is the
        // distance from the top down to the baseline.
        EXPECT_NEAR(100.0f + box - label.Glyphs()[0].y, c.firstBaseline, 0.01f);
    }
}

TEST_F(TextLabels, TruncatedLabelInABoxOfNoNumberShowsNothingAndInAHugeOneShowsAll)
{
    // NaN makes every ordered comparison false, so a test of whether a line fits must not let
    // lines through by default. At the other end, 3e38 is close to the largest float, and the
    // number of lines it could hold is beyond any built-in integer type.
    Text& none = Label("Void", "Ayush\nMr. De", {500, std::nanf("")});
    Text& all = Label("Vast", "Ayush\nMr. De", {500, 3e38f});
    none.overflow = all.overflow = TextOverflow::Truncate;
    Frame();
    EXPECT_TRUE(none.Glyphs().empty());
    EXPECT_EQ(Shown(all), U"AyushMr.De");
}

TEST_F(TextLabels, NewTextInAFixedRectangleIsPlacedWithoutALayoutPass)
{
    Text& clock = Label("Clock", "Day 1 09:00", {400, 100}, TextAnchor::UpperRight);
    Frame();
    // Taken after the first frame, so the layout that a new label needs is already counted.
    std::uint64_t laidOut = ui->RebuildCount();
    // The new text is wider than the old, so with right alignment its first glyph has to move left
    // although the rectangle stays as it is.
    clock.SetText("Day 1 09:01€");
    Frame();
    EXPECT_EQ(ui->RebuildCount(), laidOut);
    EXPECT_EQ(Shown(clock), U"Day109:01€");
    // Right-aligned against the rectangle as a full layout places it.
    std::vector<Glyph> quick = clock.Glyphs();
    // quick is a copy, so this full layout cannot change the positions it is compared with.
    LayoutRebuilder::ForceRebuildLayoutImmediate(*canvas->GetComponent<RectTransform>());
    ASSERT_EQ(clock.Glyphs().size(), quick.size());
    for (std::size_t i = 0; i < quick.size(); ++i)
        EXPECT_FLOAT_EQ(clock.Glyphs()[i].x, quick[i].x);
}

TEST_F(TextLabels, FittedLabelFollowsItsTextAndTheScreen)
{
    Text& label = Label("Status", "Running", {10, 10});
    auto* fitter = label.Owner().AddComponent<ContentSizeFitter>();
    // With both directions fitted, the 10 by 10 size given above is replaced by the text's own
    // width and one line height.
    fitter->horizontalFit = fitter->verticalFit = FitMode::PreferredSize;
    Frame();
    const RectTransform& rect = *label.GetComponent<RectTransform>();
    EXPECT_NEAR(rect.LocalSize().x, Width(U"Running", 40), 0.01f);
    EXPECT_NEAR(rect.LocalSize().y, Face().LineHeight(40), 0.01f);
    // Kept for the half-screen check below, which sets the text back to "Running" so that the same
    // glyph is last again.
    const float firstRight = label.Glyphs().back().x;

    label.SetText("Running late");
    Frame();
    EXPECT_NEAR(rect.LocalSize().x, Width(U"Running late", 40), 0.01f);
    // Twelve characters less the space.
    ASSERT_EQ(label.Glyphs().size(), 11u);

    // Half the screen: the same layout at half the pixels, glyphs at half the size.
    label.SetText("Running");
    ui->SetScreenSize({960, 540});
    Frame();
    // LocalSize() stays in canvas units while ScreenRect() and the glyphs are in screen pixels, so
    // only the latter are halved: size 40 becomes 20.
    EXPECT_NEAR(rect.ScreenRect().width, Width(U"Running", 40) / 2, 0.01f);
    EXPECT_NEAR(label.Glyphs().back().x, firstRight / 2, 0.01f);
    EXPECT_FLOAT_EQ(label.Glyphs()[0].size, 20.0f);
}

TEST_F(TextLabels, ChatEntriesWrapAtTheListsWidthAndTheListGrows)
{
    // Anchors and pivot are at the top-left corner, so the list's top edge stays in place and
    // added height extends it downwards from 0.
    RectTransform& list = Element("Content", nullptr, {0, 1}, {0, 1}, {0, 1}, {0, 0}, {600, 0});
    auto* group = list.Owner().AddComponent<VerticalLayoutGroup>();
    group->paddingLeft = group->paddingRight = 20;
    group->spacing = 10;
    // The group sets the size of its children, so the entries can be created with size {0, 0}.
    // Their height depends on how they wrap, which in turn depends on the width the group gives
    // them.
    group->childControlWidth = group->childControlHeight = true;
    group->childForceExpandHeight = false;
    list.Owner().AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
    const char* lines[] = {"Laura : Hello",
                           "Mrs. Sarkar : The idol will reach the pandal before the evening aarti, but the "
                           "decorators still need another € 150 for flowers."};
    std::vector<Text*> entries;
    for (const char* line : lines)
        entries.push_back(&Label("Entry", line, {0, 0}, TextAnchor::UpperLeft, &list.Owner()));
    Frame();

    const float lineHeight = Face().LineHeight(40);
    float expectedList = 0;
    for (Text* entry : entries) {
        const RectTransform& rect = *entry->GetComponent<RectTransform>();
        // The list's 600 less 20 of padding on each side.
        EXPECT_NEAR(rect.LocalSize().x, 560, 0.01f);
        // Every glyph stays inside the entry's width, and the entry is as tall as its lines.
        for (const Glyph& g : entry->Glyphs())
            EXPECT_LT(g.x, rect.ScreenRect().x + rect.ScreenRect().width);
        EXPECT_NEAR(rect.LocalSize().y, lineHeight * static_cast<float>(entry->LineCount()), 0.01f);
        expectedList += rect.LocalSize().y;
    }
    EXPECT_EQ(entries[0]->LineCount(), 1u);
    EXPECT_GE(entries[1]->LineCount(), 3u);
    // Two entries have one gap of 10 between them, and no top or bottom padding is set.
    EXPECT_NEAR(list.LocalSize().y, expectedList + 10, 0.01f);
    // The second entry starts below the first, spacing apart.
    const Rect& first = entries[0]->GetComponent<RectTransform>()->ScreenRect();
    const Rect& second = entries[1]->GetComponent<RectTransform>()->ScreenRect();
    // With y pointing up, the gap runs from the bottom edge of the first entry down to the top
    // edge of the second.
    EXPECT_NEAR(first.y - (second.y + second.height), 10, 0.01f);
}

TEST_F(TextLabels, NonPositiveFontSizeShowsNothingAndSaysSoOnce)
{
    Text& label = Label("Title", "Bisarjan", {400, 100});
    label.fontSize = 0;
    Log::Clear();
    Frame();
    // Changing the text gives the label a reason to be worked out again, which is when a second
    // message could appear. The check below compares the whole log, so a repeated line fails it.
    label.SetText("Bisarjan!");
    Frame();
    EXPECT_TRUE(label.Glyphs().empty());
    EXPECT_EQ(Log::Lines(), std::vector<std::string>{"Text Canvas/Title: fontSize 0 is not above 0; nothing shown"});
    // A valid size is enough to recover. The text set while nothing could be shown was kept and
    // appears now.
    label.fontSize = 30;
    Frame();
    EXPECT_EQ(Shown(label), U"Bisarjan!");
}

// ---- Fonts ---------------------------------------------------------------------

std::vector<unsigned char> ShippedFontBytes()
{
    // Binary mode keeps the bytes unchanged on platforms that translate line ends. A file that
    // cannot be opened gives an empty vector, which the caller's size check catches.
    std::ifstream in(std::string(PANDAL_TEST_CONTENT_DIR) + "/fonts/DejaVuSans.ttf", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(FontFiles, BadBytesAreRefusedWithAReason)
{
    std::vector<unsigned char> good = ShippedFontBytes();
    ASSERT_GT(good.size(), 100000u);
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
        const char* reason;
    };
    // These 12 bytes are enough to get past the length check, so the refusal comes from the
    // signature.
    std::vector<unsigned char> pngMagic{0x89, 'P', 'N', 'G', 13, 10, 26, 10, 0, 0, 0, 13};
    // The first 4000 bytes keep the table directory whole, but it describes tables that lie beyond
    // the cut.
    std::vector<unsigned char> cut(good.begin(), good.begin() + 4000);
    std::vector<unsigned char> hugeDirectory(good.begin(), good.begin() + 64);
    // Bytes 4 and 5 hold the table count, high byte first, so it becomes at least 0xFF00 = 65280.
    // At 16 bytes an entry, the directory would need over a million bytes, and the file has 64.
    hugeDirectory[4] = 0xFF;
    // One byte changed deep in the glyph outlines, where stb_truetype would follow it blindly.
    std::vector<unsigned char> damaged = good;
    // XOR with a nonzero value is sure to change the byte, while the file's length and directory
    // stay the same. Only the checksum can tell.
    damaged[damaged.size() / 2] ^= 0x5A;
    const Case cases[] = {
        {"empty", {}, "too short for a TrueType font"},
        {"a picture", pngMagic, "not a TrueType font"},
        {"cut short", cut, "a table runs past the end of the file"},
        {"directory past the end", hugeDirectory, "table directory runs past the end of the file"},
        {"damaged inside", damaged, "a table's checksum does not match: the file is damaged"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(FontFace::FromBytes(c.bytes, error), nullptr) << c.name;
        EXPECT_EQ(error, c.reason) << c.name;
    }
    std::string error;
    // The unchanged bytes must load, which shows that the refusals above come from the edits and
    // not from the font.
    EXPECT_NE(FontFace::FromBytes(good, error), nullptr) << error;
}

TEST_F(TextLabels, LabelWithAnUnreadableFontShowsNothingAndTheFileIsNamedOnce)
{
    namespace fs = std::filesystem;
    fs::path dir = ScratchFolder("pandal-ui-fonts", {"fonts"});
    // The temporary stream closes at the end of this statement, so the bytes are on disk before a
    // label asks for the font.
    std::ofstream(dir / "fonts" / "bad.ttf") << "not a font at all";
    engine.AddContentDir(dir.string());

    struct Case {
        const char* id;
        const char* file;
        const char* line;
    };
    // The last name is refused for leading out of fonts/, so its reason differs from that of a
    // file that is merely missing.
    const Case cases[] = {
        {"broken", "bad.ttf", "Font 'broken': cannot load fonts/bad.ttf: not a TrueType font"},
        {"missing", "nothere.ttf", "Font 'missing': cannot load fonts/nothere.ttf: no such file"},
        {"escaping", "../scenes/x.ttf", "Font 'escaping': cannot load fonts/../scenes/x.ttf: not a file name under fonts/"},
    };
    for (const Case& c : cases) {
        auto font = std::make_unique<Font>();
        font->id = c.id;
        font->file = c.file;
        // Ownership moves to the asset database, so the label is given the pointer that Add()
        // returns.
        Font* added = static_cast<Font*>(engine.Assets().Add(std::move(font)));
        Text& label = Label(c.id, "Hello", {400, 100});
        label.font = added;
        Log::Clear();
        Frame();
        label.SetText("Hello again");
        Frame();
        EXPECT_TRUE(label.Glyphs().empty()) << c.id;
        // Labels from earlier cases are still in the scene during these two frames. One single
        // line therefore means that this font was reported once and the earlier ones were not
        // reported again.
        EXPECT_EQ(Log::Lines(), std::vector<std::string>{c.line});
    }
    fs::remove_all(dir);
}

TEST_F(TextLabels, SceneFileLoadsLabelsWithTheirFontAndStyle)
{
    namespace fs = std::filesystem;
    fs::path dir = ScratchFolder("pandal-ui-scene", {"assets", "scenes"});
    std::ofstream(dir / "assets" / "fonts.json") << R"({"assets": [{"id": "sans", "type": "Font", "file": "DejaVuSans.ttf"}]})";
    std::ofstream(dir / "scenes" / "hud.json") << R"({"objects": [
      {"name": "Canvas", "components": [{"type": "Canvas", "matchWidthOrHeight": 1}, {"type": "RectTransform"}],
       "children": [
        {"name": "Money", "components": [
          {"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1], "sizeDelta": [300, 60]},
          {"type": "Text", "text": "€ 0", "font": "@sans", "fontSize": 30, "alignment": "UpperRight",
           "overflow": "Overflow", "wrapping": false, "color": [1, 0.8, 0, 1]},
          {"type": "PanelGroup", "alpha": 0.5, "blocksRaycasts": false}]},
        {"name": "List", "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [400, 0]},
          {"type": "VerticalLayoutGroup", "paddingLeft": 5, "paddingRight": 5, "paddingTop": 8, "paddingBottom": 2,
           "spacing": 4, "childAlignment": "MiddleCenter", "childControlWidth": true, "childControlHeight": true,
           "childForceExpandWidth": false, "childForceExpandHeight": false},
          {"type": "ContentSizeFitter", "horizontalFit": "Unconstrained", "verticalFit": "PreferredSize"},
          {"type": "RectMask"}],
         "children": [
          {"name": "Clock", "components": [{"type": "RectTransform"},
            {"type": "Image", "imageType": "Filled", "fillMethod": "Radial360", "fillOrigin": 2, "fillClockwise": false,
             "fillAmount": 0.25, "preserveAspect": true, "raycastTarget": false, "color": [1, 1, 1, 0.5]},
            {"type": "LayoutElement", "preferredWidth": 100, "preferredHeight": 50, "minWidth": 10, "minHeight": 10,
             "ignoreLayout": false}]}]}]}]})";
    std::vector<LoadError> errors;
    ASSERT_TRUE(engine.LoadContent(dir.string(), errors));
    // The scratch folder describes the font asset but does not hold DejaVuSans.ttf, so the test
    // content folder has to be added before the label needs the face.
    engine.AddContentDir(PANDAL_TEST_CONTENT_DIR);
    ASSERT_TRUE(engine.LoadSceneNow("hud", errors)) << (errors.empty() ? "" : errors[0].ToString());
    Frame();
    SceneObject* money = engine.CurrentScene()->Find("Canvas/Money");
    ASSERT_NE(money, nullptr);
    const UiElement* element = engine.GetSystem<UiSystem>()->ElementOf(*money);
    ASSERT_NE(element, nullptr);
    ASSERT_NE(element->text, nullptr);
    // Same pointer, so the label uses the face that the "sans" asset loaded and not a copy or the
    // default.
    EXPECT_EQ(element->text->Face(), engine.Assets().Find<Font>("sans")->LoadedFace());
    EXPECT_EQ(Shown(*element->text), U"€0");
    // Anchored and pivoted at the top-right corner of a 1920 by 1080 screen: 1920 - 300 = 1620 and
    // 1080 - 60 = 1020.
    ExpectRect(element->rect->ScreenRect(), {1620, 1020, 300, 60});
    // Right-aligned: the last glyph's pen plus its advance meets the right edge.
    const FontFace& face = *element->text->Face();
    float end = element->text->Glyphs().back().x + face.AdvanceUnits(U'0') * face.ScaleFor(30);
    EXPECT_NEAR(end, 1920.0f, 0.01f);
    EXPECT_FLOAT_EQ(element->panel.alpha, 0.5f);
    EXPECT_FALSE(element->panel.blocksRaycasts);
    // A fitted column around one controlled entry, centred across.
    SceneObject* clock = engine.CurrentScene()->Find("Canvas/List/Clock");
    ASSERT_NE(clock, nullptr);
    // The authored height of 0 is replaced by top padding 8 + entry 50 + bottom padding 2 = 60.
    ExpectRect(engine.CurrentScene()->Find("Canvas/List")->GetComponent<RectTransform>()->ScreenRect(), {0, 0, 400, 60});
    // Padding leaves 400 - 5 - 5 = 390 across, so the entry starts at 5 + (390 - 100) / 2 = 150.
    // Its y is the bottom padding of 2.
    ExpectRect(clock->GetComponent<RectTransform>()->ScreenRect(), {150, 2, 100, 50});
    fs::remove_all(dir);
}

} // namespace
} // namespace pandal::test
