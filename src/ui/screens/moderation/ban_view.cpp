/*
 * Runs the ban form and the list of bans. BanView::OnDataShown picks the part; fetching, banning
 * and lifting are events raised with a callback, with Processing on until it answers. In the form,
 * Init stores the message that OnBan and BanUser read later. In the list, Refill draws rows from
 * the shared BannedUsersData, a tapped row hands its record to the details panel, and a lift
 * returns through OnUnBanned, which may refill the list and close the panel.
 */
#include "ui/screens/moderation/ban_view.h"

#include "backend/data/backend_events.h"
#include "backend/data/backend_player.h"
#include "backend/data/remote_settings.h"
#include "platform/base/text.h"
#include "platform/canvas/controls.h"
#include "platform/canvas/input_field.h"
#include "platform/canvas/scroll_view.h"
#include "platform/canvas/text.h"
#include "platform/localization/localization.h"
#include "social/data/banned_users_data.h"
#include "social/data/moderation_events.h"
#include "social/data/moderation_records.h"
#include "social/moderation/security_manager.h"
#include "ui/framework/widgets/shown_player_name.h"
#include "ui/shell/global_ui_manager.h"

namespace NORV::Velkor {
namespace {

/// The whole number that starts a text; nothing when there is none.
std::optional<int> HoursIn(std::string_view text) {
    const std::string trimmed = Trim(text);
    // Only a leading digit counts: "12h" gives 12 and "0" gives 0, while "-4" and "h12" give
    // nothing. The cast is needed because isdigit is undefined for negative char values.
    if (trimmed.empty() || !std::isdigit(static_cast<unsigned char>(trimmed.front()))) return std::nullopt;
    return std::atoi(trimmed.c_str());
}

// Types are compared by their enum names, the form the records hold. The result points into the
// record, so it lives no longer than the record does; null means no ban of this type.
const ModuleBanStatus* StatusOf(const BanData& record, ModuleBanType type) {
    for (const ModuleBanStatus& status : record.moduleBanStatusList) {
        if (status.moduleBanType == EnumName(type)) return &status;
    }
    return nullptr;
}

}  // namespace

std::string BanEndText(int64_t bannedUntil) {
    // The mark for an endless ban is no real time, so it is tested before the value is turned into
    // a date.
    if (bannedUntil == ModuleBanStatus::WithoutEnd) return Localized("permanent Ban");
    return DateTime(bannedUntil).ToLocalTime().ToString();
}

// The popup

bool PlayerBanPopup::IsLiveOpsModerator() {
    const auto& list = Asset<RemoteSettingsData>()->remoteSettings.gameSettings.LiveOpsAdminBackendIDList;
    return std::ranges::find(list, Asset<BackendPlayerScriptableData>()->BackendId()) != list.end();
}

void PlayerBanPopup::Init(const ChatMessagePtr& message) {
    m_ChatMessage = message;
    playerId->SetText(message->senderId);
    banReason->SetText("");
    banDuration->SetText("");
    // The drop-down is set without notice, so SetBanDuration does not run and the field must be
    // matched to option 0 by hand. With the options as declared that is 1 hour; the default of 4
    // serves only an unreadable option. The options must not be empty.
    m_BanDuration = HoursIn(durationOptions.front()).value_or(defaultBanHours);
    m_ModuleBanType = ModuleBanType::ChatBan;
    // The order must match SetBanType, where 0 is chat and 1 is voice.
    banTypeDropdown->SetOptions({Localized("Chat Ban"), Localized("Voice Chat Ban")});
    banTypeDropdown->SetValueWithoutNotify(0);
    std::vector<std::string> hours;
    for (const std::string& option : durationOptions) hours.push_back(LocalizedDynamic("Ban Hours", option));
    durationDropdown->SetOptions(hours);
    durationDropdown->SetValueWithoutNotify(0);

    // The two forms exclude each other: the free field alone, or the drop-down with a reason.
    const bool isLiveOps = IsLiveOpsModerator();
    liveOpsBanDuration->SetActive(isLiveOps);
    adminBanDuration->SetActive(!isLiveOps);
    reasonGroup->SetActive(!isLiveOps);
}

void PlayerBanPopup::SetBanType(int index) {
    if (index == 0) m_ModuleBanType = ModuleBanType::ChatBan;
    if (index == 1) m_ModuleBanType = ModuleBanType::VoiceChatBan;
}

void PlayerBanPopup::SetBanDuration(int index) {
    // With five options, 0 to 4 pass and 5 is refused, leaving the duration as it was.
    if (index < 0 || index >= std::ssize(durationOptions)) return;
    m_BanDuration = HoursIn(durationOptions[index]).value_or(m_BanDuration);
}

void PlayerBanPopup::OnBan() {
    if (!m_ChatMessage) return;
    // This branch returns before the daily limit and the reason check, which hold only for the
    // other moderators.
    if (IsLiveOpsModerator()) {
        // An empty or unreadable duration is the usual four hours; 0 is for good.
        return BanUser(Constant::LiveOpsBanReason, HoursIn(banDuration->GetText()).value_or(defaultBanHours));
    }
    // With a limit of 5, a count of 4 goes on and a count of 5 is refused.
    if (SecurityManager::CurrentBans() >= Asset<RemoteSettingsData>()->remoteSettings.gameSettings.maxAdminBansPerDay) {
        return GlobalUI()->ShowToastMessageView("Ban Limit Hit for Today", MessageType::Error);
    }
    if (IsBlank(banReason->GetText())) {
        return GlobalUI()->ShowToastMessageView("Please enter reason!", MessageType::Warning);
    }
    BanUser(Trim(banReason->GetText()), m_BanDuration);
}

void PlayerBanPopup::BanUser(const std::string& reason, int hours) {
    // Inside this class the plain name BanUser means the method, so the request type needs its
    // namespace.
    Velkor::BanUser request{.backendID = m_ChatMessage->senderId,
                            .playerName = m_ChatMessage->senderName,
                            .playerTagData = m_ChatMessage->playerTagData,
                            .reason = reason,
                            .moduleBanType = m_ModuleBanType,
                            .banDurationHours = hours};
    // The avatar is read from just these two kinds of message; for any other the request goes out
    // without one.
    if (const auto* text = dynamic_cast<const ChannelTextMessage*>(m_ChatMessage.get())) {
        request.avatarUrl = text->avatarUrl;
    } else if (const auto* invite = dynamic_cast<const ChannelRoomInviteMessage*>(m_ChatMessage.get())) {
        request.avatarUrl = invite->avatarUrl;
    }
    // Only success closes the screen; after a failure the form keeps its entries for another try.
    request.response = {this, [this](bool isSuccess, const std::string& message) {
                            Asset(Events::Processing)->Raise(false);
                            GlobalUI()->ShowToastMessageView(message, MessageType::Information);
                            if (isSuccess) GetComponentInParent<BanView>()->OnBack();
                        }};
    // Raised before the request, so that an answer given during the call still switches it off
    // last.
    Asset(Events::Processing)->Raise(true);
    Asset<BanUserScriptableEvent>()->Raise(request);
}

// The list

void BanDetailItem::Init(const BanData& record, Ref<BanPlayerDetails> details) {
    m_PlayerId = record.PlayerId;
    m_Details = details;
    const ModuleBanStatus* status = StatusOf(record, moduleBanType);
    // Returning here would leave the texts of the player shown before, so BanPlayerDetails::Init
    // calls this only for a type the record has.
    if (!status) return;
    timeText->SetText(BanEndText(status->bannedUntil));
    reasonText->SetText(status->reason);
}

void BanDetailItem::OnUnBan() {
    Asset(Events::Processing)->Raise(true);
    Asset<UnBanUserScriptableEvent>()->Raise(
        {.playerId = m_PlayerId,
         .moduleBanType = EnumName(moduleBanType),
         .response = {this, [this](bool isSuccess, const std::string& message, bool isFree) {
                          // The card goes first; OnUnBanned may then refill the list and hide the
                          // whole panel.
                          if (isSuccess) Object().SetActive(false);
                          if (isSuccess && m_Details) m_Details->OnUnBanned(m_PlayerId, isFree);
                          Asset(Events::Processing)->Raise(false);
                          GlobalUI()->ShowToastMessageView(message, MessageType::Information);
                      }}});
}

void BanPlayerDetails::OnEnable() {
    Asset(Events::GetOtherUserNameResponse)->AddListener(this, &BanPlayerDetails::SetName);
}

void BanPlayerDetails::OnDisable() {
    Asset(Events::GetOtherUserNameResponse)->RemoveListener(this, &BanPlayerDetails::SetName);
}

void BanPlayerDetails::Init(const BanData& record) {
    // Enabling the panel registers SetName, and the id below is what SetName compares, so both
    // come before the name is requested.
    Object().SetActive(true);
    m_PlayerId = record.PlayerId;
    nameText->SetText("");
    idText->SetText(record.PlayerId);
    // The panel is reused from player to player, so both cards are hidden and only those with a
    // ban in this record come back.
    chatBanItem->Object().SetActive(false);
    voiceBanItem->Object().SetActive(false);
    const Asset<BannedUsersData> banned;
    if (const std::string* name = banned->nameDetails.Find(record.PlayerId)) {
        nameText->SetText(ShownPlayerName(*name));
    } else {
        Asset(Events::GetOtherUserNameRequest)->Raise(record.PlayerId);
    }
    for (const Ref<BanDetailItem>& item : {chatBanItem, voiceBanItem}) {
        if (!StatusOf(record, item->moduleBanType)) continue;
        item->Object().SetActive(true);
        item->Init(record, this);
    }
}

void BanPlayerDetails::SetName(const OtherUserName& answer) {
    Log::Info("::::::::::: name is " + answer.name);
    // A failed look-up leaves the name unknown, to be asked again; only a name the back-end gave is kept.
    if (answer.isFound) Asset<BannedUsersData>()->nameDetails[answer.playerId] = answer.name;
    // An answer to an earlier tap may come after the panel has moved on to another player.
    if (answer.playerId != m_PlayerId) return;
    // The cache keeps the back-end's name; a guest's shows as the guest name.
    if (answer.isFound) nameText->SetText(ShownPlayerName(answer.name));
}

void BanPlayerDetails::OnUnBanned(const std::string& playerId, bool isFree) {
    // While another ban remains, the list and the panel stay; OnUnBan has already hidden the
    // lifted card.
    if (!isFree) return;
    Log::Info("all bans are removed");
    // The details panel sits beside the list, not inside it, so the search goes up to the screen
    // and down again, inactive objects included.
    if (const Ref<PlayerBanListDetails> list =
            Object().GetComponentInParent<BanView>()->GetComponentInChildren<PlayerBanListDetails>(
                Search::IncludeInactive)) {
        list->Refill();
    }
    // Must follow Refill, which hides the panel; it reappears only if the player still has a
    // record.
    Object().SetActive(Asset<BannedUsersData>()->Find(playerId) != nullptr);
}

void PlayerDetailsItem::Init(const BanData& record, Ref<BanPlayerDetails> details) {
    m_PlayerId = record.PlayerId;
    m_Details = details;
    playerId->SetText(record.PlayerId);
    bannedBy->SetText(record.BannedBy);
    Object().SetActive(true);
}

void PlayerDetailsItem::OnItemClick() {
    // The record is looked up by id at each tap, as the data may have changed since the row was
    // filled. A player no longer listed makes the tap do nothing.
    if (const BanData* record = Asset<BannedUsersData>()->Find(m_PlayerId); record && m_Details) {
        m_Details->Init(*record);
    }
}

void PlayerBanListDetails::Refill() {
    const int count = static_cast<int>(Asset<BannedUsersData>()->Value().size());
    List().SetTotalCount(count);
    List().RefillCells();
    // The open player may be missing from the new data, so the panel closes until a row is tapped.
    details->Object().SetActive(false);
    noData->SetActive(count == 0);
}

void PlayerBanListDetails::ProvideData(SceneObject& cell, int index) {
    // Cells are reused while scrolling, so each cell's component is looked up once and kept under
    // the cell's address.
    auto cached = m_CachedItems.find(&cell);
    if (cached == m_CachedItems.end()) {
        const Ref<PlayerDetailsItem> item = cell.GetComponent<PlayerDetailsItem>();
        if (!item) return;
        cached = m_CachedItems.emplace(&cell, item).first;
    }
    const auto& records = Asset<BannedUsersData>()->Value();
    // An index outside the current records leaves the cell as it is.
    if (!cached->second || index < 0 || index >= std::ssize(records)) return;
    cached->second->Init(records[index], details);
}

// The screen

void BanView::OnDataShown(const BanViewData& data) {
    if (data.banViewType == BanViewType::BanPopup) {
        // The form is about a message's author, so without a message the screen closes at once.
        if (!data.chatMessage) return OnBack();
        listPart->SetActive(false);
        popupPart->SetActive(true);
        return playerBanPopup->Init(data.chatMessage);
    }
    popupPart->SetActive(false);
    // Hiding the list first makes its later activation a fresh enable, which refills it from the
    // fetched bans. The callback ignores the result, so after a failure the list shows whatever
    // BannedUsersData holds.
    listPart->SetActive(false);
    Asset(Events::Processing)->Raise(true);
    Asset<GetBannedUsersListEvent>()->Raise({this, [this](bool) {
                                                 Asset(Events::Processing)->Raise(false);
                                                 listPart->SetActive(true);
                                             }});
}

void BanView::OnBack() {
    Hide(false, false);
}

}  // namespace NORV::Velkor
