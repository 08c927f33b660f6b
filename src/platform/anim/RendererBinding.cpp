/*
 * Finds a field by name and kind on an object's components, then reads or writes it through an
 * untyped pointer. The public calls go through Bind, each property with its own slot that caches
 * the component and field found.
 */
#include "platform/anim/RendererBinding.h"

#include "platform/Component.h"
#include "platform/Reflect.h"
#include "platform/world/Sprite.h"

namespace pandal {

void* RendererBinding::Bind(SceneObject& object, Slot& slot, const char* name, const void* fieldType)
{
    Component* bound = slot.component.Get();
    // The cache holds only while the component exists and belongs to this object, so one binding
    // can serve different objects in turn. A failed search leaves the slot empty, and the next
    // call searches again.
    if (!bound || &bound->Owner() != &object) {
        slot = {};
        for (const auto& component : object.Components()) {
            const FieldInfo* field = component->GetType().FindField(name);
            // The field kind must match exactly: the write below relies on the member's C++ type.
            if (field && field->type == fieldType) {
                slot.component = Ref<Component>(component.get());
                slot.field = field;
                bound = component.get();
                break;
            }
        }
    }
    // The field is stored together with the component, so a bound component implies a usable
    // field.
    return bound ? slot.field->Get(bound) : nullptr;
}

bool RendererBinding::SetSprite(SceneObject& object, Sprite* value)
{
    void* field = Bind(object, sprite, "sprite", &FieldCodec<Ref<Sprite>>::Type());
    if (!field)
        return false;
    *static_cast<Ref<Sprite>*>(field) = Ref<Sprite>(value);
    return true;
}

bool RendererBinding::GetColor(SceneObject& object, Color& out)
{
    void* field = Bind(object, color, "color", &ColorFieldType());
    if (!field)
        return false;
    out = *static_cast<Color*>(field);
    return true;
}

bool RendererBinding::SetColor(SceneObject& object, Color value)
{
    // Shares its slot with GetColor, so a read followed by a write reaches the same component.
    void* field = Bind(object, color, "color", &ColorFieldType());
    if (!field)
        return false;
    *static_cast<Color*>(field) = value;
    return true;
}

void RendererBinding::SetPosition(SceneObject& object, Vec2 value)
{
    if (void* field = Bind(object, position, "anchoredPosition", &Vec2FieldType()))
        *static_cast<Vec2*>(field) = value;
    else
        object.localPosition = value;
}

} // namespace pandal
