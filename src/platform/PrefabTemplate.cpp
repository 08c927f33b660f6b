/*
 * Flattens a built object tree into arrays once, then replays those arrays to make copies. Make
 * records the objects, their components and each component type's field offsets, and sorts the
 * addresses with their indices. Clone creates objects and components in the recorded order, then
 * copies the fields, with Copies turning template addresses into those of the new tree. The
 * template tree must keep its shape after Make, because the arrays hold raw pointers into it.
 */
#include "platform/PrefabTemplate.h"

#include <algorithm>

#include "platform/Component.h"
#include "platform/FieldType.h"
#include "platform/SceneObject.h"
#include "platform/TypeInfo.h"

namespace pandal {

class PrefabTemplate::Copies final : public CloneMap {
public:
    Copies(const PrefabTemplate& prefab, const std::vector<Tracked*>& made) : prefab(prefab), made(made) {}

    // Finds the target by binary search and returns its counterpart in the copy. With 2 objects
    // and 3 components, the second component has index 2 + 1 = 3 and maps to made[3]. A target
    // outside the template, such as an asset, comes back unchanged.
    Tracked* Map(Tracked* target) const override
    {
        const auto& places = prefab.places;
        auto it = std::lower_bound(places.begin(), places.end(), target,
                                   [](const auto& place, const Tracked* t) { return place.first < t; });
        return it != places.end() && it->first == target ? made[it->second] : target;
    }

private:
    const PrefabTemplate& prefab;
    const std::vector<Tracked*>& made;
};

std::unique_ptr<PrefabTemplate> PrefabTemplate::Make(std::unique_ptr<SceneObject>& built)
{
    if (!built)
        return nullptr;
    std::unique_ptr<PrefabTemplate> made(new PrefabTemplate());
    PrefabTemplate& t = *made;
    // Depth first without recursion: a deep prefab must not cost stack.
    std::vector<std::pair<const SceneObject*, int>> stack{{built.get(), -1}};
    std::vector<int> levels;
    while (!stack.empty()) {
        auto [object, parent] = stack.back();
        stack.pop_back();
        int at = static_cast<int>(t.nodes.size());
        // The parent was visited earlier, so its level is already known. A root, its child and a
        // grandchild get levels 0, 1 and 2, which makes the height 2.
        levels.push_back(parent < 0 ? 0 : levels[static_cast<size_t>(parent)] + 1);
        t.height = std::max(t.height, levels.back());
        t.nodes.push_back({object, parent, static_cast<std::uint32_t>(t.parts.size()),
                           static_cast<std::uint32_t>(object->Components().size())});
        for (const auto& component : object->Components()) {
            const TypeInfo& type = component->GetType();
            // Giving up here or at a field below is harmless to the caller's object: ownership
            // moves only at the end, once nothing more can be refused.
            if (!type.CanCreate())
                return nullptr;
            auto known = std::find_if(t.fieldsByType.begin(), t.fieldsByType.end(),
                                      [&](const auto& entry) { return entry.first == &type; });
            if (known == t.fieldsByType.end()) {
                std::vector<Slot> slots;
                // Offsets are measured from the Tracked part of the component, because Clone adds
                // them to Tracked addresses too. Both sides must use the same base, or fields
                // would be read and written at the wrong place.
                auto* base = static_cast<Tracked*>(const_cast<Component*>(component.get()));
                for (const FieldInfo* field : type.AllFields()) {
                    if (!field->type->CanClone())
                        return nullptr;
                    slots.push_back({static_cast<char*>(field->Get(base)) - reinterpret_cast<char*>(base), field->type});
                }
                t.fieldsByType.emplace_back(&type, std::move(slots));
                known = t.fieldsByType.end() - 1;
            }
            t.parts.push_back({component.get(), static_cast<std::uint32_t>(known - t.fieldsByType.begin())});
        }
        const auto& children = object->Children();
        // Pushed last to first, so that the stack hands the first child back first and siblings
        // keep their order in the copy.
        for (size_t i = children.size(); i-- > 0;)
            stack.emplace_back(children[i].get(), at);
    }
    const auto nodeCount = static_cast<std::uint32_t>(t.nodes.size());
    for (std::uint32_t i = 0; i < nodeCount; ++i)
        t.places.emplace_back(t.nodes[i].object, i);
    // Components are numbered after the objects, matching the layout of the list that Clone fills.
    for (std::uint32_t i = 0; i < t.parts.size(); ++i)
        t.places.emplace_back(t.parts[i].component, nodeCount + i);
    // Map's binary search depends on this order.
    std::sort(t.places.begin(), t.places.end());
    t.root = std::move(built);
    return made;
}

PrefabTemplate::~PrefabTemplate() = default;

std::unique_ptr<SceneObject> PrefabTemplate::Clone(bool withSources) const
{
    std::vector<Tracked*> made(nodes.size() + parts.size());
    std::vector<SceneObject*> objects(nodes.size());
    std::unique_ptr<SceneObject> top;
    for (size_t i = 0; i < nodes.size(); ++i) {
        const Node& node = nodes[i];
        const SceneObject& from = *node.object;
        auto object = std::make_unique<SceneObject>(from.name);
        object->tag = from.tag;
        object->localPosition = from.localPosition;
        object->localScale = from.localScale;
        if (!from.IsActiveSelf())
            object->SetActive(false);
        for (std::uint32_t c = node.firstComponent; c < node.firstComponent + node.componentCount; ++c) {
            const Component& source = *parts[c].component;
            std::unique_ptr<Tracked> created = source.GetType().Create();
            auto* component = static_cast<Component*>(created.release());
            component->SetEnabled(source.IsEnabled());
            if (withSources) {
                component->sourceFile = source.sourceFile;
                component->sourcePath = source.sourcePath;
            }
            object->AddComponent(std::unique_ptr<Component>(component));
            // The raw pointer stays usable after ownership has gone to the object, and the field
            // pass below needs it.
            made[nodes.size() + c] = component;
        }
        objects[i] = object.get();
        made[i] = object.get();
        // A parent comes before its children in nodes, so objects already holds it here. Only the
        // root has parent -1, and it becomes the result.
        if (node.parent < 0)
            top = std::move(object);
        else
            objects[static_cast<size_t>(node.parent)]->AddChild(std::move(object), false);
    }
    // Fields once every object exists, so references can find their copies.
    Copies map(*this, made);
    for (size_t c = 0; c < parts.size(); ++c) {
        const auto* source = reinterpret_cast<const char*>(static_cast<const Tracked*>(parts[c].component));
        auto* copy = reinterpret_cast<char*>(made[nodes.size() + c]);
        for (const Slot& slot : fieldsByType[parts[c].type].second)
            slot.type->clone(copy + slot.offset, source + slot.offset, map);
    }
    return top;
}

} // namespace pandal
