#pragma once

// The debug overlay: a sheet that slides in over the game from the end of the screen and shows pages of items
// (debug_page.h). Backquote opens and closes it on a keyboard; on a phone, a long press with three fingers.
// It lives across scenes; its initial page holds its own links (system information, the frame-rate graph and the
// log console) and whatever other tools add to it.
//
//     const Ref<DebugOverlay> overlay = DebugOverlay::GetOrCreate();
//     const int link = overlay->InitialPage().AddPageLink("Lights", "settings", [] { return MakeLightsPage(); });
//     overlay->InitialPage().Reload();

#include <deque>
#include <memory>
#include <mutex>

#include "debug/overlay/debug_page.h"
#include "platform/base/log.h"
#include "platform/scene/component.h"

namespace NORV {
class CanvasGroup;
class RectTransform;
class ScrollView;
class Text;
}  // namespace NORV

namespace NORV::Velkor {

/// Frame times of the last few seconds, measured in real time.
class FrameRateGraph {
public:
    static constexpr size_t Capacity = 120;

    /// The one graph of the overlay.
    static FrameRateGraph& Instance();

    void AddFrame(float seconds);
    /// Oldest first.
    const std::deque<float>& Frames() const { return m_Frames; }
    /// Frames per second over the kept frames; 0 before any.
    float AverageRate() const;
    float LowestRate() const;

    /// The graph's own name.
    static constexpr char Name[] = "Frame Rate Graph";

private:
    std::deque<float> m_Frames;
};

/// Keeps the latest log lines for the console page, from any thread.
class LogConsole {
public:
    static constexpr size_t Capacity = 300;

    /// The console's one log manager.
    static LogConsole& Instance();

    std::vector<LogLine> Lines() const;
    void Clear();

    static constexpr char Name[] = "Console";

private:
    LogConsole();
    void Receive(const LogLine& line);

    mutable std::mutex m_Lock;
    std::deque<LogLine> m_Lines;
    Log::Sink m_Sink;
};

/// Joins the log console to the overlay: while open, the newest lines run along the top of the screen.
class ConsoleController : public Component {
public:
    static constexpr int ShownLines = 4;

    bool IsOpen() const { return m_IsOpen; }
    void SetOpen(bool open);

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    Ref<SceneObject> m_Strip;
    std::vector<Ref<Text>> m_Lines;
    bool m_IsOpen = false;
};

/// The device, the screen, memory and timing.
class SystemInfoPage : public DebugPage {
public:
    std::string Title() const override { return "System Info"; }

protected:
    Routine Initialize() override;
};

class FrameRateGraphPage : public DebugPage {
public:
    FrameRateGraph* graph = nullptr;

    std::string Title() const override { return FrameRateGraph::Name; }
    void BuildExtra(SceneObject& area) override;
    void Refresh() override;

protected:
    Routine Initialize() override;

private:
    std::vector<Ref<RectTransform>> m_Bars;
};

class LogConsolePage : public DebugPage {
public:
    LogConsole* console = nullptr;

    std::string Title() const override { return LogConsole::Name; }
    void BuildExtra(SceneObject& area) override;
    void Refresh() override;

protected:
    Routine Initialize() override;

private:
    std::vector<Ref<Text>> m_Rows;
    size_t m_ShownCount = static_cast<size_t>(-1);
    std::string m_ShownLast;
};

class DebugOverlay : public Component {
public:
    /// Sits over the game's screens, and under its spinner and toasts, so that what a page starts can be seen.
    static constexpr int SortingOrder = 105;
    static constexpr float SheetWidth = 860;

    /// The live overlay, or an empty reference.
    static Ref<DebugOverlay> Instance();
    /// Makes the overlay on first use, in the scene that lasts.
    static Ref<DebugOverlay> GetOrCreate();

    DebugPage& InitialPage() { return *m_Pages.front(); }
    /// The page on top.
    DebugPage& CurrentPage() { return *m_Pages.back(); }
    size_t PageDepth() const { return m_Pages.size(); }

    bool IsOpen() const { return m_IsOpen; }
    void Open();
    void Close();
    void Toggle() { IsOpen() ? Close() : Open(); }
    /// Makes the link's page, runs its set-up, and shows it on top.
    void OpenLink(const DebugItem& link);
    /// Discards the page on top and shows the one below; the initial page stays.
    void Back();
    Ref<ConsoleController> Console() const { return m_Console; }

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void OnFrame() override;

private:
    void Push(std::unique_ptr<DebugPage> page);
    void Draw();
    void DrawItem(const DebugItem& item, SceneObject& list);
    bool WasOpenGestureMade();

    std::vector<std::unique_ptr<DebugPage>> m_Pages;
    Ref<SceneObject> m_Sheet;
    Ref<SceneObject> m_List;
    Ref<SceneObject> m_Extra;
    Ref<ScrollView> m_Scroll;
    Ref<Text> m_Title;
    Ref<SceneObject> m_BackButton;
    Ref<ConsoleController> m_Console;
    std::vector<std::pair<Ref<Text>, std::function<std::string()>>> m_InfoRows;
    bool m_IsOpen = false;
    bool m_NeedsDraw = false;
    bool m_ScrollsToTop = false;
    double m_GestureStart = -1;
};

}  // namespace NORV::Velkor
