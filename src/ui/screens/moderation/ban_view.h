#pragma once

// Banning a chat message's author from text or voice chat, and the moderator's list of bans, with a lift for each.

#include <map>

#include "core/data/user_ban_data.h"
#include "ui/framework/views/velkor_base_view.h"
#include "ui/framework/widgets/recycling_list_helper.h"
#include "ui/screens/moderation/moderation_views.h"

namespace NORV {
class Dropdown;
class InputField;
class Text;
}  // namespace NORV

namespace NORV::Velkor {

struct BanData;
struct OtherUserName;
class BanPlayerDetails;

/// The form for one message's author. The server decides whether the player may ban at all.
class PlayerBanPopup final : public Component {
public:
    static constexpr int defaultBanHours = 4;

    Ref<Text> playerId;
    Ref<InputField> banReason, banDuration;
    /// The moderators' drop-down of hours, and the live-operations team's free field.
    Ref<SceneObject> adminBanDuration, liveOpsBanDuration, reasonGroup;
    Ref<Dropdown> banTypeDropdown, durationDropdown;
    /// Each a whole number of hours.
    std::vector<std::string> durationOptions{"1", "4", "12", "24", "72"};

    void Init(const ChatMessagePtr& message);
    void SetBanType(int index);
    void SetBanDuration(int index);
    void OnBan();

    ModuleBanType BanType() const { return m_ModuleBanType; }
    int Duration() const { return m_BanDuration; }
    /// The live-operations form: a free duration and no reason.
    static bool IsLiveOpsModerator();

private:
    void BanUser(const std::string& reason, int hours);

    ChatMessagePtr m_ChatMessage;
    int m_BanDuration = 0;
    ModuleBanType m_ModuleBanType = ModuleBanType::ChatBan;
};

/// One ban of a banned player: chat or voice.
class BanDetailItem final : public Component {
public:
    ModuleBanType moduleBanType = ModuleBanType::ChatBan;
    Ref<Text> timeText, reasonText;

    void Init(const BanData& record, Ref<BanPlayerDetails> details);
    void OnUnBan();

private:
    std::string m_PlayerId;
    Ref<BanPlayerDetails> m_Details;
};

class BanPlayerDetails final : public Component {
public:
    Ref<Text> nameText, idText;
    Ref<BanDetailItem> chatBanItem, voiceBanItem;

    void Init(const BanData& record);
    /// After a lift: the list again, and this panel only while the player still has bans.
    void OnUnBanned(const std::string& playerId, bool isFree);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void SetName(const OtherUserName& answer);

    std::string m_PlayerId;
};

class PlayerDetailsItem final : public Component {
public:
    Ref<Text> playerId, bannedBy;

    void Init(const BanData& record, Ref<BanPlayerDetails> details);
    void OnItemClick();

private:
    std::string m_PlayerId;
    Ref<BanPlayerDetails> m_Details;
};

/// Every banned player that the back-end lists for this moderator.
class PlayerBanListDetails final : public RecyclingListHelper {
public:
    Ref<BanPlayerDetails> details;
    Ref<SceneObject> noData;

    void ProvideData(SceneObject& cell, int index) override;
    void Refill();

protected:
    void Init() override {}
    void OnEnable() override { Refill(); }

private:
    std::map<const SceneObject*, Ref<PlayerDetailsItem>> m_CachedItems;
};

class BanView final : public VelkorDataView<BanViewData> {
public:
    Ref<SceneObject> popupPart, listPart;
    Ref<PlayerBanPopup> playerBanPopup;

    void OnBack();

protected:
    void OnDataShown(const BanViewData& data) override;
};

/// "permanent Ban" for a ban without an end, else its end in the device's date and time.
std::string BanEndText(int64_t bannedUntil);

}  // namespace NORV::Velkor
