#pragma once
/// The game's missions. A class only names a mission in the catalogue and in saves; its actions do the counting.

#include "economy/data/inventory.h"
#include "gameplay/career/data/career_type.h"
#include "gameplay/missions/data/mission.h"

namespace NORV::Velkor {

class VelkorMission : public Mission {
public:
    using Mission::Mission;

    const std::vector<Inventory>& Rewards() const { return m_Rewards; }
    /// The class name of the view that the go button opens; may be empty.
    const std::string& NavigationViewType() const { return m_NavigationViewType; }
    /// "GamePlay" makes the go button start play; may be empty.
    const std::string& NavigationGamePlayType() const { return m_NavigationGamePlayType; }
    /// The go button.
    void OnGoMission() { goToMissionAction(*this); }
    void MapFields(MissionFields& fields) override;

    Multicast<Mission&> goToMissionAction;

private:
    std::vector<Inventory> m_Rewards;
    std::string m_NavigationViewType;
    std::string m_NavigationGamePlayType;
};

/// Drawn by rarity from a pool. Its saved state carries its unique id, and fits no other mission.
class VelkorCareerMission : public VelkorMission {
public:
    /// Missions of any other rarity are never drawn.
    static constexpr ItemRarity DrawnRarities[] = {ItemRarity::Common, ItemRarity::Rare, ItemRarity::Mythic};

    VelkorCareerMission() : VelkorMission(1) {}

    /// `None` for a mission of both careers.
    CareerType GetCareerType() const { return m_CareerType; }
    bool IsOpenTo(CareerType career) const { return m_CareerType == career || m_CareerType == CareerType::None; }
    ItemRarity MissionRarity() const { return m_MissionRarity; }
    const std::string& UniqueId() const { return m_UniqueId; }
    /// Empty for a mission of every player.
    const std::string& SegmentId() const { return m_SegmentId; }

    MissionState GetMissionState() const override;
    bool SetByMissionState(const MissionState& state) override;
    void MapFields(MissionFields& fields) override;

private:
    CareerType m_CareerType = CareerType::None;
    ItemRarity m_MissionRarity = ItemRarity::Common;
    std::string m_UniqueId;
    std::string m_SegmentId;
};

/// Holds the actions that pay for ordinary play. It is claimed and reset on each return to the garage.
///
/// The play between two resets is one round, whose id travels as the state's unique id. By it the server pays a
/// round's progress once, even when the answer to a claim is lost and the claim is sent again.
class XpRewardMission : public VelkorMission {
public:
    static constexpr const char* ProgressPreference = "xpRewardMissionProgress";

    XpRewardMission();

    int TotalGainedXp() const;
    /// Also deletes the progress kept on the phone.
    void ResetMission() override;
    MissionState GetMissionState() const override;
    bool SetByMissionState(const MissionState& state) override;

private:
    std::string m_RoundId;
};

struct CarDriftMission : VelkorMission {
    CarDriftMission() : VelkorMission(1) {}
};

struct NearMissMission : VelkorMission {
    NearMissMission() : VelkorMission(1) {}
};

struct SpendTimeInGameMission : VelkorMission {
    SpendTimeInGameMission() : VelkorMission(1) {}
};

struct DailyLoginMission : VelkorMission {
    DailyLoginMission() : VelkorMission(5) {}
};

struct LastDailyMission : VelkorMission {};

struct TutorialMission : VelkorMission {
    TutorialMission() : VelkorMission(100) {}
};

struct ApplyCarTuningMission : VelkorCareerMission {};
struct ApplyDecalsMission : VelkorCareerMission {};
struct ApplyRimsMission : VelkorCareerMission {};
struct AskDrifterForIdMission : VelkorCareerMission {};
struct BuyCarMission : VelkorCareerMission {};
struct ChangeCarPartsMission : VelkorCareerMission {};
struct ChangeColorOfCarMission : VelkorCareerMission {};
struct CreatePartyMission : VelkorCareerMission {};
struct DanceWithOtherPlayerMission : VelkorCareerMission {};
struct DestroyTireMission : VelkorCareerMission {};
struct FixBrokenCameraMission : VelkorCareerMission {};
struct FreezeDrifterCarMission : VelkorCareerMission {};
struct OpenJailDoorMission : VelkorCareerMission {};
struct OpenShopAndViewOffersMission : VelkorCareerMission {};
struct ReachDriftPointMission : VelkorCareerMission {};
struct RepairCarMission : VelkorCareerMission {};
struct RequestRankUpMission : VelkorCareerMission {};
struct RunFromPoliceMission : VelkorCareerMission {};
struct SendDonationMission : VelkorCareerMission {};
struct SendDrifterToJailMission : VelkorCareerMission {};
struct SendDrifterToJailRepeatMission : VelkorCareerMission {};
struct SendMessageInChatMission : VelkorCareerMission {};
struct ShowFakeIdMission : VelkorCareerMission {};
struct SpendCoinCareerMission : VelkorCareerMission {};
struct SpendKeyCareerMission : VelkorCareerMission {};
struct SpendTimeInCityMapMission : VelkorCareerMission {};
struct SpendTimeInDesertMapMission : VelkorCareerMission {};
struct UpgradeEngineMission : VelkorCareerMission {};
struct UpgradeSedanEngineMission : VelkorCareerMission {};
struct UpgradeSuvEngineMission : VelkorCareerMission {};
struct ViewLeaderboardMission : VelkorCareerMission {};

}  // namespace NORV::Velkor
