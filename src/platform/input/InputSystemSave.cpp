// What the input system holds between frames, for saved games: the fingers
// down and where, and events that wait for the next frame.
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/input/InputSystem.h"
#include "platform/save/SaveGame.h"

namespace pandal {

namespace {

// Bounds the touches, pointers, began and ended lists alike on loading: a list of 32 passes, one
// of 33 fails the whole load.
constexpr std::size_t kMaxFingers = 32;
constexpr std::size_t kMaxQueued = 256;

Json Ids(const std::vector<int>& ids) { return ids; }

// May leave out partly filled when an id in the middle cannot be read, so LoadState passes local
// lists and never the members themselves.
bool Ids(const Json& json, std::vector<int>& out)
{
    if (!json.is_array() || json.size() > kMaxFingers)
        return false;
    out.clear();
    for (const Json& id : json) {
        int value = 0;
        if (!SaveRefs::Read(id, value))
            return false;
        out.push_back(value);
    }
    return true;
}

} // namespace

// Fingers, pointers and events are written as plain arrays without names, so the order of the
// elements here is the format: LoadState reads them back by index and insists on the exact count.
void InputSystem::SaveState(SaveRefs& refs, Json& out) const
{
    (void)refs;
    Json fingers = Json::array();
    // touchStart runs beside touches by index. A finger that has no start there is saved as
    // starting where it is now, so that each entry has the five elements LoadState demands.
    for (std::size_t i = 0; i < touches.size(); ++i)
        fingers.push_back({touches[i].fingerId, SaveRefs::Write(touches[i].position),
                           SaveRefs::Write(touches[i].deltaPosition), static_cast<int>(touches[i].phase),
                           SaveRefs::Write(i < touchStart.size() ? touchStart[i] : touches[i].position)});
    Json held = Json::array();
    for (const PointerState& p : pointers)
        held.push_back({p.id, SaveRefs::Write(p.position), SaveRefs::Write(p.delta), p.down, p.pressedThisFrame,
                        p.releasedThisFrame});
    Json waiting = Json::array();
    for (const InputEvent& e : queue)
        waiting.push_back({static_cast<int>(e.kind), e.pointerId, SaveRefs::Write(e.position), e.wheel});
    out = {{"touches", fingers},
           {"pointers", held},
           {"queue", waiting},
           {"began", Ids(beganThisFrame)},
           {"ended", Ids(endedThisFrame)},
           {"mouse", {mouseSeen, mouseDown, mousePressed, mouseReleased}},
           {"mouseAt", {SaveRefs::Write(mousePosition), SaveRefs::Write(mouseStart)}},
           {"wheel", wheel},
           {"primary", {primaryHeld, primaryHeldBefore}}};
}

// Queues an Up at the last known position for each pointer that is still down. Pointers already up
// get none, so with nothing held this does nothing.
void InputSystem::LiftAll()
{
    for (const PointerState& p : pointers)
        if (p.down)
            Queue(InputEvent::Up(p.id, p.position));
}

// Reads everything into locals and touches the members only after the last check, so a refused
// save leaves the input state as it was. The reason for failure is set at the start and cleared
// only on success, which lets every check simply return false.
bool InputSystem::LoadState(SaveRefs& refs, const Json& in, std::string& why)
{
    (void)refs;
    why = "the fingers on the screen are not as saved";
    // value() throws on anything but an object, so this test has to come before the lookups.
    if (!in.is_object())
        return false;
    // A missing key turns into null, which then fails the type checks; no key is optional.
    const Json fingers = in.value("touches", Json()), held = in.value("pointers", Json()),
               waiting = in.value("queue", Json()), mouse = in.value("mouse", Json()),
               mouseAt = in.value("mouseAt", Json()), primary = in.value("primary", Json()),
               wheelNotches = in.value("wheel", Json());
    // The exact sizes matter because mouse, mouseAt and primary are indexed further down, and
    // indexing a const Json array past its end is undefined.
    if (!fingers.is_array() || fingers.size() > kMaxFingers || !held.is_array() || held.size() > kMaxFingers ||
        !waiting.is_array() || waiting.size() > kMaxQueued || !mouse.is_array() || mouse.size() != 4 ||
        !mouseAt.is_array() || mouseAt.size() != 2 || !primary.is_array() || primary.size() != 2 ||
        !wheelNotches.is_number())
        return false;
    std::vector<Touch> t;
    // Grows in step with t, so touchStart comes back exactly as long as touches, even if it was
    // shorter when saved.
    std::vector<Vec2> starts;
    for (const Json& f : fingers) {
        Touch touch;
        Vec2 start;
        int phase = 0;
        // The size is tested before any element is read, and the phase before it is cast to the
        // enum. Numbers above Ended are refused, so a phase added after it would need this bound
        // moved.
        if (!f.is_array() || f.size() != 5 || !SaveRefs::Read(f[0], touch.fingerId) ||
            !SaveRefs::Read(f[1], touch.position) || !SaveRefs::Read(f[2], touch.deltaPosition) ||
            !SaveRefs::Read(f[3], phase) || phase < 0 || phase > static_cast<int>(TouchPhase::Ended) ||
            !SaveRefs::Read(f[4], start))
            return false;
        touch.phase = static_cast<TouchPhase>(phase);
        t.push_back(touch);
        starts.push_back(start);
    }
    std::vector<PointerState> p;
    for (const Json& h : held) {
        PointerState state;
        if (!h.is_array() || h.size() != 6 || !SaveRefs::Read(h[0], state.id) ||
            !SaveRefs::Read(h[1], state.position) || !SaveRefs::Read(h[2], state.delta) ||
            !SaveRefs::Read(h[3], state.down) || !SaveRefs::Read(h[4], state.pressedThisFrame) ||
            !SaveRefs::Read(h[5], state.releasedThisFrame))
            return false;
        p.push_back(state);
    }
    std::vector<InputEvent> q;
    for (const Json& w : waiting) {
        InputEvent e;
        int kind = 0;
        // Wheel is the upper bound for the kind in the same way: an event kind numbered above it
        // would be refused here.
        if (!w.is_array() || w.size() != 4 || !SaveRefs::Read(w[0], kind) || kind < 0 ||
            kind > static_cast<int>(InputEvent::Kind::Wheel) || !SaveRefs::Read(w[1], e.pointerId) ||
            !SaveRefs::Read(w[2], e.position) || !w[3].is_number() || !std::isfinite(w[3].get<double>()))
            return false;
        e.kind = static_cast<InputEvent::Kind>(kind);
        e.wheel = w[3].get<float>();
        q.push_back(e);
    }
    std::vector<int> began, ended;
    bool m[4] = {}, primaryNow = false, primaryBefore = false;
    Vec2 mouseNow, mouseFrom;
    for (std::size_t i = 0; i < 4; ++i)
        if (!SaveRefs::Read(mouse[i], m[i]))
            return false;
    if (!Ids(in.value("began", Json()), began) || !Ids(in.value("ended", Json()), ended) ||
        !SaveRefs::Read(mouseAt[0], mouseNow) || !SaveRefs::Read(mouseAt[1], mouseFrom) ||
        !SaveRefs::Read(primary[0], primaryNow) || !SaveRefs::Read(primary[1], primaryBefore) ||
        !std::isfinite(wheelNotches.get<double>()))
        return false;
    // Nothing from here on can be refused, so the members change together or not at all.
    touches = std::move(t);
    touchStart = std::move(starts);
    pointers = std::move(p);
    queue = std::move(q);
    beganThisFrame = std::move(began);
    endedThisFrame = std::move(ended);
    mouseSeen = m[0], mouseDown = m[1], mousePressed = m[2], mouseReleased = m[3];
    mousePosition = mouseNow, mouseStart = mouseFrom;
    wheel = wheelNotches.get<float>();
    primaryHeld = primaryNow, primaryHeldBefore = primaryBefore;
    why.clear();
    return true;
}

} // namespace pandal
