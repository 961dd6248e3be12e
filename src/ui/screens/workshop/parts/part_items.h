#pragma once

// The cards of the lists of body parts and of rims.

#include "car/garage/data/visual_parts.h"
#include "ui/framework/kit/kit.h"

namespace NORV::Velkor {

class CarVisualPartHandler;

/// A part's downloaded picture, or what stands in for one.
class CarVisualPartIcon final : public Component {
public:
    /// The first has a RemotePicture.
    Ref<Image> iconImage, stockImage;
    Ref<SceneObject> defaultImage;
    /// With whether the picture came.
    Multicast<bool> onImageLoaded;

    void SetPartIcon(const std::string& contentId, const std::string& url);
    void EnableStockImage(const SpritePtr& sprite);
    void SetDefaultIcon();
    void ClearContent();

private:
    void OnDisable() override { ClearContent(); }
    void UpdatePartImage(bool success);
};

/// What the two kinds of card share. Cards are recycled, so each is set up wholly from its entry.
class PartItem : public Component {
public:
    Ref<Text> nameText;
    Ref<Image> lockImage;
    Ref<SceneObject> itemLockIcon, selectedItem, gearProcessing;
    Ref<CarVisualPartIcon> visualUpgradeIcon;
    SpritePtr stockPartSprite, removePartSprite;

    void InitializeItems(CarVisualPartHandler& handler, VisualPartPtr entry);
    /// Without an entry the stock part counts as the highlighted one.
    void HighLightItem(const VisualPartPtr& entry);
    void UnlockVisualItem(const std::string& itemId);
    void OnSelectPart();

protected:
    virtual void ShowState(bool isLocked, bool isHighlighted) = 0;
    const VisualPartUpgradeConfig& Entry() const { return *m_VisualPartUpgradeConfig; }

private:
    void OnCreate() override;
    void ShowNameAndIcon();
    void OnImageLoaded(bool success) { gearProcessing->SetActive(!success); }

    Ref<CarVisualPartHandler> m_CarVisualPartHandler;
    VisualPartPtr m_VisualPartUpgradeConfig;
};

class CarVisualPartItem final : public PartItem {
public:
    Ref<Image> currentImage;
    Color selectedColor, availableColor, lockedColor;
    Color selectedLockColor, deselectedLockColor;

private:
    void ShowState(bool isLocked, bool isHighlighted) override;
};

/// A card in the colours of its rim's rarity.
class CarsRimsPartItem final : public PartItem {
public:
    Ref<Image> rarityBackground, lines;

private:
    void ShowState(bool isLocked, bool isHighlighted) override;
};

/// Several cards side by side in one cell of a list.
class CarVisualPartRow final : public Component {
public:
    std::vector<Ref<PartItem>> carVisualPartItems;

    /// Hides the slots for which there is no entry.
    void InitializeItems(CarVisualPartHandler& handler, std::span<const VisualPartPtr> entries);
};
using CarsRimsPartRow = CarVisualPartRow;

}  // namespace NORV::Velkor
