// The bot's part of a saved game: its random stream, what it has counted and
// noticed, and the rest of the action it was in the middle of.
#include <chrono>
#include <cmath>

#include <nlohmann/json.hpp>

#include "bot/Autoplay.h"
#include "platform/save/SaveGame.h"

namespace pandal {

namespace {

// The type test must come first: get<double> throws on a string or null. Integers pass as numbers
// too.
bool Finite(const Json& json) { return json.is_number() && std::isfinite(json.get<double>()); }

} // namespace

// The rest of the plan is saved as [events, seconds] pairs and each event as [kind, pointer,
// position], the shapes LoadState checks by size and position. A change to either layout must be
// made in both methods.
Json Autoplay::SaveState() const
{
    Json frames = Json::array();
    for (const Frame& frame : plan) {
        Json events = Json::array();
        for (const InputEvent& e : frame.events)
            events.push_back({static_cast<int>(e.kind), e.pointerId, SaveRefs::Write(e.position)});
        frames.push_back({events, frame.seconds});
    }
    // The wall time adds this session to the earlier ones: 30 seconds resumed and 12 played here
    // save as 42, which the next load takes as wallBefore.
    return {{"strategy", AutoplayStrategyName(strategy)}, {"seed", SaveRefs::WriteBits(seed)},        {"stream", SaveRefs::WriteBits(state)},
            {"steps", report.steps},          {"firstFrame", firstFrame}, {"joystickHeld", joystickHeld},
            {"staffedAll", staffedAll},       {"budgetDrags", budgetDrags}, {"lastDistance", lastDistance},
            {"detour", detour},               {"detourLeft", detourLeft}, {"wall", wallBefore + std::chrono::duration<double>(end - begin).count()},
            {"plan", frames}};
}

// Everything is checked and parsed into locals before a member is assigned, so a false return
// leaves the bot as it was.
bool Autoplay::LoadState(const Json& in, std::string& why)
{
    // Set up front so that each early return carries a reason; success clears it.
    why = "the bot's part of the save is not one it wrote";
    AutoplayStrategy savedStrategy = strategy;
    std::uint64_t savedSeed = 0, stream = 0;
    // The object test guards the value() calls, which throw on other types. A missing key yields
    // null, which fails its type test, so the reads further down find their keys present.
    if (!in.is_object() || !in.value("strategy", Json()).is_string() ||
        !ParseAutoplayStrategy(in["strategy"].get<std::string>(), savedStrategy) ||
        !SaveRefs::ReadBits(in.value("seed", Json()), savedSeed) ||
        !SaveRefs::ReadBits(in.value("stream", Json()), stream) ||
        !in.value("steps", Json()).is_number_integer() || !in.value("firstFrame", Json()).is_number_integer() ||
        !in.value("joystickHeld", Json()).is_boolean() || !in.value("staffedAll", Json()).is_boolean() ||
        !in.value("budgetDrags", Json()).is_number_integer() || !Finite(in.value("lastDistance", Json())) ||
        !in.value("detour", Json()).is_number_integer() || !in.value("detourLeft", Json()).is_boolean() ||
        !Finite(in.value("wall", Json())) || !in.value("plan", Json()).is_array() || in["plan"].size() > 100000)
        return false;
    std::deque<Frame> frames;
    for (const Json& f : in["plan"]) {
        Frame frame;
        if (!f.is_array() || f.size() != 2 || !f[0].is_array() || f[0].size() > 16 || !Finite(f[1]))
            return false;
        for (const Json& e : f[0]) {
            int kind = 0, pointer = 0;
            Vec2 at;
            // The range is checked before the cast, so a kind below 0 or above PointerUp never
            // becomes an enum value.
            if (!e.is_array() || e.size() != 3 || !SaveRefs::Read(e[0], kind) || kind < 0 ||
                kind > static_cast<int>(InputEvent::Kind::PointerUp) || !SaveRefs::Read(e[1], pointer) ||
                !SaveRefs::Read(e[2], at))
                return false;
            frame.events.push_back({static_cast<InputEvent::Kind>(kind), pointer, at, 0.0f});
        }
        // A negative value is kept, as it means one fixed step.
        frame.seconds = f[1].get<float>();
        frames.push_back(std::move(frame));
    }
    strategy = savedStrategy;
    seed = savedSeed;
    state = stream;
    report.strategy = strategy;
    report.seed = seed;
    report.steps = in["steps"].get<std::int64_t>();
    wallBefore = in["wall"].get<double>();
    firstFrame = in["firstFrame"].get<long long>();
    resumed = true;
    joystickHeld = in["joystickHeld"].get<bool>();
    staffedAll = in["staffedAll"].get<bool>();
    budgetDrags = in["budgetDrags"].get<int>();
    lastDistance = in["lastDistance"].get<float>();
    detour = in["detour"].get<int>();
    detourLeft = in["detourLeft"].get<bool>();
    plan = std::move(frames);
    why.clear();
    return true;
}

} // namespace pandal
