/*
 * Synthesises the sounds of engines, turbos and superchargers, and registers both the banks that
 * hold them and the scene templates that play them. Each engine voice from the tuning file becomes
 * a bank of loops made at fixed revs. A full and a light template then crossfade between those
 * loops and bend their pitch to follow the revs. The turbo and supercharger pair a bank with a
 * template in the same way, while the plain variants are single events driven by parameters.
 */
#include "car/audio/charger_sounds.h"
#include "car/data/car_sounds.h"
#include "content/audio/game_sounds.h"
#include "core/data/audio_buses.h"
#include "platform/base/json_record.h"

namespace NORV::Velkor {
namespace {

// Tuning of one engine, read from JSON under these field names, so renaming a field also changes
// what the tuning file must contain.
struct EngineVoice {
    // One entry for each firing in a cycle, so the count also sets the pitch: eight entries at
    // 6000 rpm give 50 cycles and 400 pulses a second.
    std::vector<float> strengths;
    std::vector<float> shifts;
    float pulseMilliseconds = 1;
    float roughness = 0;
    float pipeMilliseconds = 4;
    // For each resonance, x and y are the frequency and sharpness given to the band-pass, and z is
    // its gain in the mix.
    std::vector<Vector3> resonances;
    /// How much noise rides on each pulse.
    float rasp = 0;
    // Saturation on the throttle. At no load it has no effect; at full load and 2100 rpm the sound
    // goes 0.7 of the way from 1 to this value.
    float drive = 1;
    bool hasValves = false;
    bool stumbles = false;
};
DEFINE_JSON(EngineVoice, (),
            (strengths, shifts, pulseMilliseconds, roughness, pipeMilliseconds, resonances, rasp, drive, hasValves,
             stumbles));

// Revs are divided by this before they meet a curve, so 1 on the volume and pitch curves of the
// layered sound means 7000 rpm.
constexpr float MaxRpm = 7000;
/// At which each band's loop is made.
constexpr std::array<float, 8> BandRpm{900, 1600, 2400, 3300, 4200, 5100, 6000, 6800};
// The aggressive loops are made at these revs and their pitch curve is built from the same figure;
// the two must stay together or the howl drifts out of tune with the engine.
constexpr float AggressiveRpm = 5000;
constexpr float LoopSeconds = 2;
constexpr float EngineReach = 220;
constexpr char Turbo[] = "Turbo";
constexpr char Supercharger[] = "Supercharger";

/// Noise that swells with each pulse, as gas does through a valve.
Wave Rasp(const Wave& pulses, uint32_t seed) {
    Wave rasp = pulses;
    // The extra hundredth of a second keeps the noise at least as long as the pulses, as the loop
    // below reads both by the same index.
    const Wave noise = Synth::Noise(pulses.Seconds() + 0.01f, seed);
    for (size_t index = 0; index < rasp.Samples().size(); ++index) {
        // Only the positive part of a pulse lets noise through: a sample of 0.5 halves the noise,
        // and one of -0.4 silences it.
        rasp.Samples()[index] = noise.Samples()[index] * std::max(rasp.Samples()[index], 0.0f);
    }
    return rasp;
}

/// Firing pulses through the exhaust. Off the throttle (`load` 0) it is duller, and more ragged.
Wave EngineLoop(const EngineVoice& voice, float rpm, float load) {
    // Load moves the seed by one, so the on and off loops of a band differ in their noise: 1601
    // and 1600 for the 1600 rpm band.
    const auto seed = static_cast<uint32_t>(rpm + load);
    const float revs = rpm / MaxRpm;
    // A four-stroke cycle takes two turns of the crank, hence the 120: 2400 rpm is 20 cycles a
    // second. Pulses shorten as revs rise, and roughness doubles when the load is 0.
    const Wave pulses = Synth::Pulses({.cyclesPerSecond = rpm / 120,
                                       .strengths = voice.strengths,
                                       .shifts = voice.shifts,
                                       .pulseSeconds = voice.pulseMilliseconds / 1000 * Lerp(1.7f, 0.8f, revs),
                                       .roughness = voice.roughness * Lerp(2, 1, load),
                                       .seed = seed},
                                      LoopSeconds);
    const float firingHertz = rpm / 120 * voice.strengths.size();
    // Each filter works on a copy, as the pulses are needed again for the next part. The floor of
    // 90 hertz matters at low revs: four firings at 900 rpm come to 30 hertz, and 1.3 times that
    // would leave little to hear.
    Wave exhaust = AtLoudness(Wave(pulses).LowPass(std::max(firingHertz * 1.3f, 90.0f)), 0.12f);
    for (const Vector3& resonance : voice.resonances) {
        // Levelled before it is mixed, so that z alone decides the share of a resonance, however
        // little of the pulses falls in its band.
        exhaust.Add(AtLoudness(Wave(pulses).BandPass(resonance.x, resonance.y), 0.08f), 0, resonance.z);
    }
    exhaust.Add(AtLoudness(Rasp(pulses, seed).BandPass(Lerp(1100, 2400, revs), 0.8f), 0.08f), 0,
                voice.rasp * Lerp(0.5f, 1, load));
    // Normalising comes before saturation so that the drive bites equally on quiet and loud mixes.
    exhaust.Echo(voice.pipeMilliseconds / 1000, -0.3f, 0.3f)
        .Normalize()
        .Saturate(Lerp(1, voice.drive, load * (0.4f + revs)));
    // The cutoff opens with both load and revs: at 3500 rpm it is 3900 hertz on full throttle and
    // 2200 off it.
    exhaust.LowPass(Lerp(900, 2600, load) + 2600 * revs).HighPass(35);
    return AtLoudness(exhaust, Lerp(0.1f, 0.14f, load));
}

/// The fuel going off and on.
Wave LimiterLoop(const EngineVoice& voice) {
    Wave loop = EngineLoop(voice, BandRpm.back(), 1);
    // Rounded so that a whole number of cuts fits the loop and the seam stays unheard: over 2
    // seconds, 22 cuts at 11 a second.
    const float cuts = std::round(loop.Seconds() * 11) / loop.Seconds();
    // The tanh squares off the sine, so the gain jumps between about 0.4 and 1.1 instead of
    // swaying.
    return loop.Shape([cuts](float time) { return 0.75f + 0.35f * std::tanh(3 * std::sin(2 * Pi * cuts * time)); });
}

/// The howl of the intake.
Wave AggressiveLoop(const EngineVoice& voice, float load) {
    return AtLoudness(EngineLoop(voice, AggressiveRpm, load).Normalize().Saturate(5).BandPass(1300, 0.9f), 0.08f);
}

/// A tone with air around it.
Wave Whistle(float hertz, float air) {
    return AtLoudness(Synth::Tone(Waveform::Sine, hertz, 2)
                          .AsLoop()
                          .Add(AtLoudness(Synth::Noise(2).AsLoop().BandPass(hertz * 1.2f, 3), 0.7f), 0, air),
                      0.022f);
}

// A tone with weaker second and third harmonics over a band of noise. The loop lasts one second,
// so a whole number of hertz completes its cycles and joins up at the seam.
Wave GearWhine(float hertz) {
    Wave whine = Synth::Tone(Waveform::Sine, hertz, 1).AsLoop();
    whine.Add(Synth::Tone(Waveform::Sine, hertz * 2, 1), 0, 0.5f)
        .Add(Synth::Tone(Waveform::Sine, hertz * 3, 1), 0, 0.25f);
    return AtLoudness(whine.Add(Synth::Noise(1).AsLoop().BandPass(hertz * 2, 4), 0, 0.5f), 0.03f);
}

// A burst of noise whose band falls from 4200 to 1700 hertz. A flutter of 0 holds the gain at 1,
// giving a clean puff; at 22 the gain swings between 0.3 and 1, 22 times a second.
Wave BlowOff(float seconds, float flutterHertz) {
    return Synth::Noise(seconds)
        .SweepBand([seconds](float time) { return Lerp(4200, 1700, time / seconds); }, 2.2f)
        .Shape([flutterHertz](float time) { return 0.65f + 0.35f * std::cos(2 * Pi * flutterHertz * time); })
        .Strike(0.012f, seconds / 3)
        .Normalize(0.3f);
}

/// Adds an event of one clip to a bank of engine sounds.
EventReference AddEvent(SoundBankDefinition& bank, const std::string& name, const char* lowpass, bool loops,
                        std::function<Wave()> recipe) {
    // The bank's name is part of the path, so equal event names in different banks don't collide:
    // "Spool" in "Turbo" becomes "event:/Turbo/Spool".
    const std::string path = "event:/" + bank.name + "/" + name;
    const SoundLayer layer{
        .clips = {AudioClip(path, std::move(recipe))}, .loops = loops, .controls = {{lowpass, SoundProperty::LowPass}}};
    bank.events.push_back(CarSound(path, Buses::Engine, EngineReach, {layer}));
    // One-shots get no Doppler shift; only loops bend in pitch as the car passes.
    bank.events.back().dopplerLevel = loops ? 0.5f : 0;
    return path;
}

// Adds the events one by one and keeps their paths in the returned data, which BuildEngineSound
// hands to the component. The bank is moved away at the end, so further events must be added
// before that.
CarEngineAudioData RegisterEngineBank(const std::string& bankName, const EngineVoice& voice) {
    SoundBankDefinition bank{.name = bankName};
    const auto add = [&](const std::string& name, std::function<Wave()> recipe) {
        return AddEvent(bank, name, CarSoundParameters::EngineLowpass, true, std::move(recipe));
    };
    CarEngineAudioData data;
    // Recipes hold their own copy of the voice, so they don't depend on the caller's object still
    // being there when they run.
    data.idleEvent = add("Idle", [voice] { return EngineLoop(voice, BandRpm[0], 0.5f); });
    // On and off alternate, from low revs to high. The arithmetic below relies on this order and
    // on it matching BandRpm.
    EventReference* const bands[] = {&data.idleLowOnEvent,  &data.idleLowOffEvent, &data.lowOnEvent,
                                     &data.lowOffEvent,     &data.lowMedOnEvent,   &data.lowMedOffEvent,
                                     &data.medOnEvent,      &data.medOffEvent,     &data.medHighOnEvent,
                                     &data.medHighOffEvent, &data.highOnEvent,     &data.highOffEvent,
                                     &data.veryHighOnEvent, &data.veryHighOffEvent};
    for (size_t index = 0; index < std::size(bands); ++index) {
        // Two events share each entry: index 0 and 1 take 1600 rpm, index 13 takes 6800. Entry 0
        // is left to the idle loop, which has a single version at half load.
        const float rpm = BandRpm[1 + index / 2];
        const bool isOn = index % 2 == 0;
        *bands[index] =
            add(fmt::format("{} {}", rpm, isOn ? "On" : "Off"), [=] { return EngineLoop(voice, rpm, isOn); });
    }
    data.maxRpmEvent = add("Limiter", [voice] { return LimiterLoop(voice); });
    data.aggressivenessOnEvent = add("Aggressive On", [voice] { return AggressiveLoop(voice, 1); });
    data.aggressivenessOffEvent = add("Aggressive Off", [voice] { return AggressiveLoop(voice, 0).Gain(0.4f); });
    Audio::RegisterBank(std::move(bank));
    return data;
}

// A straight line that passes 1 at the revs the loop was made at. For 4200 rpm it ends at 3.33 for
// an input of 2, and gives 1 at 0.6, which is 4200 of 7000.
AnimationCurve PitchOfLoopAt(float rpm) {
    return AnimationCurve::Linear(0, 0, 2, 2 * MaxRpm / rpm);
}

/// Each band fades into its neighbours at equal power.
void ShapeBands(LayeredEngineSound& sound, const std::vector<int>& bands) {
    // The square root of a half: two loops at this gain carry together the power of one at full
    // volume.
    constexpr float HalfWay = 0.707f;
    for (size_t index = 0; index < bands.size(); ++index) {
        // Neighbours are taken from `bands`, not from BandRpm, so skipped bands leave no gap: with
        // {0, 2, 4, 7}, band 2 fades out at 4200 rpm rather than 3300.
        const auto ratioOf = [&](size_t place) { return BandRpm[bands[place]] / MaxRpm; };
        const float own = ratioOf(index);
        const float below = index > 0 ? ratioOf(index - 1) : 0;
        std::vector<Vector2> points{{below, 0}, {(below + own) / 2, HalfWay}, {own, 1}};
        // The top band has nothing to hand over to, so its curve ends at full volume.
        if (index + 1 < bands.size()) {
            points.insert(points.end(), {{(own + ratioOf(index + 1)) / 2, HalfWay}, {ratioOf(index + 1), 0}});
        }
        // The cast needs the values of EngineBand to run in the order of BandRpm.
        EngineLayer& layer = sound.Band(static_cast<EngineBand>(bands[index]));
        layer.volumeCurve = AnimationCurve::Smooth(points);
        layer.pitchCurve = PitchOfLoopAt(BandRpm[bands[index]]);
    }
}

// Parts that only the full sound uses; one set serves all voices.
struct EngineExtras {
    AudioClip reverseWhine{"Reverse Whine", [] { return GearWhine(700); }};
    std::vector<AudioClip> valves;
};

// Null `extras` asks for the light sound: three levels, four bands, simulated off-load, and none
// of the settings after the early return.
void BuildEngineSound(SceneObject& object, const std::string& bank, const CarEngineAudioData& data,
                      const EngineVoice& voice, const EngineExtras* extras) {
    LayeredEngineSound& sound = *object.AddComponent<LayeredEngineSound>();
    sound.engineBank.emplace(bank, extras != nullptr);
    sound.engineAudioData = data;
    sound.maxDistance = EngineReach;
    sound.offLoadVolumeByRPM = {{0, 0.5f}, {0.6f, 0.75f}};
    sound.maxRPMVolCurve = {{0.965f, 0}, {0.99f, 1}};
    sound.soundLevels = extras ? SoundLevels::Seven : SoundLevels::Three;
    sound.offLoadType = extras ? OffLoadType::Prerecorded : OffLoadType::Simulated;
    // The light sound still keeps the lowest and highest bands, so its loops span the same 900 to
    // 6800 rpm with wider fades.
    ShapeBands(sound, extras ? std::vector{0, 1, 2, 3, 4, 5, 6, 7} : std::vector{0, 2, 4, 7});
    if (!extras) return;

    sound.enableAggressivness = true;
    sound.aggressivness.volumeCurve = {{0.4f, 0}, {0.95f, 1}};
    sound.aggressivness.pitchCurve = PitchOfLoopAt(AggressiveRpm);
    sound.shaker.mode = voice.stumbles ? EngineShaker::Mode::Random : EngineShaker::Mode::Off;
    sound.shaker.shakeVolumeChange = 0.15f;
    sound.minDistance = 9;
    sound.audioMixer = std::make_shared<AudioMixerGroup>(
        Buses::Engine, std::vector<SoundControl>{{"HighFrequency", SoundProperty::LowPass, {{0, 0}, {1, 1}}},
                                                 {"LowFrequency", SoundProperty::HighPass, {{0, 0}, {1, 1}}},
                                                 {"MedFrequency", SoundProperty::Volume},
                                                 {"OffLoadSimulation", SoundProperty::Volume}});
    sound.reverseGear = {extras->reverseWhine, {{0, 0}, {0.3f, 1}}, {{0, 0.3f}, {1, 2}}};
    if (voice.hasValves) sound.valveClips = extras->valves;
    sound.valvesRPMVolume = {{0, 1}, {0.3f, 0}};
}

void RegisterEngines() {
    EngineExtras extras;
    // Three takes of one click, which differ only in the seed of their noise.
    for (const uint32_t seed : {1, 2, 3}) {
        extras.valves.emplace_back("Valve", [seed] {
            return Synth::Noise(0.02f, seed).BandPass(3200, 3).Strike(0.001f, 0.003f).Normalize(0.08f);
        });
    }
    const auto voices = LoadTuning<OrderedMap<std::string, EngineVoice>>("tuning/engine_voices.json");
    for (const auto& [name, voice] : voices) {
        const std::string bank = "Engine " + name;
        const CarEngineAudioData data = RegisterEngineBank(bank, voice);
        const std::string full = "Sounds/" + bank;
        const std::string light = full + " Light";
        // The lambda captures by value, so `&extras` points at the copy it carries and not at the
        // local above, which is gone once this function returns.
        Catalogue::RegisterTemplate(full,
                                    [=](SceneObject& root) { BuildEngineSound(root, bank, data, voice, &extras); });
        Catalogue::RegisterTemplate(light,
                                    [=](SceneObject& root) { BuildEngineSound(root, bank, data, voice, nullptr); });
        Asset<CarAudioData>()->layeredEngineAudio[name] = {full, light, light};
    }

    // The plain engine borrows the first voice, so the tuning file must hold at least one.
    const EngineVoice plain = voices.begin()->second;
    // One loop covers all revs here. "RPM" is in actual revs, from 800 to 10000, unlike the
    // fractions of MaxRpm used by the layered curves.
    const SoundLayer loop{.clips = {AudioClip("Plain Engine", [plain] { return EngineLoop(plain, 4000, 1); })},
                          .loops = true,
                          .controls = {{"RPM", SoundProperty::Pitch, {{800, 0.2f}, {10000, 1.75f}}},
                                       {"Load", SoundProperty::LowPass, {{-1, 0.5f}, {1, 1}}},
                                       {"Volume"}}};
    Audio::RegisterBank({.name = CarSoundBanks::Common,
                         .alwaysLoaded = true,
                         .events = {CarSound(CarSounds::PlainEngine, Buses::Engine, EngineReach, {loop},
                                             {{"RPM"}, {"Load"}, {"Volume"}})}});
}

void RegisterTurbo() {
    SoundBankDefinition bank{.name = Turbo};
    const char* lowpass = CarSoundParameters::TurboLowpass;
    // The braces evaluate in order, so all four events are in the bank before it is moved away
    // below. "Limit" is the spool with twice the air.
    Asset<CarTurboSuperchargerAudioData>()->turboSoundEventsData[Turbo] = {
        AddEvent(bank, "Spool", lowpass, true, [] { return Whistle(3000, 0.8f); }),
        AddEvent(bank, "Limit", lowpass, true, [] { return Whistle(3000, 1.6f); }),
        AddEvent(bank, "Long Shot", lowpass, false, [] { return BlowOff(0.6f, 22); }),
        AddEvent(bank, "Short Shot", lowpass, false, [] { return BlowOff(0.28f, 0); })};
    Audio::RegisterBank(std::move(bank));
    Asset<CarAudioData>()->layeredTurboAudio[Turbo] = "Sounds/Turbo";
    Catalogue::RegisterTemplate("Sounds/Turbo", [](SceneObject& root) {
        TurboChargerSound& turbo = *root.AddComponent<TurboChargerSound>();
        turbo.chargerName = Turbo;
        turbo.chargerVolCurve = turbo.oneShotVolCurve = {{0.3f, 0}, {0.8f, 1}};
        turbo.chargerPitchCurve = {{0.2f, 0.45f}, {1, 1.4f}};
    });
}

void RegisterSupercharger() {
    SoundBankDefinition bank{.name = Supercharger};
    const char* lowpass = CarSoundParameters::SuperchargerLowpass;
    Asset<CarTurboSuperchargerAudioData>()->superchargerSoundEventsData[Supercharger] = {
        // "Off" is the same whine cut above 1500 hertz: the 1100 hertz tone stays, while its
        // harmonics at 2200 and 3300 are dulled.
        AddEvent(bank, "On", lowpass, true, [] { return GearWhine(1100); }),
        AddEvent(bank, "Off", lowpass, true, [] { return GearWhine(1100).LowPass(1500); })};
    Audio::RegisterBank(std::move(bank));
    Asset<CarAudioData>()->layeredSuperchargerAudio[Supercharger] = "Sounds/Supercharger";
    Catalogue::RegisterTemplate("Sounds/Supercharger", [](SceneObject& root) {
        SuperChargerSound& charger = *root.AddComponent<SuperChargerSound>();
        charger.chargerName = Supercharger;
        charger.chargerOnVolCurve = {{0.15f, 0}, {0.9f, 1}};
        charger.chargerOffVolCurve = {{0.15f, 0}, {0.9f, 0.4f}};
        // The whine isn't made at any engine speed; 4200 only sets where it plays at its own
        // pitch, 0.6 on the curve.
        charger.chargerPitchCurve = PitchOfLoopAt(4200);
    });
}

void RegisterPlainChargers() {
    // A single loop stands in for the separate on and off events, with "Scale" from 0 to 1 bending
    // its pitch from 0.3 to 1.5.
    const auto loop = [](const char* path, std::function<Wave()> recipe) {
        const SoundLayer layer{.clips = {AudioClip(path, std::move(recipe))},
                               .loops = true,
                               .controls = {{"Scale", SoundProperty::Pitch, {{0, 0.3f}, {1, 1.5f}}}, {"Volume"}}};
        return CarSound(path, Buses::Engine, EngineReach, {layer}, {{"Scale"}, {"Volume"}});
    };
    const AudioClip start("Supercharger Start", [] { return BlowOff(0.15f, 0).Gain(0.5f); });
    Audio::RegisterBank({.name = CarSoundBanks::Common,
                         .alwaysLoaded = true,
                         .events = {loop(CarSounds::PlainTurbo, [] { return Whistle(3000, 0.8f); }),
                                    loop(CarSounds::PlainSupercharger, [] { return GearWhine(1100); }),
                                    CarSound(CarSounds::SuperchargerStart, Buses::Engine, EngineReach, {{{start}}})}});
}

}  // namespace

void RegisterEngineSounds() {
    // Declares the global parameters ahead of the events whose low-pass controls name them.
    // RegisterEngines and RegisterPlainChargers register events under this same bank name, so the
    // calls have to add up rather than replace each other.
    Audio::RegisterBank({.name = CarSoundBanks::Common,
                         .alwaysLoaded = true,
                         .globalParameters = {{CarSoundParameters::EngineLowpass, 1, 4},
                                              {CarSoundParameters::TurboLowpass, 1, 4},
                                              {CarSoundParameters::SuperchargerLowpass, 1, 4},
                                              {CarSoundParameters::Camera, 0, 4}}});
    Asset<CarAudioData>()->globalCameraParameter = CarSoundParameters::Camera;
    RegisterEngines();
    RegisterTurbo();
    RegisterSupercharger();
    RegisterPlainChargers();
}

}  // namespace NORV::Velkor
