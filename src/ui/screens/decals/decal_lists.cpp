/*
 * Fills the cells of the decal lists and adds up what the unpaid layers cost. The clickable cells
 * keep the view together with an index or a copy of their config, and their handlers hand these
 * back to CarDecalView, which does the work. Pictures arrive later, through DecalPicture. PriceOf
 * serves both the checkout bar and the checkout list, so both follow the same rules on what counts
 * as unpaid.
 */
#include "ui/screens/decals/decal_lists.h"

#include "core/base/localization_util.h"
#include "ui/screens/decals/car_decal_view.h"

namespace NORV::Velkor {
namespace {

// Compared as exact text in DecalCurrency; an id that matches neither is taken as decal tokens.
constexpr char KeyCurrencyId[] = "444cb773-4c8b-44b4-af3a-78c579e66bb4";
constexpr char CoinCurrencyId[] = "238e01f4-93ac-4250-9f95-9012047fad7b";

// Adds to `bill` and does not reset it, so PriceOf can run it over both designs in turn.
void AddPrice(const CarDecalData& data, const DecalDesign& design, DecalBill& bill) {
    for (const auto& [side, layers] : design) {
        for (const DecalLayerPtr& layer : layers) {
            if (layer->decalId.empty() || layer->decalCategoryId.empty()) continue;
            const std::optional<DecalConfig> decal =
                data.GetDecalByIdAndCategory(layer->decalId, layer->decalCategoryId);
            // Looked up by decal and category together; without a match there is no price to ask.
            if (!decal || decal->isFree || layer->isApplied) continue;
            // A decal not marked free but priced below 1 is still listed, yet adds nothing, so a
            // negative price cannot lower the total.
            if (decal->price >= 1) bill.total += decal->price;
            bill.decals.push_back(*decal);
        }
    }
}

void PaintRarity(const Ref<Image>& background, ItemRarity rarity) {
    if (!background || rarity == ItemRarity::None) return;
    const auto [fill, line] = DecalRarityColors(rarity);
    background->SetColor(fill);
    background->SetBorder(3, line);
}

}  // namespace

DecalBill PriceOf(const CarDecalData& data) {
    DecalBill bill;
    AddPrice(data, data.decalLayers, bill);
    AddPrice(data, data.windowLayers, bill);
    return bill;
}

CurrencyType DecalCurrency(const std::string& currencyId) {
    if (currencyId == KeyCurrencyId) return CurrencyType::Key;
    if (currencyId == CoinCurrencyId) return CurrencyType::Coin;
    return CurrencyType::DecalToken;
}

std::pair<Color, Color> DecalRarityColors(ItemRarity rarity) {
    switch (rarity) {
        case ItemRarity::Rare:
            return {Color::Hex(0x1E3550), Color::Hex(0x2F80FF)};
        case ItemRarity::Epic:
            return {Color::Hex(0x35204F), Color::Hex(0xA45CFF)};
        case ItemRarity::Legendary:
            return {Color::Hex(0x4A3813), Color::Hex(0xFFB020)};
        case ItemRarity::Mythic:
            return {Color::Hex(0x4D1F1B), Color::Hex(0xFF5A36)};
        default:
            return {Color::Hex(0x232A36), Color::Hex(0x2E3644)};
    }
}

// The pointer leads into `titles`, so it holds only while that map lives unchanged. Callers copy
// the text into a label at once.
const std::string* TitleOf(const OrderedMap<std::string, std::string>& titles) {
    return titles.Find(LocalizationUtil::GetLanguageCode());
}

void DecalPicture::Load(const AssetReference& sprite) {
    // The earlier handle is let go first, so a cell that is filled twice does not hold on to two
    // pictures.
    if (m_Load.IsValid()) m_Load.Release();
    if (!sprite.IsSet() || !image) return;
    m_Load = Catalogue::LoadAsync<Sprite>(this, sprite);
    m_Load.OnCompleted({this, [this](const AssetHandle<Sprite>& done) {
                            // A load that yields no sprite leaves the image as it was.
                            if (const SpritePtr picture = done.Result()) image->SetSprite(picture);
                        }});
}

void CheckOutDecalItem::Fill(Ref<CarDecalView> view, int index, int count, const DecalLayerPtr& layer) {
    m_View = std::move(view);
    m_Index = index;
    const std::optional<DecalConfig> decal =
        Asset<CarDecalData>()->GetDecalByIdAndCategory(layer->decalId, layer->decalCategoryId);
    // A text layer is named by what the player typed, even though the catalogue may have a title
    // for its decal. Other layers take the title, and keep the label they had if there is none in
    // the present language.
    if (const auto* text = dynamic_cast<const TextDecalLayer*>(layer.get())) {
        nameText->SetText(text->textContent.value_or(""));
    } else if (const std::string* title = decal ? TitleOf(decal->titleLocalize) : nullptr) {
        nameText->SetText(*title);
    }
    // The tint is optional twice over: the layer may have no colour, and the stored text may not
    // parse. In both cases the picture keeps its own colour.
    if (const std::optional<Color> tint = layer->decalColor ? Color::Parse(*layer->decalColor) : std::nullopt)
        picture->image->SetColor(*tint);
    if (decal) {
        picture->Load(decal->decalSprite);
        PaintRarity(background, decal->decalRarity);
    }
    // A move goes to index + 1, so the last layer gets no button: of three, 0 and 1 show it and 2
    // does not.
    moveButton->SetActive(index < count - 1);
    moveButton->SetName("MoveLayer " + std::to_string(index));
    if (removeButton) removeButton->SetName("RemoveLayer " + std::to_string(index));
}

// The view rebuilds the list during this call and destroys this cell with it, so nothing here may
// touch the members afterwards.
void CheckOutDecalItem::OnRemove() {
    if (m_View) m_View->DeleteDecalLayer(m_Index);
}

void CheckOutDecalItem::OnMove() {
    if (m_View) m_View->OnSortingOrderChanged(m_Index);
}

void SelectDecalCategoryItem::Fill(Ref<CarDecalView> view, const DecalCategoryConfig& category) {
    m_View = std::move(view);
    m_Category = category;
    if (const std::string* title = TitleOf(category.titleLocalize)) titleText->SetText(*title);
    icon->Load(category.categotyIcon);
}

void SelectDecalCategoryItem::OnClick() {
    if (m_View) m_View->OpenSelectDecalView(m_Category);
}

void SelectDecalItem::Fill(Ref<CarDecalView> view, const DecalConfig& decal) {
    m_View = std::move(view);
    m_Decal = decal;
    if (const std::string* title = TitleOf(decal.titleLocalize)) titleText->SetText(*title);
    // The free label also covers a price below 1, matching AddPrice, which charges nothing for it.
    priceText->SetText(decal.isFree || decal.price < 1 ? Localized("Decal Free") : std::to_string(decal.price));
    picture->Load(decal.decalSprite);
    PaintRarity(background, decal.decalRarity);
}

void SelectDecalItem::OnClick() {
    if (m_View) m_View->OnPlacePreviewDecal(m_Decal);
}

void DecalCheckOutItem::Fill(const DecalConfig& decal) {
    // Prices below 1 read "0" here, so the figures listed add up to the total beneath them.
    priceText->SetText(decal.price >= 1 ? std::to_string(decal.price) : "0");
    picture->Load(decal.decalSprite);
    PaintRarity(background, decal.decalRarity);
}

}  // namespace NORV::Velkor
