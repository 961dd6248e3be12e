/*
 * Shows the party over the home screen: a label above each member's car, an invite button over the
 * next free place, and the voice controls. PartyService's actions and the shared event assets
 * drive PartyView, which hands each member to a label through SetMemberData and reuses labels by
 * position. What is seen depends on two things that change independently, the party's state and
 * whether the home screen is visible, so most handlers check or store both. Labels and the invite
 * button are projected from the garage to the screen again in each late frame. Toggles are flipped
 * before their handlers run, so the handlers read the new state.
 */
#include "ui/screens/party/party_view.h"

#include "backend/data/backend_player.h"
#include "backend/data/friends.h"
#include "car/car_properties.h"
#include "car/garage/data/car_events.h"
#include "car/garage/managers/garage_party_cars.h"
#include "core/data/car_spawn_point_controller.h"
#include "core/data/user_ban_data.h"
#include "online/data/user_custom_properties.h"
#include "platform/base/text.h"
#include "platform/canvas/rect_transform.h"
#include "platform/canvas/text.h"
#include "platform/localization/localization.h"
#include "platform/particles/particle_system.h"
#include "platform/render/camera.h"
#include "platform/scene/scene.h"
#include "social/data/chat_cosmetics.h"
#include "social/data/party_service.h"
#include "social/data/profile_events.h"
#include "social/data/voice_service.h"
#include "ui/data/ui_events.h"
#include "ui/framework/widgets/custom_toggle.h"
#include "ui/framework/widgets/shown_player_name.h"
#include "ui/screens/chat/chat_views.h"
#include "ui/screens/friends/friends_views.h"
#include "ui/screens/home/home_views.h"
#include "ui/screens/party/party_invite_view.h"
#include "ui/screens/profile/profile_models.h"
#include "ui/shell/global_ui_manager.h"
#include "ui/shell/main_ui_manager.h"

namespace NORV::Velkor {
namespace {

constexpr std::string_view VoiceBanText = "You have been banned from using voice chat!";

// Null while there is no voice service; callers test for it before use.
VoiceService* Voice() {
    return Asset<VoiceServiceData>()->Value().get();
}

const std::string& LocalId() {
    return Asset<BackendPlayerScriptableData>()->BackendId();
}

/// Unreadable properties show a member who is not in play.
PlayerStatus StatusOf(const OnlineUserModel& member) {
    try {
        return UserCustomProperties::GetCustomProperties(member.userCustomProperties).playerStatus;
    } catch (const std::exception& error) {
        Log::Error("The state of party member {0} cannot be read: {1}", member.userId, error.what());
        return PlayerStatus::Online;
    }
}

}  // namespace

// The options of a label

void PartyOptions::ShowOptions(FriendsData& friends, PartyService& party, const OnlineUserModel& member,
                               const std::string& localId) {
    // The buttons act later on this copy of the member and on the service kept here, so both are
    // set before the panel opens.
    m_OnlineUserModel = member;
    m_PartyService = &party;
    const bool isMe = member.userId == localId;
    const bool isLeader = party.GetLeaderId() == localId;
    // A leader who opens another member's label gets Kick and Make Leader; on the leader's own
    // label both are hidden and Leave Party shows instead. A member who does not lead sees neither
    // on any label.
    kick->SetActive(isLeader && !isMe);
    makeLeader->SetActive(isLeader && !isMe);
    viewProfile->SetActive(!isMe);
    leaveParty->SetActive(isMe);
    const FriendProfile* profile = friends.GetFriendProfileByBackendId(member.userId);
    // No profile at all means a stranger, who can be asked. A known profile can be asked only
    // while its friendType is None.
    addFriends->SetActive(!isMe && (!profile || profile->friendType == FriendType::None));
    Object().SetActive(true);
}

void PartyOptions::OnKickMember() {
    if (m_PartyService) m_PartyService->KickUser(m_OnlineUserModel.userId);
    Close();
}

void PartyOptions::OnMakeLeader() {
    if (m_PartyService) m_PartyService->MakeLeader(m_OnlineUserModel.userId);
    Close();
}

void PartyOptions::OnViewProfile() {
    GlobalUI()->ShowComingSoonToast();
}

void PartyOptions::OnLeaveParty() {
    if (m_PartyService) m_PartyService->LeaveParty();
    Close();
}

void PartyOptions::OnAddFriend() {
    // Raised before the request goes out, so that the answer's false comes after it and takes the
    // processing view down, on success and on failure alike.
    Asset(Events::Processing)->Raise(true);
    const auto answer = [](const std::string&, bool isSuccess, const std::string& error) {
        Asset(Events::Processing)->Raise(false);
        GlobalUI()->ShowToastMessageView(isSuccess ? "Request sent successfully" : error);
    };
    Asset<BackendSendFriendRequestEvent>()->Raise(
        {.friendBackendId = m_OnlineUserModel.userId, .responseAction = {this, answer}});
    Close();
}

// A member's label

void PartyMemberUIItem::OnCreate() {
    RectTransform::Of(Object());
}

// The label listens only while it is enabled, so it misses a car that is generated while it is
// hidden. SetMemberData makes up for that by looking the car up.
void PartyMemberUIItem::OnEnable() {
    Asset<PartyGarageCarGeneratedEvent>()->AddListener(this, &PartyMemberUIItem::OnPartyGarageCarGenerated);
    Asset(Events::DisableOptionsMenu)->AddListener(this, [this] {
        if (partyOptions->IsOpen()) partyOptions->Close();
    });
}

void PartyMemberUIItem::OnDisable() {
    Asset<PartyGarageCarGeneratedEvent>()->RemoveListeners(this);
    Asset(Events::DisableOptionsMenu)->RemoveListeners(this);
}

// Runs on each party update, for the same member or for another one: labels belong to positions in
// the member list, so when the second of three members leaves, the third moves to the second
// label. Whatever belongs to the old member must be dropped here.
void PartyMemberUIItem::SetMemberData(const OnlineUserModel& member, PartyService& party, FriendsData& friends) {
    m_PartyService = &party;
    m_FriendsData = &friends;
    const bool isInGame = StatusOf(member) == PlayerStatus::InGame;
    onlineStatusImage->SetActive(isInGame);
    inGame->SetActive(isInGame);
    disableImage->SetActive(isInGame);
    const bool isMe = member.userId == LocalId();
    speakerButton->SetActive(!isMe);
    // The member or the leader may have changed, and open options would still offer the old
    // choices.
    partyOptions->Close();
    // Compared before the stored member is overwritten; afterwards the two ids would be equal
    // every time.
    const bool isSameMember = m_OnlineUserModel.userId == member.userId;
    m_OnlineUserModel = member;
    // The car and the speaking mark belong to the previous member. For the same member they are
    // kept, so an update does not lose the car or blink the mark.
    if (!isSameMember) {
        m_MemberCarProperties = nullptr;
        speakingMark->SetActive(false);
    }
    // A member's car that was placed before this label knew the member.
    if (!m_MemberCarProperties) {
        // The map may hold an entry whose car is null, hence the second test.
        if (const auto* car = Asset<PartyServiceData>()->memberCarConfigs.Find(member.userId); car && *car) {
            m_MemberCarProperties = (*car)->GetCarProperties();
        }
    }
    // A player who has not chosen a name yet is a guest driver, as on the home screen.
    playerNameText->SetText(ShownPlayerName(member.playerName));
    leaderIcon->SetActive(member.userId == party.GetLeaderId());
    // The player's own picture comes from the local account, the others' from the data sent with
    // the party.
    const BackendPlayer& player = Asset<BackendPlayerScriptableData>()->Value();
    baseProfileModel->SetProfile(member.userId, &member.extraPayload.playerTagData,
                                 isMe ? player.AvatarUrl() : member.extraPayload.avatarUrl);
    LoadNameTag(&member.extraPayload.playerTagData);
}

// Every enabled label hears of every car, so the user id decides whose it is.
void PartyMemberUIItem::OnPartyGarageCarGenerated(const PartyGarageCarGeneratedEventArgs& args) {
    if (args.userId != m_OnlineUserModel.userId) return;
    m_MemberCarProperties = args.carProperties;
    Snap();
}

// The camera and the car can move, so the position is worked out again in each late frame.
void PartyMemberUIItem::OnLateFrame() {
    if (m_MemberCarProperties) Snap();
}

// Places the label at the top of the car: the camera target's position, or the car's own when
// there is no target, raised by the car's height. With a target at y 0.5 and a height of 1.4 the
// projected point is at y 1.9.
void PartyMemberUIItem::Snap() {
    const Ref<Camera> camera = Camera::Main();
    if (!camera || !m_MemberCarProperties) return;
    const CarCameraProperties& cameras = m_MemberCarProperties->Settings().cameraProperties;
    const Vector3 base =
        cameras.cameraTarget ? cameras.cameraTarget->Position() : m_MemberCarProperties->Object().Position();
    const Vector3 screen = camera->WorldToScreenPoint(base + Vector3(0, cameras.carDimensions.y, 0));
    // A point behind the camera projects to a misleading place on the screen, so the label stays
    // where it was.
    if (screen.z < 0) return;
    RectTransform::Of(Object()).SetWorldPosition(Vector2(screen.x, screen.y));
}

// Picks the member's tag from the inventory configs, or else the first default tag, and loads its
// prefab under nameTagParent. The loading ends later, in the callback; until then the name keeps
// its former colour.
void PartyMemberUIItem::LoadNameTag(const PlayerTagData* tagData) {
    const auto& configs = Asset<NameTagData>()->NameTagInventoryConfigs();
    std::shared_ptr<NameTagConfig> chosen;
    // An empty id and "-1" both mean no chosen tag. An id that no config holds leaves `chosen`
    // null as well and leads to the default.
    if (tagData && !tagData->nameTag.empty() && tagData->nameTag != "-1") {
        for (const auto& config : configs) {
            if (config && config->tagId == tagData->nameTag) chosen = config;
        }
    }
    if (!chosen) {
        for (const auto& config : Asset<NameTagData>()->Value()) {
            if (std::dynamic_pointer_cast<DefaultNameTagConfig>(config)) {
                chosen = config;
                break;
            }
        }
    }
    if (!chosen) return;
    // Party updates come often, and a tag that is already loaded or loading is not loaded again;
    // only the colour is set.
    if (!chosen->nameTagPrefab.IsSet() || chosen->nameTagPrefab == m_NameTagAsset) {
        if (m_CurrentNameTag) m_CurrentNameTag->SetActive(true);
        playerNameText->SetColor(chosen->textColor);
        return;
    }
    // Must come before the new asset is stored, because DisposeItem clears m_NameTagAsset.
    DisposeItem();
    m_NameTagAsset = chosen->nameTagPrefab;
    // Copied so that the callback does not depend on `chosen`, which ends with this method.
    const Color textColor = chosen->textColor;
    m_NameTagLoad = Catalogue::InstantiateAsync(this, m_NameTagAsset, Placement(nameTagParent));
    m_NameTagLoad.OnCompleted({this, [this, textColor](const InstanceHandle& load) {
                                   const Ref<SceneObject> tag = load.Result();
                                   if (!tag) return Log::Error("Something went wrong in loading chat bubble");
                                   tag->SetActive(true);
                                   m_CurrentNameTag = tag;
                                   m_NameTagVFX = tag->GetComponentInChildren<ParticleSystem>();
                                   if (m_NameTagVFX) m_NameTagVFX->Play();
                                   playerNameText->SetColor(textColor);
                               }});
}

// Without a guid the load is released whatever it holds. Clearing m_NameTagAsset with it matters:
// LoadNameTag would otherwise take the same prefab for loaded and not bring the tag back.
void PartyMemberUIItem::DisposeItem(const std::string& guid) {
    if (m_NameTagLoad.IsValid() && (guid.empty() || guid != m_NameTagAsset.key)) {
        m_NameTagLoad.Release();
        m_NameTagAsset = {};
    }
    if (m_CurrentNameTag) m_CurrentNameTag->Destroy();
    m_CurrentNameTag = nullptr;
    m_NameTagVFX = nullptr;
}

void PartyMemberUIItem::OnOptions() {
    // Raised first, since it closes the options of all enabled labels, this one included, and
    // hides the touch area behind them. Raised after ShowOptions, it would close the panel just
    // opened.
    Asset(Events::DisableOptionsMenu)->Raise();
    if (m_PartyService && m_FriendsData) {
        partyOptions->ShowOptions(*m_FriendsData, *m_PartyService, m_OnlineUserModel, LocalId());
        // Tells PartyView to turn on the touch area that closes the options on a tap elsewhere.
        if (onOptionsOpened) onOptionsOpened();
    }
}

void PartyMemberUIItem::OnSpeakerToggle() {
    // isOn means that the member is heard, so the mute flag is its opposite.
    if (VoiceService* voice = Voice()) voice->MutePlayer(m_OnlineUserModel.userId, !speakerToggle->isOn);
}

void PartyMemberUIItem::SetSpeaking(bool isSpeaking) {
    speakingMark->SetActive(isSpeaking);
}

// The party layer

void PartyView::OnViewCreate() {
    // Kept for the life of the view, so that OnDestroy unsubscribes from the same service that was
    // subscribed to here.
    m_PartyService = Asset<PartyServiceData>()->Value();
    Asset(Events::RemainingPartySlot)->AddListener(this, &PartyView::ManageButtons);
    Asset(Events::InviteToParty)->AddListener(this, &PartyView::OnInviteToPartyBtnClick);
    Asset(Events::HomeViewStateChanged)->AddListener(this, &PartyView::OnHomeViewStateChanged);
    Asset(Events::DisableOptionsMenu)->AddListener(this, [this] { closeOptionsArea->SetActive(false); });
    if (VoiceService* voice = Voice()) {
        voice->onConnectedToVoice.Add(this, &PartyView::OnChannelJoined);
        voice->onDisConnectedToVoice.Add(this, &PartyView::OnDisconnectRoom);
        voice->onUserSpeaking.Add(this, &PartyView::OnUsersSpeaking);
    }
    // Without a party service the view still follows the home screen and the shared events, but
    // gets no party actions.
    if (!m_PartyService) return;
    Party().partyJoinAction.Add(this, &PartyView::OnPartyJoin);
    Party().partyLeftAction.Add(this, &PartyView::OnPartyLeft);
    Party().partyUpdateAction.Add(this, &PartyView::OnPartyUpdate);
    Party().partyChatMessageEvent.Add(this, &PartyView::PartyChatMessageEvent);
}

void PartyView::OnDestroy() {
    if (VoiceService* voice = Voice()) {
        voice->onConnectedToVoice.RemoveAll(this);
        voice->onDisConnectedToVoice.RemoveAll(this);
        voice->onUserSpeaking.RemoveAll(this);
    }
    if (m_PartyService) {
        Party().partyJoinAction.RemoveAll(this);
        Party().partyLeftAction.RemoveAll(this);
        Party().partyUpdateAction.RemoveAll(this);
        Party().partyChatMessageEvent.RemoveAll(this);
    }
    VelkorBaseView::OnDestroy();
}

// Goes by the type of the entry alone; an empty list means no ban.
bool PartyView::CheckForVoiceChatBan() {
    return std::ranges::any_of(Asset<UserBanScriptableData>()->Value().moduleBanStatusList,
                               [](const ModuleBanStatus& ban) { return ban.moduleBanType == "VoiceChatBan"; });
}

void PartyView::ShowVoiceBanToast() {
    GlobalUI()->ShowToastMessageView(VoiceBanText, MessageType::Warning);
}

void PartyView::OnPartyJoin(const std::string&) {
    // It ends off: the microphone waits until the channel is joined and the player opens it.
    micToggle->isOn = true;
    // OnToggle reverses the state it finds and changes the icons with it. Setting isOn to true
    // first makes the result the same whatever the toggle showed before.
    micToggle->OnToggle();
    if (VoiceService* voice = Voice()) voice->MuteMicrophone(true);
}

// Redraws the layer from the whole member list, whatever changed in it.
void PartyView::OnPartyUpdate() {
    const std::vector<OnlineUserModel>& members = Party().members;
    // A party of one has no company to show, so the player sees the plain home screen.
    if (members.size() <= 1) {
        partySoundControlObject->SetActive(false);
        disablePartyOptionsObject->SetActive(false);
        HideAllLabels();
        return;
    }
    m_IsPartyAlreadyJoined = true;
    m_IsPartyViewOpen = true;
    // Checked at each update, so a ban that arrives while the party is together closes the
    // microphone at the next one.
    if (CheckForVoiceChatBan()) {
        if (VoiceService* voice = Voice()) voice->MuteMicrophone(true);
        micToggle->isOn = true;
        micToggle->OnToggle();
        ShowVoiceBanToast();
    }
    partySoundControlObject->SetActive(m_IsHomeViewVisible);
    disablePartyOptionsObject->SetActive(true);
    partyMemberLayoutRect->SetActive(true);
    for (size_t index = 0; index < members.size(); ++index) {
        // Labels are made when first needed and then kept. After a fall from 3 members to 2, the
        // third label is hidden by the loop below and waits for the next member to join.
        if (index >= m_PartyMemberUIItems.size()) {
            const Ref<SceneObject> copy = Copy(*partyMemberPreset, Placement(partyMemberLayoutRect));
            m_PartyMemberUIItems.push_back(copy->GetComponent<PartyMemberUIItem>());
            m_PartyMemberUIItems.back()->onOptionsOpened = {this, [this] { closeOptionsArea->SetActive(true); }};
        }
        const Ref<PartyMemberUIItem>& label = m_PartyMemberUIItems[index];
        // The data goes in before the label is shown, so a reused label does not appear with its
        // former member. While the home screen is hidden, the label is filled but stays off until
        // ShowAfterDelay.
        label->SetMemberData(members[index], Party(), *Asset<FriendsData>());
        if (m_IsHomeViewVisible) label->Object().SetActive(true);
    }
    for (size_t index = members.size(); index < m_PartyMemberUIItems.size(); ++index) {
        m_PartyMemberUIItems[index]->Object().SetActive(false);
    }
    VoiceService* voice = Voice();
    micButton->SetActive(voice && voice->IsChannelJoined());
}

void PartyView::OnPartyLeft(const std::string&) {
    partySoundControlObject->SetActive(false);
    disablePartyOptionsObject->SetActive(false);
    m_IsPartyAlreadyJoined = false;
    HideAllLabels();
    backFromPartyBtn->SetActive(false);
    HideInviteButtons();
    m_IsPartyViewOpen = false;
    // Emptied so that later size checks, such as those in OnPartyUpdate and HideInviteButtons'
    // callers, do not count the members of the party just left.
    Party().members.clear();
}

// `count` is the number of places in the party and picks both the button and the row of garage
// places. With count 3 and 2 members, button 3 appears after the wait and OnLateFrame puts it over
// place 2 of row 3, the first one free.
void PartyView::ManageButtons(int count) {
    HideInviteButtons();
    StopInviteTimer();
    m_PlaceCount = count;
    // Tested before the lookup, because [] on a missing key would add an empty entry, and
    // HideInviteButtons goes through the entries without a null test.
    m_CurrentInviteFriendButton = buttonsMapping.contains(count) ? buttonsMapping[count] : nullptr;
    // Four members fill the party, so no invite button is due.
    if (Party().members.size() != 4) m_InviteTimer = StartTask(this, InviteButtonTimer());
    backFromPartyBtn->SetActive(true);
}

Routine PartyView::InviteButtonTimer() {
    m_HasAlreadyStarted = true;
    co_await Seconds(waitTimeBeforeActivating);
    // The home screen may have been left during the wait; in that case ShowAfterDelay brings the
    // button back.
    if (m_CurrentInviteFriendButton && m_IsHomeViewVisible) m_CurrentInviteFriendButton->SetActive(true);
    m_HasAlreadyStarted = false;
}

void PartyView::OnLateFrame() {
    // Nothing is searched for or projected while no invite button is on screen.
    if (!m_CurrentInviteFriendButton || !m_CurrentInviteFriendButton->IsActive() || !m_PartyService) return;
    const Ref<CarSpawnPointController> spots = Scenes::FindFirst<CarSpawnPointController>();
    const Ref<Camera> camera = Camera::Main();
    const auto* places = spots ? spots->partyCarsTransforms.Find(m_PlaceCount) : nullptr;
    // Members take the places from 0 upwards, so their number is also the index of the first free
    // one. When it reaches the size of the row, there is no place to point at.
    const size_t free = Party().members.size();
    if (!camera || !places || free >= places->size() || !(*places)[free]) return;
    // Aims one unit above the place, and moves the button only when that point lies in front of
    // the camera.
    const Vector3 screen = camera->WorldToScreenPoint((*places)[free]->Position() + Vector3(0, 1, 0));
    if (screen.z > 0) RectTransform::Of(*m_CurrentInviteFriendButton).SetWorldPosition(Vector2(screen.x, screen.y));
}

void PartyView::StopInviteTimer() {
    m_InviteTimer.Stop();
    // A stopped routine does not reach its own last line, so the flag is reset here.
    m_HasAlreadyStarted = false;
}

void PartyView::OnInviteToPartyBtnClick() {
    backFromPartyBtn->SetActive(true);
    m_IsPartyViewOpen = true;
}

// Puts the party controls away without leaving the party: LeaveParty is not called here. The name
// tags are released and load again at the next SetMemberData. BackFromParty is raised last, when
// the view's own state is already settled.
void PartyView::OnBackFromPartyBtnClick() {
    StopInviteTimer();
    for (const Ref<PartyMemberUIItem>& label : m_PartyMemberUIItems) label->DisposeItem();
    backFromPartyBtn->SetActive(false);
    HideInviteButtons();
    m_IsPartyViewOpen = false;
    Asset(Events::BackFromParty)->Raise();
}

void PartyView::OnHomeViewStateChanged(bool isVisible) {
    m_IsHomeViewVisible = isVisible;
    // A quick return to the home screen would otherwise leave an earlier wait running beside the
    // new one.
    m_ShowAfterDelay.Stop();
    if (isVisible) {
        // The layer lies over the home screen, and comes and goes with it.
        if (!IsOpen()) Show();
        Object().SetAsLastSibling();
        m_ShowAfterDelay = StartTask(this, ShowAfterDelay());
    } else {
        // Hiding happens at once, while showing waits for ShowAfterDelay.
        inviteAndLeaveButtonsObject->SetActive(false);
        HideAllLabels();
        HideInviteButtons();
    }
    SetControlsShown();
}

Routine PartyView::ShowAfterDelay() {
    co_await Seconds(waitTimeBeforeActivating);
    if (!m_IsHomeViewVisible) co_return;
    // The home screen comes to the front again when it returns from the back stack.
    Object().SetAsLastSibling();
    inviteAndLeaveButtonsObject->SetActive(true);
    if (m_PartyService && Party().HasCompany()) {
        // There may be fewer labels than members when no update has made them yet: with 3 members
        // and 2 labels, 2 are shown.
        const size_t count = std::min(Party().members.size(), m_PartyMemberUIItems.size());
        for (size_t index = 0; index < count; ++index) m_PartyMemberUIItems[index]->Object().SetActive(true);
    }
    // Follows the same rule as ManageButtons: no button for a full party, nor after the player
    // went back or left.
    if (m_IsPartyViewOpen && m_CurrentInviteFriendButton && Party().members.size() != 4) {
        m_CurrentInviteFriendButton->SetActive(true);
    }
}

void PartyView::SetControlsShown() {
    // Both are needed: a party joined while another screen is open shows its controls on the
    // return to the home screen.
    const bool isShown = m_IsHomeViewVisible && m_IsPartyAlreadyJoined;
    partySoundControlObject->SetActive(isShown);
    disablePartyOptionsObject->SetActive(isShown);
}

void PartyView::HideAllLabels() {
    for (const Ref<PartyMemberUIItem>& label : m_PartyMemberUIItems) label->Object().SetActive(false);
}

void PartyView::HideInviteButtons() {
    for (const auto& [count, button] : buttonsMapping) button->SetActive(false);
}

void PartyView::OnChannelJoined(const std::string&) {
    // The voice service may report a channel when the player is in no party, and then the party's
    // microphone button stays as it is.
    if (!m_PartyService || !Party().IsInParty()) return;
    // A join closes the microphone; the player's own choice on the toggle opens it again.
    if (VoiceService* voice = Voice()) voice->MuteMicrophone(!micToggle->isOn || CheckForVoiceChatBan());
    micButton->SetActive(true);
}

void PartyView::OnDisconnectRoom(const std::string&) {
    VoiceService* voice = Voice();
    // The service is asked instead of taking the event for the end of voice: if it still reports a
    // joined channel, the button stays.
    micButton->SetActive(voice && voice->IsChannelJoined());
}

void PartyView::OnMicToggle() {
    // The tap has already flipped the toggle, so for a banned player it is forced back to off and
    // MuteMicrophone is not called.
    if (CheckForVoiceChatBan()) {
        micToggle->isOn = true;
        micToggle->OnToggle();
        return ShowVoiceBanToast();
    }
    if (VoiceService* voice = Voice()) voice->MuteMicrophone(!micToggle->isOn);
}

void PartyView::OnSpeakerToggle() {
    if (VoiceService* voice = Voice()) voice->MuteAll(!speakerToggle->isOn);
}

void PartyView::OnUsersSpeaking(const std::vector<std::string>& speakers) {
    for (const Ref<PartyMemberUIItem>& label : m_PartyMemberUIItems) {
        // Each report is taken as the full list of those who speak now, so a member missing from
        // it loses the mark.
        label->SetSpeaking(std::ranges::count(speakers, label->Member().userId) > 0);
    }
}

void PartyView::PartyChatMessageEvent(const std::shared_ptr<PartyChatMessage>& message) {
    // A cast of a null pointer gives null, so an empty message counts as no match and the test
    // below stops before it reads the sender.
    const bool isMatching = dynamic_cast<const PartyGameMatchingMessage*>(message.get()) ||
                            dynamic_cast<const PartyGameServerMatchingMessage*>(message.get());
    // Only the leader takes the party into a game, so a matching message from another member is
    // ignored.
    if (!isMatching || message->sender.userId != Party().GetLeaderId()) return;
    const Ref<UIManager> global = ViewManagerOf(ViewLayer::Global);
    // Chat and settings lie on the global layer and the friends list on the main one; they are
    // hidden so that they do not cover the count.
    global->HideView<ChatView>();
    global->HideView<GameSettingsView>();
    MainUI()->HideView<FriendsView>();
    MainUI()->ShowView<PartyMatchingView>();
}

void PartyView::DisableOptionsMenuButtonClick() {
    // Goes through the shared event, so one tap closes whichever label's options are open and also
    // the touch area itself.
    Asset(Events::DisableOptionsMenu)->Raise();
}

void PartyView::ShowFriendsView() {
    MainUI()->ShowView<FriendsView>();
}

}  // namespace NORV::Velkor
