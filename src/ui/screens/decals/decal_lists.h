#pragma once
/// The cells of the decal editor's lists, and what a design costs.

#include "car/decals/data/car_decal_data.h"
#include "ui/framework/kit/kit.h"

namespace NORV::Velkor {

class CarDecalView;

/// What the unpaid layers of a design cost, and the decals to list for them, body before windows. A layer whose decal
/// the catalogue lacks is left out; free decals and paid layers cost nothing and are not listed.
struct DecalBill {
    int total = 0;
    std::vector<DecalConfig> decals;
};
DecalBill PriceOf(const CarDecalData& data);

/// How the catalogue's currency id reads as a currency: keys, coins, or else decal tokens.
CurrencyType DecalCurrency(const std::string& currencyId);
/// Background and line of a card of that rarity.
std::pair<Color, Color> DecalRarityColors(ItemRarity rarity);
/// The title in the present language, or nothing.
const std::string* TitleOf(const OrderedMap<std::string, std::string>& titles);

/// Loads a catalogue picture into an image, letting go of the one it held.
class DecalPicture final : public Component {
public:
    Ref<Image> image;
    void Load(const AssetReference& sprite);

private:
    AssetHandle<Sprite> m_Load;
};

/// One layer of the side being painted.
class CheckOutDecalItem final : public Component {
public:
    Ref<Text> nameText;
    Ref<DecalPicture> picture;
    Ref<Image> background;
    Ref<SceneObject> moveButton, removeButton;

    void Fill(Ref<CarDecalView> view, int index, int count, const DecalLayerPtr& layer);
    void OnRemove();
    void OnMove();
    int Index() const { return m_Index; }

private:
    Ref<CarDecalView> m_View;
    int m_Index = 0;
};

class SelectDecalCategoryItem final : public Component {
public:
    Ref<Text> titleText;
    Ref<DecalPicture> icon;

    void Fill(Ref<CarDecalView> view, const DecalCategoryConfig& category);
    void OnClick();

private:
    Ref<CarDecalView> m_View;
    DecalCategoryConfig m_Category;
};

class SelectDecalItem final : public Component {
public:
    Ref<Text> titleText;
    Ref<Text> priceText;
    Ref<DecalPicture> picture;
    Ref<Image> background;

    void Fill(Ref<CarDecalView> view, const DecalConfig& decal);
    void OnClick();

private:
    Ref<CarDecalView> m_View;
    DecalConfig m_Decal;
};

/// A decal still to be paid, in the checkout.
class DecalCheckOutItem final : public Component {
public:
    Ref<Text> priceText;
    Ref<DecalPicture> picture;
    Ref<Image> background;

    void Fill(const DecalConfig& decal);
};

}  // namespace NORV::Velkor
