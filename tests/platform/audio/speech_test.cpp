/*
 * Checks the parts of voice chat one by one: telling speech from noise, encoding and decoding, the
 * microphone and the output's level meter. A synthetic tone stands for a voice, cut into frames of
 * the fixed size that the detector and the codec take. The microphone and the output are shared
 * instances, so their tests put back what they changed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "platform/audio/speech.h"
#include "support/speech_tone.h"

namespace NORV {
namespace {

// The start is in seconds. Frames whose starts lie one frame length apart join without a break, as
// the phase comes from the time and not from the index.
std::vector<float> Frame(double start) {
    std::vector<float> frame(Speech::FrameSamples);
    for (int index = 0; index < Speech::FrameSamples; ++index) {
        frame[index] = Testing::SpeechLikeTone(start + double(index) / Speech::SampleRate);
    }
    return frame;
}

float Rms(const std::vector<float>& samples) {
    double sum = 0;
    for (const float sample : samples) sum += sample * sample;
    // The check for an empty list avoids dividing by zero.
    return samples.empty() ? 0 : static_cast<float>(std::sqrt(sum / samples.size()));
}

TEST(SpeechDetector, MarksSpeechButNotSilenceOrSteadyHum) {
    SpeechDetector detector;
    int speechFrames = 0, silentMarks = 0, humMarks = 0;
    for (int index = 0; index < 100; ++index) {
        std::vector<float> silence(Speech::FrameSamples, 0.0f);
        silentMarks += detector.Process(silence);
    }
    for (int index = 0; index < 150; ++index) {
        std::vector<float> frame = Frame(index * Speech::FrameSeconds);
        speechFrames += detector.Process(frame);
    }
    // A detector adapts to what it has heard, so the hum gets a fresh one.
    SpeechDetector hummed;
    for (int index = 0; index < 400; ++index) {
        std::vector<float> hum(Speech::FrameSamples);
        for (int sample = 0; sample < Speech::FrameSamples; ++sample) {
            // The sample count runs on across frames, so the hum has no clicks at their edges that
            // might pass for speech.
            hum[sample] = 0.01f * std::sin(2 * 3.14159f * 50 * (index * Speech::FrameSamples + sample) / 48000.0f);
        }
        // The first 300 frames only teach the detector the noise. They still have to be processed,
        // but their marks do not count.
        if (index >= 300)
            humMarks += hummed.Process(hum);
        else
            hummed.Process(hum);
    }
    EXPECT_EQ(silentMarks, 0);
    EXPECT_GT(speechFrames, 75) << "most of three seconds of talk";
    EXPECT_LT(humMarks, 20) << "a steady hum is learnt as noise";
}

TEST(SpeechCodec, KeepsSpeechThroughEncodingAndConcealsALostFrame) {
    SpeechEncoder encoder;
    SpeechDecoder decoder;
    std::vector<float> sent, heard;
    size_t largest = 0;
    for (int index = 0; index < 50; ++index) {
        const std::vector<float> frame = Frame(0.3 + index * Speech::FrameSeconds);
        const std::string packet = encoder.Encode(frame);
        ASSERT_FALSE(packet.empty());
        largest = std::max(largest, packet.size());
        sent.insert(sent.end(), frame.begin(), frame.end());
        const std::vector<float> decoded = decoder.Decode(packet);
        ASSERT_EQ(decoded.size(), size_t(Speech::FrameSamples));
        heard.insert(heard.end(), decoded.begin(), decoded.end());
    }
    // With 50 frames a second that rate comes to about 60 bytes a frame, so the limit leaves room
    // for larger ones.
    EXPECT_LT(largest, 200u) << "about 24 kbit/s";
    // Loudness is compared and not the samples, which a lossy codec does not give back exactly.
    EXPECT_NEAR(Rms(heard), Rms(sent), 0.35f * Rms(sent));
    EXPECT_EQ(decoder.Conceal().size(), size_t(Speech::FrameSamples));
    EXPECT_EQ(Rms(decoder.Decode("not opus at all, and far too long to be a small packet")), 0.0f);
    // Ten samples are not a whole frame, and the encoder answers with an empty packet.
    EXPECT_TRUE(encoder.Encode(std::vector<float>(10)).empty());
}

TEST(Microphone, WithoutADeviceGivesItsTestSourceAtThePaceOfRealTime) {
    Microphone& microphone = Microphone::Instance();
    // Twice the largest sample value, so that the clipping can be seen in the result.
    microphone.SetTestSource([](double) { return 2.0f; });
    microphone.Open();
    std::vector<float> samples;
    // Takes whatever is there already, so the second read covers the sleep.
    microphone.Read(samples);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    microphone.Read(samples);
    microphone.SetTestSource({});
    microphone.Close();
    // At least the tenth of a second slept, and never more than the second that a read keeps, however late it comes.
    EXPECT_GE(samples.size(), Speech::SampleRate / 10u - Speech::FrameSamples);
    EXPECT_LE(samples.size(), 2u * Speech::SampleRate);
    EXPECT_EQ(samples.front(), 1.0f) << "clipped to the range of a sample";
    std::vector<float> after;
    microphone.Read(after);
    EXPECT_TRUE(after.empty()) << "a closed microphone gives nothing";
}

TEST(VoiceOutput, MeasuresWhatItWasGivenOnEachSideAndNothingWhileMuted) {
    VoiceOutput& output = VoiceOutput::Instance();
    std::vector<float> stereo(2 * Speech::SampleRate * 6 / 5);  // the whole window of the level
    for (size_t index = 0; index < stereo.size(); index += 2) stereo[index] = 0.5f;
    output.Push(stereo);
    EXPECT_NEAR(output.LevelLeft(), 0.5f, 1e-3f);
    EXPECT_NEAR(output.LevelRight(), 0.0f, 1e-3f);
    output.SetMuted(true);
    // As long as the level's window, so the muted push replaces all that was heard before it.
    output.Push(stereo);
    EXPECT_NEAR(output.Level(), 0.0f, 1e-3f);
    output.SetMuted(false);
}

}  // namespace
}  // namespace NORV
