#pragma once
// What animation writes on an object's drawing component: its `sprite` and its
// `color`. It binds by reflection to the first component of the object that has
// the field (a SpriteRenderer, an Image, a Text), so animation knows no concrete
// drawing type and drives world and UI objects alike.
#include "platform/Handle.h"
#include "platform/Math.h"

namespace pandal {

class Component;
class SceneObject;
class Sprite;
struct FieldInfo;

class RendererBinding {
public:
    // False when no component of the object has a sprite field.
    bool SetSprite(SceneObject& object, Sprite* sprite);
    // False when no component of the object has a colour field.
    bool GetColor(SceneObject& object, Color& out);
    bool SetColor(SceneObject& object, Color value);

private:
    struct Slot {
        Ref<Component> component;
        const FieldInfo* field = nullptr;
    };
    static void* Bind(SceneObject& object, Slot& slot, const char* name, const void* fieldType);

    Slot sprite;
    Slot color;
};

} // namespace pandal
