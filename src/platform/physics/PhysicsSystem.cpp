// Sections: registration; bodies; triggers; point queries.
#include "platform/physics/PhysicsSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/SiblingPlacement.h"
#include "platform/Time.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/world/DrawOrder.h"
#include "platform/world/SpriteRenderer.h"

namespace pandal {

PANDAL_ENGINE_SYSTEM(PhysicsSystem, 20);

namespace {
// Positions written back after a stop can round a hair into the wall; a body
// that close still counts as touching it, not as already inside.
constexpr float contactSlop = 1e-4f;

float Along(Vec2 v, int axis) { return axis == 0 ? v.x : v.y; }

// Appends at the end, so the list keeps the order of switching on, which FindTouching carries over
// to the entries. An item already listed keeps its place.
template <class T>
void AddOnce(std::vector<Ref<T>>& list, T& item)
{
    Ref<T> ref(&item);
    if (std::find(list.begin(), list.end(), ref) == list.end())
        list.push_back(ref);
}

// Sweeps out references whose target is gone along with the item; the rest stay in order.
template <class T>
void RemoveWithDead(std::vector<Ref<T>>& list, T& item)
{
    Ref<T> ref(&item);
    list.erase(std::remove_if(list.begin(), list.end(), [&](const Ref<T>& r) { return r == ref || !r; }), list.end());
}
} // namespace

// ---- Registration -------------------------------------------------------------

void PhysicsSystem::Register(Collider2D& collider)
{
    AddOnce(colliders, collider);
    // attached matches colliders by index, so a changed list makes it stale.
    attachedKnown = false;
}

void PhysicsSystem::Unregister(Collider2D& collider)
{
    RemoveWithDead(colliders, collider);
    attachedKnown = false;
    Ref<Collider2D> ref(&collider);
    // A pair left here would count as known, and a collider switched off and on again inside a
    // trigger would get no second entry.
    touching.erase(std::remove_if(touching.begin(), touching.end(),
                                  [&](const Pair& p) { return p.a == ref || p.b == ref || !p.a || !p.b; }),
                   touching.end());
}

void PhysicsSystem::Register(Rigidbody2D& body) { AddOnce(bodies, body); }
void PhysicsSystem::Unregister(Rigidbody2D& body) { RemoveWithDead(bodies, body); }

// The scratch lists need no clearing, since Simulate refills each of them before reading it.
void PhysicsSystem::SceneUnloading(Engine&)
{
    colliders.clear();
    attachedKnown = false;
    bodies.clear();
    touching.clear();
}

void PhysicsSystem::AfterFixedStep(Engine&) { Simulate(Time::FixedDeltaTime()); }

// The order of the stages matters. Shapes are collected first, the bodies move and carry their
// shapes along, overlaps are tested where everything ended up, and the entry calls come last, when
// the raw pointers in live are no longer used.
void PhysicsSystem::Simulate(float dt)
{
    CollectLive();
    // The loop runs over a copy, so a change to bodies on the way cannot invalidate it.
    bodySnapshot = bodies;
    for (const Ref<Rigidbody2D>& ref : bodySnapshot) {
        Rigidbody2D* body = ref.Get();
        if (!body || !body->IsActiveAndEnabled() || body->bodyType == RigidbodyType2D::Static)
            continue;
        Vec2 delta = body->velocity * dt;
        if (!std::isfinite(delta.x) || !std::isfinite(delta.y)) {
            // One line, then the body rests: a lost body would stay lost for good.
            body->LogFieldFault("velocity", "is not a finite number");
            body->velocity = {};
            continue;
        }
        if (delta.x != 0.0f || delta.y != 0.0f)
            MoveBody(*body, delta);
    }
    FindTouching(current);
    entered.clear();
    for (const Pair& pair : current) {
        // Both orders mean the same overlap, because a and b can swap between steps: a body's
        // collider listed after a bodiless trigger is a, but becomes b once that trigger gains a
        // body too.
        bool known = std::any_of(touching.begin(), touching.end(), [&](const Pair& p) {
            return (p.a == pair.a && p.b == pair.b) || (p.a == pair.b && p.b == pair.a);
        });
        if (!known)
            entered.push_back(pair);
    }
    // Stored before the calls, so AreTouching already says true inside OnTriggerEnter and a
    // collider switched off there is removed from the new list. Pairs that have parted drop out
    // here, so meeting again is a new entry.
    touching = current;
    for (const Pair& pair : entered)
        ReportEntry(pair);
}

void PhysicsSystem::CollectLive()
{
    const Scene* scene = engine.CurrentScene();
    const unsigned long long structure = scene ? scene->StructureVersion() : 0;
    if (!attachedKnown || structure != attachedStructure) {
        attached.clear();
        // A dead reference still gets a null entry, which keeps the indices in line with
        // colliders.
        for (const Ref<Collider2D>& ref : colliders)
            attached.push_back(ref ? ref->AttachedBody() : nullptr);
        attachedStructure = structure;
        attachedKnown = true;
    }
    live.clear();
    // Colliders often sit side by side under one parent.
    SiblingPlacement placement;
    for (std::size_t i = 0; i < colliders.size(); ++i) {
        Collider2D* collider = colliders[i].Get();
        if (!collider || !collider->IsActiveAndEnabled())
            continue;
        Vec2 position, scale;
        placement.Of(collider->Owner(), position, scale);
        // isTrigger is read afresh every step, so after SetTrigger the collider plays its new part
        // from the next step on.
        live.push_back({collider, attached[i], collider->ShapeAt(position, scale), !collider->isTrigger});
    }
}

// ---- Bodies -------------------------------------------------------------------

void PhysicsSystem::MoveBody(Rigidbody2D& body, Vec2 delta)
{
    // Kinematic bodies take the whole move and keep their velocity; Simulate has already passed
    // over the static ones.
    const bool stops = body.bodyType == RigidbodyType2D::Dynamic;
    Vec2 moved;
    // One axis at a time: a body pushed into a wall at an angle slides along it.
    for (int axis = 0; axis < 2; ++axis) {
        float want = Along(delta, axis);
        if (want == 0.0f)
            continue;
        float step = stops ? AllowedMove(body, axis, want) : want;
        // AllowedMove hands back the wanted value unchanged when nothing is in the way, so an
        // exact comparison is enough to tell a stop. Only the blocked axis loses its velocity.
        if (step != want) {
            (axis == 0 ? body.velocity.x : body.velocity.y) = 0.0f;
        }
        Vec2 shift = axis == 0 ? Vec2{step, 0.0f} : Vec2{0.0f, step};
        moved = moved + shift;
        // The shapes shift at once, so the y move is tested from where the x move ended, and
        // bodies handled later in this step meet this one in its new place.
        for (Live& l : live)
            if (l.body == &body)
                l.shape.centre = l.shape.centre + shift;
    }
    body.MovePosition(body.Position() + moved);
}

// Starts from the full move and lets each pair of solid colliders shorten it, so the nearest
// obstacle decides. The result never exceeds delta and never turns against it.
float PhysicsSystem::AllowedMove(Rigidbody2D& body, int axis, float delta) const
{
    float allowed = delta;
    for (const Live& own : live) {
        if (own.body != &body || !own.solid)
            continue;
        const float start = Along(own.shape.centre, axis);
        // Solid colliders of other bodies hold this one just as walls do; nothing gets pushed.
        for (const Live& other : live) {
            if (!other.solid || other.body == &body)
                continue;
            float distance = 0.0f;
            if (!own.shape.ContactDistance(other.shape, axis, distance))
                continue;
            const float at = Along(other.shape.centre, axis);
            // Obstacles behind the body, or that it already stands in, do not hold it.
            if (delta > 0.0f) {
                // With an obstacle at 3 and a contact distance of 1, contact is 2. A body at 1.8
                // that wants 0.5 gets 0.2. At 2.00005 it is within the slop and gets 0, as max
                // rules out a push back. At 2.3 it already stands inside and moves freely.
                float contact = at - distance;
                if (start <= contact + contactSlop)
                    allowed = std::min(allowed, std::max(0.0f, contact - start));
            } else {
                // The mirror image: moves are negative here, so max picks the shorter one.
                float contact = at + distance;
                if (start >= contact - contactSlop)
                    allowed = std::max(allowed, std::min(0.0f, contact - start));
            }
        }
    }
    return allowed;
}

// ---- Triggers -----------------------------------------------------------------

void PhysicsSystem::FindTouching(std::vector<Pair>& out) const
{
    out.clear();
    // Only pairs with a body can start touching, so walk from the body colliders.
    for (size_t i = 0; i < live.size(); ++i) {
        const Live& mover = live[i];
        if (!mover.body)
            continue;
        const Shape2D& shape = mover.shape;
        for (size_t j = 0; j < live.size(); ++j) {
            const Live& other = live[j];
            // Two colliders with bodies would be found from both sides; j < i drops the second
            // find, so 0 and 2 pair up at i = 0 only. A collider without a body is never the
            // mover, so its pairs are kept in either order.
            if (j == i || other.body == mover.body || (other.body && j < i))
                continue;
            // At least one side has to be a trigger; two triggers count as well.
            if (mover.solid && other.solid)
                continue;
            if (shape.Overlaps(other.shape))
                out.push_back({Ref<Collider2D>(mover.collider), Ref<Collider2D>(other.collider)});
        }
    }
}

// Looks the pair up in the stored list and tests no shapes, so movement since the last step does
// not show.
bool PhysicsSystem::AreTouching(const Collider2D& a, const Collider2D& b) const
{
    Ref<Collider2D> ra(const_cast<Collider2D*>(&a)), rb(const_cast<Collider2D*>(&b));
    return std::any_of(touching.begin(), touching.end(),
                       [&](const Pair& p) { return (p.a == ra && p.b == rb) || (p.a == rb && p.b == ra); });
}

namespace {
void CallEnter(SceneObject& object, Collider2D& other, std::vector<Ref<Component>>& scratch)
{
    scratch.clear();
    // Handlers may add or destroy components, so the calls go over references taken beforehand: a
    // destroyed component reads as null, and one added meanwhile is not called for this entry.
    for (const auto& component : object.Components())
        scratch.emplace_back(component.get());
    for (const Ref<Component>& ref : scratch) {
        Component* component = ref.Get();
        if (component && component->IsActiveAndEnabled() && other.IsActiveAndEnabled())
            component->OnTriggerEnter(other);
    }
}

void NotifySide(Collider2D& self, Collider2D& other, std::vector<Ref<Component>>& scratch)
{
    Ref<SceneObject> owner(&self.Owner());
    Rigidbody2D* body = self.AttachedBody();
    Ref<SceneObject> bodyObject(body ? &body->Owner() : nullptr);
    CallEnter(self.Owner(), other, scratch);
    // When the body sits on the collider's own object, the first call has already reached its
    // components, and a second would report the entry twice.
    if (bodyObject && !(bodyObject == owner) && self.IsActiveAndEnabled())
        CallEnter(*bodyObject, other, scratch);
}
} // namespace

// The b side hears first. When a body meets a trigger without one, a is the body's collider, so
// the trigger's components run before the body's.
void PhysicsSystem::ReportEntry(const Pair& pair)
{
    std::vector<Ref<Component>> scratch;
    Collider2D* a = pair.a.Get();
    Collider2D* b = pair.b.Get();
    // An earlier entry's response may have switched either side off.
    if (!a || !b || !a->IsActiveAndEnabled() || !b->IsActiveAndEnabled())
        return;
    NotifySide(*b, *a, scratch);
    // Fetched again because the handlers just run may have destroyed or switched off either
    // collider.
    a = pair.a.Get();
    b = pair.b.Get();
    if (!a || !b || !a->IsActiveAndEnabled() || !b->IsActiveAndEnabled())
        return;
    NotifySide(*a, *b, scratch);
}

// ---- Point queries --------------------------------------------------------------

namespace {
// Depth-first place of an object: its chain of sibling indices from the top.
void Chain(const SceneObject& object, std::vector<size_t>& out)
{
    out.clear();
    for (const SceneObject* at = &object; at->Parent(); at = at->Parent()) {
        const auto& siblings = at->Parent()->Children();
        size_t index = 0;
        while (index < siblings.size() && siblings[index].get() != at)
            ++index;
        out.push_back(index);
    }
    // The climb yields the deepest index first. Reversed, the third child of the root's first
    // child reads {0, 2}, and comparing such lists gives hierarchy order with parents before their
    // children.
    std::reverse(out.begin(), out.end());
}

const SpriteRenderer* DrawnBy(const Collider2D& collider)
{
    if (auto* renderer = collider.GetComponent<SpriteRenderer>(); renderer && renderer->IsActiveAndEnabled())
        return renderer;
    return collider.GetComponentInChildren<SpriteRenderer>();
}
} // namespace

void PhysicsSystem::OverlapPointAll(Vec2 worldPoint, std::vector<Collider2D*>& out) const
{
    out.clear();
    // Shapes are computed afresh and not taken from live, so objects moved since the last step are
    // found where they are now.
    for (const Ref<Collider2D>& ref : colliders)
        if (Collider2D* collider = ref.Get(); collider && collider->IsActiveAndEnabled() && collider->OverlapPoint(worldPoint))
            out.push_back(collider);
    // With no hit or a single one there is nothing to rank, which spares building the draw order.
    if (out.size() < 2)
        return;

    struct Ranked {
        Collider2D* collider;
        int drawIndex; // -1: draws nothing, below everything drawn
        std::vector<size_t> chain;
    };
    DrawOrder order;
    Scene* scene = engine.CurrentScene();
    if (scene)
        order.Build(*scene);
    std::vector<Ranked> ranked;
    for (Collider2D* collider : out) {
        // Without a scene all of them rank -1 and the hierarchy alone decides.
        Ranked r{collider, scene ? order.IndexOf(DrawnBy(*collider)) : -1, {}};
        Chain(collider->Owner(), r.chain);
        ranked.push_back(std::move(r));
    }
    // Topmost first: drawn later, then later in hierarchy order.
    std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked& x, const Ranked& y) {
        if (x.drawIndex != y.drawIndex)
            return x.drawIndex > y.drawIndex;
        // Swapped on purpose, to put the later object first: {0, 2} comes before {0, 1}, and a
        // child before its parent.
        return y.chain < x.chain;
    });
    for (size_t i = 0; i < ranked.size(); ++i)
        out[i] = ranked[i].collider;
}

} // namespace pandal
