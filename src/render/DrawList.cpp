/*
 * Collects a frame's quads and fans as vertices, draw commands and pieces, and builds the index
 * buffer only when it is read. Each Add call works out its bounds, asks CommandFor for a command,
 * stores its vertices and records a piece that ties them to that command. CommandFor may start a
 * new chunk, so the first vertex must be taken relative to chunkBase after that call and before
 * the vertices are added. The vectors beside commands share its indexing and must grow together
 * with it.
 */
#include "render/DrawList.h"

#include <algorithm>

namespace pandal::render {

std::uint32_t PackColor(float r, float g, float b, float a)
{
    auto byte = [](float c) -> std::uint32_t {
        c = std::clamp(c, 0.0f, 1.0f);
        // Adding 0.5 rounds to nearest where the cast alone would cut off: 0.5 gives 127.5 + 0.5 =
        // 128.
        return static_cast<std::uint32_t>(c * 255.0f + 0.5f);
    };
    return byte(r) | (byte(g) << 8) | (byte(b) << 16) | (byte(a) << 24);
}

void DrawList::Clear()
{
    vertices.clear();
    pieces.clear();
    indices.clear();
    commands.clear();
    indexTotal = 0;
    // An empty list needs no layout, and its empty index vector already matches it.
    laidOut = true;
    baseVertex.clear();
    bounds.clear();
    firstPiece.clear();
    lastPiece.clear();
    chunkBase = 0;
    // Clipping is off again after a clear, so a clip does not carry over into the next frame.
    currentClip = {};
}

DrawList::Bounds DrawList::BoundsOf(const Vertex* first, std::size_t count)
{
    // Reads the first vertex unconditionally, so count must be at least 1.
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
bool Overlap(const DrawList::Bounds& a, const DrawList::Bounds& b)
{
    return !(a.maxX < b.minX || b.maxX < a.minX || a.maxY < b.minY || b.maxY < a.minY);
}
} // namespace

std::size_t DrawList::CommandFor(const TextureSource* texture, std::uint32_t newVertices, const Bounds& box)
{
    const auto count = static_cast<std::uint32_t>(vertices.size());
    // A chunk may be filled exactly: with 65532 vertices in it a quad still fits and its last
    // index is 65535, the largest 16 bits hold. The next quad starts a new chunk.
    bool newChunk = count + newVertices - chunkBase > kMaxVerticesPerChunk;
    if (newChunk)
        chunkBase = count;
    if (!newChunk) {
        // A few commands back at most: a long frame of scattered sprites must not search far.
        constexpr std::size_t kLookBack = 8;
        // Nor compare with many pieces: past these, assume an overlap.
        std::size_t pieceBudget = 256;
        // Walks from the newest command to the oldest. Joining one draws the new geometry before
        // all the commands passed on the way, so the walk stops at the first that may overlap it.
        for (std::size_t k = commands.size(), looked = 0; k-- > 0 && looked < kLookBack; ++looked) {
            const DrawCommand& c = commands[k];
            // This command's indices count from another chunk's first vertex, so new vertices
            // cannot be addressed from it.
            if (baseVertex[k] != chunkBase)
                break;
            if (c.texture == texture && c.clip == currentClip) {
                // The bounds must grow with the command, or later overlap tests would miss this
                // geometry.
                Bounds& b = bounds[k];
                b = {std::min(b.minX, box.minX), std::min(b.minY, box.minY), std::max(b.maxX, box.maxX),
                     std::max(b.maxY, box.maxY)};
                return k;
            }
            // The cheap test on the whole bounds comes first; the pieces are compared only if it
            // hits. One budget serves the whole search, not each command.
            if (Overlap(bounds[k], box) && PiecesOverlap(k, box, pieceBudget))
                break;
        }
    }
    DrawCommand command;
    command.texture = texture;
    command.clip = currentClip;
    commands.push_back(command);
    baseVertex.push_back(chunkBase);
    bounds.push_back(box);
    firstPiece.push_back(kNoPiece);
    lastPiece.push_back(kNoPiece);
    return commands.size() - 1;
}

bool DrawList::PiecesOverlap(std::size_t command, const Bounds& box, std::size_t& budget) const
{
    for (std::uint32_t p = firstPiece[command]; p != kNoPiece; p = pieces[p].next) {
        // Running out counts as an overlap, which costs at most an extra command and never a wrong
        // drawing order.
        if (budget == 0)
            return true;
        --budget;
        if (Overlap(pieces[p].box, box))
            return true;
    }
    return false;
}

void DrawList::AddPiece(std::size_t command, std::uint32_t first, std::uint32_t count, bool fan, const Bounds& box)
{
    // A fan of 5 points makes 3 triangles, so 9 indices; a run of 3 quads makes 18.
    const std::uint32_t added = fan ? (count - 2) * 3 : count * 6;
    commands[command].indexCount += added;
    indexTotal += added;
    const auto at = static_cast<std::uint32_t>(pieces.size());
    Piece& piece = pieces.emplace_back();
    piece.command = static_cast<std::uint32_t>(command);
    piece.first = first;
    piece.count = count;
    piece.fan = fan;
    // Field by field: a copy as a whole stalls on the halves just stored.
    piece.box.minX = box.minX;
    piece.box.minY = box.minY;
    piece.box.maxX = box.maxX;
    piece.box.maxY = box.maxY;
    piece.next = kNoPiece;
    // Pieces of different commands lie mixed in one vector, so each command links its own into a
    // list, appended at the tail to keep their order.
    if (lastPiece[command] == kNoPiece)
        firstPiece[command] = at;
    else
        pieces[lastPiece[command]].next = at;
    lastPiece[command] = at;
    laidOut = false;
}

void DrawList::LayOut() const
{
    if (laidOut)
        return;
    laidOut = true;
    // Two passes: the first gives each command its range of indices, the second writes each piece
    // at its command's cursor. If pieces A, B and C are single quads, A and C in command 0 and B
    // in command 1, the ranges start at 0 and 12; A fills 0 to 5, B 12 to 17 and C 6 to 11.
    cursors.resize(commands.size());
    std::uint32_t at = 0;
    for (std::size_t k = 0; k < commands.size(); ++k) {
        commands[k].firstIndex = at;
        cursors[k] = at;
        at += commands[k].indexCount;
    }
    indices.resize(indexTotal);
    std::uint16_t* out = indices.data();
    for (const Piece& piece : pieces) {
        std::uint16_t* o = out + cursors[piece.command];
        const auto first = static_cast<std::uint16_t>(piece.first);
        if (piece.fan) {
            for (std::uint32_t i = 1; i + 1 < piece.count; ++i, o += 3) {
                o[0] = first;
                o[1] = static_cast<std::uint16_t>(first + i);
                o[2] = static_cast<std::uint16_t>(first + i + 1);
            }
            cursors[piece.command] += (piece.count - 2) * 3;
            continue;
        }
        for (std::uint32_t q = 0; q < piece.count; ++q, o += 6) {
            const auto v = static_cast<std::uint16_t>(first + q * 4);
            // Two triangles, v, v+1, v+2 and v, v+2, v+3, share the diagonal and keep the winding
            // of the corners.
            o[0] = o[3] = v;
            o[1] = static_cast<std::uint16_t>(v + 1);
            o[2] = o[4] = static_cast<std::uint16_t>(v + 2);
            o[5] = static_cast<std::uint16_t>(v + 3);
        }
        cursors[piece.command] += piece.count * 6;
    }
}

void DrawList::AddQuad(const TextureSource* texture, const float (&xy)[8], const float (&uv)[8], std::uint32_t rgba)
{
    const Bounds box{std::min(std::min(xy[0], xy[2]), std::min(xy[4], xy[6])),
                     std::min(std::min(xy[1], xy[3]), std::min(xy[5], xy[7])),
                     std::max(std::max(xy[0], xy[2]), std::max(xy[4], xy[6])),
                     std::max(std::max(xy[1], xy[3]), std::max(xy[5], xy[7]))};
    const std::size_t command = CommandFor(texture, 4, box);
    const auto first = static_cast<std::uint32_t>(vertices.size() - chunkBase);
    const std::size_t at = vertices.size();
    vertices.resize(at + 4);
    Vertex* v = vertices.data() + at;
    for (int i = 0; i < 4; ++i)
        v[i] = {xy[i * 2], xy[i * 2 + 1], uv[i * 2], uv[i * 2 + 1], rgba};
    AddPiece(command, first, 1, false, box);
}

void DrawList::AddRect(const TextureSource* texture, const Rect& s, const Rect& t, std::uint32_t rgba)
{
    const float xy[8] = {s.x, s.y, s.x + s.width, s.y, s.x + s.width, s.y + s.height, s.x, s.y + s.height};
    const float uv[8] = {t.x, t.y, t.x + t.width, t.y, t.x + t.width, t.y + t.height, t.x, t.y + t.height};
    AddQuad(texture, xy, uv, rgba);
}

void DrawList::AddQuads(const TextureSource* texture, const Vertex* quads, std::size_t count, const Bounds* box)
{
    // Whole quads per chunk, where one AddQuad at a time would split them.
    while (count > 0) {
        const auto inChunk = static_cast<std::uint32_t>(vertices.size()) - chunkBase;
        // Quads that still fit in this chunk, or a whole chunk's worth when not even one does.
        // With 65500 vertices used there is room for 36 / 4 = 9, so a run of 20 goes in as 9 and
        // then 11 in a new chunk.
        const std::size_t room = (inChunk + 4 <= kMaxVerticesPerChunk ? kMaxVerticesPerChunk - inChunk : kMaxVerticesPerChunk) / 4;
        const std::size_t n = std::min(count, room);
        const Bounds runBox = box && n == count ? *box : BoundsOf(quads, n * 4);
        box = nullptr; // it covers the whole run, not what is left of it
        const std::size_t command = CommandFor(texture, static_cast<std::uint32_t>(n * 4), runBox);
        const auto first = static_cast<std::uint32_t>(vertices.size() - chunkBase);
        vertices.insert(vertices.end(), quads, quads + n * 4);
        AddPiece(command, first, static_cast<std::uint32_t>(n), false, runBox);
        quads += n * 4;
        count -= n;
    }
}

void DrawList::AddFan(const TextureSource* texture, const float* xy, const float* uv, int points, std::uint32_t rgba)
{
    // Fewer points make no triangle, and the unsigned count - 2 in AddPiece would wrap for a
    // single point.
    if (points < 3)
        return;
    Bounds box{xy[0], xy[1], xy[0], xy[1]};
    for (int i = 1; i < points; ++i)
        box = {std::min(box.minX, xy[i * 2]), std::min(box.minY, xy[i * 2 + 1]), std::max(box.maxX, xy[i * 2]),
               std::max(box.maxY, xy[i * 2 + 1])};
    // The whole fan is asked for at once, since its triangles all use the first point and must
    // share a chunk with it.
    const std::size_t command = CommandFor(texture, static_cast<std::uint32_t>(points), box);
    const auto first = static_cast<std::uint32_t>(vertices.size() - chunkBase);
    for (int i = 0; i < points; ++i)
        vertices.push_back({xy[i * 2], xy[i * 2 + 1], uv[i * 2], uv[i * 2 + 1], rgba});
    AddPiece(command, first, static_cast<std::uint32_t>(points), true, box);
}

} // namespace pandal::render
