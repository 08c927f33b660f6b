#pragma once
// The 2D bodies and triggers. After every fixed step (components first) the
// bodies move by their velocity, dynamic ones stopped by solid colliders
// (see Rigidbody2D.h), then trigger entries are reported (see Collider2D.h),
// in the order the colliders were switched on. Point queries: Physics2D.h.
//
// Colliders and bodies register themselves while they are switched on, so a
// step looks at nothing else in the scene.
#include <vector>

#include "platform/EngineSystem.h"
#include "platform/Handle.h"
#include "platform/Math.h"
#include "platform/physics/Shape2D.h"

namespace pandal {

class Collider2D;
class Engine;
class Rigidbody2D;

class PhysicsSystem : public EngineSystem {
public:
    explicit PhysicsSystem(Engine& engine) : engine(engine) {}

    // Moves the bodies by dt seconds and reports new overlaps with triggers.
    void Simulate(float dt);
    // Switched-on colliders containing the point (edges included), topmost drawn first.
    void OverlapPointAll(Vec2 worldPoint, std::vector<Collider2D*>& out) const;
    // Whether the two colliders are overlapping a trigger, as of the last step.
    bool AreTouching(const Collider2D& a, const Collider2D& b) const;

    // ---- Called by the colliders and bodies.
    void Register(Collider2D& collider);
    void Unregister(Collider2D& collider);
    void Register(Rigidbody2D& body);
    void Unregister(Rigidbody2D& body);

    void AfterFixedStep(Engine& engine) override;
    void SceneUnloading(Engine& engine) override;
    const char* SaveName() const override { return "physics"; }
    void SaveState(SaveRefs& refs, Json& out) const override;
    bool LoadState(SaveRefs& refs, const Json& in, std::string& why) override;

private:
    struct Live {
        Collider2D* collider;
        Rigidbody2D* body;
        Shape2D shape;
        bool solid;
    };
    struct Pair {
        Ref<Collider2D> a;
        Ref<Collider2D> b;
    };
    void CollectLive();
    void MoveBody(Rigidbody2D& body, Vec2 delta);
    float AllowedMove(Rigidbody2D& body, int axis, float delta) const;
    void FindTouching(std::vector<Pair>& out) const;
    void ReportEntry(const Pair& pair);

    Engine& engine;
    std::vector<Ref<Collider2D>> colliders;
    // Beside colliders: the body each moves with, found again when colliders come or go or the
    // scene's hierarchy or components change (a body is looked for up the parents).
    std::vector<Rigidbody2D*> attached;
    unsigned long long attachedStructure = 0;
    bool attachedKnown = false;
    std::vector<Ref<Rigidbody2D>> bodies;
    std::vector<Pair> touching;
    // Scratch, kept to spare allocations.
    std::vector<Live> live;
    std::vector<Ref<Rigidbody2D>> bodySnapshot;
    std::vector<Pair> current;
    std::vector<Pair> entered;
};

} // namespace pandal
