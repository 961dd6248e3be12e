// The challenge screens of play, shown as the challenge manager would show them: these lines stand in for a
// challenge that another game sends or that ends, so that the screens can be looked at on their own.
#include "backend/data/backend_player.h"
#include "driver/driver.h"
#include "gameplay/missions/data/challenge_events.h"
#include "platform/base/enum_names.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/rect_transform.h"
#include "platform/canvas/text.h"
#include "platform/render/camera.h"
#include "platform/scene/scene.h"
#include "probes/probes.h"
#include "ui/framework/views/velkor_ui_manager.h"
#include "ui/screens/challenge/challenge_selection_views.h"
#include "ui/screens/hud/challenge/challenge_views.h"
#include "ui/screens/hud/challenge/challenge_world_props.h"
#include "ui/screens/hud/markers/challenge_target_ui_item.h"
#include "world/props/world_label.h"

namespace NORV::Testing {
namespace {

using namespace Velkor;

ChallengeModeType ModeOf(const Words& words, size_t index) {
    const auto type = ParseEnum<ChallengeModeType>(words.Text(index));
    if (!type) throw ScenarioFailure("no challenge type is called " + words.Text(index));
    return *type;
}

/// A challenge of any type, played by nobody.
class ShownChallenge final : public ChallengeMode {
public:
    ChallengeModeType GetChallengeModeType() const override { return type; }

    ChallengeModeType type = ChallengeModeType::StreetRace;
};

/// A finished challenge of that type, for the result screens: won in 125.7 seconds against "Rashid".
Ref<ChallengeMode> FinishedChallenge(ChallengeModeType type) {
    constexpr char Name[] = "FinishedChallenge";
    if (const Ref<SceneObject> earlier = Scenes::FindObject(Name)) earlier->DestroyNow();
    const Ref<ShownChallenge> challenge = Scenes::Persistent()->CreateObject(Name)->AddComponent<ShownChallenge>();
    challenge->type = type;
    ChallengeParticipantsData participants{.challengeModeType = type, .challengeCompleteTime = 125.7};
    participants.opponentUserModel.playerName = "Rashid";
    participants.opponentUserModel.userId = "rashid";
    participants.ownUserModel.playerName = Asset<BackendPlayerScriptableData>()->Value().DisplayName();
    participants.ownCarName = "Nasma GT";
    participants.opponentCarName = "Hisn R";
    challenge->challengeParticipantsData = participants;
    challenge->challengeModeNetworkData = ChallengeModeNetworkData{.challengeModeType = type};
    return challenge;
}

}  // namespace

void AddChallengeUiProbes(Driver& driver) {
    // versus TYPE: the card of a challenge that starts. others TYPE: two other players started one.
    // send ID: a player row's challenge button for that player. incoming TYPE [NAME]: a challenge from that player
    // pops up. won TYPE, lost TYPE: the screen that ends a challenge. paid TYPE: the back-end pays the win.
    driver.AddCommand("challenge popup", [](const Words& words) {
        const std::string& what = words.Text(0);
        if (what == "send") return Asset(Events::ChallengePlayerTypeText)->Raise(words.Text(1));
        if (what == "incoming") {
            IncomingChallengeArgs args{.challengeModeType = ModeOf(words, 1)};
            args.onlineUserModel.playerName = words.Count() > 2 ? words.Rest(2) : "Rashid";
            args.onlineUserModel.userId = "rashid";
            return Asset<IncomingChallengeEvent>()->Raise(args);
        }
        if (what == "others") {
            return Asset<OtherPlayerChallengeStartEvent>()->Raise(
                {.opponentNameOne = "Rashid", .opponentNameTwo = "Salem", .challengeType = ModeOf(words, 1)});
        }
        if (what == "versus") {
            return ViewManagerOf(ViewLayer::Gameplay)
                ->ShowView<MatchMakingView>(MatchMakingViewData{.challengeMode = FinishedChallenge(ModeOf(words, 1))});
        }
        if (what == "paid") return Asset<ChallengeRewardsPaidEvent>()->Raise(ModeOf(words, 1));
        if (what != "won" && what != "lost") throw ScenarioFailure("no challenge popup is called " + what);
        const Ref<ChallengeMode> challenge = FinishedChallenge(ModeOf(words, 1));
        const Ref<UIManager> play = ViewManagerOf(ViewLayer::Gameplay);
        if (what == "won") return play->ShowView<ResultWinnerView>(ResultWinnerViewData{.challengeMode = challenge});
        play->ShowView<ResultLoseView>(ResultLoseViewData{.challengeMode = challenge});
    });
    // The seconds that the search for an opponent shows as left; null while no search shows.
    driver.AddProbe("challenge.search_seconds", [] {
        for (const Ref<MatchMaking>& search : Scenes::FindAll<MatchMaking>()) {
            if (search->countDownTimerText) return Driver::Value(std::stoi(search->countDownTimerText->GetText()));
        }
        return Driver::Value(nullptr);
    });
    // The distance that the HUD's pointer to the running challenge's target shows, such as "07 m"; null without one.
    driver.AddProbe("challenge.pointer", [] {
        const Ref<ChallengeTargetUiItem> pointer = Scenes::FindFirst<ChallengeTargetUiItem>();
        if (!pointer || !pointer->distanceText) return Driver::Value(nullptr);
        return Driver::Value(pointer->distanceText->GetText());
    });
    // The parts of the HUD's top row (the ping, the players' and the most-wanted buttons) that the pointer to the
    // challenge's target lies over, by name.
    driver.AddProbe("challenge.pointer_over_top_row", [] {
        std::vector<std::string> covered;
        const Ref<ChallengeTargetUiItem> pointer = Scenes::FindFirst<ChallengeTargetUiItem>();
        const Ref<SceneObject> layer = Scenes::FindObject("TopRow");
        const Ref<SceneObject> row = layer ? layer->FindDescendant("Row") : Ref<SceneObject>();
        if (!pointer || !pointer->targetRect || !row) return Driver::Value(covered);
        const Rect marker = pointer->targetRect->WorldRect();
        for (const Ref<SceneObject>& part : row->Children()) {
            if (part->IsActive() && RectTransform::Of(*part).WorldRect().Overlaps(marker))
                covered.push_back(part->Name());
        }
        return Driver::Value(covered);
    });
    // The titles of the courses' gates that the HUD's pointer covers on the screen, by name ("Banner", "StartFinish").
    driver.AddProbe("challenge.pointer_covers", [] {
        std::vector<std::string> covered;
        const Ref<ChallengeTargetUiItem> pointer = Scenes::FindFirst<ChallengeTargetUiItem>();
        const Ref<Camera> camera = Camera::Main();
        if (!pointer || !pointer->targetRect || !camera) return Driver::Value(covered);
        const Rect marker = pointer->targetRect->WorldRect();
        const auto seen = [&](const SceneObject& object, Vector2 box) -> std::optional<Rect> {
            Vector2 low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
            for (const float x : {-0.5f, 0.5f}) {
                for (const float y : {-0.5f, 0.5f}) {
                    const Vector3 point = camera->WorldToScreenPoint(object.Position() + object.Right() * (x * box.x) +
                                                                     object.Up() * (y * box.y));
                    if (point.z <= 0) return std::nullopt;
                    low = glm::min(low, Vector2(point));
                    high = glm::max(high, Vector2(point));
                }
            }
            return Rect::FromCorners(low, high);
        };
        for (const Ref<ChallengeGateProp>& gate : Scenes::FindAll<ChallengeGateProp>()) {
            std::vector<std::pair<const SceneObject*, Vector2>> titles;
            if (gate->challengeMode && gate->challengeMode->Object().IsActive())
                titles.emplace_back(&gate->challengeMode->Object(), gate->challengeMode->box);
            if (gate->startFinishText && gate->startFinishText->Object().IsActive())
                titles.emplace_back(&gate->startFinishText->Object(), gate->startFinishText->box);
            for (const auto& [object, box] : titles) {
                const std::optional<Rect> title = seen(*object, box);
                // A title too far off to read may lie under the marker, as the marker's own does.
                const float readable = SnapItemWithChallengeTargetJob::ReadableHeight * Canvas::ScaleFactor();
                if (title && title->height >= readable && title->Overlaps(marker)) covered.push_back(object->Name());
            }
        }
        return Driver::Value(covered);
    });
}

}  // namespace NORV::Testing
