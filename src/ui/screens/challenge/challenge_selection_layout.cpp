/*
 * Builds the challenge selection screen: a row of postcards, one per challenge type, and a hidden
 * panel for the wait for an opponent. The builder only lays out objects and hands them to the
 * view, which later fills the reward rows from the chip template and shows the panel when the
 * player is alone in a room. Choosing a card passes the type's name to the view, while the panel's
 * button goes through MatchMaking. RegisterChallengeScreens must run before the screen can be
 * shown.
 */
#include "platform/base/enum_names.h"
#include "platform/canvas/image.h"
#include "ui/framework/views/view_registry.h"
#include "ui/framework/widgets/postcard.h"
#include "ui/screens/challenge/challenge_selection_views.h"
#include "ui/screens/hud/challenge/challenge_result_views.h"
#include "ui/screens/hud/challenge/challenge_views.h"

namespace NORV::Velkor {
namespace {

using namespace Kit;

const char* PictureOf(ChallengeModeType type) {
    switch (type) {
        case ChallengeModeType::StreetRace:
            return Postcards::HighwayAtDusk;
        case ChallengeModeType::ClimbingChallenge:
            return Postcards::HighwayAtNoon;
        case ChallengeModeType::DriftPoint:
            return Postcards::CityAtNight;
        case ChallengeModeType::RandomPoint:
            return Postcards::CityAtDawn;
    }
    // Reached only by a value outside the cases above; a new challenge type gets this picture
    // until it has a case of its own.
    return Postcards::HighwayAtDusk;
}

Key TitleOf(ChallengeModeType type) {
    switch (type) {
        case ChallengeModeType::StreetRace:
            return "StreetRace";
        case ChallengeModeType::ClimbingChallenge:
            return "ClimbingChallenge";
        case ChallengeModeType::DriftPoint:
            return "DriftPoint";
        case ChallengeModeType::RandomPoint:
            return "RandomPoint";
    }
    // A type without a case yields an empty key, so a new one needs an entry here and in
    // DescriptionOf.
    return {};
}

Key DescriptionOf(ChallengeModeType type) {
    switch (type) {
        case ChallengeModeType::StreetRace:
            return "StreetRace Description";
        case ChallengeModeType::ClimbingChallenge:
            return "ClimbingChallenge Description";
        case ChallengeModeType::DriftPoint:
            return "DriftPoint Description";
        case ChallengeModeType::RandomPoint:
            return "RandomPoint Description";
    }
    return {};
}

void BuildRewardChip(Box chip) {
    ChallengeRewardItem& item = *chip.Add<ChallengeRewardItem>();
    const auto row = chip.Pill().AsRow(Space::Tight).Pad(Space::Tight, Space::Tight);
    const auto picture = row.Stack().Named("Picture").Sized(40, 40);
    item.rewardImage = picture.Picture(Size::Tiny).Named("RewardImage");
    item.xpIcon = &picture.Icon("military_tech", Size::Small).Tinted(Palette::Accent).Named("XpIcon").Object();
    item.rewardCount = row.Strong().Named("RewardCount");
}

void BuildWaitingPanel(ChallengeSelectionView& view, Screen screen) {
    const auto waiting = screen.Overlay().Named("MatchMaking").Hidden();
    // The view switches this same object that carries MatchMaking, so showing it starts the
    // countdown and hiding it stops it.
    view.matchMakingRect = waiting;
    // A veil that keeps the cards from being chosen while the player waits.
    const Ref<Image> veil = waiting.Add<Image>();
    veil->SetColor(Palette::Ink.WithAlpha(0.7f));
    veil->SetRaycastTarget(true);
    const auto panel = Box(waiting).Column(0).Pinned(Anchor::Centre).Panel().Width(Measure::Narrow).Centred();
    MatchMaking& wait = *waiting.Add<MatchMaking>();
    wait.challengeSelectionView = &view;
    panel.Emblem("hourglass_top");
    panel.Heading("Waiting For Opponent").Centred();
    wait.countDownTimerText = panel.Display().Centred().Named("MatchMakingTimer");
    panel.Caption("Waiting For Opponent Hint").Centred().Lines(2);
    // Bound to MatchMaking and not directly to the view, so that the countdown is stopped and
    // reset before the room is left.
    panel.Button("Cancel", {&wait, &MatchMaking::CancelMatchMaking}, "close").Named("CancelMatchMaking");
}

void BuildChallengeSelectionView(ChallengeSelectionView& view, Screen screen) {
    screen.Backdrop();
    screen.TitleBar("Challenges", {&view, &ChallengeSelectionView::OnBack});
    const Box cards = AddPostcardRow(screen);
    // The chip template lives under a hidden parent, outside the reward rows, so clearing a row
    // does not touch it.
    const auto chips = screen.Child("RewardTemplates").Hidden();
    view.challengeRewardItem = &chips.Template("RewardChip", BuildRewardChip).Object();
    for (const ChallengeModeType type : EnumValues<ChallengeModeType>()) {
        // `type` is captured by value because the loop variable is gone by the time a card is
        // pressed. The name made here is turned back into the type by OnChallengeSelected.
        const Action<> choose{&view, [&view, type] { view.OnChallengeSelected(EnumName(type)); }};
        const auto card = AddPostcard(cards, PictureOf(type), {TitleOf(type), DescriptionOf(type)}, choose);
        // The row stays empty here; SetRewardDetails finds it by type and fills it on each
        // showing.
        view.challengeRewardItemDictionary[type] = card.Row(Space::Tight).Named("Rewards").Centred();
    }
    BuildWaitingPanel(view, screen);
}

}  // namespace

void RegisterChallengeScreens() {
    RegisterView({ViewLayer::Main}, BuildChallengeSelectionView);
}

}  // namespace NORV::Velkor
