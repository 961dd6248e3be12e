/*
 * Builds the particle effects of tyres, exhausts and speed, and wires them into scenes and cars.
 * RegisterCarEffects puts the templates into the catalogue, and AddEffectPools names the tyre
 * templates by the same keys, so they must be registered before the pools make instances. Tyre
 * effects and speed lines are silent emitters whose rate and look are driven by modules, while
 * exhaust effects have fixed settings and wait to be played. AddWorldEffects makes one speed rig
 * that follows whichever car is the player's, and AddCarEffects equips a single car.
 */
#include "content/world/car_effects.h"

#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_scene.h"
#include "platform/vehicle/vehicle_wheel.h"
#include "world/data/effect_pools.h"
#include "world/effects/car_vfx_controller.h"
#include "world/effects/particles_group.h"
#include "world/effects/skid_fx_controller.h"
#include "world/effects/speed_sense_vfx_controller.h"
#include "world/effects/vfx_modules.h"
#include "world/map/gameplay_map_helper.h"
#include "world/pools/pool_system_manager.h"
#include "world/rendering/motion_blur.h"

namespace NORV::Velkor {
namespace {

using enum ParticleEmissionType;

// These keys serve both as template names and as pool names, so registration and pools must go on
// sharing them.
constexpr char TyreSmoke[] = "Effects/TyreSmoke";
constexpr char TyreDust[] = "Effects/TyreDust";
constexpr char TyreSand[] = "Effects/TyreSand";

Ref<ParticleSystem> AddParticles(SceneObject& object, ParticleSettings settings, const TexturePtr& picture,
                                 BlendMode blend = BlendMode::Alpha) {
    const Ref<ParticleSystem> system = object.AddComponent<ParticleSystem>();
    system->settings = std::move(settings);
    system->SetMaterial(ParticleMaterial(picture, blend));
    return system;
}

/// A child of the group that emits nothing until its modules say so.
Particle& AddDriven(ParticlesGroup& group, std::string name, Vector3 eulerAngles, ParticleSettings settings,
                    const TexturePtr& picture) {
    const Ref<SceneObject> object = group.Object().CreateChild(std::move(name));
    object->SetLocalEulerAngles(eulerAngles);
    // Clears whatever emission the caller's settings or the defaults bring, so that the modules
    // alone decide the rate.
    settings.emissionEnabled = false;
    settings.rateOverTime = 0;
    // The local reference points to the component and not into the vector, so what is returned
    // stays valid when the group grows by another particle.
    const Ref<Particle> particle = group.particles.emplace_back(object->AddComponent<Particle>());
    particle->particleFx = AddParticles(*object, std::move(settings), picture);
    // Large puffs that sink into the ground would show a hard line where they meet it. The test
    // compares pointers, so it needs Puff() to hand out the same texture at each call.
    if (picture == Textures::Puff()) particle->particleFx->GetMaterial()->SetFloat("_GroundFade", 0.25f);
    return *particle;
}

// Shared by smoke and dust; the modules that each adds set the rate. A puff that starts at size 1
// ends at 3.8. At the smoke's top rate of 28 a second, a life of 1.7 seconds means about 48 puffs
// at once, which leaves room under the cap of 70 for modules that lengthen it.
ParticleSettings Billow() {
    return {.maxParticles = 70,
            .lifetime = {1.1f, 1.7f},
            .speed = {0.6f, 1.8f},
            .size = {0.75f, 1.05f},
            .rotation = {0, 360},
            .spin = {-40, 40},
            .radius = 0.12f,
            .coneAngle = 55,
            .velocityMin = {0.1f, 0.25f, 0},
            .velocityMax = {0.7f, 0.7f, 0.5f},
            .inheritVelocity = 0.8f,
            .drag = 1.7f,
            .endSize = 3.8f,
            .fadeIn = 0.025f,
            .fadeOut = 0.85f};
}

// A half turn about the vertical points the emitter backwards and the pitch lifts it by 55
// degrees: a unit of travel goes about 0.82 up and 0.57 back.
constexpr Vector3 UpAndBack{-55, 180, 0};

void BuildTyreSmoke(SceneObject& object) {
    constexpr Color Smoke = Color::Hex(0xF4EEE6);
    AddDriven(*object.AddComponent<ParticlesGroup>(), "Smoke", UpAndBack, Billow(), Textures::Puff())
        .Add(EmissionModule(RateOverTime, {0.14f, 0.6f}, {14, 28}))
        .Add(ColorModule({{0.12f, Smoke.WithAlpha(0.1f)}, {0.5f, Smoke.WithAlpha(0.62f)}}))
        .Add(SizeModule(0.75f, 1.25f))
        .Add(LifeTimeModule(0.5f, 1.25f));
}

/// Loose ground is thrown up by rolling alone, and more by sliding.
void BuildLooseGround(SceneObject& object, Color dust, Color grains, float cloudiness) {
    ParticlesGroup& group = *object.AddComponent<ParticlesGroup>();
    AddDriven(group, "Cloud", UpAndBack, Billow(), Textures::Puff())
        .Add(EmissionModule(RateOverDistance, {0, 0.6f}, Vector2(0.5f, 1.3f) * cloudiness))
        .Add(ColorModule({{0, dust.WithAlpha(0.45f)}, {0.6f, dust.WithAlpha(0.6f)}}))
        .Add(LifeTimeModule(0.55f, 1.1f));
    const ParticleSettings spray{.maxParticles = 40,
                                 .lifetime = {0.35f, 0.6f},
                                 .speed = {2, 4},
                                 .size = {0.04f, 0.09f},
                                 .color = grains,
                                 .coneAngle = 30,
                                 .inheritVelocity = 0.6f,
                                 .fadeIn = 0,
                                 .stretch = 0.008f};
    AddDriven(group, "Spray", UpAndBack, spray, Textures::SoftSpot())
        .Add(EmissionModule(RateOverTime, {0.08f, 0.6f}, {15, 70}))
        .Add(SpeedModule(0.7f, 1.6f))
        .Add(GravityModule(1.4f, 1));
}

// Particles live in the pipe's own space, so the flame stays attached at speed. The fastest travel
// 7 for 0.15 seconds, about 1 m, which bounds the flame's length. At 220 a second no more than 33
// are alive, under the cap of 40.
ParticleSettings Flame(Color start, Color end) {
    return {.playOnEnable = false,
            .worldSpace = false,
            .maxParticles = 40,
            .lifetime = {0.08f, 0.15f},
            .speed = {4, 7},
            .size = {0.2f, 0.3f},
            .color = start,
            .rateOverTime = 220,
            .coneAngle = 4,
            .endSize = 0.45f,
            .endTint = end,
            .fadeIn = 0,
            .stretch = 0.02f};
}

void BuildNitro(SceneObject& object) {
    // The root's own system emits nothing; what is seen comes from the two children below.
    object.AddComponent<ParticleSystem>()->settings = {.playOnEnable = false, .rateOverTime = 0};
    const auto flame = [](SceneObject& pipe) {
        AddParticles(pipe, Flame(Color::Hex(0x7FB8FF), Color::Hex(0x8060FF)), Textures::SoftSpot(),
                     BlendMode::Additive);
    };
    // A particle has no speed of its own and takes on 0.8 of its light's, so it falls behind by
    // the rest. At 50 m/s that is 10 m/s for 0.22 seconds, a streak of about 2.2 m. Some 66 are
    // alive at once, under the cap of 90.
    const auto trail = [](SceneObject& light) {
        AddParticles(light,
                     {.playOnEnable = false,
                      .maxParticles = 90,
                      .lifetime = 0.22f,
                      .speed = 0,
                      .size = 0.2f,
                      .color = Color::Hex(0xFF2A18, 0.3f),
                      .rateOverTime = 300,
                      .inheritVelocity = 0.8f,
                      .endSize = 0.4f,
                      .fadeIn = 0,
                      .fadeOut = 1,
                      .stretch = 0.006f},
                     Textures::SoftSpot(), BlendMode::Additive);
    };
    object.CreateChild("Nitro Exhaust", flame, false);
    object.CreateChild("Nitro Lights", trail, false);
}

/// One short spit of fire for each Play().
ObjectBuilder Pop(float size, float seconds) {
    // Size and duration are captured by value, since the builder is kept in the catalogue and runs
    // after this call has returned.
    return [=](SceneObject& object) {
        ParticleSettings fire = Flame(Color::Hex(0xFFC060), Color::Hex(0xFF5030));
        fire.loop = false;
        // The length of the burst also sets how much fire there is: at the flame's 220 a second,
        // 0.04 seconds gives about 9 particles and 0.1 seconds about 22.
        fire.duration = seconds;
        fire.sizeMultiplier = size;
        fire.speedMultiplier = size * 0.7f;
        fire.coneAngle = 10;
        AddParticles(object, fire, Textures::SoftSpot(), BlendMode::Additive);
    };
}

/// Streaks of air ahead of the car, which it then rushes through.
Ref<ParticlesGroup> AddSpeedLines(SceneObject& atCar) {
    const Ref<ParticlesGroup> group = atCar.CreateChild("SpeedLines")->AddComponent<ParticlesGroup>();
    // The lines start 18 ahead and fly back at 60 for 0.42 seconds, which is 25.2, so they end
    // about 7 behind the car's origin. A change to distance, speed or lifetime needs the others
    // checked, or the lines vanish before they pass.
    group->Object().SetLocalPosition({0, 2.2f, 18});
    const ParticleSettings lines{.worldSpace = false,
                                 .maxParticles = 40,
                                 .lifetime = 0.42f,
                                 .speed = 60,
                                 .size = 0.035f,
                                 .color = {1, 1, 1, 0.4f},
                                 .shape = EmitterShape::Box,
                                 .shapeScale = {16, 4, 2},
                                 .fadeIn = 0.5f,
                                 .fadeOut = 0.1f,
                                 .stretch = 0.012f};
    AddDriven(*group, "Lines", {0, 180, 0}, lines, Textures::SoftSpot())
        .Add(EmissionModule(RateOverTime, {0.02f, 1}, {6, 70}))
        .Add(SimulationSpeedModule(0.8f, 1.4f));
    return group;
}

Ref<VfxGroup> AddSpeedBlur(SceneObject& atCar) {
    // One material is shared by the render feature, which draws with it, and the module below,
    // which writes its amount. With two separate materials the speed would have no effect on the
    // picture.
    const MaterialPtr blur = Material::Create("speed_blur");
    const Ref<MotionBlurDirector> director = atCar.AddComponent<MotionBlurDirector>();
    director->renderFeature = atCar.AddComponent<MotionBlurRenderFeature>();
    // Starts disabled, and the director holds the reference through which it can be switched on,
    // so the pass need not run at low speed.
    director->renderFeature->SetEnabled(false);
    director->renderFeatureSettings = {.material = blur,
                                       .strength = 0.085f,
                                       .samples = 6,
                                       .innerRadius = 0.42f,
                                       .outerRadius = 0.85f,
                                       .maxDepthDistance = 140};

    const Ref<VfxElement> element = atCar.AddComponent<VfxElement>();
    auto& amount = element->Add<MaterialFloatPropertyModule>();
    // The blur has its own speed range, apart from the 140 to 260 that AddWorldEffects gives the
    // controller, so the two can be tuned separately.
    amount.minMaxSpeedRange = {110, 240};
    amount.smoothTime = 4;
    amount.targetMaterial = blur;
    amount.materialProperty = "_Amount";
    amount.maxValue = 1;
    const Ref<VfxGroup> group = atCar.AddComponent<VfxGroup>();
    group->vfxElements = {element};
    return group;
}

}  // namespace

void RegisterCarEffects() {
    Catalogue::RegisterTemplate(TyreSmoke, BuildTyreSmoke);
    Catalogue::RegisterTemplate(TyreDust, [](SceneObject& object) {
        BuildLooseGround(object, Color::Hex(0xDCC6A4), Color::Hex(0x6E5C48), 0.8f);
    });
    Catalogue::RegisterTemplate(
        TyreSand, [](SceneObject& object) { BuildLooseGround(object, Color::Hex(0xF4D6A6), Color::Hex(0xC89450), 1); });
    // Made just to read its default keys, so that the templates are registered under the names the
    // effects container refers to. The nitro list must not be empty, as its first entry is taken.
    const GameplayVfxContainer effects;
    Catalogue::RegisterTemplate(effects.nosFxPrefab.front().key, BuildNitro);
    // The three pops differ in size and length alone, from the burble's small spit to the
    // backfire's long one.
    Catalogue::RegisterTemplate(effects.burbleExhaustFxPrefab.key, Pop(0.6f, 0.04f));
    Catalogue::RegisterTemplate(effects.limiterExhaustFxPrefab.key, Pop(0.9f, 0.05f));
    Catalogue::RegisterTemplate(effects.backFireExhaustFxPrefab.key, Pop(1.4f, 0.1f));
}

void AddEffectPools(Scene& scene) {
    // A wheel takes one effect for each ground material, and several of those share a template.
    constexpr int Wheels = 4, Spare = 3;
    const Ref<PoolSystemManager> pools = scene.Add<PoolSystemManager>();
    // Adding 0 turns the array into a plain pointer, and this first pair then sets the element
    // type for the bare braces after it. The number is how many ground materials use the template.
    for (const auto& [effect, materials] : {std::pair{TyreSmoke + 0, 1}, {TyreDust, 4}, {TyreSand, 2}}) {
        // Dust, with four materials, needs 16 for a car: the pool starts with 19, and 16 is both
        // its refill threshold and its refill amount. Smoke starts with 7 and sand with 11.
        const int perCar = Wheels * materials;
        pools->poolItems.push_back({.poolName = effect,
                                    .prefab = effect,
                                    .initialPoolSize = perCar + Spare,
                                    .autoGenerateThreshold = perCar,
                                    .autoGenerateAmount = perCar});
    }
}

void AddWorldEffects(Scene& scene) {
    scene.Add<ExhaustParticlePoolSystem>()->poolDataObject = Asset<ExhaustParticleSystemPoolData>().Get();

    const Ref<SpeedSenseVFXController> speedSense = scene.Add<SpeedSenseVFXController>();
    // The effects hang on an object that follows the car instead of on the car itself, so they
    // outlast a change of car.
    const Ref<SceneObject> atCar = speedSense->Object().CreateChild("AtTheCar");
    const Ref<FollowTarget> follower = speedSense->Object().AddComponent<FollowTarget>();
    follower->followConfigs = {{atCar, Vector3(1), {0, 1, 0}}};
    // Runs at each change of the player's car. When there is none, the follower keeps its last
    // target.
    Asset<VehicleScene>()->playerVehicleChanged.Add(follower, [follower] {
        if (const Ref<VehicleController> car = Asset<VehicleScene>()->PlayerVehicle())
            follower->SetTarget(car->ObjectRef());
    });
    speedSense->minMaxSpeedRange = {140, 260};
    // Both helpers add to the same object, so lines and blur components move together with the
    // car.
    speedSense->particleFx = {AddSpeedLines(*atCar)};
    speedSense->vfxGroups = {AddSpeedBlur(*atCar)};
}

void AddCarEffects(CarProperties& hub) {
    hub.Object().AddComponent<CarVFXController>();
    // Goes through the wheels as they are now, so carController must be set and its list filled; a
    // wheel added later gets no skid controller.
    for (const Ref<VehicleWheel>& wheel : hub.carController->wheels) wheel->Object().AddComponent<SkidFxController>();
}

}  // namespace NORV::Velkor
