#include "render/Renderer.h"

#include "platform/Engine.h"
#include "platform/ui/UiSystem.h"

namespace pandal::render {

void Renderer::SetScreenSize(Engine& engine, int width, int height)
{
    if (width <= 0 || height <= 0)
        return;
    // The UI system holds the one screen size; the cameras read it from there.
    if (UiSystem* ui = engine.GetSystem<UiSystem>())
        ui->SetScreenSize({static_cast<float>(width), static_cast<float>(height)});
}

void Renderer::Render(Engine& engine, int width, int height, bool rightAfterStep)
{
    // A minimised window has no pixels to draw.
    if (width <= 0 || height <= 0)
        return;
    builder.Build(engine, width, height, rightAfterStep);
    gl.Draw(builder.List(), width, height, builder.ClearColor());
    warmer.Step(engine, builder, gl);
    // The last scene's pictures stay on the GPU until the new one has drawn a
    // while (it may show them too); then those it has not drawn go.
    constexpr unsigned kSettleFrames = 30;
    if (engine.SceneSerial() != sceneSerial) {
        sceneSerial = engine.SceneSerial();
        framesInScene = 0;
    }
    if (++framesInScene == kSettleFrames)
        gl.ForgetUnused(kSettleFrames);
}

} // namespace pandal::render
