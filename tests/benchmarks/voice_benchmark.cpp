// The goals: the voice relay forwards 8 rooms of 8 talking players with under 40 ms added and under 10 % of one core,
// and 31 such rooms (248 speakers from one address, on the relay's own settings) with as little added and at no more
// for each speaker;
// one game's voice path (capture, speech detection, encoding, decoding the other seven and mixing them) takes under
// 5 % of one core. Everything runs on loopback, for a bounded number of seconds.

#include <benchmark/benchmark.h>
#include <pthread.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "backend/data/backend_player.h"
#include "local_services/voice/voice_host.h"
#include "platform/audio/speech.h"
#include "platform/base/json.h"
#include "platform/base/log.h"
#include "social/data/voice_wire.h"
#include "social/voice/voice_client.h"
#include "support/speech_tone.h"

namespace NORV::Velkor {
namespace {

using namespace std::chrono;
namespace Wire = VoiceWire;

constexpr int SpeakersPerRoom = 8;
constexpr double TalkSeconds = 10;

// Settings that need no backend: each ticket is handed back as its own answer, no player is ever
// found, and every question about a place is answered with yes.
LocalServices::VoiceRelaySettings AnyTicket() {
    return {.checkTicket = [](const std::string& ticket) -> std::optional<std::string> { return ticket; },
            .findPlayer = [](const std::string&) { return std::optional<LocalServices::VoicePlayer>(); },
            .isInPlaceOf = [](const std::string&, const std::string&) { return true; }};
}

// CPU time of the calling thread alone, so work on other threads does not show. 2 s and
// 500,000,000 ns give 2.5.
double ThreadCpuSeconds() {
    timespec used{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &used);
    return used.tv_sec + used.tv_nsec * 1e-9;
}

/// A bare client of the relay, as a phone would be: it signs in as soon as it is connected, joins a channel, stands
/// still and talks.
struct Talker {
    // An empty result from Connect becomes peer 0 and is not reported here. Signing in waits for
    // the Connected event, which Service handles.
    Talker(uint16_t port, std::string ticket)
        : socket({.maxPeers = 1, .maxMessageBytes = Wire::MaxMessageBytes}), ticket(std::move(ticket)) {
        peer = socket.Connect("127.0.0.1", port).value_or(0);
    }

    // Takes every event that is waiting and returns at the first empty poll. The sign-in flag and
    // the slot change only in here, so a talker makes no progress unless somebody keeps calling
    // this.
    void Service(const std::function<void(std::string_view)>& onAudio = {}) {
        while (const auto event = socket.Poll(0)) {
            if (event->kind == DatagramEvent::Kind::Connected) Control({{"op", "SignIn"}, {"ticket", ticket}});
            // A Connected event ends here too, after its sign-in was sent. The check for empty
            // bytes must come before the first byte is read below.
            if (event->kind != DatagramEvent::Kind::Message || event->bytes.empty()) continue;
            // Audio is binary and is told apart by its first byte, so it has to be taken out
            // before the JSON parse. Without a callback it is dropped.
            if (static_cast<Wire::Kind>(event->bytes[0]) == Wire::Kind::AudioDown) {
                if (onAudio) onAudio(event->bytes);
                continue;
            }
            const Json message = Json::parse(event->bytes);
            if (message["op"] == "SignedIn") isSignedIn = true;
            // The slot is 0 until this answer arrives, and the benchmarks take any other value to
            // mean that the talker has joined.
            if (message["op"] == "Joined") slot = message["slot"];
        }
    }
    void Control(const Json& message) { socket.Send(peer, message.dump()); }
    void Talk(std::string_view opus) {
        // The sequence is raised before it is sent, so the first frame carries 1. Ten seconds at
        // 50 frames a second use 500 numbers, far from the 65,535 at which it would wrap.
        socket.Send(peer, Wire::Encode(Wire::AudioUp{.slot = slot, .sequence = ++sequence, .opus = opus}),
                    Delivery::Latest);
    }

    DatagramHost socket;
    std::string ticket;
    PeerId peer = 0;
    bool isSignedIn = false;
    uint16_t slot = 0, sequence = 0;
};

/// Services the talkers until the condition holds; false after ten seconds.
bool Settle(std::vector<std::unique_ptr<Talker>>& talkers, const std::function<bool(Talker&)>& isReady) {
    const auto end = steady_clock::now() + 10s;
    while (steady_clock::now() < end) {
        bool all = true;
        for (auto& talker : talkers) {
            talker->Service();
            // Service stands on a line of its own, so that every talker is still serviced in a
            // round after an earlier one proved not ready.
            all = all && isReady(*talker);
        }
        if (all) return true;
        std::this_thread::sleep_for(1ms);
    }
    return false;
}

// Gives either all the talkers, signed in, or an empty vector when the wait ran out, which callers
// treat as failure. Tickets are the prefix and the index, such as "speaker-0", so each talker has
// its own.
std::vector<std::unique_ptr<Talker>> SignedInTalkers(uint16_t port, int count, const std::string& prefix) {
    std::vector<std::unique_ptr<Talker>> talkers;
    for (int index = 0; index < count; ++index) {
        talkers.push_back(std::make_unique<Talker>(port, prefix + std::to_string(index)));
    }
    if (!Settle(talkers, [](Talker& talker) { return talker.isSignedIn; })) return {};
    return talkers;
}

// Sends the request without waiting for the answer; the caller settles on the slot afterwards. The
// place in the row is the index within the room: talker 11 stands at x = 3. The farthest two are 7
// apart, well inside the audible distance of 40.
void Join(std::vector<std::unique_ptr<Talker>>& talkers, int index, const std::string& channel) {
    talkers[index]->Control({{"op", "Join"},
                             {"channel", channel},
                             {"positional", true},
                             {"audibleDistance", 40},
                             {"conversationalDistance", 5},
                             {"fadeIntensity", 1},
                             {"fadeModel", 1}});
    // Around a table, a metre or two apart.
    talkers[index]->Control({{"op", "Position"},
                             {"channel", channel},
                             {"x", index % SpeakersPerRoom},
                             {"y", 0},
                             {"z", 0},
                             {"fx", 0},
                             {"fz", 1}});
}

/// Opus-sized frames that carry the moment they were sent, so that each listener can tell the delay.
std::string StampedFrame() {
    std::string frame(60, '\x55');
    const int64_t now = duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
    // The first 8 of the 60 bytes become the time. Sender and listener run in one process and read
    // the same steady clock, so the difference is a true delay.
    std::memcpy(frame.data(), &now, sizeof(now));
    return frame;
}

// One thread plays all the speakers, sending and listening in turn, while the relay's own CPU
// count is read apart from theirs.
void RelayOfRoomsOf8Speakers(benchmark::State& state) {
    const int speakers = static_cast<int>(state.range(0)) * SpeakersPerRoom;
    Log::SetConsoleEnabled(false);
    LocalServices::VoiceHost relay("127.0.0.1", 0, AnyTicket());
    auto talkers = SignedInTalkers(relay.Port(), speakers, "speaker-");
    if (talkers.empty()) return state.SkipWithError("Not all speakers signed in");
    for (int index = 0; index < speakers; ++index) {
        // Speakers 0 to 7 share room0, 8 to 15 room1, and so on.
        Join(talkers, index, "room" + std::to_string(index / SpeakersPerRoom));
    }
    if (!Settle(talkers, [](Talker& talker) { return talker.slot != 0; })) {
        return state.SkipWithError("Not all speakers joined");
    }

    for (auto _ : state) {
        std::vector<double> delays;
        // Room for every frame that could be heard, so the vector need not grow while delays are
        // measured: 8 rooms give 10 * 50 * 64 * 7 = 224,000.
        delays.reserve(size_t(TalkSeconds * 50 * speakers * (SpeakersPerRoom - 1)));
        const auto onAudio = [&delays](std::string_view bytes) {
            const auto frame = Wire::DecodeAudioDown(bytes);
            // A frame too short for a time stamp is left out, and so lowers the heard share.
            if (!frame || frame->opus.size() < 8) return;
            int64_t sent = 0;
            std::memcpy(&sent, frame->opus.data(), sizeof(sent));
            const int64_t now = duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
            delays.push_back((now - sent) * 1e-6);
        };
        const double cpuBefore = relay.CpuSeconds();
        const uint64_t forwardedBefore = relay.ForwardedFrames();
        const auto start = steady_clock::now();
        auto nextFrame = start;
        int64_t sentFrames = 0;
        while (steady_clock::now() - start < duration<double>(TalkSeconds)) {
            if (steady_clock::now() >= nextFrame) {
                // Counted on from the last due time and not from now, so a late round is caught up
                // and the rate stays at 50 a second.
                nextFrame += 20ms;
                for (auto& talker : talkers) {
                    // Stamped anew for each talker, so that the time spent on those before it does
                    // not count as delay.
                    talker->Talk(StampedFrame());
                    talker->socket.Flush();
                    ++sentFrames;
                }
            }
            // A delay ends when its listener is serviced, so it includes the wait for that
            // listener's turn in this loop.
            for (auto& talker : talkers) talker->Service(onAudio);
        }
        // What is still on its way.
        for (int round = 0; round < 50; ++round) {
            for (auto& talker : talkers) talker->Service(onAudio);
            std::this_thread::sleep_for(1ms);
        }
        // The draining rounds count as well, so this is a little more than TalkSeconds.
        const double elapsed = duration<double>(steady_clock::now() - start).count();
        // The percentiles are read by index and need the sorted order: of 1,000 delays, the 0.99
        // share is entry 990. With no delays they give -1.
        std::ranges::sort(delays);
        const auto percentile = [&delays](double share) {
            return delays.empty() ? -1.0 : delays[std::min(delays.size() - 1, size_t(share * double(delays.size())))];
        };
        const double corePercent = 100 * (relay.CpuSeconds() - cpuBefore) / elapsed;
        state.counters["relay_core_percent"] = corePercent;
        state.counters["core_percent_per_speaker"] = corePercent / speakers;
        state.counters["delay_ms_p50"] = percentile(0.5);
        state.counters["delay_ms_p99"] = percentile(0.99);
        state.counters["frames_sent"] = double(sentFrames);
        state.counters["frames_forwarded"] = double(relay.ForwardedFrames() - forwardedBefore);
        state.counters["frames_heard"] = double(delays.size());
        // Each frame should reach the seven others in its room, so 32,000 frames sent make 224,000
        // to be heard, and 1 means that none was lost.
        state.counters["heard_share"] = double(delays.size()) / double(sentFrames * (SpeakersPerRoom - 1));
    }
}
BENCHMARK(RelayOfRoomsOf8Speakers)->ArgName("rooms")->Arg(8)->Arg(31)->Iterations(1)->Unit(benchmark::kSecond);

void GameVoicePathInARoomOf8(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    LocalServices::VoiceHost relay("127.0.0.1", 0, AnyTicket());
    // Seven talkers, since the game itself is the eighth player in the room.
    auto others = SignedInTalkers(relay.Port(), SpeakersPerRoom - 1, "other-");
    if (others.empty()) return state.SkipWithError("The other players did not sign in");
    for (int index = 0; index < SpeakersPerRoom - 1; ++index) Join(others, index, "room");
    if (!Settle(others, [](Talker& talker) { return talker.slot != 0; })) return state.SkipWithError("No room");

    VoiceClient game;
    game.SetServer("127.0.0.1", relay.Port());
    game.SignIn("the-game", "the-game");
    // The counterpart of Settle for the game, which advances only through Update. The condition is
    // asked once more at the end, so success at the last moment still counts.
    const auto until = [&game](const std::function<bool()>& isDone) {
        for (const auto end = steady_clock::now() + 10s; steady_clock::now() < end && !isDone();) {
            game.Update();
            std::this_thread::sleep_for(1ms);
        }
        return isDone();
    };
    if (!until([&] { return game.IsSignedIn(); })) return state.SkipWithError("The game did not sign in");
    game.Join("room", {.enable3DVoiceChat = true,
                       .audibleDistance = 40,
                       .conversationalDistance = 5,
                       .audioFadeIntensityByDistanceAudio = 1,
                       .audioFadeModel = 1});
    if (!until([&] { return game.IsChannelActive("room"); })) return state.SkipWithError("The game did not join");
    // A recording of one word, played over and over as a microphone would deliver it: making the voice up as it goes
    // would cost more than capturing it.
    auto word = std::make_shared<std::vector<float>>(Speech::SampleRate * 6 / 5);
    for (size_t sample = 0; sample < word->size(); ++sample) {
        (*word)[sample] = Testing::SpeechLikeTone(double(sample) / Speech::SampleRate);
    }
    // The source shares ownership of the recording. The remainder makes it loop after 1.2 seconds:
    // a request for second 1.5 reads the sample at 0.3.
    Microphone::Instance().SetTestSource(
        [word](double seconds) { return (*word)[size_t(seconds * Speech::SampleRate) % word->size()]; });
    game.SetInputMuted(false);

    // The others speak real speech, encoded once ahead.
    std::vector<std::string> speech;
    // One encoder takes all the frames in order, as each continues the tone where the one before
    // it ended. At one frame every 20 ms, the 50 last a second before they repeat.
    SpeechEncoder encoder;
    for (int index = 0; index < 50; ++index) {
        std::vector<float> frame(Speech::FrameSamples);
        for (int sample = 0; sample < Speech::FrameSamples; ++sample) {
            frame[sample] =
                Testing::SpeechLikeTone(0.3 + index * Speech::FrameSeconds + double(sample) / Speech::SampleRate);
        }
        speech.push_back(encoder.Encode(frame));
    }
    std::atomic<bool> isTalking = true;
    // From here until the join, the other talkers belong to this thread and must not be touched
    // elsewhere. A thread of their own also keeps their cost out of the game's CPU time.
    std::thread talking([&] {
        int index = 0;
        for (auto next = steady_clock::now(); isTalking; std::this_thread::sleep_until(next += 20ms)) {
            for (auto& other : others) {
                other->Talk(speech[index % speech.size()]);
                // Called without a callback: the audio that comes back is taken off the socket and
                // dropped.
                other->Service();
            }
            ++index;
        }
    });

    for (auto _ : state) {
        const uint64_t heardBefore = game.FramesHeard();
        const uint64_t sentBefore = game.FramesSent();
        // The counts run from before the loop, so only differences are reported. This thread's CPU
        // time covers what Update does here.
        const double cpuBefore = ThreadCpuSeconds();
        const auto start = steady_clock::now();
        // A game steps its voice once a frame, at 60 frames a second.
        for (auto frame = start; steady_clock::now() - start < duration<double>(TalkSeconds);
             std::this_thread::sleep_until(frame += 16667us)) {
            game.Update();
        }
        const double elapsed = duration<double>(steady_clock::now() - start).count();
        state.counters["game_voice_core_percent"] = 100 * (ThreadCpuSeconds() - cpuBefore) / elapsed;
        // The seven others send 7 * 50 = 350 frames a second between them, the figure to hold this
        // against.
        state.counters["frames_heard_per_second"] = double(game.FramesHeard() - heardBefore) / elapsed;
        state.counters["frames_sent_per_second"] = double(game.FramesSent() - sentBefore) / elapsed;
        state.counters["voice_level"] = VoiceOutput::Instance().Level();
    }
    // The flag must fall before the join, or the thread would never end. The join must come before
    // the function returns, since the thread uses its local variables.
    isTalking = false;
    talking.join();
    // The microphone instance outlasts this function, so the recording is taken out of it again.
    Microphone::Instance().SetTestSource({});
}
BENCHMARK(GameVoicePathInARoomOf8)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace NORV::Velkor
