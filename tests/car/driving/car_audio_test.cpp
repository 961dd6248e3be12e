/*
 * Drives a car through the physics and measures the sound that the loopback output hands back, so
 * the checks rest on what is heard. A typical test spawns the car with a named engine, brings it
 * into some state and takes a stretch of interleaved stereo samples through Hear or Audio::Listen.
 * The helpers reduce those samples to one number, a pitch, the strength of a band or a peak, which
 * is held against a limit or an earlier reading. The siren, music and sample tests spawn no car
 * and register the game's sounds themselves.
 */
#include <complex>

#include "car/audio/car_audio_modules.h"
#include "car/audio/car_engine_layered_audio.h"
#include "car/audio/police_siren.h"
#include "car/driving/game_play_car_controller.h"
#include "car/driving/played_car_fixture.h"
#include "content/audio/game_sounds.h"
#include "core/audio/audio_manager.h"
#include "platform/scene/scene.h"

namespace NORV::Velkor {
namespace {

using namespace Testing;

/// The strength of one frequency in the left channel.
float Level(const std::vector<float>& mix, float hertz) {
    // Left and right alternate, so every second sample is read. The phase turns at the wanted
    // frequency, so a matching sine adds up while others largely cancel. A sine of amplitude 0.5
    // over 1000 frames sums to about 250, and 250 * 4 / 2000 is 0.5 again.
    std::complex<double> sum;
    const std::complex<double> turn = std::polar(1.0, 2.0 * Pi * hertz / Wave::SampleRate);
    std::complex<double> phase = 1;
    for (size_t index = 0; index < mix.size(); index += 2, phase *= turn) sum += phase * double(mix[index]);
    return std::abs(sum) * 4 / mix.size();
}

float DominantHertz(const std::vector<float>& mix) {
    // Pairs compare by their first member, so the level has to stand before the frequency. The
    // scan from 60 to 519 Hz covers about 1200 to 10400 rpm for six cylinders.
    std::pair<float, float> strongest;
    for (float hertz = 60; hertz < 520; hertz += 3) strongest = std::max(strongest, {Level(mix, hertz), hertz});
    return strongest.second;
}

float BandLevel(const std::vector<float>& mix, float from, float to) {
    // This is a sum over about 40 probes, not an average: between 700 and 900 Hz they lie 5 Hz
    // apart. Compare it only with a reading of the same band.
    float total = 0;
    for (float hertz = from; hertz < to; hertz += (to - from) / 40) total += Level(mix, hertz);
    return total;
}

float Peak(const std::vector<float>& mix) {
    // The projection serves only the comparison, so max may return -0.8 itself and the outer abs
    // is still needed. The mix must not be empty.
    return std::abs(std::ranges::max(mix, {}, [](float sample) { return std::abs(sample); }));
}

class CarAudioTest : public PlayedCarTest {
protected:
    CarAudioTest() { Audio::Open(AudioOutput::Loopback); }

    void SpawnWithEngine(const char* engine, CarControl control = CarControl::Mine) {
        configuration.carAudioCommonSettings = {{engine, 0.9f, 1, 0.4f}, {"Turbo", 1, 1, 0.8f, 0.8f}};
        Spawn(CareerType::Drifter, control);
        // The listener is a child of the car, so its distance to the engine stays the same at any
        // speed.
        const Ref<SceneObject> ears = car->Object().CreateChild("Ears");
        ears->SetLocalPosition({0, 2, -6});
        ears->AddComponent<AudioListener>();
        RunSeconds(0.5);
    }

    std::vector<float> Hear() {
        // The first 0.15 s are thrown away, which keeps most of what sounded before the last
        // change out of the reading.
        Audio::Listen(0.15f);
        return Audio::Listen(0.3f);
    }

    CarAudioController& Sound() { return *hub->Part<CarAudioController>(); }
    LayeredEngineSound& Engine() { return *Sound().GetAudioComponent<CarEngineLayeredAudio>()->EngineSound(); }
};

TEST_F(CarAudioTest, TheEngineNoteFollowsTheRevsAndDropsAtAShift) {
    SpawnWithEngine("Inline6");
    const auto expectNote = [&] {
        // A four-stroke cylinder fires once in two turns, hence 120 rather than 60: 6000 rpm on
        // six cylinders is 300 Hz.
        const float firingHertz = Engine().engineCurrentRPM / 120 * 6;
        const float heard = DominantHertz(Hear());
        EXPECT_NEAR(heard, firingHertz, firingHertz * 0.04f);
        return heard;
    };
    Press(Key::Up);
    ASSERT_TRUE(RunUntil([&] { return car->gearbox.gear == 2 && car->Speed() > 66; }));
    const float low = expectNote();
    ASSERT_TRUE(RunUntil([&] { return car->engine.rpm > 6200; }));
    const float high = expectNote();
    ASSERT_TRUE(RunUntil([&] { return car->gearbox.gear == 3; }));
    // The revs need a moment to fall after the gear changes; the last note is compared with the
    // one before the shift.
    RunSeconds(0.5);
    EXPECT_GT(high, low * 1.1f);
    EXPECT_LT(expectNote(), high * 0.9f);
}

TEST_F(CarAudioTest, EachKindOfBackfireIsHeard) {
    SpawnWithEngine("V8");
    GamePlayCarController& controller = *hub->Part<GamePlayCarController>();
    // Without the engine, whose note would drown a soft burble in a measure of peaks.
    controller.DisableVehicle();
    RunSeconds(2);
    for (const auto fire :
         {&GamePlayCarController::InvokeLimiterBackFireAction, &GamePlayCarController::InvokeBackFireBurbleAction,
          &GamePlayCarController::InvokeBackFireXBangAction}) {
        // Silence before each shot shows that the one before it has died away, so the peak below
        // belongs to this shot alone.
        EXPECT_LT(Peak(Hear()), 0.002f);
        (controller.*fire)();
        // Listens directly, because Hear would drop the first 0.15 s and the bang with it.
        const float bang = Peak(Audio::Listen(0.3f));
        EXPECT_GT(bang, 0.05f);
        EXPECT_LT(bang, 1);
    }
}

TEST_F(CarAudioTest, TyresSquealOnAsphaltOnlyAndNothingClips) {
    SpawnWithEngine("V8");
    ASSERT_TRUE(driver->AccelerateTo(80));
    const float rolling = BandLevel(Hear(), 700, 900);
    StartDrift(1.5f);
    const float sliding = BandLevel(Hear(), 700, 900);
    EXPECT_GT(sliding, rolling * 1.5f);
    EXPECT_GT(hub->state.totalSlip, 1.5f);
    // Swaps the surface under a slide that is still going on, so the drop in the squeal comes from
    // the ground and not from straightening out.
    ground->material = PhysicsMaterial::Named("DesertPhysics");
    driver->Hold(1, 0.6f);
    EXPECT_LT(BandLevel(Hear(), 700, 900), sliding * 0.75f);

    // Puts the block where the car will be in 0.3 s, about 6.7 m ahead at 80 km/h. The fall in
    // speed then proves that it was hit.
    AddBlock(car->Object().Position() + car->Body().Velocity() * 0.3f, Vector3(4));
    ASSERT_TRUE(RunUntil([&] { return car->Speed() < 60; }, 1));
    const float peak = Peak(Audio::Listen(1));
    EXPECT_GT(peak, 0.3f);
    EXPECT_LT(peak, 1);
}

TEST_F(CarAudioTest, TheCabinMufflesTheEngineAndLeavingTheCarSilencesIt) {
    SpawnWithEngine("Inline4");
    ASSERT_TRUE(driver->AccelerateTo(55));
    // The muffling is a low-pass filter, so it is measured high up, where it takes the most away.
    const float outside = BandLevel(Hear(), 2500, 5000);
    Asset<ChangeGameplayCameraEvent>()->Raise({CameraSystemType::Car, CarCameraIndex::Interior});
    RunSeconds(0.3);
    EXPECT_EQ(Engine().lowpassFactor, 0.25f);
    EXPECT_LT(BandLevel(Hear(), 2500, 5000), outside * 0.6f);

    hub->Part<GamePlayCarController>()->DisableVehicle();
    RunSeconds(2);
    Audio::Listen(1);
    EXPECT_LT(Peak(Hear()), 0.002f);
    hub->Part<GamePlayCarController>()->EnableVehicle();
    RunSeconds(0.5);
    EXPECT_GT(Peak(Hear()), 0.02f);
    car->Object().DestroyNow();
    RunSeconds(1);
    EXPECT_LT(Peak(Hear()), 0.002f);
    EXPECT_FALSE(Audio::IsBankLoaded("Engine Inline4") || Audio::IsBankLoaded("Turbo"));
}

TEST_F(CarAudioTest, AnotherPlayersCarRunsOnlyALightEngineWhoseDetailChangesSlowly) {
    SpawnWithEngine("V6", CarControl::Other);
    EXPECT_FALSE(Sound().GetAudioComponent<CarTireAudio>()->enable);
    EXPECT_FALSE(Sound().GetAudioComponent<CarEngineLayeredAudio>()->GetTurboChargerSound());
    EXPECT_FLOAT_EQ(Engine().masterVolume, 0.9f * 0.75f);

    Sound().SwitchLOD(LodLevel::Main);
    RunSeconds(1);
    Sound().SwitchLOD(LodLevel::Level2);
    EXPECT_TRUE(Engine().Object().IsActive());
    RunSeconds(4.1);
    // The request made 1 s after Main leaves the engine on. It has to be made again once more than
    // 5 s have gone by, and then it takes effect.
    Sound().SwitchLOD(LodLevel::Level2);
    EXPECT_FALSE(Engine().Object().IsActive());
}

TEST_F(CarAudioTest, ThePlainModulesCanStandInForTheLayeredEngine) {
    SpawnWithEngine("V6");
    Sound().RemoveAudioModule<CarEngineLayeredAudio>();
    RunSeconds(0.5);
    EXPECT_LT(Peak(Hear()), 0.002f);
    Sound().AddAudioModule<CarEngineAudio>();
    Sound().AddAudioModule<CarTurboAudio>();
    Sound().AddAudioModule<CarSuperchargerAudio>();
    Press(Key::Up);
    RunSeconds(0.2);
    EXPECT_GT(Peak(Hear()), 0.05f);
}

TEST_F(CarAudioTest, TheSirenBlinksAndItsHornNeverSticks) {
    RegisterGameSounds();
    const Ref<PoliceSiren> siren = SceneObject::Create("Light Bar")->AddComponent<PoliceSiren>();
    const Ref<SceneObject> red = siren->leftRedFlasher = siren->Object().CreateChild("Red", false);
    siren->StartPoliceFlasher();
    // The two waits together place the first flash between 0.2 and 0.3 s after the start.
    EXPECT_FALSE(RunUntil([&] { return red->IsActive(); }, 0.2));
    EXPECT_TRUE(RunUntil([&] { return red->IsActive(); }, 0.1));
    siren->StopPoliceFlasher();
    EXPECT_FALSE(RunUntil([&] { return red->IsActive(); }, 2));

    siren->StartPoliceHorn();
    // Stops the sound behind the siren's back. The horn must still be able to start again after
    // that.
    siren->policeSirenBurstEvent.Stop(true);
    siren->StopPoliceHorn();
    siren->StartPoliceHorn();
    EXPECT_GT(Peak(Hear()), 0.05f);
    siren->StartPoliceSiren();
    siren->StopPoliceHorn();
    siren->Object().DestroyNow();
    RunSeconds(0.5);
    EXPECT_LT(Peak(Hear()), 0.002f);
}

TEST_F(CarAudioTest, TheMenuMusicStopsForPlay) {
    RegisterGameSounds();
    Scenes::Persistent()->Add<AudioManager>();
    // The garage comes twice, to show that the music also starts again after play.
    for (const GameState state : {GameState::Garage, GameState::Gameplay, GameState::Garage}) {
        Asset<GameStateScriptableEvent>()->Raise(state);
        RunSeconds(3);
        EXPECT_EQ(Peak(Hear()) > 0.01f, state == GameState::Garage);
    }
}

TEST_F(CarAudioTest, NoSampleClipsOrClicksWhereItLoops) {
    RegisterGameSounds();
    for (const SoundEventDefinition* event : Audio::RegisteredEvents()) {
        for (const SoundLayer& layer : event->layers) {
            const Wave wave = layer.clips.front().Render();
            const std::span<const float> samples = wave.Samples();
            EXPECT_TRUE(wave.Peak() > 0.005f && wave.Peak() <= 1) << event->path << " " << wave.Peak();
            float steepest = 0;
            for (size_t index = 1; index < samples.size(); ++index) {
                steepest = std::max(steepest, std::abs(samples[index] - samples[index - 1]));
            }
            // A loop jumps from its last sample to its first, a single shot from its last to
            // silence. That jump may hardly exceed the steepest step inside the sample: with a
            // steepest step of 0.1, a seam of 0.105 is the limit.
            const float seam = std::abs(samples.back() - (layer.loops ? samples.front() : 0));
            EXPECT_LE(seam, steepest * 1.05f) << event->path;
        }
    }
}

}  // namespace
}  // namespace NORV::Velkor
