#include "render/Renderer.h"

namespace pandal::render {

void Renderer::Render(Engine& engine, int width, int height)
{
    builder.Build(engine, width, height);
    gl.Draw(builder.List(), width, height, clearColor);
}

} // namespace pandal::render
