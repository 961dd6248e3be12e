#pragma once

// The tag that floats over another player's car or character: the name, the name-tag decoration, and in a career
// game the career icon that turns into the rank badge up close, the most-wanted mark, the police's hits on a drifter
// and the drifter's wanted health. The multiplayer view makes one per player and feeds it.

#include <functional>

#include "gameplay/career/data/career_type.h"
#include "online/data/network_player_ui_events.h"
#include "platform/canvas/rect_transform.h"
#include "platform/scene/catalogue.h"
#include "platform/tween/tween.h"

namespace NORV {
class CanvasGroup;
class Image;
class ParticleSystem;
class Sprite;
class Text;
}  // namespace NORV

namespace NORV::RealtimeMultiplayer {
class NetworkPlayer;
}

namespace NORV::Velkor {

struct HitData;
struct PlayerTagData;
struct WantedHealthStatusUpdateArgs;

/// Gives a career's icon, when it has one, through the callback.
using CareerIconSource = std::function<void(CareerType, Action<std::shared_ptr<Sprite>>)>;

/// Where a tag goes this frame, and how large and clear it is. A plain record, so that the rule can be tested alone.
struct SnapItemWithCarJob {
    /// Beyond this the tag is parked off the screen.
    static constexpr float VisibleDistance = 250;
    static constexpr float NearScale = 0.75f, FarScale = 0.35f;
    static constexpr Vector2 ParkedPosition{-5000, 0};

    void Execute();

    /// The point followed, and how far above it the tag floats.
    Vector3 carPosition;
    float carDimensionUp = 0;
    Matrix4 cameraProjectionMatrix{1};
    Matrix4 cameraWorldToCameraMatrix{1};
    /// Pixels.
    Vector2 screenResolution;
    /// From screen pixels into the tag parent's space.
    Affine2 parentWorldToLocalMatrix;
    bool isInVisibility = false;
    float currentDistanceFromCamera = 0;
    float currentAlpha = 0;
    /// Of the frame.
    float fixedDeltaTime = 0;
    Vector2 currentPosition;

    Vector2 resultPosition;
    float resultScale = 0;
    float resultAlpha = 0;
};

/// Whether a point lies within 60 degrees of where the camera looks.
bool IsInTagView(Vector3 cameraPosition, Vector3 cameraForward, Vector3 point);

class NetworkPlayerInfoUiItem : public Component {
public:
    Ref<Image> icon;
    Ref<SceneObject> mostWantedIcon;
    Ref<Text> playerNameText;
    Ref<CanvasGroup> canvasGroup;
    Ref<SceneObject> nameTagParent;
    Ref<SceneObject> damageRectParent;
    Ref<Image> damageSlider;
    Ref<Text> damageText;
    Ref<SceneObject> wantedHealthRectParent;
    Ref<Image> wantedSlider;
    Ref<Text> wantedHealthText;

    /// A tag over a car or a character, in a free game.
    void Init(const std::string& playerId, const CarUiItemData& car);
    void Init(const std::string& playerId, const CharacterUiItemData& character);
    /// A tag over a character, in a career game, where the player is found among the realtime client's players.
    void Init(const std::string& playerId, const UpdateNetworkPlayerUiItemEventArg& record,
              const std::map<uint8_t, RealtimeMultiplayer::NetworkPlayer>& players, CareerIconSource careerIcons);

    void SetDamageInfoItem(const HitData& hits);
    void DisableDamageInfoItem();

    bool IsCarUiItem() const { return m_IsCarUiItem; }
    /// The car that a car's tag hangs over; none for a character's tag.
    Ref<CarProperties> TaggedCar() const {
        return m_IsCarUiItem && m_CarUiItemData ? m_CarUiItemData->carProperties : nullptr;
    }
    uint8_t CurrentActorId() const { return m_CurrentActorId; }
    CareerType CurrentCareerType() const { return m_CurrentCareerType; }
    int CurrentCareerRank() const { return m_CurrentCareerRank; }
    /// The rank badge is showing in place of the career icon.
    bool IsCareerRankIconSet() const { return m_IsCareerRankIconSet; }

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void OnLateFrame() override;

    void SetName(const std::string& name, const PlayerTagData* tagData);
    void LoadCareerInfo(CareerType career);
    Routine WaitForNetworkCarReady(uint8_t actorId);
    void OnIdentityRevealed(bool isRevealed);
    void LoadNameTag(const PlayerTagData* tagData);
    void ReleaseNameTag();
    void Follow(Vector3 point, float height, bool isInVisibility, float distance);
    void RefreshIconByDistanceAndRank(float distance);
    void SwapIcon(std::shared_ptr<Sprite> sprite);
    void OnWantedPlayersUpdated();
    void SetWantedHealthInfoItem(const WantedHealthStatusUpdateArgs& health);
    /// Names the tag after the player of the room, or as unknown, and shows it.
    void NameAndShow(const std::string& playerId);
    void ShowTag();

    Ref<RectTransform> m_RectTransform;
    Ref<RectTransform> m_ParentRect;
    std::optional<CarUiItemData> m_CarUiItemData;
    std::optional<CharacterUiItemData> m_CharacterUiItemData;
    std::shared_ptr<const NetworkCarVisibilityData> m_NetworkCarVisibilityData;
    InstanceHandle m_NameTagLoad;
    Ref<SceneObject> m_CurrentNameTag;
    Ref<ParticleSystem> m_NameTagVFX;
    bool m_IsCarUiItem = false;
    uint8_t m_CurrentActorId = 0;
    CareerType m_CurrentCareerType = CareerType::None;
    CareerIconSource m_GetCareerIcon;
    bool m_IsCareerRankIconSet = false;
    int m_CurrentCareerRank = 1;
    std::string m_NetworkPlayerId;
    bool m_HasNetworkPlayer = false;
    /// A police player who drives as a drifter, until his identity is revealed.
    bool m_IsUndercover = false;
    bool m_IsIdentityRevealed = false;
    RoutineHandle m_CarWait;
    Tween m_IconTween;
};

}  // namespace NORV::Velkor
