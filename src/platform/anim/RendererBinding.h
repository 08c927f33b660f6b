#pragma once
// What animation writes on an object's components: the `sprite` and `color` of
// its drawing component, and the `anchoredPosition` of a UI element's
// rectangle. It binds by reflection to the first component of the object that
// has the field (a SpriteRenderer, an Image, a Text, a RectTransform), so
// animation knows no concrete type and drives world and UI objects alike.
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
    // A UI element moves its rectangle (layout places it from there); any
    // other object its local position.
    void SetPosition(SceneObject& object, Vec2 value);

private:
    struct Slot {
        Ref<Component> component;
        const FieldInfo* field = nullptr;
    };
    static void* Bind(SceneObject& object, Slot& slot, const char* name, const void* fieldType);

    Slot sprite;
    Slot color;
    Slot position;
};

} // namespace pandal
