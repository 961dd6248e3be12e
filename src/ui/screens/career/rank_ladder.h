#pragma once

// A career's ranks in a row: as a preview of a career, and with the player's progress along it.

#include "gameplay/career/data/career_config.h"
#include "platform/canvas/image.h"
#include "platform/canvas/text.h"
#include "ui/framework/tweens/ui_tween_preset.h"

namespace NORV::Velkor {

class CareerDisplayItem : public Component {
public:
    Ref<Text> rankText, rankName;
    /// Leads on to the next rank.
    Ref<SceneObject> fillProgressBackground;
    Ref<Image> badgeIcon;
    Ref<UITweenPreset> itemTween;

    /// Also shows the item, a moment after the rank before it.
    virtual void InitCareerItem(const CareerRank& rank, int totalRanks, CareerType career);

protected:
    int m_RankLevel = 0;
};

class CareerProgressItem final : public CareerDisplayItem {
public:
    Ref<Text> requiredXpText;
    Ref<Image> fillProgressImage;
    /// Glows on the bar that leads into the player's rank.
    Ref<SceneObject> fillProgressGradientObject;
    Ref<SceneObject> completedKnob, currentKnob, nextKnob;
    Ref<SceneObject> blackTintImage, selectedCareer;
    Color rankNameSelectedColor;
    /// The badge's tint.
    Color upComingRankMaterial, currentRankMaterial, pastRankMaterial;

    void InitCareerItem(const CareerRank& rank, int totalRanks, CareerType career) override;
    void MarkRankAsAchieved(int playerRank);
    void SetXpDetails();
};

/// How full the bar from a rank to the next is, for a player of `playerRank` with `rankXp`.
float RankBarFill(const Career& career, int rankLevel, int playerRank, int rankXp);

class CareerDisplayHandler : public Component {
public:
    Ref<SceneObject> careerDisplayItem;

    /// Replaces the items by those of this career.
    void InitData(CareerType career);

protected:
    std::vector<Ref<CareerDisplayItem>> m_Items;
};

class CareerProgressHandler final : public CareerDisplayHandler {
public:
    void ReInitItemsAfterPromotion(int currentRankOfPlayer);
    void OnCareerMissionClaimed();
};

}  // namespace NORV::Velkor
