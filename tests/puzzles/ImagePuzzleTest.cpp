/*
 * Plays a picture quiz through its interface, tapping toggles and the check button, to fix which
 * choices are right and what a check does. A choice is right when each toggle agrees with its
 * picture's isCorrectImage flag; a right check adds 5 to the score and shows one panel, a wrong
 * one shows the other and leaves the score alone. QuizScene wires the objects together, and the
 * tests then drive it with Choose and scripted taps.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/FloatVarriable.h"
#include "platform/ui/Button.h"
#include "platform/ui/Toggle.h"
#include "puzzles/ImagePuzzleParent.h"
#include "puzzles/PuzzleImage.h"
#include "support/DriverScene.h"

namespace pandal::test {
namespace {

// A quiz panel with a picture and toggle for each entry of `right`, a check
// button, and the two answer panels, hidden.
struct QuizScene : DriverScene {
    FloatVarriable score;
    // Members are initialised in the order they are declared, so the panel has to come before the
    // quiz component that is added to it.
    SceneObject& panel = Element("Quiz", {0, 0, 1920, 1080});
    SceneObject& correct = Element("Correct", {0, 900, 400, 100});
    SceneObject& wrong = Element("Wrong", {500, 900, 400, 100});
    ImagePuzzleParent* quiz = panel.AddComponent<ImagePuzzleParent>();

    explicit QuizScene(const std::vector<bool>& right)
    {
        score.Value = 20;
        quiz->panelCorrect = &correct;
        quiz->panleWrong = &wrong;
        quiz->playerScore = &score;
        correct.Hide();
        wrong.Hide();
        for (std::size_t i = 0; i < right.size(); ++i) {
            // Pictures are 300 wide and start 400 apart, which leaves gaps of 100 so that a tap
            // falls on one toggle only.
            const float x = 100.0f + 400.0f * static_cast<float>(i);
            SceneObject& picture = Element("Picture" + std::to_string(i), {x, 300, 300, 300}, &panel);
            // The toggles share one name and are told apart by their parent, as in the path
            // Canvas/Quiz/Picture1/Toggle.
            SceneObject& toggle = Element("Toggle", {0, -100, 300, 80}, &picture);
            auto* image = picture.AddComponent<PuzzleImage>();
            image->correctToggle = toggle.AddComponent<Toggle>();
            image->isCorrectImage = right[i];
        }
        SceneObject& check = Element("Check", {800, 50, 300, 100}, &panel);
        // The method is given as a string, so the compiler will not notice if it is renamed.
        check.AddComponent<Button>()->onClick.AddCall(*quiz, "CheckPuzzleCorrect");
        Frames(1);
    }
    // True means "tap this toggle", not "set it on": a second call flips toggles back. After
    // {1,1,1}, calling with {0,1,0} leaves the first and third on.
    void Choose(const std::vector<bool>& on)
    {
        for (std::size_t i = 0; i < on.size(); ++i)
            if (on[i])
                Run("tap Canvas/Quiz/Picture" + std::to_string(i) + "/Toggle");
    }
};

TEST(ImagePuzzleTest, OnlyTheExactChoiceScores)
{
    struct Case {
        std::vector<bool> on;
        bool right;
    };
    // Against the answer on, off, on these try the exact match, one too many, one too few, none at
    // all and the exact opposite.
    const std::vector<Case> cases = {
        {{true, false, true}, true},
        {{true, true, true}, false},
        {{true, false, false}, false},
        {{false, false, false}, false},
        {{false, true, false}, false},
    };
    for (const Case& c : cases) {
        // Built anew for each case, because score and shown panels carry over from one check to
        // the next.
        QuizScene s({true, false, true});
        s.Choose(c.on);
        s.Run("tap Canvas/Quiz/Check");
        const std::string what = std::to_string(c.on[0]) + std::to_string(c.on[1]) + std::to_string(c.on[2]);
        EXPECT_EQ(s.score.Value, c.right ? 25.0f : 20.0f) << what;
        EXPECT_EQ(s.correct.IsActiveSelf(), c.right) << what;
        EXPECT_EQ(s.wrong.IsActiveSelf(), !c.right) << what;
    }
}

TEST(ImagePuzzleTest, RepeatedChecksAndPanelsThatStayShown)
{
    QuizScene s({true, false, true});
    s.Choose({true, false, true});
    s.Run("tap Canvas/Quiz/Check");
    // Nothing changes between the two checks, yet both score: 20 + 5 + 5 = 30.
    s.Run("tap Canvas/Quiz/Check");
    EXPECT_EQ(s.score.Value, 30.0f) << "each right check adds 5";

    // A wrong check followed by a right one: the score goes 20, 20, 25, and the second result does
    // not hide the panel of the first.
    QuizScene t({true, false, true});
    t.Choose({true, true, true});
    t.Run("tap Canvas/Quiz/Check");
    t.Choose({false, true, false}); // the middle one off again
    t.Run("tap Canvas/Quiz/Check");
    EXPECT_EQ(t.score.Value, 25.0f);
    EXPECT_TRUE(t.wrong.IsActiveSelf());
    EXPECT_TRUE(t.correct.IsActiveSelf());
}

TEST(ImagePuzzleTest, EmptyQuizIsRightAndAPictureWithoutToggleReadsOff)
{
    // With no pictures there is no toggle that could disagree, so the check counts as right.
    QuizScene s({});
    s.Run("tap Canvas/Quiz/Check");
    EXPECT_EQ(s.score.Value, 25.0f);
    EXPECT_TRUE(s.correct.IsActiveSelf());

    // Neither picture belongs to the answer. The one without a toggle reads as off, which agrees
    // with its flag, so the quiz still scores and the gap is only logged.
    QuizScene t({false, false});
    t.scene.Find("Canvas/Quiz/Picture1")->GetComponent<PuzzleImage>()->correctToggle = nullptr;
    t.Run("tap Canvas/Quiz/Check");
    EXPECT_EQ(t.score.Value, 25.0f);
    EXPECT_EQ(t.LogCount("PuzzleImage on Canvas/Quiz/Picture1: correctToggle is not set"), 1);
}

} // namespace
} // namespace pandal::test
