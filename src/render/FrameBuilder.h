#pragma once
// Turns what the engine holds into one frame's draw list, on the CPU: the
// world (sprite renderers through each camera, ordered by sorting group,
// sorting order, then hierarchy) and then the UI (canvases in hierarchy
// order). It only reads components; it never changes game state. Its buffers
// are kept from frame to frame, so a steady frame allocates nothing.
#include <vector>

#include "render/DrawList.h"
#include "render/GlyphAtlas.h"

namespace pandal {
class Engine;
}

namespace pandal::render {

class FrameBuilder {
public:
    FrameBuilder();
    ~FrameBuilder();
    FrameBuilder(const FrameBuilder&) = delete;
    FrameBuilder& operator=(const FrameBuilder&) = delete;

    // width, height: the framebuffer in device pixels.
    void Build(Engine& engine, int width, int height);
    const DrawList& List() const { return list; }
    DrawList& List() { return list; }
    GlyphAtlas& Atlas() { return atlas; }
    // The white texel in the glyph atlas: untextured shapes share the text's batch.
    Rect WhiteUv() const;

private:
    DrawList list;
    GlyphAtlas atlas;
};

} // namespace pandal::render
