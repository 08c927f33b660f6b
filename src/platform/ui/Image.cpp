/*
 * Works out which rectangle a picture is drawn in and how much of it shows. UpdateDrawRect must
 * run first, as it stores the rectangle that FilledRect later cuts down. Nothing here draws:
 * callers get back rectangles and fractions.
 */
#include "platform/ui/Image.h"

#include <algorithm>

#include "platform/world/Sprite.h"

namespace pandal {

PANDAL_REGISTER(Image, Component)
{
    type.Field("sprite", &Image::sprite)
        .Field("color", &Image::color)
        // "type" names the component in content files, so the field is authored as imageType.
        .Field("imageType", &Image::type)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillOrigin", &Image::fillOrigin).Range(0, 3)
        .Field("fillClockwise", &Image::fillClockwise)
        .Field("fillAmount", &Image::fillAmount).Range(0, 1)
        .Field("preserveAspect", &Image::preserveAspect)
        .Field("raycastTarget", &Image::raycastTarget)
        .Operation("SetFillAmount", &Image::SetFillAmount);
}

Vec2 Image::NativeSize() const
{
    const Sprite* s = sprite.Get();
    // Written as a negated test so that a NaN pixelsPerUnit also gives zero, as 0 does, before the
    // division.
    if (!s || !(s->pixelsPerUnit > 0.0f))
        return {};
    float perUnit = 100.0f / s->pixelsPerUnit;
    return {std::max(s->rectSize.x, 0.0f) * perUnit, std::max(s->rectSize.y, 0.0f) * perUnit};
}

float Image::ClampedFill() const { return fillAmount > 0.0f ? std::min(fillAmount, 1.0f) : 0.0f; }

void Image::UpdateDrawRect(const Rect& screenRect)
{
    // Set before the checks, so every early return leaves the picture filling the whole rectangle.
    drawRect = screenRect;
    Vec2 native = NativeSize();
    if (!preserveAspect || !(native.x > 0.0f && native.y > 0.0f) || !(screenRect.height > 0.0f))
        return;
    float spriteAspect = native.x / native.y;
    float rectAspect = screenRect.width / screenRect.height;
    // Fit inside, centred on the rectangle.
    if (spriteAspect > rectAspect) {
        // A 200 x 100 sprite in a 100 x 100 rectangle has aspect 2 against 1: h is 50, with 25
        // left free above and below.
        float h = screenRect.width / spriteAspect;
        drawRect = {screenRect.x, screenRect.y + (screenRect.height - h) * 0.5f, screenRect.width, h};
    } else {
        float w = screenRect.height * spriteAspect;
        drawRect = {screenRect.x + (screenRect.width - w) * 0.5f, screenRect.y, w, screenRect.height};
    }
}

Rect Image::FilledRect(Rect* uv) const
{
    Rect part{0.0f, 0.0f, 1.0f, 1.0f};
    // Other types and radial fills keep the full rectangle. Filling 0.25 from origin 1
    // horizontally gives x 0.75, width 0.25.
    if (type == ImageType::Filled && fillMethod != FillMethod::Radial360) {
        float f = ClampedFill();
        bool fromFar = fillOrigin == 1;
        if (fillMethod == FillMethod::Horizontal)
            part = {fromFar ? 1.0f - f : 0.0f, 0.0f, f, 1.0f};
        else
            part = {0.0f, fromFar ? 1.0f - f : 0.0f, 1.0f, f};
    }
    if (uv)
        *uv = part;
    return {drawRect.x + part.x * drawRect.width, drawRect.y + part.y * drawRect.height, part.width * drawRect.width,
            part.height * drawRect.height};
}

} // namespace pandal
