// The screens of the chase: the career group's counter and countdowns, and the activity feed.

#include "driver/driver.h"
#include "gameplay/career/data/career_data.h"
#include "platform/base/text.h"
#include "platform/canvas/text.h"
#include "platform/localization/localization.h"
#include "platform/scene/scene.h"
#include "probes/probes.h"
#include "ui/screens/hud/career/game_play_career_group.h"
#include "ui/screens/hud/chase/activity_feed.h"
#include "ui/screens/hud/chase/license_views.h"
#include "ui/screens/hud/chase/police_chase_views.h"
#include "ui/screens/hud/jail/jail_view.h"

namespace NORV::Testing {
namespace {

using namespace Velkor;

GamePlayCareerGroup& Group() {
    const Ref<GamePlayCareerGroup> group = Scenes::FindFirst<GamePlayCareerGroup>();
    if (!group) throw ScenarioFailure("there is no career group on the HUD");
    return *group;
}

/// The text, or nothing while it is hidden.
std::string Shown(const Ref<Text>& text) {
    return text && text->Object().IsActive() ? text->GetText() : std::string();
}

/// The verdict that the open licence shows, by its key in either language: "RISKY", "NORMAL", or nothing.
std::string LicenceVerdict(const LicenseCard& card) {
    const std::string shown = Shown(card.riskStatus);
    for (const char* key : {"RISKY", "NORMAL"}) {
        if (!shown.empty() && shown == Localized(key)) return key;
    }
    return shown;
}

template <class View>
std::string ShownLicence() {
    const Ref<View> view = Scenes::FindFirst<View>();
    return view && view->Object().IsActive() ? LicenceVerdict(view->card) : std::string();
}

}  // namespace

void AddChaseProbes(Driver& driver) {
    driver.AddProbe("career.investigation", [] { return Asset<CareerData>()->IsInvestigationOngoing(); });
    driver.AddProbe("career.stops", [] { return Shown(Group().abilityCounterText); });
    driver.AddProbe("career.countdown", [] { return Shown(Group().timerText); });
    driver.AddProbe("career.message", [] { return Shown(Group().timerMessage); });
    // Whether the officer's chase panel names the drifter.
    driver.AddProbe("chase.drifter_named", [] {
        const Ref<DrifterChaseView> panel = Scenes::FindFirst<DrifterChaseView>();
        return panel && panel->Object().IsActive() && !IsBlank(Shown(panel->wantedPlayerNameText));
    });
    driver.AddProbe("licence.police", [] { return ShownLicence<PoliceLicenseView>(); });
    driver.AddProbe("licence.drifter", [] { return ShownLicence<DrifterLicenseView>(); });
    driver.AddProbe("career.jail", [] { return Shown(Group().jailTimerText); });
    // Whether the jail screen's clock reads the time of the jail panel behind it; null while either is hidden.
    driver.AddProbe("jail.clocks_agree", []() -> Driver::Value {
        const Ref<JailView> view = Scenes::FindFirst<JailView>();
        const std::string panel = Shown(Group().jailTimerText);
        const std::string screen = view && view->IsOpen() ? Shown(view->timerText) : std::string();
        if (panel.empty() || screen.empty()) return nullptr;
        return screen.find(panel) != std::string::npos;
    });
    driver.AddProbe("feed.cards", [] {
        int shown = 0;
        for (const Ref<GamePlayActivityUiItem>& card : Scenes::FindAll<GamePlayActivityUiItem>())
            shown += card->Object().IsActive();
        return shown;
    });
}

}  // namespace NORV::Testing
