/*
 * Checks what a GL renderer puts on the screen without a GPU. A table of lambdas stands in for the
 * GL calls and writes to one global state, from which DrawElements records what would be seen. The
 * frame tests build a DrawList, empty the counters and records, call Draw, and compare the records
 * with what Expected works out from the same list, so a saved call passes and a wrong picture
 * fails. The later tests cover textures uploaded ahead of their draw and an engine whose next
 * scene is warmed through a scripted decoder. The state outlives a test, so each test resets it
 * before making its renderer.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/Engine.h"
#include "platform/LoadError.h"
#include "platform/Log.h"
#include "platform/world/Texture.h"
#include "render/GlRenderer.h"
#include "render/Renderer.h"

namespace pandal::render {
namespace {

// A context that keeps only what a draw reads: the bound texture's pixels, the
// scissor, the buffers' bytes and the attribute offset. Each draw records what
// it would put on the screen, so calls the renderer leaves out must not matter.
struct FakeGl {
    struct Draw {
        // Compared by address, not by content, so two images count as different only if their
        // pixels sit in different arrays.
        const std::uint8_t* pixels = nullptr;
        bool scissor = false;
        // Left at its default while the scissor is off, so a stale rectangle from an earlier
        // command cannot make two equal draws differ.
        ClipRect clip;
        std::vector<std::uint8_t> vertices; // the bytes of each vertex its indices name
        bool operator==(const Draw&) const = default;
    };
    std::map<GLuint, std::vector<std::uint8_t>> buffers;
    // Holds the caller's pointers and copies nothing, so the pixel arrays must outlive the
    // comparison of the draws.
    std::map<GLuint, const std::uint8_t*> textures;
    // Filled by DeleteTextures alone. GenBuffers can draw from it too, which does no harm because
    // buffers and textures are kept in separate maps.
    std::vector<GLuint> freeNames;
    GLuint nextName = 1;
    GLuint arrayBuffer = 0, elementBuffer = 0, texture = 0;
    bool scissor = false;
    ClipRect clip;
    std::uintptr_t positionOffset = 0;
    std::map<std::string, int> calls;
    std::vector<Draw> draws;
};
// Global because the lambdas below capture nothing and have no other way to reach the state.
FakeGl fake;

GlApi FakeApi()
{
    GlApi gl;
    gl.ActiveTexture = [](GLenum) {};
    gl.AttachShader = [](GLuint, GLuint) {};
    gl.BindAttribLocation = [](GLuint, GLuint, const GLchar*) {};
    gl.BindBuffer = [](GLenum target, GLuint name) {
        (target == GL_ARRAY_BUFFER ? fake.arrayBuffer : fake.elementBuffer) = name;
    };
    gl.BindTexture = [](GLenum, GLuint name) {
        ++fake.calls["BindTexture"];
        fake.texture = name;
    };
    gl.BlendFunc = [](GLenum, GLenum) {};
    gl.BufferData = [](GLenum target, GLsizeiptr size, const void*, GLenum) {
        // Only reserves storage and ignores the data argument. The filler stays wherever
        // BufferSubData has not written, so drawing bytes that were never sent shows up as a
        // mismatch against the list.
        fake.buffers[target == GL_ARRAY_BUFFER ? fake.arrayBuffer : fake.elementBuffer].assign(size, 0xcd);
    };
    gl.BufferSubData = [](GLenum target, GLintptr offset, GLsizeiptr size, const void* data) {
        ++fake.calls[target == GL_ARRAY_BUFFER ? "vertices sent" : "indices sent"];
        fake.calls[target == GL_ARRAY_BUFFER ? "vertex bytes" : "index bytes"] += static_cast<int>(size);
        auto& bytes = fake.buffers[target == GL_ARRAY_BUFFER ? fake.arrayBuffer : fake.elementBuffer];
        // A failed assertion returns from the lambda, so the copy below never writes past the end
        // of the buffer.
        ASSERT_LE(static_cast<size_t>(offset + size), bytes.size());
        std::memcpy(bytes.data() + offset, data, size);
    };
    gl.Clear = [](GLbitfield) { ++fake.calls["Clear"]; };
    gl.ClearColor = [](GLfloat, GLfloat, GLfloat, GLfloat) { ++fake.calls["ClearColor"]; };
    gl.CompileShader = [](GLuint) {};
    gl.CreateProgram = []() -> GLuint { return 1; };
    gl.CreateShader = [](GLenum) -> GLuint { return 1; };
    gl.DeleteBuffers = [](GLsizei, const GLuint*) {};
    gl.DeleteProgram = [](GLuint) {};
    gl.DeleteShader = [](GLuint) {};
    gl.DeleteTextures = [](GLsizei n, const GLuint* names) {
        for (GLsizei i = 0; i < n; ++i) {
            // GL rebinds texture 0 when the bound texture is deleted. Keeping that rule matters
            // because the freed name is handed out again: a renderer that still believed the name
            // bound would skip a bind it needs.
            if (fake.texture == names[i])
                fake.texture = 0;
            fake.textures.erase(names[i]);
            fake.freeNames.push_back(names[i]);
        }
    };
    gl.Disable = [](GLenum cap) {
        if (cap == GL_SCISSOR_TEST)
            fake.scissor = false;
    };
    gl.DrawElements = [](GLenum, GLsizei count, GLenum, const void* offset) {
        // A name without an image gives null pixels here, which match no texture the tests expect.
        FakeGl::Draw d{fake.textures[fake.texture], fake.scissor, fake.scissor ? fake.clip : ClipRect{}, {}};
        const auto& indices = fake.buffers[fake.elementBuffer];
        const auto& vertices = fake.buffers[fake.arrayBuffer];
        for (GLsizei i = 0; i < count; ++i) {
            std::uint16_t index = 0;
            // The offset is a byte position in the element buffer, not a real pointer, and an
            // index takes two bytes: with offset 12, i = 3 reads bytes 18 and 19.
            std::memcpy(&index, indices.data() + reinterpret_cast<std::uintptr_t>(offset) + 2 * i, 2);
            // The attribute offset acts as the base vertex: when it is 4 * sizeof(Vertex), index 1
            // names the sixth vertex in the buffer.
            const std::uint8_t* v = vertices.data() + fake.positionOffset + index * sizeof(Vertex);
            d.vertices.insert(d.vertices.end(), v, v + sizeof(Vertex));
        }
        fake.draws.push_back(d);
    };
    gl.Enable = [](GLenum cap) {
        if (cap == GL_SCISSOR_TEST)
            fake.scissor = true;
    };
    gl.EnableVertexAttribArray = [](GLuint) {};
    // Buffers and textures share one counter that starts at 1, so 0 is never handed out and keeps
    // its meaning of nothing bound.
    gl.GenBuffers = gl.GenTextures = [](GLsizei n, GLuint* names) {
        for (GLsizei i = 0; i < n; ++i) {
            if (fake.freeNames.empty()) {
                names[i] = fake.nextName++;
            } else {
                names[i] = fake.freeNames.back(); // a freed name comes back, as drivers do
                fake.freeNames.pop_back();
            }
        }
    };
    // Answers 1 to whatever is asked, which reads as success for the compile and link status, so
    // Init can pass without a real shader compiler.
    gl.GetProgramiv = gl.GetShaderiv = [](GLuint, GLenum, GLint* value) { *value = 1; };
    gl.GetUniformLocation = [](GLuint, const GLchar*) -> GLint { return 0; };
    gl.LinkProgram = [](GLuint) {};
    gl.PixelStorei = [](GLenum, GLint) {};
    gl.Scissor = [](GLint x, GLint y, GLsizei w, GLsizei h) { fake.clip = {x, y, w, h}; };
    gl.ShaderSource = [](GLuint, GLsizei, const GLchar* const*, const GLint*) {};
    gl.TexImage2D = [](GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum, const void* pixels) {
        ++fake.calls["TexImage2D"];
        if (fake.texture) // the default texture draws nothing here
            fake.textures[fake.texture] = static_cast<const std::uint8_t*>(pixels);
    };
    gl.TexParameteri = [](GLenum, GLenum, GLint) {};
    gl.Uniform1i = [](GLint, GLint) {};
    gl.UniformMatrix4fv = [](GLint, GLsizei, GLboolean, const GLfloat*) { ++fake.calls["UniformMatrix4fv"]; };
    gl.UseProgram = [](GLuint) {};
    // Attribute 0 is taken to lie at the start of Vertex, so its offset is also where the whole
    // vertex begins. The other attributes' offsets are ignored.
    gl.VertexAttribPointer = [](GLuint index, GLint, GLenum, GLboolean, GLsizei, const void* offset) {
        if (index == 0)
            fake.positionOffset = reinterpret_cast<std::uintptr_t>(offset);
    };
    gl.Viewport = [](GLint, GLint, GLsizei, GLsizei) { ++fake.calls["Viewport"]; };
    return gl;
}

// What each command of the list should draw.
std::vector<FakeGl::Draw> Expected(const DrawList& list)
{
    std::vector<FakeGl::Draw> out;
    for (size_t i = 0; i < list.Commands().size(); ++i) {
        const DrawCommand& c = list.Commands()[i];
        // One record per command, in list order, so commands that are merged, split, reordered or
        // left out fail the comparison.
        FakeGl::Draw d{c.texture->rgba, c.clip.Enabled(), c.clip.Enabled() ? c.clip : ClipRect{}, {}};
        for (std::uint32_t k = 0; k < c.indexCount; ++k) {
            // Indices count from their command's base vertex: base 4 and index 2 name vertex 6.
            // Resolving them to vertex bytes leaves the renderer free to lay out its buffers as it
            // likes.
            const Vertex& v = list.Vertices()[list.CommandBaseVertex()[i] + list.Indices()[c.firstIndex + k]];
            const auto* bytes = reinterpret_cast<const std::uint8_t*>(&v);
            d.vertices.insert(d.vertices.end(), bytes, bytes + sizeof v);
        }
        out.push_back(d);
    }
    return out;
}

// The frames run in order on one renderer, and the calls expected of a frame depend on what the
// earlier ones left bound, uploaded and set. Moving or inserting a frame changes the counts of
// those after it.
TEST(GlRenderer, FramesDrawWhatTheirListsSayWhateverTheLastFrameLeftSet)
{
    fake = {};
    const std::uint8_t red[4] = {255, 0, 0, 255}, green[4] = {0, 255, 0, 255}, blue[4] = {0, 0, 255, 255};
    TextureSource a, b, c;
    for (auto [texture, pixels] : {std::pair{&a, red}, std::pair{&b, green}, std::pair{&c, blue}}) {
        texture->width = texture->height = 1;
        texture->rgba = pixels;
    }
    const ClipRect none, box{1, 2, 30, 40}, other{5, 6, 7, 8};
    struct Quad {
        const TextureSource* texture;
        ClipRect clip;
        std::uint32_t rgba;
    };
    struct Frame {
        const char* name;
        std::vector<Quad> quads;
        int width = 100;
        const TextureSource* forget = nullptr; // let go of before the frame
        std::map<std::string, int> calls;      // calls expected in the frame, by name
    };
    // The first frame draws a, b, a but uploads only two textures. It leaves a bound, so the
    // repeat needs no bind for its first quad and two for the switches to b and back, hence 2 and
    // not 3.
    const Frame frames[] = {
        {"first", {{&a, none, ~0u}, {&b, box, ~0u}, {&a, other, ~0u}},
         100, nullptr, {{"vertices sent", 1}, {"indices sent", 1}, {"Viewport", 1}, {"UniformMatrix4fv", 1},
                        {"ClearColor", 1}, {"TexImage2D", 2}}},
        {"the same again: only the clear and the draws", {{&a, none, ~0u}, {&b, box, ~0u}, {&a, other, ~0u}},
         100, nullptr, {{"vertices sent", 0}, {"indices sent", 0}, {"Viewport", 0}, {"UniformMatrix4fv", 0},
                        {"ClearColor", 0}, {"BindTexture", 2}, {"Clear", 1}}},
        {"a colour changes: the vertices go, the indices stay", {{&a, none, ~0u}, {&b, box, 0x80ffffffu}, {&a, other, ~0u}},
         100, nullptr, {{"vertices sent", 1}, {"indices sent", 0}}},
        {"a new size", {{&a, none, ~0u}}, 200, nullptr, {{"Viewport", 1}, {"UniformMatrix4fv", 1}}},
        {"the bound texture let go; the next takes its name", {{&c, box, ~0u}, {&b, none, ~0u}}, 200, &a,
         {{"TexImage2D", 1}}},
    };
    const GlApi gl = FakeApi();
    GlRenderer renderer(gl);
    ASSERT_TRUE(renderer.Init());
    const float clear[4] = {0.1f, 0.2f, 0.3f, 1.0f};
    DrawList list;
    for (const Frame& f : frames) {
        SCOPED_TRACE(f.name);
        // The frame before left a bound, so letting it go frees the bound name and c receives that
        // same name. If the renderer still took the name as bound, c's upload would go to texture
        // 0 and its draw would show no pixels. Only c uploads, as b is still there from the first
        // frame.
        if (f.forget)
            renderer.Forget(f.forget);
        list.Clear();
        for (const Quad& q : f.quads) {
            list.SetClip(q.clip);
            list.AddRect(q.texture, {0, 0, 10, 10}, {0, 0, 1, 1}, q.rgba);
        }
        // Emptied after Forget and the building of the list, so the counts and records belong to
        // this Draw alone.
        fake.calls.clear();
        fake.draws.clear();
        renderer.Draw(list, f.width, 50, clear);
        EXPECT_EQ(fake.draws, Expected(list));
        // Only the calls a frame names are checked. One that was not made reads as 0, since the
        // map adds a zero entry for a missing key.
        for (const auto& [call, count] : f.calls)
            EXPECT_EQ(fake.calls[call], count) << call;
    }
}

// On a framebuffer that keeps its picture, a frame that would draw the same
// picture makes no GL call; anything the picture shows that changes (the
// geometry, a command, a texture's pixels, the size, the clear colour) or a
// picture lost draws the frame whole again. Of the geometry, only the bytes
// that changed are sent.
TEST(GlRenderer, AKeptPictureStandsUntilAnythingItShowsChanges)
{
    fake = {};
    // The last array holds the same bytes as red at another address. Pointing a texture at it must
    // still cause a draw, so a change of pointer counts as a change of pixels.
    std::uint8_t red[4] = {255, 0, 0, 255}, green[4] = {0, 255, 0, 255}, moved[4] = {255, 0, 0, 255};
    TextureSource a, b;
    a.rgba = red;
    b.rgba = green;
    for (TextureSource* t : {&a, &b})
        t->width = t->height = 1;
    struct Quad {
        const TextureSource* texture;
        ClipRect clip;
        std::uint32_t rgba = ~0u;
    };
    std::vector<Quad> quads = {{&a, {}}, {&b, {}}, {&a, {1, 2, 3, 4}}, {&b, {}}};
    int width = 100;
    float clear[4] = {0, 0, 0, 1};
    const GlApi gl = FakeApi();
    GlRenderer renderer(gl);
    ASSERT_TRUE(renderer.Init());
    // Frames may be skipped only while this is on; the last case turns it off and expects an
    // unchanged list to be drawn again.
    renderer.SetPictureKept(true);
    struct Frame {
        const char* name;
        std::function<void()> change;
        bool drawn;
        int vertexBytes = -1; // the most sent this frame (and some if more than 0), when it matters
    };
    // One rectangle is four vertices. With four quads in the list, sending them all for one
    // changed colour would be four times this limit and fail.
    const auto quadBytes = static_cast<int>(4 * sizeof(Vertex));
    // Changes add up, each starting from the state the one before left. The second unchanged frame
    // has to follow the version bump directly: it shows that the new version was remembered and
    // does not cause a draw every time.
    const Frame frames[] = {
        {"the first", [] {}, true},
        {"the same", [] {}, false},
        {"a texture's pixels change", [&] { ++a.version; }, true, 0},
        {"the same after", [] {}, false},
        {"a texture's pixels move", [&] { a.rgba = moved; }, true, 0},
        {"a new size", [&] { width = 120; }, true, 0},
        {"a new clear colour", [&] { clear[0] = 0.5f; }, true, 0},
        {"the picture lost", [&] { renderer.PictureLost(); }, true, 0},
        {"a clip changes, nothing else", [&] { quads[2].clip = {5, 6, 7, 8}; }, true, 0},
        {"a quad takes the other texture", [&] { quads[3].texture = &a; }, true, 0},
        {"a texture let go", [&] { renderer.Forget(&b); }, true, 0},
        {"the middle quad's colour: only its bytes go", [&] { quads[1].rgba = 0x80ffffffu; }, true, quadBytes},
        {"a quad more at the end: only its bytes go", [&] { quads.push_back({&b, {}}); }, true, quadBytes},
        {"the last quad gone: nothing to send", [&] { quads.pop_back(); }, true, 0},
        {"the same, not kept", [&] { renderer.SetPictureKept(false); }, true, 0},
    };
    DrawList list;
    for (const Frame& f : frames) {
        SCOPED_TRACE(f.name);
        // Runs before the list is rebuilt, so changes to the quads reach this frame's geometry and
        // not the next one's.
        f.change();
        list.Clear();
        for (const Quad& q : quads) {
            list.SetClip(q.clip);
            list.AddRect(q.texture, {0, 0, 10, 10}, {0, 0, 1, 1}, q.rgba);
        }
        fake.calls.clear();
        fake.draws.clear();
        renderer.Draw(list, width, 50, clear);
        if (f.drawn) {
            EXPECT_EQ(fake.calls["Clear"], 1);
            EXPECT_EQ(fake.draws, Expected(list));
        } else {
            EXPECT_TRUE(fake.draws.empty());
            int calls = 0;
            for (const auto& [call, count] : fake.calls)
                calls += count;
            EXPECT_EQ(calls, 0);
        }
        // With a limit of 0 the two checks together demand that no vertex bytes go out; with one
        // quad's worth they demand some, but no more than that. The default of -1 skips both.
        if (f.vertexBytes >= 0) {
            EXPECT_LE(fake.calls["vertex bytes"], f.vertexBytes);
            EXPECT_EQ(fake.calls["vertex bytes"] > 0, f.vertexBytes > 0);
        }
    }
}

// A picture put on the GPU ahead of its draw: whole, the draw uploads nothing
// and it stays while kept; in part, the draw uploads it all from its pixels;
// one whose pixels cannot be had leaves nothing behind.
TEST(GlRenderer, TexturesWarmedAheadDrawWithoutUploadAndStayWhileKept)
{
    fake = {};
    // Two arrays, so that the address in a draw tells where its image came from: the load callback
    // or the fill that ran ahead of the draw.
    const std::uint8_t file[4] = {1, 2, 3, 255}, browser[4] = {9, 9, 9, 255};
    struct Picture {
        TextureSource source;
        int loads = 0;
    };
    Picture pictures[3];
    for (Picture& p : pictures) {
        p.source.width = p.source.height = 1;
        p.source.version = 1;
        // The capture refers to the array element itself and outlives the loop, so the pictures
        // must stay where they are while the renderer can call it.
        p.source.load = [&p, &file] {
            ++p.loads;
            p.source.rgba = file;
            return true;
        };
        // Clears the source's pointer but not the array, so the address recorded by an upload can
        // still be compared after the unload.
        p.source.unload = [&p] { p.source.rgba = nullptr; };
    }
    auto& [whole, part, lost] = pictures;
    const GlApi gl = FakeApi();
    GlRenderer renderer(gl);
    ASSERT_TRUE(renderer.Init());
    const float clear[4] = {0, 0, 0, 1};
    DrawList list;
    auto draw = [&](const TextureSource* texture) {
        list.Clear();
        // With null the list is empty, but Draw still runs, which lets a frame pass for the
        // textures that are not in use.
        if (texture)
            list.AddRect(texture, {0, 0, 10, 10}, {0, 0, 1, 1}, ~0u);
        fake.calls.clear();
        fake.draws.clear();
        renderer.Draw(list, 100, 50, clear);
    };
    auto fill = [&](GlRenderer::Filled filled) {
        // The result is captured by value because the parameter is gone by the time Warm calls the
        // inner lambda.
        return [&, filled] {
            // Writes to whichever texture is bound, so the image lands in the right place only if
            // Warm binds the picture's own texture before calling this.
            fake.textures[fake.texture] = browser;
            return filled;
        };
    };
    draw(nullptr);
    EXPECT_TRUE(renderer.Warm(&whole.source, fill(GlRenderer::Filled::Whole)));
    EXPECT_TRUE(renderer.Warm(&part.source, fill(GlRenderer::Filled::Part)));
    // A picture that is only partly in does not count as being on the GPU, so the caller is told
    // that there is nothing to keep.
    EXPECT_FALSE(renderer.Keep(&part.source));
    // Taken after the partial picture, which still holds its name, so the comparison below
    // concerns the refused one alone.
    const std::size_t names = fake.textures.size();
    EXPECT_FALSE(renderer.Warm(&lost.source, fill(GlRenderer::Filled::Nothing)));
    EXPECT_FALSE(renderer.Keep(&lost.source));
    EXPECT_EQ(fake.textures.size(), names) << "the refused one's name is let go";

    // Drawn from what the fill put there: no upload, and the load callback is never run.
    draw(&whole.source);
    EXPECT_EQ(fake.calls["TexImage2D"], 0);
    EXPECT_EQ(whole.loads, 0);
    ASSERT_EQ(fake.draws.size(), 1u);
    EXPECT_EQ(fake.draws[0].pixels, browser);
    // The partial image is not trusted: the draw loads the source and uploads it once, replacing
    // what the fill wrote.
    draw(&part.source);
    EXPECT_EQ(fake.calls["TexImage2D"], 1);
    ASSERT_EQ(fake.draws.size(), 1u);
    EXPECT_EQ(fake.draws[0].pixels, file);

    // Kept through a settling scene's sweep; let go by the next once no longer kept.
    for (int i = 0; i < 40; ++i) {
        // Forty frames pass without drawing the picture, more than the 30 the sweep allows, so
        // only the Keep in each frame can save it.
        draw(nullptr);
        EXPECT_TRUE(renderer.Keep(&whole.source));
    }
    renderer.ForgetUnused(30);
    EXPECT_TRUE(renderer.Keep(&whole.source));
    // The Keep just above restarts the count, so these frames bring the picture to exactly 30
    // unused, which is already enough for the sweep to take it.
    for (int i = 0; i < 30; ++i)
        draw(nullptr);
    renderer.ForgetUnused(30);
    EXPECT_FALSE(renderer.Keep(&whole.source));
    draw(&whole.source);
    EXPECT_EQ(whole.loads, 1) << "drawn again, it comes back from its pixels";
}

// The renderer puts the pictures of a scene built ahead on the GPU while
// another runs, asking the decoder again until the whole is in; once that
// scene is shown, what the decoder still holds of them goes.
TEST(TextureWarmer, TheSceneBuiltAheadGoesUpInPartsAndTheDecodersLeftoversGoWithTheChange)
{
    fake = {};
    Log::SetEcho(false);
    Engine engine;
    engine.AddContentDir(PANDAL_CONTENT_DIR);
    std::vector<LoadError> errors;
    ASSERT_TRUE(engine.LoadContent(PANDAL_FIXTURE_CONTENT_DIR, errors));
    engine.NewEmptyScene("title");
    // Follows a fixed script and logs each call: not ready at first and ready from then on, one
    // partial upload and then a whole one.
    struct Decoder final : TextureWarmer::Decoder {
        std::vector<std::string> said;
        bool decoded = false;
        int parts = 2;
        bool Ready(const Texture& texture, const std::string&) override
        {
            said.push_back("ready " + texture.file);
            // Returns the old value while setting the flag, so the first call gives false and
            // later ones true.
            return std::exchange(decoded, true);
        }
        GlRenderer::Filled Upload(const Texture& texture) override
        {
            said.push_back("upload " + texture.file);
            // Counts down from 2: the first upload leaves 1 and reports a part, the second leaves
            // 0 and reports the whole.
            return --parts > 0 ? GlRenderer::Filled::Part : GlRenderer::Filled::Whole;
        }
        void Drop(const Texture& texture) override { said.push_back("drop " + texture.file); }
    };
    auto owned = std::make_unique<Decoder>();
    // Moving the unique_ptr hands over ownership but leaves the object in place, so this reference
    // stays good for as long as the renderer holds the decoder.
    const Decoder& decoder = *owned;
    const GlApi gl = FakeApi();
    Renderer renderer(gl);
    ASSERT_TRUE(renderer.Init());
    renderer.Warmer().SetDecoder(std::move(owned));
    renderer.Render(engine, 100, 50);
    EXPECT_TRUE(decoder.said.empty()) << "nothing built ahead yet";

    engine.PrepareScene("render");
    // At one step a frame the script takes three frames: not ready, a part, the whole. The two
    // left over show that nothing more is asked once the whole is in.
    for (int i = 0; i < 5; ++i)
        renderer.Render(engine, 100, 50);
    // Asked again each time: one part a frame on a slow machine, more on a fast one, the same words.
    const std::vector<std::string> warmed = {"ready swatch.png", "ready swatch.png", "upload swatch.png",
                                             "ready swatch.png", "upload swatch.png"};
    EXPECT_EQ(decoder.said, warmed);

    ASSERT_TRUE(engine.LoadSceneNow("render", errors));
    renderer.Render(engine, 100, 50);
    // The log is never emptied, so the drop must be the only new entry: showing the scene asks for
    // no further decoding or upload.
    std::vector<std::string> shown = warmed;
    shown.push_back("drop swatch.png");
    EXPECT_EQ(decoder.said, shown);
}

} // namespace
} // namespace pandal::render
