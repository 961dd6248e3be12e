/*
 * Reads the canvases as a player would see and touch them, and gives test scripts texts, objects,
 * touch points and lists of layout faults. Everything starts from CanvasWalk::Collect, which lists
 * the graphics back to front; Showing drops those that can't be seen, and Texts narrows that to
 * readable text. Each call walks the canvases afresh and keeps nothing, so a result describes the
 * moment of the call. The order of the walk matters throughout: touches search it from the end,
 * and the check for covered controls compares positions in it.
 */
#include "driver/interface_inspector.h"

#include <algorithm>

#include "platform/canvas/canvas.h"
#include "platform/canvas/canvas_walk.h"
#include "platform/canvas/controls.h"
#include "platform/canvas/image.h"
#include "platform/canvas/layout.h"
#include "platform/canvas/scroll_view.h"
#include "platform/canvas/text.h"
#include "platform/localization/localization.h"
#include "ui/framework/kit/widgets.h"
#include "ui/framework/views/base_view.h"

namespace NORV::Testing::Interface {
namespace {

constexpr float FaintestAlpha = 0.05f;
/// In canvas units and in pixels.
constexpr float Tolerance = 2;

// Whether graphics wholly outside their clip are left out or kept, such as rows scrolled out of a
// list.
enum class Clipped { Skip, Include };

std::vector<PlacedGraphic> Showing(Clipped clipped = Clipped::Skip) {
    std::vector<PlacedGraphic> graphics;
    CanvasWalk::Collect(graphics);
    std::erase_if(graphics, [clipped](const PlacedGraphic& placed) {
        // A transform without an inverse, as with a scale of zero, flattens the graphic to
        // nothing.
        if (placed.state.alpha < FaintestAlpha || !placed.state.toScreen.Inverted()) return true;
        return clipped == Clipped::Skip && !placed.ScreenRect().Overlaps(placed.state.clip);
    });
    return graphics;
}

// Icons are a kind of Text and have to be ruled out by type. The text's own alpha is checked
// besides the alpha the walk gives.
std::vector<Text*> Texts(Clipped clipped = Clipped::Skip) {
    std::vector<Text*> texts;
    for (const PlacedGraphic& placed : Showing(clipped)) {
        auto* text = dynamic_cast<Text*>(placed.graphic);
        if (text && !dynamic_cast<Icon*>(text) && text->CharacterCount() > 0 && text->Alpha() >= FaintestAlpha) {
            texts.push_back(text);
        }
    }
    return texts;
}

template <class T>
std::vector<Ref<T>> AllActive() {
    std::vector<Ref<T>> all;
    for (const Canvas* canvas : Canvas::Roots())
        std::ranges::copy(canvas->GetComponentsInChildren<T>(), std::back_inserter(all));
    return all;
}

// The last part of the path must be the object's own name; each earlier part may match any
// ancestor further up, with gaps between them. "Dialog/Buy" finds a Buy inside a Row inside a
// Dialog.
bool HasName(const SceneObject& object, std::string_view path) {
    const size_t slash = path.rfind('/');
    // Without a slash, npos + 1 wraps round to 0 and the whole path is compared.
    if (object.Name() != path.substr(slash + 1)) return false;
    if (slash == std::string_view::npos) return true;
    // A matching ancestor whose own ancestors don't fit doesn't end the search, since a higher one
    // of the same name may fit.
    for (Ref<SceneObject> above = object.Parent(); above; above = above->Parent()) {
        if (HasName(*above, path.substr(0, slash))) return true;
    }
    return false;
}

// Tries a few spots on the visible part of the object and returns the first at which the topmost
// graphic hit belongs to it. Empty when the object is off the screen or something else takes the
// touch at every spot.
std::optional<Vector2> PointToTouch(SceneObject& object, const std::vector<PlacedGraphic>& graphics) {
    // The screen size is in canvas units; the scale factor turns it into the pixels of the world
    // rectangles.
    const Rect onScreen = Rect::FromCorners({}, Canvas::ScreenSize() * Canvas::ScaleFactor());
    const Rect whole = RectTransform::Of(object).WorldRect();
    const Rect rect = Rect::FromCorners(glm::max(whole.Min(), onScreen.Min()), glm::min(whole.Max(), onScreen.Max()));
    if (rect.width <= 0 || rect.height <= 0) return {};

    const Ref<PressHandler> control = object.GetComponentInParent<PressHandler>();
    // Shares of the visible rectangle, the centre first; the others serve when something lies over
    // the middle. With a corner at (100, 200) and a size of 300 by 100, the spot (0.2, 0.5) is the
    // point (160, 250).
    for (const Vector2& spot :
         {Vector2(0.5f, 0.5f), {0.5f, 0.8f}, {0.2f, 0.5f}, {0.8f, 0.5f}, {0.5f, 0.2f}, {0.03f, 0.5f}}) {
        const Vector2 point = rect.Min() + rect.Size() * spot;
        // The graphics run back to front, so searching from the end finds the topmost hit.
        const auto hit = std::find_if(graphics.rbegin(), graphics.rend(),
                                      [point](const PlacedGraphic& placed) { return placed.IsHitAt(point); });
        if (hit == graphics.rend()) continue;
        SceneObject& touched = hit->graphic->Object();
        const bool sharesControl = control && touched.GetComponentInParent<PressHandler>() == control;
        // A touch counts if it lands on a part of the object, or on another part of the same
        // control, as when a button's background takes the touch for its label. An object without
        // a control may also be reached through an ancestor drawn behind it.
        if (touched.IsChildOf(&object) || sharesControl || (!control && object.IsChildOf(&touched))) return point;
    }
    return {};
}

// Parts under a mask may run past the edge, since scrolling brings them in, and so may anything as
// large as the screen, such as a backdrop with a bleed. Otherwise more than Tolerance beyond any
// edge counts: a left edge at -1 passes, one at -10 does not.
bool IsOffScreen(const PlacedGraphic& placed) {
    const Vector2 screen = Canvas::ScreenSize() * Canvas::ScaleFactor();
    const Rect rect = placed.ScreenRect();
    const bool isMasked = static_cast<bool>(placed.graphic->GetComponentInParent<RectMask>());
    const bool coversScreen = rect.width >= screen.x - Tolerance && rect.height >= screen.y - Tolerance;
    return !isMasked && !coversScreen &&
           (std::min(rect.x, rect.y) < -Tolerance || glm::any(glm::greaterThan(rect.Max(), screen + Tolerance)));
}

/// A cover at least this opaque hides what lies beneath it; a scrim does not.
constexpr float OpaqueAlpha = 0.95f;
/// Overlaps thinner than this, in pixels, are edges that touch.
constexpr float SmallestOverlap = 6;
constexpr int SamplesAcross = 5;

/// The outermost view, so that a screen's own parts count as the screen.
const BaseView* OutermostView(const SceneObject& object) {
    const BaseView* outermost = nullptr;
    for (Ref<BaseView> view = object.GetComponentInParent<BaseView>(); view;
         view = view->Object().Parent() ? view->Object().Parent()->GetComponentInParent<BaseView>() : nullptr) {
        outermost = view.Get();
    }
    return outermost;
}

// Asks whether the graphic covers the point, not whether it takes touches there. The clip is
// tested in screen space, the shape in the graphic's own space.
bool Draws(const PlacedGraphic& placed, Vector2 point) {
    if (!placed.state.ClipContains(point)) return false;
    const auto toLocal = placed.state.toScreen.Inverted();
    return toLocal && placed.graphic->Covers(toLocal->Point(point), placed.state.rect);
}

bool IsOpaque(const PlacedGraphic& placed) {
    return dynamic_cast<const Image*>(placed.graphic) && placed.state.alpha * placed.graphic->Alpha() >= OpaqueAlpha;
}

// A control with the graphics that belong to it. The indices hold only for the vector given to
// PlacedControls, and the pointers own nothing.
struct PlacedControl {
    Selectable* control = nullptr;
    const BaseView* view = nullptr;
    /// Into the graphics, back to front.
    std::vector<size_t> graphics;
};

// Groups the graphics by their nearest control. Each list of indices is ascending and has at least
// one entry, so front() is the backmost graphic and back() the topmost.
std::vector<PlacedControl> PlacedControls(const std::vector<PlacedGraphic>& graphics) {
    std::vector<PlacedControl> controls;
    std::map<const Selectable*, size_t> index;
    for (size_t i = 0; i < graphics.size(); ++i) {
        const Ref<Selectable> control = graphics[i].graphic->GetComponentInParent<Selectable>();
        if (!control) continue;
        // The size before the push is the new control's position; a control already known keeps
        // its old one.
        const auto [at, isNew] = index.try_emplace(control.Get(), controls.size());
        if (isNew) controls.push_back({control.Get(), OutermostView(control->Object()), {}});
        controls[at->second].graphics.push_back(i);
    }
    // Erasing has to wait until the loop is over, because index holds positions in controls. After
    // it every view is non-null, which Describe relies on.
    std::erase_if(controls, [](const PlacedControl& placed) { return !placed.view; });
    return controls;
}

/// Whether the lower control still shows at the point, beneath the upper one: nothing opaque lies between them there.
bool ShowsThrough(const std::vector<PlacedGraphic>& graphics, const PlacedControl& lower, const PlacedControl& upper,
                  Vector2 point) {
    const auto drawn = std::ranges::find_if(lower.graphics, [&](size_t i) { return Draws(graphics[i], point); });
    if (drawn == lower.graphics.end()) return false;
    // Climbs from the lower control's graphic towards the front until it meets the upper control
    // or something opaque.
    for (size_t i = *drawn + 1; i < graphics.size(); ++i) {
        if (!Draws(graphics[i], point)) continue;
        // This comes before the test for opacity: an opaque graphic of the upper control is the
        // cover being looked for, not something that hides the lower one from it.
        if (std::ranges::find(upper.graphics, i) != upper.graphics.end()) return true;
        if (IsOpaque(graphics[i])) return false;
    }
    return false;
}

/// Whether a text reads as a string with blanks ("{0}") where anything at all was filled in.
bool FillsIn(const std::string& text, const std::string& string) {
    // The fixed pieces around the blanks. "Level {0} of {1}" gives "Level ", " of " and an empty
    // last piece.
    std::vector<std::string> pieces(1);
    for (size_t at = 0; at < string.size(); ++at) {
        // Only digits between braces make a blank; "{}" and "{name}" stay ordinary characters.
        const size_t close = string[at] == '{' ? string.find('}', at) : std::string::npos;
        const bool blank =
            close != std::string::npos && close > at + 1 &&
            std::all_of(string.begin() + at + 1, string.begin() + close, [](char c) { return c >= '0' && c <= '9'; });
        if (blank) {
            pieces.emplace_back();
            at = close;
        } else {
            pieces.back() += string[at];
        }
    }
    // A string without blanks is refused here, as Shows compares whole strings itself.
    if (pieces.size() < 2 || !text.starts_with(pieces.front()) || !text.ends_with(pieces.back())) return false;
    size_t from = pieces.front().size();
    const size_t last = text.size() - pieces.back().size();
    for (size_t piece = 1; piece + 1 < pieces.size(); ++piece) {
        // Searching from one past the last piece leaves at least one character for each blank. In
        // "Level 3 of 10", from is 6, " of " is found at 7, and from becomes 11.
        const size_t found = text.find(pieces[piece], from + 1);
        if (found == std::string::npos) return false;
        from = found + pieces[piece].size();
    }
    // The last blank needs a character too: 11 < 13 passes, while "Level " against "Level {0}"
    // gives 6 < 6 and fails. This also refuses a text whose first and last pieces would overlap.
    return from < last;
}

std::string Describe(const PlacedControl& placed) {
    return fmt::format("{} of {}", placed.control->Object().Path(), placed.view->GetType().Name());
}

}  // namespace

std::vector<std::string> VisibleTexts() {
    std::vector<std::string> shown;
    for (Text* text : Texts()) shown.push_back(text->ShownText());
    return shown;
}

bool Shows(const std::string& text) {
    const std::optional<std::string> translated = Localization::Find(text);
    return std::ranges::any_of(Texts(), [&](Text* shown) {
        // An empty translation equals no text, so words that are no key can match only through the
        // last test, which accepts a part of the shown text.
        return shown->GetText() == translated || (translated && FillsIn(shown->GetText(), *translated)) ||
               shown->ShownText().find(text) != std::string::npos;
    });
}

bool ShowsSpinner() {
    return std::ranges::any_of(Showing(), [](const PlacedGraphic& placed) {
        return placed.graphic->Object().Name() == "Spinner" && placed.graphic->GetComponent<Velkor::Kit::Spin>();
    });
}

std::vector<Ref<SceneObject>> Find(const Word& word) {
    std::vector<Ref<SceneObject>> found;
    for (const Ref<RectTransform>& rectangle : AllActive<RectTransform>()) {
        if (HasName(rectangle->Object(), word.text)) found.push_back(rectangle->ObjectRef());
    }
    if (word.isQuoted) {
        const std::optional<std::string> translated = Localization::Find(word.text);
        // Clipped texts are included so that a row scrolled out of sight can be found and then
        // revealed.
        for (Text* text : Texts(Clipped::Include)) {
            if (text->ShownText() == word.text || text->GetText() == translated) found.push_back(text->ObjectRef());
        }
    }
    // Turns the walk's order into topmost first, and puts matches by text ahead of matches by
    // name. The partition below then moves objects within a press handler to the front and keeps
    // this order inside both groups.
    std::ranges::reverse(found);
    // A title may say the same as its button.
    std::ranges::stable_partition(found, [](const Ref<SceneObject>& object) {
        return static_cast<bool>(object->GetComponentInParent<PressHandler>());
    });
    return found;
}

// Uses the unfiltered walk, so a graphic too faint for Showing still counts if it is hit.
std::optional<Vector2> PointToTouch(SceneObject& object) {
    std::vector<PlacedGraphic> graphics;
    CanvasWalk::Collect(graphics);
    return PointToTouch(object, graphics);
}

// Works outwards from the nearest scroll view, so nested ones each bring the object into view.
// Paged views are left as they are.
void Reveal(SceneObject& object) {
    for (Ref<SceneObject> above = object.Parent(); above; above = above->Parent()) {
        const auto view = above->GetComponent<ScrollView>();
        if (view && !view.As<PagedScrollView>()) view->Reveal(RectTransform::Of(object));
    }
}

std::vector<Ref<Selectable>> TouchableControls() {
    std::vector<PlacedGraphic> graphics;
    CanvasWalk::Collect(graphics);
    std::vector<Ref<Selectable>> controls = AllActive<Selectable>();
    // All controls are tested against one walk rather than one each.
    std::erase_if(controls, [&](const Ref<Selectable>& control) { return !PointToTouch(control->Object(), graphics); });
    return controls;
}

std::vector<std::string> Misfits() {
    std::vector<std::string> misfits;
    for (Text* text : Texts(Clipped::Include)) {
        // A plain text directly inside a mask is taken for the content of an input field, which
        // may run longer than its box.
        const bool isBeingEdited = text->Object().Parent()->GetComponent<RectMask>() && !text->Style().richText;
        if (!text->Overflows() || isBeingEdited) continue;
        misfits.push_back(fmt::format("\"{}\" overflows {}", text->ShownText(), text->Object().Path()));
    }
    std::set<const SceneObject*> seen;
    for (const PlacedGraphic& placed : Showing()) {
        if (placed.graphic->GetComponent<Selectable>() && IsOffScreen(placed)) {
            misfits.push_back(placed.graphic->Object().Path() + " lies off the screen");
        }
        // Climbs to the root but stops at the first object already seen, whose ancestors have been
        // visited too. Each layout is therefore reported at most once.
        for (auto object = placed.graphic->ObjectRef(); object && seen.insert(object.Get()).second;
             object = object->Parent()) {
            const auto layout = object->GetComponent<Layout>();
            if (!layout || layout->Overflow() <= Tolerance) continue;
            misfits.push_back(
                fmt::format("{} is too small for its children, by {:.0f}", object->Path(), layout->Overflow()));
        }
    }
    return misfits;
}

// Compares each pair of controls from different outermost views, and samples the area they share
// for a point where both can be seen.
std::vector<std::string> CoveredControls() {
    std::vector<PlacedGraphic> graphics = Showing();
    const std::vector<PlacedControl> controls = PlacedControls(graphics);
    std::vector<std::string> covers;
    for (const PlacedControl& upper : controls) {
        for (const PlacedControl& lower : controls) {
            if (upper.view == lower.view || !lower.control->CanBeUsed()) continue;
            // The upper one is drawn after the lower one's first graphic.
            if (upper.graphics.back() < lower.graphics.front()) continue;
            const Rect over = RectTransform::Of(upper.control->Object()).WorldRect();
            const Rect under = RectTransform::Of(lower.control->Object()).WorldRect();
            // A popup's copy of a control in the same place, such as the top bar over the screen's, stands in for it.
            const bool standsIn = upper.control->Object().Name() == lower.control->Object().Name() &&
                                  Distance(over.Min(), under.Min()) < SmallestOverlap &&
                                  Distance(over.Max(), under.Max()) < SmallestOverlap;
            // The area common to both rectangles; without one, its width or height fails the test
            // below.
            const Rect both = Rect::FromCorners(glm::max(over.Min(), under.Min()), glm::min(over.Max(), under.Max()));
            if (standsIn || both.width < SmallestOverlap || both.height < SmallestOverlap) continue;
            bool isCovered = false;
            for (int across = 0; across < SamplesAcross && !isCovered; ++across) {
                for (int up = 0; up < SamplesAcross && !isCovered; ++up) {
                    // The centres of a five by five grid, at 0.1, 0.3, 0.5, 0.7 and 0.9 of each
                    // side, so no sample lies on an edge.
                    const Vector2 point =
                        both.Min() + both.Size() * Vector2(across + 0.5f, up + 0.5f) / float(SamplesAcross);
                    // A rectangle may be larger than what its control draws, so the upper control
                    // has to draw at the point itself.
                    const bool upperDraws =
                        std::ranges::any_of(upper.graphics, [&](size_t i) { return Draws(graphics[i], point); });
                    isCovered = upperDraws && ShowsThrough(graphics, lower, upper, point);
                }
            }
            if (isCovered) covers.push_back(fmt::format("{} lies over {}", Describe(upper), Describe(lower)));
        }
    }
    return covers;
}

}  // namespace NORV::Testing::Interface
