/*
 * Opens the game's social pages and its support page, and builds the folding menu that leads to
 * them. AddSocialLinks puts the component on the holder, binds each menu row to one of its methods
 * and hands it the panel's tween. Instagram, Telegram and Twitter go to the installed app when its
 * package is found, and otherwise to the web link from LinkSettings, as TikTok and YouTube always
 * do. The account names come from the social media data, and OpenAccount joins the two.
 */
#include "ui/shell/social_media_utils.h"

#include "platform/base/enum_names.h"
#include "platform/localization/localization.h"
#include "platform/phone/device.h"
#include "ui/data/link_settings.h"
#include "ui/framework/tweens/ui_tween_preset.h"
#include "ui/framework/views/view_registry.h"

namespace NORV::Velkor {

using enum SocialMediaPlatforms;

void SocialMediaUtils::ToggleSocialMedia() {
    m_IsRectExpanded = !m_IsRectExpanded;
    if (!m_IsRectExpanded) return socialMediaParentPreset->PlayTweenOut();
    // The panel is built hidden, so it has to be active before its tween can be seen to play.
    socialMediaParentPreset->Object().SetActive(true);
    socialMediaParentPreset->PlayTweenIn();
}

void SocialMediaUtils::OpenInstagramApp() const {
    if (CheckIfAppIsPresentByPackageID("com.instagram.android")) {
        return OpenAccount("instagram://user?username=", instaGramUserName);
    }
    OpenAccount(LinkSettings::Load().instagram, instaGramUserName, "/");
}

void SocialMediaUtils::OpenTelegramApp() const {
    if (CheckIfAppIsPresentByPackageID("com.telegram.android")) {
        return OpenAccount("telegram://user?username=", telegramUserName);
    }
    OpenAccount(LinkSettings::Load().telegram, telegramUserName, "/");
}

void SocialMediaUtils::OpenTiktokApp() const {
    Log::Info("Open Tiktok");
    OpenAccount(LinkSettings::Load().tikTok, tikTokUserName);
}

void SocialMediaUtils::OpenTwitterApp() const {
    // The app is addressed by twitterUserID and the web page by twitterUserName, so the data needs
    // an entry for both.
    if (CheckIfAppIsPresentByPackageID("com.twitter.android"))
        return OpenAccount("twitter://user?user_id=", twitterUserID);
    OpenAccount(LinkSettings::Load().twitter, twitterUserName);
}

void SocialMediaUtils::OpenYoutubeApp() const {
    Log::Info("Open Youtube");
    OpenAccount(LinkSettings::Load().youTube, youtubeUserName);
}

void SocialMediaUtils::OpenNorvSupport() const {
    const LinkSettings links = LinkSettings::Load();
    const bool isArabic = Localization::LanguageCode() == Localization::Arabic;
    // The query is appended as it stands, so the configured links must not carry a query of their
    // own.
    Device::OpenUrl((isArabic ? links.supportArabic : links.supportOther) + "?title_id=" + links.titleId);
}

bool SocialMediaUtils::CheckIfAppIsPresentByPackageID(std::string_view package) {
    Log::Info("Checking for installed app : {}", package);
    return Device::IsPackageInstalled(package);
}

void SocialMediaUtils::OpenAccount(const std::string& before, SocialMediaPlatforms account,
                                   std::string_view after) const {
    const std::string* name = m_SocialMediaData->Value().Find(account);
    // An account without an entry opens nothing, rather than a link that lacks its name.
    if (!name) return Log::Error("The title data names no {}.", account);
    Device::OpenUrl(before + *name + std::string(after));
}

void AddSocialLinks(Kit::Box parent) {
    const Kit::Box holder = parent.Column().Named("SocialLinks");
    const Ref<SocialMediaUtils> links = holder.Add<SocialMediaUtils>();
    holder.IconButton("public", {links, &SocialMediaUtils::ToggleSocialMedia}).Named("SocialButton");

    // Lifted by the height of a touch target and a gap, so that the open panel leaves the button
    // beneath it free to fold it again.
    const auto panel = holder.Panel()
                           .Pinned(Kit::Anchor::BottomStart, {0, Kit::TouchTarget + Kit::Space::Normal})
                           .Width(Kit::Measure::Narrow)
                           .Spacing(Kit::Space::Tight)
                           .Hidden();
    panel.MenuRow("photo_camera", "Instagram", {links, &SocialMediaUtils::OpenInstagramApp});
    panel.MenuRow("send", "Telegram", {links, &SocialMediaUtils::OpenTelegramApp});
    panel.MenuRow("music_note", "TikTok", {links, &SocialMediaUtils::OpenTiktokApp});
    panel.MenuRow("alternate_email", "Twitter", {links, &SocialMediaUtils::OpenTwitterApp});
    panel.MenuRow("ondemand_video", "YouTube", {links, &SocialMediaUtils::OpenYoutubeApp});
    panel.MenuRow("help_outline", "Support", {links, &SocialMediaUtils::OpenNorvSupport});
    // ToggleSocialMedia uses this without a check, so it must be set before the button can be
    // pressed.
    links->socialMediaParentPreset = AddSlidingPanel(panel.Object());
}

}  // namespace NORV::Velkor
