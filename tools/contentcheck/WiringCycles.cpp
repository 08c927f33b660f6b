#include "WiringCycles.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "core/TGameEvent.h"
#include "core/TGameEventListener.h"
#include "platform/Component.h"
#include "platform/ResponseList.h"
#include "platform/SceneObject.h"
#include "platform/ui/Button.h"

namespace pandal {

namespace {

// A button or an event; an edge is a response that presses or raises another.
struct Edge {
    const Tracked* to;
    const ResponseEntry* entry;
};
// Nodes in the order the scene lists them, so the report reads the same every run.
struct Graph {
    std::map<const Tracked*, std::vector<Edge>> edges;
    std::vector<const Tracked*> order;
    std::vector<Edge>& From(const Tracked* node)
    {
        auto [it, added] = edges.try_emplace(node);
        if (added)
            order.push_back(node);
        return it->second;
    }
};

std::string NameOf(const Tracked* node)
{
    if (node->GetType().IsAsset())
        return "@" + static_cast<const Asset*>(node)->id;
    const auto* component = static_cast<const Component*>(node);
    return component->Owner().Path() + ":" + node->GetType().Name();
}

void AddEdges(Graph& graph, const Tracked* from, const ResponseList& list)
{
    for (const ResponseEntry& entry : list.entries) {
        const Tracked* target = entry.target.GetTracked();
        if (entry.action != ResponseEntry::Action::Call || !target || !entry.operation)
            continue;
        bool presses = target->IsA(Button::StaticType()) && entry.operation->name == "Press";
        bool raises = target->IsA(TGameEvent::StaticType()) && entry.operation->name == "Raise";
        if (presses || raises)
            graph.From(from).push_back({target, &entry});
    }
}

void Collect(const SceneObject& object, Graph& graph)
{
    for (const auto& component : object.Components()) {
        if (const auto* button = dynamic_cast<const Button*>(component.get()))
            AddEdges(graph, button, button->onClick);
        else if (const auto* listener = dynamic_cast<const TGameEventListener*>(component.get()))
            if (const TGameEvent* event = listener->gameEvent.Get())
                AddEdges(graph, event, listener->response);
    }
    for (const auto& child : object.Children())
        Collect(*child, graph);
}

struct Search {
    const Graph& graph;
    std::vector<LoadError>& errors;
    std::set<const Tracked*> done;
    std::vector<const Tracked*> path;

    void Visit(const Tracked* node)
    {
        path.push_back(node);
        auto it = graph.edges.find(node);
        if (it != graph.edges.end()) {
            for (const Edge& edge : it->second) {
                auto open = std::find(path.begin(), path.end(), edge.to);
                if (open != path.end()) {
                    std::string cycle;
                    for (auto at = open; at != path.end(); ++at)
                        cycle += NameOf(*at) + " -> ";
                    LoadError fault{edge.entry->sourceFile, edge.entry->sourcePath,
                                    "a cycle in the wiring: " + cycle + NameOf(edge.to)};
                    bool seen = std::any_of(errors.begin(), errors.end(), [&](const LoadError& e) {
                        return e.file == fault.file && e.path == fault.path;
                    });
                    if (!seen)
                        errors.push_back(fault);
                } else if (!done.count(edge.to)) {
                    Visit(edge.to);
                }
            }
        }
        path.pop_back();
        done.insert(node);
    }
};

} // namespace

void CheckWiringCycles(const SceneObject& root, std::vector<LoadError>& errors)
{
    Graph graph;
    Collect(root, graph);
    Search search{graph, errors, {}, {}};
    for (const Tracked* node : graph.order)
        if (!search.done.count(node))
            search.Visit(node);
}

} // namespace pandal
