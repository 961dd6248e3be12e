/*
 * Finds the badge picture for a career and rank, either given directly or read from a player's
 * tag. The tag overload also looks up the localized rank title, then hands over to the direct one.
 */
#include "gameplay/career/data/career_badge_data.h"

#include "backend/data/player_tag_data.h"
#include "core/base/localization_util.h"
#include "gameplay/career/data/career_data.h"
#include "platform/scene/catalogue.h"

namespace NORV::Velkor {

std::shared_ptr<Sprite> CareerBadgeData::GetBadgeImage(CareerType career, int badgeRank) const {
    const std::vector<std::string>* badges = Value().Find(career);
    // Ranks count from 1, so with five badges 1 to 5 are valid and rank 5 loads index 4; 0 or 6 is
    // logged and gives null.
    if (!badges || badgeRank < 1 || badgeRank > std::ssize(*badges)) {
        Log::Error("Could not find badge image for career type {0} and badge rank {1}", career, badgeRank);
        return nullptr;
    }
    return Catalogue::Load<Sprite>((*badges)[badgeRank - 1]);
}

std::shared_ptr<Sprite> CareerBadgeData::GetBadgeImage(const PlayerTagData& tagData, std::string& rankTitle) const {
    const auto careerType = static_cast<CareerType>(tagData.careerType);
    int rankLevel = 1;
    // Cleared first, so the caller's old title cannot remain when the career or rank is not found.
    rankTitle.clear();
    if (const Career* career = Asset<CareerData>()->Value().gameCareerConfig.Find(careerType)) {
        // A tag rank of 0 counts as 1. Any configured career other than Police reads drifterRank.
        rankLevel = std::max(careerType == CareerType::Police ? tagData.policeRank : tagData.drifterRank, 1);
        if (const CareerRank* rank = career->Rank(rankLevel)) {
            rankTitle = rank->titleLocalize.ValueOr(LocalizationUtil::GetLanguageCode(), {});
        }
    } else {
        Log::Info("Career type is not set for player profile.");
    }
    Log::Info("Setting up player profile for career type {0} with rank {1}", careerType, rankLevel);
    // Still reached without a configured career, then with rank 1.
    return GetBadgeImage(careerType, rankLevel);
}

}  // namespace NORV::Velkor
