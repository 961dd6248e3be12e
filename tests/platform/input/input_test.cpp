/*
 * Feeds raw events through Input::Inject and checks what the game then reads from Input or from an
 * InputAction. Injected keys, touches and sensor values are read after the next BeginFrame, so
 * each test injects, begins a frame and then looks; a press or release is reported for that one
 * frame. Input is static state that all tests share, so the fixture resets it before each.
 */
#include "platform/input/input.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/input/input_action.h"

namespace NORV {
namespace {

// The fixture is also an Owner, so that tests can pass it as the owner of the listeners they add
// to an action.
class InputTest : public testing::Test, public Owner {
protected:
    InputTest() { Input::Reset(); }
};

TEST_F(InputTest, APressIsSeenInOneFrameEvenWhenTheKeyRepeats) {
    Input::Inject::KeyChange(Key::B, true);
    Input::BeginFrame();
    EXPECT_TRUE(Input::WasPressed(Key::B));

    // A second key-down with no release between them is how a held key repeats. It must not count
    // as a new press, though the key stays down.
    Input::Inject::KeyChange(Key::B, true);
    Input::BeginFrame();
    EXPECT_FALSE(Input::WasPressed(Key::B));
    EXPECT_TRUE(Input::IsDown(Key::B));
}

TEST_F(InputTest, ATapWithinOneFrameIsStillSeen) {
    Input::Inject::KeyChange(Key::N, true);
    Input::Inject::KeyChange(Key::N, false);
    Input::Inject::PointerDown(4, {10, 20});
    Input::Inject::PointerUp(4, {10, 20});
    Input::BeginFrame();
    EXPECT_TRUE(Input::WasPressed(Key::N));
    EXPECT_TRUE(Input::WasReleased(Key::N));
    EXPECT_FALSE(Input::IsDown(Key::N));
    EXPECT_TRUE(Input::WasPointerPressed());
    // Both the start and the end of the touch are kept as events of the same frame, though by then
    // the finger has already gone.
    ASSERT_EQ(Input::TouchEvents().size(), 2);
    EXPECT_EQ(Input::TouchEvents()[1].phase, TouchPhase::Ended);
    Input::BeginFrame();
    EXPECT_FALSE(Input::WasPressed(Key::N));
    EXPECT_TRUE(Input::Touches().empty());
}

TEST_F(InputTest, TheAccelerometerReadsOnlyWhileSwitchedOnAndWhenThereIsOne) {
    Input::SetAccelerometerEnabled(true);
    Input::BeginFrame();
    EXPECT_FALSE(Input::Acceleration()) << "no sensor has spoken";
    Input::Inject::Acceleration({0, -1, 0});
    Input::BeginFrame();
    EXPECT_EQ(Input::Acceleration(), Vector3(0, -1, 0));
    Input::SetAccelerometerEnabled(false);
    // No frame is begun in between: switching the sensor off hides its last value at once.
    EXPECT_FALSE(Input::Acceleration());
}

TEST_F(InputTest, TypingDoesNotReachTheGame) {
    Input::Inject::KeyChange(Key::W, true);
    Input::BeginFrame();
    // W is held from the frame before. Text entry has to let go of it as well as keep new keys
    // from the game, or the player would go on moving while typing.
    Input::SetTextEntry(true);
    Input::Inject::KeyChange(Key::B, true);
    Input::Inject::Text("b");
    Input::BeginFrame();

    EXPECT_FALSE(Input::IsDown(Key::W));
    EXPECT_FALSE(Input::WasPressed(Key::B));
    // The key change and the text it produced are separate keystrokes, in the order of their
    // arrival. W belongs to an earlier frame and is not among them.
    ASSERT_EQ(Input::Keystrokes().size(), 2);
    EXPECT_EQ(Input::Keystrokes()[1].text, "b");
}

TEST_F(InputTest, LosingTheFocusReleasesKeysAndCancelsTouches) {
    Input::Inject::KeyChange(Key::Up, true);
    Input::Inject::PointerDown(1, {10, 10});
    Input::BeginFrame();
    Input::Inject::Focus(false);
    Input::BeginFrame();

    EXPECT_TRUE(Input::WasReleased(Key::Up));
    // The touch began in the previous frame, so its cancellation is the only event in this one.
    ASSERT_EQ(Input::TouchEvents().size(), 1);
    EXPECT_EQ(Input::TouchEvents()[0].phase, TouchPhase::Canceled);
}

TEST_F(InputTest, ASecondFingerCountsOnlyWithMultiTouch) {
    Input::SetMultiTouch(false);
    Input::Inject::PointerDown(1, {10, 10});
    Input::Inject::PointerDown(2, {50, 50});
    Input::BeginFrame();
    EXPECT_EQ(Input::Touches().size(), 1);

    Input::SetMultiTouch(true);
    // Finger 2 was ignored when it came down and does not appear now; the second touch is this new
    // finger.
    Input::Inject::PointerDown(3, {50, 50});
    Input::Inject::PointerMove(1, {12, 10});
    Input::Inject::PointerMove(1, {15, 11});
    Input::BeginFrame();
    ASSERT_EQ(Input::Touches().size(), 2);
    // The delta sums the moves of the frame: from (10, 10) by way of (12, 10) to (15, 11) gives
    // (5, 1).
    EXPECT_EQ(Input::Touches()[0].delta, Vector2(5, 1));
}

TEST_F(InputTest, AnActionTakesItsStrongestBindingAndReportsEachPhase) {
    InputAction move{"Move",
                     {InputBinding::Keys("w", "s", "a", "d"),
                      InputBinding::Keys("upArrow", "downArrow", "leftArrow", "rightArrow"), "<Gamepad>/leftStick"}};
    std::string phases;
    move.started.Add(this, [&] { phases += "started "; });
    move.performed.Add(this, [&] { phases += "performed "; });
    move.canceled.Add(this, [&] { phases += "canceled"; });
    move.Enable();

    Input::Inject::KeyChange(Key::W, true);
    Input::Inject::KeyChange(Key::Up, true);
    WriteControl("<Gamepad>/leftStick", {0.5f, 0});
    Input::BeginFrame();
    // Both key bindings give (0, 1) and the stick (0.5, 0). The longest wins alone: the values are
    // not added up to (0.5, 2).
    EXPECT_EQ(move.Value(), Vector2(0, 1));

    // Losing the focus releases the keys but leaves the stick as written, so the action goes on
    // with the weaker value: performed again, not canceled.
    Input::Inject::Focus(false);
    Input::BeginFrame();
    EXPECT_EQ(move.Value(), Vector2(0.5f, 0));

    move.Disable();
    // The first frame gives "started performed", the change to the stick's value the second
    // "performed", and Disable the "canceled".
    EXPECT_EQ(phases, "started performed performed canceled");
}

TEST_F(InputTest, AnActionMayEndItselfAndTheOthersFromItsListener) {
    auto first =
        std::make_unique<InputAction>("First", std::vector<InputBinding>{InputBinding::Keys("w", "s", "a", "d")});
    auto second =
        std::make_unique<InputAction>("Second", std::vector<InputBinding>{InputBinding::Keys("w", "s", "a", "d")});
    std::string heard;
    first->started.Add(this, [&] {
        heard += "first ";
        // The action is destroyed while its own event is being raised, and the other before its
        // turn for the same key. Neither may be heard afterwards: not the first's performed, nor
        // the second's started, in this frame or the next.
        first.reset();
        second.reset();
    });
    first->performed.Add(this, [&] { heard += "performed "; });
    second->started.Add(this, [&] { heard += "second "; });
    first->Enable();
    second->Enable();
    Input::Inject::KeyChange(Key::W, true);
    Input::BeginFrame();
    Input::BeginFrame();
    EXPECT_EQ(heard, "first ");
}

}  // namespace
}  // namespace NORV
