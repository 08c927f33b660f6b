#pragma once
// The order in which the world's sprite renderers are drawn, back to front.
//
// Sorting groups nest: the renderers inside a group (on its object or below
// it) sort among themselves, and the group as a whole takes one place among
// its siblings, by the group's sortingOrder. Outside any group a renderer
// takes its place by its own sortingOrder. Equal orders fall back to
// hierarchy order (depth first, parents before children): later is drawn on
// top. Hidden objects and disabled components take no part.
//
// Build() reuses its buffers, so a steady scene sorts without allocating.
// Keep() walks the tree only when the scene, its structure or its activity
// has changed since its last walk; otherwise it reads the sorting orders
// again and sorts only when one of them moved.
#include <cstdint>
#include <vector>

namespace pandal {

class Scene;
class SceneObject;
class SpriteRenderer;

class DrawOrder {
public:
    void Build(const Scene& scene);
    void Build(const SceneObject& root);
    // sceneSerial: Engine::SceneSerial(), which tells a new scene at an old one's address.
    void Keep(const Scene& scene, unsigned sceneSerial);
    // Back to front.
    const std::vector<const SpriteRenderer*>& Renderers() const { return sorted; }
    // Place in Renderers(), or -1 when the renderer takes no part.
    int IndexOf(const SpriteRenderer* renderer) const;

private:
    struct Level {
        std::int32_t order;
        std::uint32_t sequence;      // the object's place in hierarchy order
        const std::int32_t* source;  // the group's or renderer's sortingOrder
    };
    struct Entry {
        const SpriteRenderer* renderer;
        std::uint32_t first; // into levels
        std::uint32_t count;
        std::uint32_t made; // order of discovery
    };
    void Visit(const SceneObject& object);
    bool Before(const Entry& a, const Entry& b) const;
    void Sort();

    std::vector<Level> stack;
    std::vector<Level> levels;
    std::vector<Entry> entries;
    std::vector<const SpriteRenderer*> sorted;
    std::uint32_t sequence = 0;
    // What the last walk saw, for Keep().
    const Scene* walked = nullptr;
    unsigned walkedSerial = 0;
    unsigned long long walkedStructure = 0, walkedActivity = 0;
};

} // namespace pandal
