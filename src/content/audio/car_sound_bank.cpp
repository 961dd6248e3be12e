/*
 * Synthesises the car's sounds and registers them in banks. Small recipes compute waves; Loop and
 * Takes wrap recipes into layers, to which controls and conditions tie volume, pitch and choice by
 * named parameters; the layers form events, and RegisterCarSounds hands the events over bank by
 * bank. Clips receive a recipe as a function, not finished samples, so whatever a recipe uses must
 * be captured by value. Skid also enters its events in the shared CarAudioData.
 */
#include "car/data/car_sounds.h"
#include "car/garage/data/car_audio_data.h"
#include "content/audio/game_sounds.h"
#include "core/data/audio_buses.h"
#include "core/data/sound_assets.h"

namespace NORV::Velkor {
namespace {

using enum SoundProperty;

constexpr float NearReach = 90;
constexpr float FarReach = 250;

/// From the cabin, what happens outside is dull.
const SoundControl FromOutside{CarSoundParameters::Camera, LowPass, {{0, 0.6f}, {1, 1}}};

// The recipe must return a wave whose end meets its start, as CrossfadeLoop or AsLoop make it;
// otherwise each repetition clicks.
SoundLayer Loop(const char* name, std::function<Wave()> recipe, std::vector<SoundControl> controls) {
    return {.clips = {AudioClip(name, std::move(recipe))}, .loops = true, .controls = std::move(controls)};
}

/// Three takes, so that it does not repeat itself.
SoundLayer Takes(const char* name, const std::function<Wave(uint32_t)>& recipe, float volume) {
    SoundLayer layer{.volume = volume, .pitchSpread = 0.1f};
    // The take seeds the recipe's noise and often shifts its pitch. Each take is normalised, so
    // that they are equally loud and the layer's volume alone sets the level. The recipe is copied
    // into the clip, which outlives this call.
    for (const uint32_t take : {1, 2, 3}) layer.clips.emplace_back(name, [=] { return recipe(take).Normalize(); });
    return layer;
}

// Replaces conditions that the layer already had; it does not add to them.
SoundLayer When(SoundLayer layer, std::vector<SoundCondition> conditions) {
    layer.conditions = std::move(conditions);
    return layer;
}

Wave NoiseLoop(float seconds, uint32_t seed) {
    // The crossfade uses up the extra 0.3 seconds: for 3 seconds, 3.3 are made and 3 remain.
    return Synth::PinkNoise(seconds + 0.3f, seed).CrossfadeLoop(0.3f);
}

/// Rubber that sticks and slips: a few wavering tones in a band of hiss.
Wave Squeal(float hertz) {
    constexpr float Length = 4.3f;
    Wave squeal = AtLoudness(Synth::PinkNoise(Length, 5).BandPass(hertz * 1.2f, 1.2f), 0.5f);
    uint32_t seed = 0;
    for (const auto& [ratio, gain] :
         {std::pair(1.0f, 0.5f), {1.07f, 0.35f}, {1.52f, 0.2f}, {2.03f, 0.14f}, {3.1f, 0.04f}}) {
        // Noise below 14 Hz serves as a slow random curve. A new seed for each tone lets them
        // waver independently, and the extra 0.1 seconds keep the index of wanderAt inside the
        // samples up to the very end.
        const Wave wander = AtLoudness(Synth::Noise(Length + 0.1f, ++seed).LowPass(14), 0.2f);
        const auto wanderAt = [&](float time) { return wander.Samples()[size_t(time * Wave::SampleRate)]; };
        // The curve bends the pitch: where it stands at 0.2, a tone of 760 Hz rises by 2.2 % to
        // about 777 Hz.
        Wave tone = Synth::Glide(
            Waveform::Sine, [&](float time) { return hertz * ratio * (1 + 0.11f * wanderAt(time)); }, Length);
        // The same curve read backwards moves the loudness, so that loudness and pitch do not rise
        // and fall together.
        squeal.Add(tone.Shape([&](float time) { return 1 + 1.5f * wanderAt(Length - time); }), 0, gain);
    }
    // The crossfade shortens 4.3 seconds to 4, the length of the rumble added to it, so that both
    // come round together.
    return AtLoudness(squeal.CrossfadeLoop(0.3f).Add(NoiseLoop(4, 9).LowPass(350), 0, 0.5f), 0.09f);
}

/// Loose ground under a tyre: a rumble, and grains.
Wave LooseGround(float grainsPerSecond, float grainHertz) {
    const Wave grains = AtLoudness(Synth::Crackle(3, grainsPerSecond).AsLoop().BandPass(grainHertz, 0.9f), 0.06f);
    // Both parts last 3 seconds and loop by themselves, so their sum loops too. It is levelled
    // once more because adding the grains made it louder.
    return AtLoudness(AtLoudness(NoiseLoop(3, 4).LowPass(700), 0.07f).Add(grains), 0.07f);
}

Wave Thud(uint32_t take, float hertz, float seconds) {
    // A take raises only the starting pitch. Take 2 of a 120 Hz thud falls from 139.2 Hz to 48 Hz;
    // the end is the same for each take. The noise dies away sooner than the tone and gives just
    // the blow.
    return Synth::Sweep(Waveform::Sine, hertz * (1 + 0.08f * take), hertz / 2.5f, seconds)
        .Strike(0.002f, seconds / 4)
        .Add(Synth::Noise(seconds, take).LowPass(hertz * 7).Strike(0.001f, seconds / 7).Normalize(), 0, 0.7f);
}

/// Noise through a handful of unrelated resonances.
Wave Clang(uint32_t take, float hertz, float seconds, float q) {
    const Wave blow = Synth::Noise(seconds, take).Strike(0.001f, seconds / 7);
    Wave clang;
    for (const float ratio : {1.0f, 1.73f, 2.61f, 3.9f, 5.7f}) {
        // BandPass changes the wave it is called on, so each resonance filters its own copy of the
        // blow. Higher ones are quieter: the one at 3.9 times the pitch is added at about half
        // strength. A higher q rings longer and more like metal.
        clang.Add(Wave(blow).BandPass(hertz * ratio * (1 + 0.06f * take), q).Normalize(), 0, 1 / std::sqrt(ratio));
    }
    return clang.Fade(0, seconds / 3);
}

Wave Debris(uint32_t take, float hertz) {
    return Synth::Crackle(0.8f, 260, take).BandPass(hertz, 6).Strike(0.02f, 0.2f);
}

Wave Pop(uint32_t take, float seconds) {
    return Thud(take, 170, seconds)
        .Add(Synth::Noise(seconds, take + 9).BandPass(1100, 0.8f).Strike(0.001f, seconds / 9).Normalize())
        .Saturate(2.5f)
        .Reverb(0.25f, 0.15f);
}

SoundEventDefinition Skid(SurfaceType surface, const char* path, std::function<Wave()> recipe) {
    SoundEvent& event = *Asset(AssetKey<SoundEvent>{path});
    event.eventReference = path;
    // The car finds its skid sounds by surface in this list, in the order of the calls. It holds a
    // pointer, so the event must stay where it is. Calling this again for the same path would list
    // the event twice.
    Asset<CarAudioData>()->tireSkidAudio[surface].push_back(&event);
    // Silent up to a skid of 0.08, so that ordinary grip makes no noise. A harder skid lowers the
    // pitch, while speed raises it.
    const SoundLayer layer = Loop(path, std::move(recipe),
                                  {{"Skid", Volume, {{0.08f, 0}, {0.5f, 0.85f}, {1, 1}}},
                                   {"Skid", Pitch, {{0, 1.06f}, {1, 0.92f}}},
                                   {"Speed", Volume, {{0, 0.45f}, {0.2f, 1}}},
                                   {"Speed", Pitch, {{0, 0.88f}, {0.7f, 1.08f}}},
                                   FromOutside});
    return CarSound(path, Buses::CarSfx, NearReach, {layer}, {{"Skid", 0, 5}, {"Speed"}});
}

std::vector<SoundEventDefinition> TyreSounds() {
    const std::vector<SoundControl> rolling{
        {"Scale"}, {"Scale", Pitch, {{0, 0.7f}, {1, 1}}}, {"Volume", Volume, {{0, 0.55f}, {1, 1}}}};
    const auto on = [&](SurfaceType surface, std::function<Wave()> recipe) {
        const auto value = static_cast<float>(surface);
        // Lower and upper bound are the same value, so a layer sounds on exactly one surface and
        // the three never overlap.
        return When(Loop("Tyre Noise", std::move(recipe), rolling), {{"Surface Type", value, value}});
    };
    return {CarSound(CarSounds::TireNoise, Buses::CarSfx, NearReach,
                     {on(SurfaceType::Asphalt, [] { return AtLoudness(NoiseLoop(3, 2).BandPass(420, 0.6f), 0.035f); }),
                      on(SurfaceType::Gravel, [] { return LooseGround(500, 1900); }),
                      on(SurfaceType::Sand, [] { return LooseGround(7000, 3000).Gain(0.7f); })},
                     {{"Scale"}, {"Volume"}, {"Surface Type"}}),
            Skid(SurfaceType::Asphalt, "event:/Car/Skid Asphalt Low", [] { return Squeal(760); }),
            Skid(SurfaceType::Asphalt, "event:/Car/Skid Asphalt High", [] { return Squeal(980); }),
            Skid(SurfaceType::Gravel, "event:/Car/Skid Gravel", [] { return LooseGround(1400, 1500).Gain(1.3f); }),
            Skid(SurfaceType::Sand, "event:/Car/Skid Sand", [] { return LooseGround(12000, 2200); })};
}

Wave Wail() {
    constexpr float Period = 3.6f;
    // Rises from 640 Hz to 1400 Hz at 1.8 seconds and is back at 640 Hz at 3.6, where the loop
    // closes. The 0.02 seconds added below are for the crossfade.
    const auto hertzAt = [](float time) { return 640 + 760 * std::pow(std::abs(std::sin(Pi * time / Period)), 0.8f); };
    return AtLoudness(Synth::Glide(Waveform::Square, hertzAt, Period + 0.02f).CrossfadeLoop(0.02f).LowPass(2400), 0.1f);
}

Wave Horn() {
    // Both tones and the 38 Hz flutter have whole numbers of cycles in one second, so the wave
    // loops without a crossfade. Other pitches must be whole hertz too. The flutter moves the
    // loudness between 0.4 and 1.
    Wave horn = Synth::Tone(Waveform::Saw, 392, 1).AsLoop().Add(Synth::Tone(Waveform::Saw, 466, 1), 0, 0.8f);
    horn.Shape([](float time) { return 0.7f + 0.3f * std::sin(2 * Pi * 38 * time); });
    return AtLoudness(horn.Saturate(2).BandPass(1000, 0.6f), 0.14f);
}

SoundEventDefinition Indicator(const char* path, float hertz) {
    // A single clip with a fixed take: unlike the crashes, each tick sounds the same.
    const AudioClip click(path, [hertz] { return Clang(1, hertz, 0.04f, 6).Normalize(0.1f); });
    return {.path = path, .bus = Buses::CarSfx, .layers = {{.clips = {click}}}};
}

std::vector<SoundEventDefinition> CommonSounds() {
    const auto backfire = [](const char* path, const std::function<Wave(uint32_t)>& recipe, float volume) {
        return CarSound(path, Buses::Engine, FarReach, {Takes(path, recipe, volume)});
    };
    const auto burble = [](uint32_t take) {
        // Two pops, the second weaker and later with each take: after 0.07 seconds in take 1,
        // after 0.11 in take 3.
        return Pop(take, 0.07f).Add(Pop(take + 1, 0.06f), 0.05f + 0.02f * take, 0.6f).LowPass(1300);
    };
    const SoundLayer wind = Loop("Wind", [] { return AtLoudness(NoiseLoop(5, 7).BandPass(650, 0.5f), 0.075f); },
                                 {{"Speed"}, {"Speed", Pitch, {{0, 0.7f}, {1, 1.5f}}}, {"Volume"}, FromOutside});
    const SoundLayer gears =
        Loop("Transmission", [] { return Synth::Tone(Waveform::Triangle, 600, 1).AsLoop().Gain(0.012f); },
             {{"Speed", Volume, {{0, 0}, {0.3f, 1}}}, {"Speed", Pitch, {{0, 0.2f}, {1, 2.4f}}}, {"Volume"}});
    SoundEventDefinition siren = CarSound(CarSounds::Siren, Buses::CarSfx, 400, {Loop("Siren", Wail, {})});
    siren.dopplerLevel = 1;
    // The last entry has no layers and makes no sound: it is a snapshot that changes the levels of
    // two buses, fading in over 0.4 seconds and out over 0.6.
    return {
        CarSound(CarSounds::Wind, Buses::CarSfx, NearReach, {wind}, {{"Speed"}, {"Volume"}}),
        CarSound(CarSounds::Transmission, Buses::Engine, NearReach, {gears}, {{"Speed"}, {"Volume"}}),
        backfire(CarSounds::Burble, burble, 0.2f),
        backfire(
            CarSounds::Bang, [](uint32_t take) { return Pop(take, 0.2f); }, 0.42f),
        backfire(
            CarSounds::LimiterBang, [](uint32_t take) { return Pop(take, 0.09f); }, 0.24f),
        Indicator(CarSounds::IndicatorTik, 1300),
        Indicator(CarSounds::IndicatorTok, 900),
        siren,
        CarSound(CarSounds::SirenBurst, Buses::CarSfx, FarReach, {Loop("Horn", Horn, {{"Scale"}})}, {{"Scale", 0, 12}}),
        {.path = CarSounds::TunnelSnapshot,
         .fadeInSeconds = 0.4f,
         .fadeOutSeconds = 0.6f,
         .snapshot = {{Buses::Sfx, 0.35f, 0.5f}, {Buses::Car, 1, 0.8f}}}};
}

std::vector<SoundEventDefinition> CollisionSounds() {
    const std::vector<SoundParameter> parameters{
        {"Collision Material"}, {"Collision Impact"}, {"Volume", 1}, {"Scale"}};
    const auto byImpact = [](SoundLayer layer) {
        // Sets the layer's whole list of controls, replacing earlier ones. An impact of 1 plays at
        // 0.55, one of 3 at full volume.
        layer.controls = {{"Collision Impact", Volume, {{0, 0.25f}, {1, 0.55f}, {3, 1}}}, {"Volume"}};
        return layer;
    };
    // The material numbers 0, 1 and 2 mean the same here as in scraping, so a new material needs
    // an entry in both events.
    const auto against = [&](float material, const std::function<Wave(uint32_t)>& recipe) {
        return When(byImpact(Takes("Crash", recipe, 0.35f)), {{"Collision Material", material, material}});
    };
    const auto scraping = [](float material, float hertz) {
        const auto recipe = [hertz] {
            Wave scrape = Synth::Crackle(2, 3000).AsLoop();
            // The copy is filtered before scrape itself is: C++ evaluates the object of a member
            // call before its arguments. Both bands thus start from the same crackle.
            return AtLoudness(Wave(scrape).BandPass(hertz, 9).Add(scrape.BandPass(hertz * 2.3f, 5)).Saturate(2), 0.11f);
        };
        return When(Loop("Grind", recipe, {{"Volume"}, {"Scale", Pitch, {{0, 0.6f}, {1, 1}}}}),
                    {{"Collision Material", material, material}});
    };
    SoundLayer bump = Takes("Bump", [](uint32_t take) { return Thud(take, 95, 0.16f); }, 0.25f);
    bump.controls = {{"Volume"}};
    // The layers of a hit add up. Material 1 at an impact of 2.5 plays the thud, the 230 Hz clang
    // and the glass; at an impact of 1 the glass is missing, since it needs at least 2.
    return {CarSound(CarSounds::Collision, Buses::CarSfx, FarReach,
                     {byImpact(Takes(
                          "Crash Thud", [](uint32_t take) { return Thud(take, 120, 0.4f); }, 0.5f)),
                      against(0, [](uint32_t take) { return Clang(take, 310, 0.7f, 22); }),
                      against(1, [](uint32_t take) { return Clang(take, 230, 0.4f, 3); }),
                      against(2, [](uint32_t take) { return Clang(take, 740, 0.6f, 12).Add(Debris(take, 2100)); }),
                      When(Takes(
                               "Glass", [](uint32_t take) { return Debris(take, 5200); }, 0.22f),
                           {{"Collision Impact", 2, 3}})},
                     parameters),
            CarSound(CarSounds::Grind, Buses::CarSfx, NearReach,
                     {scraping(0, 1250), scraping(1, 620), scraping(2, 1900)}, parameters),
            CarSound(CarSounds::TireBump, Buses::CarSfx, NearReach, {bump}, parameters),
            CarSound(
                CarSounds::ChassisImpact, Buses::CarSfx, NearReach,
                {byImpact(Takes(
                    "Landing",
                    [](uint32_t take) { return Thud(take, 75, 0.3f).Add(Clang(take, 400, 0.2f, 8), 0, 0.1f); }, 0.3f))},
                parameters)};
}

SoundEventDefinition NitrousSound() {
    const AudioClip ignition("Nitrous Start", [] {
        return Synth::PinkNoise(0.6f)
            .SweepBand([](float time) { return 400 + 5000 * time; }, 1.2f)
            .Strike(0.03f, 0.2f)
            .Normalize(0.4f);
    });
    const auto roar = [] { return AtLoudness(NoiseLoop(2, 3).Boost(2600, 1, 9).Boost(140, 1, 6), 0.08f); };
    // The first layer plays the ignition once, as only Loop sets a layer to repeat; the roar
    // beside it lasts until the event stops, and the fades set below smooth both ends.
    SoundEventDefinition nitrous =
        CarSound(CarSounds::Nitrous, Buses::CarSfx, NearReach, {{{ignition}}, Loop("Nitrous", roar, {})});
    nitrous.fadeInSeconds = 0.05f;
    nitrous.fadeOutSeconds = 0.35f;
    return nitrous;
}

}  // namespace

void RegisterCarSounds() {
    // The common bank is handed over in two parts under one name. TyreSounds also fills
    // CarAudioData, so this function is to run once.
    Audio::RegisterBank({.name = CarSoundBanks::Common, .alwaysLoaded = true, .events = TyreSounds()});
    Audio::RegisterBank({.name = CarSoundBanks::Common, .alwaysLoaded = true, .events = CommonSounds()});
    Audio::RegisterBank({.name = CarSoundBanks::Collision, .events = CollisionSounds()});
    Audio::RegisterBank({.name = CarSoundBanks::Nitrous, .events = {NitrousSound()}});
}

}  // namespace NORV::Velkor
