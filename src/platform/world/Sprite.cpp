/*
 * Registers the sprite's fields with their limits. SpriteSheet finds them by these names through
 * FindField, so renaming one here makes sheets that use the old name fail with an unknown field
 * error.
 */
#include "platform/world/Sprite.h"

namespace pandal {

PANDAL_REGISTER(Sprite, Asset)
{
    type.Field("image", &Sprite::image)
        .Field("rectPosition", &Sprite::rectPosition).Range(0, 16384)
        .Field("rectSize", &Sprite::rectSize).Range(0, 16384)
        .Field("pivot", &Sprite::pivot).Range(-1, 2)
        .Field("pixelsPerUnit", &Sprite::pixelsPerUnit).Positive(1e4)
        .Field("borderLeft", &Sprite::borderLeft).Range(0, 16384)
        .Field("borderBottom", &Sprite::borderBottom).Range(0, 16384)
        .Field("borderRight", &Sprite::borderRight).Range(0, 16384)
        .Field("borderTop", &Sprite::borderTop).Range(0, 16384);
}

} // namespace pandal
