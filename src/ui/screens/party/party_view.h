#pragma once

#include <map>

#include "backend/data/player_tag_data.h"
#include "platform/scene/catalogue.h"
#include "platform/scene/routine.h"
#include "ui/framework/views/velkor_base_view.h"

namespace NORV {
class Button;
class CustomToggle;
class Image;
class ParticleSystem;
class Text;
}  // namespace NORV

namespace NORV::Velkor {

class BaseProfileModel;
class CarProperties;
class FriendsData;
class PartyService;
struct PartyChatMessage;
struct PartyGarageCarGeneratedEventArgs;

/// The options of one member's label: who may kick, promote, befriend or leave.
class PartyOptions final : public Component {
public:
    Ref<SceneObject> makeLeader, viewProfile, addFriends, leaveParty, kick;

    void ShowOptions(FriendsData& friends, PartyService& party, const OnlineUserModel& member,
                     const std::string& localId);
    void Close() { Object().SetActive(false); }
    bool IsOpen() const { return Object().IsActive(); }

    void OnKickMember();
    void OnMakeLeader();
    void OnViewProfile();
    void OnLeaveParty();
    void OnAddFriend();

private:
    OnlineUserModel m_OnlineUserModel;
    PartyService* m_PartyService = nullptr;
};

/// One member's floating label over that member's car in the garage.
class PartyMemberUIItem final : public Component {
public:
    Ref<Text> playerNameText;
    Ref<SceneObject> disableImage, onlineStatusImage, leaderIcon, inGame, nameTagParent;
    Ref<BaseProfileModel> baseProfileModel;
    Ref<PartyOptions> partyOptions;
    Ref<CustomToggle> speakerToggle;
    Ref<SceneObject> speakerButton, speakingMark;

    void SetMemberData(const OnlineUserModel& member, PartyService& party, FriendsData& friends);
    const OnlineUserModel& Member() const { return m_OnlineUserModel; }
    /// Releases the name tag unless it is of that asset.
    void DisposeItem(const std::string& guid = {});
    void OnOptions();
    void OnSpeakerToggle();
    /// Follows the member's speech, as the voice service reports it.
    void SetSpeaking(bool isSpeaking);

    /// After this label has opened its options.
    Action<> onOptionsOpened;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnLateFrame() override;

private:
    void OnPartyGarageCarGenerated(const PartyGarageCarGeneratedEventArgs& args);
    void Snap();
    void LoadNameTag(const PlayerTagData* tagData);

    OnlineUserModel m_OnlineUserModel;
    Ref<CarProperties> m_MemberCarProperties;
    PartyService* m_PartyService = nullptr;
    FriendsData* m_FriendsData = nullptr;
    AssetReference m_NameTagAsset;
    InstanceHandle m_NameTagLoad;
    Ref<SceneObject> m_CurrentNameTag;
    Ref<ParticleSystem> m_NameTagVFX;
};

/// The party layer of the home screen in the garage: a label over each member's car, the voice controls, the
/// invite button at the next free place and the way back out of the party stage.
class PartyView final : public VelkorBaseView {
public:
    /// Before the invite button and the controls appear.
    float waitTimeBeforeActivating = 1;
    Ref<SceneObject> partySoundControlObject, inviteAndLeaveButtonsObject, disablePartyOptionsObject;
    /// Inside the last: a tap beside an open options panel closes it. It is there only while one is open, so that it
    /// never takes a tap from the home screen.
    Ref<SceneObject> closeOptionsArea;
    Ref<SceneObject> backFromPartyBtn, micButton, partyMemberPreset, partyMemberLayoutRect;
    Ref<CustomToggle> speakerToggle, micToggle;
    /// By the number of places of the party's layout: the invite button at the free place.
    std::map<int, Ref<SceneObject>> buttonsMapping;

    void OnBackFromPartyBtnClick();
    void OnMicToggle();
    void OnSpeakerToggle();
    void DisableOptionsMenuButtonClick();
    void ShowFriendsView();
    static bool CheckForVoiceChatBan();

    const std::vector<Ref<PartyMemberUIItem>>& Labels() const { return m_PartyMemberUIItems; }

protected:
    void OnViewCreate() override;
    void OnDestroy() override;
    /// The invite button stands over the free place.
    void OnLateFrame() override;

private:
    void ManageButtons(int count);
    void OnInviteToPartyBtnClick();
    void OnHomeViewStateChanged(bool isVisible);
    void OnChannelJoined(const std::string& channel);
    void OnDisconnectRoom(const std::string& channel);
    void OnPartyJoin(const std::string& partyId);
    void OnPartyLeft(const std::string& partyId);
    void OnPartyUpdate();
    void PartyChatMessageEvent(const std::shared_ptr<PartyChatMessage>& message);
    void OnUsersSpeaking(const std::vector<std::string>& speakers);
    void ShowVoiceBanToast();
    void StopInviteTimer();
    Routine InviteButtonTimer();
    Routine ShowAfterDelay();
    void SetControlsShown();
    void HideAllLabels();
    void HideInviteButtons();
    PartyService& Party() const { return *m_PartyService; }

    std::vector<Ref<PartyMemberUIItem>> m_PartyMemberUIItems;
    std::shared_ptr<PartyService> m_PartyService;
    Ref<SceneObject> m_CurrentInviteFriendButton;
    int m_PlaceCount = 0;
    bool m_IsPartyAlreadyJoined = false;
    bool m_IsPartyViewOpen = false;
    bool m_HasAlreadyStarted = false;
    bool m_IsHomeViewVisible = false;
    RoutineHandle m_InviteTimer, m_ShowAfterDelay;
};

}  // namespace NORV::Velkor
