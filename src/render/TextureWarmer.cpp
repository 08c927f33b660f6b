#include "render/TextureWarmer.h"

#include <algorithm>
#include <chrono>

#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/world/Sprite.h"
#include "platform/world/SpriteRenderer.h"
#include "platform/world/TextureCache.h"
#include "platform/world/WorldSystem.h"
#include "render/FrameBuilder.h"
#include "render/GlRenderer.h"

namespace pandal::render {

namespace {
constexpr std::chrono::microseconds kBudget{2000};
}

void TextureWarmer::Collect(const SceneObject& object, bool hidden, TextureCache& cache, FrameBuilder& builder)
{
    hidden = hidden || !object.IsActiveSelf();
    for (const auto& component : object.Components()) {
        // The world's pictures even where hidden: the saved game shows one of
        // its maps. A hidden panel may never open; its pictures come on first draw.
        const Sprite* sprite = nullptr;
        if (const auto* renderer = dynamic_cast<const SpriteRenderer*>(component.get()))
            sprite = renderer->sprite.Get();
        else if (const auto* image = dynamic_cast<const Image*>(component.get()); image && !hidden)
            sprite = image->sprite.Get();
        const Texture* texture = sprite ? cache.Describe(*sprite) : nullptr;
        if (!texture || texture->width <= 0 || texture->height <= 0)
            continue;
        if (std::none_of(wanted.begin(), wanted.end(), [&](const Wanted& w) { return w.texture == texture; }))
            wanted.push_back({texture, builder.SourceOf(cache, *texture), {}, false, false});
    }
    for (const auto& child : object.Children())
        Collect(*child, hidden, cache, builder);
}

void TextureWarmer::Step(Engine& engine, FrameBuilder& builder, GlRenderer& gl)
{
    // Most frames have no scene built ahead: they stop here, before a look-up of a system.
    const SceneObject* prepared = decoder ? engine.PreparedScene() : nullptr;
    WorldSystem* world = prepared ? engine.GetSystem<WorldSystem>() : nullptr;
    if (!world) {
        Clear();
        return;
    }
    if (prepared != scene) {
        Clear();
        scene = prepared;
        Collect(*prepared, false, world->Textures(), builder);
    }
    // Bands while the frame's few milliseconds last, at least one: a slow phone gets one a frame.
    const auto start = std::chrono::steady_clock::now();
    const auto spent = [&] { return std::chrono::steady_clock::now() - start >= kBudget; };
    bool uploaded = false, begunNow = false;
    for (Wanted& w : wanted) {
        if (w.refused || gl.Keep(w.source) || (uploaded && spent()))
            continue;
        if (w.path.empty())
            w.path = engine.FindContentFile("art/" + w.texture->file);
        if (w.path.empty()) {
            w.refused = true;
            continue;
        }
        // The browser decodes beside the frame, but asking costs too: one new picture a frame.
        if (!w.begun && begunNow)
            continue;
        begunNow = begunNow || !w.begun;
        w.begun = true;
        if (!decoder->Ready(*w.texture, w.path))
            continue;
        // A picture the browser cannot decode is left to the first draw, which says why.
        do {
            uploaded = true;
            w.refused = !gl.Warm(w.source, [&] { return decoder->Upload(*w.texture); });
        } while (!w.refused && !gl.Keep(w.source) && !spent() && decoder->Ready(*w.texture, w.path));
    }
}

void TextureWarmer::Clear()
{
    for (const Wanted& w : wanted)
        if (w.begun && decoder)
            decoder->Drop(*w.texture);
    scene = nullptr;
    wanted.clear();
}

} // namespace pandal::render
