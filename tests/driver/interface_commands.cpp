// Touching, typing and reading the screen.
#include <fmt/ranges.h>

#include <random>

#include "driver/interface_inspector.h"
#include "platform/canvas/controls.h"
#include "platform/input/input.h"
#include "platform/phone/system_sheet.h"
#include "platform/render/window.h"
#include "platform/scene/scene.h"
#include "probes/probes.h"
#include "ui/shell/message_views.h"
#include "ui/shell/startup_views.h"

namespace NORV::Testing {
namespace {

/// Game seconds that a target may take to appear, come to rest and be uncovered, as it does while a screen slides in.
constexpr double PatienceSeconds = 5;
// Game seconds after which Locate accepts a target that still moves. ExpectSettled gives the
// layout the same span to come right.
constexpr double SettlingSeconds = 1.5;
// A drag is spread over this many frames, 0.2 s on a held clock.
constexpr int DragFrames = 12;

// A pointer that is down. The position follows each move, so that the finger is lifted where its
// last slide ended.
struct Finger {
    int id = 0;
    Vector2 position;
};

// Turns targets into injected pointer events and plays frames after each, so that the game has
// stepped before the next event. Fingers that stay down are kept between script lines.
class Hand {
public:
    explicit Hand(Driver& driver) : m_Driver(driver) {}

    void Tap(const Word& target) { TapAt(Locate(target)); }
    // The right side runs first, so a target that cannot be located leaves no entry behind, and
    // Press does not see a half-made finger when it picks an id.
    void Hold(const Word& target) { m_Held[target.text] = Press(Locate(target)); }

    void Release(const Word& target) {
        // Found by the words used to hold it, not by looking at the screen, so the target may have
        // moved or gone since. Taking the entry out first frees the finger's id even if a frame
        // played by Lift fails.
        const auto held = m_Held.extract(target.text);
        if (!held) throw ScenarioFailure("that is not being held");
        Lift(held.mapped());
    }

    /// A finger that holds the target moves and stays down.
    void Drag(const Word& target, Vector2 distance) {
        // Slide changes the stored finger itself, so a second drag goes on from where the first
        // ended: 100 and then 50 to the right leave it 150 from where it was pressed.
        if (const auto held = m_Held.find(target.text); held != m_Held.end()) return Slide(held->second, distance);
        DragFrom(Locate(target), distance);
    }

    void TapAt(Vector2 point) { Lift(Press(point)); }

    void DragFrom(Vector2 point, Vector2 distance) {
        Finger finger = Press(point);
        Slide(finger, distance);
        Lift(finger);
    }

    void ChangeKey(Key key, bool isDown) {
        Input::Inject::KeyChange(key, isDown);
        m_Driver.Step();
    }

private:
    /// What lies over the middle of the object, if anything does.
    static Ref<SceneObject> CoverOf(SceneObject& object) {
        return Pointers::Hit(RectTransform::Of(object).WorldRect().Center());
    }

    /// A request's spinner or the loading screen, which a held clock would have waited out: the time that it takes
    /// in real time on a busy machine is the work's, not the target's, and counts as any other wait does.
    static bool IsWorkUnderWay(const Ref<SceneObject>& cover) {
        // The hit may be a part inside the view, so its parents are searched too. No cover means
        // no work.
        return cover && (cover->GetComponentInParent<Velkor::ProcessingView>() ||
                         cover->GetComponentInParent<Velkor::SceneLoaderView>());
    }

    // Looks once a frame until a candidate has a point to touch that moved less than 1 since the
    // look before. A target at rest therefore costs at least one frame.
    Vector2 Locate(const Word& target) {
        std::optional<Vector2> previous;
        std::vector<Ref<SceneObject>> candidates;
        // Counted in game seconds; starting half a frame back keeps the count of a held clock's frames exact.
        double start = m_Driver.PlayedSeconds() - Driver::FrameLength / 2;
        // Stays put while start is moved on after each wait for work, so it bounds all those waits
        // together.
        const double firstLook = start;
        const auto waited = [&] { return m_Driver.PlayedSeconds() - start; };
        // On a held clock look n, from 0, comes at n/60 + 1/120 s, so the 5 seconds allow exactly
        // 300 looks.
        for (int look = 0; waited() < PatienceSeconds; ++look, m_Driver.Step()) {
            candidates = Interface::Find(target);
            std::optional<Vector2> point;
            for (const Ref<SceneObject>& candidate : candidates) {
                // The first candidate with a point wins; later ones do not replace it.
                if (!point) point = Interface::PointToTouch(*candidate);
            }
            // Work that comes back time and again is waited out for no longer than one wait in all.
            if (!point && !candidates.empty() && candidates.front() && IsWorkUnderWay(CoverOf(*candidates.front())) &&
                m_Driver.PlayedSeconds() - firstLook < Driver::WaitLimitSeconds) {
                const Ref<SceneObject> covered = candidates.front();
                // An emptied Ref also ends the wait, since nothing is left to be covered.
                m_Driver.WaitUntil([&] { return !covered || !IsWorkUnderWay(CoverOf(*covered)); },
                                   "the work under way over it to end");
                // The patience starts afresh once the work is over. The old point is dropped, as
                // it was not taken one frame ago. The loop still plays a frame before it looks
                // again.
                start = m_Driver.PlayedSeconds() - Driver::FrameLength / 2;
                previous.reset();
                continue;
            }
            // A target that never rests is taken anyway after SettlingSeconds, on a held clock at
            // the 91st look, wherever it is then.
            if (point && ((previous && Distance(*point, *previous) < 1) || waited() >= SettlingSeconds)) return *point;
            // Candidates take turns, one a look, because the first may not be the one that can be
            // revealed. With three of them the order is 0, 1, 2, 0.
            if (!point && !candidates.empty()) Interface::Reveal(*candidates[look % candidates.size()]);
            previous = point;
        }
        // The list is from the last look, and a frame has been played since, so its first Ref may
        // have become empty.
        if (candidates.empty() || !candidates.front()) throw ScenarioFailure("nothing of that name or text is showing");
        const Ref<SceneObject> cover = CoverOf(*candidates.front());
        throw ScenarioFailure(cover ? "it is covered by " + cover->Path() : "it takes no touches");
    }

    Finger Press(Vector2 point) {
        // Takes the lowest free id from the mouse's upwards, so that a tap does not disturb a held
        // finger. With one target held under MouseTouchId, the next press uses the id after it.
        Finger finger{Input::MouseTouchId, point};
        while (std::ranges::any_of(m_Held, [&](const auto& held) { return held.second.id == finger.id; })) ++finger.id;
        Input::Inject::PointerDown(finger.id, point);
        m_Driver.Step(2);
        return finger;
    }

    void Slide(Finger& finger, Vector2 distance) {
        const Vector2 start = finger.position;
        for (int frame = 1; frame <= DragFrames; ++frame) {
            // Measured from the start rather than added up, so rounding does not build up and the
            // last frame, 12/12, lands on the full distance. A drag of 120 moves 10 a frame.
            finger.position = start + distance * (static_cast<float>(frame) / DragFrames);
            Input::Inject::PointerMove(finger.id, finger.position);
            m_Driver.Step();
        }
    }

    void Lift(const Finger& finger) {
        Input::Inject::PointerUp(finger.id, finger.position);
        m_Driver.Step();
    }

    Driver& m_Driver;
    // Keyed by the target's text, so a later drag or release must name it in the same words as
    // hold did.
    std::map<std::string, Finger> m_Held;
};

void PressKey(Hand& hand, const Words& words) {
    const std::optional<Key> key = ParseKey(words.Text(0));
    if (!key) throw ScenarioFailure("there is no such key");
    const std::string change = words.Count() > 1 ? words.Text(1) : "";
    if (change != "" && change != "down" && change != "up") throw ScenarioFailure("write down, up or nothing");
    // Without a second word both lines run, a press and a release one frame apart. After "down"
    // the key stays down until a line with "up".
    if (change != "up") hand.ChangeKey(*key, true);
    if (change != "down") hand.ChangeKey(*key, false);
}

/// What is sliding in may lie off the screen or over another control for a moment.
void ExpectSettled(Driver& driver, std::vector<std::string> (*find)()) {
    constexpr int FramesBetweenLooks = 15;
    std::vector<std::string> faults;
    // Rounded, because the division may come out a hair under 90 and a plain cast would then drop
    // a frame.
    const int settlingFrames = static_cast<int>(std::lround(SettlingSeconds / Driver::FrameLength));
    // Looks at frames 0, 15 and so on to 90, seven in all, and passes at the first without faults.
    // Only the faults of the last look are reported.
    for (int frame = 0; frame <= settlingFrames; frame += FramesBetweenLooks) {
        faults = find();
        if (faults.empty()) return;
        driver.Step(FramesBetweenLooks);
    }
    throw ScenarioFailure(fmt::format("{}", fmt::join(faults, "\n       ")));
}

void Dump(const Driver& driver) {
    Driver::Value probes = driver.ReadAllProbes(), controls = Driver::Value::array();
    for (const Ref<Selectable>& control : Interface::TouchableControls()) {
        controls.push_back(control->Object().Name() + (control->CanBeUsed() ? "" : " (disabled)"));
    }
    // ReadAllProbes leaves out probes that are null, so the views may be absent and then become an
    // empty list. They are erased below so as not to appear twice.
    const Driver::Value views = probes.value("views", Driver::Value::array());
    probes.erase("views");
    const Driver::Value all{
        {"views", views}, {"texts", Interface::VisibleTexts()}, {"controls", controls}, {"probes", probes}};
    // Printed on one line. Bytes that are not valid UTF-8 are replaced, where the default would
    // throw and lose the whole dump.
    fmt::print("{}\n", all.dump(-1, ' ', false, Driver::Value::error_handler_t::replace));
}

// Plays at random from a seed. The same seed gives the same draws, but the same run only if the
// game shows the same controls at each act.
class Monkey {
public:
    Monkey(Driver& driver, Hand& hand, unsigned seed) : m_Driver(driver), m_Hand(hand), m_Random(seed) {}

    void Act() {
        // A spinner behind one of the phone's own sheets, such as an ad, is waiting for the player.
        m_Driver.WaitUntil([] { return !Interface::ShowsSpinner() || Scenes::FindFirst<SystemSheet>(); },
                           "a spinner to go");
        std::vector<Ref<Selectable>> controls;
        // The condition fills the list, and no frame is played between its success and the choice
        // below, so the list is current and not empty.
        m_Driver.WaitUntil([&] { return !(controls = Interface::TouchableControls()).empty(); },
                           "input to be unblocked");

        // Of ten draws, 0 to 5 tap a control, 6 taps any point, 7 and 8 drag, and 9 presses a key.
        const size_t choice = Below(10);
        // Each act is logged, so that the end of a failed run's log tells what led to it.
        if (choice < 6) {
            SceneObject& control = controls[Below(controls.size())]->Object();
            Log::Info("[Monkey] tap {}", control.Path());
            // AnyPoint is evaluated even when the control has a point, so each such tap uses up
            // the same number of draws.
            m_Hand.TapAt(Interface::PointToTouch(control).value_or(AnyPoint()));
        } else if (choice < 7) {
            const Vector2 point = AnyPoint();
            Log::Info("[Monkey] tap at {} {}", point.x, point.y);
            m_Hand.TapAt(point);
        } else if (choice < 9) {
            // Half the way to a second point on the screen, so the drag also ends on the screen.
            const Vector2 start = AnyPoint(), distance = (AnyPoint() - start) / 2.0f;
            Log::Info("[Monkey] drag from {} {} by {} {}", start.x, start.y, distance.x, distance.y);
            m_Hand.DragFrom(start, distance);
        } else {
            PressAnyKey();
        }
        m_Driver.Step(static_cast<int>(Below(20)));
    }

private:
    // The limit must not be zero. A plain remainder is used because the standard fixes mt19937's
    // numbers but not what its distributions make of them.
    size_t Below(size_t limit) { return m_Random() % limit; }
    // Braces fix the order of the two draws, x before y.
    Vector2 AnyPoint() { return {Below(Screen::Width()), Below(Screen::Height())}; }

    void PressAnyKey() {
        static constexpr std::array<std::pair<Key, std::string_view>, 8> Keys{{{Key::Up, "Up"},
                                                                               {Key::Down, "Down"},
                                                                               {Key::Left, "Left"},
                                                                               {Key::Right, "Right"},
                                                                               {Key::Space, "Space"},
                                                                               {Key::Enter, "Enter"},
                                                                               {Key::Escape, "Escape"},
                                                                               {Key::Backspace, "Backspace"}}};
        const auto [key, name] = Keys[Below(Keys.size())];
        // Either Latin text with a space and angle brackets, or Arabic, which runs from right to
        // left.
        const char* const text = Below(2) == 0 ? "a1 <b>" : "مرحبا";
        Log::Info("[Monkey] key {} after typing \"{}\"", name, text);
        // Sent whether or not a text field has the focus, unlike the type command.
        Input::Inject::Text(text);
        m_Hand.ChangeKey(key, true);
        m_Driver.Step(static_cast<int>(Below(30)));
        m_Hand.ChangeKey(key, false);
    }

    Driver& m_Driver;
    Hand& m_Hand;
    std::mt19937 m_Random;
};

}  // namespace

void AddInterfaceCommands(Driver& driver) {
    // One hand shared by all these commands, so that a finger put down by one line can be moved or
    // lifted by a later one.
    const auto hand = std::make_shared<Hand>(driver);
    driver.AddCommand("tap", [hand](const Words& words) { hand->Tap(words.At(0)); });
    driver.AddCommand("hold", [hand](const Words& words) { hand->Hold(words.At(0)); });
    driver.AddCommand("release", [hand](const Words& words) { hand->Release(words.At(0)); });
    driver.AddCommand("drag",
                      [hand](const Words& words) { hand->Drag(words.At(0), {words.Number(1), words.Number(2)}); });
    driver.AddCommand("key", [hand](const Words& words) { PressKey(*hand, words); });
    driver.AddCommand("type", [&driver](const Words& words) {
        if (!Input::IsTextEntryActive()) throw ScenarioFailure("no text field has the focus");
        Input::Inject::Text(words.Text(0));
        driver.Step();
    });

    driver.AddCommand("wait text", [&driver](const Words& words) {
        driver.WaitUntil([&] { return Interface::Shows(words.Text(0)); }, "that text");
    });
    // Being found is enough: the target may still be moving or covered. A tap waits for the rest
    // itself.
    driver.AddCommand("wait shown", [&driver](const Words& words) {
        driver.WaitUntil([&] { return !Interface::Find(words.At(0)).empty(); }, "that to show");
    });
    // Passes at once if the target has not appeared yet.
    driver.AddCommand("wait hidden", [&driver](const Words& words) {
        driver.WaitUntil([&] { return Interface::Find(words.At(0)).empty(); }, "that to go");
    });
    driver.AddCommand("expect fits", [&driver](const Words&) { ExpectSettled(driver, Interface::Misfits); });
    driver.AddCommand("expect clear", [&driver](const Words&) { ExpectSettled(driver, Interface::CoveredControls); });
    driver.AddCommand("dump", [&driver](const Words&) { Dump(driver); });
    driver.AddCommand("monkey", [&driver, hand](const Words& words) {
        // "monkey 200 7" plays 200 acts from seed 7. The generator is made anew for each line, and
        // a missing seed fails before the first act.
        Monkey monkey(driver, *hand, static_cast<unsigned>(words.Number(1)));
        for (int step = 0; step < words.Number(0); ++step) monkey.Act();
    });
}

}  // namespace NORV::Testing
