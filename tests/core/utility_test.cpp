/*
 * Tests small helpers in isolation: text cleaning, range mapping, transform blending, child
 * search, trigger events and sound events. The first two are plain function calls with literal
 * results. The rest build scene objects or a sound, and where the outcome depends on time they
 * move it on with RunFrames or RunSeconds before checking.
 */
#include <gtest/gtest.h>

#include "core/data/sound_assets.h"
#include "core/utility/math_functions.h"
#include "core/utility/scene_object_extension.h"
#include "core/utility/transform_helpers.h"
#include "core/utility/trigger_scriptable_event_executor.h"
#include "core/utility/user_input_util.h"
#include "platform/physics/collider.h"
#include "platform/scene/scene.h"
#include "support/frames.h"

namespace NORV::Velkor {
namespace {

using namespace Testing;

TEST(UserInput, IsCleanedOfRunsOfSpaceAndOfMarkup) {
    // The number limits how far a run of spaces shrinks: with 3 the run of four comes out as two,
    // with 0 as one, tabs and newlines included. Text from "<" to ">" goes, but a "<" that nothing
    // closes stays, as in "1 < 2".
    const std::tuple<const char*, int, const char*> cases[] = {{" a    b  c ", 3, "a  b  c"},
                                                               {" a    b\t\nc ", 0, "a b c"},
                                                               {"<b>س</b> x", 0, "س x"},
                                                               {"a>b<c", 0, "ac"},
                                                               {"1 < 2", 0, "1 < 2"}};
    for (const auto& [typed, space, cleaned] : cases) EXPECT_EQ(UserInputUtil::ReCorrectText(typed, space), cleaned);
}

TEST(Remap, HoldsTheEndsAndSurvivesAnEmptyRange) {
    using MathFunctions::Remap;
    // 15 lies past the end of 0 to 10, so the result is held at 100 and does not run on to 150.
    EXPECT_EQ(Remap(15, 0, 10, 0.0f, 100.0f), 100);
    // A source range from 2 to 2 has no length to divide by; the start of the target range, 3, is
    // returned.
    EXPECT_EQ(Remap(7, 2, 2, 3.0f, 4.0f), 3);
    // 5 is half of 0 to 10, the curve turns 0.5 into 0.25, and a quarter of 8 is 2.
    EXPECT_EQ(Remap(5, 0, 10, Vector2(0), Vector2(8), AnimationCurve::Linear(0, 0, 1, 0.5f)), Vector2(2));
    // Only the part along the line from start to end counts: x is 1 of 4, giving 2 of 8, and the 9
    // in y changes nothing.
    EXPECT_EQ(Remap(Vector3(1, 9, 0), Vector3(0), Vector3(4, 0, 0), Vector3(0), Vector3(8)), Vector3(2));
}

TEST(BlendTransform, LiesBetweenTheTwoNearestTargets) {
    const auto blend = Scenes::Active()->Add<BlendTransform>();
    for (const float x : {0, 10, 30}) {
        blend->targets.push_back(SceneObject::Create("Target"));
        blend->targets.back()->SetPosition({x, 0, 0});
        blend->rotationTargets.push_back(SceneObject::Create("Turn"));
    }
    // Three targets make two stretches: 0.75 * 2 = 1.5, halfway between the second and third, so x
    // = 10 + 0.5 * 20 = 20.
    blend->blendValue = 0.75f;
    RunFrames();
    EXPECT_EQ(blend->Object().Position().x, 20);
}

TEST(FindDeepChild, PrefersTheNearestMatch) {
    const auto car = SceneObject::Create("Car");
    // Made first, so a search that went down each branch in turn would meet this wheel before the
    // nearer one.
    const auto deep = car->CreateChild("Body")->CreateChild("Wheel");
    const auto near = car->CreateChild("Wheel");
    EXPECT_EQ(FindDeepChild(*car, "Wheel"), near);
    // Collecting goes branch by branch, so the deeper wheel comes first here.
    EXPECT_EQ(DeepFindAll(*car, "whe", NameMatch::PartIgnoringCase), (std::vector{deep, near}));
}

TEST(TriggerEvent, RaisesOneFalseForEachTrueEvenWhenTheVisitorIsDestroyed) {
    std::string heard;
    const auto executor = Scenes::Active()->Add<TriggerScriptableEventExecutor>();
    executor->boolScriptableEvent->AddListener(executor, [&](bool isInside) { heard += isInside ? '+' : '-'; });
    const auto first = Scenes::Active()->Add<BoxCollider>();
    const auto second = Scenes::Active()->Add<BoxCollider>();
    executor->OnTriggerEnter(*first);
    executor->OnTriggerEnter(*second);
    // The second collider is still inside, so this exit raises nothing.
    executor->OnTriggerExit(*first);
    RunSeconds(1);
    // A destroyed collider sends no exit here; the executor notices by itself, between 0.15 and
    // 0.25 seconds later.
    second->DestroyNow();
    RunSeconds(0.15);
    EXPECT_EQ(heard, "+");
    RunSeconds(0.1);
    EXPECT_EQ(heard, "+-");
}

TEST(SoundEvent, ResumesAfterAPauseAndReturnsItsBankWhenDisposed) {
    const AudioClip clip("Hum", [] { return Synth::Tone(Waveform::Sine, 220, 1); });
    Audio::RegisterBank({.name = "Test", .events = {{.path = "event:/Hum", .layers = {{.clips = {clip}}}}}});
    SoundEvent sound("event:/Hum");
    sound.bank.emplace("Test");
    EXPECT_EQ(sound.Volume(), 0);

    sound.Play();
    sound.SetVolume(1.7f);
    EXPECT_EQ(sound.Volume(), 1);
    // 0.6 seconds before the pause and 0.6 after it outlast the tone only if Play goes on from the
    // paused place. The paused second does not count, and the repeated Play must not start the
    // tone again.
    RunSeconds(0.6);
    sound.Pause();
    RunSeconds(1);
    sound.Play();
    sound.Play();
    EXPECT_TRUE(sound.IsPlaying());
    RunSeconds(0.6);
    EXPECT_FALSE(sound.IsPlaying()) << "it went on from where it was";

    // Stopping with true gives the bank back, yet a later Play works without any further setup.
    sound.Stop(true);
    EXPECT_FALSE(sound.bank->HasBankLoaded());
    sound.Play();
    EXPECT_TRUE(sound.IsPlaying());
}

}  // namespace
}  // namespace NORV::Velkor
