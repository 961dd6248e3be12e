#include "debug/overlay/debug_overlay.h"

#include <unistd.h>
#include <algorithm>
#include <fstream>

#include "platform/canvas/canvas.h"
#include "platform/canvas/controls.h"
#include "platform/canvas/image.h"
#include "platform/canvas/scroll_view.h"
#include "platform/canvas/text.h"
#include "platform/input/input.h"
#include "platform/phone/device.h"
#include "platform/scene/application.h"
#include "platform/scene/scene.h"
#include "platform/scene/time.h"
#include "ui/framework/kit/kit.h"

namespace NORV::Velkor {
namespace {

Ref<DebugOverlay> s_Overlay;

/// Three fingers held this long open or close the sheet on a phone.
constexpr double GestureSeconds = 0.8;
constexpr int GestureFingers = 3;
constexpr float GraphHeight = 220;
constexpr float BarWidth = 5;
/// The graph's top line, in frames per second.
constexpr float GraphTopRate = 120;
constexpr int ConsoleRows = 60;

Color LineColor(LogType type) {
    switch (type) {
        case LogType::Error:
        case LogType::Assert:
        case LogType::Exception:
            return Kit::Palette::Bad;
        case LogType::Warning:
            return Kit::Palette::Accent;
        case LogType::Log:
            break;
    }
    return Kit::Palette::Text;
}

std::string ResidentMemoryText() {
    long total = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> total >> resident;
    if (resident <= 0) return "-";
    return fmt::format("{} MB", resident * sysconf(_SC_PAGESIZE) / (1024 * 1024));
}

/// The initial page: the overlay's own links, and whatever tools add.
class OverlayHomePage : public DebugPage {
public:
    std::string Title() const override { return "Debug"; }

protected:
    Routine Initialize() override {
        AddPageLink("System Info", "settings", [] { return std::make_unique<SystemInfoPage>(); });
        Reload();
        co_return;
    }
};

}  // namespace

// The graph and the console

FrameRateGraph& FrameRateGraph::Instance() {
    static FrameRateGraph graph;
    return graph;
}

void FrameRateGraph::AddFrame(float seconds) {
    if (m_Frames.size() == Capacity) m_Frames.pop_front();
    m_Frames.push_back(seconds);
}

float FrameRateGraph::AverageRate() const {
    float total = 0;
    for (const float frame : m_Frames) total += frame;
    return total > 0 ? static_cast<float>(m_Frames.size()) / total : 0;
}

float FrameRateGraph::LowestRate() const {
    const auto longest = std::ranges::max_element(m_Frames);
    return longest == m_Frames.end() || *longest <= 0 ? 0 : 1 / *longest;
}

LogConsole& LogConsole::Instance() {
    static LogConsole console;
    return console;
}

LogConsole::LogConsole() : m_Sink([this](const LogLine& line) { Receive(line); }) {}

void LogConsole::Receive(const LogLine& line) {
    const std::scoped_lock lock(m_Lock);
    if (m_Lines.size() == Capacity) m_Lines.pop_front();
    m_Lines.push_back(line);
}

std::vector<LogLine> LogConsole::Lines() const {
    const std::scoped_lock lock(m_Lock);
    return {m_Lines.begin(), m_Lines.end()};
}

void LogConsole::Clear() {
    const std::scoped_lock lock(m_Lock);
    m_Lines.clear();
}

void ConsoleController::OnCreate() {
    Object().AddComponent<Canvas>()->SetSortingOrder(DebugOverlay::SortingOrder - 1);
    const Kit::Box strip = Kit::Box(*Object().CreateChild("ConsoleStrip")).Column(0);
    m_Strip = &strip.Object();
    strip.Pinned(Kit::Anchor::TopStart, {Kit::Space::Edge, Kit::Space::Tight}).Width(1200);
    strip.Add<CanvasGroup>()->SetBlocksRaycasts(false);
    for (int row = 0; row < ShownLines; ++row) m_Lines.push_back(strip.Caption().Shadowed());
    m_Strip->SetActive(m_IsOpen);
}

void ConsoleController::SetOpen(bool open) {
    m_IsOpen = open;
    if (m_Strip) m_Strip->SetActive(open);
}

void ConsoleController::OnFrame() {
    if (!m_IsOpen) return;
    const std::vector<LogLine> lines = LogConsole::Instance().Lines();
    for (size_t row = 0; row < m_Lines.size(); ++row) {
        const size_t back = m_Lines.size() - row;
        const bool has = lines.size() >= back;
        m_Lines[row]->SetPlainText(has ? lines[lines.size() - back].text : "");
        if (has) m_Lines[row]->SetColor(LineColor(lines[lines.size() - back].type));
    }
}

// The overlay's own pages

Routine SystemInfoPage::Initialize() {
    const Device::Description& device = Device::Info();
    AddInfo("Device", [] { return Device::Info().model; });
    AddInfo("Operating System", [] { return Device::Info().operatingSystem; });
    AddInfo("Processor", [device] { return fmt::format("{} x {}", device.processorCount, device.processorType); });
    AddInfo("System Memory", [device] { return fmt::format("{} MB", device.systemMemoryMegabytes); });
    AddInfo("Graphics", [device] { return device.graphicsDeviceName; });
    AddInfo("Screen", [] {
        const Vector2 size = Canvas::ScreenSize() * Canvas::ScaleFactor();
        return fmt::format("{:.0f} x {:.0f}", size.x, size.y);
    });
    AddInfo("Target Frame Rate", [] { return fmt::format("{}", Application::TargetFrameRate()); });
    AddInfo("Frame Rate", [] { return fmt::format("{:.0f}", FrameRateGraph::Instance().AverageRate()); });
    AddInfo("Memory In Use", [] { return ResidentMemoryText(); });
    AddInfo("Language", [device] { return device.cultureName; });
    Reload();
    co_return;
}

Routine FrameRateGraphPage::Initialize() {
    if (!graph) graph = &FrameRateGraph::Instance();
    AddInfo("Average", [this] { return fmt::format("{:.1f} FPS", graph->AverageRate()); });
    AddInfo("Lowest", [this] { return fmt::format("{:.1f} FPS", graph->LowestRate()); });
    AddInfo("Target", [] { return fmt::format("{} FPS", Application::TargetFrameRate()); });
    Reload();
    co_return;
}

void FrameRateGraphPage::BuildExtra(SceneObject& area) {
    const Kit::Box well = Kit::Box(area).Well().Height(GraphHeight + 2 * Kit::Space::Tight).Named("Graph");
    const Kit::Box bars = well.Row(1).AlignItems(Align::End).Grow().Unmirrored();
    m_Bars.clear();
    for (size_t bar = 0; bar < FrameRateGraph::Capacity; ++bar) {
        const Kit::Box piece = bars.Child("Bar").Sized(BarWidth, 1);
        piece.Add<Image>()->SetColor(Kit::Palette::Good);
        m_Bars.push_back(&piece.Rectangle());
    }
}

void FrameRateGraphPage::Refresh() {
    const std::deque<float>& frames = graph->Frames();
    for (size_t bar = 0; bar < m_Bars.size(); ++bar) {
        if (!m_Bars[bar]) continue;
        const size_t fromEnd = m_Bars.size() - bar;
        const float seconds = fromEnd <= frames.size() ? frames[frames.size() - fromEnd] : 0;
        const float rate = seconds > 0 ? 1 / seconds : 0;
        m_Bars[bar]->SetHeight(std::clamp(rate / GraphTopRate, 0.f, 1.f) * GraphHeight + 1);
        const Color color = rate >= 50 ? Kit::Palette::Good : rate >= 25 ? Kit::Palette::Accent : Kit::Palette::Bad;
        m_Bars[bar]->Object().GetComponent<Image>()->SetColor(color);
    }
}

Routine LogConsolePage::Initialize() {
    if (!console) console = &LogConsole::Instance();
    AddButton("Clear", {this, [this] { console->Clear(); }});
    const Ref<DebugOverlay> overlay = DebugOverlay::Instance();
    AddSwitch(overlay && overlay->Console() && overlay->Console()->IsOpen(), "Show On Screen",
              {this, [](bool on) {
                   if (const Ref<DebugOverlay> overlay = DebugOverlay::Instance(); overlay && overlay->Console())
                       overlay->Console()->SetOpen(on);
               }});
    Reload();
    co_return;
}

void LogConsolePage::BuildExtra(SceneObject& area) {
    const Kit::Box lines = Kit::Box(area).Well().Named("ConsoleLines").Spacing(2);
    m_Rows.clear();
    for (int row = 0; row < ConsoleRows; ++row) m_Rows.push_back(lines.Caption().Lines(0));
    m_ShownCount = static_cast<size_t>(-1);
}

void LogConsolePage::Refresh() {
    const std::vector<LogLine> lines = console->Lines();
    if (lines.size() == m_ShownCount && (lines.empty() || lines.back().text == m_ShownLast)) return;
    m_ShownCount = lines.size();
    m_ShownLast = lines.empty() ? "" : lines.back().text;
    // The newest line first, so that it is seen without scrolling.
    for (size_t row = 0; row < m_Rows.size(); ++row) {
        if (!m_Rows[row]) continue;
        const bool has = row < lines.size();
        m_Rows[row]->Object().SetActive(has);
        if (!has) continue;
        const LogLine& line = lines[lines.size() - 1 - row];
        m_Rows[row]->SetPlainText(line.text.size() > 300 ? line.text.substr(0, 300) + "…" : line.text);
        m_Rows[row]->SetColor(LineColor(line.type));
    }
}

// The overlay

Ref<DebugOverlay> DebugOverlay::Instance() {
    return s_Overlay;
}

Ref<DebugOverlay> DebugOverlay::GetOrCreate() {
    if (s_Overlay) return s_Overlay;
    const Ref<SceneObject> object = SceneObject::Create("DebugOverlay", false);
    object->MoveToScene(Scenes::Persistent());
    const Ref<DebugOverlay> overlay = object->AddComponent<DebugOverlay>();
    object->SetActive(true);
    return overlay;
}

void DebugOverlay::OnCreate() {
    if (s_Overlay) return Object().Destroy();
    s_Overlay = this;
    RectTransform::Of(Object()).Stretch();
    Object().AddComponent<Canvas>()->SetSortingOrder(SortingOrder);
    m_Console = Object().CreateChild("Console")->AddComponent<ConsoleController>();
    RectTransform::Of(m_Console->Object()).Stretch();

    m_Sheet = Object().CreateChild("DebugSheet", false);
    const Kit::Screen screen(*m_Sheet);
    screen.Scrim({this, &DebugOverlay::Close}).Named("DebugScrim");
    const auto panel = screen.Panel().Named("DebugPanel").Width(SheetWidth).AlignSelf(Align::End).Grow();
    panel.Pad(Kit::Space::Roomy).Spacing(Kit::Space::Normal);
    const Kit::Box bar = panel.Row(Kit::Space::Normal).Named("DebugTitleBar").Height(Kit::TouchTarget);
    m_BackButton = bar.IconButton("arrow_back", {this, &DebugOverlay::Back}).Named("DebugBack");
    m_Title = bar.Heading().Grow();
    bar.IconButton("close", {this, &DebugOverlay::Close}).Named("DebugClose");
    const auto scroll = panel.Scroll(Kit::Space::Tight).Named("DebugItems").Grow();
    m_Scroll = &*scroll;
    const Kit::Box content(scroll.Content());
    m_List = &content.Column(Kit::Space::Tight).Named("Items").Object();
    m_Extra = &content.Column(Kit::Space::Tight).Named("Extra").Object();

    Push(std::make_unique<OverlayHomePage>());
}

void DebugOverlay::OnDestroy() {
    m_Pages.clear();
    if (s_Overlay == this) s_Overlay = {};
}

bool DebugOverlay::WasOpenGestureMade() {
    if (Input::WasPressed(Key::Backquote)) return true;
    const auto touches = Input::Touches();
    const auto held = std::ranges::count_if(touches, [](const Touch& touch) { return touch.IsDown(); });
    if (held < GestureFingers) {
        m_GestureStart = -1;
        return false;
    }
    if (m_GestureStart < 0) m_GestureStart = Time::UnscaledNow();
    if (Time::UnscaledNow() - m_GestureStart < GestureSeconds) return false;
    m_GestureStart = Time::UnscaledNow() + 1e9;  // once for each hold
    return true;
}

void DebugOverlay::OnFrame() {
    FrameRateGraph::Instance().AddFrame(Time::UnscaledDelta());
    if (WasOpenGestureMade()) Toggle();
    if (!m_IsOpen) return;
    if (std::exchange(m_NeedsDraw, false)) Draw();
    for (const auto& [text, read] : m_InfoRows) {
        if (text) text->SetPlainText(read());
    }
    CurrentPage().Refresh();
}

void DebugOverlay::Open() {
    m_IsOpen = true;
    m_Sheet->SetActive(true);
    Draw();
}

void DebugOverlay::Close() {
    m_IsOpen = false;
    m_Sheet->SetActive(false);
}

void DebugOverlay::Push(std::unique_ptr<DebugPage> page) {
    m_ScrollsToTop = true;
    DebugPage& pushed = *page;
    m_Pages.push_back(std::move(page));
    pushed.onReload = [this, page = &pushed] {
        if (!m_Pages.empty() && m_Pages.back().get() == page) m_NeedsDraw = true;
    };
    StartTask(&pushed, pushed.Initialize());
    m_NeedsDraw = true;
}

void DebugOverlay::OpenLink(const DebugItem& link) {
    if (!link.makePage) return;
    std::unique_ptr<DebugPage> page = link.makePage();
    if (!page) return;
    DebugPage& made = *page;
    const auto onLoaded = link.onPageLoaded;
    Push(std::move(page));
    if (onLoaded) onLoaded(made);
    if (m_IsOpen) Draw();
}

void DebugOverlay::Back() {
    if (m_Pages.size() <= 1) return Close();
    m_Pages.pop_back();
    m_ScrollsToTop = true;
    Draw();
}

void DebugOverlay::Draw() {
    m_NeedsDraw = false;
    m_InfoRows.clear();
    for (const Ref<SceneObject>& child : m_List->Children()) child->DestroyNow();
    for (const Ref<SceneObject>& child : m_Extra->Children()) child->DestroyNow();
    DebugPage& page = CurrentPage();
    m_Title->SetPlainText(page.Title());
    m_BackButton->SetActive(m_Pages.size() > 1);
    for (const DebugItem* item : page.Items()) DrawItem(*item, *m_List);
    page.BuildExtra(*m_Extra);
    if (std::exchange(m_ScrollsToTop, false)) {
        m_Scroll->StopMovement();
        m_Scroll->SetOffset({});
    }
}

void DebugOverlay::DrawItem(const DebugItem& item, SceneObject& list) {
    const Kit::Box rows(list);
    DebugPage* page = &CurrentPage();
    const int id = item.id;
    switch (item.kind) {
        case DebugItem::Kind::Button: {
            const auto button = rows.Button("", {page, [page, id] { page->Press(id); }});
            button->label->SetPlainText(item.label);
            break;
        }
        case DebugItem::Kind::PageLink: {
            const std::string icon = item.icon.empty() ? "chevron_right" : item.icon;
            const auto link = rows.MenuRow(icon, "", {this, [this, page, id] {
                                                          if (const DebugItem* found = page->FindItem(id))
                                                              OpenLink(*found);
                                                      }});
            link->label->SetPlainText(item.label);
            break;
        }
        case DebugItem::Kind::Switch: {
            const auto row = rows.SettingRow("");
            row->SetPlainText(item.label);
            const auto toggle = row.Switch();
            toggle->SetIsOnWithoutNotify(item.isOn);
            toggle->onValueChanged.Add(page, [page, id](bool on) { page->Change(id, on ? 1.f : 0.f); });
            break;
        }
        case DebugItem::Kind::Slider: {
            const Kit::Box column = rows.Column(0);
            const auto row = column.SettingRow("");
            row->SetPlainText(item.label);
            const Ref<Text> value = row.Strong();
            value->SetPlainText(SliderValueText(item));
            const auto slider = column.Slider(item.min, item.max);
            slider->SetValueWithoutNotify(item.value);
            slider->onValueChanged.Add(page, [page, id, value](float changed) {
                page->Change(id, changed);
                if (const DebugItem* found = page->FindItem(id); found && value)
                    value->SetPlainText(SliderValueText(*found));
            });
            break;
        }
        case DebugItem::Kind::Picker: {
            const auto row = rows.SettingRow("");
            row->SetPlainText(item.label);
            const auto dropdown = row.Dropdown().Width(360);
            dropdown->SetOptions(item.options);
            dropdown->SetValueWithoutNotify(item.activeIndex);
            dropdown->onValueChanged.Add(page, [page, id](int index) { page->Change(id, static_cast<float>(index)); });
            break;
        }
        case DebugItem::Kind::Info: {
            const Kit::Box row = rows.Row().MinHeight(56);
            row.Label().Literal(item.label).Tinted(Kit::Palette::Muted).Grow();
            const Ref<Text> value = row.Strong().MaxWidth(480);
            if (item.readValue) {
                value->SetPlainText(item.readValue());
                m_InfoRows.emplace_back(value, item.readValue);
            }
            break;
        }
    }
}

}  // namespace NORV::Velkor
