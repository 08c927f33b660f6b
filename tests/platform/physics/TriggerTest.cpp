#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Reflect.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace pandal {

// Notes every entry as "object:other-object".
class EntryRecorder : public Component {
    PANDAL_TYPE(EntryRecorder)
    std::vector<std::string>* entries = nullptr;
    void OnTriggerEnter(Collider2D& other) override { entries->push_back(Owner().name + ":" + other.Owner().name); }
};
PANDAL_REGISTER(EntryRecorder, Component) {}

namespace {

class TriggerTest : public ::testing::Test {
protected:
    TriggerTest()
    {
        zone.localPosition = {5, 0};
        zoneCollider = zone.AddComponent<BoxCollider2D>();
        zoneCollider->size = {2, 2};
        zoneCollider->isTrigger = true;
        zone.AddComponent<EntryRecorder>()->entries = &entries;

        avatar.AddComponent<CircleCollider2D>()->radius = 0.5f;
        body = avatar.AddComponent<Rigidbody2D>();
        body->bodyType = RigidbodyType2D::Kinematic;
        avatar.AddComponent<EntryRecorder>()->entries = &entries;
    }
    // Places the avatar and runs one fixed step; returns the entries it reported.
    std::string StepAt(float x)
    {
        avatar.localPosition = {x, 0};
        return Step();
    }
    std::string Step()
    {
        entries.clear();
        engine.Step(Time::FixedDeltaTime());
        std::string joined;
        for (const std::string& e : entries)
            joined += (joined.empty() ? "" : " ") + e;
        return joined;
    }

    Engine engine;
    Scene& scene = engine.NewEmptyScene();
    SceneObject& zone = scene.CreateObject("Zone");
    SceneObject& avatar = scene.CreateObject("Avatar");
    BoxCollider2D* zoneCollider = nullptr;
    Rigidbody2D* body = nullptr;
    std::vector<std::string> entries;
};

TEST_F(TriggerTest, EntryIsReportedOncePerOverlapToBothSides)
{
    struct {
        float x;
        const char* expected;
    } walk[] = {
        {0.0f, ""},                               // outside
        {3.5f, ""},                               // touching the edge is not inside
        {3.6f, "Zone:Avatar Avatar:Zone"},        // enters
        {5.0f, ""},                               // stays
        {6.4f, ""},                               // still in
        {7.6f, ""},                               // left
        {6.0f, "Zone:Avatar Avatar:Zone"},        // enters again
    };
    for (const auto& at : walk) {
        SCOPED_TRACE(at.x);
        EXPECT_EQ(StepAt(at.x), at.expected);
    }
}

TEST_F(TriggerTest, MovingByVelocityEntersInTheStepItArrives)
{
    avatar.localPosition = {0, 0};
    body->velocity = {50, 0}; // 1 unit a step: the edge at 3.5 is crossed in the fourth step
    EXPECT_EQ(Step(), "");
    EXPECT_EQ(Step(), "");
    EXPECT_EQ(Step(), "");
    EXPECT_EQ(Step(), "Zone:Avatar Avatar:Zone");
    EXPECT_EQ(Step(), "");
}

TEST_F(TriggerTest, SwitchingEitherSideOffForgetsTheOverlap)
{
    ASSERT_EQ(StepAt(5.0f), "Zone:Avatar Avatar:Zone");

    zoneCollider->Disable();
    EXPECT_EQ(Step(), "") << "a switched-off trigger reports nothing";
    zoneCollider->Enable();
    EXPECT_EQ(Step(), "Zone:Avatar Avatar:Zone") << "switched on again around the avatar";

    // Off and on again between two steps still counts as a new entry.
    zoneCollider->Disable();
    zoneCollider->Enable();
    EXPECT_EQ(Step(), "Zone:Avatar Avatar:Zone");

    avatar.Hide();
    EXPECT_EQ(Step(), "");
    avatar.Show();
    EXPECT_EQ(Step(), "Zone:Avatar Avatar:Zone");

    // A disabled listener is not called; the collider still enters.
    zone.GetComponent<EntryRecorder>()->Disable();
    zoneCollider->Disable();
    zoneCollider->Enable();
    EXPECT_EQ(Step(), "Avatar:Zone");

    scene.DestroyNow(zone);
    EXPECT_EQ(Step(), "");
}

TEST_F(TriggerTest, StaticCollidersAndTheBodysOwnCollidersNeverPair)
{
    // A second trigger on the avatar itself, and a solid wall inside the zone.
    auto* aura = avatar.AddComponent<BoxCollider2D>();
    aura->isTrigger = true;
    SceneObject& wall = scene.CreateObject("Wall");
    wall.localPosition = {5, 0};
    wall.AddComponent<BoxCollider2D>();
    wall.AddComponent<EntryRecorder>()->entries = &entries;

    EXPECT_EQ(StepAt(20.0f), "");
    // Inside the zone and over the wall: the avatar's solid circle enters the
    // zone; its aura enters the zone and the wall; the wall and zone never pair.
    EXPECT_EQ(StepAt(5.0f), "Zone:Avatar Avatar:Zone Zone:Avatar Avatar:Zone Wall:Avatar Avatar:Wall");
}

} // namespace
} // namespace pandal
