#pragma once

#include <optional>

#include "online/data/game_server_events.h"
#include "ui/framework/views/velkor_base_view.h"
#include "ui/screens/lobby/lobby_views.h"

namespace NORV {
class Button;
class CanvasGroup;
class InputField;
class Text;
}  // namespace NORV

namespace NORV::Velkor {

class BaseProfileModel;
class GameServerRoomSetupView;
class TabGroupHandler;

/// A leader of the room being set up. A slot that is freed keeps its profile until it is used again.
class GameServerAssignedLeaderProfile final : public Component {
public:
    Ref<Text> leaderName;
    Ref<BaseProfileModel> baseProfileModel;

    const FriendProfile& LeaderProfile() const { return m_LeaderProfile; }
    bool IsItemInUse() const { return m_IsItemInUse; }
    void SetItemData(const FriendProfile& profile, Ref<GameServerRoomSetupView> view);
    void OnRemoveLeader();

private:
    FriendProfile m_LeaderProfile;
    bool m_IsItemInUse = false;
    Ref<GameServerRoomSetupView> m_RoomSetupView;
};

/// Creates, edits or deletes the one room that the player owns. Made anew for each opening; it first asks whether
/// the player already has a room, and edits that one if so.
class GameServerRoomSetupView final : public VelkorBaseView {
public:
    Ref<SceneObject> passwordFieldRect, drifterLockIcon, policeLockIcon, wantedSystemLockIcon, drifterOnlyGatheringMap;
    /// Tab 0 public, 1 private.
    Ref<TabGroupHandler> roomType;
    /// By the map's value.
    Ref<TabGroupHandler> mapEnvironmentType;
    /// By the index into the remote list of room sizes.
    Ref<TabGroupHandler> numberMaxOfPlayers;
    /// One for each size the remote settings may offer; those beyond the list are hidden.
    std::vector<Ref<Button>> roomSizeTabs;
    /// Tab 0 on, 1 off.
    Ref<TabGroupHandler> challengeMode, wantedSystemMode;
    /// Tab 0 drifters and police, 1 drifters only.
    Ref<TabGroupHandler> careerAccess;
    /// Hidden; new slots are made beside it.
    Ref<GameServerAssignedLeaderProfile> leaderProfileItem;
    Ref<Button> addLeaderButton, updateRoomButton;
    Ref<InputField> roomNameInputField, roomPasswordInputField;
    Ref<Text> titleText;
    std::vector<Ref<SceneObject>> showOnEditMode, hideOnEditMode;
    /// What an edit cannot change: shown, but not to be touched.
    std::vector<Ref<CanvasGroup>> lockOnEditMode;

    void OnBack();
    void OnCancelRoom();
    void OnCreateRoom();
    void OnApplyRoom();
    void OnDeleteRoom();
    void OnAssignLeader();
    void OnChangeRoomType(int index);
    void OnChangeChallengeMode(int index);
    void OnRoomNameChange(const std::string& text);
    void OnPasswordChange(const std::string& text);
    void OnChangeWantedSystemMode(int index);
    void OnCareerAccessChange(int index);
    void OnLeaderAssigned(const FriendProfile& profile);
    void OnRemoveLeader(const FriendProfile& profile);

    bool IsEditMode() const { return m_IsEditMode; }
    const std::vector<Ref<GameServerAssignedLeaderProfile>>& LeaderSlots() const { return m_CachedLeaderProfiles; }

protected:
    void OnViewShown() override;
    void OnDestroy() override;

private:
    void OnGetOwnRoomResponse(const GetOwnRoomEventResponse& response);
    void SetEditRoomMode();
    void SetLeaderProfiles(bool isFetched);
    void OnRoomCreateResponse(const CreateRoomEventResponse& response);
    void OnUpdatedRoomResponse(const UpdateRoomEventResponse& response);
    void OnDeleteRoomResponse(bool isDeleted);
    void SetCanUpdateRoomButton();
    std::vector<FriendProfile> LeadersInUse() const;
    void CloseItself();
    int MaxRoomLeaders() const;
    void ShowRoomSizes();

    std::vector<Ref<GameServerAssignedLeaderProfile>> m_CachedLeaderProfiles;
    std::optional<CreateRoomEventArg> m_CreateRoomEventArg;
    std::optional<UpdateRoomEventArg> m_UpdateRoomEventArg;
    std::optional<DeleteRoomEventArg> m_DeleteRoomEventArg;
    std::optional<GetOwnRoomEventArg> m_GetOwnRoomEventArg;
    bool m_IsEditMode = false;
    int m_SpinnerCount = 0;
};

}  // namespace NORV::Velkor
