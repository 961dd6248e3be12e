/*
 * Drives the game one frame at a time: RunFrame advances the clocks, then runs systems, component
 * hooks and routines in a fixed order, with physics in equal steps of 0.02 s. Run feeds it
 * measured time and sleeps between frames, while other callers may pass whatever seconds they
 * like. The Time functions read the clocks set here, and some answer for the physics step while
 * one is running. Apart from the atomic quit flag this state has no lock, so it belongs to the
 * main thread.
 */
#include "platform/scene/application.h"

#include <chrono>
#include <csignal>
#include <map>
#include <thread>

#include "platform/base/jobs.h"
#include "platform/base/main_thread.h"
#include "platform/scene/routine_scheduler.h"
#include "platform/scene/scene_internals.h"

namespace NORV {
namespace {

using RoutineScheduler::Moment;
using SteadyClock = std::chrono::steady_clock;
using FloatSeconds = std::chrono::duration<double>;

/// After a longer stall the game slows down rather than catching up.
constexpr double LongestFrame = 1.0 / 3;
constexpr double StepLength = 0.02;

// After the due steps, physicsNow trails now by less than one step, give or take rounding.
struct Times {
    double now = 0, unscaledNow = 0, physicsNow = 0;
    float delta = 0, unscaledDelta = 0, scale = 1;
    int64_t frame = 0;
    bool inPhysicsStep = false;
};

struct Settings {
    /// A multimap keeps its iterators while systems are added, and equal orders in the order added.
    std::map<FramePhase, std::multimap<int, Action<>>> systems;
    std::vector<std::string> commandLine;
    int targetFrameRate = 60;
    bool isPaused = false;
    bool isQuitting = false;
};

Times g_Times;
// Atomic because the signal handlers set it through Quit.
std::atomic<bool> g_QuitRequested = false;

Settings& App() {
    // Never deleted, so code that runs during static destruction can still reach it.
    static auto* settings = new Settings;
    return *settings;
}

void RunSystems(FramePhase phase) {
    auto& systems = App().systems[phase];
    for (auto system = systems.begin(); system != systems.end();) {
        try {
            // A system may add others to its own phase. While order 0 runs, an added order 5 still
            // gets its turn in this pass, but an added order -1 waits for the next.
            system->second();
        } catch (const std::exception& error) {
            Log::Exception(error, "the frame work of " + system->second.OwnerName());
        }
        // The successor is looked up only after the call, so it takes in whatever the call has
        // added. An action that now tests false is dropped.
        system = system->second ? std::next(system) : systems.erase(system);
    }
}

void RunPhysicsSteps() {
    // The tolerance keeps rounding from putting a due step off to the next frame. From zero,
    // frames of 1/60 s run no step in the first and one in the second (0.033 s). The longest frame
    // at scale 1 runs 16 or 17.
    while (g_Times.physicsNow + StepLength <= g_Times.now + 1e-9) {
        g_Times.physicsNow += StepLength;
        g_Times.inPhysicsStep = true;
        SceneInternals::RunPhysicsHooks();
        RunSystems(FramePhase::Simulate);
        RoutineScheduler::ResumeDue(Moment::PhysicsStep);
        g_Times.inPhysicsStep = false;
    }
}

}  // namespace

float Time::Delta() {
    return g_Times.inPhysicsStep ? PhysicsStepLength : g_Times.delta;
}

float Time::UnscaledDelta() {
    return g_Times.unscaledDelta;
}

double Time::Now() {
    return g_Times.inPhysicsStep ? g_Times.physicsNow : g_Times.now;
}

double Time::UnscaledNow() {
    return g_Times.unscaledNow;
}

int64_t Time::FrameCount() {
    return g_Times.frame;
}

void Time::SetScale(float scale) {
    // 0 stops scaled time; a negative scale would run it backwards.
    g_Times.scale = std::max(scale, 0.0f);
}

float Time::Scale() {
    return g_Times.scale;
}

bool Time::InPhysicsStep() {
    return g_Times.inPhysicsStep;
}

float Time::PhysicsBlend() {
    // How far the frame lies past the last step: with now at 0.05 and physicsNow at 0.04 the blend
    // is 0.5.
    return Clamp01((g_Times.now - g_Times.physicsNow) / StepLength);
}

void SceneInternals::ResetTime() {
    g_Times = {};
}

void Application::AddSystem(FramePhase phase, Action<> work, int order) {
    App().systems[phase].emplace(order, std::move(work));
}

void Application::RunFrame(double seconds, bool draw) {
    // The cap comes before the scale: a stall of 2 s at scale 0.5 advances the game by 1/6 s,
    // while unscaled time gets the full 2 s.
    const double scaled = std::min(seconds, LongestFrame) * g_Times.scale;
    ++g_Times.frame;
    g_Times.unscaledDelta = seconds;
    g_Times.unscaledNow += seconds;
    g_Times.delta = scaled;
    g_Times.now += scaled;

    RunSystems(FramePhase::Poll);
    RunSystems(FramePhase::Input);
    MainThread::Drain();
    SceneInternals::RunStarts();
    RunPhysicsSteps();
    RunSystems(FramePhase::AfterPhysics);
    SceneInternals::RunFrameHooks();
    SceneInternals::RunStarts();
    RoutineScheduler::ResumeDue(Moment::Frame);
    RunSystems(FramePhase::Animate);
    SceneInternals::RunLateFrameHooks();
    RunSystems(FramePhase::AfterLateFrame);
    SceneInternals::RunStarts();
    RunSystems(FramePhase::Layout);
    if (draw) RunSystems(FramePhase::Draw);
    RoutineScheduler::ResumeDue(Moment::EndOfFrame);
    SceneInternals::EndFrame();
}

bool Application::WaitForPendingWork(double timeoutSeconds) {
    const auto deadline = SteadyClock::now() + FloatSeconds(timeoutSeconds);
    while (PendingWork::Any()) {
        if (SteadyClock::now() > deadline) return false;
        // Only the Poll phase runs here: the clocks and the frame count stand still.
        RunSystems(FramePhase::Poll);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

void Application::SkipRealTime(double seconds) {
    g_Times.unscaledNow += seconds;
}

void Application::Run(bool draw) {
    QuitOnSignals();
    auto last = SteadyClock::now();
    auto due = last;
    while (!IsQuitRequested()) {
        const auto now = SteadyClock::now();
        RunFrame(FloatSeconds(now - last).count(), draw);
        last = now;
        if (App().targetFrameRate <= 0) continue;
        // Pacing by due times keeps the rate exact; a late frame is not made up for.
        due = std::max(due + std::chrono::nanoseconds(std::nano::den / App().targetFrameRate), SteadyClock::now());
        // At 60 frames a second the due times lie about 16.7 ms apart. A frame of 10 ms sleeps for
        // the rest; one of 30 ms moves the due time to the present and does not sleep.
        std::this_thread::sleep_until(due);
    }
}

void Application::Quit() {
    g_QuitRequested = true;
}

bool Application::IsQuitRequested() {
    return g_QuitRequested;
}

void Application::QuitOnSignals() {
    for (int signal : {SIGINT, SIGTERM}) std::signal(signal, [](int) { Quit(); });
    // Writing to a closed socket then returns an error instead of ending the process.
    std::signal(SIGPIPE, SIG_IGN);
}

void Application::Shutdown() {
    // Set first, so that the quit hooks and destructors below can see it.
    App().isQuitting = true;
    SceneInternals::NotifyQuit();
    SceneInternals::ResetScenes();
    RoutineScheduler::StopAll();
    // Worker loads use the catalogue, so they must finish before ResetCatalogue clears it.
    Jobs::WaitForAll();
    ResetApplicationOwner();
    MainThread::Drain();
    SceneInternals::ResetCatalogue();
    SceneInternals::EndFrame();
    SceneInternals::ResetDataAssets();

    // Whatever the last hooks and destructors have started goes too.
    SceneInternals::ResetScenes();
    RoutineScheduler::StopAll();
    SceneInternals::EndFrame();
    SceneInternals::ResetTime();
    App() = {};
    g_QuitRequested = false;
}

bool Application::IsQuitting() {
    return App().isQuitting;
}

void Application::SetPaused(bool paused) {
    // Only a change is passed on. RunFrame does not read the flag, so frames continue while
    // paused.
    if (std::exchange(App().isPaused, paused) != paused) SceneInternals::NotifyPause(paused);
}

void Application::SetTargetFrameRate(int framesPerSecond) {
    App().targetFrameRate = framesPerSecond;
}

int Application::TargetFrameRate() {
    return App().targetFrameRate;
}

const std::string& Application::Version() {
    static const std::string version = "1.0.0";
    return version;
}

void Application::SetCommandLine(std::vector<std::string> arguments) {
    App().commandLine = std::move(arguments);
}

const std::vector<std::string>& Application::CommandLine() {
    return App().commandLine;
}

}  // namespace NORV
