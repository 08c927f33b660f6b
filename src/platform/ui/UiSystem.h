#pragma once
// The UI system: holds the screen size, lays out every canvas in the Layout
// hook (only when something under it has changed: a moved element or a new
// text that sizes nothing is only placed again) and keeps, for input routing
// and drawing, the canvases and their elements in draw order.
//
// Lists hold plain pointers into the scene. They are valid from one
// UpdateLayout() to the end of that frame; a system that reads them before the
// Layout hook (input, in BeginFrame) calls UpdateLayout() first. While nothing
// in the scene is added, removed, shown, hidden, enabled or disabled, a frame
// keeps the last walk of the tree and reads only what the elements depend on.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/EngineSystem.h"
#include "platform/Handle.h"
#include "platform/Math.h"
#include "platform/ui/PanelGroup.h"
#include "platform/ui/Rect.h"

namespace pandal {

class Canvas;
class Component;
class Engine;
class Font;
class FontFace;
class Image;
class LayoutClient;
class RectTransform;
class Scene;
class Selectable;
class SceneObject;
class Text;
class TypeInfo;

// One UI element (an active object with a RectTransform under a canvas), as
// drawn: parents before children, siblings in order, canvases by sortingOrder.
struct UiElement {
    RectTransform* rect = nullptr;
    Canvas* canvas = nullptr;
    Text* text = nullptr;   // enabled label on the same object, if any
    Image* image = nullptr; // enabled image on the same object, if any
    Selectable* control = nullptr; // enabled control on the same object, if any
    int parent = -1;        // index of the nearest element above; -1 under the canvas
    int depth = 0;
    PanelState panel;       // the panel groups' combined say
    bool masks = false;     // an enabled RectMask on the same object clips what lies beneath
    bool clipped = false;   // a RectMask above limits it to clip
    Rect clip;
};

class UiSystem final : public EngineSystem {
public:
    explicit UiSystem(Engine& engine);
    ~UiSystem() override;

    // Front ends set the screen (or window) size in pixels; headless keeps 1920x1080.
    void SetScreenSize(Vec2 pixels);
    Vec2 ScreenSize() const { return screenSize; }

    // Lays out what has changed and refreshes the lists. Called again from
    // inside a layout (by a layout client), it returns at once.
    void UpdateLayout();
    // For a front end drawing right after Engine::Step: keeps what the step's
    // Layout hook made when nothing has run since (no end-of-frame code, no change
    // of scene, structure, activity or screen); otherwise as UpdateLayout().
    void UpdateLayoutAfterStep();
    // Lays out one subtree now, whatever has changed (LayoutRebuilder uses it).
    void RebuildNow(RectTransform& root);

    const std::vector<Canvas*>& Canvases() const { return canvases; }
    const std::vector<UiElement>& Elements() const { return elements; }
    // The element of an object in the current lists; null when it is not one.
    const UiElement* ElementOf(const SceneObject& object) const;

    // The face a label measures and draws with: its font, or the default font.
    // Null, with one log line naming the file, when the file cannot be loaded.
    const FontFace* FaceFor(Font* font);
    static constexpr const char* defaultFontFile = "Baloo2-Medium.ttf";

    // The component as a layout client, or null; the answer is kept per type,
    // since layout asks it of every component it meets.
    LayoutClient* AsLayoutClient(Component& component);

    // How often a canvas or subtree was sized and laid out (moves that only place
    // again do not count); benchmarks and tests watch it stay still.
    std::uint64_t RebuildCount() const { return rebuildCount; }

    // Hears every button or toggle a player clicks while it is interactable, before the
    // control's own responses (a click that loads another scene still heard).
    // A listener removed during a click does not run in it.
    using ClickListenerId = std::uint32_t;
    ClickListenerId AddClickListener(std::function<void(Selectable&)> listener);
    bool RemoveClickListener(ClickListenerId id);
    void NotifyClick(Selectable& control);

    void Layout(Engine& engine) override;
    void SceneUnloading(Engine& engine) override;

private:
    struct CanvasCache;
    struct ElementState;
    // What an element's panel state and layout key are made of: the enabled
    // panel groups on the way down from the element above, then its own
    // enabled groups and layout inputs, in order.
    struct LayoutInput {
        const Component* component;
        const TypeInfo* type;
    };
    void Collect(SceneObject& object, Canvas& canvas, int parent, int depth, PanelState panel, std::size_t since);
    // Panel states and keys again from the inputs, for elements whose objects
    // and components have kept their shape since they were collected.
    // Unless no panel group has changed since: then only the keys.
    void Refresh(CanvasCache& cache, std::size_t first, std::size_t end, PanelState start);
    void RecordGroups(CanvasCache& cache, std::size_t first, std::size_t end, PanelState start) const;
    void ListShown(CanvasCache& cache, std::size_t first, std::size_t end) const;
    static bool GroupsStand(const CanvasCache& cache, PanelState start);
    void RefreshKeys(std::size_t index);
    // After the layout: each control learns whether its panel is hidden.
    void PassPanelsToControls();
    // A hidden panel's element (faded out, not blocking) whose layout nothing
    // shown reads: its inputs are read again, and it is laid out, once it
    // shows (or when its canvas is laid out whole).
    bool IsIdle(std::size_t index) const;
    // Whether an object's layout reads its children's sizes (a layout group) or places them (a scroll view).
    bool ReadsChildren(const SceneObject& holder);
    void ForgetShape();
    // Keeps the elements of the canvases before this one; the rest are walked again.
    void TruncateShape(std::size_t canvasIndex);
    enum class Difference { None, Local, Other };
    ElementState StateOf(std::size_t index) const;
    // How a canvas's elements differ from what its cache holds: moved lists those that only moved,
    // retexted those whose label alone changed.
    Difference Compare(const CanvasCache& cache, std::size_t first, std::size_t end, std::vector<std::size_t>& moved,
                       std::vector<std::size_t>& retexted) const;
    void Record(CanvasCache& cache, std::size_t first, std::size_t end, bool full);
    bool PlacedByParent(const UiElement& element) const;
    bool SizedByContent(const UiElement& element) const;
    void Relayout(RectTransform& root, bool placeOnly);
    void ComputeClips(std::size_t first, std::size_t end);
    std::string FontPath(const std::string& file) const;

    Engine& engine;
    Vec2 screenSize{1920.0f, 1080.0f};
    std::vector<Component*> foundCanvases; // scratch, kept between frames
    std::vector<Canvas*> canvases;
    std::vector<UiElement> elements;
    std::vector<std::uint64_t> contentKeys; // beside elements, one each
    std::vector<std::uint64_t> textKeys;    // likewise
    std::vector<std::uint8_t> readByHolder; // likewise: the object above lays it out from its size
    std::vector<std::uint8_t> idle;         // likewise: see IsIdle
    std::vector<std::size_t> controlElements; // the elements with a control, in order
    std::vector<std::size_t> moved, retexted;
    std::vector<std::unique_ptr<CanvasCache>> caches;
    std::vector<std::pair<const TypeInfo*, bool>> clientTypes;
    // The last walk, kept while the scene's structure and activity stand still:
    // then a frame reads the inputs below instead of every object and component.
    std::vector<LayoutInput> inputs;
    std::vector<std::uint32_t> inputFirst;   // beside elements: where its inputs start
    std::vector<LayoutInput> pathGroups;     // scratch of the walk: groups above the next element
    std::vector<LayoutInput> ownInputs;      // scratch of the walk: one object's inputs
    std::vector<std::size_t> canvasFirst;    // beside shapeCanvases: the canvas's first element
    std::vector<Canvas*> shapeCanvases;
    const Scene* shapeScene = nullptr;
    unsigned long long shapeStructure = 0, shapeActivity = 0;
    std::unique_ptr<FontFace> defaultFace;
    bool defaultFaceFailed = false;
    std::uint64_t rebuildCount = 0;
    std::uint64_t layoutRuns = 0; // any layout, placing only included: what moves screen rectangles
    bool updating = false;
    // The Layout hook's pass, while nothing else has laid out since.
    bool hookPassStands = false;
    unsigned long long hookEndOfFrameRuns = 0;
    Vec2 hookScreen;
    std::vector<std::pair<ClickListenerId, std::function<void(Selectable&)>>> clickListeners;
    ClickListenerId nextClickListener = 1;
};

} // namespace pandal
