#pragma once
// A volunteer's icon as a template object: the task row keeps a reference to
// one. It only carries the image.
#include "platform/Component.h"
#include "platform/Reflect.h"

namespace pandal {

class Image;

class VoluenteerIcon final : public Component {
    PANDAL_TYPE(VoluenteerIcon)

    Ref<Image> icon;
};

} // namespace pandal
