// Pictures of the game, and what drawing them costs.
#include <unistd.h>

#include "driver/driver.h"
#include "platform/render/graphics.h"
#include "probes/probes.h"

namespace NORV::Testing {
namespace {

std::filesystem::path& ShotFolder() {
    static std::filesystem::path folder = ".";
    return folder;
}

double MillisecondsOn(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

double Percentile(std::vector<double> samples, double share) {
    std::ranges::sort(samples);
    return std::round(samples[static_cast<size_t>(share * static_cast<double>(samples.size() - 1))] * 100) / 100;
}

long ResidentMegabytes() {
    long total = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> total >> resident;
    return resident * sysconf(_SC_PAGESIZE) >> 20;
}

/// The simulation is timed in processor time, which other programs don't disturb; the whole frame by the wall clock.
/// On a busy machine the wall clock says little, so the frame's processor time is given too: the game's own thread's
/// (simulation and handing the frame over) and the whole process's, the drawing threads' included.
void Measure(Driver& driver, double seconds) {
    std::vector<double> simulation, whole, ownThread;
    FrameStatistics busiest;
    const double processStart = MillisecondsOn(CLOCK_PROCESS_CPUTIME_ID);
    do {
        const double wallStart = MillisecondsOn(CLOCK_MONOTONIC),
                     processorStart = MillisecondsOn(CLOCK_THREAD_CPUTIME_ID);
        driver.Step();
        simulation.push_back(MillisecondsOn(CLOCK_THREAD_CPUTIME_ID) - processorStart);
        Graphics::DrawFrame();
        Graphics::Finish();
        whole.push_back(MillisecondsOn(CLOCK_MONOTONIC) - wallStart);
        ownThread.push_back(MillisecondsOn(CLOCK_THREAD_CPUTIME_ID) - processorStart);
        busiest.drawCalls = std::max(busiest.drawCalls, Graphics::Statistics().drawCalls);
        busiest.triangles = std::max(busiest.triangles, Graphics::Statistics().triangles);
    } while (static_cast<double>(whole.size()) * Driver::FrameLength < seconds);

    const double processPerFrame =
        (MillisecondsOn(CLOCK_PROCESS_CPUTIME_ID) - processStart) / static_cast<double>(whole.size());
    const Driver::Value figures{{"sim_ms_p50", Percentile(simulation, 0.5)},
                                {"sim_ms_p99", Percentile(simulation, 0.99)},
                                {"frame_ms_p50", Percentile(whole, 0.5)},
                                {"frame_ms_p99", Percentile(whole, 0.99)},
                                {"thread_cpu_ms_p50", Percentile(ownThread, 0.5)},
                                {"process_cpu_ms_per_frame", std::round(processPerFrame * 100) / 100},
                                {"draw_calls", busiest.drawCalls},
                                {"triangles", busiest.triangles},
                                {"rss_mb", ResidentMegabytes()}};
    fmt::print("{}\n", figures.dump());
}

}  // namespace

void SetShotFolder(std::filesystem::path folder) {
    ShotFolder() = std::move(folder);
}

void AddPictureCommands(Driver& driver) {
    // Without a display there is no picture to save, which is no fault of the script.
    const auto shoot = [](const std::string& name) {
        if (!Graphics::IsAvailable()) return;
        const std::filesystem::path file = ShotFolder() / name;
        std::error_code ignored;
        std::filesystem::create_directories(file.parent_path(), ignored);
        if (!Graphics::SaveScreenshot(file.string())) throw ScenarioFailure("cannot write " + file.string());
    };
    driver.AddCommand("shot", [shoot](const Words& words) { shoot(words.Text(0)); });
    driver.AddFailureHook([shoot] { shoot("failure.png"); });
    driver.AddCommand("measure", [&driver](const Words& words) { Measure(driver, words.Number(0)); });
    // Each program compiled in play held up its frame: all of them belong behind the loading screen.
    driver.AddProbe("render.programs_in_play", [] { return Graphics::ProgramsCompiledSincePrepared(); });
    driver.AddProbe("render.uploads_in_play", [] { return Graphics::UploadsSincePrepared(); });
}

}  // namespace NORV::Testing
