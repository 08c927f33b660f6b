#pragma once
// Turns what the engine holds into one frame's draw list, on the CPU: first
// the world (sprite renderers through each camera, lowest depth first, in the
// world's draw order: sorting groups, sorting order, hierarchy), then the UI
// (canvases in order, each element's image and text, clipped by the masks
// above it, faded by its panel groups). It reads components and never changes
// game state. Buffers are kept from frame to frame, so a steady frame
// allocates nothing.
//
// Textures are looked up once per sprite and kept: sprites and pictures live
// for the whole run. A picture's pixels are decoded only when the GL side
// uploads it and freed after (see TextureSource).
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "render/DrawList.h"
#include "render/GlyphAtlas.h"
#include "platform/world/DrawOrder.h"

namespace pandal {
class Camera;
class Engine;
class FontFace;
class Image;
class Sprite;
class Text;
struct Texture;
class TextureCache;
struct UiElement;
}

namespace pandal::render {

class FrameBuilder {
public:
    // width, height: the framebuffer in device pixels. rightAfterStep: nothing
    // but Engine::Step has run since the last draw, so the step's layout may stand.
    void Build(Engine& engine, int width, int height, bool rightAfterStep = false);

    const DrawList& List() const { return list; }
    GlyphAtlas& Atlas() { return atlas; }
    // The first camera's background (or black without a camera): what the frame is cleared to.
    const float (&ClearColor() const)[4] { return clear; }
    // The one source a picture is drawn from, made on first ask (also for pictures not drawn yet).
    const TextureSource* SourceOf(TextureCache& cache, const Texture& texture);

private:
    struct SpriteLook {
        const TextureSource* texture = nullptr; // null: the picture cannot be loaded
        Rect uv;
        float width = 0, height = 0; // pixels of the sprite's rectangle
    };
    const SpriteLook& Look(Engine& engine, const Sprite& sprite);

    void BuildWorld(Engine& engine, float width, float height);
    void AddImage(Engine& engine, const Image& image, float alpha);
    void AddText(const Text& text, float alpha);
    // Sweeps out labels not drawn lately, now and then.
    void ForgetUnusedTexts();

    // A label's glyph quads as last built: most labels stay the same from frame
    // to frame, so they are built again only when their glyphs, colour or the
    // atlas change.
    struct TextQuads {
        std::uint32_t glyphsVersion = 0;
        std::uint32_t rgba = 0;
        const FontFace* face = nullptr;
        unsigned atlasGeneration = 0;
        bool complete = false; // every glyph found in the atlas: none left to bake next frame
        std::uint64_t usedInFrame = 0;
        std::vector<Vertex> vertices;
        DrawList::Bounds box{}; // of the vertices
    };

    DrawList list;
    GlyphAtlas atlas;
    DrawOrder order;
    std::vector<Camera*> cameras;
    std::unordered_map<const Sprite*, SpriteLook> looks;
    // Beside the draw order: the sprite each place drew last frame and its look (a node in looks).
    std::vector<std::pair<const Sprite*, const SpriteLook*>> lastLooks;
    std::unordered_map<const Texture*, TextureSource> sources;
    // By the label's handle (slot and generation), so a new label where an old one was starts afresh.
    std::unordered_map<std::uint64_t, TextQuads> texts;
    std::uint64_t frame = 0;
    float clear[4] = {0, 0, 0, 1};
};

} // namespace pandal::render
