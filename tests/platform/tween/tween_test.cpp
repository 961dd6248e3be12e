/*
 * Runs tweens through simulated time and compares what they did to a number, a scene object or a
 * string. The fixture's float is the usual target, and callbacks append single letters to its
 * string, so one comparison shows which callbacks ran and in what order. Time passes only inside
 * RunSeconds and RunFrames, while calls such as Restart, Rewind and Kill act at once. Where a
 * particular mid-way value is expected the easing is linear, so the value is the start plus the
 * elapsed share of the distance.
 */
#include <gtest/gtest.h>

#include "platform/tween/transform_tweens.h"
#include "support/frames.h"

namespace NORV {
namespace {

using Testing::RunFrames;
using Testing::RunSeconds;

// Being an Owner lets the fixture own its tweens and callbacks, which is how KillAll(this) finds
// them.
struct TweenTest : testing::Test, Owner {
    // Animates value from whatever it holds when the tween begins, not when this is called,
    // because the start is read through the getter.
    Tween LinearTo(float end, float seconds) {
        return Tweens::To(
                   this, [this] { return value; }, [this](float next) { value = next; }, end, seconds)
            .SetEase(Ease::Linear);
    }
    // The letter is captured by copy, so one tween can carry several of these without mixing them
    // up.
    Action<> Note(char letter) {
        return {this, [this, letter] { notes += letter; }};
    }

    float value = 0;
    std::string notes;
};

TEST(Ease, EveryCurveJoinsItsEndsWithoutAJump) {
    // Walks the enumerators by number, which covers them as long as they run consecutively from 0
    // and InOutFlash stays last.
    for (int index = 0; index <= static_cast<int>(Ease::InOutFlash); ++index) {
        const auto ease = static_cast<Ease>(index);
        for (int step = 0; step < 2000; ++step) {
            // Samples lie 0.0005 apart, so 0.04 allows a slope of up to 80: steep curves pass, a
            // larger break between two pieces does not.
            ASSERT_NEAR(EvaluateEase(ease, step / 2000.0f), EvaluateEase(ease, (step + 1) / 2000.0f), 0.04f) << index;
        }
    }
    // 1 - (1 - 0.5)^2 is 0.75, where the In form of the same curve would give 0.25.
    EXPECT_FLOAT_EQ(EvaluateEase(Ease::OutQuad, 0.5f), 0.75f);
    EXPECT_GT(EvaluateEase(Ease::OutBack, 0.7f), 1);
}

TEST_F(TweenTest, ADelayedTweenReadsItsStartLateAndCompletesOnce) {
    const Tween tween = LinearTo(20, 1).SetDelay(0.5f).OnStart(Note('s')).OnComplete(Note('c')).OnKill(Note('k'));
    RunSeconds(0.25);
    // Written while the delay still runs. At 1 s the tween is half-way, so 15 means it went from
    // 10 to 20; a start read at creation would give 10.
    value = 10;
    RunSeconds(0.75);
    EXPECT_NEAR(value, 15, 0.01f);
    RunSeconds(1);
    EXPECT_EQ(value, 20);
    EXPECT_EQ(notes, "sck");
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, LoopsRestartReturnOrCarryOn) {
    // The middle number is the value a quarter into the second loop: Restart runs 0 to 10 again
    // (2.5), Yoyo runs 10 to 0 (7.5), Incremental runs 10 to 20 (12.5).
    const std::tuple<LoopType, float, float> cases[] = {
        {LoopType::Restart, 2.5f, 10}, {LoopType::Yoyo, 7.5f, 0}, {LoopType::Incremental, 12.5f, 20}};
    for (const auto& [type, inSecondLoop, atEnd] : cases) {
        value = 0;
        LinearTo(10, 1).SetLoops(2, type);
        RunSeconds(1.25);
        EXPECT_NEAR(value, inSecondLoop, 0.01f);
        RunSeconds(1);
        EXPECT_EQ(value, atEnd);
    }
}

TEST_F(TweenTest, AKilledTweenAndOneWhoseObjectIsGoneNeverComplete) {
    const Ref<SceneObject> object = SceneObject::Create("Box");
    Tweens::Scale(object, 2, 1).OnComplete(Note('a'));
    LinearTo(10, 1).OnComplete(Note('b'));
    RunSeconds(0.5);
    object->DestroyNow();
    // Killing without completing leaves value where it was, at half of 10, and runs no OnComplete.
    Tweens::KillAll(this);
    RunSeconds(1);
    EXPECT_EQ(notes, "");
    EXPECT_NEAR(value, 5, 0.01f);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

// The first of two tweens on one object acts once from one of its callbacks; the second must not outlive what it did.
TEST_F(TweenTest, ACallbackMayEndItsObjectOrTheOtherTweens) {
    enum class In { Update, Completion };
    using Act = std::function<void(const Ref<SceneObject>&, const Tween& other)>;
    // The last entry is the expected notes: 'a' for the act itself, 'b' when the second tween
    // completes, 'c' when the first completes in the Update cases.
    const std::tuple<const char*, In, Act, std::string> cases[] = {
        {"destroys the object", In::Update, [](auto& box, auto&) { box->DestroyNow(); }, "a"},
        {"kills the other", In::Update, [](auto&, auto& other) { other.Kill(); }, "ac"},
        {"completes them all", In::Completion, [](auto& box, auto&) { Tweens::KillAll(box, true); }, "ab"},
        {"destroys the object at its end", In::Completion, [](auto& box, auto&) { box->DestroyNow(); }, "a"},
    };
    for (const auto& [name, in, act, heard] : cases) {
        notes.clear();
        const Ref<SceneObject> box = SceneObject::Create("Box");
        const Tween first = Tweens::Scale(box, 2, 1);
        const Tween second = Tweens::Scale(box, 3, 2).OnComplete(Note('b'));
        // OnUpdate comes again on later frames, so the check on notes keeps the act to one time.
        // The box and the second tween are captured by reference, and the three seconds below
        // outlast both tweens within this pass of the loop.
        const auto acting = [&, act] {
            if (!notes.empty()) return;
            notes += 'a';
            act(box, second);
        };
        if (in == In::Update) {
            first.OnUpdate(this, acting).OnComplete(Note('c'));
        } else {
            first.OnComplete(this, acting);
        }
        RunSeconds(3);
        EXPECT_EQ(notes, heard) << name;
        // Two of the cases have already destroyed the box, which leaves the reference empty.
        if (box) box->DestroyNow();
    }
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, ASequenceAddsEachTweensDelayAndRewindsToTheFirstValue) {
    const Sequence sequence(this);
    // The first tween fills 0 to 1 s and 'm' falls at 1 s. The inserted one is placed at 1 s but
    // waits its own delay, so it moves from 2 to 3 s, which makes the length 3 and the value at
    // 2.5 s half-way from 10 to 30.
    sequence.Append(LinearTo(10, 1)).AppendCallback(Note('m')).Insert(1, LinearTo(30, 1).SetDelay(1));
    // Without this the sequence would be gone once complete, and Restart below would have nothing
    // to run.
    sequence.OnComplete(Note('c')).SetAutoKill(false);
    EXPECT_FLOAT_EQ(sequence.Duration(), 3);
    RunSeconds(2.5);
    EXPECT_NEAR(value, 20, 0.01f);
    RunSeconds(1);
    sequence.Restart();
    EXPECT_EQ(value, 0);
    RunSeconds(3.1);
    EXPECT_EQ(value, 30);
    EXPECT_EQ(notes, "mcmc");
}

TEST_F(TweenTest, ALoopingSequenceRunsItsCallbacksInEveryPass) {
    // A pass lasts 0.11 s, so the end of one and the start of the next can fall within the same
    // frame; both callbacks must still run, in order.
    Sequence(this).AppendCallback(Note('a')).Append(LinearTo(1, 0.11f)).AppendCallback(Note('b')).SetLoops(3);
    RunSeconds(1);
    EXPECT_EQ(notes, "ababab");
}

TEST_F(TweenTest, NothingTakesLessThanOneUpdateAndDelayedCallsIgnoreTheTimeScale) {
    Time::SetScale(0);
    Sequence(this).OnComplete(Note('e'));
    Tweens::DelayedCall(0, Note('0'));
    // With the time scale at 0 this still fires at 0.4 and 0.8 s, giving two letters in the second
    // that follows, while the plain tween below stays at 0.
    Tweens::DelayedCall(0.4f, Note('r')).SetLoops(EndlessLoops);
    LinearTo(10, 0.1f);
    EXPECT_EQ(notes, "");
    RunSeconds(1);
    EXPECT_EQ(notes, "e0rr");
    EXPECT_EQ(value, 0);
}

TEST_F(TweenTest, ItCanBeRestartedFromItsOwnCompletionAndRedirectedOnTheWay) {
    Tween tween = LinearTo(10, 1);
    // Restarts on the first completion only. The lambda refers to the local tween, so that
    // variable must outlive the last run.
    tween.OnComplete(this, [&] {
        notes += 'c';
        if (notes.size() == 1) tween.Restart();
    });
    RunSeconds(1.5);
    EXPECT_NEAR(value, 5, 0.01f);
    // Continues from the current 5 towards -5 over 2 s, so one second later it passes 0.
    tween.ChangeEndValue(-5, 2);
    RunSeconds(1);
    EXPECT_NEAR(value, 0, 0.01f);
    RunSeconds(1.1);
    EXPECT_EQ(notes, "cc");
}

TEST_F(TweenTest, RotationsTakeTheShortWayUnlessToldAndShakesEndWhereTheyBegan) {
    const Ref<SceneObject> near = SceneObject::Create("Near"), far = SceneObject::Create("Far", false);
    Tweens::LocalRotate(near, {0, 0, 340}, 1).SetEase(Ease::Linear);
    Tweens::LocalRotate(far, {0, 0, 340}, 1, RotateMode::Beyond360).SetEase(Ease::Linear);
    Tweens::ShakeScale(near, 1, {.strength = Vector3(0.5f)});
    RunSeconds(0.5);
    // The short way to 340 is 20 degrees backwards, so half-way is -10, read as 350. Beyond360
    // goes the full 340 forwards and stands at 170.
    EXPECT_NEAR(near->LocalEulerAngles().z, 350, 0.1f);
    EXPECT_NEAR(far->LocalEulerAngles().z, 170, 0.1f);
    EXPECT_NE(near->LocalScale(), Vector3(1));
    RunSeconds(0.6);
    EXPECT_EQ(near->LocalScale(), Vector3(1));
}

TEST_F(TweenTest, AnInstantTweenWaitsForItsDelayAndWholeUnitsAreSnapped) {
    const Tween instant = LinearTo(7, 0).SetDelay(0.5f).OnComplete(Note('c'));
    RunSeconds(0.4);
    EXPECT_EQ(value, 0);
    RunSeconds(0.2);
    EXPECT_EQ(value, 7);
    EXPECT_EQ(notes, "c");

    int count = 0;
    Tweens::Value(this, 0, 10, 1, [&](int next) { count = next; }).SetEase(Ease::Linear);
    RunSeconds(0.46);
    // At 0.46 s the exact value is about 4.6, which truncation would turn into 4.
    EXPECT_EQ(count, 5) << "rounded, not cut";
    Vector2 place{0.3f, 0};
    Tweens::To(
        this, [&] { return place; }, [&](Vector2 next) { place = next; }, Vector2(10, 4), 1)
        .SetSnapping()
        .SetRelative();
    RunSeconds(0.5);
    EXPECT_EQ(place, glm::round(place));
    RunSeconds(0.6);
    // The unsnapped end is 0.3 + 10 = 10.3, which rounds to 10.
    EXPECT_EQ(place, Vector2(10, 4)) << "an offset from 0.3, snapped";
}

TEST_F(TweenTest, APausedTweenHoldsAndKillingCanCompleteIt) {
    const Tween tween = LinearTo(10, 1).OnComplete(Note('c')).OnKill(Note('k'));
    RunSeconds(0.5);
    tween.Pause();
    RunSeconds(1);
    EXPECT_NEAR(value, 5, 0.01f);
    EXPECT_FALSE(tween.IsPlaying());
    EXPECT_TRUE(tween.IsActive());
    EXPECT_NEAR(tween.Elapsed(), 0.5f, 0.02f);
    // Passing true jumps to the end value and runs OnComplete before OnKill.
    tween.Kill(true);
    EXPECT_EQ(value, 10);
    EXPECT_EQ(notes, "ck");
    EXPECT_FALSE(tween.IsActive());

    const Tween endless = LinearTo(0, 1).SetLoops(EndlessLoops, LoopType::Yoyo);
    // An endless tween reports the length of a single loop.
    EXPECT_FLOAT_EQ(endless.Duration(), 1);
    endless.Complete();
    EXPECT_TRUE(endless.IsActive()) << "an endless tween can't complete";
}

TEST_F(TweenTest, APunchSwingsBackOnlyWithElasticityAndAStraightShakeKeepsToItsLine) {
    for (const float elasticity : {0.f, 1.f}) {
        const Ref<SceneObject> badge = SceneObject::Create("Badge");
        Tweens::PunchScale(badge, Vector3(0.5f), 1, 10, elasticity);
        // Both start at the resting scale of 1, so a punch that never dips below it leaves least
        // at 1.
        float least = 1, most = 1;
        for (int frame = 0; frame < 70; ++frame) {
            RunFrames();
            least = std::min(least, badge->LocalScale().x);
            most = std::max(most, badge->LocalScale().x);
        }
        EXPECT_GT(most, 1.3f) << elasticity;
        if (elasticity == 0) EXPECT_GE(least, 1 - 1e-4f);
        if (elasticity == 1) EXPECT_LT(least, 0.9f);
        EXPECT_EQ(badge->LocalScale(), Vector3(1)) << elasticity;
    }

    const Ref<SceneObject> sign = SceneObject::Create("Sign");
    // With no randomness and equal x and y strength, the offset has to stay on the diagonal.
    Tweens::ShakePosition(sign, 1, {.strength = {1, 1, 0}, .randomness = 0});
    float early = 0, late = 0;
    for (int frame = 0; frame < 60; ++frame) {
        RunFrames();
        const Vector3 offset = sign->Position();
        EXPECT_LT(std::abs(offset.x - offset.y), 1e-3f) << "on one line";
        // Compares the peaks of the first and last 15 frames, since a single frame may catch the
        // shake crossing its centre.
        if (frame < 15) early = std::max(early, Length(offset));
        if (frame >= 45) late = std::max(late, Length(offset));
    }
    EXPECT_LT(late, early / 2) << "it fades out";
}

TEST_F(TweenTest, ARestartCanWaitANewDelayAndKillingAllOfAnObjectLeavesOthers) {
    const Tween tween = LinearTo(10, 1).SetAutoKill(false);
    RunSeconds(1.1);
    // Puts value back to 0 at once, then waits 0.5 s. After 1 s in total the tween is half-way, at
    // 5.
    tween.Restart(true, 0.5f);
    EXPECT_EQ(value, 0);
    RunSeconds(0.45);
    EXPECT_EQ(value, 0);
    RunSeconds(0.55);
    EXPECT_NEAR(value, 5, 0.2f);
    EXPECT_FLOAT_EQ(tween.Delay(), 0.5f);

    const Ref<SceneObject> a = SceneObject::Create("A"), b = SceneObject::Create("B");
    Tweens::Scale(a, 2, 1);
    Tweens::LocalMove(a, {1, 0, 0}, 1);
    Tweens::Scale(b, 2, 1);
    // No frame has run since these tweens were made, so the scale of a must still be exactly 1 at
    // the end.
    Tweens::KillAll(a);
    EXPECT_FALSE(Tweens::IsTweening(a));
    EXPECT_TRUE(Tweens::IsTweening(b));
    RunSeconds(1.1);
    EXPECT_EQ(a->LocalScale(), Vector3(1));
    EXPECT_EQ(b->LocalScale(), Vector3(2));
}

TEST_F(TweenTest, AnAuthoredTweenWaitsToBePlayedAndRewinds) {
    const Ref<SceneObject> star = SceneObject::Create("Star");
    const auto animation =
        star->AddComponent<TweenAnimation>([](SceneObject& object) { return Tweens::Scale(&object, 2, 0.2f); });
    RunFrames(30);
    EXPECT_EQ(star->LocalScale().x, 1);
    animation->Play();
    RunFrames(30);
    EXPECT_EQ(star->LocalScale().x, 2);
    animation->Rewind();
    EXPECT_EQ(star->LocalScale().x, 1);
}

}  // namespace
}  // namespace NORV
