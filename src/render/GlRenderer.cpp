/*
 * Draws a list of textured triangles while keeping a copy of the GL state and geometry it last
 * sent, so that each frame sends only differences. Init has to succeed before anything can be
 * drawn. Draw compares the new geometry with the sent copies, returns early if the kept picture
 * would come out the same, and otherwise uploads the changed bytes and walks the commands, with
 * Bind fetching pixels as needed. Warm and Keep work on the same texture table between draws, and
 * ForgetUnused empties it by the frame counter that Draw advances. Those copies must follow every
 * GL call that changes what they mirror.
 */
#include "render/GlRenderer.h"

#include <cstddef>
#include <algorithm>
#include <cstring>

namespace pandal::render {
namespace {

// No #version line: GLSL ES 1.00 on ES 2 and WebGL 1, GLSL 1.10 on desktop GL 2.1.
const char* const kVertexShader = R"(
attribute vec2 aPosition;
attribute vec2 aUv;
attribute vec4 aColor;
uniform mat4 uProjection;
varying vec2 vUv;
varying vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
}
)";

// ES fragment shaders have no default float precision, hence the guarded line. A white texel
// leaves the vertex colour as it is, which is how plain rectangles are drawn with this same
// shader.
const char* const kFragmentShader = R"(
#ifdef GL_ES
precision mediump float;
#endif
uniform sampler2D uTexture;
varying vec2 vUv;
varying vec4 vColor;
void main() {
    gl_FragColor = texture2D(uTexture, vUv) * vColor;
}
)";

// Init ties these numbers to the shader's names, and Draw sets its pointers by them, so the two
// must agree.
enum Attribute : GLuint { kPosition = 0, kUv = 1, kColor = 2 };

} // namespace

// Keeps a reference only: the GlApi must outlive the renderer, whose destructor still calls
// through it.
GlRenderer::GlRenderer(const GlApi& gl) : gl(gl) {}

GlRenderer::~GlRenderer()
{
    if (!program)
        return;
    // The source pointers are not followed here, so the sources may already be gone. An entry
    // whose pixels never loaded has name 0.
    for (auto& [source, uploaded] : textures)
        if (uploaded.name)
            gl.DeleteTextures(1, &uploaded.name);
    gl.DeleteBuffers(1, &vertexBuffer);
    gl.DeleteBuffers(1, &indexBuffer);
    gl.DeleteProgram(program);
}

bool GlRenderer::Init()
{
    // Returns 0 on failure, with the reason in error. The log starts zeroed, so it is a valid
    // string even if GL writes nothing.
    auto compile = [&](GLenum kind, const char* source) -> GLuint {
        GLuint shader = gl.CreateShader(kind);
        gl.ShaderSource(shader, 1, &source, nullptr);
        gl.CompileShader(shader);
        GLint ok = 0;
        gl.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
        if (!ok) {
            char log[512] = {};
            gl.GetShaderInfoLog(shader, sizeof log, nullptr, log);
            error = std::string("shader does not compile: ") + log;
            gl.DeleteShader(shader);
            return 0;
        }
        return shader;
    };
    GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader);
    GLuint fs = vs ? compile(GL_FRAGMENT_SHADER, kFragmentShader) : 0;
    if (!vs || !fs) {
        if (vs)
            gl.DeleteShader(vs);
        return false;
    }
    program = gl.CreateProgram();
    gl.AttachShader(program, vs);
    gl.AttachShader(program, fs);
    // Attribute locations take effect at the next link, so they are bound before LinkProgram.
    gl.BindAttribLocation(program, kPosition, "aPosition");
    gl.BindAttribLocation(program, kUv, "aUv");
    gl.BindAttribLocation(program, kColor, "aColor");
    gl.LinkProgram(program);
    // Attached shaders are only marked here; GL frees them along with the program.
    gl.DeleteShader(vs);
    gl.DeleteShader(fs);
    GLint linked = 0;
    gl.GetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        char log[512] = {};
        gl.GetProgramInfoLog(program, sizeof log, nullptr, log);
        error = std::string("shader does not link: ") + log;
        return false;
    }
    projection = gl.GetUniformLocation(program, "uProjection");
    gl.UseProgram(program);
    // A uniform is set on the program in use, so UseProgram comes first. Unit 0 is the one made
    // active below.
    gl.Uniform1i(gl.GetUniformLocation(program, "uTexture"), 0);
    gl.GenBuffers(1, &vertexBuffer);
    gl.GenBuffers(1, &indexBuffer);
    // Nothing else draws on this context: the state every draw wants is set once.
    gl.Enable(GL_BLEND);
    gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl.ActiveTexture(GL_TEXTURE0);
    // Both buffers stay bound from here on: Upload writes to whatever is bound to its target, and
    // the attribute pointers set in Draw refer to the bound vertex buffer.
    gl.BindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    gl.EnableVertexAttribArray(kPosition);
    gl.EnableVertexAttribArray(kUv);
    gl.EnableVertexAttribArray(kColor);
    return true;
}

void GlRenderer::BindName(GLuint name)
{
    if (name != boundTexture)
        gl.BindTexture(GL_TEXTURE_2D, name);
    boundTexture = name;
}

// Must follow each deletion. Otherwise BindName would take a reused name for one already bound and
// skip the call, and the pixels would not reach the new texture.
void GlRenderer::Unbound(GLuint name)
{
    // GL unbinds a deleted texture; a new one may get its name.
    if (name == boundTexture)
        boundTexture = 0;
}

void GlRenderer::SetScissor(bool on)
{
    if (on == scissor)
        return;
    if (on)
        gl.Enable(GL_SCISSOR_TEST);
    else
        gl.Disable(GL_SCISSOR_TEST);
    scissor = on;
}

// Finds one span that covers every difference, equal bytes in between included. With 100 bytes on
// both sides that differ at 20 and 41, the result is 20 to 42.
GlRenderer::ByteRange GlRenderer::Changed(const std::vector<std::uint8_t>& sent, const void* data, size_t bytes)
{
    // Eight bytes at a time: this reads the whole frame's geometry every frame.
    const auto* now = static_cast<const std::uint8_t*>(data);
    const std::uint8_t* was = sent.data();
    auto word = [](const std::uint8_t* at) {
        std::uint64_t w;
        std::memcpy(&w, at, sizeof w);
        return w;
    };
    const size_t common = std::min(sent.size(), bytes);
    size_t begin = 0;
    while (begin + 8 <= common && word(was + begin) == word(now + begin))
        begin += 8;
    while (begin < common && was[begin] == now[begin])
        ++begin;
    // When everything in common is equal, a longer list sends just its tail. A shorter one gives
    // an empty range although the sizes differ, which is why Draw compares the sizes as well.
    if (begin == common)
        return bytes > common ? ByteRange{common, bytes} : ByteRange{};
    size_t end = bytes;
    // The tails line up only when the lengths are equal; otherwise all from begin onwards is sent.
    if (bytes == sent.size()) {
        while (end >= begin + 8 && word(was + end - 8) == word(now + end - 8))
            end -= 8;
        while (end > begin && was[end - 1] == now[end - 1])
            --end;
    }
    return {begin, end};
}

void GlRenderer::Upload(GLenum target, const void* data, size_t bytes, ByteRange changed, size_t& capacity,
                        std::vector<std::uint8_t>& sent)
{
    const auto* from = static_cast<const std::uint8_t*>(data);
    if (bytes > capacity) {
        // Room to spare, so that a slowly growing list does not reallocate each frame: 1000 bytes
        // reserve 1500. BufferData drops the old contents, so the whole range has to be sent
        // again.
        capacity = bytes * 3 / 2;
        gl.BufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
        changed = {0, bytes};
    }
    // What lies past the end stays in the buffer unread: no draw names it.
    sent.resize(bytes);
    if (changed.Empty())
        return;
    gl.BufferSubData(target, static_cast<GLintptr>(changed.begin), static_cast<GLsizeiptr>(changed.end - changed.begin),
                     from + changed.begin);
    // Keeps the copy equal to the buffer. If this were missed, the next Changed would compare
    // against bytes the buffer does not hold.
    std::memcpy(sent.data() + changed.begin, from + changed.begin, changed.end - changed.begin);
}

// For a source without unload, a different pixel pointer counts as a change even under the same
// version.
bool GlRenderer::Current(const Uploaded& up, const TextureSource& texture)
{
    // Pixels let go after their upload leave rgba null: that is no change.
    return up.name != 0 && up.version == texture.version && up.width == texture.width &&
           up.height == texture.height && (texture.unload || up.rgba == texture.rgba);
}

// The entry is made before the pixels are known to exist, so a failed load leaves one with name 0,
// and the next Bind tries load again. A successful load has to set rgba on this same source,
// because the upload reads it from there.
bool GlRenderer::Bind(const TextureSource* texture)
{
    Uploaded& up = textures[texture];
    up.lastDrawn = frame;
    const bool fresh = up.name == 0;
    const bool changed = !Current(up, *texture);
    if (changed && !texture->rgba && !(texture->load && texture->load()))
        return false;
    if (fresh)
        gl.GenTextures(1, &up.name);
    BindName(up.name);
    if (changed) {
        GLint filter = texture->smooth ? GL_LINEAR : GL_NEAREST;
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        // Non-power-of-two sizes need clamping and no mipmaps in ES 2 and WebGL 1.
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
        gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, texture->width, texture->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                      texture->rgba);
        // Recorded before unload runs, since unload may clear rgba.
        up.version = texture->version;
        up.rgba = texture->rgba;
        up.width = texture->width;
        up.height = texture->height;
        if (texture->unload)
            texture->unload();
    }
    return true;
}

// The table goes by address: a source destroyed without this call would leave its entry to be
// found by a new source at the same place.
void GlRenderer::Forget(const TextureSource* texture)
{
    auto it = textures.find(texture);
    if (it == textures.end())
        return;
    if (program) {
        gl.DeleteTextures(1, &it->second.name);
        Unbound(it->second.name);
    }
    textures.erase(it);
}

// Follows each source pointer to see whether it has load, so the sources must still be alive. With
// frames 60, a texture last drawn in frame 100 goes at frame 160. The unsigned subtraction also
// holds when the counter wraps.
void GlRenderer::ForgetUnused(unsigned frames)
{
    for (auto it = textures.begin(); it != textures.end();) {
        if (it->first->load && frame - it->second.lastDrawn >= frames) {
            if (program && it->second.name) {
                gl.DeleteTextures(1, &it->second.name);
                Unbound(it->second.name);
            }
            it = textures.erase(it);
        } else {
            ++it;
        }
    }
}

// With fill, it is called once per step until Keep finds the texture whole. A step that returns
// Part gives true but leaves the version unrecorded, so the next call comes back here and fills
// further into the same GL texture.
bool GlRenderer::Warm(const TextureSource* texture, const std::function<Filled()>& fill)
{
    if (!program || !texture)
        return false;
    if (Keep(texture))
        return true;
    if (!fill)
        return Bind(texture);
    Uploaded& up = textures[texture];
    up.lastDrawn = frame;
    const bool fresh = up.name == 0;
    if (fresh)
        gl.GenTextures(1, &up.name);
    BindName(up.name);
    if (fresh) {
        const GLint filter = texture->smooth ? GL_LINEAR : GL_NEAREST;
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    const Filled filled = fill();
    if (filled == Filled::Nothing) {
        // Forget erases the entry, so up must not be used after this.
        Forget(texture);
        return false;
    }
    // Until the whole is in, the version stays unmatched: a draw uploads it all itself.
    if (filled == Filled::Whole) {
        up.version = texture->version;
        up.rgba = texture->rgba;
        up.width = texture->width;
        up.height = texture->height;
    }
    return true;
}

// False for a texture that is only partly filled as well, which is what makes Warm go on with it.
bool GlRenderer::Keep(const TextureSource* texture)
{
    auto it = textures.find(texture);
    if (it == textures.end() || !it->second.name)
        return false;
    // A texture still being filled is kept too, or the sweep could delete it between two of its parts.
    it->second.lastDrawn = frame;
    return it->second.version == texture->version && it->second.width == texture->width &&
           it->second.height == texture->height;
}

// Commands drawn as Draw skips them: nothing to draw, or nothing to draw with.
namespace {
// Shared by Draw and SameCommands so that both pass over the same commands. A skipped command may
// have no texture entry, and without this check it would make every frame look changed.
bool Drawable(const DrawCommand& command)
{
    return command.indexCount != 0 && command.texture && (command.texture->rgba || command.texture->load);
}
} // namespace

bool GlRenderer::SameCommands(const DrawList& list)
{
    if (list.Commands() != drawnCommands || list.CommandBaseVertex() != drawnBases)
        return false;
    for (const DrawCommand& command : drawnCommands) {
        if (!Drawable(command))
            continue;
        auto it = textures.find(command.texture);
        if (it == textures.end() || !Current(it->second, *command.texture))
            return false;
        // The sweep goes by lastDrawn, so a picture left standing has to keep its textures fresh
        // here.
        it->second.lastDrawn = frame; // still on the screen
    }
    return true;
}

void GlRenderer::Draw(const DrawList& list, int width, int height, const float (&clear)[4])
{
    ++frame;
    const auto& vertices = list.Vertices();
    const auto& indices = list.Indices();
    const size_t vertexBytes = vertices.size() * sizeof(Vertex), indexBytes = indices.size() * sizeof(std::uint16_t);
    const ByteRange vertexChange = Changed(sentVertices, vertices.data(), vertexBytes);
    const ByteRange indexChange = Changed(sentIndices, indices.data(), indexBytes);
    // Both ranges can be empty for a shortened list, so the sizes are checked too. SameCommands
    // comes last, being the check that walks the commands and marks their textures as drawn.
    if (pictureKept && pictureStands && program && width == viewportWidth && height == viewportHeight &&
        std::memcmp(clear, clearColor, sizeof clearColor) == 0 && vertexChange.Empty() && indexChange.Empty() &&
        vertexBytes == sentVertices.size() && indexBytes == sentIndices.size() && SameCommands(list)) {
        drawCalls = 0;
        return;
    }
    drawCalls = 0;
    pictureStands = true;
    drawnCommands = list.Commands();
    drawnBases = list.CommandBaseVertex();
    // Clear obeys the scissor test, so a clip left from the last frame would leave part of the old
    // picture standing.
    SetScissor(false);
    if (width != viewportWidth || height != viewportHeight) {
        gl.Viewport(0, 0, width, height);
        if (program) {
            // Screen pixels, origin bottom-left, to clip space.
            const float w = static_cast<float>(width), h = static_cast<float>(height);
            // Stored column by column. At a width of 800, x 0 goes to -1, 400 to 0 and 800 to 1.
            const float ortho[16] = {2.0f / w, 0, 0, 0, 0, 2.0f / h, 0, 0, 0, 0, -1, 0, -1, -1, 0, 1};
            gl.UniformMatrix4fv(projection, 1, GL_FALSE, ortho);
        }
        viewportWidth = width;
        viewportHeight = height;
    }
    if (std::memcmp(clear, clearColor, sizeof clearColor) != 0) {
        gl.ClearColor(clear[0], clear[1], clear[2], clear[3]);
        std::memcpy(clearColor, clear, sizeof clearColor);
    }
    gl.Clear(GL_COLOR_BUFFER_BIT);
    // Nothing is uploaded on this path, so the sent copies still match the buffers.
    if (list.Commands().empty() || !program)
        return;

    Upload(GL_ARRAY_BUFFER, vertices.data(), vertexBytes, vertexChange, vertexCapacity, sentVertices);
    Upload(GL_ELEMENT_ARRAY_BUFFER, indices.data(), indexBytes, indexChange, indexCapacity, sentIndices);

    const auto& commands = list.Commands();
    for (size_t i = 0; i < commands.size(); ++i) {
        const DrawCommand& command = commands[i];
        if (!Drawable(command))
            continue;
        std::uint32_t base = list.CommandBaseVertex()[i];
        // Indices have 16 bits and count from the command's base vertex. boundBase starts at a
        // value no ordinary base has, so the first command sets the pointers.
        if (base != boundBase) {
            // ES 2 has no base-vertex draws: move the attribute pointers instead.
            auto at = [&](size_t offset) {
                return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(base * sizeof(Vertex) + offset));
            };
            gl.VertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), at(offsetof(Vertex, x)));
            gl.VertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), at(offsetof(Vertex, u)));
            gl.VertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), at(offsetof(Vertex, rgba)));
            boundBase = base;
        }
        SetScissor(command.clip.Enabled());
        // The rectangle is compared only while the test is on. Turning the test off leaves GL's
        // rectangle alone, so the same clip need not be sent again later.
        if (scissor && !(command.clip == scissorRect)) {
            gl.Scissor(command.clip.x, command.clip.y, command.clip.width, command.clip.height);
            scissorRect = command.clip;
        }
        if (!Bind(command.texture))
            continue;
        // The offset is in bytes, two for each index: firstIndex 6 starts at byte 12.
        gl.DrawElements(GL_TRIANGLES, static_cast<GLsizei>(command.indexCount), GL_UNSIGNED_SHORT,
                        reinterpret_cast<const void*>(static_cast<std::uintptr_t>(command.firstIndex * 2)));
        ++drawCalls;
    }
}

void GlRenderer::ReadPixels(int width, int height, std::vector<std::uint8_t>& out) const
{
    out.assign(static_cast<size_t>(width) * height * 4, 0);
    gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl.ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    // GL reads bottom row first; image files start at the top.
    const size_t stride = static_cast<size_t>(width) * 4;
    std::vector<std::uint8_t> row(stride);
    // Swaps rows from the outside in. With a height of 3, rows 0 and 2 change places and the
    // middle one stays.
    for (int y = 0; y < height / 2; ++y) {
        std::uint8_t* a = &out[y * stride];
        std::uint8_t* b = &out[(height - 1 - y) * stride];
        std::memcpy(row.data(), a, stride);
        std::memcpy(a, b, stride);
        std::memcpy(b, row.data(), stride);
    }
}

} // namespace pandal::render
