#include "platform/world/Sprite.h"

namespace pandal {

PANDAL_REGISTER(Sprite, Asset)
{
    type.Field("image", &Sprite::image)
        .Field("rectPosition", &Sprite::rectPosition)
        .Field("rectSize", &Sprite::rectSize)
        .Field("pivot", &Sprite::pivot)
        .Field("pixelsPerUnit", &Sprite::pixelsPerUnit)
        .Field("borderLeft", &Sprite::borderLeft)
        .Field("borderBottom", &Sprite::borderBottom)
        .Field("borderRight", &Sprite::borderRight)
        .Field("borderTop", &Sprite::borderTop);
}

} // namespace pandal
