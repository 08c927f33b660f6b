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
    chunkBase = 0;
    currentClip = {};
}

DrawCommand& DrawList::CommandFor(const TextureSource* texture, std::uint32_t newVertices)
{
    const auto count = static_cast<std::uint32_t>(vertices.size());
    bool newChunk = count + newVertices - chunkBase > kMaxVerticesPerChunk;
    if (newChunk)
        chunkBase = count;
    if (commands.empty() || newChunk || commands.back().texture != texture || !(commands.back().clip == currentClip)) {
        DrawCommand command;
        command.texture = texture;
        command.clip = currentClip;
        command.firstIndex = static_cast<std::uint32_t>(indices.size());
        commands.push_back(command);
        baseVertex.push_back(chunkBase);
    }
    return commands.back();
}

void DrawList::AddQuad(const TextureSource* texture, const float (&xy)[8], const float (&uv)[8], std::uint32_t rgba)
{
    DrawCommand& command = CommandFor(texture, 4);
    const auto first = static_cast<std::uint16_t>(vertices.size() - chunkBase);
    for (int i = 0; i < 4; ++i)
        vertices.push_back({xy[i * 2], xy[i * 2 + 1], uv[i * 2], uv[i * 2 + 1], rgba});
    const std::uint16_t quad[6] = {first, static_cast<std::uint16_t>(first + 1), static_cast<std::uint16_t>(first + 2),
                                   first, static_cast<std::uint16_t>(first + 2), static_cast<std::uint16_t>(first + 3)};
    indices.insert(indices.end(), quad, quad + 6);
    command.indexCount += 6;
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
        DrawCommand& command = CommandFor(texture, static_cast<std::uint32_t>(n * 4));
        auto first = static_cast<std::uint16_t>(vertices.size() - chunkBase);
        vertices.insert(vertices.end(), quads, quads + n * 4);
        const std::size_t at = indices.size();
        indices.resize(at + n * 6);
        std::uint16_t* out = indices.data() + at;
        for (std::size_t q = 0; q < n; ++q, first = static_cast<std::uint16_t>(first + 4), out += 6) {
            out[0] = first;
            out[1] = static_cast<std::uint16_t>(first + 1);
            out[2] = out[4] = static_cast<std::uint16_t>(first + 2);
            out[3] = first;
            out[5] = static_cast<std::uint16_t>(first + 3);
        }
        command.indexCount += static_cast<std::uint32_t>(n * 6);
        quads += n * 4;
        count -= n;
    }
}

void DrawList::AddFan(const TextureSource* texture, const float* xy, const float* uv, int points, std::uint32_t rgba)
{
    if (points < 3)
        return;
    DrawCommand& command = CommandFor(texture, static_cast<std::uint32_t>(points));
    const auto first = static_cast<std::uint16_t>(vertices.size() - chunkBase);
    for (int i = 0; i < points; ++i)
        vertices.push_back({xy[i * 2], xy[i * 2 + 1], uv[i * 2], uv[i * 2 + 1], rgba});
    for (int i = 1; i + 1 < points; ++i) {
        indices.push_back(first);
        indices.push_back(static_cast<std::uint16_t>(first + i));
        indices.push_back(static_cast<std::uint16_t>(first + i + 1));
        command.indexCount += 3;
    }
}

} // namespace pandal::render
