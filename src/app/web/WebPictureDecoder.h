#pragma once
// Pictures decoded by the browser beside the frame (createImageBitmap) and
// uploaded straight from there, a band a frame: the title puts the saved
// festival's pictures on the GPU without a long frame, and their pixels never
// enter the game's memory.
#include "render/TextureWarmer.h"

namespace pandal {

class WebPictureDecoder final : public render::TextureWarmer::Decoder {
public:
    bool Ready(const Texture& texture, const std::string& path) override;
    render::GlRenderer::Filled Upload(const Texture& texture) override;
    void Drop(const Texture& texture) override;
};

} // namespace pandal
