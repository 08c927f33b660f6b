#include "render/FrameBuilder.h"

#include "platform/Engine.h"

namespace pandal::render {

FrameBuilder::FrameBuilder() = default;
FrameBuilder::~FrameBuilder() = default;

Rect FrameBuilder::WhiteUv() const
{
    float texel = 0.5f / static_cast<float>(atlas.Texture().width);
    return {texel, texel, 0.0f, 0.0f};
}

void FrameBuilder::Build(Engine& engine, int width, int height)
{
    (void)engine;
    (void)width;
    (void)height;
    atlas.Trim();
    list.Clear();
}

} // namespace pandal::render
