/*
 * Shows the stored ban on the ban scene. The ban's reason text carries the player's id as well, so
 * OnCreate splits it and keeps the id in m_PlayerId, which the copy and support handlers read
 * later.
 */
#include "social/moderation/banned_view.h"

#include "core/data/player_config.h"
#include "core/data/user_ban_data.h"
#include "platform/base/text.h"
#include "platform/base/url.h"
#include "platform/canvas/text.h"
#include "platform/input/clipboard.h"
#include "platform/localization/count.h"
#include "platform/localization/localization.h"
#include "platform/phone/device.h"
#include "social/data/profile_events.h"

namespace NORV::Velkor {
namespace {

// Minutes appear only below one day: 1 day, 2 hours and 30 minutes left gives the texts for 1 day
// and 2 hours. A ban whose end has passed is held at zero, so no count turns negative.
std::string TimeLeftOf(const UserBanConfig& ban) {
    if (ban.banType != BanType::Banned) return Localized("Ban Without End");
    const TimeSpan left = std::max(ban.bannedUntil - DateTime::UtcNow(), TimeSpan::Zero());
    const std::string hours = LocalizedCount(left.Hours(), "Count Hour Short");
    if (left.Days() >= 1) return LocalizedCount(left.Days(), "Count Day") + " " + hours;
    return hours + " " + LocalizedCount(left.Minutes(), "Count Minute");
}

}  // namespace

void BannedView::OnCreate() {
    const UserBanConfig& ban = Asset<UserBanScriptableData>()->Value();
    const auto reasonParts = Split(ban.reason, ':');
    // "Spam: AB12" gives the reason "Spam" and the id "AB12"; without a colon the id stays empty.
    if (reasonParts.size() > 1) m_PlayerId = Trim(reasonParts[1]);

    // A player who never chose a name has only the prompt to choose one, which has no place here.
    const std::string name = PlayerConfig::PlayerName();
    nameText->SetPlainText(name);
    nameText->Object().SetActive(!IsBlank(name) && name != Constant::UnnamedPlayer);
    idText->SetPlainText("#" + m_PlayerId);
    reasonText->SetPlainText(reasonParts[0]);
    timeLeftText->SetText(TimeLeftOf(ban));
}

void BannedView::OnCopyPlayerId() {
    Clipboard::Write(m_PlayerId);
}

void BannedView::OnCustomerSupport() {
    Device::OpenUrl(supportUrl + Url::Escape(m_PlayerId));
}

}  // namespace NORV::Velkor
