// Sections: collecting the subtree; sizes (calculate, set, arrange); rectangles.
#include "platform/ui/LayoutRebuilder.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/Font.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutClient.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/PanelGroup.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/VerticalLayoutGroup.h"

namespace pandal {

namespace {

// Axis 0 is x and 1 is y throughout; this overload returns a reference so that the passes can
// write one axis of a RectTransform field.
float& Axis(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
float Axis(const Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }

// Authored NaN or infinite values would spread through every rectangle below; they read as 0.
float Finite(float f) { return std::isfinite(f) ? f : 0.0f; }

} // namespace

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& root)
{
    Engine* engine = root.GetEngine();
    UiSystem* ui = engine ? engine->GetSystem<UiSystem>() : nullptr;
    if (ui)
        ui->RebuildNow(root);
}

// ---- Collecting the subtree ---------------------------------------------------

void LayoutRebuilder::Collect(SceneObject& object, int parent, int depth)
{
    // Read into locals and written once into the list: a node copied through the stack stalls.
    RectTransform* rect = nullptr;
    LayoutGroup* group = nullptr;
    ContentSizeFitter* fitter = nullptr;
    LayoutElement* element = nullptr;
    Text* text = nullptr;
    Image* image = nullptr;
    bool client = false;
    // Type pointers read once: recognising a component is then one comparison.
    static const TypeInfo* const rectType = &RectTransform::StaticType();
    static const TypeInfo* const columnType = &VerticalLayoutGroup::StaticType();
    static const TypeInfo* const rowType = &HorizontalLayoutGroup::StaticType();
    static const TypeInfo* const fitterType = &ContentSizeFitter::StaticType();
    static const TypeInfo* const elementType = &LayoutElement::StaticType();
    static const TypeInfo* const textType = &Text::StaticType();
    static const TypeInfo* const imageType = &Image::StaticType();
    static const TypeInfo* const plainTypes[] = {&Canvas::StaticType(), &RectMask::StaticType(),
                                                 &PanelGroup::StaticType()};
    for (const auto& c : object.Components()) {
        const TypeInfo* type = &c->GetType();
        Component* component = c.get();
        // Tested before IsEnabled, so the rectangle counts whatever its enabled state, while
        // disabled layout components have no effect.
        if (type == rectType) {
            rect = static_cast<RectTransform*>(component);
            continue;
        }
        // These types have no part in sizing; skipping them here saves the AsLayoutClient query at
        // the end of the chain.
        if (!component->IsEnabled() || type == plainTypes[0] || type == plainTypes[1] || type == plainTypes[2])
            continue;
        // The match is on the exact type: a class derived from one of these would fall through to
        // the client query. If an object has two components of one kind, the later one wins.
        if (type == columnType || type == rowType)
            group = static_cast<LayoutGroup*>(component);
        else if (type == fitterType)
            fitter = static_cast<ContentSizeFitter*>(component);
        else if (type == elementType)
            element = static_cast<LayoutElement*>(component);
        else if (type == textType)
            text = static_cast<Text*>(component);
        else if (type == imageType)
            image = static_cast<Image*>(component);
        else if (ui.AsLayoutClient(*component))
            client = true;
    }
    // An object without a rectangle gets no node unless it is the root, and its children attach to
    // the nearest node above. The root is therefore the one node whose rect may be null.
    int self = parent;
    if (rect || depth == 0) {
        self = static_cast<int>(nodes.size());
        // This reference is good only until the recursion below, which can grow the vector and
        // move its elements; after that the node is reached by index.
        Node& node = nodes.emplace_back();
        node.object = &object;
        node.rect = rect;
        node.group = group;
        node.fitter = fitter;
        node.element = element;
        node.text = text;
        node.image = image;
        node.client = client;
        node.parent = parent;
    }
    for (const auto& child : object.Children())
        if (child->IsActiveSelf() && !child->IsDestroyed())
            Collect(*child, self, depth + 1);
    // Set once all descendants are in the list, so a node's subtree is the run from its own index
    // up to subtreeEnd. For root, A, A's child, B the ends are 4, 3, 3, 4. An object without its
    // own node leaves this to the ancestor that has one.
    if (self >= 0 && self != parent)
        nodes[static_cast<std::size_t>(self)].subtreeEnd = static_cast<int>(nodes.size());
}

bool LayoutRebuilder::Ignored(const Node& node) const { return node.element && node.element->ignoreLayout; }

// Tells whether the parent's group decides this node's size on the axis; an ignored node keeps
// charge of its own size even under a controlling group.
bool LayoutRebuilder::ParentControls(const Node& node, int axis) const
{
    if (node.parent < 0 || Ignored(node))
        return false;
    const LayoutGroup* group = nodes[static_cast<std::size_t>(node.parent)].group;
    return group && (axis == 0 ? group->childControlWidth : group->childControlHeight);
}

float LayoutRebuilder::ParentSize(const Node& node, int axis) const
{
    if (node.parent < 0)
        return Axis(frame.localSize, axis);
    return nodes[static_cast<std::size_t>(node.parent)].size[axis];
}

// The parent's size must already be set, which list order ensures. Anchors 0 to 1 in a parent 400
// wide with sizeDelta -20 give 380; equal anchors give sizeDelta alone. A root without a rectangle
// takes the frame's size.
void LayoutRebuilder::SizeFromFields(Node& node, int axis)
{
    if (!node.rect) {
        node.size[axis] = Axis(frame.localSize, axis);
        return;
    }
    const RectTransform& r = *node.rect;
    float span = Finite(Axis(r.anchorMax, axis) - Axis(r.anchorMin, axis));
    node.size[axis] = ParentSize(node, axis) * span + Finite(Axis(r.sizeDelta, axis));
}

// ---- Sizes --------------------------------------------------------------------

// The size a child that its group does not control ends up with: its fitter's
// choice when it has one (the fitter runs only when the child is reached, after
// the group has placed it), else what its fields give.
float LayoutRebuilder::OwnSize(const Node& child, int axis) const
{
    if (child.fitter && child.rect) {
        FitMode fit = axis == 0 ? child.fitter->horizontalFit : child.fitter->verticalFit;
        if (fit == FitMode::PreferredSize)
            return child.preferred[axis];
        if (fit == FitMode::MinSize)
            return child.min[axis];
    }
    return child.size[axis];
}

// Fills min and preferred for one axis from the leaves up, leaving both at least 0 and preferred
// no smaller than min; ArrangeChildren relies on that order.
void LayoutRebuilder::CalculateAxis(int axis)
{
    // Children follow their parents in the list, so walking it backwards sees them first.
    for (std::size_t i = nodes.size(); i-- > 0;) {
        Node& node = nodes[i];
        // Like common toolkits: an element with nothing to say about its size asks for none,
        // so a group that controls it sizes it from the room it shares out alone.
        float least = 0.0f;
        float preferred = 0.0f;
        if (node.group) {
            const LayoutGroup& g = *node.group;
            bool main = g.MainAxis() == axis;
            bool control = axis == 0 ? g.childControlWidth : g.childControlHeight;
            float padding = static_cast<float>(axis == 0 ? g.paddingLeft + g.paddingRight : g.paddingTop + g.paddingBottom);
            float sumMin = 0.0f, sumPreferred = 0.0f;
            int count = 0;
            // The range holds all descendants, so the parent test picks out the direct children.
            for (std::size_t k = i + 1; k < static_cast<std::size_t>(node.subtreeEnd); ++k) {
                const Node& child = nodes[k];
                if (child.parent != static_cast<int>(i) || Ignored(child))
                    continue;
                // A child the group does not control cannot shrink or grow, so its own size serves
                // as both its least and its preferred size.
                float cMin = control ? child.min[axis] : OwnSize(child, axis);
                float cPreferred = control ? child.preferred[axis] : OwnSize(child, axis);
                // Along the main axis children add up; across it the largest decides. A column
                // with padding 5 and 5, spacing 10 and children preferring 30 and 50 prefers 10 +
                // 80 + 10 = 100 in height.
                if (main) {
                    sumMin += cMin;
                    sumPreferred += cPreferred;
                } else {
                    sumMin = std::max(sumMin, cMin);
                    sumPreferred = std::max(sumPreferred, cPreferred);
                }
                ++count;
            }
            float gaps = main && count > 1 ? Finite(g.spacing) * static_cast<float>(count - 1) : 0.0f;
            least = padding + sumMin + gaps;
            // A group on the object takes precedence over its text or picture, which are then not
            // measured.
            preferred = padding + sumPreferred + gaps;
        } else if (node.text) {
            const FontFace* face = ui.FaceFor(node.text->font.Get());
            // The height depends on the width the text wraps at, so size[0] must be final before
            // this runs for axis 1. The least size of a text stays 0.
            preferred = axis == 0 ? node.text->PreferredWidth(face) : node.text->PreferredHeight(face, node.size[0]);
        } else if (node.image && node.image->NativeSize().x > 0.0f && node.image->NativeSize().y > 0.0f) {
            preferred = Axis(node.image->NativeSize(), axis);
        }
        // Applied last, so a set value replaces what the group, text or picture asked for; a
        // negative one leaves it.
        if (node.element) {
            float setMin = axis == 0 ? node.element->minWidth : node.element->minHeight;
            float setPreferred = axis == 0 ? node.element->preferredWidth : node.element->preferredHeight;
            if (setMin >= 0.0f)
                least = setMin;
            if (setPreferred >= 0.0f)
                preferred = setPreferred;
        }
        node.min[axis] = std::max(Finite(least), 0.0f);
        node.preferred[axis] = std::max(Finite(preferred), node.min[axis]);
    }
}

// Settles sizes from the root down: a node's own size is fixed before its group divides it among
// the children, which come later in the list.
void LayoutRebuilder::SetAxis(int axis)
{
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        Node& node = nodes[i];
        bool canvasRoot = i == 0 && rootIsCanvas;
        // Where the parent's group controls this axis, the fitter must stay out, or it would
        // overwrite the size the group has just given. A canvas root keeps the frame's size.
        if (!canvasRoot && node.rect && node.fitter && !ParentControls(node, axis)) {
            FitMode fit = axis == 0 ? node.fitter->horizontalFit : node.fitter->verticalFit;
            if (fit != FitMode::Unconstrained) {
                float target = fit == FitMode::PreferredSize ? node.preferred[axis] : node.min[axis];
                Vec2 parent{ParentSize(node, 0), ParentSize(node, 1)};
                // The fitter writes its choice into the RectTransform fields, and SizeFromFields
                // below reads it back into the node.
                node.rect->SetSizeWithCurrentAnchors(axis, target, parent);
            }
        }
        // Repeated here because the parent may have changed size since the first pass over the
        // fields. For a child placed by a group the anchors coincide, so this gives back the size
        // the group wrote.
        if (!canvasRoot)
            SizeFromFields(node, axis);
        if (node.group)
            ArrangeChildren(static_cast<int>(i), axis);
    }
}

// Places the direct children of one group along one axis, writing both their fields and their node
// sizes. The node's own size must be final.
void LayoutRebuilder::ArrangeChildren(int index, int axis)
{
    Node& node = nodes[static_cast<std::size_t>(index)];
    const LayoutGroup& g = *node.group;
    children.clear();
    for (std::size_t k = static_cast<std::size_t>(index) + 1; k < static_cast<std::size_t>(node.subtreeEnd); ++k)
        if (nodes[k].parent == index && !Ignored(nodes[k]) && nodes[k].rect)
            children.push_back(static_cast<int>(k));
    if (children.empty())
        return;

    bool main = g.MainAxis() == axis;
    bool control = axis == 0 ? g.childControlWidth : g.childControlHeight;
    bool expand = axis == 0 ? g.childForceExpandWidth : g.childForceExpandHeight;
    float start = static_cast<float>(axis == 0 ? g.paddingLeft : g.paddingTop);
    float padding = static_cast<float>(axis == 0 ? g.paddingLeft + g.paddingRight : g.paddingTop + g.paddingBottom);
    // Can be negative when the padding exceeds the size; the minimum sizes below still hold then,
    // and children overflow.
    float inner = node.size[axis] - padding;
    float align = axis == 0 ? AnchorX(g.childAlignment) : AnchorDown(g.childAlignment);
    float spacing = Finite(g.spacing);

    // Distance from the parent's left (x) or top (y) edge to the child's, and its size.
    auto place = [&](Node& child, float position, float size) {
        RectTransform& r = *child.rect;
        // Both anchors go to the left or top edge, so the span is 0 and sizeDelta is the whole
        // size, whatever the anchors were before.
        float edge = axis == 0 ? 0.0f : 1.0f;
        Axis(r.anchorMin, axis) = edge;
        Axis(r.anchorMax, axis) = edge;
        Axis(r.sizeDelta, axis) = size;
        float pivot = Finite(Axis(r.pivot, axis));
        // Anchored positions run upwards from the top edge, hence the minus signs for y. With
        // position 20, size 100 and pivot 0.5, x becomes 70 and y becomes -70.
        Axis(r.anchoredPosition, axis) = axis == 0 ? position + size * pivot : -position - size * (1.0f - pivot);
        child.size[axis] = size;
    };

    if (!main) {
        for (int k : children) {
            Node& child = nodes[static_cast<std::size_t>(k)];
            float size = OwnSize(child, axis);
            // With inner 200, least 50 and preferred 120, expand gives 200 and otherwise 120; with
            // inner 30 both give 50, past the edge. The inner max keeps the upper bound of clamp
            // from falling below the lower one, which clamp requires.
            if (control)
                size = expand ? std::max(inner, child.min[axis])
                              : std::clamp(inner, child.min[axis], std::max(child.preferred[axis], child.min[axis]));
            // At align 0.5 a child of 120 in 200 starts 40 in. A child larger than inner makes the
            // term negative and sticks out on both sides.
            place(child, start + (inner - size) * align, size);
        }
        return;
    }

    // The list is not empty here, so the unsigned subtraction cannot wrap.
    float gaps = spacing * static_cast<float>(children.size() - 1);
    float sumMin = 0.0f, sumPreferred = 0.0f;
    for (int k : children) {
        const Node& child = nodes[static_cast<std::size_t>(k)];
        sumMin += control ? child.min[axis] : OwnSize(child, axis);
        sumPreferred += control ? child.preferred[axis] : OwnSize(child, axis);
    }
    // Short of room, controlled children give up the same share of what lies between their least and preferred sizes.
    float toward = 1.0f;
    // With least sizes summing to 100, preferred to 300 and 200 available, toward is 0.5, and a
    // child between 20 and 60 gets 40. Equal sums are excluded because they would divide by zero;
    // below the least sum the clamp holds children at their least size.
    if (control && inner - gaps < sumPreferred && sumPreferred > sumMin)
        toward = std::clamp((inner - gaps - sumMin) / (sumPreferred - sumMin), 0.0f, 1.0f);
    auto sizeOf = [&](const Node& child) {
        return control ? child.min[axis] + (child.preferred[axis] - child.min[axis]) * toward : OwnSize(child, axis);
    };
    float total = gaps;
    for (int k : children)
        total += sizeOf(nodes[static_cast<std::size_t>(k)]);
    // Room left after children and gaps. Zero or less leaves share at 0 and the block at the start
    // edge, so an overfull group runs past the far end.
    float surplus = inner - total;
    float share = 0.0f;
    float position = start;
    if (surplus > 0.0f) {
        // Expanding uses up the surplus, 60 over three children being 20 each, so only a block
        // that does not expand has room to be aligned.
        if (expand)
            share = surplus / static_cast<float>(children.size());
        else
            position += surplus * align;
    }
    for (int k : children) {
        Node& child = nodes[static_cast<std::size_t>(k)];
        float slot = sizeOf(child) + share;
        // A controlled child fills its slot, share included; any other keeps its size and is
        // aligned in the slot, so the share becomes space around it.
        if (control) {
            place(child, position, slot);
        } else {
            float size = OwnSize(child, axis);
            place(child, position + (slot - size) * align, size);
        }
        position += slot + spacing;
    }
}

// ---- Rectangles ---------------------------------------------------------------

void LayoutRebuilder::PlaceRects()
{
    // Parents come first in the list, so the rectangle and scale read from a parent below were
    // already stored in this pass.
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        Node& node = nodes[i];
        Rect parentRect = frame.screenRect;
        Vec2 parentScale = frame.screenScale;
        if (node.parent >= 0) {
            const Node& p = nodes[static_cast<std::size_t>(node.parent)];
            parentRect = p.rect ? p.rect->ScreenRect() : frame.screenRect;
            parentScale = p.rect ? p.rect->ScreenScale() : frame.screenScale;
        }
        if (!node.rect)
            continue;
        RectTransform& r = *node.rect;
        Vec2 localSize{node.size[0], node.size[1]};
        Rect rect = parentRect;
        Vec2 scale = parentScale;
        // A canvas root takes the frame's rectangle and scale unchanged; its own anchors, pivot
        // and scale are not applied.
        if (!(i == 0 && rootIsCanvas)) {
            Vec2 ownScale{Finite(node.object->localScale.x), Finite(node.object->localScale.y)};
            Vec2 anchorLow{parentRect.x + parentRect.width * Finite(r.anchorMin.x),
                           parentRect.y + parentRect.height * Finite(r.anchorMin.y)};
            Vec2 anchorHigh{parentRect.x + parentRect.width * Finite(r.anchorMax.x),
                            parentRect.y + parentRect.height * Finite(r.anchorMax.y)};
            Vec2 pivot{Finite(r.pivot.x), Finite(r.pivot.y)};
            // The pivot's place on screen. Anchors are fractions of a rectangle already in screen
            // units, so only anchoredPosition needs the parent's scale. In a parent 800 wide at x
            // 0 and scale 2, anchors and pivot 0.5 with position 10 give 420; a local width of 100
            // then spans 320 to 520.
            Vec2 at{anchorLow.x + (anchorHigh.x - anchorLow.x) * pivot.x + Finite(r.anchoredPosition.x) * parentScale.x,
                    anchorLow.y + (anchorHigh.y - anchorLow.y) * pivot.y + Finite(r.anchoredPosition.y) * parentScale.y};
            // The object's own scale enters after the pivot is placed, so it resizes the element
            // around its pivot without shifting it.
            scale = parentScale.Scaled(ownScale);
            // A negative size (anchors crossed, or sizeDelta below the span) draws nothing rather than inside out.
            Vec2 screenSize{std::max(localSize.x, 0.0f) * scale.x, std::max(localSize.y, 0.0f) * scale.y};
            rect = {at.x - screenSize.x * pivot.x, at.y - screenSize.y * pivot.y, screenSize.x, screenSize.y};
        }
        // Stored before the text and picture are placed and before any child is reached, since
        // children read these values.
        r.screenRect = rect;
        r.localSize = localSize;
        r.screenScale = scale;
        if (node.text)
            node.text->Place(ui.FaceFor(node.text->font.Get()), rect, {std::max(localSize.x, 0.0f), std::max(localSize.y, 0.0f)}, scale);
        if (node.image)
            node.image->UpdateDrawRect(rect);
    }
}

// Runs the passes in a fixed order over a node list built afresh for each call, so no node pointer
// outlives changes made to the scene between calls.
void LayoutRebuilder::Rebuild(SceneObject& root, const Frame& placeIn, bool canvasRoot, bool placeOnly)
{
    frame = placeIn;
    rootIsCanvas = canvasRoot;
    nodes.clear();
    Collect(root, -1, 0);
    if (nodes.empty())
        return;
    // The later passes skip a canvas root when setting sizes, so its size has to be in place
    // before any child measures against it.
    if (rootIsCanvas) {
        nodes[0].size[0] = frame.localSize.x;
        nodes[0].size[1] = frame.localSize.y;
    }
    // Start from the sizes the fields give, so stretched children measure against their parents.
    for (std::size_t i = rootIsCanvas ? 1 : 0; i < nodes.size(); ++i) {
        SizeFromFields(nodes[i], 0);
        SizeFromFields(nodes[i], 1);
    }
    // Groups and fitters leave their results in the RectTransform fields, so with placeOnly the
    // sizes just read from those fields stand in for the sizing passes.
    if (!placeOnly) {
        // Widths must be complete before heights are calculated, because wrapped text gets its
        // height from its final width.
        CalculateAxis(0);
        SetAxis(0);
        CalculateAxis(1);
        SetAxis(1);
    }
    PlaceRects();

    bool anyClient = false;
    for (const Node& node : nodes) {
        if (!node.client || !node.rect)
            continue;
        // The node records only that a client exists, so the components are asked again; one
        // object may hold several. Clients run after PlaceRects so that they can read current
        // rectangles, and outer ones run before those nested in them.
        for (const auto& c : node.object->Components())
            if (auto* client = ui.AsLayoutClient(*c); client && c->IsEnabled())
                client->AfterLayout(*node.rect);
        anyClient = true;
    }
    // Carries what clients moved down to their descendants. It works from the node sizes already
    // computed, so a client can shift elements here, but a new sizeDelta is not read in this pass.
    if (anyClient)
        PlaceRects();
}

} // namespace pandal
