#include <algorithm>
#include <cmath>

#include "driver/driver.h"
#include "driver/interface_inspector.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/controls.h"
#include "platform/canvas/image.h"
#include "platform/canvas/text.h"
#include "platform/scene/scene.h"
#include "probes/probes.h"
#include "ui/framework/tweens/ui_tween_preset.h"
#include "ui/framework/views/base_view.h"
#include "ui/framework/views/velkor_ui_manager.h"
#include "ui/framework/views/view_container.h"
#include "ui/framework/widgets/card_beside_row.h"
#include "ui/framework/widgets/ui_input_blocker.h"
#include "ui/shell/info_views.h"
#include "ui/shell/startup_views.h"

namespace NORV::Testing {
namespace {

Ref<BaseView> FindActiveView(const std::string& className) {
    for (const Ref<BaseView>& view : Scenes::FindAll<BaseView>()) {
        if (view->GetType().Name() == className) return view;
    }
    return {};
}

/// For a screen that no button leads to: one of the garage's or of play's, or else one of the layer above.
void OpenView(const std::string& className) {
    for (const Velkor::ViewLayer layer :
         {Velkor::ViewLayer::Main, Velkor::ViewLayer::Gameplay, Velkor::ViewLayer::Global}) {
        const Ref<UIManager> manager = Velkor::ViewManagerOf(layer);
        if (!manager) continue;
        for (const ViewContainer::ViewItem& item : manager->GetViewContainer().views) {
            if (item.viewType.Name() == className) return manager->ShowView(item.viewType);
        }
    }
    throw ScenarioFailure("no layer has " + className);
}

/// How much of what lies behind an image shows through its own look and the groups that hold it: 0 for none.
float SeeThrough(const Image& image) {
    float alpha = image.GetColor().a;
    for (Ref<SceneObject> object = image.ObjectRef(); object; object = object->Parent()) {
        if (const Ref<CanvasGroup> group = object->GetComponent<CanvasGroup>()) alpha *= group->Alpha();
    }
    return 1 - alpha;
}

/// Whether a card's pointer stands between the card and its row, level with the row's picture (across from it, for a
/// card under or over the row), and is drawn pointing that way. These icons point the same way in either direction of
/// reading.
bool PointsAtItsRow(const Rect& card, const Rect& row, const Rect& picture, const Icon& pointer) {
    if (!pointer.Object().IsActive()) return false;
    const Vector2 at = pointer.Rectangle().WorldRect().Center();
    const bool level = std::abs(at.y - picture.Center().y) <= picture.height / 2;
    const bool across = at.x >= picture.x && at.x <= picture.Max().x;
    const std::string& drawn = pointer.Name();
    if (at.x < card.x) return level && at.x >= row.Max().x && drawn == "arrow_left";
    if (at.x > card.Max().x) return level && at.x <= row.x && drawn == "arrow_right";
    if (at.y > card.Max().y) return across && at.y <= std::min(row.y, picture.y) && drawn == "arrow_drop_up";
    if (at.y < card.y) return across && at.y >= std::max(row.Max().y, picture.Max().y) && drawn == "arrow_drop_down";
    return false;
}

/// What is wrong with each card on screen that stands beside a row (a chat line, a friend, a player of a room), by the
/// card's name: whether it hides its row or leaves its area (a list's tabs, a title bar), shows what lies behind it, or
/// points away from its row. Empty while none shows, or while each shows as it should.
Driver::Value CardFaults() {
    Driver::Value faults = Driver::Value::array();
    const std::vector<Ref<Velkor::CardBesideRow>> cards = Scenes::FindAll<Velkor::CardBesideRow>();
    // Each of these shows only beside a row.
    for (const char* name : {"PlayerCard", "FriendCard", "ProfileCard", "PlayerActionsCard"}) {
        const Ref<SceneObject> shown = Scenes::FindObject(name);
        if (!shown || !shown->IsActive()) continue;
        const bool isPlaced = std::ranges::any_of(cards, [&](const Ref<Velkor::CardBesideRow>& beside) {
            return &beside->content->Object() == shown.Get() && beside->Row();
        });
        if (!isPlaced) faults.push_back(std::string(name) + " stands where its layout put it");
    }
    for (const Ref<Velkor::CardBesideRow>& beside : cards) {
        if (!beside->Row() || !beside->content->Object().IsActive()) continue;
        const std::string& name = beside->content->Object().Name();
        const Rect card = beside->content->WorldRect(), row = beside->Row()->WorldRect();
        const Rect area = beside->area->WorldRect();
        // Edges that touch are not a fault.
        constexpr float Touch = 2;
        if (Rect{card.x + Touch, card.y + Touch, card.width - 2 * Touch, card.height - 2 * Touch}.Overlaps(row)) {
            faults.push_back(name + " over its row");
        }
        if (card.x < area.x - Touch || card.y < area.y - Touch || card.Max().x > area.Max().x + Touch ||
            card.Max().y > area.Max().y + Touch) {
            faults.push_back(name + " outside its area");
        }
        if (SeeThrough(*beside->content->GetComponent<Image>()) > 0.01f) faults.push_back(name + " see-through");
        if (!PointsAtItsRow(card, row, beside->Picture()->WorldRect(), *beside->pointer)) {
            faults.push_back(name + " points away from its row");
        }
    }
    return faults;
}

bool IsInputBlocked() {
    const Ref<Velkor::UiInputBlocker> blocker = Scenes::FindFirst<Velkor::UiInputBlocker>();
    return blocker && blocker->IsBlocking();
}

}  // namespace

void AddViewProbes(Driver& driver) {
    driver.AddCommand("wait view", [&](const Words& words) {
        // A view that fades in reports no animation, so its group's alpha tells when it is all there.
        const auto standsStill = [&] {
            const Ref<BaseView> view = FindActiveView(words.Text(0));
            if (!view || !view->IsOpen() || view->IsAnimationPlaying()) return false;
            const Ref<CanvasGroup> group = view->Object().GetComponent<CanvasGroup>();
            return !group || group->Alpha() >= 1;
        };
        driver.WaitUntil(standsStill, "that view");
    });
    driver.AddCommand("wait gone", [&](const Words& words) {
        driver.WaitUntil([&] { return !FindActiveView(words.Text(0)); }, "that view to go");
    });

    driver.AddCommand("open view", [](const Words& words) { OpenView(words.Text(0)); });
    // For a popup that may or may not have come up by itself, as a player would close it: by its own close button
    // when it has one, so that the popup does what that button does, again for each popup that it has queued; nothing
    // when it is not open.
    driver.AddCommand("close view", [&driver](const Words& words) {
        const std::string name = words.Text(0);
        const Ref<BaseView> view = FindActiveView(name);
        if (!view || !view->IsOpen()) return;
        const Ref<SceneObject> close = view->Object().FindDescendant("Close");
        if (!close || !close->GetComponent<Button>()) return view->Hide(false, true);
        driver.WaitUntil(
            [&] {
                const Ref<BaseView> open = FindActiveView(name);
                if (!open || !open->IsOpen()) return true;
                if (const Ref<Button> button = close->GetComponent<Button>();
                    close->IsActive() && button->IsInteractable())
                    button->Click();
                return false;
            },
            "that view to close");
    });

    driver.AddProbe("views", [] {
        Driver::Value names = Driver::Value::array();
        for (const Ref<BaseView>& view : Scenes::FindAll<BaseView>()) names.push_back(view->GetType().Name());
        return names;
    });
    driver.AddProbe("login.usableButtons", [] {
        return std::ranges::count_if(Scenes::FindFirst<Velkor::LoginView>()->loginButtons,
                                     [](const Ref<Button>& button) { return button->IsInteractable(); });
    });
    // How far apart, in pixels, the titles of the postcards shown (modes, maps) stand, the highest from the lowest.
    driver.AddProbe("postcards.unevenness", [] {
        std::vector<float> feet;
        for (const Ref<ItemHoverTween>& card : Scenes::FindAll<ItemHoverTween>()) {
            if (!card->IsActiveAndEnabled()) continue;
            if (const Ref<SceneObject> title = card->Object().FindDescendant("Title"))
                feet.push_back(RectTransform::Of(*title).WorldRect().Min().y);
        }
        if (feet.empty()) return 0.0f;
        const auto [least, most] = std::ranges::minmax(feet);
        return std::round(most - least);
    });
    // Every text now shown, one a line, as a player reads them.
    driver.AddProbe("ui.texts", [] {
        std::string all;
        for (const std::string& text : Interface::VisibleTexts()) all += text + "\n";
        return all;
    });
    // Every text now shown that holds a digit, with each digit written as 9, one a line: how a countdown is written,
    // whatever time it reads ("99D : 99H : 99M : 99").
    driver.AddProbe("ui.digit_forms", [] {
        std::string all;
        for (std::string text : Interface::VisibleTexts()) {
            if (std::ranges::none_of(text, [](char c) { return c >= '0' && c <= '9'; })) continue;
            std::ranges::replace_if(text, [](char c) { return c >= '0' && c <= '9'; }, '9');
            all += text + "\n";
        }
        return all;
    });
    // The arrow of each career of the game book, in its order: "expand_more" while its chapters show.
    driver.AddProbe("book.arrows", [] {
        Driver::Value arrows = Driver::Value::array();
        for (const Ref<Velkor::GameInfoItems>& career : Scenes::FindAll<Velkor::GameInfoItems>()) {
            if (career->Object().IsActive() && career->arrow) arrows.push_back(career->arrow->Name());
        }
        return arrows;
    });
    driver.AddProbe("ui.blocked", IsInputBlocked);
    driver.AddProbe("ui.card_faults", CardFaults);
    // The controls that a finger would reach and that would answer it.
    driver.AddProbe("ui.touchable", [] {
        Driver::Value names = Driver::Value::array();
        for (const Ref<Selectable>& control : Interface::TouchableControls()) {
            if (control->CanBeUsed()) names.push_back(control->Object().Name());
        }
        return names;
    });
    // An error line means that something failed: an ordinary start logs none.
    driver.AddProbe("log.first_error", [&driver] { return driver.FirstErrorLine(); });
    driver.AddProbe("ui.spinner", [] { return bool(FindActiveView("ProcessingView")); });
    driver.AddProbe("ui.backStack", [] { return Asset<ViewNavigation>()->stackableViews.size(); });
}

}  // namespace NORV::Testing
