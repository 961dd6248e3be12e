#pragma once

/// The frame around a player's picture, and the background of their card.

#include <variant>

#include "backend/data/player_tag_data.h"
#include "platform/scene/catalogue.h"
#include "social/data/cosmetic_data.h"

namespace NORV::Velkor {

// The references of these templates name sprites, except for the particles, which are an object template.

struct SimpleFrameTemplate {
    AssetReference frameImage;
};

struct GifFrameTemplate {
    std::vector<AssetReference> frameImages;
    int durationFrameTime = 0;
};

struct ParticleFrameTemplate {
    AssetReference particles;
};

using FrameTemplate = std::variant<SimpleFrameTemplate, GifFrameTemplate, ParticleFrameTemplate>;

struct SimpleBackgroundTemplate {
    AssetReference backgroundImage;
};

using BackgroundTemplate = SimpleBackgroundTemplate;

template <class Config>
struct PricedCosmetic : Config {
    std::vector<Currency> prices;
};

struct ProfileFrameConfig : CosmeticConfig {
    void SetData(const CatalogItem& item, bool isUnlock) override;
    const std::string& CatalogId() const override { return frameId; }

    std::string frameId;
    FrameTemplate frameTemplate;
};

using DefaultProfileFrameConfig = DefaultCosmetic<ProfileFrameConfig>;
using EngineUpgradeProfileFrameConfig = EngineCosmetic<ProfileFrameConfig>;
using PurchasableProfileFrameConfig = PricedCosmetic<ProfileFrameConfig>;
struct ExclusiveProfileFrameConfig : ProfileFrameConfig {};

struct ProfileBackgroundConfig : CosmeticConfig {
    void SetData(const CatalogItem& item, bool isUnlock) override;
    const std::string& CatalogId() const override { return backgroundId; }

    std::string backgroundId;
    BackgroundTemplate backgroundTemplate;
};

using DefaultProfileBackgroundConfig = DefaultCosmetic<ProfileBackgroundConfig>;
using EngineUpgradeProfileBackgroundConfig = EngineCosmetic<ProfileBackgroundConfig>;
using PurchaseProfileBackgroundConfig = PricedCosmetic<ProfileBackgroundConfig>;
struct ExclusiveProfileBackgroundConfig : ProfileBackgroundConfig {};

/// A tag or an id that no config has gives the default's template, here and for backgrounds.
class ProfileFrameData : public CosmeticData<ProfileFrameConfig> {
public:
    static constexpr char DefaultImage[] = "Profile/DefaultFrame";

    const FrameTemplate& GetProfileFrameByTag(const std::string& tagId) const;
    const FrameTemplate& GetProfileFrameByFrameId(const std::string& frameId) const;
    /// Also equips it. An empty tag changes nothing.
    void SetUnlockFrameByTagId(const std::string& tagId);

    Multicast<const ProfileFrameConfig&> requestToUpdateFrameEvent;
    /// Success, and the tag record after the change.
    Multicast<bool, const PlayerTagData&> updatedFrameResponse;

protected:
    void OnLoad() override;
};

class ProfileBackgroundData : public CosmeticData<ProfileBackgroundConfig> {
public:
    static constexpr char DefaultImage[] = "Profile/DefaultBackground";

    const BackgroundTemplate& GetProfileBackgroundByTagId(const std::string& tagId) const;
    const BackgroundTemplate& GetProfileBackgroundByBackgroundId(const std::string& backgroundId) const;
    void SetUnlockBackgroundByTagId(const std::string& tagId);

    Multicast<const ProfileBackgroundConfig&> requestToUpdateBackgroundEvent;
    Multicast<bool, const PlayerTagData&> updatedBackgroundResponse;

protected:
    void OnLoad() override;
};

}  // namespace NORV::Velkor
