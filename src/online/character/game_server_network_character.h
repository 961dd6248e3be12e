#pragma once

// Every player of a game-server session owns one character view. Its template, "GameServerNetworkCharacter", carries:
//
//     CharacterNetworkView            the view, which points at the hub
//     GameServerNetworkCharacter      the hub: spawns the on-foot character and publishes the player
//     GameServerCharacterSync         what the character does, written by its owner and read by everyone else
//     GameServerCharacterAnimatorSync its animator's parameters
//     NetworkCharacterLodController   the detail of another player's character, by its distance on the server
//
// The owner's copy spawns the playable character; every other copy spawns a puppet (NpcCharacterController) that the
// two syncs steer.

#include "camera_character/data/character_configuration.h"
#include "gameplay/career/data/career_type.h"
#include "online/car/car_network_view.h"
#include "realtime/rooms/norv_network_view.h"
#include "realtime/rooms/norv_rpc_mapping.h"

namespace NORV::RealtimeMultiplayer {
class NetworkDataHelper;
class NetworkViewHelper;
}  // namespace NORV::RealtimeMultiplayer

namespace NORV::Velkor {

class CharacterVisualController;
class CommonGameplayManager;
class GameServerNetworkCharacter;

/// The view of a player's character. Other code finds a player's character by walking his views for this one.
class CharacterNetworkView : public RealtimeMultiplayer::NorvNetworkView {
public:
    Ref<GameServerNetworkCharacter> GetGameServerNetworkCharacter() const { return gameServerNetworkCharacter; }

    /// Set by the template.
    Ref<GameServerNetworkCharacter> gameServerNetworkCharacter;
};

/// The base of the character's stream observers. The hub hands each one the spawned character through Initialize.
class CharacterNetworkObserver : public NetworkViewDetailsObserver {
public:
    virtual void Initialize(Ref<GameServerNetworkCharacter> hub) { gameServerNetworkCharacter = hub; }

protected:
    Ref<GameServerNetworkCharacter> gameServerNetworkCharacter;
};

/// Picks the detail of another player's character from the ring of cells and the rank in it that the server gives.
class NetworkCharacterLodController : public Component {
public:
    static LodLevel ChooseLevel(int currentCell, int rankInCurrentCell);

    Ref<RealtimeMultiplayer::NorvNetworkView> norvNetworkView;
    /// Given by the hub once the character exists.
    Ref<CharacterVisualController> characterVisualController;

protected:
    void OnCreate() override;

private:
    void OnPhysicsStep() override;
};

class GameServerNetworkCharacter : public RealtimeMultiplayer::NorvNetworkViewObserver {
public:
    /// Appends the hub's calls to the view methods' table.
    static void AddMethods(RealtimeMultiplayer::NorvRpcMapping& mapping);

    Ref<NetworkCharacterLodController> networkCharacterLodController;

    /// The first observer of that class. Empty, with an error, before the character exists.
    template <class T>
    Ref<T> GetCharacterObserver() const {
        if (!m_ObserversKnown) {
            Log::Error("Character Observers not initialized yet.");
            return {};
        }
        for (const Ref<CharacterNetworkObserver>& observer : m_NetworkCharacterObservers) {
            if (T* match = dynamic_cast<T*>(observer.Get())) return match;
        }
        return {};
    }

    bool IsCharacterInitialized() const { return bool(m_GeneratedCharacter); }
    /// This is the local player's own character.
    bool IsMine() const;
    /// Moves the owner's copy of the sender's car, which the owner of this character rides in, to that point.
    void SyncPlayerPositionOnRecall(Vector3 position);

    CareerType GetCareerType() const { return m_CareerType; }
    int CareerRank() const { return m_CareerRank; }
    Ref<SceneObject> GeneratedCharacter() const { return m_GeneratedCharacter; }
    const std::string& OtherPlayerBackendId() const { return m_OtherPlayerBackendId; }
    /// "Character_" and the owner's actor id: the minimap item of another player.
    std::string MiniMapItemId() const;

    void OnViewEnabledOnNetwork() override;
    void OnViewDisabledOnNetwork() override;

    // View calls

    void GeneratePlayerCharacterRpc(const std::string& characterId, const std::string& careerName,
                                    RealtimeMultiplayer::RpcSenderInfo sender);
    void SyncDoorState(int doorId, bool isDoorExit, RealtimeMultiplayer::RpcSenderInfo sender);
    void SyncRecallPosition(float x, float y, float z, RealtimeMultiplayer::RpcSenderInfo sender);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void OnLateFrame() override;

    /// Only the view's owner speaks for it.
    bool IsFromOwner(RealtimeMultiplayer::RpcSenderInfo sender, std::string_view call) const;
    void Spawn(const TemplatePtr& character, Ref<CharacterConfiguration> configuration);
    void OnConfigurationLoaded();
    void SetData();
    void UpdateNameTag() const;
    void OnDoorTrigger(int doorId, bool isDoorExit);
    RealtimeMultiplayer::NetworkDataHelper* Players() const;
    RealtimeMultiplayer::NetworkViewHelper* Views() const;

    Ref<CharacterContainer> m_CharacterContainer;
    TemplateHandle m_CharacterAddressableHandle;
    Ref<SceneObject> m_GeneratedCharacter;
    Ref<SceneObject> m_CharacterTransform;
    CareerType m_CareerType = CareerType::None;
    int m_CareerRank = 1;
    std::vector<Ref<CharacterNetworkObserver>> m_NetworkCharacterObservers;
    bool m_ObserversKnown = false;
    Ref<CommonGameplayManager> m_CommonGameplayManager;
    int m_CachedDoorId = -1;
    std::string m_OtherPlayerBackendId;
    bool m_IsCharacterGenerationInProgress = false;
};

}  // namespace NORV::Velkor
