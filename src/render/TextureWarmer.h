#pragma once
// The pictures of a scene built ahead (Engine::PrepareScene) put on the GPU
// while the running scene goes on, one a frame, so that scene's first frame
// has none left to decode and upload. They count as drawn until the scene
// changes; then the new scene's draws keep those it shows and the rest go
// (see GlRenderer::ForgetUnused). A big picture goes up in bands, one a frame. Only with a decoder that works away from the
// frame (the browser's): a picture decoded in the frame would stall it.
#include <memory>
#include <string>
#include <vector>

#include "render/DrawList.h"
#include "render/GlRenderer.h"

namespace pandal {
class Engine;
class SceneObject;
struct Texture;
class TextureCache;
}

namespace pandal::render {

class FrameBuilder;

class TextureWarmer {
public:
    class Decoder {
    public:
        virtual ~Decoder() = default;
        // Starts decoding the picture's file unless it has; true once Upload may be called.
        virtual bool Ready(const Texture& texture, const std::string& path) = 0;
        // Puts the next part of the decoded picture into the bound texture (a
        // few milliseconds' worth); each part goes once uploaded.
        virtual GlRenderer::Filled Upload(const Texture& texture) = 0;
        // What is left of a picture no longer wanted goes.
        virtual void Drop(const Texture& texture) = 0;
    };
    TextureWarmer() = default;
    // A new renderer (a lost context) starts its pictures anew: what this one began goes.
    ~TextureWarmer() { Clear(); }
    TextureWarmer(const TextureWarmer&) = delete;
    TextureWarmer& operator=(const TextureWarmer&) = delete;
    void SetDecoder(std::unique_ptr<Decoder> next)
    {
        Clear();
        decoder = std::move(next);
    }

    // After the frame's draw.
    void Step(Engine& engine, FrameBuilder& builder, GlRenderer& gl);

private:
    struct Wanted {
        const Texture* texture = nullptr;
        const TextureSource* source = nullptr;
        std::string path;
        bool refused = false;
        bool begun = false;
    };
    void Clear();
    void Collect(const SceneObject& object, bool hidden, TextureCache& cache, FrameBuilder& builder);

    std::unique_ptr<Decoder> decoder;
    const SceneObject* scene = nullptr;
    std::vector<Wanted> wanted;
};

} // namespace pandal::render
