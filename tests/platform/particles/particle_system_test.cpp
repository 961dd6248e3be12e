/*
 * Runs particle systems in small scenes and compares particle counts, positions, looks and sheet
 * frames with values worked out from the settings. Time passes through the frame helpers, or by
 * stepping a stopped system directly. Counts from a steady rate are given a tolerance of one;
 * those from bursts, distance and direct emission must be exact.
 */
#include "platform/particles/particle_system.h"

#include "support/frames.h"

namespace NORV {
namespace {

// Builds the object inactive and activates it last, so that the component is enabled with its
// settings already in place. Given a parent, the object becomes its child.
Ref<ParticleSystem> MakeSystem(ParticleSettings settings, Ref<SceneObject> parent = {}) {
    const Ref<SceneObject> object = parent ? parent->CreateChild("Sparks", false) : SceneObject::Create("Smoke", false);
    const Ref<ParticleSystem> system = object->AddComponent<ParticleSystem>();
    system->settings = std::move(settings);
    object->SetActive(true);
    return system;
}

TEST(ParticleSystemTest, LiveParticlesOutlastTheEmission) {
    const Ref<ParticleSystem> smoke = MakeSystem({.lifetime = 2, .rateOverTime = 30});
    Testing::RunSeconds(1);
    EXPECT_NEAR(smoke->ParticleCount(), 30, 1);
    smoke->settings.emissionEnabled = false;
    // The oldest particle is now about 1.9 s old, just short of its lifetime of 2. After 1.2 s
    // more even the youngest has passed it.
    Testing::RunSeconds(0.9);
    EXPECT_NEAR(smoke->ParticleCount(), 30, 1);
    Testing::RunSeconds(1.2);
    EXPECT_EQ(smoke->ParticleCount(), 0);
}

TEST(ParticleSystemTest, DistanceEmitsAlongTheWayButNotAcrossAJump) {
    const Ref<ParticleSystem> dust = MakeSystem({.speed = 0, .rateOverTime = 0, .rateOverDistance = 2});
    for (const float x : {0, 5, 500}) {
        dust->Object().SetPosition({x, 0, 0});
        Testing::RunFrames();
    }
    // The move of 5 at 2 per unit gives 10, spaced 0.5 apart. The jump of 495 would have added
    // 990.
    ASSERT_EQ(dust->ParticleCount(), 10);
    EXPECT_NEAR(dust->Particles().back().position.x, 0.5f, 1e-3f);
}

TEST(ParticleSystemTest, PlayReachesChildrenAndASingleRunEndsAfterItsDelayAndDuration) {
    const Ref<ParticleSystem> parent = MakeSystem({.playOnEnable = false});
    const Ref<ParticleSystem> burst = MakeSystem({.duration = 0.2f,
                                                  .loop = false,
                                                  .startDelay = 0.5f,
                                                  .playOnEnable = false,
                                                  .rateOverTime = 0,
                                                  .bursts = {{0, 7}}},
                                                 parent->ObjectRef());
    parent->Play();
    Testing::RunSeconds(0.4);
    EXPECT_EQ(burst->ParticleCount(), 0);
    // At 0.8 s the delay and the run, 0.5 + 0.2, are over, but the seven particles live on.
    Testing::RunSeconds(0.4);
    EXPECT_EQ(burst->ParticleCount(), 7);
    EXPECT_FALSE(burst->IsPlaying());
    parent->Stop(ParticleStop::Clear);
    EXPECT_FALSE(burst->HasLife());
}

TEST(ParticleSystemTest, ChangesWhileRunningReachOnlyTheParticlesBornAfterThem) {
    const Ref<ParticleSystem> sparks =
        MakeSystem({.simulationSpeed = 2, .lifetime = 10, .speed = 0, .rateOverTime = 10});
    Testing::RunSeconds(1);
    EXPECT_NEAR(sparks->ParticleCount(), 20, 1) << "at twice the speed";
    sparks->settings.color = Colors::Red;
    sparks->settings.sizeMultiplier = 3;
    sparks->settings.simulationSpeed = 1;
    // The first second counted as two, for 20 particles; this half second adds 5. The oldest come
    // first in the list.
    Testing::RunSeconds(0.5);
    const std::vector<ParticleLook> looks = sparks->Particles();
    ASSERT_NEAR(looks.size(), 25, 1);
    EXPECT_EQ(looks.front().color.g, 1);
    EXPECT_EQ(looks.back().color.g, 0);
    EXPECT_GT(looks.back().size, looks.front().size * 2.5f);
}

TEST(ParticleSystemTest, EmittedParticlesStartAtTheirPointAndPageThroughTheSheetAtItsRate) {
    const Ref<ParticleSystem> confetti =
        MakeSystem({.playOnEnable = false, .lifetime = 5, .speed = 0, .sheetTiles = {2, 1}, .sheetFramesPerSecond = 2});
    confetti->Emit(3, {4, 5, 6});
    ASSERT_EQ(confetti->ParticleCount(), 3);
    EXPECT_EQ(confetti->Particles().front().position, Vector3(4, 5, 6));
    const auto frameShown = [&] { return confetti->Particles().front().uv.x; };
    confetti->Simulate(0.25f);
    EXPECT_EQ(frameShown(), 0);
    // Each sheet frame lasts 0.5 s: at 0.75 s the second shows, and at 1.25 s the sheet has
    // wrapped round.
    confetti->Simulate(0.5f);
    EXPECT_EQ(frameShown(), 0.5f);
    confetti->Simulate(0.5f);
    EXPECT_EQ(frameShown(), 0);

    const Ref<ParticleSystem> pulse = MakeSystem({.duration = 0.5f, .rateOverTime = 0, .bursts = {{0, 4}}});
    // Bursts at 0, 0.5 and 1 s make 12 particles, of which the first four have died by now.
    Testing::RunSeconds(1.2);
    EXPECT_EQ(pulse->ParticleCount(), 8) << "one burst in each of three runs, the first of which has ended";
}

}  // namespace
}  // namespace NORV
