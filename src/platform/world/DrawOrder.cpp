/*
 * Flattens a scene tree into a back-to-front list of sprite renderers. Visit walks depth first and
 * gives each renderer a key: one level per enclosing sorting group, outermost first, then a level
 * of its own. Sort compares the keys level by level and copies the renderers out. Keep repeats the
 * walk only after a change; otherwise it rereads the orders through pointers into the live
 * components, which it follows only while the scene's serial and versions match the last walk.
 */
#include "platform/world/DrawOrder.h"

#include <algorithm>

#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/TypeInfo.h"
#include "platform/world/SortingGroup.h"
#include "platform/world/SpriteRenderer.h"

namespace pandal {

void DrawOrder::Build(const Scene& scene) { Build(scene.Root()); }

void DrawOrder::Build(const SceneObject& root)
{
    // A direct Build thus makes the next Keep walk again; Keep records its scene only after its
    // own Build has finished.
    walked = nullptr;
    stack.clear();
    levels.clear();
    entries.clear();
    sequence = 0;
    Visit(root);
    // Entries are made in hierarchy order; their index settles full ties, so a
    // plain sort (which needs no buffer) gives a stable, repeatable order.
    for (size_t i = 0; i < entries.size(); ++i)
        entries[i].made = static_cast<std::uint32_t>(i);
    Sort();
}

void DrawOrder::Keep(const Scene& scene, unsigned sceneSerial)
{
    if (walked != &scene || walkedSerial != sceneSerial || walkedStructure != scene.StructureVersion() ||
        walkedActivity != scene.ActivityVersion()) {
        Build(scene.Root());
        walked = &scene;
        walkedSerial = sceneSerial;
        walkedStructure = scene.StructureVersion();
        walkedActivity = scene.ActivityVersion();
        return;
    }
    // The same objects and components take part: only an order may have moved.
    bool moved = false;
    // Each renderer has its own copy of its groups' levels, so a changed group order must reach
    // every copy before sorting.
    for (Level& level : levels)
        if (level.order != *level.source) {
            level.order = *level.source;
            moved = true;
        }
    if (moved)
        Sort();
}

void DrawOrder::Sort()
{
    std::sort(entries.begin(), entries.end(), [this](const Entry& a, const Entry& b) { return Before(a, b); });
    sorted.clear();
    for (const Entry& entry : entries)
        sorted.push_back(entry.renderer);
}

void DrawOrder::Visit(const SceneObject& object)
{
    if (!object.IsActiveInHierarchy())
        return;
    const std::uint32_t here = sequence++;
    bool grouped = false;
    const TypeInfo& groupType = SortingGroup::StaticType();
    // The first enabled group on an object decides; further ones add no level.
    for (const auto& component : object.Components())
        if (component->IsActiveAndEnabled() && component->IsA(groupType)) {
            const auto* group = static_cast<const SortingGroup*>(component.get());
            // The object's number keeps two groups of equal order apart, so their contents do not
            // interleave.
            stack.push_back({group->sortingOrder, here, &group->sortingOrder});
            grouped = true;
            break;
        }
    const TypeInfo& rendererType = SpriteRenderer::StaticType();
    for (const auto& component : object.Components()) {
        if (!component->IsActiveAndEnabled() || !component->IsA(rendererType))
            continue;
        auto* renderer = static_cast<const SpriteRenderer*>(component.get());
        auto first = static_cast<std::uint32_t>(levels.size());
        levels.insert(levels.end(), stack.begin(), stack.end());
        // A renderer of order 3 in a group of order 1 gets the key (1, 3) and is drawn before an
        // ungrouped one of order 2, because the first level decides.
        levels.push_back({renderer->sortingOrder, here, &renderer->sortingOrder});
        entries.push_back({renderer, first, static_cast<std::uint32_t>(stack.size() + 1), 0});
    }
    for (const auto& child : object.Children())
        Visit(*child);
    // Siblings visited next must not inherit this group.
    if (grouped)
        stack.pop_back();
}

bool DrawOrder::Before(const Entry& a, const Entry& b) const
{
    const std::uint32_t n = std::min(a.count, b.count);
    for (std::uint32_t i = 0; i < n; ++i) {
        const Level& x = levels[a.first + i];
        const Level& y = levels[b.first + i];
        if (x.order != y.order)
            return x.order < y.order;
        if (x.sequence != y.sequence)
            return x.sequence < y.sequence;
    }
    if (a.count != b.count)
        return a.count < b.count;
    // Renderers on one object with equal orders tie on every level; the one found first goes
    // behind.
    return a.made < b.made;
}

int DrawOrder::IndexOf(const SpriteRenderer* renderer) const
{
    auto it = std::find(sorted.begin(), sorted.end(), renderer);
    return it == sorted.end() ? -1 : static_cast<int>(it - sorted.begin());
}

} // namespace pandal
