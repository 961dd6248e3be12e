// Whether everything that counts drift points counts the same drifts: the HUD, the result screen, the coins and the
// missions.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "car/data/drift_data.h"
#include "core/data/game_state.h"
#include "core/data/player_config.h"
#include "core/data/scene_flow.h"
#include "driver/driver.h"
#include "economy/data/currency_data.h"
#include "economy/data/economy_events.h"
#include "gameplay/missions/data/mission_actions.h"
#include "gameplay/missions/data/mission_data.h"
#include "platform/canvas/rect_transform.h"
#include "platform/canvas/text.h"
#include "platform/scene/scene.h"
#include "platform/scene/time.h"
#include "probes/probes.h"
#include "services/data/analytics_log_event.h"
#include "ui/data/ui_events.h"
#include "ui/framework/widgets/currency_binder.h"
#include "ui/screens/hud/drift_point_collection_popup.h"
#include "ui/screens/hud/menus/game_play_result_view.h"
#include "ui/screens/progression/career_path.h"
#include "ui/screens/progression/daily_login_panel.h"
#include "ui/screens/progression/daily_missions.h"
#include "ui/screens/store/reward_view.h"

namespace NORV::Testing {
namespace {

using namespace Velkor;

/// The daily mission's count of drift points; -1 without one.
float DailyDriftPoints() {
    for (const MissionPtr& mission : Asset<MissionScriptableData>()->Missions(MissionScriptableData::DailyMission)) {
        if (const auto* action = mission->GetMissionAction<DriftMissionAction>()) return action->CurrentValue();
    }
    return -1;
}

/// What the play's reward counts; 0 once it has been claimed.
int RewardDriftPoints() {
    const auto* action = Asset<MissionScriptableData>()->GetMissionAction<DriftExpRewardMissionAction>();
    return action ? action->Total() : 0;
}

double ShownNumber(const Ref<Text>& text) {
    return text ? std::atof(text->GetText().c_str()) : std::nan("");
}

/// What the HUD showed at the end of each drift of this play, and where the others stood when it began.
struct Tally : Owner {
    double kept = 0;
    int cancelled = 0;
    /// Reward popups raised since the play began.
    int rewardPopups = 0;
    float dailyAtStart = 0;
    int rewardAtStart = 0;
    int coinsAtStart = 0;

    void OnPlay() {
        kept = 0;
        cancelled = 0;
        rewardPopups = 0;
        dailyAtStart = DailyDriftPoints();
        rewardAtStart = RewardDriftPoints();
        coinsAtStart = Asset<CurrencyScriptableData>()->Balance(CurrencyType::Coin);
    }

    /// The HUD heard the drift's end before us, and shows the points as they stood.
    void OnEnd(bool isKept) {
        // Every collision cancels, also outside a drift and outside play.
        const Ref<DriftPointCollectionPopup> popup =
            Scenes::FindFirst<DriftPointCollectionPopup>(Search::IncludeInactive);
        if (!popup) return;
        const double shown = ShownNumber(popup->pointText);
        if (isKept)
            kept += shown;
        else if (shown > 0)
            ++cancelled;
    }

    /// Each figure that does not count what the HUD kept.
    Driver::Value Disagreements() const {
        Driver::Value found = Driver::Value::array();
        const auto check = [&](const char* what, double figure, double expected) {
            if (std::abs(figure - expected) > 0.01) found.push_back(fmt::format("{} {} != {}", what, figure, expected));
        };
        const int coins = static_cast<int>(kept) / 3;
        if (const Ref<GamePlayResultView> result = Scenes::FindFirst<GamePlayResultView>()) {
            check("result points", ShownNumber(result->numberOfDriftPoints), kept);
            check("result coins", ShownNumber(result->coinCredits), coins);
        }
        // The missions count from the end of the tutorials; the play's own reward counts before.
        if (DailyDriftPoints() >= 0 && Asset<PlayerConfigScriptableData>()->Value().isTutorialCompleted)
            check("daily mission", std::floor(DailyDriftPoints() - dailyAtStart), kept);
        if (Asset<GameStateScriptableData>()->Value().gameState == GameState::Garage) {
            // Paid, and the bonus doubles it.
            check("coins paid", Asset<CurrencyScriptableData>()->Balance(CurrencyType::Coin) - coinsAtStart, 2 * coins);
        } else {
            check("reward", RewardDriftPoints() - rewardAtStart, kept);
        }
        return found;
    }
};

/// How long each play had lasted when its result screen came up, on the game's clock.
struct PlayClock : Owner {
    double startedAt = std::nan("");
    double lastedWhenShown = std::nan("");

    void OnGameState(GameState state) {
        if (state != GameState::Gameplay) return;
        startedAt = Time::Now();
        lastedWhenShown = std::nan("");
    }

    void OnScreen(const LogEventRequest& request) {
        if (request.eventName == "screen_impression" &&
            request.GetStringParameterValue("screen_name") == "GamePlayResultView")
            lastedWhenShown = Time::Now() - startedAt;
    }
};

/// The result screen's play time in seconds; null without one.
Driver::Value ShownPlayTime() {
    const Ref<GamePlayResultView> result = Scenes::FindFirst<GamePlayResultView>();
    if (!result || !result->yourGamePlayTime) return nullptr;
    int hours = 0, minutes = 0, seconds = 0;
    if (std::sscanf(result->yourGamePlayTime->GetText().c_str(), "%d:%d:%d", &hours, &minutes, &seconds) != 3)
        return result->yourGamePlayTime->GetText();
    return hours * 3600 + minutes * 60 + seconds;
}

}  // namespace

void AddMissionProbes(Driver& driver) {
    static PlayClock clock;
    Asset<GameStateScriptableEvent>()->AddListener(&clock, [](GameState state) { clock.OnGameState(state); });
    Asset<AnalyticsLogEvent>()->AddListener(
        &clock, [](const AnalyticsLogEventArgs& args) { clock.OnScreen(args.logEventRequest); });
    // What the result screen says was played, and by how many seconds the play had lasted longer when it came up.
    driver.AddProbe("result.play_time", [] { return ShownPlayTime(); });
    // How far apart, in pixels, the career path's steps stand: the tops of their podiums, the heights of their names'
    // rooms, the tops of the bars and the feet of the claim buttons that show, each the most from the least.
    driver.AddProbe("path.unevenness", [] {
        std::vector<float> tops, names, bars, feet;
        for (const Ref<CareerProgressPath>& step : Scenes::FindAll<CareerProgressPath>()) {
            if (!step->IsActiveAndEnabled()) continue;
            tops.push_back(RectTransform::Of(step->podiumImage->Object()).WorldRect().Max().y);
            names.push_back(RectTransform::Of(step->stepTitle->Object()).WorldRect().height);
            if (step->claimedProgress->Object().IsActive()) {
                bars.push_back(RectTransform::Of(step->claimedProgress->Object()).WorldRect().Max().y);
            }
            if (step->claimButton->Object().IsActive()) {
                feet.push_back(RectTransform::Of(step->claimButton->Object()).WorldRect().Min().y);
            }
        }
        const auto spread = [](const std::vector<float>& values) {
            if (values.empty()) return 0.0f;
            const auto [least, most] = std::ranges::minmax(values);
            return most - least;
        };
        return std::round(std::max({spread(tops), spread(names), spread(bars), spread(feet)}));
    });
    // The least room, in layout units (a screen of 1080 high), between the lowest drawn line of a shown step's name and
    // the top of its green bar: measured on the laid-out lines, which a name of two lines may push below its own box.
    driver.AddProbe("path.title_gap", [] {
        Driver::Value least;
        for (const Ref<CareerProgressPath>& step : Scenes::FindAll<CareerProgressPath>()) {
            if (!step->IsActiveAndEnabled() || !step->claimedProgress->Object().IsActive()) continue;
            RectTransform& title = RectTransform::Of(step->stepTitle->Object());
            const std::vector<Rect> glyphs = step->stepTitle->RangeRects(0, step->stepTitle->CharacterCount());
            if (glyphs.empty()) continue;
            float lowest = std::numeric_limits<float>::infinity();
            for (const Rect& glyph : glyphs) {
                lowest = std::min(lowest, title.LocalToWorld().Around(glyph).Min().y);
            }
            const float bar = RectTransform::Of(step->claimedProgress->Object()).WorldRect().Max().y;
            const float scale = title.WorldRect().height / std::max(title.LocalRect().height, 1.0f);
            const float gap = std::round((lowest - bar) / scale);
            if (least.is_null() || gap < least.get<float>()) least = gap;
        }
        return least;
    });
    // How far up or down, in pixels, the career path's first podium has moved since the first look after the path
    // was last shown: a claim must not shift the path.
    static std::optional<float> pathTopWhenShown;
    Asset<UIViewShownEvent>()->AddListener(&clock, [](const TypeId& view) {
        if (view == TypeId::Of<ProgressPathView>()) pathTopWhenShown.reset();
    });
    driver.AddProbe("path.moved", [] {
        for (const Ref<CareerProgressPath>& step : Scenes::FindAll<CareerProgressPath>()) {
            if (!step->IsActiveAndEnabled()) continue;
            const float top = RectTransform::Of(step->podiumImage->Object()).WorldRect().Max().y;
            if (!pathTopWhenShown) pathTopWhenShown = top;
            return Driver::Value(std::round(std::abs(top - *pathTopWhenShown)));
        }
        return Driver::Value();
    });
    // How many of the career path's shown steps have their info button over their picture.
    driver.AddProbe("path.covered_pictures", [] {
        int covered = 0;
        for (const Ref<CareerProgressPath>& step : Scenes::FindAll<CareerProgressPath>()) {
            if (!step->IsActiveAndEnabled() || !step->infoButton->IsActive()) continue;
            const Rect button = RectTransform::Of(*step->infoButton).WorldRect();
            for (SceneObject* picture : {&step->stepIcon->Object(), &step->rewardImage->Object()}) {
                if (picture->IsActive() && RectTransform::Of(*picture).WorldRect().Overlaps(button)) {
                    ++covered;
                    break;
                }
            }
        }
        return covered;
    });
    // How far across, in pixels, the arrow of a step's info stands from the nearest step's info button; nothing while
    // it is hidden.
    driver.AddProbe("path.info_arrow_off", [] {
        const std::vector<Ref<CareerPopupInfo>> infos = Scenes::FindAll<CareerPopupInfo>();
        if (infos.empty() || !infos.front()->arrow->IsActive()) return Driver::Value();
        const float arrow = RectTransform::Of(*infos.front()->arrow).WorldRect().Center().x;
        float nearest = std::numeric_limits<float>::infinity();
        for (const Ref<CareerProgressPath>& step : Scenes::FindAll<CareerProgressPath>()) {
            if (!step->IsActiveAndEnabled()) continue;
            const float button = RectTransform::Of(*step->infoButton).WorldRect().Center().x;
            nearest = std::min(nearest, std::abs(button - arrow));
        }
        return Driver::Value(std::round(nearest));
    });
    // How far, in pixels, the open info card of a step crosses the edges of the panel that holds the path; nothing
    // while it is closed.
    driver.AddProbe("path.info_card_out", [] {
        const std::vector<Ref<CareerPopupInfo>> infos = Scenes::FindAll<CareerPopupInfo>();
        if (infos.empty() || !infos.front()->content->IsActive()) return Driver::Value();
        const Rect card = RectTransform::Of(*infos.front()->content).WorldRect();
        const Rect panel = RectTransform::Of(*infos.front()->Object().Parent()->Parent()).WorldRect();
        const Vector2 out = glm::max(glm::max(panel.Min() - card.Min(), card.Max() - panel.Max()), Vector2(0));
        return Driver::Value(std::round(std::max(out.x, out.y)));
    });
    // The English titles of the shown daily mission rows whose count is not their own mission's: "done/most" for a
    // mission with one counted action, nothing for any other.
    driver.AddProbe("missions.wrong_counts", [] {
        Driver::Value wrong = Driver::Value::array();
        for (const Ref<DailyMissionContentItem>& row : Scenes::FindAll<DailyMissionContentItem>()) {
            if (!row->IsActiveAndEnabled() || !row->ItemMission()) continue;
            const Mission& mission = *row->ItemMission();
            const std::string& shown = row->missionProcess->GetText();
            const auto& actions = mission.MissionActions();
            const bool isCounted = actions.size() == 1 && actions.front()->MaxValue() != -1;
            const bool isRight =
                isCounted ? shown.ends_with(fmt::format("/{}", actions.front()->MaxValue())) : shown.empty();
            if (!isRight) wrong.push_back(mission.TitleLocalize().ValueOr("en", mission.ClassName()));
        }
        return wrong;
    });
    // How much more room, in pixels, the daily calendar leaves between its heading and its days than between its days
    // and its footer, or the other way round.
    driver.AddProbe("calendar.days_off_centre", [] {
        for (const Ref<DailyLoginContentHandler>& calendar : Scenes::FindAll<DailyLoginContentHandler>()) {
            if (!calendar->IsActiveAndEnabled()) continue;
            for (const Ref<SceneObject>& days : {calendar->dailyRewardContent, calendar->onBoardingContent}) {
                if (!days->IsActive()) continue;
                float top = -std::numeric_limits<float>::infinity(), foot = std::numeric_limits<float>::infinity();
                for (const Ref<SceneObject>& day : days->Children()) {
                    if (!day->IsActive()) continue;
                    const Rect cell = RectTransform::Of(*day).WorldRect();
                    top = std::max(top, cell.Max().y);
                    foot = std::min(foot, cell.Min().y);
                }
                const float below = RectTransform::Of(*calendar->weekName->Object().Parent()).WorldRect().Min().y;
                const float above = RectTransform::Of(*calendar->onBoardingFooter).WorldRect().Max().y;
                return Driver::Value(std::round(std::abs((below - top) - (foot - above))));
            }
        }
        return Driver::Value();
    });
    // The least by which a shown welcome day's card stands taller than the day's before it, in layout units.
    driver.AddProbe("calendar.least_rise", [] {
        std::vector<std::pair<int, float>> heights;
        for (const Ref<OnBoardingItem>& day : Scenes::FindAll<OnBoardingItem>()) {
            if (!day->IsActiveAndEnabled()) continue;
            for (const Ref<LoginStateItem>& state :
                 {day->claimed, day->currentState, day->lockedState, day->missedState}) {
                if (state && state->IsActiveAndEnabled() && state->stateRectTransform)
                    heights.emplace_back(day->CachedRewardItem().day, state->stateRectTransform->Height());
            }
        }
        if (heights.size() < 2) return Driver::Value();
        std::ranges::sort(heights);
        float least = std::numeric_limits<float>::infinity();
        for (size_t index = 1; index < heights.size(); ++index)
            least = std::min(least, heights[index].second - heights[index - 1].second);
        return Driver::Value(std::round(least));
    });
    driver.AddProbe("result.play_time_behind", [] {
        const Driver::Value shown = ShownPlayTime();
        if (!shown.is_number() || std::isnan(clock.lastedWhenShown)) return Driver::Value();
        return Driver::Value(clock.lastedWhenShown - shown.get<double>());
    });
    static Tally tally;
    Asset(Events::PlayGame)->AddListener(&tally, [] { tally.OnPlay(); });
    Asset(Events::DriftLost)->AddListener(&tally, [] { tally.OnEnd(true); });
    Asset(Events::DriftCanceled)->AddListener(&tally, [] { tally.OnEnd(false); });
    Asset<RewardClaimedScriptableEvent>()->AddListener(&tally, [](const RewardClaimedArg&) { ++tally.rewardPopups; });
    driver.AddProbe("drift.kept", [] { return tally.kept; });
    driver.AddProbe("reward.popups", [] { return tally.rewardPopups; });
    // The coins and the keys that the reward popup's counters show; null without the popup.
    const auto addRewardCounter = [&driver](const char* name, CurrencyType type) {
        driver.AddProbe(name, [type]() -> Driver::Value {
            const Ref<RewardView> popup = Scenes::FindFirst<RewardView>();
            if (!popup || !popup->IsOpen()) return nullptr;
            const auto counter = popup->currencyBinders.find(type);
            if (counter == popup->currencyBinders.end() || !counter->second) return nullptr;
            return std::atoi(counter->second->currencyCount->GetText().c_str());
        });
    };
    addRewardCounter("reward.coin_counter", CurrencyType::Coin);
    addRewardCounter("reward.key_counter", CurrencyType::Key);
    driver.AddProbe("drift.cancelled", [] { return tally.cancelled; });
    driver.AddProbe("drift.disagreements", [] { return tally.Disagreements(); });
    driver.AddProbe("missions.drift_points", [] { return DailyDriftPoints(); });
}

}  // namespace NORV::Testing
