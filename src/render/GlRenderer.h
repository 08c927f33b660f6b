#pragma once
// Submits a DrawList through OpenGL ES 2 / WebGL 1: one shader (texture times
// vertex colour), one streamed vertex and index buffer, one draw call per
// command. Textures are uploaded from their pixels on first use and again when
// their version changes; pixels that can be had again (see TextureSource) are
// let go once uploaded. The renderer owns the context's state: what it set
// stays set between frames, and geometry like the last frame's is not sent
// again (each GL call costs far more through WebGL than natively).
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
    // Sends the bytes into the bound buffer unless it holds them already.
    void Upload(GLenum target, const void* data, size_t bytes, size_t& capacity, std::vector<std::uint8_t>& sent);
    void Unbound(GLuint name);

    const GlApi& gl;
    std::string error;
    GLuint program = 0;
    GLint projection = -1;
    GLuint vertexBuffer = 0, indexBuffer = 0;
    size_t vertexCapacity = 0, indexCapacity = 0;
    // What the context holds now, as this renderer last set it.
    std::vector<std::uint8_t> sentVertices, sentIndices;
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
