#pragma once
// One frame's geometry, built on the CPU without a GL context: textured,
// tinted quads (and the odd triangle fan for radial fills) in screen pixels,
// origin bottom-left, y up. Quads with the same texture and the same clip
// rectangle share one command, so a run of one texture is one draw call; a
// quad also joins an earlier command of its texture when nothing drawn since
// overlaps it, piece by piece (where nothing overlaps, the order of drawing
// cannot show).
// Clear() keeps the capacity: a steady frame allocates nothing. Indices are
// laid out when first read, so joining an earlier command moves nothing.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace pandal::render {

// The pixels behind a texture, owned by whoever made them (the engine's
// textures, the glyph atlas). The GL side uploads on first use and again when
// the version changes.
//
// Pixels read from a file need not stay in memory: with load and unload set,
// rgba may be null until the GL side calls load() (false: they cannot be had)
// before an upload, and it calls unload() once they are on the GPU.
struct TextureSource {
    int width = 0;
    int height = 0;
    const std::uint8_t* rgba = nullptr; // row 0 is the bottom row
    unsigned version = 0;
    bool smooth = true;                 // linear filtering; false for pixel art
    std::function<bool()> load;
    std::function<void()> unload;
};

struct ClipRect {
    int x = 0, y = 0, width = -1, height = -1; // width < 0: no clipping
    bool Enabled() const { return width >= 0; }
    bool operator==(const ClipRect&) const = default;
};

struct Vertex {
    float x, y;
    float u, v;
    std::uint32_t rgba; // bytes r, g, b, a in memory order
};

struct DrawCommand {
    const TextureSource* texture = nullptr;
    ClipRect clip;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    bool operator==(const DrawCommand&) const = default;
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
};

std::uint32_t PackColor(float r, float g, float b, float a);

class DrawList {
public:
    void Clear();
    void SetClip(const ClipRect& clip) { currentClip = clip; }
    const ClipRect& Clip() const { return currentClip; }

    // Corners counter-clockwise from bottom-left; uv likewise.
    void AddQuad(const TextureSource* texture, const float (&xy)[8], const float (&uv)[8], std::uint32_t rgba);
    // Axis-aligned: the common case.
    void AddRect(const TextureSource* texture, const Rect& screen, const Rect& uv, std::uint32_t rgba);
    struct Bounds {
        float minX, minY, maxX, maxY;
    };
    static Bounds BoundsOf(const Vertex* first, std::size_t count);
    // Quads built before (four vertices each, corners as AddQuad takes them), added as one run.
    // box: what they cover, when known, so it is not worked out again.
    void AddQuads(const TextureSource* texture, const Vertex* quads, std::size_t count, const Bounds* box = nullptr);
    // A fan around the first point (radial fills): points and uvs as x,y pairs.
    void AddFan(const TextureSource* texture, const float* xy, const float* uv, int points, std::uint32_t rgba);

    const std::vector<Vertex>& Vertices() const { return vertices; }
    const std::vector<std::uint16_t>& Indices() const
    {
        LayOut();
        return indices;
    }
    const std::vector<DrawCommand>& Commands() const
    {
        LayOut();
        return commands;
    }

    // ES 2 indexes with 16 bits; past that a frame is split into chunks, each
    // starting a fresh command whose indices restart from its first vertex.
    static constexpr std::uint32_t kMaxVerticesPerChunk = 65536;
    // The vertex each command's indices count from.
    const std::vector<std::uint32_t>& CommandBaseVertex() const { return baseVertex; }

private:
    // The command the next geometry joins (see above); it starts a chunk when the vertices would not fit.
    std::size_t CommandFor(const TextureSource* texture, std::uint32_t newVertices, const Bounds& box);
    // Geometry of count quads (or a fan of count points) from vertex first of its chunk, drawn by command.
    struct Piece {
        std::uint32_t command;
        std::uint32_t first;
        std::uint32_t count;
        bool fan;
        Bounds box;
        std::uint32_t next; // the command's next piece, or kNoPiece
    };
    static constexpr std::uint32_t kNoPiece = 0xffffffffu;
    void AddPiece(std::size_t command, std::uint32_t first, std::uint32_t count, bool fan, const Bounds& box);
    // Whether any piece of a command overlaps the box (its whole bounds may while none of its pieces do);
    // true once budget pieces have been looked at.
    bool PiecesOverlap(std::size_t command, const Bounds& box, std::size_t& budget) const;
    // Puts each command's indices together, in the order its pieces came, once per change.
    void LayOut() const;

    std::vector<Vertex> vertices;
    std::vector<Piece> pieces;
    mutable std::vector<std::uint16_t> indices;
    mutable std::vector<DrawCommand> commands; // firstIndex is set when laid out
    mutable std::vector<std::uint32_t> cursors; // scratch for laying out
    mutable bool laidOut = true;
    std::uint32_t indexTotal = 0;
    std::vector<std::uint32_t> baseVertex;
    std::vector<Bounds> bounds; // beside commands: what each covers on screen
    std::vector<std::uint32_t> firstPiece, lastPiece; // beside commands
    std::uint32_t chunkBase = 0;
    ClipRect currentClip;
};

} // namespace pandal::render
