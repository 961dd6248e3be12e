/*
 * Plays sound events: layers of clips that start, fade and change with parameters. The system owns
 * every instance, while an EventInstance is a weak handle whose calls do nothing once the instance
 * is gone. UpdateSystem moves the listener and the global parameters first, then applies
 * snapshots, updates the instances, and drops those both released and stopped. Each layer's voice
 * gets its final mix from SoundMixing::Hear, which adds the bus chain and, for 3D sounds,
 * distance, direction and Doppler shift. Events belong to banks, and only those of a loaded bank
 * can be instantiated.
 */
#include "platform/audio/audio.h"

#include <algorithm>
#include <map>
#include <random>

#include "platform/audio/audio_source.h"
#include "platform/audio/voice.h"
#include "platform/base/log.h"
#include "platform/base/main_thread.h"
#include "platform/scene/application.h"
#include "platform/scene/data_asset.h"

namespace NORV {
namespace {

constexpr float SpeedOfSound = 340;

struct LiveParameter {
    explicit LiveParameter(const SoundParameter& definition)
        : name(definition.name), seekSpeed(definition.seekSpeed), target(definition.initialValue), current(target) {}

    void Set(float value, bool atOnce) {
        // The target changes at once even when the audible value glides: GetParameter reports the
        // target, while layers listen to the current value.
        target = value;
        if (atOnce || seekSpeed <= 0) current = value;
    }
    void Seek(float deltaSeconds) { current = MoveTowards(current, target, seekSpeed * deltaSeconds); }

    std::string name;
    float seekSpeed;
    float target;
    float current;
};

// The result points into the vector, so it must not be kept while parameters can still be added.
template <class Parameters>
auto* FindParameter(Parameters& parameters, std::string_view name) {
    const auto found = std::ranges::find(parameters, name, &LiveParameter::name);
    return found == parameters.end() ? nullptr : &*found;
}

struct Bank {
    bool IsLoaded() const { return alwaysLoaded || loads > 0; }

    bool alwaysLoaded = false;
    // Loads are counted: after two loads and one unload the bank is still loaded.
    int loads = 0;
};

struct Event {
    SoundEventDefinition definition;
    // Points into the map of banks, whose entries stay in place when others are added.
    const Bank* bank;
    /// Per layer, so that two instances in a row don't play the same clip.
    std::vector<std::size_t> lastClips;
};

struct LiveLayer {
    std::unique_ptr<Voice> voice;
    // The result of the last update that wasn't held; a layer starts only when this goes from
    // false to true.
    bool conditionsHeld = false;
    float waitSeconds = -1;  ///< until the voice starts; negative when none is due
    float level = 0;
    float pitch = 1;
};

struct Bus {
    float volume = 1;
    // Rebuilt in every update from the instances, so nothing has to be undone when one ends.
    VoiceMix snapshots;
};

struct Listener {
    SoundPlacement place;
    Quaternion rotation;
};

}  // namespace

struct EventInstance::State {
    explicit State(Event& event);

    const SoundEventDefinition& Definition() const { return event.definition; }
    float ParameterValue(std::string_view name) const;
    void Silence();
    void Update(float deltaSeconds);
    /// False once the layer has nothing more to play.
    bool UpdateLayer(std::size_t index, float deltaSeconds, bool isHeld);
    void StartVoice(std::size_t index);

    // Refers to the entry in the system's map, so an event must outlive its instances.
    Event& event;
    std::vector<LiveParameter> parameters;
    std::vector<LiveLayer> layers;
    PlaybackState playback = PlaybackState::Stopped;
    bool isPaused = false;
    bool isReleased = false;
    // Set by Start and kept through a pause until the first update that really advances.
    bool hasJustStarted = false;
    float fade = 0;
    VoiceMix mix;
    SoundPlacement placement;
    Ref<SceneObject> followed;
};

namespace {

void UpdateSystem(float deltaSeconds);

struct SoundSystem final : DataAsset {
    /// After the camera rigs, which move the listener.
    static constexpr int UpdateOrder = 100;

    void OnLoad() override {
        Application::AddSystem(FramePhase::AfterLateFrame, {this, [] { UpdateSystem(Time::UnscaledDelta()); }},
                               UpdateOrder);
    }
    void OnUnload() override {
        // The instances own their voices, which therefore go before the device closes.
        instances.clear();
        SoundDevice::Close();
    }

    std::map<std::string, Bank, std::less<>> banks;
    std::map<SoundId, Event> events;
    std::map<std::string, Bus, std::less<>> buses;
    // A GlobalParameterId is an index in here, so entries must keep their places; registration
    // only appends.
    std::vector<LiveParameter> globalParameters;
    std::vector<std::shared_ptr<EventInstance::State>> instances;
    SoundMixing::Components components;
    Listener listener;
    bool areEventsPaused = false;
    bool isSuspended = false;
    /// Its own generator, so that sounds never disturb a seeded game.
    std::minstd_rand random;
};

SoundSystem& System() {
    static const Asset<SoundSystem> system;
    return *system;
}

// Unknown events and those of unloaded banks give null alike, so a description turns invalid when
// its bank is unloaded.
Event* FindLoadedEvent(const SoundId& id) {
    const auto found = System().events.find(id);
    return found != System().events.end() && found->second.bank->IsLoaded() ? &found->second : nullptr;
}

VoiceMix MixOfBusChain(std::string_view path) {
    VoiceMix mix;
    for (const auto& [name, bus] : System().buses) {
        // A bus counts when its name ends at a slash or at the end of the path. For "Music/Calm"
        // the bus "Music" counts, but "Mus" doesn't, since an "i" follows it. The master bus needs
        // only the prefix.
        const bool isAbove =
            path.starts_with(name) && (name == MasterBus || path.size() == name.size() || path[name.size()] == '/');
        if (isAbove) mix = mix * bus.snapshots * VoiceMix{.volume = bus.volume};
    }
    return mix;
}

float Attenuation(const SoundPlacement& placement, float distance) {
    // The last part of the range fades out, so that a sound never cuts off at its maximum distance.
    constexpr float FadingShare = 0.3f;
    if (distance <= placement.minDistance) return 1;
    const float remaining = 1 - InverseLerp(placement.minDistance, placement.maxDistance, distance);
    if (placement.rolloff == AudioRolloffMode::Linear) return remaining;
    // With distances 1 to 11, a sound at 9 has 0.2 of its range remaining. Linear rolloff gives
    // 0.2; this gives 1/9 times 0.2/0.3, about 0.07.
    return placement.minDistance / distance * std::min(remaining / FadingShare, 1.0f);
}

void UpdateListener(float deltaSeconds) {
    // Without a listener the last known place stays in use. Among several, the last in the list is
    // the one that hears.
    if (System().components.listeners.empty()) return;
    const AudioListener* listener = System().components.listeners.back();
    System().listener.place.MoveTo(listener->Object().Position(), deltaSeconds);
    System().listener.rotation = listener->Object().Rotation();
}

void UpdateReverb() {
    ReverbPreset preset = ReverbPreset::Off;
    float strongest = 0;
    for (const ReverbZone* zone : System().components.zones) {
        const float distance = Distance(zone->Object().Position(), System().listener.place.position);
        const float strength = 1 - InverseLerp(zone->minDistance, zone->maxDistance, distance);
        // Zones don't mix: the strongest wins, and of equals the earlier. A zone of strength 0
        // never gets past this.
        if (zone->preset == ReverbPreset::Off || strength <= strongest) continue;
        preset = zone->preset;
        strongest = strength;
    }
    SoundDevice::SetReverb(preset, strongest);
}

void ApplySnapshots() {
    SoundSystem& system = System();
    for (auto& [name, bus] : system.buses) bus.snapshots = {};
    for (const auto& instance : system.instances) {
        for (const BusEffect& effect : instance->Definition().snapshot) {
            VoiceMix& mix = system.buses[effect.bus].snapshots;
            // The lowest value wins instead of a product, so snapshots at 0.5 and 0.3 give 0.3.
            // Each takes hold with its instance's fade: a volume of 0.4 at half fade counts as
            // 0.7. A stopped instance has a fade of 0 and so no effect.
            mix.volume = std::min(mix.volume, Lerp(1.0f, effect.volume, instance->fade));
            mix.lowPass = std::min(mix.lowPass, Lerp(1.0f, effect.lowPass, instance->fade));
        }
    }
}

void UpdateSystem(float deltaSeconds) {
    SoundSystem& system = System();
    if (system.isSuspended) return;
    // The listener goes first because every voice is placed relative to it. Snapshots come before
    // the instances and so use the fades of the previous update.
    UpdateListener(deltaSeconds);
    for (LiveParameter& parameter : system.globalParameters) parameter.Seek(deltaSeconds);
    ApplySnapshots();
    for (const auto& instance : system.instances) instance->Update(deltaSeconds);
    // Done after the updates, so that a released instance goes in the same update in which it
    // falls silent.
    std::erase_if(system.instances, [](const auto& instance) {
        return instance->isReleased && instance->playback == PlaybackState::Stopped;
    });
    UpdateReverb();
    for (AudioSource* source : system.components.sources) source->Mix(deltaSeconds);
}

}  // namespace

void SoundPlacement::MoveTo(const Vector3& newPosition, float deltaSeconds) {
    constexpr float SmoothingPerSecond = 10;
    constexpr float FastestSpeed = SpeedOfSound / 2;
    if (deltaSeconds > 0) {
        const Vector3 measured = (newPosition - position) / deltaSeconds;
        // Smoothing keeps uneven frames from making the pitch waver. A step of 0.02 s takes over a
        // fifth of the measured velocity, and from 0.1 s on all of it.
        const float share = std::min(SmoothingPerSecond * deltaSeconds, 1.0f);
        // Half the speed of sound or more, here 170 per second, is taken as a jump rather than a
        // movement, so it causes no Doppler shift.
        velocity = glm::length(measured) < FastestSpeed ? glm::mix(velocity, measured, share) : Vector3(0);
    }
    position = newPosition;
}

Voice::Settings SoundMixing::Hear(const VoiceMix& mix, std::string_view bus, const SoundPlacement* placement) {
    Voice::Settings heard{.mix = mix * MixOfBusChain(bus)};
    // Sounds without a place get the mix of their buses and nothing else.
    if (!placement) return heard;

    const Listener& listener = System().listener;
    const Vector3 offset = placement->position - listener.place.position;
    const float distance = glm::length(offset);
    // A spatial blend of 0 makes the factor 1, so that distance has no effect on the volume.
    heard.mix.volume *= Lerp(1.0f, Attenuation(*placement, distance), placement->spatialBlend);
    // At the listener's own position there is no direction to divide out, and the sound keeps its
    // pitch.
    if (distance > 0.001f) {
        const Vector3 towards = offset / distance;
        const float recedingSpeed = glm::dot(placement->velocity - listener.place.velocity, towards);
        const float shift = recedingSpeed * placement->dopplerLevel * placement->spatialBlend / SpeedOfSound;
        // Receding at 34 with a Doppler level and blend of 1 gives a shift of 0.1, so the pitch
        // falls to about 0.91 of its value. The lower bound limits an approaching sound to twice
        // its pitch.
        heard.mix.pitch /= std::max(1 + shift, 0.5f);
        // In the listener's space. Its length tells how directional the sound is: inside the
        // minimum distance it shrinks towards 0, so a source passing through the listener doesn't
        // flip sides abruptly.
        heard.direction = glm::inverse(listener.rotation) * towards * placement->spatialBlend *
                          std::min(distance / std::max(placement->minDistance, 0.001f), 1.0f);
    }
    return heard;
}

SoundMixing::Components& SoundMixing::EnabledComponents() {
    return System().components;
}

EventInstance::State::State(Event& event)
    : event(event),
      parameters(event.definition.parameters.begin(), event.definition.parameters.end()),
      layers(event.definition.layers.size()),
      placement{.minDistance = event.definition.minDistance,
                .maxDistance = event.definition.maxDistance,
                .dopplerLevel = event.definition.dopplerLevel} {}

float EventInstance::State::ParameterValue(std::string_view name) const {
    const LiveParameter* parameter = FindParameter(parameters, name);
    // The instance's own parameter hides a global one of the same name; a name found in neither
    // reads as 0.
    if (!parameter) parameter = FindParameter(System().globalParameters, name);
    return parameter ? parameter->current : 0;
}

// Drops the voices and pending starts at once. Volume, pitch, parameters, placement and the pause
// flag stay, so a later Start finds them as they were.
void EventInstance::State::Silence() {
    for (LiveLayer& layer : layers) layer = {};
    playback = PlaybackState::Stopped;
    fade = 0;
}

void EventInstance::State::Update(float deltaSeconds) {
    if (playback == PlaybackState::Stopped) return;
    const SoundEventDefinition& definition = Definition();
    const bool isHeld = isPaused || System().areEventsPaused;
    // Runs while paused too, so that the sound resumes where its object is by then.
    if (followed) placement.MoveTo(followed->Position(), deltaSeconds);
    if (!isHeld) {
        for (LiveParameter& parameter : parameters) parameter.Seek(deltaSeconds);
        const bool isRising = playback == PlaybackState::Playing;
        const float fadeSeconds = isRising ? definition.fadeInSeconds : definition.fadeOutSeconds;
        // A fade of 0.5 s moves by 0.2 in a step of 0.1 s. Without a fade time the step is 1,
        // which covers the whole range in one update.
        fade = MoveTowards(fade, isRising ? 1.0f : 0.0f, fadeSeconds > 0 ? deltaSeconds / fadeSeconds : 1);
    }

    // An event with a snapshot lasts until it is stopped, even when none of its layers plays.
    bool goesOn = !definition.snapshot.empty();
    // The |= doesn't short-circuit, so every layer is updated; with || the rest would stand still
    // once one goes on.
    for (std::size_t index = 0; index < layers.size(); ++index) goesOn |= UpdateLayer(index, deltaSeconds, isHeld);
    hasJustStarted = hasJustStarted && isHeld;
    // While held the fade doesn't advance, so an instance that is stopping is silenced at once
    // instead of hanging in its fade.
    if (!goesOn || (playback == PlaybackState::Stopping && (fade <= 0 || isHeld))) Silence();
}

bool EventInstance::State::UpdateLayer(std::size_t index, float deltaSeconds, bool isHeld) {
    const SoundLayer& layer = Definition().layers[index];
    LiveLayer& live = layers[index];
    if (!isHeld) {
        const bool holds = std::ranges::all_of(layer.conditions, [&](const SoundCondition& condition) {
            const float value = ParameterValue(condition.parameter);
            return value >= condition.from && value <= condition.to;
        });
        // Only the moment when the conditions begin to hold starts the layer. A loop still fading
        // out keeps its voice, and its level simply rises again.
        if (holds && !live.conditionsHeld && !(layer.loops && live.voice)) live.waitSeconds = layer.delaySeconds;
        live.conditionsHeld = holds;

        // With a delay of 0.05 s and steps of 0.02 s the wait goes 0.03, 0.01, -0.01, so the voice
        // starts in the third update. The negative result also marks that no start is due any
        // more.
        if (live.waitSeconds >= 0 && (live.waitSeconds -= deltaSeconds) < 0) StartVoice(index);
        if (layer.loops && live.voice) {
            const float step = layer.crossfadeSeconds > 0 ? deltaSeconds / layer.crossfadeSeconds : 1;
            // Loops whose conditions take turns thus overlap: one rises while the other falls, and
            // a voice is freed only at level 0.
            live.level = MoveTowards(live.level, holds ? 1.0f : 0.0f, step);
            if (!holds && live.level <= 0) live.voice.reset();
        }
    }

    if (live.voice) {
        VoiceMix own = mix * VoiceMix{.volume = layer.volume * live.level * fade, .pitch = live.pitch};
        for (const SoundControl& control : layer.controls) {
            own.Scale(control.property, control.FactorAt(ParameterValue(control.parameter)));
        }
        Voice::Settings settings = SoundMixing::Hear(own, Definition().bus, Definition().is3D ? &placement : nullptr);
        settings.isPaused = isHeld;
        // The voice is updated while held as well, since that is how it learns of the pause.
        live.voice->Update(settings, deltaSeconds);
        if (live.voice->HasEnded()) live.voice.reset();
    }
    // A loop keeps the event alive even while its conditions fail, because they may hold again.
    // Other layers are done once no voice plays and none is due.
    return isHeld || layer.loops || live.voice || live.waitSeconds >= 0;
}

void EventInstance::State::StartVoice(std::size_t index) {
    const SoundLayer& layer = Definition().layers[index];
    if (layer.clips.empty()) return;
    std::minstd_rand& random = System().random;
    std::size_t& clip = event.lastClips[index];
    // Steps 1 to size - 1 places on from the last clip and wraps round, so it can't land on the
    // same one. With four clips and the last at 1, the choice is 2, 3 or 0.
    if (layer.clips.size() > 1) clip = (clip + 1 + random() % (layer.clips.size() - 1)) % layer.clips.size();

    LiveLayer& live = layers[index];
    live.voice = std::make_unique<Voice>(layer.clips[clip], layer.loops);
    // A spread of 0.1 varies the pitch between 0.9 and 1.1 times the layer's.
    live.pitch = layer.pitch * (1 + layer.pitchSpread * std::uniform_real_distribution<float>(-1, 1)(random));
    // A loop that begins with its event starts at full level, as the event's own fade already
    // shapes it. One that joins later rises from 0 by its crossfade.
    live.level = !layer.loops || hasJustStarted ? 1 : 0;
}

void EventInstance::Start() const {
    const auto state = m_State.lock();
    if (!state) return;
    // Starting a playing instance begins it anew: the voices are dropped and the fade returns to
    // 0.
    state->Silence();
    state->playback = PlaybackState::Playing;
    state->hasJustStarted = true;
}

void EventInstance::Stop(StopMode mode) const {
    const auto state = m_State.lock();
    if (!state || state->playback == PlaybackState::Stopped) return;
    // A paused instance can't fade, so it stops at once in either mode.
    if (mode == StopMode::Immediate || state->isPaused) {
        state->Silence();
    } else {
        state->playback = PlaybackState::Stopping;
    }
}

void EventInstance::Release() const {
    // Doesn't stop anything: the instance plays on and is removed once it has stopped.
    if (const auto state = m_State.lock()) state->isReleased = true;
}

PlaybackState EventInstance::GetPlaybackState() const {
    const auto state = m_State.lock();
    return state ? state->playback : PlaybackState::Stopped;
}

bool EventInstance::IsPaused() const {
    return IsValid() && m_State.lock()->isPaused;
}

void EventInstance::SetPaused(bool paused) const {
    if (const auto state = m_State.lock()) state->isPaused = paused;
}

float EventInstance::Volume() const {
    return IsValid() ? m_State.lock()->mix.volume : 0;
}

void EventInstance::SetVolume(float volume) const {
    if (const auto state = m_State.lock()) state->mix.volume = volume;
}

float EventInstance::Pitch() const {
    return IsValid() ? m_State.lock()->mix.pitch : 0;
}

void EventInstance::SetPitch(float pitch) const {
    if (const auto state = m_State.lock()) state->mix.pitch = pitch;
}

float EventInstance::GetParameter(std::string_view name) const {
    const auto state = m_State.lock();
    const LiveParameter* parameter = state ? FindParameter(state->parameters, name) : nullptr;
    return parameter ? parameter->target : 0;
}

bool EventInstance::SetParameter(std::string_view name, float value, bool ignoreSeekSpeed) const {
    const auto state = m_State.lock();
    LiveParameter* parameter = state ? FindParameter(state->parameters, name) : nullptr;
    if (!parameter) return false;
    // While stopped there is nothing to glide, so the value applies at once and the next Start
    // begins with it.
    parameter->Set(value, ignoreSeekSpeed || state->playback == PlaybackState::Stopped);
    return true;
}

void EventInstance::SetPosition(const Vector3& position) const {
    // Leaves the velocity alone, so being placed elsewhere isn't heard as a movement.
    if (const auto state = m_State.lock()) state->placement.position = position;
}

void EventInstance::Follow(Ref<SceneObject> target) const {
    // A null target ends the following, and the sound stays at its last position.
    if (const auto state = m_State.lock()) state->followed = target;
    if (target) SetPosition(target->Position());
}

void EventInstance::SetDistances(float minDistance, float maxDistance) const {
    const auto state = m_State.lock();
    if (!state) return;
    state->placement.minDistance = minDistance;
    state->placement.maxDistance = maxDistance;
}

const SoundEventDefinition* EventDescription::Definition() const {
    const Event* event = FindLoadedEvent(m_Id);
    return event ? &event->definition : nullptr;
}

bool EventDescription::Is3D() const {
    return IsValid() && Definition()->is3D;
}

void EventDescription::LoadSampleData() const {
    if (!IsValid()) return;
    for (const SoundLayer& layer : Definition()->layers) std::ranges::for_each(layer.clips, &AudioClip::Prepare);
}

EventInstance EventDescription::CreateInstance() const {
    Event* event = FindLoadedEvent(m_Id);
    if (!event) return {};
    // The system's list holds the instance, stopped or not, until it is released; dropping the
    // handle alone doesn't remove it.
    return EventInstance(System().instances.emplace_back(std::make_shared<EventInstance::State>(*event)));
}

float AudioBus::Volume() const {
    // Asking for an unknown bus creates it at volume 1, so a volume can be set before any event
    // uses the bus.
    return System().buses[m_Path].volume;
}

void AudioBus::SetVolume(float volume) const {
    System().buses[m_Path].volume = std::max(0.0f, volume);
}

namespace Audio {

void Open(AudioOutput output) {
    SoundDevice::Open(output);
    // Suspension may have been requested before the device was opened, so it is passed on here.
    SoundDevice::SetSuspended(System().isSuspended);
}

void RegisterBank(SoundBankDefinition definition) {
    SoundSystem& system = System();
    Bank& bank = system.banks[definition.name];
    // Registering a name again adds to the same bank, and one definition that is always loaded
    // makes the whole bank so.
    bank.alwaysLoaded |= definition.alwaysLoaded;
    for (const SoundParameter& parameter : definition.globalParameters) {
        // The first definition of a global parameter stays; later banks share it with its current
        // value.
        if (!FindParameter(system.globalParameters, parameter.name)) system.globalParameters.emplace_back(parameter);
    }
    for (SoundEventDefinition& event : definition.events) {
        const EventReference reference(event.path);
        // Sized before the event is moved from below, which may empty its layers.
        std::vector<std::size_t> lastClips(event.layers.size());
        // For a repeated id the first definition is kept.
        if (!system.events.try_emplace(reference.id, Event{std::move(event), &bank, std::move(lastClips)}).second) {
            Log::Error("The sound event \"{}\" is defined twice.", reference.path);
        }
    }
}

bool LoadBank(std::string_view name, bool preloadSamples) {
    const auto found = System().banks.find(name);
    if (found == System().banks.end()) {
        Log::Missing("sound bank", name);
        return false;
    }
    ++found->second.loads;
    if (!preloadSamples) return true;
    for (const auto& [id, event] : System().events) {
        // An event's bank is recognised by its address in the map.
        if (event.bank == &found->second) EventDescription(id).LoadSampleData();
    }
    return true;
}

void LoadBankAsync(std::string_view name, bool preloadSamples, Action<bool> onLoaded) {
    const bool isLoaded = LoadBank(name, preloadSamples);
    // The loading itself has already happened above; only the answer is posted to the main thread
    // instead of being given inside this call.
    MainThread::Post({&System(), [=] { onLoaded(isLoaded); }});
}

void UnloadBank(std::string_view name) {
    const auto found = System().banks.find(name);
    // Surplus unloads are ignored, so the count can't go below 0.
    if (found == System().banks.end() || found->second.loads == 0) return;
    --found->second.loads;
    // The instances of an unloaded bank fade out first, so that nothing clicks.
    for (const auto& instance : System().instances) {
        // Banks that are always loaded, or loaded more than once, keep their instances.
        if (instance->event.bank->IsLoaded()) continue;
        if (instance->playback == PlaybackState::Playing) EventInstance(instance).Stop(StopMode::AllowFadeOut);
        // Released as well, so that each leaves the system's list once its fade has ended.
        instance->isReleased = true;
    }
}

bool IsBankLoaded(std::string_view name) {
    const auto found = System().banks.find(name);
    return found != System().banks.end() && found->second.IsLoaded();
}

std::vector<const SoundEventDefinition*> RegisteredEvents() {
    std::vector<const SoundEventDefinition*> definitions;
    // Includes the events of banks that aren't loaded.
    for (const auto& [id, event] : System().events) definitions.push_back(&event.definition);
    return definitions;
}

EventDescription GetEventDescription(const EventReference& event) {
    // The gap is logged, but a description is returned all the same; it is invalid and creates
    // empty instances.
    if (!event.IsNull() && !System().events.contains(event.id)) Log::Missing("sound", event.path);
    return EventDescription(event.id);
}

EventInstance CreateInstance(const EventReference& event) {
    return GetEventDescription(event).CreateInstance();
}

void PlayOneShot(const EventReference& event, const Vector3& position) {
    const EventInstance instance = CreateInstance(event);
    instance.SetPosition(position);
    instance.Start();
    // Can follow Start directly, because the instance now counts as playing and so isn't removed
    // before its sound ends. For an unknown event these calls do nothing.
    instance.Release();
}

std::optional<GlobalParameterId> FindGlobalParameter(std::string_view name) {
    const LiveParameter* parameter = FindParameter(System().globalParameters, name);
    if (!parameter) return std::nullopt;
    // The index serves as the id, which spares callers the search by name each time.
    return static_cast<GlobalParameterId>(parameter - System().globalParameters.data());
}

void SetGlobalParameter(GlobalParameterId id, float value, bool ignoreSeekSpeed) {
    auto& parameters = System().globalParameters;
    if (id >= 0 && id < std::ssize(parameters)) parameters[id].Set(value, ignoreSeekSpeed);
}

void PauseAllEvents(bool paused) {
    // Kept apart from each instance's own pause, so lifting it doesn't resume those that were
    // paused singly.
    System().areEventsPaused = paused;
}

void SetMixerSuspended(bool suspended) {
    System().isSuspended = suspended;
    SoundDevice::SetSuspended(suspended);
}

std::vector<float> Listen(float seconds) {
    constexpr float StepSeconds = 0.01f;
    std::vector<float> mix;
    // Rounded because 0.01 has no exact float: a quotient just under a whole number would
    // otherwise lose a step. Half a second takes 50 steps, each advancing the events before the
    // device renders the same span.
    for (long step = std::lround(seconds / StepSeconds); step > 0; --step) {
        UpdateSystem(StepSeconds);
        const std::vector<float> block = SoundDevice::Render(StepSeconds);
        mix.insert(mix.end(), block.begin(), block.end());
    }
    return mix;
}

}  // namespace Audio
}  // namespace NORV
