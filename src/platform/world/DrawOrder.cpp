#include "platform/world/DrawOrder.h"

#include <algorithm>

#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/world/SortingGroup.h"
#include "platform/world/SpriteRenderer.h"

namespace pandal {

void DrawOrder::Build(const Scene& scene) { Build(scene.Root()); }

void DrawOrder::Build(const SceneObject& root)
{
    stack.clear();
    levels.clear();
    entries.clear();
    sorted.clear();
    sequence = 0;
    Visit(root);
    std::stable_sort(entries.begin(), entries.end(), [this](const Entry& a, const Entry& b) { return Before(a, b); });
    for (const Entry& entry : entries)
        sorted.push_back(entry.renderer);
}

void DrawOrder::Visit(const SceneObject& object)
{
    if (!object.IsActiveInHierarchy())
        return;
    const std::uint32_t here = sequence++;
    bool grouped = false;
    for (const auto& component : object.Components())
        if (auto* group = dynamic_cast<const SortingGroup*>(component.get()); group && group->IsActiveAndEnabled()) {
            stack.push_back({group->sortingOrder, here});
            grouped = true;
            break;
        }
    for (const auto& component : object.Components()) {
        auto* renderer = dynamic_cast<const SpriteRenderer*>(component.get());
        if (!renderer || !renderer->IsActiveAndEnabled())
            continue;
        auto first = static_cast<std::uint32_t>(levels.size());
        levels.insert(levels.end(), stack.begin(), stack.end());
        levels.push_back({renderer->sortingOrder, here});
        entries.push_back({renderer, first, static_cast<std::uint32_t>(stack.size() + 1)});
    }
    for (const auto& child : object.Children())
        Visit(*child);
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
    return a.count < b.count;
}

int DrawOrder::IndexOf(const SpriteRenderer* renderer) const
{
    auto it = std::find(sorted.begin(), sorted.end(), renderer);
    return it == sorted.end() ? -1 : static_cast<int>(it - sorted.begin());
}

} // namespace pandal
