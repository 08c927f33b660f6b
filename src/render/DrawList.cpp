#include "render/DrawList.h"

#include <algorithm>

namespace pandal::render {

std::uint32_t PackColor(float r, float g, float b, float a)
{
    auto byte = [](float c) -> std::uint32_t {
        c = std::clamp(c, 0.0f, 1.0f);
        return static_cast<std::uint32_t>(c * 255.0f + 0.5f);
    };
    return byte(r) | (byte(g) << 8) | (byte(b) << 16) | (byte(a) << 24);
}

void DrawList::Clear()
{
    vertices.clear();
    indices.clear();
    commands.clear();
    baseVertex.clear();
    bounds.clear();
    chunkBase = 0;
    currentClip = {};
}

DrawList::Bounds DrawList::BoundsOf(const Vertex* first, std::size_t count)
{
    Bounds b{first->x, first->y, first->x, first->y};
    for (std::size_t i = 1; i < count; ++i) {
        b.minX = std::min(b.minX, first[i].x);
        b.maxX = std::max(b.maxX, first[i].x);
        b.minY = std::min(b.minY, first[i].y);
        b.maxY = std::max(b.maxY, first[i].y);
    }
    return b;
}

namespace {
// Touching counts, and so does anything not a number: only what is plainly apart may be reordered.
bool Overlap(float aMinX, float aMinY, float aMaxX, float aMaxY, float bMinX, float bMinY, float bMaxX, float bMaxY)
{
    return !(aMaxX < bMinX || bMaxX < aMinX || aMaxY < bMinY || bMaxY < aMinY);
}
} // namespace

std::size_t DrawList::CommandFor(const TextureSource* texture, std::uint32_t newVertices, const Bounds& box)
{
    const auto count = static_cast<std::uint32_t>(vertices.size());
    bool newChunk = count + newVertices - chunkBase > kMaxVerticesPerChunk;
    if (newChunk)
        chunkBase = count;
    if (!newChunk && !commands.empty() && commands.back().texture == texture && commands.back().clip == currentClip) {
        Bounds& b = bounds.back();
        b = {std::min(b.minX, box.minX), std::min(b.minY, box.minY), std::max(b.maxX, box.maxX), std::max(b.maxY, box.maxY)};
        return commands.size() - 1;
    }
    if (!newChunk) {
        // A few commands back at most: a long frame of scattered sprites must not search far.
        constexpr std::size_t kLookBack = 8;
        for (std::size_t k = commands.size(), looked = 0; k-- > 0 && looked < kLookBack; ++looked) {
            const DrawCommand& c = commands[k];
            if (baseVertex[k] != chunkBase)
                break;
            // Joining moves every index drawn since along: worth it only for a few quads.
            constexpr std::size_t kMostMoved = 64 * 6;
            if (indices.size() - (c.firstIndex + c.indexCount) > kMostMoved)
                break;
            if (c.texture == texture && c.clip == currentClip) {
                Bounds& b = bounds[k];
                b = {std::min(b.minX, box.minX), std::min(b.minY, box.minY), std::max(b.maxX, box.maxX),
                     std::max(b.maxY, box.maxY)};
                return k;
            }
            const Bounds& b = bounds[k];
            if (Overlap(b.minX, b.minY, b.maxX, b.maxY, box.minX, box.minY, box.maxX, box.maxY))
                break;
        }
    }
    DrawCommand command;
    command.texture = texture;
    command.clip = currentClip;
    command.firstIndex = static_cast<std::uint32_t>(indices.size());
    commands.push_back(command);
    baseVertex.push_back(chunkBase);
    bounds.push_back(box);
    return commands.size() - 1;
}

void DrawList::AppendIndices(std::size_t command, const std::uint16_t* added, std::size_t count)
{
    DrawCommand& c = commands[command];
    if (command + 1 == commands.size()) {
        indices.insert(indices.end(), added, added + count);
        c.indexCount += static_cast<std::uint32_t>(count);
        return;
    }
    indices.insert(indices.begin() + c.firstIndex + c.indexCount, added, added + count);
    c.indexCount += static_cast<std::uint32_t>(count);
    for (std::size_t k = command + 1; k < commands.size(); ++k)
        commands[k].firstIndex += static_cast<std::uint32_t>(count);
}

void DrawList::AddQuad(const TextureSource* texture, const float (&xy)[8], const float (&uv)[8], std::uint32_t rgba)
{
    const Bounds box{std::min(std::min(xy[0], xy[2]), std::min(xy[4], xy[6])),
                     std::min(std::min(xy[1], xy[3]), std::min(xy[5], xy[7])),
                     std::max(std::max(xy[0], xy[2]), std::max(xy[4], xy[6])),
                     std::max(std::max(xy[1], xy[3]), std::max(xy[5], xy[7]))};
    const std::size_t command = CommandFor(texture, 4, box);
    const auto first = static_cast<std::uint16_t>(vertices.size() - chunkBase);
    for (int i = 0; i < 4; ++i)
        vertices.push_back({xy[i * 2], xy[i * 2 + 1], uv[i * 2], uv[i * 2 + 1], rgba});
    const std::uint16_t quad[6] = {first, static_cast<std::uint16_t>(first + 1), static_cast<std::uint16_t>(first + 2),
                                   first, static_cast<std::uint16_t>(first + 2), static_cast<std::uint16_t>(first + 3)};
    AppendIndices(command, quad, 6);
}

void DrawList::AddRect(const TextureSource* texture, const Rect& s, const Rect& t, std::uint32_t rgba)
{
    const float xy[8] = {s.x, s.y, s.x + s.width, s.y, s.x + s.width, s.y + s.height, s.x, s.y + s.height};
    const float uv[8] = {t.x, t.y, t.x + t.width, t.y, t.x + t.width, t.y + t.height, t.x, t.y + t.height};
    AddQuad(texture, xy, uv, rgba);
}

void DrawList::AddQuads(const TextureSource* texture, const Vertex* quads, std::size_t count)
{
    // Whole quads per chunk, where one AddQuad at a time would split them.
    while (count > 0) {
        const auto inChunk = static_cast<std::uint32_t>(vertices.size()) - chunkBase;
        const std::size_t room = (inChunk + 4 <= kMaxVerticesPerChunk ? kMaxVerticesPerChunk - inChunk : kMaxVerticesPerChunk) / 4;
        const std::size_t n = std::min(count, room);
        const std::size_t command = CommandFor(texture, static_cast<std::uint32_t>(n * 4), BoundsOf(quads, n * 4));
        auto first = static_cast<std::uint16_t>(vertices.size() - chunkBase);
        vertices.insert(vertices.end(), quads, quads + n * 4);
        runIndices.resize(n * 6);
        std::uint16_t* out = runIndices.data();
        for (std::size_t q = 0; q < n; ++q, first = static_cast<std::uint16_t>(first + 4), out += 6) {
            out[0] = first;
            out[1] = static_cast<std::uint16_t>(first + 1);
            out[2] = out[4] = static_cast<std::uint16_t>(first + 2);
            out[3] = first;
            out[5] = static_cast<std::uint16_t>(first + 3);
        }
        AppendIndices(command, runIndices.data(), runIndices.size());
        quads += n * 4;
        count -= n;
    }
}

void DrawList::AddFan(const TextureSource* texture, const float* xy, const float* uv, int points, std::uint32_t rgba)
{
    if (points < 3)
        return;
    Bounds box{xy[0], xy[1], xy[0], xy[1]};
    for (int i = 1; i < points; ++i)
        box = {std::min(box.minX, xy[i * 2]), std::min(box.minY, xy[i * 2 + 1]), std::max(box.maxX, xy[i * 2]),
               std::max(box.maxY, xy[i * 2 + 1])};
    const std::size_t command = CommandFor(texture, static_cast<std::uint32_t>(points), box);
    const auto first = static_cast<std::uint16_t>(vertices.size() - chunkBase);
    for (int i = 0; i < points; ++i)
        vertices.push_back({xy[i * 2], xy[i * 2 + 1], uv[i * 2], uv[i * 2 + 1], rgba});
    runIndices.clear();
    for (int i = 1; i + 1 < points; ++i) {
        runIndices.push_back(first);
        runIndices.push_back(static_cast<std::uint16_t>(first + i));
        runIndices.push_back(static_cast<std::uint16_t>(first + i + 1));
    }
    AppendIndices(command, runIndices.data(), runIndices.size());
}

} // namespace pandal::render
