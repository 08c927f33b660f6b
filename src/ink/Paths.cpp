// Paths: "knot.stitch", ".^.c-0" and friends, resolved to containers and pointers.
#include "ink/StoryImpl.h"

#include <cstdint>

namespace ink {

// A component is an index only when it is all digits: "3rd_visit" is a name.
static bool IsIndex(std::string_view component)
{
    // Nine digits at most keeps the value within an int: 999999999 fits. A longer run of digits is
    // looked up as a name.
    if (component.empty() || component.size() > 9) return false;
    for (char ch : component)
        if (ch < '0' || ch > '9') return false;
    return true;
}

Container* Story::Impl::ResolveContainerPath(Container* base, std::string_view path, bool relative, bool& approximate)
{
    // Walks "a.b.0.^.c"; stops at the last container reached when a component is missing.
    approximate = false;
    Container* c = base;
    // Without this, the first component would be the empty text before the dot, and the skip below
    // would be spent on it.
    if (relative && !path.empty() && path[0] == '.') path.remove_prefix(1);
    size_t at = 0;
    bool first = true;
    // An empty path still enters once and returns base; after the last component, at is size + 1.
    while (at <= path.size()) {
        size_t dot = path.find('.', at);
        if (dot == std::string_view::npos) dot = path.size();
        std::string_view component = path.substr(at, dot - at);
        at = dot + 1;
        if (first && relative) {
            // ".^.x" from a content object: the first step is into the object's own container.
            first = false;
            continue;
        }
        first = false;
        // Empty components are passed over, so "a..b" reads like "a.b".
        if (component.empty()) {
            if (dot >= path.size()) break;
            continue;
        }
        Container* next = nullptr;
        if (component == "^") {
            next = c->parent;
        } else if (IsIndex(component)) {
            size_t index = 0;
            for (char ch : component) index = index * 10 + size_t(ch - '0');
            // An index that lands on anything but a container is a miss, like one past the end.
            if (index < c->content.size() && c->content[index]->kind == ObjKind::Container) {
                next = static_cast<Container*>(c->content[index]);
            }
        } else {
            next = c->Named(component);
        }
        if (!next) {
            approximate = true;
            return c;
        }
        c = next;
        if (dot >= path.size()) break;
    }
    return c;
}

// A path's last component, when it is an index, names a position rather than a container.
static bool SplitIndexTail(std::string_view path, std::string_view& head, int& index)
{
    size_t dot = path.rfind('.');
    std::string_view tail = dot == std::string_view::npos ? path : path.substr(dot + 1);
    if (!IsIndex(tail)) return false;
    int value = 0;
    for (char ch : tail) value = value * 10 + (ch - '0');
    head = dot == std::string_view::npos ? std::string_view() : path.substr(0, dot);
    index = value;
    return true;
}

// Resolves from the root and settles for the nearest container, with a warning, when part of the
// path is missing. An empty path gives a null pointer.
Pointer Story::Impl::PointerAtPath(std::string_view path)
{
    if (path.empty()) return {};
    std::string_view head;
    int index = -1;
    bool approximate = false;
    Container* c = nullptr;
    bool hasIndex = SplitIndexTail(path, head, index);
    if (hasIndex) {
        c = head.empty() ? content.root : ResolveContainerPath(content.root, head, false, approximate);
        // An index equal to the size is accepted as the position just past the end: with 4 items,
        // 4 passes and 5 is approximated.
        if (!approximate && (index < 0 || size_t(index) > c->content.size())) approximate = true;
    } else {
        c = ResolveContainerPath(content.root, path, false, approximate);
    }
    // Ending at the root means no part of the path helped, so there is nothing nearer to offer.
    if (approximate && c == content.root) {
        Throw("Failed to find content at path '" + std::string(path) + "', and no approximation of it was possible.");
    }
    if (approximate) {
        Warning("Failed to find content at path '" + std::string(path) + "', so it was approximated to: '" + c->Path() + "'.");
        return {c, -1};
    }
    // Index -1 points at the container itself rather than at an item in it.
    return {c, hasIndex ? index : -1};
}

// Looks up an object's path once and stores the result on the object. Paths starting with a dot
// begin at holder, so ".^.3" is item 3 of holder; others begin at the root. A miss gives no
// warning here.
void Story::Impl::ResolveStatic(const Obj* obj, Container* holder)
{
    if (obj->resolved) return;
    std::string_view path = obj->Text();
    bool relative = !path.empty() && path[0] == '.';
    Container* base = relative ? holder : content.root;
    std::string_view head;
    int index = -1;
    bool approximate = false;
    // Marks the lookup as failed up front, so the early returns leave 2 behind and it is not tried
    // again. Only a full match changes it to 1, after the target is set.
    obj->resolved = 2;
    if (SplitIndexTail(path, head, index)) {
        Container* c = head.empty() ? base : ResolveContainerPath(base, head, relative, approximate);
        if (approximate || size_t(index) > c->content.size()) return;
        obj->target = c;
        obj->targetIndex = index;
    } else {
        Container* c = ResolveContainerPath(base, path, relative, approximate);
        if (approximate) return;
        obj->target = c;
        obj->targetIndex = -1;
    }
    obj->resolved = 1;
}

} // namespace ink
