#pragma once
// Submits a DrawList through OpenGL ES 2 / WebGL 1: one shader (texture times
// vertex colour), one streamed vertex and index buffer, one draw call per
// command. Textures are uploaded from their pixels on first use and again when
// their version changes; pixels that can be had again (see TextureSource) are
// let go once uploaded. The renderer owns the context's state: what it set
// stays set between frames, and of the geometry only the bytes that differ
// from the last frame's are sent (each GL call costs far more through WebGL
// than natively). On a framebuffer that keeps its picture until drawn to (a
// browser's canvas), a frame that would draw the last frame's picture again
// makes no GL call at all.
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "render/DrawList.h"
#include "render/GlApi.h"

namespace pandal::render {

class GlRenderer {
public:
    explicit GlRenderer(const GlApi& gl);
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Compiles the shader and makes the buffers; false with the reason in Error().
    bool Init();
    const std::string& Error() const { return error; }

    void Draw(const DrawList& list, int framebufferWidth, int framebufferHeight, const float (&clear)[4]);
    // The framebuffer keeps its picture between frames until drawn to: a frame
    // whose list, textures, size and clear colour are the last one's leaves it
    // standing. Not so for a swapped back buffer (a desktop window).
    void SetPictureKept(bool kept) { pictureKept = kept; }
    // The picture on the framebuffer went (the canvas was resized, the page
    // shown again): the next frame draws whole.
    void PictureLost() { pictureStands = false; }
    // Stop holding a texture whose pixels are going away.
    void Forget(const TextureSource* texture);
    // Deletes the textures whose pixels can be had again that no draw has used
    // in the last `frames` frames: they come back when drawn.
    void ForgetUnused(unsigned frames);
    // What a step of filling a texture did: nothing (its pixels cannot be
    // had), a part of it (more steps follow, one a frame), or the whole.
    enum class Filled { Nothing, Part, Whole };
    // Puts a texture on the GPU before any draw wants it, counting it as drawn
    // this frame: fill puts pixels into the bound texture (a picture the
    // browser decoded, a band a frame); without it, from its pixels as a draw
    // would. A draw before the whole is in uploads it from its pixels. False
    // when it could not be had.
    bool Warm(const TextureSource* texture, const std::function<Filled()>& fill = {});
    // Counts an uploaded, current texture as drawn this frame, so ForgetUnused
    // keeps it; false when it is not on the GPU.
    bool Keep(const TextureSource* texture);
    // The framebuffer's pixels, RGBA, row 0 at the top (as image files want them).
    void ReadPixels(int width, int height, std::vector<std::uint8_t>& out) const;
    int DrawCallsLastFrame() const { return drawCalls; }

private:
    struct Uploaded {
        GLuint name = 0;
        unsigned version = 0;
        const std::uint8_t* rgba = nullptr;
        int width = 0, height = 0;
        unsigned lastDrawn = 0; // the frame
    };
    // False when the texture's pixels cannot be had: nothing to draw with.
    bool Bind(const TextureSource* texture);
    void BindName(GLuint name);
    void SetScissor(bool on);
    // The bytes from begin to end differ from what a buffer holds (empty: none).
    struct ByteRange {
        size_t begin = 0, end = 0;
        bool Empty() const { return begin == end; }
    };
    static ByteRange Changed(const std::vector<std::uint8_t>& sent, const void* data, size_t bytes);
    // Sends what changed into the bound buffer; all of it when the buffer grows.
    void Upload(GLenum target, const void* data, size_t bytes, ByteRange changed, size_t& capacity,
                std::vector<std::uint8_t>& sent);
    // The texture on the GPU is the source's pixels as they are now.
    static bool Current(const Uploaded& up, const TextureSource& texture);
    // Every command draws what it drew last frame, with its texture as it was.
    bool SameCommands(const DrawList& list);
    void Unbound(GLuint name);

    const GlApi& gl;
    std::string error;
    GLuint program = 0;
    GLint projection = -1;
    GLuint vertexBuffer = 0, indexBuffer = 0;
    size_t vertexCapacity = 0, indexCapacity = 0;
    // What the context holds now, as this renderer last set it.
    std::vector<std::uint8_t> sentVertices, sentIndices;
    std::vector<DrawCommand> drawnCommands; // the last frame drawn, with its base vertices
    std::vector<std::uint32_t> drawnBases;
    bool pictureKept = false;
    bool pictureStands = false; // the framebuffer shows the last frame drawn
    std::uint32_t boundBase = ~0u;
    GLuint boundTexture = 0;
    bool scissor = false;
    ClipRect scissorRect;
    int viewportWidth = 0, viewportHeight = 0;
    float clearColor[4] = {-1.0f, -1.0f, -1.0f, -1.0f};
    std::unordered_map<const TextureSource*, Uploaded> textures;
    int drawCalls = 0;
    unsigned frame = 0;
};

} // namespace pandal::render
