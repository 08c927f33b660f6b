#pragma once
// A picture in a UI rectangle: a sprite tinted by a colour, optionally filled
// only in part (a bar or a clock-like wedge), optionally keeping the sprite's
// proportions inside the rectangle.
#include <cstdint>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Reflect.h"
#include "platform/ui/Rect.h"

namespace pandal {

class Sprite;

PANDAL_ENUM(ImageType, Simple, Filled, Sliced)
PANDAL_ENUM(FillMethod, Horizontal, Vertical, Radial360)

class Image : public Component {
    PANDAL_TYPE(Image)

    Ref<Sprite> sprite; // empty: a plain rectangle of colour
    Color color;
    ImageType type = ImageType::Simple; // "imageType" in content files
    FillMethod fillMethod = FillMethod::Horizontal;
    // Horizontal: 0 fills from the left, 1 from the right; vertical: 0 from the
    // bottom, 1 from the top; radial: start at 0 bottom, 1 right, 2 top, 3 left.
    std::int32_t fillOrigin = 0;
    bool fillClockwise = true;
    float fillAmount = 1.0f;
    bool preserveAspect = false;
    bool raycastTarget = true;

    void SetFillAmount(float value) { fillAmount = value; }

    // The sprite's size in canvas units (100 pixels per unit show pixel for
    // pixel); zero when there is no sprite or it covers a whole sheet of unknown size.
    Vec2 NativeSize() const;
    // fillAmount brought into 0..1 (NaN reads as 0).
    float ClampedFill() const;

    // ---- Set by the layout pass: where the picture is drawn, the aspect kept.
    const Rect& DrawRect() const { return drawRect; }
    // For a filled horizontal or vertical image: the part of DrawRect shown and
    // the matching part of the sprite, both as fractions (uv) of the whole.
    Rect FilledRect(Rect* uv) const;

    void UpdateDrawRect(const Rect& screenRect);

private:
    Rect drawRect;
};

} // namespace pandal
