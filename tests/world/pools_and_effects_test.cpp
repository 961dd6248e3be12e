/*
 * Checks that pooled objects are lent and taken back correctly, and that car effects follow what
 * the car is doing. Pool tests read the manager's state from its printed statistics and from the
 * parents of the objects. The effect tests place real particle systems on a car or wheel, or feed
 * single modules with telemetry and look at the resulting settings, texture or rotation. Many
 * results build up over frames, so the number of frames run before a check matters.
 */
#include "car/garage/data/visual_parts.h"
#include "content/world/car_effects.h"
#include "platform/particles/particle_system.h"
#include "platform/render/texture.h"
#include "support/frames.h"
#include "support/plain_played_car.h"
#include "world/data/effect_pools.h"
#include "world/effects/car_vfx_controller.h"
#include "world/effects/particles_group.h"
#include "world/effects/ui_shine_scroller.h"
#include "world/effects/vfx_modules.h"
#include "world/pools/pool_system_manager.h"

namespace NORV::Velkor {
namespace {

using Testing::RunFrames;
using Testing::RunSeconds;

class PoolTest : public testing::Test {
protected:
    // The manager is created inactive and activated here once its items are set, so it fills its
    // pools from this list. "Unset" has no prefab.
    PoolTest() {
        Catalogue::RegisterTemplate("Puff", [](SceneObject&) {});
        pools->poolItems = {{.poolName = "Puffs", .prefab = "Puff", .initialPoolSize = 2}, {.poolName = "Unset"}};
        pools->Object().SetActive(true);
    }

    Ref<SceneObject> Spawn() const { return pools->SpawnFromPool("Puffs", {1, 2, 3}, {}, car); }
    // A capture of its own sees just the statistics printed by this call, so older lines in the
    // fixture's log cannot match.
    bool HasStats(std::string_view stats) const {
        const Testing::LogCapture printed;
        pools->PrintAllPoolStats();
        return printed.Contains(stats);
    }

    Testing::LogCapture log;
    Ref<PoolSystemManager> pools = SceneObject::Create("Pools", false)->AddComponent<PoolSystemManager>();
    Ref<SceneObject> car = SceneObject::Create("Car");
};

TEST_F(PoolTest, AnEmptyPoolStillServesAndIsToppedUpOneObjectAFrame) {
    Spawn();
    Spawn();
    // The pool starts with two objects, so the third is made on the spot. It counts as active, and
    // five more are queued; two frames later two of these are available and three still wait.
    EXPECT_EQ(Spawn()->Name(), "Puffs_Emergency");
    EXPECT_TRUE(HasStats("Available: 0, Active: 3, Queued for creation: 5"));
    RunFrames(2);
    EXPECT_TRUE(HasStats("Available: 2, Active: 3, Queued for creation: 3"));
    EXPECT_FALSE(pools->SpawnFromPool("Unset", {}));
    EXPECT_TRUE(log.Contains("Pool 'Unset' doesn't exist!"));
}

TEST_F(PoolTest, NothingIsHandedOutTwiceOrOnceDestroyed) {
    const Ref<SceneObject> first = Spawn(), second = Spawn();
    pools->ReturnToPool(second);
    // One free object is destroyed while it lies in the pool, and the other is returned twice. The
    // next spawn must skip the dead one, and the one after must not get the same object again.
    second->DestroyNow();
    pools->ReturnToPool(first);
    pools->ReturnToPool(first);
    EXPECT_EQ(Spawn(), first);
    EXPECT_NE(Spawn(), first);

    pools->ReturnToPool(car);
    RunFrames();
    EXPECT_FALSE(car) << "a stranger is destroyed";
    // Both spawned objects hung on the car and died with it, so the pool must stop counting them
    // as active.
    EXPECT_TRUE(HasStats("Active: 0"));
}

TEST_F(PoolTest, WhatIsLeftUnderAnInactiveParentIsTakenBack) {
    const Ref<SceneObject> puff = Spawn();
    // Long enough for the manager's check to come round while the parent is still active, which
    // shows that it leaves objects in use alone.
    RunSeconds(1.1);
    EXPECT_EQ(puff->Parent(), car);
    car->SetActive(false);
    RunSeconds(1.1);
    EXPECT_EQ(puff->Parent()->Name(), "Pool_Puffs");
}

TEST(ExhaustPoolTest, EffectsThatDiedWithTheirCarAreNotHandedOutAgain) {
    RegisterCarEffects();
    const Asset<ExhaustParticleSystemPoolData> pool;
    // With a single set in the pool, the second request cannot be met by an untouched spare. The
    // size has to be set before the world effects are built.
    pool->poolSize = 1;
    Scenes::Build("Play", AddWorldEffects);
    const ExhaustParticlesPtr pipe = pool->GetFromPool();
    const Ref<SceneObject> car = SceneObject::Create("Car");
    pipe->SetParent(car, true);
    car->DestroyNow();
    pool->ReturnToPool(pipe);
    EXPECT_TRUE(pool->GetFromPool()->burbleParticle);
}

TEST(NitroEffectsTest, AFlameStandsAtEveryExhaustAndATrailAtEveryBrakeLightAfterEachNewModel) {
    CarConfiguration configuration;
    const Ref<CarProperties> hub = Testing::AddPlainPlayedCar(configuration, CareerType::Drifter, CarControl::Mine);
    // Makes one child of the car for each sideways position, all at the same height and depth, so
    // the flames can be told apart by x alone.
    const auto locators = [&](std::string_view name, std::vector<float> sides) {
        std::vector<Ref<SceneObject>> points;
        for (const float x : sides) {
            points.push_back(hub->Object().CreateChild(std::string(name)));
            points.back()->SetLocalPosition({x, 0.4f, -2.3f});
        }
        return points;
    };
    hub->carLightLocators[CarLightType::Brake] = locators("Brake Light", {-0.7f, 0.7f});
    RunFrames(2);
    // Finds effects by a part of their object's name and gives their world positions, to be
    // compared with the locators.
    const auto placesOf = [&](std::string_view part) {
        std::vector<Vector3> places;
        for (const Ref<ParticleSystem>& effect : hub->GetComponentsInChildren<ParticleSystem>()) {
            if (effect->Object().Name().find(part) != std::string::npos) places.push_back(effect->Object().Position());
        }
        return places;
    };

    // A model with two pipes, and then one with three: the flames of the first must not stay behind.
    CarVFXController& nitro = *hub->Part<CarVFXController>();
    nitro.AdjustNosExhaustPoints(locators("Pipe", {-0.4f, 0.4f}));
    const std::vector<Ref<SceneObject>> pipes = locators("Pipe", {-0.5f, 0, 0.5f});
    nitro.AdjustNosExhaustPoints(pipes);
    RunFrames(1);
    const std::vector<Vector3> flames = placesOf("Ex");
    ASSERT_EQ(flames.size(), pipes.size());
    for (const Ref<SceneObject>& pipe : pipes) {
        // Equal counts and exactly one flame on each pipe together rule out both leftovers and
        // doubles.
        EXPECT_EQ(
            std::ranges::count_if(flames, [&](Vector3 flame) { return Distance(flame, pipe->Position()) < 1e-3f; }), 1);
    }
    EXPECT_EQ(placesOf("Lights").size(), 2);
}

TEST(GroundEffectsTest, OnlyTheGroundUnderTheWheelIsAtWorkAndTheOthersRestOnceTheirSmokeHasCleared) {
    RegisterCarEffects();
    const Ref<SceneObject> wheel = SceneObject::Create("Wheel");
    // Two instances of the same smoke stand for two grounds; their index in this list is the
    // ground number passed to UpdateGroundEffects.
    const std::vector<Ref<ParticlesGroup>> grounds = {
        Instantiate("Effects/TyreSmoke", wheel)->GetComponent<ParticlesGroup>(),
        Instantiate("Effects/TyreSmoke", wheel)->GetComponent<ParticlesGroup>()};
    RunFrames();
    // The update is repeated for each physics step, as the smoke depends on being told the ground
    // and slip continually and not once.
    const auto slide = [&](int ground, float slip, float seconds) {
        for (float time = 0; time < seconds; time += Time::PhysicsStepLength) {
            UpdateGroundEffects(grounds, ground, slip);
            RunSeconds(Time::PhysicsStepLength);
        }
    };
    const auto smokeOf = [&](int ground) -> ParticleSystem& { return *grounds[ground]->particles.front()->particleFx; };

    slide(0, 0.5f, 1);
    EXPECT_TRUE(smokeOf(0).IsEnabled() && smokeOf(0).ParticleCount() > 0);
    EXPECT_FALSE(smokeOf(1).IsEnabled());
    // Onto the other ground: the smoke left behind lives out its time before its system rests.
    slide(1, 0.5f, 0.3f);
    EXPECT_TRUE(smokeOf(0).IsEnabled() && smokeOf(0).ParticleCount() > 0);
    EXPECT_TRUE(smokeOf(1).IsEnabled() && smokeOf(1).ParticleCount() > 0);
    slide(1, 0.5f, 3);
    EXPECT_FALSE(smokeOf(0).IsEnabled());
    // Ground -1 matches no entry, as when the wheel touches none of them, so both systems must
    // come to rest.
    slide(-1, 0, 3);
    EXPECT_FALSE(smokeOf(0).IsEnabled() || smokeOf(1).IsEnabled());
    // And a rested one smokes again as soon as its ground is under the wheel.
    slide(0, 0.5f, 0.3f);
    EXPECT_TRUE(smokeOf(0).IsEnabled() && smokeOf(0).IsPlaying() && smokeOf(0).ParticleCount() > 0);
}

TEST(EffectModuleTest, EmissionFollowsTheIntensityWithinItsRange) {
    struct Case {
        bool isActive, stopsAboveRange;
        float intensity, rate;
    };
    for (const Case& each : {Case{true, false, 0.1f, 0},
                             {true, false, 0.6f, 20},
                             {true, false, 2, 30},
                             {true, true, 2, 0},
                             {false, false, 0.6f, 0}}) {
        // Intensity 0.2 to 1 maps onto a rate of 10 to 30: 0.6 is halfway and gives 20. Below the
        // range there is no emission; above it the rate stays at 30, unless
        // disableEmissionOnCrossRange turns it off.
        EmissionModule module(ParticleEmissionType::RateOverDistance, {0.2f, 1}, {10, 30});
        module.disableEmissionOnCrossRange = each.stopsAboveRange;
        ParticleSettings settings;
        module.Update(settings, each.isActive, each.intensity);
        // The rate has a meaning just while emission is enabled, so a disabled module is read as
        // zero.
        EXPECT_NEAR(settings.emissionEnabled ? settings.rateOverDistance : 0, each.rate, 1e-4f) << each.intensity;
    }
}

TEST(EffectModuleTest, TelemetryIsSmoothedAndMappedOntoItsTarget) {
    RunFrames();
    MaterialTextureModule picture;
    picture.minMaxSpeedRange = {0, 200};
    // So large a value leaves no visible smoothing: the picture jumps to its target in a single
    // update.
    picture.smoothTime = 1000;
    picture.targetMaterial = Materials::Lit();
    picture.propertyName = "_BaseMap";
    for (int i = 0; i < 5; ++i) picture.textures.push_back(Texture::Create({1, 1}));
    // Speed maps onto indices 0 to 4 and a half rounds to the even one: 25 gives 0.5 and so 0, 75
    // gives 1.5 and so 2, 125 gives 2.5 and so 2. A speed of 900 is held at the last picture.
    for (const auto& [speed, index] : {std::pair{25.f, 0}, {75, 2}, {125, 2}, {900, 4}}) {
        picture.Update({.carSpeed = speed});
        EXPECT_EQ(picture.targetMaterial->MainTexture(), picture.textures[index]) << speed;
    }

    TransformRotatePropertyModule dial;
    dial.effectiveProperty = EffectiveProperties::Boost;
    dial.minMaxBoostRange = {0, 1};
    dial.smoothTime = 30;
    dial.targetTransform = SceneObject::Create("Dial");
    dial.rotationAxes = Axis::Up;
    dial.maxSpeed = 40;
    dial.Update({.carBoost = 1});
    dial.Update({.carBoost = 1});
    // Each update covers half of the remaining way to the full boost, so the values are 0.5 and
    // 0.75. Times 40 they turn the dial by 20 and then by 30 more degrees.
    EXPECT_NEAR(dial.targetTransform->EulerAngles().y, 20 + 30, 0.01f);
}

TEST(EffectModuleTest, TheShineSweepsAgainAndTakesANewPaceOnlyWhenEnabled) {
    const Ref<UIShineScroller> shine = SceneObject::Create("Button", false)->AddComponent<UIShineScroller>();
    shine->speed = 2;
    shine->curve = AnimationCurve::Linear(0, 0, 1, 1);
    shine->Object().SetActive(true);
    // The pace of 2 s a sweep was taken on activation, so this new value has to wait for the next
    // one. After 2.5 s the shine has made one sweep and a quarter of the second, and the linear
    // curve gives 0.25.
    shine->SetSpeed(0.1f);
    RunSeconds(2.5);
    EXPECT_NEAR(shine->Location(), 0.25f, 0.02f);
}

}  // namespace
}  // namespace NORV::Velkor
