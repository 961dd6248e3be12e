/*
 * Moves voice from the capture device to packets and from packets to the speakers. SDL's audio
 * thread fills a sample queue that Read drains under a mutex; the caller cuts this into frames,
 * which Speex cleans and judges and Opus packs. On the way back Opus yields one frame per packet
 * or loss, and the caller's stereo mix is metered and then queued on an OpenAL source. The
 * detector and both codec classes carry history between calls, so each voice needs its own objects
 * and its frames in order. A missing device or a failed codec gives silence or an empty packet,
 * not an exception.
 */
#include "platform/audio/speech.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <SDL.h>
#include <opus/opus.h>
#include <speex/speex_preprocess.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <deque>
#include <mutex>
#include <numeric>

#include "platform/audio/voice.h"
#include "platform/base/log.h"

namespace NORV {
namespace {

using Clock = std::chrono::steady_clock;

// Clamping comes before scaling so that a loud mix saturates instead of wrapping to the opposite
// sign: 1.5 gives 32767, -1 gives -32767 and 0.5 gives 16384.
int16_t ToShort(float sample) {
    return static_cast<int16_t>(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767));
}

/// Samples that one second holds.
constexpr size_t MostKeptSamples = Speech::SampleRate;

}  // namespace

// The microphone

struct Microphone::State {
    std::mutex mutex;
    // Oldest sample at the front. The capture callback and the reader both touch it, so every
    // access holds the mutex.
    std::deque<float> captured;
    SDL_AudioDeviceID device = 0;
    bool isOpen = false;
    std::function<float(double)> testSource;
    Clock::time_point testStart;
    /// Where silence and the test source have got to.
    Clock::time_point paced;
    // Advances by one sample period per sample, not by the clock, so the test source sees evenly
    // spaced times however irregular the reads are.
    double testSeconds = 0;

    // SDL owns the bytes and reuses them after the callback, so they are copied. The length is in
    // bytes: 480 mono floats arrive as 1920. Trimming from the front keeps the newest second when
    // nobody reads.
    static void OnCaptured(void* self, Uint8* bytes, int length) {
        auto& state = *static_cast<State*>(self);
        const std::span samples(reinterpret_cast<const float*>(bytes), static_cast<size_t>(length) / sizeof(float));
        const std::lock_guard lock(state.mutex);
        state.captured.insert(state.captured.end(), samples.begin(), samples.end());
        while (state.captured.size() > MostKeptSamples) state.captured.pop_front();
    }
};

Microphone& Microphone::Instance() {
    static Microphone microphone;
    return microphone;
}

Microphone::Microphone() : m_State(std::make_unique<State>()) {}

// The callback holds a raw pointer to the state, so the device has to be closed before the state
// is freed.
Microphone::~Microphone() {
    Close();
}

// The open flag is set before any device is tried, so a failure still leaves a microphone that
// Read can pace with silence. Calling again reports the first outcome without a retry; Close makes
// a new attempt possible.
bool Microphone::Open() {
    if (m_State->isOpen) return HasDevice();
    m_State->isOpen = true;
    m_State->paced = Clock::now();
    // The argument 1 asks for capture devices. SDL may answer -1 when it cannot list them, which
    // counts as none here.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || SDL_GetNumAudioDevices(1) <= 0) {
        Log::Info("No microphone was found; voice chat sends silence.");
        return false;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = Speech::SampleRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 1;
    // Half a frame, 480 samples or 10 ms, for each callback.
    wanted.samples = Speech::FrameSamples / 2;
    wanted.callback = &State::OnCaptured;
    wanted.userdata = m_State.get();
    SDL_AudioSpec given{};
    // A null name takes the default device. The final 0 allows no change of format, so SDL
    // converts where needed and the callback can rely on mono floats at 48 kHz.
    m_State->device = SDL_OpenAudioDevice(nullptr, 1, &wanted, &given, 0);
    if (m_State->device == 0) {
        Log::Warning("The microphone cannot be opened: {0}", SDL_GetError());
        return false;
    }
    // SDL opens devices paused; capture begins with this call.
    SDL_PauseAudioDevice(m_State->device, 0);
    return true;
}

void Microphone::Close() {
    // Closing waits for a running callback to end. It must happen before the lock below is taken,
    // or the callback could wait for the mutex while this thread waits for the callback.
    if (m_State->device != 0) SDL_CloseAudioDevice(m_State->device);
    m_State->device = 0;
    m_State->isOpen = false;
    const std::lock_guard lock(m_State->mutex);
    m_State->captured.clear();
}

bool Microphone::IsOpen() const {
    return m_State->isOpen;
}

bool Microphone::HasDevice() const {
    return m_State->device != 0;
}

// An empty function goes back to the device or silence. Restarting the pace keeps time from before
// the change out of the next read.
void Microphone::SetTestSource(std::function<float(double seconds)> source) {
    m_State->testSource = std::move(source);
    m_State->testSeconds = 0;
    m_State->paced = Clock::now();
}

// Appends to the caller's samples without clearing them, and adds nothing while the microphone is
// closed.
void Microphone::Read(std::vector<float>& samples) {
    State& state = *m_State;
    if (!state.isOpen) return;
    if (state.device != 0 && !state.testSource) {
        const std::lock_guard lock(state.mutex);
        samples.insert(samples.end(), state.captured.begin(), state.captured.end());
        state.captured.clear();
        return;
    }
    // Silence and the test source keep to real time, as a device would.
    const Clock::time_point now = Clock::now();
    // Whole samples are handed out and the pace moves by exactly their duration, so the fraction
    // carries over: 10.01 ms makes 480.48, which gives 480 samples and leaves 0.01 ms for the next
    // read.
    const double elapsed = std::min(std::chrono::duration<double>(now - state.paced).count(), 1.0);
    const auto count = static_cast<size_t>(elapsed * Speech::SampleRate);
    state.paced += std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(static_cast<double>(count) / Speech::SampleRate));
    // After a gap of 5 seconds one second is delivered and the other four are forgotten; otherwise
    // the following reads would each bring a burst of old time.
    if (now - state.paced > std::chrono::seconds(1)) state.paced = now;
    for (size_t index = 0; index < count; ++index) {
        samples.push_back(state.testSource ? std::clamp(state.testSource(state.testSeconds), -1.0f, 1.0f) : 0.0f);
        state.testSeconds += 1.0 / Speech::SampleRate;
    }
}

// Speech detection

struct SpeechDetector::State {
    /// Percent chances of speech that start it, and that keep it going.
    static constexpr int StartChance = 35;
    static constexpr int ContinueChance = 20;

    SpeexPreprocessState* preprocess = nullptr;
    // Speex works on 16-bit samples in place; this scratch frame is reused so that no call
    // allocates.
    std::vector<spx_int16_t> shorts = std::vector<spx_int16_t>(Speech::FrameSamples);
    bool wasSpeech = false;
};

SpeechDetector::SpeechDetector() : m_State(std::make_unique<State>()) {
    m_State->preprocess = speex_preprocess_state_init(Speech::FrameSamples, Speech::SampleRate);
    // The control call takes its value through a pointer, hence the variable.
    int on = 1;
    speex_preprocess_ctl(m_State->preprocess, SPEEX_PREPROCESS_SET_DENOISE, &on);
}

SpeechDetector::~SpeechDetector() {
    if (m_State->preprocess) speex_preprocess_state_destroy(m_State->preprocess);
}

// A frame of the wrong length is left untouched, counts as no speech and does not alter the
// remembered decision.
bool SpeechDetector::Process(std::span<float> frame) {
    if (frame.size() != static_cast<size_t>(Speech::FrameSamples)) return false;
    std::ranges::transform(frame, m_State->shorts.begin(), ToShort);
    speex_preprocess_run(m_State->preprocess, m_State->shorts.data());
    // Dividing by 32768 maps the lowest short to exactly -1, so the cleaned frame stays within
    // range.
    std::ranges::transform(m_State->shorts, frame.begin(), [](spx_int16_t sample) { return sample / 32768.0f; });
    // The suppressor's own estimate of speech, with a lower bar to stay in speech than to start it.
    int chance = 0;
    speex_preprocess_ctl(m_State->preprocess, SPEEX_PREPROCESS_GET_PROB, &chance);
    // Two thresholds stop the decision from flickering around one value. From silence, chances of
    // 30, 40, 25 and 15 give no, yes, yes and no: 25 would not start speech but does continue it.
    m_State->wasSpeech = chance > (m_State->wasSpeech ? State::ContinueChance : State::StartChance);
    return m_State->wasSpeech;
}

// The codec

struct SpeechEncoder::State {
    OpusEncoder* encoder = nullptr;
};

SpeechEncoder::SpeechEncoder(int bitsPerSecond) : m_State(std::make_unique<State>()) {
    int error = 0;
    m_State->encoder = opus_encoder_create(Speech::SampleRate, 1, OPUS_APPLICATION_VOIP, &error);
    if (error != OPUS_OK) {
        // A null encoder marks the failure, and Encode then returns empty packets.
        m_State->encoder = nullptr;
        Log::Error("The speech encoder cannot be made: {0}", opus_strerror(error));
        return;
    }
    opus_encoder_ctl(m_State->encoder, OPUS_SET_BITRATE(bitsPerSecond));
    // A middle complexity, as phones use for talk: little worse to hear, and much cheaper to run.
    opus_encoder_ctl(m_State->encoder, OPUS_SET_COMPLEXITY(5));
}

SpeechEncoder::~SpeechEncoder() {
    if (m_State->encoder) opus_encoder_destroy(m_State->encoder);
}

// The encoder predicts from earlier frames, so frames of one stream must come in order and without
// another stream's between them.
std::string SpeechEncoder::Encode(std::span<const float> frame) {
    if (!m_State->encoder || frame.size() != static_cast<size_t>(Speech::FrameSamples)) return {};
    // Room for the packet, whose size is also the limit given to Opus. It is cut to the real
    // length below: 24000 bits per second come to about 60 bytes for 20 ms.
    std::string packet(1275, '\0');
    const opus_int32 length =
        opus_encode_float(m_State->encoder, frame.data(), Speech::FrameSamples,
                          reinterpret_cast<unsigned char*>(packet.data()), static_cast<opus_int32>(packet.size()));
    if (length <= 0) return {};
    packet.resize(static_cast<size_t>(length));
    return packet;
}

struct SpeechDecoder::State {
    OpusDecoder* decoder = nullptr;
};

SpeechDecoder::SpeechDecoder() : m_State(std::make_unique<State>()) {
    int error = 0;
    m_State->decoder = opus_decoder_create(Speech::SampleRate, 1, &error);
    if (error != OPUS_OK) m_State->decoder = nullptr;
}

SpeechDecoder::~SpeechDecoder() {
    if (m_State->decoder) opus_decoder_destroy(m_State->decoder);
}

// The result has the full frame length in every case. An empty packet returns early, because Opus
// would take zero bytes as a loss and invent sound for it.
std::vector<float> SpeechDecoder::Decode(std::string_view packet) {
    std::vector<float> frame(Speech::FrameSamples);
    if (!m_State->decoder || packet.empty()) return frame;
    const int count = opus_decode_float(m_State->decoder, reinterpret_cast<const unsigned char*>(packet.data()),
                                        static_cast<opus_int32>(packet.size()), frame.data(), Speech::FrameSamples, 0);
    // A failed decode may have written part of the frame, so it is wiped to plain silence.
    if (count < 0) std::ranges::fill(frame, 0.0f);
    return frame;
}

// Null data tells Opus that a packet was lost, and it continues the sound from its history. Call
// this in the place of the missing packet, before decoding the next one, so that the history stays
// in step.
std::vector<float> SpeechDecoder::Conceal() {
    std::vector<float> frame(Speech::FrameSamples);
    if (m_State->decoder &&
        opus_decode_float(m_State->decoder, nullptr, 0, frame.data(), Speech::FrameSamples, 0) < 0) {
        std::ranges::fill(frame, 0.0f);
    }
    return frame;
}

// The output

struct VoiceOutput::State {
    /// The level is of the last word or so: 1.2 seconds, over the pauses between syllables.
    static constexpr size_t LevelFrames = Speech::SampleRate * 6 / 5;
    /// Beyond this much queued on the device, the oldest voice is dropped rather than heard late.
    static constexpr int MostQueuedBuffers = 8;

    /// The squares of the last samples of each side, in a ring, and their sums.
    struct Meter {
        // Starts as zeros, so replacing a slot not yet used subtracts nothing from the sum.
        std::vector<float> squares = std::vector<float>(LevelFrames);
        size_t next = 0, count = 0;
        double sum = 0;

        // Swaps the oldest square for the new one in the running sum, so the cost per sample does
        // not grow with the 57600 slots.
        void Keep(float sample) {
            const float square = sample * sample;
            sum += square - squares[next];
            squares[next] = square;
            next = (next + 1) % LevelFrames;
            count = std::min(count + 1, LevelFrames);
            // Sums of floats drift; a fresh one now and then keeps the level true.
            if (next == 0) sum = std::accumulate(squares.begin(), squares.end(), 0.0);
        }
        // Rounding can leave the sum slightly below zero, and the lower bound keeps the root from
        // becoming NaN. Until the ring is full, the mean covers just the samples received.
        float Level() const { return count == 0 ? 0 : static_cast<float>(std::sqrt(std::max(sum, 0.0) / count)); }
    };

    bool isMuted = false;
    Meter left, right;
    ALuint source = 0;
    // The device session in which the source and buffers were made; their names are not used under
    // another one.
    int session = 0;
    std::vector<ALuint> freeBuffers;

    // Makes the source on first use and again whenever the session number changes. Old names are
    // forgotten, not deleted, as they count as belonging to the former session. A failed creation
    // leaves 0, so the next Play tries again.
    bool EnsureSource() {
        const int current = SoundDevice::Session();
        if (current == 0 || alcGetCurrentContext() == nullptr) return false;
        if (source != 0 && session == current) return true;
        source = 0;
        freeBuffers.clear();
        session = current;
        alGenSources(1, &source);
        if (alGetError() != AL_NO_ERROR) source = 0;
        // The source's position is relative to the listener, so the listener's movement does not
        // affect the voices.
        if (source != 0) alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        return source != 0;
    }

    void Play(std::span<const float> stereo) {
        if (!EnsureSource()) return;
        ALint processed = 0;
        alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
        // Finished buffers still count as queued until they are taken off, so this has to come
        // before the queue is measured.
        while (processed-- > 0) {
            ALuint buffer = 0;
            alSourceUnqueueBuffers(source, 1, &buffer);
            freeBuffers.push_back(buffer);
        }
        ALint queued = 0;
        alGetSourcei(source, AL_BUFFERS_QUEUED, &queued);
        // The incoming block is the one left out when the queue is full. With blocks of 20 ms,
        // eight buffers limit the delay to about 160 ms.
        if (queued >= MostQueuedBuffers) return;
        ALuint buffer = 0;
        // A new buffer is made just when none can be reused; together with the queue limit this
        // keeps the pool at eight or fewer.
        if (freeBuffers.empty()) {
            alGenBuffers(1, &buffer);
        } else {
            buffer = freeBuffers.back();
            freeBuffers.pop_back();
        }
        std::vector<int16_t> shorts(stereo.size());
        std::ranges::transform(stereo, shorts.begin(), ToShort);
        // OpenAL copies the data during the call, so the local vector may go away afterwards.
        alBufferData(buffer, AL_FORMAT_STEREO16, shorts.data(), static_cast<ALsizei>(shorts.size() * sizeof(int16_t)),
                     Speech::SampleRate);
        alSourceQueueBuffers(source, 1, &buffer);
        ALint state = 0;
        alGetSourcei(source, AL_SOURCE_STATE, &state);
        // A source stops by itself when its queue runs dry, so it is started again after each gap
        // as well as the first time.
        if (state != AL_PLAYING) alSourcePlay(source);
    }
};

VoiceOutput& VoiceOutput::Instance() {
    static VoiceOutput output;
    return output;
}

VoiceOutput::VoiceOutput() : m_State(std::make_unique<State>()) {}

VoiceOutput::~VoiceOutput() = default;

// Metering comes first and does not depend on a device. While muted, zeros enter the meter, so the
// level sinks to 0 over 1.2 seconds of pushes; blocks already queued still play out. An odd last
// sample is not metered.
void VoiceOutput::Push(std::span<const float> stereo) {
    State& state = *m_State;
    for (size_t index = 0; index + 1 < stereo.size(); index += 2) {
        state.left.Keep(state.isMuted ? 0 : stereo[index]);
        state.right.Keep(state.isMuted ? 0 : stereo[index + 1]);
    }
    if (!state.isMuted) state.Play(stereo);
}

void VoiceOutput::SetMuted(bool muted) {
    m_State->isMuted = muted;
}

bool VoiceOutput::IsMuted() const {
    return m_State->isMuted;
}

float VoiceOutput::LevelLeft() const {
    return m_State->left.Level();
}

float VoiceOutput::LevelRight() const {
    return m_State->right.Level();
}

// Averages the energy of the sides, not their levels: 0.6 on the left and 0 on the right give the
// root of 0.18, about 0.42.
float VoiceOutput::Level() const {
    return std::sqrt((LevelLeft() * LevelLeft() + LevelRight() * LevelRight()) / 2);
}

// The session check avoids stopping a source name from a former session. Stopping marks the queued
// buffers as processed, so the next Play reclaims them and starts afresh. The meters and the mute
// setting stay.
void VoiceOutput::Reset() {
    State& state = *m_State;
    if (state.source != 0 && state.session == SoundDevice::Session()) alSourceStop(state.source);
}

}  // namespace NORV
