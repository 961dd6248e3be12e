#pragma once

#include "platform/scene/component.h"
#include "ui/data/social_media_data.h"
#include "ui/framework/kit/kit.h"

namespace NORV {
class UITweenPreset;
}

namespace NORV::Velkor {

/// The buttons that lead to the game's official pages, and the one that unfolds them.
class SocialMediaUtils final : public Component {
public:
    Ref<UITweenPreset> socialMediaParentPreset;

    void ToggleSocialMedia();
    void OpenInstagramApp() const;
    void OpenTelegramApp() const;
    void OpenTiktokApp() const;
    void OpenTwitterApp() const;
    void OpenYoutubeApp() const;
    void OpenNorvSupport() const;
    static bool CheckIfAppIsPresentByPackageID(std::string_view package);

private:
    /// Opens the account's name between those two texts.
    void OpenAccount(const std::string& before, SocialMediaPlatforms account, std::string_view after = {}) const;

    Asset<SocialMediaData> m_SocialMediaData;
    bool m_IsRectExpanded = false;
};

/// Adds the button, whose panel unfolds above it.
void AddSocialLinks(Kit::Box parent);

}  // namespace NORV::Velkor
