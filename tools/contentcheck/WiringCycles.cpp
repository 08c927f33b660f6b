/*
 * Turns the responses of an object tree into a directed graph and searches it depth first for
 * paths that return to a node still being visited. Collect walks the tree and AddEdges keeps the
 * responses that set off further responses; Search then follows them and appends a fault for a
 * closing response not yet reported. The graph holds plain pointers into the components and their
 * response lists, so the tree must stay alive and unchanged until the check returns.
 */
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
#include "platform/anim/ResponseTrack.h"
#include "platform/anim/Timeline.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"

namespace pandal {

namespace {

// A button, event, toggle, slider or timeline; an edge is a response that
// calls an operation which runs another's responses.
struct Edge {
    const Tracked* to;
    const ResponseEntry* entry;
};
// Nodes in the order the scene lists them, so the report reads the same every run.
struct Graph {
    // Keyed by address, which can differ from run to run, so this map is used for lookup and not
    // for the order of the search.
    std::map<const Tracked*, std::vector<Edge>> edges;
    std::vector<const Tracked*> order;
    std::vector<Edge>& From(const Tracked* node)
    {
        // A node joins the order once, when its first edge is added. One that is merely a target
        // gets no entry here.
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
    // Nodes are either assets or components, so whatever is not an asset can be cast without a
    // check.
    const auto* component = static_cast<const Component*>(node);
    return component->Owner().Path() + ":" + node->GetType().Name();
}

// The operations that run the target's own responses at once (or, for a
// timeline, its tracks' keys at 0 and its end responses).
bool RunsResponses(const Tracked& target, const std::string& operation)
{
    // The first matching type settles the answer, so a button's operations other than Press give
    // false at once. Only the operation's name counts: the argument is not looked at, even for a
    // setter.
    if (target.IsA(Button::StaticType()))
        return operation == "Press";
    if (target.IsA(TGameEvent::StaticType()))
        return operation == "Raise";
    if (target.IsA(Toggle::StaticType()))
        return operation == "SetIsOn";
    if (target.IsA(Slider::StaticType()))
        return operation == "SetValue" || operation == "SetMinValue" || operation == "SetMaxValue" ||
               operation == "SetWholeNumbers" || operation == "SetNormalizedValue";
    if (target.IsA(Timeline::StaticType()))
        return operation == "Play";
    return false;
}

void AddEdges(Graph& graph, const Tracked* from, const ResponseList& list)
{
    for (const ResponseEntry& entry : list.entries) {
        const Tracked* target = entry.target.GetTracked();
        // Only a call with a live target and a resolved operation can lead anywhere. The test also
        // guards the dereferences below.
        if (entry.action != ResponseEntry::Action::Call || !target || !entry.operation)
            continue;
        if (RunsResponses(*target, entry.operation->name))
            graph.From(from).push_back({target, &entry});
    }
}

void Collect(const SceneObject& object, Graph& graph)
{
    for (const auto& component : object.Components()) {
        if (const auto* button = dynamic_cast<const Button*>(component.get()))
            AddEdges(graph, button, button->onClick);
        else if (const auto* listener = dynamic_cast<const TGameEventListener*>(component.get())) {
            // The edge starts at the event, not at the listener, so listeners on different objects
            // add to the same node and a cycle through any one of them is found.
            if (const TGameEvent* event = listener->gameEvent.Get())
                AddEdges(graph, event, listener->response);
        } else if (const auto* toggle = dynamic_cast<const Toggle*>(component.get()))
            AddEdges(graph, toggle, toggle->onValueChanged);
        else if (const auto* slider = dynamic_cast<const Slider*>(component.get()))
            AddEdges(graph, slider, slider->onValueChanged);
        else if (const auto* timeline = dynamic_cast<const Timeline*>(component.get()))
            AddEdges(graph, timeline, timeline->onFinished);
        else if (const auto* track = dynamic_cast<const ResponseTrack*>(component.get()))
            // The keys are the timeline's: its Play runs the ones at 0.
            if (const Timeline* owner = track->Owner().GetComponent<Timeline>())
                AddEdges(graph, owner, track->responses);
    }
    // Parents come before their children, which fixes the order of the nodes and so of the report.
    for (const auto& child : object.Children())
        Collect(*child, graph);
}

struct Search {
    const Graph& graph;
    std::vector<LoadError>& errors;
    // Nodes whose edges have all been followed; path holds those still open, from the start of the
    // search to the current one.
    std::set<const Tracked*> done;
    std::vector<const Tracked*> path;

    void Visit(const Tracked* node)
    {
        // Pushed before its edges are read, so a node that calls itself is found on the path and
        // reported as A -> A.
        path.push_back(node);
        // Looked up with find because a node without outgoing edges has no entry.
        auto it = graph.edges.find(node);
        if (it != graph.edges.end()) {
            for (const Edge& edge : it->second) {
                // A target still on the path closes a cycle. With A -> B -> C and an edge from C
                // to B, the text starts at B and reads B -> C -> B, leaving out A, which only
                // leads there. The fault is placed at C's response.
                auto open = std::find(path.begin(), path.end(), edge.to);
                if (open != path.end()) {
                    std::string cycle;
                    for (auto at = open; at != path.end(); ++at)
                        cycle += NameOf(*at) + " -> ";
                    LoadError fault{edge.entry->sourceFile, edge.entry->sourcePath,
                                    "a cycle in the wiring: " + cycle + NameOf(edge.to)};
                    // Two instances of a prefab share the file and path of their responses, so the
                    // second one's cycle is dropped here even though its nodes are different.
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
    // The whole tree is collected before the search, since a listener further down can still add
    // edges to an event met earlier.
    Collect(root, graph);
    Search search{graph, errors, {}, {}};
    // A cycle need not be reachable from the first node, so each node not yet done starts a search
    // of its own.
    for (const Tracked* node : graph.order)
        if (!search.done.count(node))
            search.Visit(node);
}

} // namespace pandal
