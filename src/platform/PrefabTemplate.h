#pragma once
// A prefab built once from its JSON, kept detached and never alive, and copied
// for each instance: copying fields through reflection costs a fraction of
// reading the JSON again. In each copy, references into the template point at
// the copy's own objects and components; references to assets stay.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace pandal {

class Component;
struct FieldType;
class SceneObject;
class Tracked;
class TypeInfo;

class PrefabTemplate {
public:
    // Takes the built object when every field on it can be copied; otherwise
    // leaves it with the caller and returns null.
    static std::unique_ptr<PrefabTemplate> Make(std::unique_ptr<SceneObject>& built);
    ~PrefabTemplate();
    PrefabTemplate(const PrefabTemplate&) = delete;
    PrefabTemplate& operator=(const PrefabTemplate&) = delete;

    // A detached copy, not yet alive, as the loader would have built it; withSources
    // also says where in the content each component was written (for reports on content).
    std::unique_ptr<SceneObject> Clone(bool withSources = false) const;
    // The built object copies are made from, never alive.
    const SceneObject& Root() const { return *root; }
    // How many levels of objects lie below the top one.
    int Height() const { return height; }

private:
    PrefabTemplate() = default;
    class Copies;

    struct Node {
        const SceneObject* object;
        int parent; // index into nodes; -1 for the root
        std::uint32_t firstComponent, componentCount;
    };
    struct Part {
        const Component* component;
        std::uint32_t type; // index into fieldsByType
    };

    std::unique_ptr<SceneObject> root;
    int height = 0;
    std::vector<Node> nodes;  // depth first: a parent before its children, children in order
    std::vector<Part> parts;  // the nodes' components, node by node
    // Template objects then components, by address, with their place in a copy's
    // list of made objects (nodes first, then parts).
    std::vector<std::pair<const Tracked*, std::uint32_t>> places;
    // Each component type's fields, as offsets from the object: the same in every
    // object of one type, so a copy skips the accessors.
    struct Slot {
        std::ptrdiff_t offset;
        const FieldType* type;
    };
    std::vector<std::pair<const TypeInfo*, std::vector<Slot>>> fieldsByType;
};

} // namespace pandal
