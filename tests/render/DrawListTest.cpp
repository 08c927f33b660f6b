/*
 * Checks how a DrawList turns quads into vertices, 16-bit indices and draw commands. Quads of one
 * texture and clip share a command, and a later quad may join an earlier one only if the drawing
 * order on screen cannot change. The clip is state: it is set before the quads it applies to.
 * Vertices are split into chunks so that indices fit their type, each command having a base vertex
 * to count from. No graphics context is needed, as only the lists are read.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "render/DrawList.h"

namespace pandal::render {
namespace {

// The tests pass only the addresses, which tell one texture from another. At namespace scope the
// objects outlive every list that points at them.
TextureSource a, b;

// Every call covers the same rectangle, so quads added this way always overlap and can never join
// a run from before a texture change.
void Quad(DrawList& list, const TextureSource* texture)
{
    list.AddRect(texture, {0, 0, 10, 10}, {0, 0, 1, 1}, 0xffffffffu);
}

TEST(DrawList, OneCommandPerRunOfTextureAndClip)
{
    struct Step {
        const TextureSource* texture;
        ClipRect clip;
    };
    const ClipRect none, box{1, 2, 30, 40};
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<std::uint32_t> indexCounts; // per command
    };
    // Each quad is six indices, so 18 means three quads in one command. In the second row the last
    // quad returns to the first texture but overlaps the quad between, so it needs a third
    // command.
    const Case cases[] = {
        {"same texture", {{&a, none}, {&a, none}, {&a, none}}, {18}},
        {"texture changes", {{&a, none}, {&a, none}, {&b, none}, {&a, none}}, {12, 6, 6}},
        {"clip changes", {{&a, none}, {&a, box}, {&a, box}, {&a, none}}, {6, 12, 6}},
    };
    // One list serves all rows, so these also show that Clear leaves nothing of the row before.
    DrawList list;
    for (const Case& c : cases) {
        list.Clear();
        for (const Step& s : c.steps) {
            list.SetClip(s.clip);
            Quad(list, s.texture);
        }
        ASSERT_EQ(list.Commands().size(), c.indexCounts.size()) << c.name;
        std::uint32_t first = 0;
        for (size_t i = 0; i < c.indexCounts.size(); ++i) {
            EXPECT_EQ(list.Commands()[i].indexCount, c.indexCounts[i]) << c.name << " command " << i;
            // The commands' index ranges must lie end to end from zero, with no gap or overlap.
            EXPECT_EQ(list.Commands()[i].firstIndex, first) << c.name << " command " << i;
            first += c.indexCounts[i];
        }
    }
}

TEST(DrawList, AQuadJoinsAnEarlierRunOfItsTextureOnlyWhenNothingSinceOverlapsIt)
{
    TextureSource c;
    struct Step {
        const TextureSource* texture;
        float x; // a 10x10 quad from here
        bool clipped = false;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<std::uint32_t> indexCounts; // per command
    };
    // In "apart" the third quad spans 40 to 50, clear of the middle one at 20 to 30, so it moves
    // back into the first command: 12 indices, then 6. In "overlapping" it spans 12 to 22 and the
    // middle one 5 to 15; moving it back would put it underneath, so it stays last.
    const Case cases[] = {
        {"apart", {{&a, 0}, {&b, 20}, {&a, 40}}, {12, 6}},
        {"overlapping", {{&a, 0}, {&b, 5}, {&a, 12}}, {6, 6, 6}},
        {"touching counts as overlapping", {{&a, 0}, {&b, 10}, {&a, 20}}, {6, 6, 6}},
        {"apart past two others", {{&a, 0}, {&b, 40}, {&c, 20}, {&a, 60}}, {12, 6, 6}},
        {"the overlap further back still holds it", {{&a, 0}, {&b, 60}, {&c, 20}, {&a, 55}}, {6, 6, 6, 6}},
        {"a different clip does not join", {{&a, 0}, {&b, 20}, {&a, 40, true}}, {6, 6, 6}},
        {"apart from a clipped one between", {{&a, 0}, {&b, 20, true}, {&a, 40}}, {12, 6}},
        {"in the gap between two quads of the run since", {{&a, 0}, {&b, 20}, {&b, 60}, {&a, 40}}, {12, 12}},
        {"on a quad of the run since", {{&a, 0}, {&b, 20}, {&b, 60}, {&a, 65}}, {6, 12, 6}},
    };
    DrawList list;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        list.Clear();
        for (const Step& s : k.steps) {
            // The clip box holds all the quads, so a clipped one differs only in its clip state
            // and not in what would be visible.
            list.SetClip(s.clipped ? ClipRect{0, 0, 100, 100} : ClipRect{});
            list.AddRect(s.texture, {s.x, 0, 10, 10}, {0, 0, 1, 1}, 0xffffffffu);
        }
        ASSERT_EQ(list.Commands().size(), k.indexCounts.size());
        std::uint32_t first = 0;
        for (size_t i = 0; i < k.indexCounts.size(); ++i) {
            EXPECT_EQ(list.Commands()[i].indexCount, k.indexCounts[i]) << "command " << i;
            EXPECT_EQ(list.Commands()[i].firstIndex, first) << "command " << i;
            first += k.indexCounts[i];
        }
        // Every quad drawn exactly once, and in its run its vertices come after the earlier ones'.
        std::vector<std::uint16_t> seen(list.Indices());
        std::sort(seen.begin(), seen.end());
        seen.erase(std::unique(seen.begin(), seen.end()), seen.end());
        // Every quad owns four vertices, so this many distinct indices means that none was lost or
        // pointed at another's corners when quads were moved into earlier runs.
        EXPECT_EQ(seen.size(), k.steps.size() * 4);
        // Dividing by 4 turns an index into its quad's number. The plain indices would not do,
        // since one quad's own run 0, 1, 2, 0, 2, 3 is not in ascending order.
        for (const DrawCommand& command : list.Commands())
            EXPECT_TRUE(std::is_sorted(list.Indices().begin() + command.firstIndex,
                                       list.Indices().begin() + command.firstIndex + command.indexCount,
                                       [](std::uint16_t x, std::uint16_t y) { return x / 4 < y / 4; }));
    }
}

TEST(DrawList, QuadIndicesMakeTwoTrianglesOverItsFourCorners)
{
    DrawList list;
    list.AddRect(&a, {10, 20, 30, 40}, {0.25f, 0.5f, 0.5f, 0.25f}, 0x11223344u);
    ASSERT_EQ(list.Vertices().size(), 4u);
    // Vertex 2 is the corner opposite vertex 0: 10 + 30 = 40, 20 + 40 = 60, and for the texture
    // 0.25 + 0.5 and 0.5 + 0.25.
    const Vertex& topRight = list.Vertices()[2];
    EXPECT_FLOAT_EQ(topRight.x, 40);
    EXPECT_FLOAT_EQ(topRight.y, 60);
    EXPECT_FLOAT_EQ(topRight.u, 0.75f);
    EXPECT_FLOAT_EQ(topRight.v, 0.75f);
    EXPECT_EQ(topRight.rgba, 0x11223344u);
    // The two triangles share the diagonal from corner 0 to corner 2.
    EXPECT_EQ(list.Indices(), (std::vector<std::uint16_t>{0, 1, 2, 0, 2, 3}));
}

TEST(DrawList, LongFramesSplitWhereSixteenBitIndicesEnd)
{
    DrawList list;
    // One chunk filled exactly, and ten quads more.
    const int quads = DrawList::kMaxVerticesPerChunk / 4 + 10;
    for (int i = 0; i < quads; ++i)
        Quad(list, &a);
    // Texture and clip never change here, so the second command comes from the chunk limit alone.
    ASSERT_EQ(list.Commands().size(), 2u);
    EXPECT_EQ(list.CommandBaseVertex()[0], 0u);
    EXPECT_EQ(list.CommandBaseVertex()[1], DrawList::kMaxVerticesPerChunk);
    // Every index stays inside its chunk: below 2^16 and counted from the chunk's base.
    const DrawCommand& second = list.Commands()[1];
    EXPECT_EQ(second.indexCount, 10u * 6u);
    EXPECT_EQ(list.Indices()[second.firstIndex], 0u);
    // The tenth quad of the new chunk owns vertices 36 to 39, and its last index is its fourth
    // corner.
    EXPECT_EQ(list.Indices().back(), 10u * 4u - 1u);
}

TEST(DrawList, QuadsAddedAsOneRunMatchQuadsAddedOneAtATime)
{
    // Runs that fit, that join the command before, and that cross where a chunk ends.
    const int leads[] = {0, 3, static_cast<int>(DrawList::kMaxVerticesPerChunk / 4) - 2};
    for (int lead : leads) {
        SCOPED_TRACE(lead);
        DrawList one, run;
        std::vector<Vertex> built;
        for (int i = 0; i < 5; ++i) {
            const float x = static_cast<float>(i);
            DrawList single;
            // Each quad has its own position and colour, so quads swapped or repeated by AddQuads
            // would show in the comparison.
            single.AddRect(&a, {x, 0, 1, 2}, {0, 0, 0.5f, 0.5f}, 0x01020304u + i);
            built.insert(built.end(), single.Vertices().begin(), single.Vertices().end());
        }
        for (DrawList* list : {&one, &run})
            for (int i = 0; i < lead; ++i)
                Quad(*list, &a);
        for (std::size_t q = 0; q < 5; ++q) {
            const Vertex* v = &built[q * 4];
            // AddQuad takes the corners as flat x, y and u, v pairs, in the same order as the
            // vertices.
            const float xy[8] = {v[0].x, v[0].y, v[1].x, v[1].y, v[2].x, v[2].y, v[3].x, v[3].y};
            const float uv[8] = {v[0].u, v[0].v, v[1].u, v[1].v, v[2].u, v[2].v, v[3].u, v[3].v};
            one.AddQuad(&a, xy, uv, v[0].rgba);
        }
        run.AddQuads(&a, built.data(), 5);
        ASSERT_EQ(run.Vertices().size(), one.Vertices().size());
        for (std::size_t i = 0; i < one.Vertices().size(); ++i) {
            const Vertex &x = one.Vertices()[i], &y = run.Vertices()[i];
            // Compared exactly, because both ways should store the very same numbers and not
            // merely close ones.
            ASSERT_TRUE(x.x == y.x && x.y == y.y && x.u == y.u && x.v == y.v && x.rgba == y.rgba) << i;
        }
        EXPECT_EQ(run.Indices(), one.Indices());
        EXPECT_EQ(run.CommandBaseVertex(), one.CommandBaseVertex());
        ASSERT_EQ(run.Commands().size(), one.Commands().size());
        for (std::size_t i = 0; i < one.Commands().size(); ++i) {
            EXPECT_EQ(run.Commands()[i].firstIndex, one.Commands()[i].firstIndex);
            EXPECT_EQ(run.Commands()[i].indexCount, one.Commands()[i].indexCount);
        }
    }
}

TEST(DrawList, SteadyFramesReuseTheirBuffers)
{
    DrawList list;
    // The textures run b, a, a over and over on overlapping quads, so each frame also makes
    // hundreds of commands, not just one.
    auto frame = [&] {
        list.Clear();
        for (int i = 0; i < 500; ++i)
            Quad(list, i % 3 ? &a : &b);
    };
    // The first frame may grow the buffers. Later frames of the same size must fit in them, so the
    // addresses taken here have to hold.
    frame();
    const Vertex* vertices = list.Vertices().data();
    const std::uint16_t* indices = list.Indices().data();
    const DrawCommand* commands = list.Commands().data();
    for (int i = 0; i < 3; ++i)
        frame();
    EXPECT_EQ(list.Vertices().data(), vertices);
    EXPECT_EQ(list.Indices().data(), indices);
    EXPECT_EQ(list.Commands().data(), commands);
}

TEST(DrawList, ColoursPackAsBytesInMemoryOrderClamped)
{
    EXPECT_EQ(PackColor(1, 0, 0, 1), 0xff0000ffu);
    // Red is the lowest byte and alpha the highest. Green 0.5 rounds to 0x80, blue 2 is held to
    // 0xff and alpha -1 to 0.
    EXPECT_EQ(PackColor(0, 0.5f, 2, -1), 0x00ff8000u);
}

} // namespace
} // namespace pandal::render
