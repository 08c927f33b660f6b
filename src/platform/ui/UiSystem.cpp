// Sections: screen and fonts; the per-frame pass (collect, compare, rebuild); lookups.
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <cstring>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/Font.h"
#include "platform/ui/FontFace.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutClient.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/VerticalLayoutGroup.h"

namespace pandal {

PANDAL_ENGINE_SYSTEM(UiSystem, 50);

// What a canvas's layout last depended on, element by element. Layout runs
// again only when one of these differs (or the screen does).
struct UiSystem::ElementState {
    const RectTransform* rect = nullptr;
    // An index into the whole element list, or -1 at the top. When an earlier canvas gains an
    // element the indices after it shift, so Compare takes later canvases with nested elements as
    // changed too.
    int parent = -1;
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta, scale;
    std::uint64_t content = 0;
    std::uint64_t text = 0; // the label's shape, apart: a new text often needs no layout
};

struct UiSystem::CanvasCache {
    Ref<Canvas> canvas;
    Vec2 screen;
    float scale = 0.0f;
    bool valid = false;
    bool used = false;
    std::vector<ElementState> states;
    // The panel groups met in the last walk of this canvas, in order, with the values its panel states
    // were combined from: while none has changed, those states (and which elements idle) stand.
    struct GroupValues {
        const PanelGroup* group;
        float alpha;
        bool interactable, blocksRaycasts, ignoreParentGroups;
        bool operator==(const GroupValues&) const = default;
    };
    std::vector<GroupValues> groups;
    PanelState groupsStart;
    // The canvas's elements that are not idle, in order: a frame reads only these while the shape stands.
    std::vector<std::size_t> shown;
    // The states hold the current walk's elements, one for one (checked by a compare, or all recorded).
    bool statesMatchShape = false;
    // The layout run the clips were worked out after; while no layout has run since, they stand.
    std::uint64_t clipsAfter = 0;
    bool clipsValid = false;
    // The canvas's scale and what it was worked out from (logarithms are dear on a phone).
    struct ScaleInputs {
        Vec2 screen, reference;
        float match = 0.0f;
        bool fitInside = false;
        bool operator==(const ScaleInputs&) const = default;
    };
    ScaleInputs scaleInputs;
    float scaleValue = 0.0f;
    bool scaleKnown = false;
};

UiSystem::UiSystem(Engine& engine) : engine(engine) {}
// Defined here because deleting the entries of caches needs CanvasCache as a complete type.
UiSystem::~UiSystem() = default;

// ---- Screen and fonts ---------------------------------------------------------

void UiSystem::SetScreenSize(Vec2 pixels)
{
    // A minimised window reports 0x0; keep laying out at the last real size.
    if (pixels.x >= 1.0f && pixels.y >= 1.0f)
        screenSize = pixels;
}

std::string UiSystem::FontPath(const std::string& file) const
{
    return IsSafeFontFile(file) ? engine.FindContentFile("fonts/" + file) : std::string();
}

// A font's path is looked up only until the font has been tried. Without a font the default face
// is loaded at the first request, and a failure is remembered so that loading and logging are not
// repeated for each label in each frame. The result is then null, for which Text places no glyphs.
const FontFace* UiSystem::FaceFor(Font* font)
{
    if (font)
        return font->Tried() ? font->LoadedFace() : font->FaceAt(FontPath(font->file));
    if (!defaultFace && !defaultFaceFailed) {
        std::string error = "no such file";
        std::string path = FontPath(defaultFontFile);
        if (!path.empty())
            defaultFace = FontFace::Load(path, error);
        if (!defaultFace) {
            defaultFaceFailed = true;
            Log::Write(std::string("Font: cannot load fonts/") + defaultFontFile + ": " + error);
        }
    }
    return defaultFace.get();
}

// ---- The per-frame pass -------------------------------------------------------

namespace {

std::uint64_t Mix(std::uint64_t hash, std::uint64_t value)
{
    return hash ^ (value + 0x9E3779B97F4A7C15ull + (hash << 6) + (hash >> 2));
}

std::uint64_t Bits(float f)
{
    std::uint32_t b = 0;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

std::uint64_t Bits(Vec2 v) { return (Bits(v.x) << 32) | Bits(v.y); }

// The component types a frame's walk looks for, read once: comparing type
// pointers is the whole cost of recognising a component.
struct UiTypes {
    const TypeInfo* rect = &RectTransform::StaticType();
    const TypeInfo* panel = &PanelGroup::StaticType();
    const TypeInfo* text = &Text::StaticType();
    const TypeInfo* image = &Image::StaticType();
    const TypeInfo* mask = &RectMask::StaticType();
    const TypeInfo* column = &VerticalLayoutGroup::StaticType();
    const TypeInfo* row = &HorizontalLayoutGroup::StaticType();
    const TypeInfo* fitter = &ContentSizeFitter::StaticType();
    const TypeInfo* element = &LayoutElement::StaticType();
    const TypeInfo* control = &Selectable::StaticType();
};

const UiTypes& Types()
{
    static const UiTypes types;
    return types;
}

// Adds what one enabled component besides the rectangle contributes to layout
// (a label's shape is kept apart, in the state's text key).
std::uint64_t MixLayoutInput(std::uint64_t key, const TypeInfo* type, const Component* component, const UiTypes& t)
{
    // The leading number tells the kinds apart, so swapping one kind for another alters the key
    // even with equal fields. A label adds just that number, since its text and style go into the
    // text key. Types are matched exactly: a derived type adds nothing.
    if (type == t.text) {
        key = Mix(key, 1);
    } else if (type == t.image) {
        const auto* image = static_cast<const Image*>(component);
        key = Mix(Mix(key, 2), Bits(image->NativeSize()) ^ (image->preserveAspect ? 1u : 0u));
    } else if (type == t.column || type == t.row) {
        const auto* g = static_cast<const LayoutGroup*>(component);
        key = Mix(key, 3u + static_cast<std::uint64_t>(g->MainAxis()));
        // Each padding becomes an unsigned 32-bit number first: a negative one such as -1 would
        // otherwise widen to all ones and cover the other half.
        key = Mix(key, (static_cast<std::uint64_t>(static_cast<std::uint32_t>(g->paddingLeft)) << 32) |
                           static_cast<std::uint32_t>(g->paddingRight));
        key = Mix(key, (static_cast<std::uint64_t>(static_cast<std::uint32_t>(g->paddingTop)) << 32) |
                           static_cast<std::uint32_t>(g->paddingBottom));
        // The spacing bits move up by 8 to leave the low byte for the alignment, whose members run
        // from 0 to 8.
        key = Mix(key, Bits(g->spacing) << 8 | static_cast<std::uint64_t>(static_cast<int>(g->childAlignment)));
        key = Mix(key, (g->childControlWidth ? 1u : 0u) | (g->childControlHeight ? 2u : 0u) |
                           (g->childForceExpandWidth ? 4u : 0u) | (g->childForceExpandHeight ? 8u : 0u));
    } else if (type == t.fitter) {
        const auto* f = static_cast<const ContentSizeFitter*>(component);
        // Fits numbered 2 and 1 give 7 + 32 + 64 = 103; the steps of 16 and 64 keep the two apart
        // while the values stay below 4.
        key = Mix(key, 7u + 16u * static_cast<std::uint64_t>(static_cast<int>(f->horizontalFit)) +
                           64u * static_cast<std::uint64_t>(static_cast<int>(f->verticalFit)));
    } else if (type == t.element) {
        const auto* e = static_cast<const LayoutElement*>(component);
        key = Mix(key, 11u + (e->ignoreLayout ? 1u : 0u));
        key = Mix(key, (Bits(e->minWidth) << 32) | Bits(e->minHeight));
        key = Mix(key, (Bits(e->preferredWidth) << 32) | Bits(e->preferredHeight));
    }
    return key;
}

} // namespace

void UiSystem::Collect(SceneObject& object, Canvas& canvas, int parent, int depth, PanelState panel, std::size_t since)
{
    const UiTypes& t = Types();
    RectTransform* rect = nullptr;
    Text* text = nullptr;
    Image* image = nullptr;
    Selectable* control = nullptr;
    bool masks = false;
    std::uint64_t key = 0;
    ownInputs.clear();
    for (const auto& c : object.Components()) {
        const TypeInfo* type = &c->OwnType();
        if (type == t.rect) {
            rect = static_cast<RectTransform*>(c.get());
            continue;
        }
        if (!c->IsEnabled())
            continue;
        if (type == t.panel)
            panel.Combine(static_cast<const PanelGroup&>(*c));
        else if (type == t.text)
            text = static_cast<Text*>(c.get());
        else if (type == t.image)
            image = static_cast<Image*>(c.get());
        else if (type == t.mask)
            masks = true;
        else if (!control && type->IsA(*t.control))
            control = static_cast<Selectable*>(c.get());
        if (type == t.panel || type == t.text || type == t.image || type == t.column || type == t.row ||
            type == t.fitter || type == t.element)
            ownInputs.push_back({c.get(), type});
        key = MixLayoutInput(key, type, c.get(), t);
    }
    int self = parent;
    const std::size_t pathMark = pathGroups.size();
    if (rect) {
        self = static_cast<int>(elements.size());
        // Filled in place: a copy through the stack stalls on every element.
        UiElement& e = elements.emplace_back();
        e.rect = rect;
        e.canvas = &canvas;
        e.text = text;
        e.image = image;
        e.control = control;
        e.parent = parent;
        e.depth = depth;
        e.panel = panel;
        e.masks = masks;
        if (control)
            controlElements.push_back(elements.size() - 1);
        contentKeys.push_back(key);
        textKeys.push_back(text ? text->ShapeKey() : 0);
        const SceneObject& holder = parent >= 0 ? elements[static_cast<std::size_t>(parent)].rect->Owner() : canvas.Owner();
        readByHolder.push_back(&holder != &object && ReadsChildren(holder) ? 1 : 0);
        idle.push_back(IsIdle(elements.size() - 1) ? 1 : 0);
        inputFirst.push_back(static_cast<std::uint32_t>(inputs.size()));
        inputs.insert(inputs.end(), pathGroups.begin() + static_cast<std::ptrdiff_t>(since), pathGroups.end());
        inputs.insert(inputs.end(), ownInputs.begin(), ownInputs.end());
        since = pathGroups.size(); // below, groups count from this element on
    } else {
        for (const LayoutInput& input : ownInputs)
            if (input.type == t.panel)
                pathGroups.push_back(input);
    }
    for (const auto& child : object.Children())
        if (child->IsActiveSelf() && !child->IsDestroyed())
            Collect(*child, canvas, self, rect ? depth + 1 : depth, panel, since);
    pathGroups.resize(pathMark);
}

void UiSystem::RecordGroups(CanvasCache& cache, std::size_t first, std::size_t end, PanelState start) const
{
    const UiTypes& t = Types();
    cache.groups.clear();
    cache.groupsStart = start;
    const std::size_t from = first < inputFirst.size() ? inputFirst[first] : inputs.size();
    const std::size_t to = end < inputFirst.size() ? inputFirst[end] : inputs.size();
    for (std::size_t k = from; k < to; ++k)
        if (inputs[k].type == t.panel) {
            const auto& g = static_cast<const PanelGroup&>(*inputs[k].component);
            cache.groups.push_back({&g, g.alpha, g.interactable, g.blocksRaycasts, g.ignoreParentGroups});
        }
}

bool UiSystem::GroupsStand(const CanvasCache& cache, PanelState start)
{
    if (start.alpha != cache.groupsStart.alpha || start.interactable != cache.groupsStart.interactable ||
        start.blocksRaycasts != cache.groupsStart.blocksRaycasts)
        return false;
    for (const CanvasCache::GroupValues& was : cache.groups) {
        const PanelGroup& g = *was.group;
        if (!(CanvasCache::GroupValues{&g, g.alpha, g.interactable, g.blocksRaycasts, g.ignoreParentGroups} == was))
            return false;
    }
    return true;
}

void UiSystem::Refresh(CanvasCache& cache, std::size_t first, std::size_t end, PanelState start)
{
    if (GroupsStand(cache, start)) {
        for (std::size_t i : cache.shown)
            RefreshKeys(i);
        return;
    }
    const UiTypes& t = Types();
    for (std::size_t i = first; i < end; ++i) {
        UiElement& e = elements[i];
        PanelState panel = e.parent >= 0 ? elements[static_cast<std::size_t>(e.parent)].panel : start;
        const std::size_t last = i + 1 < inputFirst.size() ? inputFirst[i + 1] : inputs.size();
        for (std::size_t k = inputFirst[i]; k < last; ++k)
            if (inputs[k].type == t.panel)
                panel.Combine(static_cast<const PanelGroup&>(*inputs[k].component));
        e.panel = panel;
        idle[i] = IsIdle(i) ? 1 : 0;
        if (!idle[i])
            RefreshKeys(i);
    }
    RecordGroups(cache, first, end, start);
    ListShown(cache, first, end);
}

void UiSystem::ListShown(CanvasCache& cache, std::size_t first, std::size_t end) const
{
    cache.shown.clear();
    for (std::size_t i = first; i < end; ++i)
        if (!idle[i])
            cache.shown.push_back(i);
}

void UiSystem::RefreshKeys(std::size_t index)
{
    const UiTypes& t = Types();
    std::uint64_t key = 0;
    const std::size_t last = index + 1 < inputFirst.size() ? inputFirst[index + 1] : inputs.size();
    for (std::size_t k = inputFirst[index]; k < last; ++k)
        if (inputs[k].type != t.panel)
            key = MixLayoutInput(key, inputs[k].type, inputs[k].component, t);
    contentKeys[index] = key;
    const UiElement& e = elements[index];
    textKeys[index] = e.text ? e.text->ShapeKey() : 0;
}

bool UiSystem::IsIdle(std::size_t index) const
{
    const UiElement& e = elements[index];
    if (e.panel.alpha > 0.0f || e.panel.blocksRaycasts)
        return false;
    return !readByHolder[index] || (e.parent >= 0 && idle[static_cast<std::size_t>(e.parent)]);
}

bool UiSystem::ReadsChildren(const SceneObject& holder)
{
    const UiTypes& t = Types();
    for (const auto& c : holder.Components()) {
        if (!c->IsEnabled())
            continue;
        const TypeInfo* type = &c->OwnType();
        if (type == t.column || type == t.row || AsLayoutClient(*c))
            return true;
    }
    return false;
}

UiSystem::ElementState UiSystem::StateOf(std::size_t index) const
{
    const UiElement& e = elements[index];
    const RectTransform& r = *e.rect;
    ElementState s;
    s.rect = &r;
    s.parent = e.parent;
    s.anchorMin = r.anchorMin;
    s.anchorMax = r.anchorMax;
    s.pivot = r.pivot;
    s.anchoredPosition = r.anchoredPosition;
    s.sizeDelta = r.sizeDelta;
    s.scale = r.Owner().localScale;
    // Layout writes rectangle fields only; what else shapes it was read once, when collected.
    s.content = contentKeys[index];
    s.text = textKeys[index];
    return s;
}

UiSystem::Difference UiSystem::Compare(const CanvasCache& cache, std::size_t first, std::size_t end,
                                       std::vector<std::size_t>& moved, std::vector<std::size_t>& retexted) const
{
    moved.clear();
    retexted.clear();
    std::size_t count = end - first;
    if (cache.states.size() != count)
        return Difference::Other;
    // Idle elements size nothing: once the states are known to hold this walk's elements, only the shown
    // ones are read.
    const bool shownOnly = cache.statesMatchShape;
    const std::size_t steps = shownOnly ? cache.shown.size() : count;
    // Field by field against the cache, without building each element's state: this runs every frame.
    for (std::size_t step = 0; step < steps; ++step) {
        const std::size_t index = shownOnly ? cache.shown[step] : first + step;
        const std::size_t i = index - first;
        const UiElement& e = elements[index];
        const RectTransform& r = *e.rect;
        const ElementState& was = cache.states[i];
        if (idle[index]) {
            if (&r != was.rect || e.parent != was.parent)
                return Difference::Other;
            continue;
        }
        const bool sameRest = &r == was.rect && e.parent == was.parent && r.anchorMin == was.anchorMin &&
                              r.anchorMax == was.anchorMax && r.sizeDelta == was.sizeDelta &&
                              contentKeys[index] == was.content;
        // Position, pivot and object scale place a rectangle but size nothing (layout works unscaled).
        const bool samePlace = r.anchoredPosition == was.anchoredPosition && r.pivot == was.pivot &&
                               r.Owner().localScale == was.scale;
        const bool sameText = textKeys[index] == was.text;
        if (sameRest && samePlace && sameText)
            continue;
        if (sameRest && sameText)
            moved.push_back(index);
        else if (sameRest && samePlace)
            retexted.push_back(index);
        else
            return Difference::Other;
    }
    return moved.empty() && retexted.empty() ? Difference::None : Difference::Local;
}

void UiSystem::Record(CanvasCache& cache, std::size_t first, std::size_t end, bool full)
{
    cache.states.resize(end - first);
    for (std::size_t i = first; i < end; ++i) {
        if (idle[i] && !full)
            continue; // not laid out: what it last was laid out from stands
        if (idle[i])
            RefreshKeys(i);
        cache.states[i - first] = StateOf(i);
    }
}

// Says whether a new text can change a size: the label has a fitter, or the object above has a
// layout group that controls a child dimension and the label does not opt out. Only when neither
// holds may a retexted label skip the full pass.
bool UiSystem::SizedByContent(const UiElement& e) const
{
    for (const auto& c : e.rect->Owner().Components())
        if (c->IsEnabled() && &c->GetType() == &ContentSizeFitter::StaticType())
            return true;
    const SceneObject& holder = e.parent >= 0 ? elements[static_cast<std::size_t>(e.parent)].rect->Owner() : e.canvas->Owner();
    if (&holder == &e.rect->Owner())
        return false;
    const auto* element = e.rect->Owner().GetComponent<LayoutElement>();
    if (element && element->IsEnabled() && element->ignoreLayout)
        return false;
    for (const auto& c : holder.Components()) {
        if (!c->IsEnabled() || (&c->GetType() != &VerticalLayoutGroup::StaticType() &&
                                &c->GetType() != &HorizontalLayoutGroup::StaticType()))
            continue;
        const auto* group = static_cast<const LayoutGroup*>(c.get());
        if (group->childControlWidth || group->childControlHeight)
            return true;
    }
    return false;
}

// Says whether something above decides the element's position, so that placing it alone could put
// it where its group would not. A layout client above answers yes even for an element that ignores
// layout; a layout group does not.
bool UiSystem::PlacedByParent(const UiElement& e) const
{
    const SceneObject& holder = e.parent >= 0 ? elements[static_cast<std::size_t>(e.parent)].rect->Owner() : e.canvas->Owner();
    if (&holder == &e.rect->Owner())
        return true; // the canvas's own rectangle: only a full pass sets it
    bool grouped = false;
    for (const auto& c : holder.Components()) {
        if (!c->IsEnabled())
            continue;
        if (&c->GetType() == &VerticalLayoutGroup::StaticType() || &c->GetType() == &HorizontalLayoutGroup::StaticType())
            grouped = true;
        else if (const_cast<UiSystem*>(this)->AsLayoutClient(*c))
            return true; // a scroll view above places its content after layout: let it see the move
    }
    if (!grouped)
        return false;
    const auto* element = e.rect->Owner().GetComponent<LayoutElement>();
    return !(element && element->IsEnabled() && element->ignoreLayout);
}

// Relies on parents coming first and on finished screen rectangles, so it runs after layout. A
// mask limits what is below it, not itself. Nested masks intersect: a span of 0 to 100 over one of
// 50 to 150 leaves 50 to 100.
void UiSystem::ComputeClips(std::size_t first, std::size_t end)
{
    for (std::size_t i = first; i < end; ++i) {
        UiElement& e = elements[i];
        if (e.parent < 0)
            continue;
        const UiElement& p = elements[static_cast<std::size_t>(e.parent)];
        e.clipped = p.clipped || p.masks;
        if (p.masks)
            e.clip = p.clipped ? Intersect(p.clip, p.rect->ScreenRect()) : p.rect->ScreenRect();
        else
            e.clip = p.clip;
    }
}

void UiSystem::UpdateLayout()
{
    // Layout clients run inside; one that asks for a layout then gets the one in progress.
    if (updating)
        return;
    struct Guard {
        bool& flag;
        explicit Guard(bool& f) : flag(f) { flag = true; }
        ~Guard() { flag = false; }
    } guard(updating);
    hookPassStands = false;
    canvases.clear();
    Scene* scene = engine.CurrentScene();
    if (!scene) {
        ForgetShape();
        caches.clear();
        return;
    }
    const unsigned long long structure = scene->StructureVersion(), activity = scene->ActivityVersion();
    scene->FindComponents(Canvas::StaticType(), foundCanvases);
    for (Component* c : foundCanvases) {
        if (!c->IsActiveAndEnabled())
            continue;
        // A canvas under another one is laid out as one of its elements.
        SceneObject* above = c->Owner().Parent();
        if (above && above->GetComponentInParent<Canvas>())
            continue;
        canvases.push_back(static_cast<Canvas*>(c));
    }
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });

    // Nothing added, removed, shown, hidden, enabled or disabled since the last
    // walk: the elements stand, and only what they read is read again.
    bool sameShape = shapeScene == scene && shapeStructure == structure && shapeActivity == activity &&
                     shapeCanvases == canvases;
    if (!sameShape)
        ForgetShape();

    for (auto& cache : caches)
        cache->used = false;
    for (std::size_t k = 0; k < canvases.size(); ++k) {
        Canvas* canvas = canvases[k];
        // A layout client that shows or hides something: the rest is walked again.
        if (sameShape && (scene->StructureVersion() != structure || scene->ActivityVersion() != activity)) {
            sameShape = false;
            TruncateShape(k);
        }
        // The caches stand in the canvases' order while the canvases do: the k-th is tried first.
        CanvasCache* cache = k < caches.size() && caches[k]->canvas.Get() == canvas ? caches[k].get() : nullptr;
        for (std::size_t c = 0; !cache && c < caches.size(); ++c)
            if (caches[c]->canvas.Get() == canvas)
                cache = caches[c].get();
        if (!cache) {
            caches.push_back(std::make_unique<CanvasCache>());
            cache = caches.back().get();
            cache->canvas = canvas;
        }
        cache->used = true;

        const CanvasCache::ScaleInputs scaleInputs{screenSize, canvas->referenceResolution, canvas->matchWidthOrHeight,
                                                   canvas->fitInside};
        if (!cache->scaleKnown || !(cache->scaleInputs == scaleInputs)) {
            cache->scaleInputs = scaleInputs;
            cache->scaleValue = canvas->ScaleFor(screenSize);
            cache->scaleKnown = true;
        }
        const float scale = cache->scaleValue;
        canvas->scaleFactor = scale;
        canvas->localSize = {screenSize.x / scale, screenSize.y / scale};
        canvas->screenRect = {0.0f, 0.0f, screenSize.x, screenSize.y};

        // Groups above the canvas count too; the canvas object's own are added as it is collected.
        SceneObject* above = canvas->Owner().Parent();
        const PanelState start = above ? PanelState::Of(*above) : PanelState{};
        std::size_t first = 0, end = 0;
        if (sameShape) {
            first = canvasFirst[k];
            end = k + 1 < canvasFirst.size() ? canvasFirst[k + 1] : elements.size();
            Refresh(*cache, first, end, start);
        } else {
            first = elements.size();
            canvasFirst.push_back(first);
            Collect(canvas->Owner(), *canvas, -1, 0, start, pathGroups.size());
            end = elements.size();
            RecordGroups(*cache, first, end, start);
            ListShown(*cache, first, end);
            cache->statesMatchShape = false;
            cache->clipsValid = false;
        }
        bool full = !cache->valid || !(cache->screen == screenSize) || cache->scale != scale;
        if (!full) {
            Difference difference = Compare(*cache, first, end, moved, retexted);
            full = difference == Difference::Other;
            cache->statesMatchShape = !full;
            // Moving an element changes no size: its subtree is only placed again, unless a layout group
            // owns its position or a layout client (a scroll view) places it. A new text whose size
            // nothing reads is only placed.
            for (std::size_t i = 0; !full && i < moved.size(); ++i)
                full = PlacedByParent(elements[moved[i]]);
            for (std::size_t i = 0; !full && i < retexted.size(); ++i)
                full = SizedByContent(elements[retexted[i]]);
        }
        if (full) {
            LayoutRebuilder builder(*this);
            builder.Rebuild(canvas->Owner(), {canvas->localSize, canvas->screenRect, {scale, scale}}, true);
            ++rebuildCount;
            ++layoutRuns;
            cache->statesMatchShape = true; // recorded whole below
        } else {
            for (std::size_t index : moved)
                Relayout(*elements[index].rect, true);
            for (std::size_t index : retexted) {
                const UiElement& e = elements[index];
                const RectTransform& r = *e.rect;
                Vec2 size{std::max(r.LocalSize().x, 0.0f), std::max(r.LocalSize().y, 0.0f)};
                e.text->Place(FaceFor(e.text->font.Get()), r.ScreenRect(), size, r.ScreenScale());
            }
        }
        if (full || !moved.empty() || !retexted.empty()) {
            Record(*cache, first, end, full); // layout drives fields; remember them as laid out
            cache->valid = true;
            cache->screen = screenSize;
            cache->scale = scale;
        }
        // Clips read the masks' rectangles, which only a layout run moves.
        if (!cache->clipsValid || cache->clipsAfter != layoutRuns) {
            ComputeClips(first, end);
            cache->clipsValid = true;
            cache->clipsAfter = layoutRuns;
        }
    }
    caches.erase(std::remove_if(caches.begin(), caches.end(), [](const auto& c) { return !c->used; }), caches.end());
    // Kept only when the pass itself changed nothing: otherwise the next one walks again.
    if (scene->StructureVersion() == structure && scene->ActivityVersion() == activity) {
        shapeScene = scene;
        shapeStructure = structure;
        shapeActivity = activity;
        shapeCanvases = canvases;
    } else {
        shapeScene = nullptr;
    }
}

void UiSystem::ForgetShape()
{
    elements.clear();
    contentKeys.clear();
    textKeys.clear();
    readByHolder.clear();
    idle.clear();
    controlElements.clear();
    inputs.clear();
    inputFirst.clear();
    canvasFirst.clear();
    shapeCanvases.clear();
    shapeScene = nullptr;
}

void UiSystem::TruncateShape(std::size_t canvasIndex)
{
    const std::size_t count = canvasFirst[canvasIndex];
    if (count < inputFirst.size())
        inputs.resize(inputFirst[count]);
    elements.resize(count);
    contentKeys.resize(count);
    textKeys.resize(count);
    readByHolder.resize(count);
    idle.resize(count);
    while (!controlElements.empty() && controlElements.back() >= count)
        controlElements.pop_back();
    inputFirst.resize(count);
    canvasFirst.resize(canvasIndex);
    shapeScene = nullptr;
}

void UiSystem::RebuildNow(RectTransform& root) { Relayout(root, false); }

void UiSystem::Relayout(RectTransform& root, bool placeOnly)
{
    SceneObject& object = root.Owner();
    if (auto* canvas = object.GetComponent<Canvas>(); canvas && canvas->IsEnabled()) {
        SceneObject* above = object.Parent();
        if (!above || !above->GetComponentInParent<Canvas>()) {
            float scale = canvas->ScaleFor(screenSize);
            canvas->scaleFactor = scale;
            canvas->localSize = {screenSize.x / scale, screenSize.y / scale};
            canvas->screenRect = {0.0f, 0.0f, screenSize.x, screenSize.y};
            LayoutRebuilder builder(*this);
            builder.Rebuild(object, {canvas->localSize, canvas->screenRect, {scale, scale}}, true);
            ++rebuildCount;
            ++layoutRuns;
            return;
        }
    }
    // Placed in the nearest rectangle above, as it was last laid out; outside any canvas nothing happens.
    for (SceneObject* above = object.Parent(); above; above = above->Parent()) {
        if (auto* parentRect = above->GetComponent<RectTransform>()) {
            if (!above->GetComponentInParent<Canvas>())
                return;
            LayoutRebuilder builder(*this);
            builder.Rebuild(object, {parentRect->LocalSize(), parentRect->ScreenRect(), parentRect->ScreenScale()},
                            false, placeOnly);
            rebuildCount += placeOnly ? 0 : 1;
            ++layoutRuns;
            return;
        }
        if (auto* canvas = above->GetComponent<Canvas>()) {
            LayoutRebuilder builder(*this);
            builder.Rebuild(object, {canvas->LocalSize(), canvas->ScreenRect(), {canvas->ScaleFactor(), canvas->ScaleFactor()}},
                            false, placeOnly);
            rebuildCount += placeOnly ? 0 : 1;
            ++layoutRuns;
            return;
        }
    }
}

void UiSystem::UpdateLayoutAfterStep()
{
    const Scene* scene = engine.CurrentScene();
    if (hookPassStands && scene && scene == shapeScene && scene->StructureVersion() == shapeStructure &&
        scene->ActivityVersion() == shapeActivity && engine.EndOfFrameRuns() == hookEndOfFrameRuns &&
        screenSize == hookScreen) {
        hookPassStands = false; // once: a second draw without a step may follow other code
        return;
    }
    UpdateLayout();
}

void UiSystem::Layout(Engine&)
{
    UpdateLayout();
    PassPanelsToControls();
    // Kept only when the pass left the shape standing (it changed nothing itself).
    hookPassStands = shapeScene != nullptr;
    hookEndOfFrameRuns = engine.EndOfFrameRuns();
    hookScreen = screenSize;
}

void UiSystem::PassPanelsToControls()
{
    // Most controls sit in hidden panels: handing them the resolved answer
    // spares each a walk up its parents every frame.
    for (std::size_t index : controlElements) {
        const UiElement& e = elements[index];
        if (e.panel.alpha <= 0.0f && !e.panel.blocksRaycasts)
            e.control->RestInHiddenPanel(e.panel.interactable);
        else
            e.control->ShowsAfterRest(e.panel.interactable);
    }
}

void UiSystem::SceneUnloading(Engine&)
{
    // Elements, inputs and canvases hold plain pointers into the scene, so none of them may
    // outlive it.
    canvases.clear();
    ForgetShape();
    caches.clear();
}

// ---- Clicks -------------------------------------------------------------------

UiSystem::ClickListenerId UiSystem::AddClickListener(std::function<void(Selectable&)> listener)
{
    // Ids count up and a removed one is not handed out again, so an old id does not remove a newer
    // listener.
    ClickListenerId id = nextClickListener++;
    clickListeners.emplace_back(id, std::move(listener));
    return id;
}

bool UiSystem::RemoveClickListener(ClickListenerId id)
{
    auto it = std::find_if(clickListeners.begin(), clickListeners.end(),
                           [id](const auto& entry) { return entry.first == id; });
    if (it == clickListeners.end())
        return false;
    clickListeners.erase(it);
    return true;
}

// Works on a copy of the ids and looks each up again before its call, as a listener may add or
// remove others. One removed meanwhile is skipped, and one added meanwhile first hears the next
// click.
void UiSystem::NotifyClick(Selectable& control)
{
    std::vector<ClickListenerId> ids;
    for (const auto& entry : clickListeners)
        ids.push_back(entry.first);
    for (ClickListenerId id : ids) {
        auto it = std::find_if(clickListeners.begin(), clickListeners.end(),
                               [id](const auto& entry) { return entry.first == id; });
        if (it == clickListeners.end())
            continue;
        std::function<void(Selectable&)> call = it->second; // a copy: it may remove itself
        if (call)
            call(control);
    }
}

// ---- Lookups ------------------------------------------------------------------

LayoutClient* UiSystem::AsLayoutClient(Component& component)
{
    // Whether a type is a LayoutClient is the same for all its objects, so the first dynamic_cast
    // settles it and both answers are kept. Later calls for a type that is not one cost only the
    // search.
    const TypeInfo* type = &component.GetType();
    for (const auto& [known, isClient] : clientTypes)
        if (known == type)
            return isClient ? dynamic_cast<LayoutClient*>(&component) : nullptr;
    auto* client = dynamic_cast<LayoutClient*>(&component);
    clientTypes.emplace_back(type, client != nullptr);
    return client;
}

// A linear search over the last walk, giving null for an object without a rectangle or outside the
// walked canvases. The pointer holds only until the elements are walked again.
const UiElement* UiSystem::ElementOf(const SceneObject& object) const
{
    for (const UiElement& e : elements)
        if (&e.rect->Owner() == &object)
            return &e;
    return nullptr;
}

} // namespace pandal
