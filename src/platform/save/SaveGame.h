#pragma once
// A saved game: the running game written down through reflection, and put
// back. It holds every saved field (authored and run-time) of every asset and
// of every object and component of the scene, the shape of the object tree
// (objects made from prefabs at run time are made again), the clock, the
// pending continuations, the random stream, each system's part and whatever a
// component keeps outside its fields (a story's state).
//
// Reading a save is as strict as reading content: wrong types, numbers out of
// a field's range, unknown names and references to nothing refuse it with
// where and why, and a refused save leaves the game as it was.
#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/FieldType.h"
#include "platform/Handle.h"
#include "platform/Math.h"

namespace pandal {

class Component;
class Engine;
class SceneObject;
class Tracked;
class TypeInfo;
struct FieldInfo;

// References between saved things, written as text: "@id" for an asset,
// "#2/0/5" for the object at those child places from the top of the scene,
// "#2/0/5:1" for its second component; null for an empty reference.
class SaveRefs {
public:
    explicit SaveRefs(Engine& engine) : engine(engine) {}
    // For objects not yet in the scene: places counted from this root.
    SaveRefs(Engine& engine, const SceneObject& root) : engine(engine), root(&root) {}
    Json Write(const Tracked* target) const;
    // False when the text names nothing in the running game.
    bool Read(const Json& text, Tracked*& out) const;
    // The same for a reference of a type: false for a target of another type.
    template <class T>
    bool Read(const Json& text, Ref<T>& out) const
    {
        Tracked* target = nullptr;
        if (!Read(text, target) || (target && !target->IsA(T::StaticType())))
            return false;
        out = Ref<T>(static_cast<T*>(target));
        return true;
    }

    // Points and flags as systems save them; reading refuses what is not finite.
    static Json Write(Vec2 point);
    static bool Read(const Json& json, Vec2& out);
    static Json Write(const Color& color);
    static bool Read(const Json& json, Color& out);
    // A float in the fewest digits that still read back as the same float (a
    // double's seventeen are twice the bytes); a double read from it casts back exactly.
    static double Shortest(double value);
    static bool Read(const Json& json, bool& out);
    static bool Read(const Json& json, int& out);
    // 64 bits (a random stream's state) as 16 hex digits: JSON numbers hold only 53.
    static Json WriteBits(std::uint64_t bits);
    static bool ReadBits(const Json& json, std::uint64_t& out);

private:
    Engine& engine;
    const SceneObject* root = nullptr;
};

// What was authored, before play changed it, recorded as content and each
// scene load: a save holds only the fields that differ from it.
struct SaveBaseline {
    // A component's fields as authored, and each saved field's value among them in
    // the order of its type's saved fields (null where it is not there).
    struct Authored {
        Json fields;
        std::vector<const Json*> slots; // into fields: moved along with it, never copied
        Authored() = default;
        Authored(Authored&&) noexcept = default;
        Authored& operator=(Authored&&) noexcept = default;
        Authored(const Authored&) = delete;
        Authored& operator=(const Authored&) = delete;
    };
    std::unordered_map<std::uint64_t, const Authored*> components; // by handle index and generation
    std::unordered_map<std::string, Json> assets;              // by id
    // An object as made: a save writes only how it differs, and where it was among
    // its parent's children (place; -1 for a prefab's copy, made again by the save).
    struct Shape {
        std::string name, tag;
        Vec2 position, scale{1.0f, 1.0f};
        bool active = true;
        std::size_t components = 1, children = 0;
        int place = -1;
    };
    std::unordered_map<std::uint64_t, const Shape*> objects; // by handle index and generation
    // A scene's components as built, in order, kept for the next time it is built
    // from the same file while the assets are the same many (later content adds some).
    struct Built {
        std::size_t assetCount = 0;
        std::vector<Authored> fields;
        std::vector<Shape> shapes; // its objects, depth first
    };
    std::unordered_map<std::string, Built> scenes; // by file
    // The running scene's file, and its Built as the running scene recorded it once
    // the file is built again for a later load (its components point into it).
    std::string running;
    Built retired;
    std::deque<Authored> copies;                   // prefabs' copies in this scene
    std::deque<Shape> copyShapes;
    // Each type's saved fields: its own and inherited, bases first, then the run-time ones.
    std::unordered_map<const TypeInfo*, std::vector<const FieldInfo*>> savedFields;
};

class SaveGame {
public:
    // extra is the host's own part (the bot's), given back by Restore.
    static Json Capture(Engine& engine, const Json& extra);
    static Json Capture(Engine& engine);
    // False, with why, when the state cannot be put back; the game is then as it was.
    static bool Restore(Engine& engine, const Json& state, std::string& why, Json* extra = nullptr);
    // The in-game day and minute a state was saved at, for the title ("Day 2, 14:30").
    static std::string Describe(const Json& state);
    // The baseline: every asset as loaded; every component of a scene built and not yet alive.
    static void RecordAssets(Engine& engine);
    static void RecordScene(Engine& engine, const SceneObject& builtRoot, const std::string& file);
    // The same for a scene built ahead of its load, kept for it, the running scene's left as they are.
    static void PrepareScene(Engine& engine, const SceneObject& builtRoot, const std::string& file);
    // Its longest part, the components' fields, a few a call, for a build spread
    // over frames: at most `seconds` (one component at least); true once all are
    // written, PrepareScene then finishing quickly.
    static bool PrepareSceneFields(Engine& engine, const SceneObject& builtRoot, const std::string& file,
                                   double seconds);
    // A load's reading of a state run once on spare copies of the shared assets, and
    // its types' saved fields listed, changing nothing: the code a load runs has run
    // before it (a browser compiles code as it first runs). In parts, a call each
    // from 0 on; false once there is none left.
    static bool Rehearse(Engine& engine, const Json& state, int part);
    // A prefab's copy, made and not yet alive, the same way but for its references
    // to objects: their places are not yet those they will have in the scene.
    static void RecordCopy(Engine& engine, const SceneObject& copy);

private:
    static bool RestoreChecked(Engine& engine, const Json& state, std::string& why, Json* extra);
    static bool RestoreScene(Engine& engine, const Json& state, std::string& why, const SaveRefs& refs);
    // As the loop would, for a component the save holds as started.
    static void Start(Component& component);
};

} // namespace pandal
