#pragma once

// The markers of the engine screen's level bar, and the card that each opens.

#include "car/garage/data/car_engine.h"
#include "economy/data/game_inventory_data.h"
#include "ui/framework/kit/kit.h"

namespace NORV {
class UITweenPreset;
}

namespace NORV::Velkor {

class EngineUpgradeRewardItem final : public Component {
public:
    Ref<Text> rewardNameText;
    Ref<Image> rewardImage;

    void InitItem(const std::string& itemId);

private:
    void OnDisable() override { m_InventoryInformation.reset(); }

    InventoryInformationPtr m_InventoryInformation;
};

/// What a level adds to the player's present engine, and what it unlocks.
class EnginePopupInfo final : public Component {
public:
    /// The present level lies over the level on show.
    struct Bar {
        Ref<Image> blueFill, greenFill;
        Ref<Text> percentageText;
    };

    Ref<Text> headerText, normalLevelText;
    Ref<SceneObject> vfxEngineParent, normalLevelObject, rewardsParentObject;
    std::vector<Bar> bars;
    std::vector<Ref<EngineUpgradeRewardItem>> engineUpgradeRewardItems;
    /// Deactivates the card once it has played out.
    Ref<UITweenPreset> uiTweenPreset;
    Ref<RectTransform> content, arrow;
    /// The middle of the card stays between these two.
    Ref<RectTransform> clampPointTop, clampPointBottom;

    /// `itemPosition` is the marker's x on the screen.
    void InitializeItem(float itemPosition, int level, Ref<CarSegment> segment);
    void SetupArrowPosition();
    void OnBack();

private:
    void SetData(int level);
    void ShowBars(int level);

    float m_ItemPosition = 0;
    Ref<CarSegment> m_CarSegment;
    Ref<SceneObject> m_InstantiatedObject;
};

class SliderEngineLevelItem final : public Component {
public:
    int level = 0;
    Ref<RectTransform> itemRect;
    Ref<EnginePopupInfo> enginePopupInfo;
    Ref<SceneObject> reachedMark;

    /// The upcoming level's marker pulses.
    void SetLevel(bool isUnlocked, Ref<CarSegment> segment, bool isUpcoming);
    void SetLevelPopupInfo() { enginePopupInfo->InitializeItem(itemRect->WorldPosition().x, level, m_CarSegment); }

private:
    Ref<CarSegment> m_CarSegment;
};

}  // namespace NORV::Velkor
