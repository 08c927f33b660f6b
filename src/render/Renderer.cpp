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

void Renderer::Render(Engine& engine, int width, int height)
{
    // A minimised window has no pixels to draw.
    if (width <= 0 || height <= 0)
        return;
    builder.Build(engine, width, height);
    gl.Draw(builder.List(), width, height, builder.ClearColor());
}

} // namespace pandal::render
