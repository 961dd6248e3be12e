#pragma once

// The props of a challenge's course that show who races and how long is left, as a ChallengePropsController drives
// them: gates at the start and the finish with both drivers' names, pictures and cars under the challenge's banner,
// and a big screen with the challenge's clock. They draw with the world's labels and pictures, not the interface.
//
//     const Ref<ChallengeGateProp> gate = start.AddComponent<ChallengeGateProp>();
//     gate->playerNames = {ownName, opponentName};   // WorldLabels, and so on for the rest
//     props->m_ChallengeProps = {gate, screen, confetti};

#include "backend/data/player_tag_data.h"
#include "backend/data/remote_content.h"
#include "online/challenges/challenge_props.h"
#include "platform/base/ordered_map.h"
#include "platform/scene/catalogue.h"

namespace NORV::Velkor {

class WorldLabel;
class WorldPicture;

/// The icon font's name for the type's symbol, on the screens and the banners.
std::string_view ChallengeModeIcon(ChallengeModeType type);

/// A player's picture in the world, with the level under it: the chosen avatar, or the uploaded picture once it has
/// come (the default face until then).
class WorldProfilePicture final : public Component {
public:
    Ref<WorldPicture> picture;
    Ref<WorldLabel> level;

    void SetProfile(const std::string& contentId, const PlayerTagData* playerTagData, const std::string& profileUrl);

private:
    void OnDestroy() override { Release(); }
    void Release();

    std::string m_ContentId;
    ContentPlayerPtr m_ContentPlayer;
    /// Owns the pending download, so that a late answer cannot replace a newer picture.
    std::optional<Owner> m_Request;
};

class ChallengeGateProp final : public ChallengePropBase {
public:
    /// Index 0 the local player, 1 the opponent.
    std::vector<Ref<WorldLabel>> playerNames;
    Ref<WorldLabel> startFinishText;
    /// The banner of the challenge's type.
    Ref<WorldPicture> challengeMode;
    /// For each type, the banner for each language code.
    OrderedMap<ChallengeModeType, OrderedMap<std::string, AssetReference>> challengeModeTypeSpriteDictionary;
    std::vector<Ref<WorldProfilePicture>> playerAvatars;
    std::vector<Ref<WorldLabel>> playerCars;
    bool isStartGate = true;

    void Initialize(ChallengeMode& challenge) override;

private:
    AssetHandle<Sprite> m_Banner;
};

/// The course's big screen: the challenge's whole time at first, then what is left of it.
class ChallengeTimerScreenProp final : public ChallengePropBase {
public:
    Ref<WorldLabel> timerText;

    void Initialize(ChallengeMode& challenge) override;
    void UpdateData(ChallengeMode& challenge) override;

private:
    bool m_IsRunning = false;
};

}  // namespace NORV::Velkor
