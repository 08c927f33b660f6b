#pragma once
// What a front end owns to put the engine on the screen: the CPU frame
// builder and the GL submitter, on a context the front end made current.
#include <cstdint>
#include <string>
#include <vector>

#include "render/FrameBuilder.h"
#include "render/GlApi.h"
#include "render/GlRenderer.h"
#include "render/TextureWarmer.h"

namespace pandal {
class Engine;
}

namespace pandal::render {

class Renderer {
public:
    explicit Renderer(const GlApi& gl) : gl(gl) {}

    bool Init() { return gl.Init(); }
    const std::string& Error() const { return gl.Error(); }
    // Tells the UI and the cameras the framebuffer's size; before Engine::Step.
    static void SetScreenSize(Engine& engine, int width, int height);
    // rightAfterStep: as FrameBuilder::Build's.
    void Render(Engine& engine, int width, int height, bool rightAfterStep = false);
    void ReadPixels(int width, int height, std::vector<std::uint8_t>& out) const { gl.ReadPixels(width, height, out); }
    FrameBuilder& Builder() { return builder; }
    // Puts a scene built ahead on the GPU, given a decoder (see TextureWarmer).
    TextureWarmer& Warmer() { return warmer; }
    int DrawCalls() const { return gl.DrawCallsLastFrame(); }
    // As GlRenderer's: a framebuffer that keeps its picture skips frames that would draw it again.
    void SetPictureKept(bool kept) { gl.SetPictureKept(kept); }
    void PictureLost() { gl.PictureLost(); }

private:
    FrameBuilder builder;
    GlRenderer gl;
    TextureWarmer warmer;
    unsigned sceneSerial = 0;
    unsigned framesInScene = 0;
};

} // namespace pandal::render
