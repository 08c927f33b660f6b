/*
 * Registers the sprite renderer's fields and order setter by name; sortingOrder has a sorting
 * group's range, since DrawOrder compares the two directly.
 */
#include "platform/world/SpriteRenderer.h"

namespace pandal {

PANDAL_REGISTER(SpriteRenderer, Component)
{
    type.Field("sprite", &SpriteRenderer::sprite)
        .Field("color", &SpriteRenderer::color)
        .Field("sortingOrder", &SpriteRenderer::sortingOrder).Range(-32768, 32767)
        .Field("flipX", &SpriteRenderer::flipX)
        .Field("flipY", &SpriteRenderer::flipY)
        .Operation("SetSortingOrder", &SpriteRenderer::SetSortingOrder);
}

} // namespace pandal
