/*
 * Writes a challenge's data onto objects in the world: gates with both drivers, their pictures,
 * and the clock. A gate fills its labels at once and passes each driver's profile to a picture,
 * while its banner and uploaded pictures arrive later through callbacks. Each picture holds at
 * most one request and one piece of content, and gives up both before it takes a new profile. The
 * clock is set by `Initialize` and then follows `UpdateData`.
 */
#include "ui/screens/hud/challenge/challenge_world_props.h"

#include "backend/data/remote_content.h"
#include "core/data/ui_assets.h"
#include "platform/base/text.h"
#include "platform/localization/localization.h"
#include "social/data/profile_avatar_data.h"
#include "social/data/profile_events.h"
#include "ui/framework/widgets/shown_player_name.h"
#include "ui/screens/hud/challenge/challenge_result_views.h"
#include "world/props/world_label.h"

namespace NORV::Velkor {

// The switch has no default; a value outside the four cases falls through to the flag.
std::string_view ChallengeModeIcon(ChallengeModeType type) {
    switch (type) {
        case ChallengeModeType::StreetRace:
            return "sports_score";
        case ChallengeModeType::ClimbingChallenge:
            return "landscape";
        case ChallengeModeType::DriftPoint:
            return "local_fire_department";
        case ChallengeModeType::RandomPoint:
            return "place";
    }
    return "flag";
}

// Pictures of players

void WorldProfilePicture::SetProfile(const std::string& contentId, const PlayerTagData* playerTagData,
                                     const std::string& profileUrl) {
    // Must come first: the members below are overwritten, and the former content could then no
    // longer be given back.
    Release();
    // Without tag data the player counts as one with an uploaded picture, so the address decides
    // what is shown.
    const int avatarId = playerTagData ? playerTagData->playerAvatarId : Constant::UploadedAvatarId;
    if (level) level->SetText(playerTagData ? std::to_string(playerTagData->level) : "");
    if (!picture) return;
    // A positive id is a chosen avatar and wins over an address. With an id of 0 or less and a
    // blank address there is nothing to download, so `AvatarOrFirst` supplies the picture.
    if (avatarId > 0 || IsBlank(profileUrl)) {
        return picture->SetSprite(
            Catalogue::Load<Sprite>(Asset<ProfileAvatarData>()->AvatarOrFirst(avatarId).avatarSprite));
    }
    picture->SetSprite(Asset<IconCollectionData>()->Value()[IconCollectionType::DefaultProfile]);
    m_ContentId = contentId;
    const Ref<WorldPicture> target = picture;
    // The answer may come after this component or its picture is gone, so both are held as
    // references and tested before use. On failure the default face set above stays.
    const auto receive = [this, self = Ref(this), target](bool success, const std::string&, RemoteContentPtr content) {
        if (!self || !success || !content) return;
        m_ContentPlayer = content->GetContentPlayer();
        m_ContentPlayer->ApplyContent({self.Get(), [target](const SpritePtr& sprite) {
                                           if (target) target->SetSprite(sprite);
                                       }});
    };
    // `emplace` makes a fresh owner for this request; the reset in `Release` is what cuts off its
    // answer.
    Asset<RemoteContentConfigData>()->downloadRemoteContentEvent(contentId, profileUrl,
                                                                 {&m_Request.emplace(), receive});
}

// Can be called repeatedly: the id is cleared after the content is given back, so a second call
// releases nothing. The request is dropped first, so that no answer can store new content
// afterwards.
void WorldProfilePicture::Release() {
    m_Request.reset();
    if (!m_ContentId.empty()) Asset<RemoteContentConfigData>()->ReleaseContent(m_ContentId, m_ContentPlayer);
    m_ContentId.clear();
    m_ContentPlayer.reset();
}

// Gates

void ChallengeGateProp::Initialize(ChallengeMode& challenge) {
    // Written before the early returns, so a gate has its heading even when the participants are
    // not known.
    if (startFinishText) startFinishText->SetText(Localized(isStartGate ? "Start" : "Finish"));
    if (!challenge.challengeParticipantsData) return;
    const ChallengeParticipantsData& sides = *challenge.challengeParticipantsData;
    if (sides.ownUserModel.userId.empty()) return;

    // The banner comes when it has loaded; the players are written meanwhile.
    m_Banner.Release();
    // Looked up by type and then by language code; if either is lacking, the banner's picture is
    // left as it is.
    if (const auto* banners = challengeModeTypeSpriteDictionary.Find(sides.challengeModeType)) {
        if (const AssetReference* banner = banners->Find(Localization::LanguageCode())) {
            m_Banner = Catalogue::LoadAsync<Sprite>(this, *banner);
            m_Banner.OnCompleted({this, [this](const AssetHandle<Sprite>& load) {
                                      if (load.Succeeded() && challengeMode) challengeMode->SetSprite(load.Result());
                                  }});
        }
    }

    // Each list is checked on its own, so a gate may have fewer labels or pictures than players.
    const auto fill = [this](size_t index, const OnlineUserModel& player, const std::string& car) {
        if (index < playerNames.size() && playerNames[index])
            playerNames[index]->SetText(ShownPlayerName(player.playerName));
        if (index < playerCars.size() && playerCars[index]) playerCars[index]->SetText(car);
        if (index < playerAvatars.size() && playerAvatars[index]) {
            playerAvatars[index]->SetProfile(player.userId, &player.extraPayload.playerTagData,
                                             player.extraPayload.avatarUrl);
        }
    };
    fill(0, sides.ownUserModel, sides.ownCarName);
    fill(1, sides.opponentUserModel, sides.opponentCarName);
}

// The clock

void ChallengeTimerScreenProp::Initialize(ChallengeMode& challenge) {
    // Cleared so that a screen used for another challenge shows the whole time again until that
    // clock runs.
    m_IsRunning = false;
    if (timerText) timerText->SetText(ChallengeTimeText(challenge.challengeMaxTime));
}

void ChallengeTimerScreenProp::UpdateData(ChallengeMode& challenge) {
    // What is left reads 0 until the clock runs: the whole time stays up through the countdown.
    m_IsRunning = m_IsRunning || challenge.remainingTimeInChallenge > 0;
    // Once set, the flag stays set. With 120 seconds in all, a remaining 0 during the countdown
    // leaves "02:00" standing, but a 0 after the clock has run is written as "00:00".
    if (timerText && m_IsRunning) timerText->SetText(ChallengeTimeText(challenge.remainingTimeInChallenge));
}

}  // namespace NORV::Velkor
