// Sections: textures and sprites; the world pass; the UI pass.
#include "render/FrameBuilder.h"

#include <cmath>
#include <iterator>

#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/SiblingPlacement.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "platform/world/Camera.h"
#include "platform/world/Sprite.h"
#include "platform/world/SpriteRenderer.h"
#include "platform/world/Texture.h"
#include "platform/world/WorldSystem.h"
#include "render/ImageGeometry.h"

namespace pandal::render {

// ---- Textures and sprites

const TextureSource* FrameBuilder::SourceOf(TextureCache& cache, const Texture& texture)
{
    // Keyed by the texture's address, so each texture has one source however often it is asked
    // for. The lambdas below hold a reference to the entry itself, which stays good because an
    // unordered_map does not move its elements when it grows, and nothing here erases from
    // sources.
    auto [it, made] = sources.try_emplace(&texture);
    TextureSource& source = it->second;
    if (made) {
        source.width = texture.width;
        source.height = texture.height;
        source.rgba = texture.pixels.empty() ? nullptr : texture.pixels.data();
        // Version 1 differs from the 0 an Uploaded entry starts with, so a texture that
        // GlRenderer::Warm has only partly filled does not pass for a current one.
        source.version = 1;
        // Decoded when first uploaded, freed once on the GPU; the cache lives as long as the engine.
        source.load = [&cache, &texture, &source] {
            if (!cache.LoadPixels(texture))
                return false;
            source.rgba = texture.pixels.data();
            return true;
        };
        // Puts the source back as it was before load, so a later upload finds rgba null and
        // decodes again.
        source.unload = [&cache, &texture, &source] {
            cache.UnloadPixels(texture);
            source.rgba = nullptr;
        };
    }
    return &source;
}

// The answer is kept, a failed one too: a sprite whose texture has no size gets a look with a null
// texture and is not asked about again. Callers may hold on to the returned reference, since
// elements of looks stay in place as the map grows.
const FrameBuilder::SpriteLook& FrameBuilder::Look(Engine& engine, const Sprite& sprite)
{
    auto found = looks.find(&sprite);
    if (found != looks.end())
        return found->second;
    SpriteLook look;
    WorldSystem* world = engine.GetSystem<WorldSystem>();
    // Only the size now: the pixels are decoded when the GL side first uploads them.
    const Texture* texture = world ? world->Textures().Describe(sprite) : nullptr;
    if (texture && texture->width > 0 && texture->height > 0) {
        look.texture = SourceOf(world->Textures(), *texture);
        float w = sprite.rectSize.x > 0 ? sprite.rectSize.x : static_cast<float>(texture->width);
        float h = sprite.rectSize.y > 0 ? sprite.rectSize.y : static_cast<float>(texture->height);
        look.width = w;
        look.height = h;
        const float tw = static_cast<float>(texture->width), th = static_cast<float>(texture->height);
        float x0 = sprite.rectPosition.x, y0 = sprite.rectPosition.y, x1 = x0 + w, y1 = y0 + h;
        // Filtering reads half a texel beyond an edge; where a neighbour on the
        // sheet lies there, stay half a texel inside so it cannot bleed in.
        if (x0 > 0)
            x0 += 0.5f;
        if (y0 > 0)
            y0 += 0.5f;
        if (x1 < tw)
            x1 -= 0.5f;
        if (y1 < th)
            y1 -= 0.5f;
        // For a sprite at x 64, 32 wide, on a sheet 256 wide, x0 is 64.5 and x1 is 95.5, so uv.x
        // is 64.5 / 256 and uv.width is 31 / 256. look.width stays 32: the sampled area shrinks,
        // not the drawn size.
        look.uv = {x0 / tw, y0 / th, (x1 - x0) / tw, (y1 - y0) / th};
    }
    return looks.emplace(&sprite, look).first->second;
}

// ---- The world pass

void FrameBuilder::BuildWorld(Engine& engine, float width, float height)
{
    WorldSystem* world = engine.GetSystem<WorldSystem>();
    Scene* scene = engine.CurrentScene();
    if (!world || !scene)
        return;
    world->CamerasInDrawOrder(cameras);
    if (cameras.empty())
        return;
    order.Keep(*scene, engine.SceneSerial());
    const Vec2 screen{width, height};
    const Rect white = atlas.WhiteUv();
    bool first = true;
    for (Camera* camera : cameras) {
        if (camera->clearBackground) {
            const Color& c = camera->backgroundColor;
            // Only the first camera can set the clear colour. If it does not clear, the black that
            // Build put there stays, and a later camera that clears still paints a rectangle.
            if (first) {
                clear[0] = c.r;
                clear[1] = c.g;
                clear[2] = c.b;
                clear[3] = 1.0f;
            } else {
                // A later camera that clears paints over the ones before it.
                list.AddRect(&atlas.Texture(), {0, 0, width, height}, white, PackColor(c.r, c.g, c.b, 1.0f));
            }
        }
        first = false;
        const Vec2 half = camera->HalfExtents(screen);
        const Vec2 eye = camera->Position();
        // Written as a negation so that NaN is turned away along with zero, which would be a
        // divisor below.
        if (!(half.x > 0 && half.y > 0))
            continue;
        // Pixels per world unit: a view 10 units wide on 800 pixels has half.x 5 and sx 80. With
        // the eye at 0, left is -5, and a sprite edge at 1 lands on pixel (1 + 5) * 80 = 480.
        const float sx = width / (2.0f * half.x), sy = height / (2.0f * half.y);
        const float left = eye.x - half.x, bottom = eye.y - half.y;
        const auto& renderers = order.Renderers();
        SiblingPlacement placement;
        // New places hold null pointers, so their first sprite is looked up. When the order
        // shifts, a place that meets another sprite is looked up again: a stale pair costs a map
        // search, not a wrong picture.
        lastLooks.resize(renderers.size());
        for (std::size_t i = 0; i < renderers.size(); ++i) {
            const SpriteRenderer* renderer = renderers[i];
            const Sprite* sprite = renderer->sprite.Get();
            if (!sprite)
                continue;
            // The same place in the order mostly draws the same sprite as last frame.
            auto& last = lastLooks[i];
            if (last.first != sprite)
                last = {sprite, &Look(engine, *sprite)};
            const SpriteLook& look = *last.second;
            if (!look.texture || !(sprite->pixelsPerUnit > 0))
                continue;
            const SceneObject& object = renderer->Owner();
            Vec2 at, scale;
            placement.Of(object, at, scale);
            const float w = look.width / sprite->pixelsPerUnit * scale.x;
            const float h = look.height / sprite->pixelsPerUnit * scale.y;
            // The pivot is a fraction of the size: 64 pixels at 32 pixels per unit and scale 1.5
            // make w 3, and a pivot of 0.5 puts the left edge 1.5 units left of the object.
            const float x0 = at.x - sprite->pivot.x * w, y0 = at.y - sprite->pivot.y * h;
            Rect s{(x0 - left) * sx, (y0 - bottom) * sy, w * sx, h * sy};
            // Off screen: skip it (negative sizes come from negative scales).
            float minX = std::fmin(s.x, s.x + s.width), maxX = std::fmax(s.x, s.x + s.width);
            float minY = std::fmin(s.y, s.y + s.height), maxY = std::fmax(s.y, s.y + s.height);
            if (maxX < 0 || maxY < 0 || minX > width || minY > height)
                continue;
            Rect uv = look.uv;
            if (renderer->flipX) {
                // Starting at the far edge with a negative width mirrors the picture within the
                // same rectangle: x 0.25 and width 0.5 become 0.75 and -0.5.
                uv.x += uv.width;
                uv.width = -uv.width;
            }
            if (renderer->flipY) {
                uv.y += uv.height;
                uv.height = -uv.height;
            }
            const Color& c = renderer->color;
            list.AddRect(look.texture, s, uv, PackColor(c.r, c.g, c.b, c.a));
        }
    }
}

// ---- The UI pass

void FrameBuilder::AddImage(Engine& engine, const Image& image, float alpha)
{
    const pandal::Rect& r = image.DrawRect();
    if (!(r.width > 0 && r.height > 0))
        return;
    const Color& c = image.color;
    const std::uint32_t rgba = PackColor(c.r, c.g, c.b, c.a * alpha);
    // Without a sprite the image is a rectangle in its own colour, drawn from the white part of
    // the atlas.
    const TextureSource* texture = &atlas.Texture();
    Rect uv = atlas.WhiteUv();
    if (const Sprite* sprite = image.sprite.Get()) {
        const SpriteLook& look = Look(engine, *sprite);
        // A picture that cannot be loaded is not drawn (the cache has said why, once).
        if (!look.texture)
            return;
        texture = look.texture;
        uv = look.uv;
    }
    ImageShape shape;
    const Sprite* sprite = image.sprite.Get();
    if (image.type == ImageType::Sliced && sprite) {
        const SpriteLook& look = Look(engine, *sprite);
        const float px[4] = {sprite->borderLeft, sprite->borderBottom, sprite->borderRight, sprite->borderTop};
        // With no border above zero, a sliced image keeps the default shape. The size check guards
        // the divisions below.
        if (look.width > 0 && look.height > 0 && (px[0] > 0 || px[1] > 0 || px[2] > 0 || px[3] > 0)) {
            // At 100 pixels per unit a sprite pixel is a canvas unit, so corners
            // scale with the canvas; a 2x sheet's pixels count half.
            Vec2 scale{1.0f, 1.0f};
            if (const auto* rect = image.GetComponent<RectTransform>())
                scale = rect->ScreenScale();
            if (sprite->pixelsPerUnit > 0.0f)
                scale = scale * (100.0f / sprite->pixelsPerUnit);
            shape.sliced = true;
            for (int i = 0; i < 4; ++i) {
                const bool across = i % 2 == 0;
                // Borders run left, bottom, right, top, so even places are horizontal. A 10 pixel
                // border at 200 pixels per unit under a screen scale of 2 comes to 10 * 2 * 0.5 =
                // 10. On a sprite 100 wide with uv.width 0.5, it takes 0.05 of the texture.
                shape.border[i] = px[i] * (across ? scale.x : scale.y);
                shape.uvBorder[i] = px[i] / (across ? look.width : look.height) * (across ? uv.width : uv.height);
            }
        }
    }
    if (image.type == ImageType::Filled) {
        shape.fillAmount = image.ClampedFill();
        switch (image.fillMethod) {
        case FillMethod::Horizontal:
            shape.fill = ImageFill::Horizontal;
            shape.fillReversed = image.fillOrigin == 1;
            break;
        case FillMethod::Vertical:
            shape.fill = ImageFill::Vertical;
            shape.fillReversed = image.fillOrigin == 1;
            break;
        case FillMethod::Radial360: {
            shape.fill = ImageFill::Radial360;
            // The image counts origins from the bottom, a quarter turn each way round.
            static constexpr int kStart[4] = {2, 1, 0, 3};
            // Adding 4 before the second remainder keeps the index within 0 to 3 for negative
            // origins too: -1 becomes 3, and 5 becomes 1.
            shape.radialStart = kStart[((image.fillOrigin % 4) + 4) % 4];
            shape.clockwise = image.fillClockwise;
            break;
        }
        }
    }
    // The namespace has to be spelled out: inside this method a bare AddImage finds the member,
    // not the free function.
    render::AddImage(list, texture, {r.x, r.y, r.width, r.height}, uv, shape, rgba);
}

// The alpha is folded into the packed colour, and so into the vertices: a fading label is rebuilt
// each time that packed value changes, while one with a steady alpha can reuse its quads.
void FrameBuilder::AddText(const Text& text, float alpha)
{
    const FontFace* face = text.Face();
    if (!face || text.Glyphs().empty())
        return;
    const Color& c = text.color;
    const std::uint32_t rgba = PackColor(c.r, c.g, c.b, c.a * alpha);
    const std::uint64_t key = (static_cast<std::uint64_t>(text.HandleIndex()) << 32) | text.HandleGeneration();
    TextQuads& quads = texts[key];
    quads.usedInFrame = frame;
    if (!quads.complete || quads.glyphsVersion != text.GlyphsVersion() || quads.rgba != rgba || quads.face != face ||
        quads.atlasGeneration != atlas.Generation()) {
        quads.vertices.clear();
        quads.complete = true;
        for (const Glyph& g : text.Glyphs()) {
            const BakedGlyph* baked = atlas.Find(*face, g.codepoint, g.size);
            // A glyph the atlas cannot give is left out for now. The others are still drawn, and
            // complete stays false so that the next draw builds the label again even if nothing
            // else about it has changed.
            if (!baked) {
                quads.complete = false;
                continue;
            }
            if (baked->empty)
                continue;
            // Whole-pixel pens keep the baked coverage sharp.
            const float x = std::round(g.x) + baked->x0, y = std::round(g.y) + baked->y0;
            const float x1 = x + (baked->x1 - baked->x0), y1 = y + (baked->y1 - baked->y0);
            const Rect& t = baked->uv;
            // The corners go round the quad in order. The count given to AddQuads relies on
            // exactly four vertices per glyph.
            quads.vertices.push_back({x, y, t.x, t.y, rgba});
            quads.vertices.push_back({x1, y, t.x + t.width, t.y, rgba});
            quads.vertices.push_back({x1, y1, t.x + t.width, t.y + t.height, rgba});
            quads.vertices.push_back({x, y1, t.x, t.y + t.height, rgba});
        }
        if (!quads.vertices.empty())
            quads.box = DrawList::BoundsOf(quads.vertices.data(), quads.vertices.size());
        quads.glyphsVersion = text.GlyphsVersion();
        quads.rgba = rgba;
        quads.face = face;
        quads.atlasGeneration = atlas.Generation();
    }
    list.AddQuads(&atlas.Texture(), quads.vertices.data(), quads.vertices.size() / 4, &quads.box);
}

// At frame 1200 a label last drawn at frame 600 goes and one last drawn at 601 stays. Build counts
// the frame up before calling this, so a label last drawn in frame 1 is 599 frames old at the
// first sweep and is kept until the second.
void FrameBuilder::ForgetUnusedTexts()
{
    constexpr std::uint64_t kKeepFrames = 600;
    if (frame % kKeepFrames != 0)
        return;
    for (auto it = texts.begin(); it != texts.end();)
        it = frame - it->second.usedInFrame >= kKeepFrames ? texts.erase(it) : std::next(it);
}

void FrameBuilder::Build(Engine& engine, int width, int height, bool rightAfterStep)
{
    // Comes before AddText compares generations, so if trimming changes the atlas's generation,
    // the labels notice within this frame.
    atlas.Trim();
    list.Clear();
    ++frame;
    ForgetUnusedTexts();
    clear[0] = clear[1] = clear[2] = 0.0f;
    clear[3] = 1.0f;
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    BuildWorld(engine, w, h);

    UiSystem* ui = engine.GetSystem<UiSystem>();
    if (!ui)
        return;
    // The lists are good until the end of the frame that made them; the frame
    // has ended (objects may be gone), so bring them up to date first.
    if (rightAfterStep)
        ui->UpdateLayoutAfterStep();
    else
        ui->UpdateLayout();
    for (const UiElement& element : ui->Elements()) {
        const float alpha = element.panel.alpha;
        if (!(alpha > 0.0f) || (!element.image && !element.text))
            continue;
        if (element.clipped) {
            const pandal::Rect& c = element.clip;
            // Rounded outwards so that partly covered pixels stay: x 10.3 with width 5.2 ends at
            // 15.5, which gives 10 to 16, a width of 6.
            int x0 = static_cast<int>(std::floor(c.x)), y0 = static_cast<int>(std::floor(c.y));
            int x1 = static_cast<int>(std::ceil(c.x + c.width)), y1 = static_cast<int>(std::ceil(c.y + c.height));
            if (x1 <= x0 || y1 <= y0)
                continue;
            list.SetClip({x0, y0, x1 - x0, y1 - y0});
        } else {
            list.SetClip({});
        }
        if (element.image)
            AddImage(engine, *element.image, alpha);
        if (element.text)
            AddText(*element.text, alpha);
    }
    list.SetClip({});
}

} // namespace pandal::render
