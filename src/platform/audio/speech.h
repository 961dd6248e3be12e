#pragma once

// The voice chat's sound: the microphone, speech detection with noise suppression, the speech codec and the output of
// the other players' voices. Speech is mono at 48 kHz in frames of 20 ms (960 samples, -1 to 1).
//
//     Microphone& microphone = Microphone::Instance();
//     microphone.Open();                               // silence at the pace of real time without a device
//     microphone.Read(captured);                       // what came since the last call
//     SpeechDetector detector;
//     const bool speaking = detector.Process(frame);   // cleans the frame in place
//     SpeechEncoder encoder;
//     const std::string packet = encoder.Encode(frame);
//     SpeechDecoder decoder;                           // one for each speaker
//     const std::vector<float> heard = decoder.Decode(packet);
//     VoiceOutput::Instance().Push(stereo);            // the mix of everyone heard, interleaved left and right
//
// The microphone fills its buffer on the sound thread; everything else belongs to the thread that uses it, and
// VoiceOutput to the main thread.

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace NORV {

namespace Speech {
inline constexpr int SampleRate = 48000;
inline constexpr int FrameSamples = 960;
inline constexpr double FrameSeconds = 0.02;
}  // namespace Speech

class Microphone {
public:
    static Microphone& Instance();
    ~Microphone();

    /// Opens the first capture device. False when there is none: the microphone then gives silence, or its test
    /// source, at the pace of real time.
    bool Open();
    void Close();
    bool IsOpen() const;
    bool HasDevice() const;
    /// Stands in for the device while set: a sample for each moment, in seconds since it was set.
    void SetTestSource(std::function<float(double seconds)> source);

    /// Appends what was captured since the last call; at most one second of it.
    void Read(std::vector<float>& samples);

private:
    struct State;
    Microphone();
    std::unique_ptr<State> m_State;
};

/// Noise suppression and speech detection for one microphone.
class SpeechDetector {
public:
    SpeechDetector();
    ~SpeechDetector();
    SpeechDetector(const SpeechDetector&) = delete;
    SpeechDetector& operator=(const SpeechDetector&) = delete;

    /// Cleans one frame in place, and says whether it holds speech.
    bool Process(std::span<float> frame);

private:
    struct State;
    std::unique_ptr<State> m_State;
};

class SpeechEncoder {
public:
    explicit SpeechEncoder(int bitsPerSecond = 24000);
    ~SpeechEncoder();
    SpeechEncoder(const SpeechEncoder&) = delete;
    SpeechEncoder& operator=(const SpeechEncoder&) = delete;

    /// One frame in, one packet out; empty when the codec fails.
    std::string Encode(std::span<const float> frame);

private:
    struct State;
    std::unique_ptr<State> m_State;
};

class SpeechDecoder {
public:
    SpeechDecoder();
    ~SpeechDecoder();
    SpeechDecoder(const SpeechDecoder&) = delete;
    SpeechDecoder& operator=(const SpeechDecoder&) = delete;

    /// A frame; silence for a packet that cannot be decoded.
    std::vector<float> Decode(std::string_view packet);
    /// A frame that stands in for a lost packet.
    std::vector<float> Conceal();

private:
    struct State;
    std::unique_ptr<State> m_State;
};

/// The one stream of other players' voices. It plays through the sound device when there is one; either way it keeps
/// the level of what it was given, which is what the player hears of voice.
class VoiceOutput {
public:
    static VoiceOutput& Instance();
    ~VoiceOutput();

    /// Interleaved stereo at 48 kHz. A muted output drops it.
    void Push(std::span<const float> stereo);
    void SetMuted(bool muted);
    bool IsMuted() const;
    /// The loudness of the last 1.2 seconds pushed, about a word: the root mean square, 0 to 1, left and right.
    float Level() const;
    float LevelLeft() const;
    float LevelRight() const;
    /// Stops the device's stream, for a restart of the sound system.
    void Reset();

private:
    struct State;
    VoiceOutput();
    std::unique_ptr<State> m_State;
};

}  // namespace NORV
