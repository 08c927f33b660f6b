/*
 * Drives the avatar through whole frames with joystick commands and checks what comes out at the
 * far end: body velocity, animator state, sprite order and log lines. AvatarScene builds and wires
 * the objects, and a test may then break a link before the first frame. A stick command reaches
 * the movement component, which snaps the input, sets the body's velocity and leaves the animator
 * state to the facing component. The direction table calls its index function directly and needs
 * no scene. No scene is shared between tests, and the base fixture clears the log, so line counts
 * start from nothing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/ui/Joystick.h"
#include "platform/world/Camera.h"
#include "platform/world/SpriteRenderer.h"
#include "support/DriverScene.h"
#include "world/Footsteps.h"
#include "world/MiddorCollider.h"
#include "world/PlayerAnimation.h"
#include "world/PlayerMovement.h"

namespace pandal::test {
namespace {

// The avatar of the city map: body, collider, sprite, animator with the
// sixteen states, and the on-screen joystick that steers it.
struct AvatarScene : DriverScene {
    // The base is built before these members, so the scene already exists when this initialiser
    // runs.
    SceneObject& avatar = scene.CreateObject("Player");
    PlayerMovement* movement = nullptr;
    PlayerAnimation* facing = nullptr;
    Animator* animator = nullptr;
    Rigidbody2D* body = nullptr;
    SpriteRenderer* sprite = nullptr;
    Joystick* stick = nullptr;
    Camera* camera = nullptr;

    // No frame runs in here, so a test can still unset a reference or change a size before the
    // first one.
    explicit AvatarScene(float speed = 2.0f)
    {
        stick = Element("Joystick", {100, 100, 300, 300}).AddComponent<Joystick>();
        SceneObject& view = scene.CreateObject("Main Camera");
        view.tag = Camera::mainTag;
        camera = view.AddComponent<Camera>();
        camera->orthographicSize = 5.0f;
        body = avatar.AddComponent<Rigidbody2D>();
        avatar.AddComponent<BoxCollider2D>()->size = {0.4f, 0.4f};
        sprite = avatar.AddComponent<SpriteRenderer>();
        animator = avatar.AddComponent<Animator>();
        facing = avatar.AddComponent<PlayerAnimation>();
        // Both name lists go into the animator, idle names first, so a state that the facing
        // component asks for is found there. They are copies: changing the lists later leaves the
        // animator's states as they are.
        for (const auto* names : {&facing->staticDirections, &facing->walkDirectios})
            animator->states.insert(animator->states.end(), names->begin(), names->end());
        animator->clips.resize(animator->states.size());
        movement = avatar.AddComponent<PlayerMovement>();
        movement->moveSpeed = speed;
        movement->animationObject = facing;
        movement->joystickScript = stick;
        movement->cameraObject = camera;
    }
};

// Compares each axis with a small tolerance, since heading times speed is a float product.
void ExpectVec(Vec2 actual, Vec2 expected, const std::string& what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-6f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-6f) << what;
}

TEST(PlayerMovementTest, StickPositionsGiveEightHeadingsTheirVelocityAndState)
{
    AvatarScene s(2.0f);
    s.Frames(1);
    EXPECT_EQ(s.LogCount("2"), 1) << "the speed is logged at start";
    EXPECT_EQ(s.animator->CurrentState(), "NS") << "never walked: idle facing north";

    struct Case {
        Vec2 stick;
        Vec2 heading;
        const char* state;
    };
    // How far the stick is pushed does not matter here, only the sign of each axis: x at -0.02
    // still snaps to -1, though that push is about one degree off straight up. At speed 2
    // north-east gives (2, 1.154), so a diagonal is faster overall than east's (2, 0).
    const std::vector<Case> cases = {
        {{0.05f, 0.9f}, {1, 0.577f}, "PlayerWalk NE"}, // slightly right of straight up
        {{0, 0.9f}, {0, 0.577f}, "N"},
        {{-0.02f, 0.9f}, {-1, 0.577f}, "PlayerWalk NW"},
        {{-0.9f, 0}, {-1, 0}, "W"},
        {{-0.3f, -0.3f}, {-1, -0.577f}, "PlayerWalk SW"},
        {{0, -0.9f}, {0, -0.577f}, "S"},
        {{0.6f, -0.1f}, {1, -0.577f}, "PlayerWalk SE"},
        {{0.1f, 0}, {1, 0}, "E"},
    };
    for (const Case& c : cases) {
        const std::string what = std::string("towards ") + c.state;
        s.Run("joystick " + std::to_string(c.stick.x) + " " + std::to_string(c.stick.y));
        ExpectVec(s.stick->input, c.heading, what + ": the snapped input is written back");
        ExpectVec(s.body->velocity, c.heading * 2.0f, what);
        EXPECT_EQ(s.animator->CurrentState(), c.state) << what;
        // Back to rest, so the next heading has to be set afresh and cannot be left over from this
        // one.
        s.Run("joystick 0 0");
    }
}

TEST(PlayerMovementTest, ReleasedStickStandsStillFacingTheLastWay)
{
    AvatarScene s;
    s.Run("joystick -1 0");
    // Taken after the joystick step, so just the ten frames below count: 10 * 2 * 0.02 = 0.4 units
    // to the left.
    const Vec2 before = s.avatar.localPosition;
    s.Frames(10);
    EXPECT_NEAR(s.avatar.localPosition.x - before.x, -10 * 2.0f * 0.02f, 1e-4f) << "full sideways speed";
    s.Run("joystick 0 0");
    s.Frames(3);
    ExpectVec(s.body->velocity, {0, 0}, "released");
    EXPECT_EQ(s.animator->CurrentState(), "WS");
    // Index 2 is west, counting counter-clockwise from north. It outlives the release, which is
    // how the idle state still faces west.
    EXPECT_EQ(s.facing->lastDirection, 2);

    // A velocity set by anything else lasts one step at most; SetSpeed's argument is not used.
    s.body->SetVelocity({3, 3});
    s.Run("call Player:PlayerMovement.SetSpeed 5");
    EXPECT_EQ(s.movement->moveSpeed, 2.0f);
    ExpectVec(s.body->velocity, {0, 0}, "after SetSpeed");
}

TEST(PlayerMovementTest, CameraResizeZoomsInAFifthWithoutALimit)
{
    AvatarScene s;
    // Each call takes off a fixed 0.2, not a share of the size: 0.3 becomes 0.1 and then -0.1, so
    // two calls are enough to pass zero.
    s.camera->orthographicSize = 0.3f;
    s.Run("call Player:PlayerMovement.CameraResize");
    s.Run("call Player:PlayerMovement.CameraResize");
    EXPECT_NEAR(s.camera->orthographicSize, -0.1f, 1e-6f);
    EXPECT_EQ(s.LogCount("Starting to move"), 2);
}

TEST(PlayerMovementTest, DirectionToIndexSlicesAndBorders)
{
    const double degree = 3.14159265358979323846 / 180.0;
    // Counter-clockwise from straight up, in degrees.
    auto at = [&](double angle) {
        // Positive angles turn left, hence the minus on the sine: at(90) is (-1, 0), west.
        return Vec2{static_cast<float>(-std::sin(angle * degree)), static_cast<float>(std::cos(angle * degree))};
    };
    struct Case {
        Vec2 direction;
        int slice;
        const char* what;
    };
    // Slice n is 45 degrees wide around 45n and owns its clockwise border: 22.5 gives (22.5 +
    // 22.5) / 45 = 1. For -22.5, taken as 337.5, the same sum gives 8, which has to wrap to 0.
    // Negative zero matters because it can flip the angle of straight down between 180 and -180,
    // and the tiny vector because its squares underflow to zero in float. The last two rows have
    // no angle but must still give a valid index.
    const std::vector<Case> cases = {
        {{0, 1}, 0, "north"},
        {at(22.5), 1, "22.5 left of up: the counter-clockwise slice"},
        {at(-22.5), 0, "22.5 right of up stays north (never 8)"},
        {at(-22.4), 0, "just inside north"},
        {at(-22.6), 7, "just past into north-east"},
        {at(67.5), 2, "border of west"},
        {at(157.5), 4, "border of south, counter-clockwise side"},
        {at(-157.5), 5, "border of south-east"},
        {{0, -1}, 4, "straight down"},
        {{-0.0f, -1}, 4, "straight down, negative zero"},
        {{1e-4f, -1}, 4, "just right of down"},
        {{-1, 0}, 2, "west"},
        {{1, 0}, 6, "east"},
        {{1, 0.577f}, 7, "snapped north-east"},
        {{-1, -0.577f}, 3, "snapped south-west"},
        {{1, -0.577f}, 5, "snapped south-east"},
        {{-1e-30f, 1e-30f}, 1, "tiny but not zero"},
        {{0, 0}, 0, "zero length"},
        {{NAN, 1}, 0, "not a number"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlayerAnimation::DirectionToIndex(c.direction), c.slice) << c.what;
}

TEST(PlayerMovementTest, DepthZonesGiveTheAvatarTheLastEnteredOrder)
{
    AvatarScene s(5.0f); // 0.1 a step
    // The two zones span x 1 to 2 and 2 to 3. The avatar is 0.4 wide, so it touches them with its
    // centre at 0.8 and 1.8, about 8 and 18 steps in.
    auto zone = [&](const char* name, float x, int order) {
        SceneObject& z = s.scene.CreateObject(name);
        z.localPosition = {x, 0};
        auto* box = z.AddComponent<BoxCollider2D>();
        box->isTrigger = true;
        box->size = {1.0f, 3.0f};
        z.AddComponent<MiddorCollider>()->sortingOrderNo = order;
    };
    zone("Pandal front", 1.5f, 7);
    zone("Pandal back", 2.5f, 2);
    SceneObject& cart = s.scene.CreateObject("Cart");
    // Along the zones' top edge, clear of the avatar.
    cart.localPosition = {0.5f, 1.3f};
    cart.AddComponent<BoxCollider2D>()->size = {0.2f, 0.2f};
    // The cart also moves 0.1 a step, with its front starting at 0.6. It meets the first zone
    // after about 4 steps and the second after about 14, so one log line is due at the first
    // check.
    auto* cartBody = cart.AddComponent<Rigidbody2D>();
    cartBody->bodyType = RigidbodyType2D::Kinematic;
    cartBody->velocity = {5.0f, 0};

    s.sprite->sortingOrder = 4;
    s.Run("joystick 1 0");
    s.Frames(11); // into the first zone
    EXPECT_EQ(s.sprite->sortingOrder, 7);
    EXPECT_EQ(s.LogCount("Cart"), 1) << "a body that is not the avatar is only logged";
    // Between x 1.8 and 2.2 the avatar overlaps both zones, so the new order has to come from
    // entering the second, not from leaving the first.
    s.Frames(10); // into the second
    EXPECT_EQ(s.sprite->sortingOrder, 2);
    s.Frames(20); // out of both
    EXPECT_EQ(s.sprite->sortingOrder, 2) << "leaving restores nothing";
    EXPECT_EQ(s.LogCount("Player"), 2);
    EXPECT_EQ(cart.GetComponent<SpriteRenderer>(), nullptr);
}

TEST(PlayerMovementTest, MissingReferencesLogOnceAndDoNothing)
{
    AvatarScene s;
    s.movement->joystickScript = nullptr;
    // The animator took its names earlier, so its states are complete and only the facing
    // component's lookup of entry 2 fails.
    s.facing->walkDirectios.resize(2);
    s.Frames(5);
    EXPECT_EQ(s.LogCount("PlayerMovement on Player: joystickScript is not set"), 1);
    // Setting the reference later is enough for steering to resume; the direction checked at the
    // end depends on it.
    s.movement->joystickScript = s.stick;
    s.Run("joystick -1 0");
    s.Frames(5);
    EXPECT_EQ(s.LogCount("PlayerAnimation on Player: walkDirectios has no entry 2"), 1);
    EXPECT_EQ(s.facing->lastDirection, 2);
}

TEST(PlayerMovementTest, FootstepsWithoutTheirSourceLogOnceAndLeaveTheWalkAlone)
{
    AvatarScene s;
    Footsteps* steps = s.avatar.AddComponent<Footsteps>();
    // With the body set, the source is the one reference left out. A walk and a stop both follow,
    // and the count must stay at one across them.
    steps->rb = s.body;
    s.Run("joystick 1 0");
    s.Frames(5);
    ExpectVec(s.body->velocity, {2.0f, 0.0f}, "walking");
    s.Run("joystick 0 0");
    s.Frames(2);
    EXPECT_EQ(s.LogCount("Footsteps on Player: footstepsSource is not set"), 1);
}

} // namespace
} // namespace pandal::test
