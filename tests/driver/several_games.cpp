#include "driver/several_games.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>

#include "driver/driver.h"
#include "driver/script.h"
#include "platform/base/json.h"
#include "platform/base/text.h"
#include "platform/scene/application.h"
#include "support/lossy_relay.h"

extern char** environ;

namespace NORV::Testing {
namespace {

namespace fs = std::filesystem;
using Steady = std::chrono::steady_clock;

/// A game line waits at most 30 game seconds, and a game under the sanitizers runs slower than real time.
constexpr auto LineLimit = std::chrono::seconds(180);
constexpr auto StartLimit = std::chrono::seconds(60);
constexpr auto StopLimit = std::chrono::seconds(30);
constexpr size_t LogTailLength = 40;
constexpr int64_t PollSliceMs = 100;

fs::path ProgramFolder() {
    return fs::read_symlink("/proc/self/exe").parent_path();
}

/// A port that is free for both TCP and UDP, since the services use its number for both.
int FreePort() {
    for (int attempt = 0; attempt < 50; ++attempt) {
        const int tcp = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {htonl(INADDR_LOOPBACK)}, .sin_zero = {}};
        socklen_t length = sizeof(address);
        bind(tcp, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        getsockname(tcp, reinterpret_cast<sockaddr*>(&address), &length);
        const int udp = socket(AF_INET, SOCK_DGRAM, 0);
        const bool isFree = bind(udp, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
        const int port = ntohs(address.sin_port);
        close(udp);
        close(tcp);
        if (isFree && port != 0) return port;
    }
    throw ScenarioFailure("found no free loopback port");
}

/// A child process whose input and output are pipes of ours and whose errors go to a file.
class Child {
public:
    Child(const fs::path& program, const std::vector<std::string>& arguments, const fs::path& errorFile) {
        int input[2], output[2];
        if (pipe2(input, O_CLOEXEC) != 0 || pipe2(output, O_CLOEXEC) != 0) {
            throw std::system_error(errno, std::generic_category(), "making pipes");
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        std::vector<std::string> words = {program.string()};
        words.insert(words.end(), arguments.begin(), arguments.end());
        std::vector<char*> pointers;
        for (std::string& word : words) pointers.push_back(word.data());
        pointers.push_back(nullptr);
        const int failure = posix_spawn(&m_Pid, program.c_str(), &actions, nullptr, pointers.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(input[0]);
        close(output[1]);
        m_Input = input[1];
        m_Output = output[0];
        if (failure != 0) {
            m_Pid = 0;
            throw std::system_error(failure, std::generic_category(), "starting " + program.string());
        }
    }

    ~Child() {
        CloseInput();
        if (m_Output >= 0) close(m_Output);
        if (m_Pid > 0) {
            kill(m_Pid, SIGKILL);
            waitpid(m_Pid, nullptr, 0);
        }
    }

    void Send(const std::string& line) {
        const std::string text = line + "\n";
        for (size_t sent = 0; sent < text.size();) {
            const ssize_t written = write(m_Input, text.data() + sent, text.size() - sent);
            if (written <= 0) throw ScenarioFailure("the game has gone");
            sent += written;
        }
    }

    /// The next line of its output, or nothing once it has ended it or the time is up.
    std::optional<std::string> ReadLine(Steady::time_point until) {
        while (true) {
            if (const size_t end = m_Buffer.find('\n'); end != std::string::npos) {
                std::string line = m_Buffer.substr(0, end);
                m_Buffer.erase(0, end + 1);
                return line;
            }
            if (m_Output < 0) return std::nullopt;
            // Rounded up, so that it gives up only once the time is up, which is how the caller tells that from an end.
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - Steady::now()).count();
            if (left <= 0) return std::nullopt;
            // A signal to this process ends the run, so that no game or server is left behind.
            if (Application::IsQuitRequested()) throw ScenarioFailure("the run was stopped by a signal");
            pollfd ready{.fd = m_Output, .events = POLLIN, .revents = 0};
            if (poll(&ready, 1, static_cast<int>(std::min<int64_t>(left, PollSliceMs))) <= 0) continue;
            char chunk[4096];
            const ssize_t count = read(m_Output, chunk, sizeof(chunk));
            if (count <= 0) {
                close(std::exchange(m_Output, -1));
                continue;
            }
            m_Buffer.append(chunk, count);
        }
    }

    void CloseInput() {
        if (m_Input >= 0) close(std::exchange(m_Input, -1));
    }

    void Signal(int number) {
        if (m_Pid > 0) kill(m_Pid, number);
    }

    /// Its exit status, waiting up to the limit, then killing it.
    int Wait(std::chrono::seconds limit) {
        if (m_Pid <= 0) return m_Status;
        for (const auto until = Steady::now() + limit; Steady::now() < until;) {
            if (waitpid(m_Pid, &m_Status, WNOHANG) == m_Pid) return Finish();
            usleep(20'000);
        }
        kill(m_Pid, SIGKILL);
        waitpid(m_Pid, &m_Status, 0);
        return Finish();
    }

private:
    int Finish() {
        m_Pid = 0;
        return m_Status = WIFEXITED(m_Status) ? WEXITSTATUS(m_Status) : 128 + WTERMSIG(m_Status);
    }

    pid_t m_Pid = 0;
    int m_Input = -1;
    int m_Output = -1;
    int m_Status = 0;
    std::string m_Buffer;
};

std::vector<std::string> TailOf(const fs::path& file, size_t count) {
    std::ifstream input(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(input, line);) lines.push_back(std::move(line));
    return {lines.end() - std::min(count, lines.size()), lines.end()};
}

class Conductor {
public:
    explicit Conductor(const ConductorOptions& options) : m_Options(options) {
        std::string pattern = fs::temp_directory_path() / "velkor-games-XXXXXX";
        if (!mkdtemp(pattern.data())) throw std::system_error(errno, std::generic_category(), pattern);
        m_Root = pattern;
        m_Port = FreePort();
        m_RoomPort = FreePort();
    }

    ~Conductor() {
        for (auto& [name, game] : m_Games) game->CloseInput();
        for (auto& [name, game] : m_Games) game->Wait(StopLimit);
        m_Games.clear();
        StopServices();
        if (m_Options.verbose) PrintLogs();
        std::error_code ignored;
        fs::remove_all(m_Root, ignored);
    }

    void Run(const std::string& line) {
        const Words words(line);
        const std::string& command = words.Text(0);
        if (command == "game") return Choose(words.Text(1), words.Skip(2));
        if (command == "on" && words.Count() > 3 && words.Text(2) == "include") {
            return RunEachOn(Split(words.Text(1), ','), m_Options.scriptFolder / words.Text(3));
        }
        if (command == "on") return RunOn(Split(words.Text(1), ','), words.Rest(2));
        if (command == "link") return ChangeLink(words.Text(1), words.Skip(2));
        if (command == "stop") return Stop(words.Text(1));
        if (command == "kill") return Kill(words.Text(1));
        if (command == "services" && words.Text(1) == "down") return StopServices();
        if (command == "services" && words.Text(1) == "up") return StartServices();
        if (command == "services" && words.Text(1) == "title") {
            if (m_Services)
                throw ScenarioFailure("\"services title\" comes before the first game or while the services are down");
            return m_TitlePatches.push_back(words.Text(2) + "=" + WithPlayerIds(words.Rest(3)));
        }
        if (m_Current.empty()) throw ScenarioFailure("no game has been started: begin with a \"game NAME\" line");
        RunOn({m_Current}, line);
    }

    /// Every game ends as its player would leave it; one that fails on the way fails the run.
    void Finish() {
        for (const auto& [name, relay] : m_Links)
            fmt::print("{}'s link dropped {} datagrams\n", name, relay->Dropped());
        for (const auto& [name, relay] : m_RoomLinks)
            fmt::print("{}'s link to the rooms dropped {} datagrams\n", name, relay->Dropped());
        for (auto& [name, game] : m_Games) game->CloseInput();
        for (auto& [name, game] : m_Games) {
            if (game->Wait(StopLimit) != 0) Fail(name, "it failed as it ended");
        }
        m_Games.clear();
    }

    /// What to show when a line has failed: each game's picture and the end of its log.
    void Report() {
        for (auto& [name, game] : m_Games) {
            fmt::print(stderr, "--- the end of {}'s log\n", name);
            for (const std::string& text : TailOf(m_Root / (name + ".err"), LogTailLength)) {
                fmt::print(stderr, "{}\n", text);
            }
            try {
                game->Send(fmt::format("shot failure-{}.png", name));
                game->ReadLine(Steady::now() + std::chrono::seconds(20));
            } catch (const std::exception&) {
            }
        }
        if (!m_FailedOn.empty()) fmt::print(stderr, "--- the failure was on {}\n", m_FailedOn);
        KeepLogs();
    }

private:
    /// The end of a log seldom reaches back to what went wrong a minute before, such as a connection lost.
    void KeepLogs() const {
        if (m_Options.shots.empty()) return;
        for (const auto& entry : fs::directory_iterator(m_Root)) {
            if (entry.path().extension() != ".err") continue;
            std::error_code ignored;
            fs::copy_file(entry.path(), m_Options.shots / ("failure-" + entry.path().stem().string() + ".log"),
                          fs::copy_options::overwrite_existing, ignored);
        }
    }

    void PrintLogs() {
        for (const auto& entry : fs::directory_iterator(m_Root)) {
            if (entry.path().extension() != ".err") continue;
            fmt::print(stderr, "--- {}\n", entry.path().stem().string());
            for (const std::string& text : TailOf(entry.path(), SIZE_MAX)) fmt::print(stderr, "{}\n", text);
        }
    }

    std::vector<std::string> ServicesArguments(const fs::path& folder) const {
        std::vector<std::string> arguments{"--data",      folder.string(),           "--port", std::to_string(m_Port),
                                           "--room-port", std::to_string(m_RoomPort)};
        if (!m_Options.tutorial) {
            arguments.push_back("--title");
            arguments.push_back(std::string(TutorialSwitch::Key) + "=" + TutorialSwitch::Off);
        }
        if (!m_Options.calendar) {
            arguments.push_back("--title");
            arguments.push_back(std::string(CalendarSwitch::Key) + "=" + CalendarSwitch::Off);
        }
        for (const std::string& patch : m_TitlePatches) {
            arguments.push_back("--title");
            arguments.push_back(patch);
        }
        return arguments;
    }

    void StartServices() {
        if (m_Services) return;
        const fs::path folder = m_Root / "services";
        fs::create_directories(folder);
        m_Services = std::make_unique<Child>(ProgramFolder() / "velkor-services", ServicesArguments(folder),
                                             m_Root / "services.err");
        const std::optional<std::string> line = m_Services->ReadLine(Steady::now() + StartLimit);
        if (!line || !line->starts_with("Listening on ")) {
            for (const std::string& text : TailOf(m_Root / "services.err", LogTailLength)) {
                fmt::print(stderr, "{}\n", text);
            }
            throw ScenarioFailure("the services did not start");
        }
        m_Url = line->substr(std::string_view("Listening on ").size());
    }

    void StopServices() {
        if (!m_Services) return;
        m_Services->Signal(SIGTERM);
        m_Services->Wait(StopLimit);
        m_Services.reset();
    }

    void Choose(const std::string& name, const Words& options) {
        if (name.empty() || name.find(',') != std::string::npos) throw ScenarioFailure("name a game with one word");
        if (!m_Games.contains(name)) {
            // The services start with the first game, after the lines that arrange them.
            if (m_Games.empty()) StartServices();
            const fs::path folder = m_Root / name;
            fs::create_directories(folder);
            std::vector<std::string> arguments = m_Options.gameArguments;
            for (size_t i = 0; i < options.Count(); ++i) arguments.push_back(options.Text(i));
            if (const auto link = m_Links.find(name); link != m_Links.end()) {
                arguments.insert(arguments.end(), {"--route", fmt::format("{}:{}", m_Port, link->second->Port())});
            }
            if (const auto link = m_RoomLinks.find(name); link != m_RoomLinks.end()) {
                arguments.insert(arguments.end(), {"--route", fmt::format("{}:{}", m_RoomPort, link->second->Port())});
            }
            // Its whole log goes to the file of its errors, for the report of a failure.
            arguments.insert(arguments.end(),
                             {"--services", m_Url, "--data", folder.string(), "--keep-playing", "--verbose", "-"});
            m_Games.emplace(name, std::make_unique<Child>(ProgramFolder() / "velkor-scenario", arguments,
                                                          m_Root / (name + ".err")));
        }
        m_Current = name;
    }

    /// "@A" in a title patch stands for the id of game A's player, as its own game holds it.
    std::string WithPlayerIds(std::string patch) {
        for (const auto& [name, game] : m_Games) {
            const std::string mark = "\"@" + name + "\"";
            if (patch.find(mark) == std::string::npos) continue;
            game->Send("dump");
            std::optional<std::string> dump;
            const auto until = Steady::now() + LineLimit;
            while (const std::optional<std::string> line = game->ReadLine(until)) {
                if (*line == "ok") break;
                if (line->starts_with("failed: ")) throw ScenarioFailure(name + ": " + line->substr(8));
                if (line->starts_with("{")) dump = line;
            }
            const Json probes = dump ? ParseJson(*dump).value("probes", Json::object()) : Json::object();
            const std::string id = probes.value("player.id", std::string());
            if (id.empty()) throw ScenarioFailure(name + " has no player id yet: sign it in first");
            patch = ReplaceAll(patch, mark, "\"" + id + "\"");
        }
        return patch;
    }

    /// "type code ADDRESS" reads the shared services' mailbox, which the games cannot see: it becomes the typing of
    /// the last code sent there.
    std::string WithMailedCode(const std::string& line) const {
        const Words words(line);
        if (words.Count() != 3 || words.Text(0) != "type" || words.Text(1) != "code") return line;
        std::ifstream mail(m_Root / "services" / "services" / "mailbox" / (words.Text(2) + ".txt"));
        std::string first;
        if (!std::getline(mail, first)) throw ScenarioFailure("the mailbox holds nothing for " + words.Text(2));
        return "type \"" + Split(first, ' ').back() + "\"";
    }

    /// "shot FILE.png" for several games at once gives each a picture of its own, FILE-A.png and so on, as a failure
    /// does. Taken one after the other, the pictures of a busy machine would take seconds of what the others show.
    static std::string OwnPicture(const std::string& line, const std::string& name) {
        const Words words(line);
        if (words.Count() != 2 || words.Text(0) != "shot") return line;
        const fs::path file = words.Text(1);
        return "shot " +
               (file.parent_path() / (file.stem().string() + "-" + name + file.extension().string())).string();
    }

    Child& GameNamed(const std::string& name) {
        const auto game = m_Games.find(name);
        if (game == m_Games.end())
            throw ScenarioFailure("there is no game " + name + ": start it with \"game " + name + "\"");
        return *game->second;
    }

    /// Sends the line to each at once, then hears each answer.
    void RunOn(const std::vector<std::string>& names, const std::string& asked) {
        if (asked.empty()) throw ScenarioFailure("the line for the game is missing");
        const std::string line = WithMailedCode(asked);
        for (const std::string& name : names) GameNamed(name).Send(names.size() > 1 ? OwnPicture(line, name) : line);
        const auto until = Steady::now() + LineLimit;
        std::string failures;
        for (const std::string& name : names) {
            const std::string answer = Answer(name, until);
            if (answer.empty()) continue;
            if (m_FailedOn.empty()) m_FailedOn = name;
            failures += (failures.empty() ? "" : "; ") + name + ": " + answer;
        }
        if (!failures.empty()) throw ScenarioFailure(failures);
    }

    /// The games go through the script together, a line at a time.
    void RunEachOn(const std::vector<std::string>& names, const fs::path& file) {
        Script script(file);
        while (const std::optional<ScriptLine> line = script.Next()) {
            try {
                RunOn(names, line->text);
            } catch (const ScenarioFailure& failure) {
                throw ScenarioFailure(line->place + ": " + failure.what());
            }
        }
    }

    /// Empty when the game answered "ok"; else why not.
    std::string Answer(const std::string& name, Steady::time_point until) {
        Child& game = GameNamed(name);
        while (const std::optional<std::string> answer = game.ReadLine(until)) {
            if (*answer == "ok") return {};
            if (answer->starts_with("failed: ")) return answer->substr(8);
            // Whatever else the game prints, such as unheard events.
            fmt::print("{}: {}\n", name, *answer);
        }
        return Steady::now() >= until ? "it did not answer in time" : "it has ended";
    }

    /// "link A" before "game A" stands a relay of its own between A and the game server, which lets everything through
    /// until told otherwise, and "link A rooms" another between A and the room service; "loss SHARE", "delay MIN MAX"
    /// (milliseconds, drawn for each datagram), "dark SECONDS", "cut" and "restore" change what each of A's relays lets
    /// through from then on, while the games play on.
    void ChangeLink(const std::string& name, const Words& changes) {
        if (name.empty() || name.find(',') != std::string::npos) throw ScenarioFailure("name one game's link");
        const bool isToRooms = changes.Count() > 0 && changes.Text(0) == "rooms";
        // A change alone goes to the relays that the game has; "link A" alone, or a change before any, makes one.
        const bool isNew =
            isToRooms || changes.Count() == 0 || (!m_Links.contains(name) && !m_RoomLinks.contains(name));
        if (isNew) {
            auto& links = isToRooms ? m_RoomLinks : m_Links;
            if (!links.contains(name)) {
                if (m_Games.contains(name))
                    throw ScenarioFailure(name + " was started without a link of its own: put \"link " + name +
                                          (isToRooms ? " rooms" : "") + "\" before \"game " + name + "\"");
                if (m_Games.empty()) StartServices();
                // Each link draws its losses and delays from a sequence of its own.
                const std::string label = name + (isToRooms ? " rooms" : "");
                const LossyLink clear{.lossShare = 0,
                                      .minDelayMilliseconds = 0,
                                      .maxDelayMilliseconds = 0,
                                      .seed = std::hash<std::string>()(label)};
                links.emplace(name, std::make_unique<LossyRelay>(isToRooms ? m_RoomPort : m_Port, clear));
            }
        }
        if (isToRooms) {
            if (changes.Count() > 1) throw ScenarioFailure("\"link " + name + " rooms\" takes nothing more");
            return;
        }
        for (auto* relays : {&m_Links, &m_RoomLinks}) {
            if (const auto own = relays->find(name); own != relays->end()) Change(*own->second, changes);
        }
    }

    static void Change(LossyRelay& relay, const Words& changes) {
        LossyLink settings = relay.Link();
        for (size_t i = 0; i < changes.Count(); ++i) {
            const std::string& change = changes.Text(i);
            if (change == "loss") {
                std::string share = changes.Text(++i);
                const bool isPercent = share.ends_with('%');
                if (isPercent) share.pop_back();
                const double value = Words(share).Number(0) / (isPercent ? 100 : 1);
                if (value < 0 || value > 1) throw ScenarioFailure("a loss is a share from 0 to 1, or 0% to 100%");
                settings.lossShare = static_cast<float>(value);
            } else if (change == "delay") {
                settings.minDelayMilliseconds = static_cast<int>(changes.Number(++i));
                settings.maxDelayMilliseconds = static_cast<int>(changes.Number(++i));
                if (settings.minDelayMilliseconds < 0 || settings.maxDelayMilliseconds < settings.minDelayMilliseconds)
                    throw ScenarioFailure("a delay is MIN MAX in milliseconds, the least first");
            } else if (change == "dark") {
                relay.CutFor(changes.Number(++i));
            } else if (change == "cut" || change == "restore") {
                relay.SetCut(change == "cut");
            } else {
                throw ScenarioFailure("a link changes by loss, delay, dark, cut or restore, not " + change);
            }
        }
        relay.SetLink(settings);
    }

    void Stop(const std::string& name) {
        Child& game = GameNamed(name);
        game.CloseInput();
        const int status = game.Wait(StopLimit);
        m_Games.erase(name);
        if (m_Current == name) m_Current.clear();
        if (status != 0) Fail(name, "it failed as it ended");
    }

    /// As if the phone cut the game off: no step of its own ending runs.
    void Kill(const std::string& name) {
        Child& game = GameNamed(name);
        game.Signal(SIGKILL);
        game.Wait(StopLimit);
        m_Games.erase(name);
        if (m_Current == name) m_Current.clear();
    }

    void Fail(const std::string& name, const std::string& why) {
        if (m_FailedOn.empty()) m_FailedOn = name;
        for (const std::string& text : TailOf(m_Root / (name + ".err"), LogTailLength)) {
            fmt::print(stderr, "{}\n", text);
        }
        throw ScenarioFailure(name + ": " + why);
    }

    ConductorOptions m_Options;
    fs::path m_Root;
    int m_Port = 0;
    int m_RoomPort = 0;
    std::string m_Url;
    std::unique_ptr<Child> m_Services;
    /// KEY=JSON, for the services' --title.
    std::vector<std::string> m_TitlePatches;
    std::map<std::string, std::unique_ptr<Child>> m_Games;
    /// Of the games whose link to the game server goes through a relay: theirs. A game started again keeps it.
    std::map<std::string, std::unique_ptr<LossyRelay>> m_Links;
    /// Likewise to the room service.
    std::map<std::string, std::unique_ptr<LossyRelay>> m_RoomLinks;
    std::string m_Current;
    std::string m_FailedOn;
};

}  // namespace

bool IsConducted(Script& script) {
    if (script.IsInteractive()) return false;
    const std::optional<ScriptLine> first = script.Next();
    script.Seek(0);
    const std::string command = first ? Words(first->text).Text(0) : "";
    return command == "game" || command == "services" || command == "link";
}

bool Conduct(Script& script, const ConductorOptions& options) {
    // A game that has gone must not end this process as it writes to it.
    signal(SIGPIPE, SIG_IGN);
    std::optional<ScriptLine> line;
    try {
        Conductor conductor(options);
        try {
            while ((line = script.Next())) conductor.Run(line->text);
            line.reset();
            conductor.Finish();
            return true;
        } catch (const std::exception& failure) {
            conductor.Report();
            if (line) {
                fmt::print(stderr, "FAILED {}: {}\n       {}\n", line->place, line->text, failure.what());
            } else {
                fmt::print(stderr, "FAILED at the end: {}\n", failure.what());
            }
        }
    } catch (const std::exception& failure) {
        fmt::print(stderr, "FAILED {}\n", failure.what());
    }
    return false;
}

}  // namespace NORV::Testing
