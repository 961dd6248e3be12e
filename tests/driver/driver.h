#pragma once

// Plays the running game from script lines. Each file of driver/ and probes/ adds its own commands and probes:
//
//     driver.AddProbe("car.speed", [] { return PlayerCar()->Speed(); });
//     driver.AddCommand("tap", [&driver](const Words& words) { ...; driver.Step(); });
//     driver.AddCommand("wait view", [&driver](const Words& words) { driver.WaitUntil(...); });

#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/base/log.h"

namespace NORV::Velkor {
class GameHost;
}

namespace NORV::Testing {

/// Thrown by a line that does not hold.
class ScenarioFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Word {
    std::string text;
    /// Written in double quotes: a visible text rather than a name.
    bool isQuoted = false;
};

/// The words of a line after its command. Reading one that is absent or malformed fails the line.
class Words {
public:
    explicit Words(std::string_view line);

    size_t Count() const { return m_Words.size(); }
    const Word& At(size_t index) const;
    const std::string& Text(size_t index) const { return At(index).text; }
    double Number(size_t index) const;
    /// The line as written, from that word on.
    std::string Rest(size_t index) const;
    Words Skip(size_t count) const;

private:
    std::string m_Line;
    std::vector<Word> m_Words;
    std::vector<size_t> m_Starts;
};

class Driver {
public:
    using Value = nlohmann::ordered_json;

    /// A frame of a held clock, and the shortest one in real time.
    static constexpr double FrameLength = 1.0 / 60;
    /// The longest frame in real time, as the game's own loop caps one after a stall.
    static constexpr double LongestFrame = 1.0 / 3;
    static constexpr double WaitLimitSeconds = 30;

    /// Make it before the game, so that it hears the whole log.
    Driver();
    ~Driver();

    /// Against outside services the frames follow real time.
    void Attach(Velkor::GameHost& game, bool realTime = false);
    Velkor::GameHost& Game() const { return *m_Game; }

    /// A name is one word or two; the longer match wins.
    void AddCommand(std::string name, std::function<void(const Words&)> run);
    /// A probe only reads. One that throws, as through an empty Ref, has the value null for now.
    void AddProbe(std::string name, std::function<Value()> read);
    /// Runs when a line has failed, to leave evidence.
    void AddFailureHook(std::function<void()> hook);

    /// Runs one line; throws ScenarioFailure.
    void Run(std::string_view line);

    /// Plays that many frames' worth of game time, frames * 1/60 s: with a held clock that many frames of 1/60 s; in
    /// real time as many frames as that span takes, each as long as the real time since the one before. Fails if the
    /// game has logged an exception or something missing.
    void Step(int frames = 1, bool draw = false);
    /// Fails with "timed out waiting for <what>" after 30 game seconds.
    void WaitUntil(const std::function<bool()>& condition, const std::string& what);
    /// The game seconds played so far: the sum of the frames' lengths.
    double PlayedSeconds() const { return m_PlayedSeconds; }
    Value ReadProbe(const std::string& name) const;
    Value ReadAllProbes() const;

    /// Whether a line with that text was logged since the last line found in this way.
    bool ConsumeLog(std::string_view text);
    std::vector<std::string> LogTail(size_t count) const;
    /// The first line logged as an error, or empty.
    std::string FirstErrorLine() const;
    void RunFailureHooks();
    const std::set<std::string>& UnheardEvents() const { return m_Unheard; }
    void FailOnLoggedFaults();

private:
    void StepFrame(bool draw);
    void Hear(const LogLine& line);

    Velkor::GameHost* m_Game = nullptr;
    bool m_IsRealTime = false;
    /// When the last frame in real time was due to start; none before the first.
    std::optional<std::chrono::steady_clock::time_point> m_LastFrameDue;
    double m_PlayedSeconds = 0;
    std::map<std::string, std::function<void(const Words&)>> m_Commands;
    std::map<std::string, std::function<Value()>> m_Probes;
    std::vector<std::function<void()>> m_FailureHooks;
    std::set<std::string> m_Unheard;

    mutable std::mutex m_LogMutex;
    std::vector<std::string> m_Log;
    size_t m_LogConsumed = 0;
    std::string m_FirstFault;
    std::string m_FirstError;
    Log::Sink m_Sink;
};

/// Holds the clock at midday of today in the local zone. A new game whose clock is held starts there, so that neither
/// the minutes it plays nor the hours it skips carry it over a midnight that depends on when it was run.
void HoldClockAtMidday();

/// Puts in place of the game's own services' database what a `server cut` line left of it, if one did, before the
/// game starts on `dataFolder` again.
void LeaveWhatThePowerCutLeft(const std::filesystem::path& dataFolder);

}  // namespace NORV::Testing
