/*
 * Plays synthetic tones through the audio system and checks the mix that comes back, without a
 * sound card. The fixture registers one bank of events, loads it and opens the loopback output,
 * after which time moves on only as a test listens. Most checks go through a helper that reduces
 * the mix to a peak for each side and a frequency, so a test compares a few numbers before and
 * after a change. As listening uses up playing time, adding or removing a measurement shifts
 * whatever a test checks later.
 */
#include "platform/audio/audio.h"

#include <gtest/gtest.h>

#include "platform/audio/audio_source.h"
#include "support/frames.h"

namespace NORV {
namespace {

// The two sides are peaks, not averages, and the frequency is taken from the left side alone.
struct Heard {
    float left = 0, right = 0, hertz = 0;
};

/// Lets changes settle, then measures a fifth of a second.
Heard Measure() {
    constexpr float Length = 0.2f;
    // With this wait each measurement moves the sounds on by half a second in all, which the tests
    // of timing count on.
    Audio::Listen(0.3f);
    const std::vector<float> mix = Audio::Listen(Length);
    Heard heard;
    // The mix holds left and right in turn, hence the step of 2. It starts at 2 because each left
    // sample is compared with the one before it.
    for (std::size_t index = 2; index < mix.size(); index += 2) {
        heard.left = std::max(heard.left, mix[index]);
        heard.right = std::max(heard.right, mix[index + 1]);
        // Each rise through zero is one cycle, worth 5 Hz in a fifth of a second: 80 rises make
        // 400 Hz. The result therefore moves in steps of 5, and the tests allow for that.
        if (mix[index - 2] < 0 && mix[index] >= 0) heard.hertz += 1 / Length;
    }
    return heard;
}

AudioClip Tone(float hertz, float seconds = 0.5f) {
    // The closure outlives this call, so it captures by value. The looped tones fit a whole number
    // of cycles into their half second, 200 of them at 400 Hz, so they repeat without a jump.
    return {"Tone", [=]() -> Wave { return Synth::Tone(Waveform::Sine, hertz, seconds).Gain(0.5f); }};
}

// When the bank is not loaded the instance is invalid, and it is started and returned all the
// same, so that a test can ask about it.
EventInstance Play(const char* path) {
    const EventInstance instance = Audio::CreateInstance(path);
    instance.Start();
    return instance;
}

struct AudioTest : testing::Test, Owner {
    AudioTest() {
        Audio::RegisterBank({
            .name = "Test",
            .globalParameters = {{"Openness", 1}},
            .events =
                {
                    {.path = "hum", .bus = "bus:/Car/SFX", .layers = {{.clips = {Tone(400)}, .loops = true}}},
                    {.path = "horn",
                     .is3D = true,
                     .minDistance = 5,
                     .maxDistance = 50,
                     .layers = {{.clips = {Tone(400)}, .loops = true}}},
                    {.path = "beep", .layers = {{.clips = {Tone(400, 1)}}}},
                    {.path = "whine",
                     .layers =
                         {{.clips = {Tone(6000)}, .loops = true, .controls = {{"Openness", SoundProperty::LowPass}}}}},
                    {.path = "music",
                     .parameters = {{"Mood"}},
                     .layers = {{.clips = {Tone(200)}, .loops = true, .conditions = {{"Mood", 0, 0}}},
                                {.clips = {Tone(600)}, .loops = true, .conditions = {{"Mood", 1, 1}}}}},
                    {.path = "duck", .snapshot = {{"bus:/Car", 0.25f}}},
                    {.path = "underwater", .snapshot = {{.bus = "bus:/", .lowPass = 0.1f}}},
                    {.path = "engine",
                     .parameters = {{.name = "Rev", .seekSpeed = 1}},
                     .layers = {{.clips = {Tone(400)},
                                 .loops = true,
                                 .controls = {{"Rev", SoundProperty::Pitch, {{0, 1}, {1, 2}}}}}}},
                },
        });
        // This is the first of the counted loads, so one unload is enough to take the bank away
        // again.
        Audio::LoadBank("Test");
        Audio::Open(AudioOutput::Loopback);
    }
};

TEST_F(AudioTest, PitchBusesSnapshotsAndPausesShapeWhatIsHeard) {
    const EventInstance hum = Play("hum");
    const Heard plain = Measure();
    EXPECT_NEAR(plain.hertz, 400, 10);
    hum.SetPitch(2);
    EXPECT_NEAR(Measure().hertz, 800, 10);

    const EventInstance duck = Play("duck");
    // The snapshot sets the parent bus to a quarter, and the hum plays on a child of that bus.
    EXPECT_NEAR(Measure().left, plain.left / 4, 0.01f);
    duck.Stop(StopMode::AllowFadeOut);
    // This path is only the beginning of the other one's name, not its parent, so silencing it
    // must leave the hum as it was.
    Audio::GetBus("bus:/Ca").SetVolume(0);
    EXPECT_NEAR(Measure().left, plain.left, 0.01f);

    Audio::PauseAllEvents(true);
    EXPECT_LT(Measure().left, 1e-4f);
    Audio::PauseAllEvents(false);
    EXPECT_GT(Measure().left, 0.1f);
    // Volume is passed down the tree, so muting the parent silences the child bus.
    Audio::GetBus("bus:/Car").SetVolume(0);
    EXPECT_LT(Measure().left, 1e-4f);
}

TEST_F(AudioTest, ASoundComesFromItsSideOfTheListenerAndFadesWithDistance) {
    const Ref<SceneObject> ears = SceneObject::Create("Ears"), car = SceneObject::Create("Car");
    ears->AddComponent<AudioListener>();
    // Exactly the minimum distance of the horn, where it is still at full level.
    car->SetPosition({5, 0, 0});
    Play("horn").Follow(car);
    const Heard onTheRight = Measure();
    EXPECT_GT(onTheRight.right, onTheRight.left * 3);
    // Facing the other way turns right into left. At 20, four times the minimum distance, a
    // quarter of the level is left.
    ears->SetEulerAngles({0, 180, 0});
    car->SetPosition({20, 0, 0});
    EXPECT_NEAR(Measure().left, onTheRight.right / 4, 0.02f);
    // Beyond the maximum distance of 50 nothing is heard at all.
    car->SetPosition({60, 0, 0});
    EXPECT_LT(Measure().left, 1e-4f);
}

TEST_F(AudioTest, ParametersChooseTheSampleAndMuffle) {
    const EventInstance music = Play("music");
    // Mood has not been set and stands at 0, which meets the condition of the first layer only.
    EXPECT_NEAR(Measure().hertz, 200, 10);
    music.SetParameter("Mood", 1);
    EXPECT_NEAR(Measure().hertz, 600, 10);
    // Stopped at once, so that its tone does not mix into the peaks measured next.
    music.Stop(StopMode::Immediate);

    Play("whine");
    const float open = Measure().left;
    // The parameter starts at 1, fully open. Lowering it brings the low-pass filter down on the
    // 6000 Hz tone.
    Audio::SetGlobalParameter(Audio::FindGlobalParameter("Openness").value(), 0.25f);
    EXPECT_LT(Measure().left, open / 5);
}

TEST_F(AudioTest, AMufflingSnapshotDullsHighSoundsUntilItStops) {
    Play("whine");
    const float open = Measure().left;
    const EventInstance muffle = Play("underwater");
    EXPECT_LT(Measure().left, open / 3);
    muffle.Stop(StopMode::AllowFadeOut);
    EXPECT_NEAR(Measure().left, open, open / 10);
}

TEST_F(AudioTest, AParameterApproachesItsValueAtItsSeekSpeedUnlessToldOtherwise) {
    const EventInstance engine = Play("engine");
    engine.SetParameter("Rev", 1);
    // Reading gives the value asked for at once, although the sound is still on its way there.
    EXPECT_EQ(engine.GetParameter("Rev"), 1);
    // Measured while the parameter climbs from 0.3 to 0.5.
    EXPECT_NEAR(Measure().hertz, 560, 30);
    Audio::Listen(0.5f);
    EXPECT_NEAR(Measure().hertz, 800, 10);
    // The last argument skips the seek. Without it the parameter would still be around 0.6 while
    // measured, and about 640 Hz would be heard.
    engine.SetParameter("Rev", 0, true);
    EXPECT_NEAR(Measure().hertz, 400, 10);
    EXPECT_FALSE(engine.SetParameter("Gear", 1));
}

TEST_F(AudioTest, AFadingSoundEndsAndASuspendedMixerHoldsTime) {
    const EventInstance hum = Play("hum");
    Measure();
    hum.Stop(StopMode::AllowFadeOut);
    // Listens for less than the fade takes, with no settling first, since the wait in the usual
    // helper would miss it.
    const std::vector<float> tail = Audio::Listen(0.03f);
    EXPECT_GT(*std::ranges::max_element(tail), 0.05f) << "it fades rather than cuts off";
    Audio::Listen(0.2f);
    EXPECT_EQ(hum.GetPlaybackState(), PlaybackState::Stopped);

    const EventInstance beep = Play("beep");
    beep.Release();
    // Uses half of the one-second beep. The suspended stretch must use none, so the next
    // measurement hears it from 0.8 to 1.0 seconds, just before its end.
    Audio::Listen(0.5f);
    Audio::SetMixerSuspended(true);
    EXPECT_LT(Measure().left, 1e-4f);
    Audio::Listen(2);
    Audio::SetMixerSuspended(false);
    EXPECT_GT(Measure().left, 0.1f) << "the beep goes on where it was held";
    Audio::Listen(0.2f);
    // A released instance becomes invalid once it has played out.
    EXPECT_FALSE(beep.IsValid());
}

TEST_F(AudioTest, SilentLoopsGiveUpTheirVoicesSoThatNewSoundsAreStillHeard) {
    // More loops than the device has voices, as in a full room of cars, all of which have been heard once.
    std::vector<EventInstance> engines;
    for (int engine = 0; engine < 200; ++engine) engines.push_back(Play("hum"));
    Audio::Listen(0.05f);
    for (const EventInstance& engine : engines) engine.SetVolume(0);
    // Gives the mixer time to take in the new volumes before another sound asks for a voice.
    Audio::Listen(0.05f);

    Play("beep");
    EXPECT_GT(Measure().left, 0.1f);
    engines.front().SetVolume(1);
    EXPECT_NEAR(Measure().hertz, 400, 10) << "a loop that comes back is heard again";
}

TEST_F(AudioTest, AReleasedSoundPlaysToItsEndWithOrWithoutADevice) {
    for (const AudioOutput output : {AudioOutput::Loopback, AudioOutput::None}) {
        Audio::Open(output);
        const EventInstance beep = Play("beep");
        beep.Release();
        // The beep lasts one second, so it still plays after 0.9 and is gone after 1.1. Listening
        // must move time on even with no output open.
        Audio::Listen(0.9f);
        EXPECT_EQ(beep.GetPlaybackState(), PlaybackState::Playing);
        Audio::Listen(0.2f);
        EXPECT_FALSE(beep.IsValid());
    }
}

TEST_F(AudioTest, BanksAreCountedAndUnknownSoundsAreReported) {
    const Testing::LogCapture log;
    const EventInstance hum = Play("hum");
    // A second load on top of the fixture's: the first unload leaves one load standing, and the
    // second takes the bank and its playing instances away.
    Audio::LoadBank("Test");
    Audio::UnloadBank("Test");
    EXPECT_GT(Measure().left, 0.1f);
    Audio::UnloadBank("Test");
    EXPECT_LT(Measure().left, 1e-4f);
    EXPECT_FALSE(hum.IsValid());
    EXPECT_FALSE(Play("hum").IsValid());
    // An event of a bank that is not loaded counts as known and is not reported, unlike a path
    // that no bank has.
    EXPECT_EQ(log.Count(Log::MissingPrefix), 0);
    Audio::PlayOneShot("nothing");
    EXPECT_EQ(log.Count(Log::MissingPrefix), 1);

    std::vector<bool> answers;
    Audio::LoadBankAsync("Test", false, {this, [&](bool isLoaded) { answers.push_back(isLoaded); }});
    Audio::LoadBankAsync("Nowhere", false, {this, [&](bool isLoaded) { answers.push_back(isLoaded); }});
    EXPECT_TRUE(answers.empty()) << "the answer comes in a later frame";
    Testing::RunFrames();
    EXPECT_EQ(answers, (std::vector{true, false}));
    EXPECT_TRUE(Audio::IsBankLoaded("Test"));
    EXPECT_TRUE(EventDescription(EventReference("hum").id).CreateInstance().IsValid()) << "found by its id alone";
}

TEST_F(AudioTest, APlainSourceFollowsItsGroupAndPlaysOutWhenItStopsLooping) {
    const auto source = SceneObject::Create("Wind")->AddComponent<AudioSource>();
    source->clip = Tone(400);
    source->loop = true;
    source->output =
        std::make_shared<AudioMixerGroup>("bus:/SFX", std::vector<SoundControl>{{"Speed", SoundProperty::Pitch}});
    // The group ties its Speed to pitch, so 1.5 times 400 Hz gives 600.
    source->output->SetFloat("Speed", 1.5f);
    source->Play();
    EXPECT_NEAR(Measure().hertz, 600, 10);
    // The pass under way is played to its end, which is at most the half second of the clip.
    source->loop = false;
    Audio::Listen(0.5f);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioTest, AnApproachingSourceSoundsHigherAndALinearOneFadesEvenly) {
    const Ref<SceneObject> ears = SceneObject::Create("Ears"), horn = SceneObject::Create("Horn");
    ears->AddComponent<AudioListener>();
    const auto source = horn->AddComponent<AudioSource>();
    source->clip = Tone(400);
    source->loop = true;
    // The horn moves from 45 to about 18, inside this distance all along, so only the pitch
    // changes on the way and not the level.
    source->minDistance = 50;
    source->maxDistance = 100;
    horn->SetPosition({0, 0, 45});
    source->Play();
    // A tenth of the speed of sound, towards the ears.
    std::vector<float> mix;
    for (int step = 0; step < 80; ++step) {
        horn->SetPosition(horn->Position() - Vector3(0, 0, 0.34f));
        const std::vector<float> block = Audio::Listen(0.01f);
        // Only the last 20 blocks are kept, once the pitch has settled. They make up a fifth of a
        // second, so each rise through zero again counts for 5 Hz.
        if (step >= 60) mix.insert(mix.end(), block.begin(), block.end());
    }
    float hertz = 0;
    for (std::size_t index = 2; index < mix.size(); index += 2) hertz += mix[index - 2] < 0 && mix[index] >= 0 ? 5 : 0;
    // An approach at a tenth of the speed of sound divides the frequency by 1 - 0.1, which gives
    // about 444 Hz.
    EXPECT_NEAR(hertz, 400 / 0.9f, 15);

    // The horn jumps from place to place below, which must not be heard as speed.
    source->dopplerLevel = 0;
    source->rolloffMode = AudioRolloffMode::Linear;
    source->minDistance = 1;
    source->maxDistance = 21;
    horn->SetPosition({0, 0, 1});
    const float near = Measure().left;
    horn->SetPosition({0, 0, 11});
    // Halfway from 1 to 21 the linear rolloff leaves half, while the logarithmic one leaves the
    // minimum distance over the distance, 1/11.
    EXPECT_NEAR(Measure().left, near / 2, 0.02f);
    source->rolloffMode = AudioRolloffMode::Logarithmic;
    EXPECT_NEAR(Measure().left, near / 11, 0.02f);
    source->spatialBlend = 0;
    const float unplaced = Measure().left;
    horn->SetPosition({0, 0, 80});
    EXPECT_NEAR(Measure().left, unplaced, 0.01f) << "heard the same everywhere";
}

TEST_F(AudioTest, AReverbZoneLeavesAnEchoOnlyWhileTheListenerIsInIt) {
    const Ref<SceneObject> ears = SceneObject::Create("Ears");
    ears->AddComponent<AudioListener>();
    const Ref<ReverbZone> tunnel = SceneObject::Create("Tunnel")->AddComponent<ReverbZone>();
    tunnel->preset = ReverbPreset::Tunnel;
    const auto source = SceneObject::Create("Clap")->AddComponent<AudioSource>();
    const auto tail = [&] {
        source->PlayOneShot(Tone(400, 0.1f));
        // Outlasts the clap of 0.1 seconds, so whatever sounds in the next stretch is echo.
        Audio::Listen(0.15f);
        const std::vector<float> after = Audio::Listen(0.2f);
        return *std::ranges::max_element(after);
    };
    EXPECT_GT(tail(), 0.01f);
    ears->SetPosition({0, 0, 40});
    // The source moves along with the ears, so the clap is as loud as before and only the zone is
    // left behind.
    source->Object().SetPosition({0, 0, 40});
    // Lets the echo of the first clap die away, or it would be taken for one of the second.
    Audio::Listen(0.5f);
    EXPECT_LT(tail(), 1e-3f);
}

TEST(Synth, AFilteredLoopHasNoSeam) {
    Wave engine = Synth::Pulses({.cyclesPerSecond = 31, .strengths = {1, 0.6f, 0.8f}}, 0.5f);
    const std::span<const float> samples = engine.BandPass(110, 8).Echo(0.004f, 0.6f, 0.5f).Normalize().Samples();
    float largestStep = 0;
    for (std::size_t index = 1; index < samples.size(); ++index) {
        largestStep = std::max(largestStep, std::abs(samples[index] - samples[index - 1]));
    }
    // In a loop the last sample runs into the first, so that step may be hardly larger than the
    // largest one inside the wave.
    EXPECT_LE(std::abs(samples.front() - samples.back()), largestStep * 1.05f);
}

}  // namespace
}  // namespace NORV
