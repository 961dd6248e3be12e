/*
 * Turns clip recipes into 16-bit samples and plays them through a fixed pool of OpenAL sources. A
 * clip is synthesized once, on the device's background thread or by a caller that needs its length
 * first. A voice borrows a source when it becomes audible, drives it on each update and gives it
 * back on release; without a source, a sound that does not loop only counts time. The open device
 * and the session number are shared by voices, clips and the device functions without a lock, so
 * only synthesis may run on another thread.
 */
#include "platform/audio/voice.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <AL/efx.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/base/log.h"

namespace NORV {

// Shared by the clip's handles, its voices and the synthesis queue, so a queued clip outlives its
// handles. `samples` and `seconds` are written inside the once-block only; read them after
// `isReady` is true or `Synthesize` has returned.
struct AudioClip::Data {
    /// Safe on any thread; a second caller waits for the first.
    void Synthesize() {
        // An exception leaving this lambda would leave the flag unset, and the next caller would
        // run the recipe again. Caught inside, a failure counts as done.
        std::call_once(once, [this] {
            try {
                const Wave wave = recipe();
                seconds = wave.Seconds();
                samples.reserve(wave.Samples().size());
                for (const float sample : wave.Samples()) {
                    // A NaN would pass through the clamp and has no defined integer value, so it
                    // becomes silence, as infinity does. A sample of 1.5 is cut to 1 and stored as
                    // 32767; 0.5 becomes 16383.
                    const float level = std::isfinite(sample) ? std::clamp(sample, -1.0f, 1.0f) : 0;
                    samples.push_back(static_cast<std::int16_t>(level * INT16_MAX));
                }
            } catch (const std::exception& error) {
                Log::Error("The sound clip \"{}\" could not be made: {}", name, error.what());
            }
            // Set after a failure too, or voices would wait forever. A recipe that threw leaves a
            // length of 0, so its sounds end at once. The atomic store also makes the samples
            // visible to a thread that reads true.
            isReady = true;
        });
    }

    std::string name;
    std::function<Wave()> recipe;
    std::once_flag once;
    std::atomic<bool> isReady = false;
    std::vector<std::int16_t> samples;
    float seconds = 0;
    ALuint buffer = 0;
    int bufferSession = 0;
};

namespace {

constexpr int MaxSources = 160;
/// A voice takes no place in the mixer until it is louder than this.
constexpr float InaudibleVolume = 0.0005f;

/// Makes clips in the background. One that is wanted now goes ahead of those that are only being preloaded.
class SynthesisThread {
public:
    // Urgent clips go to the front, so of two urgent ones the later is made first. A clip may be
    // queued twice; its second turn returns at once.
    void Push(std::shared_ptr<AudioClip::Data> clip, bool isUrgent) {
        const std::lock_guard lock(m_Mutex);
        m_Queue.insert(isUrgent ? m_Queue.begin() : m_Queue.end(), std::move(clip));
        m_Wake.notify_one();
    }

private:
    void Run(const std::stop_token& stop) {
        std::unique_lock lock(m_Mutex);
        // The wait also returns true on a stop request while clips are queued, so the second test
        // keeps shutdown from working through the whole queue.
        while (m_Wake.wait(lock, stop, [this] { return !m_Queue.empty(); }) && !stop.stop_requested()) {
            const auto clip = std::move(m_Queue.front());
            m_Queue.pop_front();
            // A recipe can take long; holding the lock meanwhile would block every `Push`.
            lock.unlock();
            clip->Synthesize();
            lock.lock();
        }
    }

    std::mutex m_Mutex;
    std::condition_variable_any m_Wake;
    std::deque<std::shared_ptr<AudioClip::Data>> m_Queue;
    // Declared last, so that the thread starts after the mutex and queue exist, and is stopped and
    // joined before they are destroyed.
    std::jthread m_Thread{[this](const std::stop_token& stop) { Run(stop); }};
};

// Owns one opening of the device. The context is detached before it is destroyed, and the device
// closed after that. Closing waits for a clip that is being synthesized.
struct Device {
    ~Device() {
        alcMakeContextCurrent(nullptr);
        if (context) {
            alcDestroyContext(context);
        }
        if (handle) alcCloseDevice(handle);
    }

    ALCdevice* handle = nullptr;
    ALCcontext* context = nullptr;
    bool isLoopback = false;
    bool isSuspended = false;
    ALuint filter = 0;
    ALuint reverb = 0;
    ALuint reverbSlot = 0;
    ReverbPreset reverbPreset = ReverbPreset::Off;
    // Only the free sources; one in use is held by its voice. The back is handed out next.
    std::vector<ALuint> sources;
    SynthesisThread synthesis;
};

std::unique_ptr<Device> g_Device;
/// Counts the openings of a device, so that a source or buffer of an earlier one is never used.
int g_Session = 0;

struct Room {
    float decaySeconds, brightness, gain;
};

Room RoomOf(ReverbPreset preset) {
    switch (preset) {
        case ReverbPreset::Room:
            return {0.5f, 0.6f, 0.25f};
        case ReverbPreset::ParkingLot:
            return {1.6f, 0.9f, 0.3f};
        case ReverbPreset::Tunnel:
            return {2.8f, 0.7f, 0.4f};
        case ReverbPreset::City:
            return {1.4f, 0.4f, 0.12f};
        case ReverbPreset::Off:
            break;
    }
    return {AL_REVERB_MIN_DECAY_TIME, 0, 0};
}

/// The filters are shelves, which only sound like a falling cut-off when their gain drops steeply.
float ShelfGain(float openness) {
    constexpr float Floor = 0.001f;
    // Openness 1 gives a gain of 1, 0.5 about 0.032 (-30 dB) and 0 gives 0.001 (-60 dB).
    return std::pow(Floor, 1 - std::clamp(openness, 0.0f, 1.0f));
}

}  // namespace

AudioClip::AudioClip(std::string name, std::function<Wave()> recipe) : m_Data(std::make_shared<Data>()) {
    m_Data->name = std::move(name);
    m_Data->recipe = std::move(recipe);
}

const std::string& AudioClip::Name() const {
    static const std::string None;
    return m_Data ? m_Data->name : None;
}

void AudioClip::Prepare() const {
    if (m_Data && g_Device && !m_Data->isReady) g_Device->synthesis.Push(m_Data, false);
}

// Blocks for the whole recipe if the clip is not made yet, whether it runs here or on the
// background thread.
float AudioClip::Seconds() const {
    if (!m_Data) return 0;
    m_Data->Synthesize();
    return m_Data->seconds;
}

// Runs the recipe anew on each call and leaves the stored samples alone; what the recipe throws
// reaches the caller.
Wave AudioClip::Render() const {
    return m_Data ? m_Data->recipe() : Wave();
}

void VoiceMix::Scale(SoundProperty property, float factor) {
    // Indexed by the enum's value, so this order has to match that of `SoundProperty`; a value
    // past the end throws.
    constexpr std::array Members{&VoiceMix::volume, &VoiceMix::pitch, &VoiceMix::lowPass, &VoiceMix::highPass};
    this->*Members.at(static_cast<std::size_t>(property)) *= factor;
}

VoiceMix VoiceMix::operator*(const VoiceMix& other) const {
    return {volume * other.volume, pitch * other.pitch, lowPass * other.lowPass, highPass * other.highPass};
}

// A voice without a clip has ended from the start, which keeps `Update` from touching its missing
// data.
Voice::Voice(AudioClip clip, bool loops) : m_Clip(std::move(clip)), m_Loops(loops), m_HasEnded(!m_Clip) {
    if (m_Clip && g_Device && !m_Clip.m_Data->isReady) g_Device->synthesis.Push(m_Clip.m_Data, true);
}

Voice::~Voice() {
    ReleaseSource();
}

void Voice::ReleaseSource() {
    // Cleared first, so a second release does nothing. A number from an earlier session is merely
    // forgotten, since it may now name another voice's source.
    const unsigned source = std::exchange(m_Source, 0);
    if (source == 0 || !g_Device || m_DeviceSession != g_Session) return;
    alSourceStop(source);
    // OpenAL refuses to change the buffer of a playing source, so the stop comes first.
    alSourcei(source, AL_BUFFER, 0);
    // The mixer fades a stopped source out over a few samples, so the oldest free one is reused first.
    g_Device->sources.insert(g_Device->sources.begin(), source);
}

void Voice::Update(const Settings& settings, float deltaSeconds) {
    if (m_HasEnded) return;
    if (m_DeviceSession != g_Session || !g_Device) m_Source = 0;
    // Waits without counting time, so the start of the sound is not lost. A loopback device or
    // none goes on, and `Seconds` below then synthesizes on this thread, which keeps the result
    // independent of the background thread's pace.
    if (g_Device && !g_Device->isLoopback && !m_Clip.m_Data->isReady) return;

    const bool wantsSource = !settings.isPaused && settings.mix.volume > InaudibleVolume;
    // A loop that has gone silent, such as the engine of a car far away, lends its source to other sounds and takes
    // up again where it was. Sounds that end by themselves keep theirs.
    if (m_Source != 0 && m_Loops && !settings.isPaused && !wantsSource) {
        // Read before the release, because a stopped source no longer tells its offset.
        alGetSourcef(m_Source, AL_SEC_OFFSET, &m_Seconds);
        ReleaseSource();
    }
    if (m_Source != 0 || (wantsSource && AcquireSource())) {
        Drive(settings);
    } else if (!settings.isPaused && !m_Loops) {
        // Compared before time is added, so the end shows one update late: a clip of 1 s at pitch
        // 1 with updates of 0.4 s counts 0.4, 0.8, 1.2 and ends on the fourth.
        m_HasEnded = m_Seconds >= m_Clip.Seconds();
        m_Seconds += deltaSeconds * settings.mix.pitch;
    }
}

bool Voice::AcquireSource() {
    // `Seconds` also makes sure that the samples exist before they are uploaded below. An empty
    // clip never gets a source.
    if (!g_Device || g_Device->sources.empty() || m_Seconds >= m_Clip.Seconds()) return false;
    AudioClip::Data& clip = *m_Clip.m_Data;
    // Uploaded once per session and shared by the clip's voices. The size is in bytes: one second
    // is 88200.
    if (clip.bufferSession != g_Session) {
        alGenBuffers(1, &clip.buffer);
        alBufferData(clip.buffer, AL_FORMAT_MONO16, clip.samples.data(),
                     static_cast<ALsizei>(clip.samples.size() * sizeof(std::int16_t)), Wave::SampleRate);
        clip.bufferSession = g_Session;
    }
    m_Source = g_Device->sources.back();
    g_Device->sources.pop_back();
    m_DeviceSession = g_Session;
    // A reused source is still in the stopped state, which `Drive` would take for the end of the
    // sound; rewinding returns it to the initial state.
    alSourceRewind(m_Source);
    alSourcei(m_Source, AL_BUFFER, static_cast<ALint>(clip.buffer));
    alSourcef(m_Source, AL_SEC_OFFSET, m_Seconds);
    return true;
}

void Voice::Drive(const Settings& settings) {
    constexpr float LowestPitch = 0.05f;
    constexpr float HighestPitch = 8;
    ALint state = 0;
    alGetSourcei(m_Source, AL_SOURCE_STATE, &state);
    // The sample has played out. The voice keeps its source until it is destroyed.
    if (state == AL_STOPPED) {
        m_HasEnded = true;
        return;
    }

    const VoiceMix& mix = settings.mix;
    alSourcef(m_Source, AL_GAIN, std::max(0.0f, mix.volume));
    // The order of the arguments matters: `std::max` returns its first when the other is NaN, so a
    // NaN pitch becomes 0.05. A pitch of 0 does too, as OpenAL accepts only positive ones.
    alSourcef(m_Source, AL_PITCH, std::min(std::max(LowestPitch, mix.pitch), HighestPitch));
    alSourcei(m_Source, AL_LOOPING, m_Loops);
    // OpenAL's listener looks down -z. A source of radius 1 that is nearer than 1 surrounds the listener.
    alSource3f(m_Source, AL_POSITION, settings.direction.x, settings.direction.y, -settings.direction.z);
    // One filter object serves all voices, because a source copies its settings when it is
    // attached. Both gains must therefore be set before the attachment, and attached again on each
    // update.
    alFilterf(g_Device->filter, AL_BANDPASS_GAINHF, ShelfGain(mix.lowPass));
    alFilterf(g_Device->filter, AL_BANDPASS_GAINLF, ShelfGain(mix.highPass));
    alSourcei(m_Source, AL_DIRECT_FILTER, static_cast<ALint>(g_Device->filter));
    alSource3i(m_Source, AL_AUXILIARY_SEND_FILTER, settings.hasReverb ? static_cast<ALint>(g_Device->reverbSlot) : 0, 0,
               AL_FILTER_NULL);

    if (settings.isPaused && state == AL_PLAYING) alSourcePause(m_Source);
    // Playing a source that already plays would restart it, hence the test of the state.
    if (!settings.isPaused && state != AL_PLAYING) alSourcePlay(m_Source);
}

namespace SoundDevice {

void Open(AudioOutput output) {
    Close();
    if (output == AudioOutput::None) return;

    auto device = std::make_unique<Device>();
    device->isLoopback = output == AudioOutput::Loopback;
    std::vector<ALCint> attributes{ALC_MONO_SOURCES, MaxSources, ALC_OUTPUT_LIMITER_SOFT, ALC_TRUE};
    if (device->isLoopback) {
        attributes.insert(attributes.end(), {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
                                             ALC_FLOAT_SOFT, ALC_FREQUENCY, Wave::SampleRate});
    }
    // Ends the list; attributes have to be added before it.
    attributes.push_back(0);
    device->handle = device->isLoopback ? alcLoopbackOpenDeviceSOFT(nullptr) : alcOpenDevice(nullptr);
    device->context = device->handle ? alcCreateContext(device->handle, attributes.data()) : nullptr;
    // On failure the local `Device` closes whatever was opened, and `g_Device` stays null.
    if (!device->context || !alcMakeContextCurrent(device->context)) {
        Log::Info("No sound device was found; the game runs silent.");
        return;
    }

    // Distance does not weaken a source here; loudness comes from the mix alone, and the position
    // gives only direction and spread.
    alDistanceModel(AL_NONE);
    alGenFilters(1, &device->filter);
    alFilteri(device->filter, AL_FILTER_TYPE, AL_FILTER_BANDPASS);
    alGenEffects(1, &device->reverb);
    alEffecti(device->reverb, AL_EFFECT_TYPE, AL_EFFECT_REVERB);
    alGenAuxiliaryEffectSlots(1, &device->reverbSlot);
    device->sources.resize(MaxSources);
    alGenSources(MaxSources, device->sources.data());
    for (const ALuint source : device->sources) {
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSourcef(source, AL_SOURCE_RADIUS, 0.5f);
    }
    // Raised only once the opening has succeeded; from here on, the source and buffer numbers that
    // voices and clips still hold count as stale.
    ++g_Session;
    g_Device = std::move(device);
}

void Close() {
    g_Device.reset();
}

void SetSuspended(bool suspended) {
    if (!g_Device || g_Device->isSuspended == suspended) return;
    g_Device->isSuspended = suspended;
    // A loopback device has no playback to pause; `Render` checks the flag and returns silence
    // without advancing the sounds.
    if (g_Device->isLoopback) return;
    if (suspended) {
        alcDevicePauseSOFT(g_Device->handle);
    } else {
        alcDeviceResumeSOFT(g_Device->handle);
    }
}

void SetReverb(ReverbPreset preset, float strength) {
    if (!g_Device) return;
    if (preset != g_Device->reverbPreset) {
        const Room room = RoomOf(preset);
        alEffectf(g_Device->reverb, AL_REVERB_DECAY_TIME, room.decaySeconds);
        alEffectf(g_Device->reverb, AL_REVERB_GAINHF, room.brightness);
        alEffectf(g_Device->reverb, AL_REVERB_GAIN, room.gain);
        // The slot copies the effect's parameters when it is attached, so they are set first.
        alAuxiliaryEffectSloti(g_Device->reverbSlot, AL_EFFECTSLOT_EFFECT,
                               preset == ReverbPreset::Off ? AL_EFFECT_NULL : static_cast<ALint>(g_Device->reverb));
        g_Device->reverbPreset = preset;
    }
    if (preset != ReverbPreset::Off) alAuxiliaryEffectSlotf(g_Device->reverbSlot, AL_EFFECTSLOT_GAIN, strength);
}

int Session() {
    return g_Device ? g_Session : 0;
}

// Returns interleaved left and right samples: 0.5 s gives 22050 frames, so 44100 floats. They stay
// silent unless a loopback device is open and not suspended.
std::vector<float> Render(float seconds) {
    const auto frames = static_cast<ALCsizei>(seconds * Wave::SampleRate);
    std::vector<float> stereo(2 * static_cast<std::size_t>(frames));
    if (g_Device && g_Device->isLoopback && !g_Device->isSuspended) {
        alcRenderSamplesSOFT(g_Device->handle, stereo.data(), frames);
    }
    return stereo;
}

}  // namespace SoundDevice
}  // namespace NORV
