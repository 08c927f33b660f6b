#pragma once
// Lays out a subtree of UI elements the way common toolkits do: preferred
// widths bottom-up, widths top-down, then preferred heights (text wraps at
// its final width) and heights; then screen rectangles, text glyphs and image
// draw rectangles. Layout groups and fitters drive their children's and their
// own RectTransform fields, so what they decide can be read back there.
#include <vector>

#include "platform/Math.h"
#include "platform/ui/Rect.h"

namespace pandal {

class ContentSizeFitter;
class Image;
class LayoutElement;
class LayoutGroup;
class RectTransform;
class SceneObject;
class Text;
class UiSystem;

class LayoutRebuilder {
public:
    // Lays out the element and everything beneath it now, whatever has
    // changed, from its parent's current rectangle. Outside a canvas or a
    // running engine it does nothing.
    static void ForceRebuildLayoutImmediate(RectTransform& root);

    // What the subtree is placed in: the parent's size in canvas units, its screen rectangle and scale.
    struct Frame {
        Vec2 localSize;
        Rect screenRect;
        Vec2 screenScale{1.0f, 1.0f};
    };
    explicit LayoutRebuilder(UiSystem& ui) : ui(ui) {}
    // A canvas root fills frame exactly; any other root is placed in it by its own fields.
    // placeOnly skips sizing: for a subtree that has only moved.
    void Rebuild(SceneObject& root, const Frame& frame, bool rootIsCanvas, bool placeOnly = false);

private:
    struct Node {
        SceneObject* object = nullptr;
        RectTransform* rect = nullptr;
        LayoutGroup* group = nullptr;
        ContentSizeFitter* fitter = nullptr;
        LayoutElement* element = nullptr;
        Text* text = nullptr;
        Image* image = nullptr;
        bool client = false;
        int parent = -1;
        int subtreeEnd = 0; // one past the last node beneath this one
        float size[2] = {0.0f, 0.0f};
        float min[2] = {0.0f, 0.0f};
        float preferred[2] = {0.0f, 0.0f};
    };
    void Collect(SceneObject& object, int parent, int depth);
    bool Ignored(const Node& node) const;
    bool ParentControls(const Node& node, int axis) const;
    float ParentSize(const Node& node, int axis) const;
    float OwnSize(const Node& child, int axis) const;
    void SizeFromFields(Node& node, int axis);
    void CalculateAxis(int axis);
    void SetAxis(int axis);
    void ArrangeChildren(int index, int axis);
    void PlaceRects();

    UiSystem& ui;
    Frame frame;
    bool rootIsCanvas = false;
    std::vector<Node> nodes;
    std::vector<int> children; // scratch for ArrangeChildren
};

} // namespace pandal
