/*
 * Keeps the player's profile badges in step with their progress. Each badge object works out its
 * progress as JSON text, which is compared with the list held in the badge data and sent to the
 * player's read-only data when a tier differs. The held list changes at login or after a
 * successful answer, not when a request is sent. The badge objects must exist before the login
 * event arrives, so they are made before the listeners are added.
 */
#include "social/profile/profile_badge_manager.h"

#include <algorithm>

#include "backend/data/login_payload.h"
#include "platform/base/log.h"

namespace NORV::Velkor {
namespace {

constexpr const char* PlayerBadgeDataKey = "PlayerBadgeData";

// Empty text gives no list, which callers treat as a badge with nothing to report.
std::optional<std::vector<PlayerBadge>> ReadBadges(const std::string& text) {
    if (text.empty()) return std::nullopt;
    return TryFromJson<std::vector<PlayerBadge>>(text);
}

/// The entry of `name` in a list that a rule worked out.
std::optional<PlayerBadge> EntryOf(const std::string& text, const std::string& name) {
    const auto badges = ReadBadges(text);
    if (!badges) return std::nullopt;
    const auto found = std::ranges::find(*badges, name, &PlayerBadge::badgeName);
    return found == badges->end() ? std::nullopt : std::optional(*found);
}

}  // namespace

void ProfileBadgeManager::OnManagerCreate() {
    // Filled once, so creating the manager again keeps the same badge objects. The key is the name
    // that stored entries are looked up by.
    if (badgesContainer.empty()) {
        for (const std::shared_ptr<Badge>& badge : std::initializer_list<std::shared_ptr<Badge>>{
                 std::make_shared<PlayerSpenderBadge>(), std::make_shared<EngineMasterBadge>(),
                 std::make_shared<ProDrifterBadge>()}) {
            badgesContainer[badge->BadgeName()] = badge;
        }
    }
    m_Login->AddListener(this, &ProfileBadgeManager::OnBackendLogin);
    m_EngineUpgraded->AddListener(this, &ProfileBadgeManager::OnCarEngineUpgraded);
    m_StatisticUpdated->AddListener(this, &ProfileBadgeManager::OnStatisticUpdatedEvent);
}

// Mirrors OnManagerCreate: an event that gets a listener there needs its removal here.
void ProfileBadgeManager::OnManagerDestroy() {
    m_Login->RemoveListeners(this);
    m_EngineUpgraded->RemoveListeners(this);
    m_StatisticUpdated->RemoveListeners(this);
}

void ProfileBadgeManager::Initialize() {
    CheckProgressOfCurrentBadges();
}

void ProfileBadgeManager::OnBackendLogin(const LoginResult& login) {
    // If the rules are missing, the ones held before stay in use.
    if (auto rules = ReadTitleData<std::vector<BadgeConfig>>(login, Constant::TitleProfileBadgeData)) {
        m_ProfileBadgeData->Value().badges = std::move(*rules);
    } else {
        Log::Error("The sign-in brought no rules for the profile badges");
    }
    auto stored = ReadPlayerData<std::vector<PlayerBadge>>(login.ReadOnlyData, PlayerBadgeDataKey);
    // Defaults are made when no list could be read; a list that was read but is empty is taken as
    // it is.
    if (!stored) return InitializeDefaultBadges();
    m_ProfileBadgeData->Value().playerBadges = std::move(*stored);
}

void ProfileBadgeManager::InitializeDefaultBadges() {
    std::vector<PlayerBadge> badges;
    for (const auto& [name, badge] : badgesContainer) {
        if (auto entry = EntryOf(badge->CheckProgress(), name)) badges.push_back(std::move(*entry));
    }
    // Sent without a comparison, since there is no stored list to compare with. Badges that gave
    // no entry are left out.
    UpdatePlayerBadgeTitleData(ToJson(badges));
}

void ProfileBadgeManager::CheckProgressOfCurrentBadges() {
    std::vector<PlayerBadge> badges;
    // Goes through the stored badges, so it can change their tiers but not add a new badge. With
    // none stored, the list stays empty and nothing is sent.
    for (const PlayerBadge& stored : m_ProfileBadgeData->Value().playerBadges) {
        const auto* badge = badgesContainer.Find(stored.badgeName);
        if (!badge) continue;
        if (auto entry = EntryOf((*badge)->CheckProgress(), stored.badgeName)) badges.push_back(std::move(*entry));
    }
    if (!CheckForMismatch(badges)) return Log::Info("Ignoring update in badge data as there is no mismatch.");
    UpdatePlayerBadgeTitleData(ToJson(badges));
}

void ProfileBadgeManager::OnHandleBadgeContributions(const std::string& badgeName) {
    const auto* badge = badgesContainer.Find(badgeName);
    // An unknown name gives empty text, which ends in the log line below without a request.
    const std::string text = badge ? (*badge)->CheckProgress() : std::string();
    const auto badges = ReadBadges(text);
    if (!badges || !CheckForMismatch(*badges)) {
        return Log::Error("no data found for updating player badge data or the data is same as before.");
    }
    UpdatePlayerBadgeTitleData(text);
}

// Looks one way: is there a name and tier in the new list that the stored one lacks? With a badge
// stored at tier 1, the same badge at tier 2 is a mismatch and at tier 1 is not. A stored badge
// absent from the new list does not count, so an empty list never differs.
bool ProfileBadgeManager::CheckForMismatch(const std::vector<PlayerBadge>& badges) const {
    const std::vector<PlayerBadge>& stored = m_ProfileBadgeData->Value().playerBadges;
    return std::ranges::any_of(badges, [&](const PlayerBadge& badge) {
        return std::ranges::none_of(stored, [&](const PlayerBadge& known) {
            return known.badgeName == badge.badgeName && known.tierType == badge.tierType;
        });
    });
}

void ProfileBadgeManager::OnCarEngineUpgraded(const EngineUpgradedEventEventArg&) {
    OnHandleBadgeContributions(Constant::EngineMasterBadge);
}

// The statistic's name is not looked at: any update works the badge out again, and an unchanged
// tier stops before a request.
void ProfileBadgeManager::OnStatisticUpdatedEvent(const std::string&) {
    OnHandleBadgeContributions(Constant::ProDrifterBadge);
}

void ProfileBadgeManager::UpdatePlayerBadgeTitleData(const std::string& badges) {
    const auto onAnswer = [this, badges](const FunctionAnswer<UpdateUserReadOnlyDataResult>& answer) {
        // On failure the held list stays old, so a later check can find the same mismatch and send
        // it again.
        if (!answer.Succeeded()) return Log::Error("Error on updating player badge data : {}", answer.Message());
        Log::Info("Updated player badge data");
        // The server works the tiers out from its own records: what it stored is what the profile shows.
        const std::string& stored = answer.result.storedValue.empty() ? badges : answer.result.storedValue;
        // Replaces the whole held list; text that cannot be read leaves it empty.
        m_ProfileBadgeData->Value().playerBadges = ReadBadges(stored).value_or(std::vector<PlayerBadge>());
    };
    UpdateUserReadOnlyData(PlayerBadgeDataKey, badges, DataPermission::Public, {this, onAnswer});
}

}  // namespace NORV::Velkor
