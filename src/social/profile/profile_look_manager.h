#pragma once

// Profile frames and backgrounds are twins: one manager marks either kind unlocked and worn from the catalogue, the
// inventory and the player's engines, keeps a worn engine item in step with the best engine, and wears what the
// screens ask for through the tag manager's queue.

#include "backend/data/cloud_function.h"
#include "car/garage/data/car_events.h"
#include "core/base/manager.h"
#include "social/data/cosmetic_functions.h"
#include "social/data/profile_cosmetics.h"

namespace NORV::Velkor {

struct ProfileFrameKind {
    using Config = ProfileFrameConfig;
    using Data = ProfileFrameData;
    using EngineConfig = EngineUpgradeProfileFrameConfig;
    using ExclusiveConfig = ExclusiveProfileFrameConfig;
    using PurchasableConfig = PurchasableProfileFrameConfig;
    using Result = UpdateFrameResult;

    static constexpr const char* ContentType = "ProfileFrame";
    static constexpr const char* Function = Constant::FunctionUpdateProfileFrame;
    static constexpr const char* EngineLog = ":: Updating Frame On Engine Upgrade ::";
    /// An empty worn frame is written back as none.
    static constexpr bool FillsEmptyWorn = true;

    static std::string& Worn(PlayerTagData& tagData) { return tagData.playerFrameId; }
    static auto& Request(ProfileFrameData& data) { return data.requestToUpdateFrameEvent; }
    static auto& Response(ProfileFrameData& data) { return data.updatedFrameResponse; }
    static void Wear(ProfileFrameData& data, const std::string& tagId) { data.SetUnlockFrameByTagId(tagId); }
    static Json EngineRequest(const std::string& tagId);
    static Json ExclusiveRequest(const std::string& tagId);
};

struct ProfileBackgroundKind {
    using Config = ProfileBackgroundConfig;
    using Data = ProfileBackgroundData;
    using EngineConfig = EngineUpgradeProfileBackgroundConfig;
    using ExclusiveConfig = ExclusiveProfileBackgroundConfig;
    using PurchasableConfig = PurchaseProfileBackgroundConfig;
    using Result = UpdateBackgroundResult;

    static constexpr const char* ContentType = "ProfileBackground";
    static constexpr const char* Function = Constant::FunctionUpdateProfileBackground;
    static constexpr const char* EngineLog = ":: Updating Background On Engine Upgrade ::";
    static constexpr bool FillsEmptyWorn = false;

    static std::string& Worn(PlayerTagData& tagData) { return tagData.playerBackgroundId; }
    static auto& Request(ProfileBackgroundData& data) { return data.requestToUpdateBackgroundEvent; }
    static auto& Response(ProfileBackgroundData& data) { return data.updatedBackgroundResponse; }
    static void Wear(ProfileBackgroundData& data, const std::string& tagId) { data.SetUnlockBackgroundByTagId(tagId); }
    static Json EngineRequest(const std::string& tagId);
    static Json ExclusiveRequest(const std::string& tagId);
};

template <class Kind>
class ProfileLookManager : public VelkorManager {
public:
    using Config = typename Kind::Config;

    void OnStoreDataInitialized();
    /// Links the configs to the catalogue and marks what is owned, reached and worn.
    void SetLookData();
    /// Swaps a worn engine item for the best that the engines now reach, or takes it off.
    void CheckForEngineUpgradeItem();
    /// What the player chose; the default item, and a purchasable one not bought, are answered as refused at once.
    void RequestToUpdateLook(const Config& config);
    void UpdateEngineTagData(const std::string& tagId, bool isRequestToEquip);
    void UpdateExclusiveData(const std::string& tagId, bool isRequestToEquip);

protected:
    void AddListeners() override;
    void Initialize() override;

private:
    void OnEngineUpgrade(const EngineUpgradedEventEventArg& upgrade);
    /// What the store has just sold is owned from now on.
    void OnPurchased(const std::vector<std::string>& itemIds);
    Routine UpdateEngineLook();
    void Send(Json request, bool isRequestToEquip);
    void ResponseAction(const FunctionAnswer<typename Kind::Result>& answer);

    Asset<typename Kind::Data> m_Data;
    Asset<EngineUpgradedScriptableEvent> m_EngineUpgraded;
};

class ProfileFrameManager final : public ProfileLookManager<ProfileFrameKind> {
public:
    void SetFrameData() { SetLookData(); }
    void RequestToUpdateFrameEvent(const ProfileFrameConfig& config) { RequestToUpdateLook(config); }
    void UpdateEngineFrameTagData(const std::string& tagId, bool isRequestToEquip) {
        UpdateEngineTagData(tagId, isRequestToEquip);
    }
    void UpdateExclusiveFrameData(const std::string& tagId, bool isRequestToEquip) {
        UpdateExclusiveData(tagId, isRequestToEquip);
    }
};

class ProfileBackgroundManager final : public ProfileLookManager<ProfileBackgroundKind> {
public:
    void SetBackgroundData() { SetLookData(); }
    void RequestToUpdateBackgroundEvent(const ProfileBackgroundConfig& config) { RequestToUpdateLook(config); }
    void UpdateEngineBackgroundTagData(const std::string& tagId, bool isRequestToEquip) {
        UpdateEngineTagData(tagId, isRequestToEquip);
    }
    void UpdateExclusiveBackgroundData(const std::string& tagId, bool isRequestToEquip) {
        UpdateExclusiveData(tagId, isRequestToEquip);
    }
};

}  // namespace NORV::Velkor
