/*
 * Fills the store page of the premium pass and carries out its purchase. The first OnEnable runs
 * Init, which copies the current season into m_SeasonPassConfig and builds the cards and lines
 * from it. That optional also marks the page as built, so later openings just restart the
 * countdown. A purchase checks the price against the player's keys, raises the processing event
 * and waits for OnSeasonPassResponse, which lowers it and changes the buttons by hand because Init
 * does not run again.
 */
#include "ui/screens/season_pass/season_pass_shop_view.h"

#include "economy/data/currency_data.h"
#include "economy/data/game_inventory_data.h"
#include "platform/base/log.h"
#include "platform/canvas/controls.h"
#include "platform/canvas/image.h"
#include "platform/canvas/text.h"
#include "platform/localization/count.h"
#include "platform/localization/localization.h"
#include "ui/data/ui_events.h"
#include "ui/screens/season_pass/season_pass_common.h"
#include "ui/screens/store/store_views.h"
#include "ui/shell/global_ui_manager.h"

namespace NORV::Velkor {

// A tier without rewards leaves the card as it was built. An empty Id stands for an item the
// catalogue does not have, and the name is then left alone.
void SeasonPassRewardItem::Init(const SeasonPassTierConfig& tier) {
    if (tier.tierRewards.empty()) return;
    m_TierReward = tier.tierRewards.front();
    const CatalogItem& item = Asset<BackendCatalogItemsData>()->GetCatalogItemById(m_TierReward.id);
    if (!item.Id.empty()) rewardName->SetText(CatalogTitle(item.Title, Localization::LanguageCode()));
    // The old picture handle is released before it is replaced, as the assignment alone would lose
    // track of it.
    LetGoOfPicture(m_InventoryInformation);
    m_InventoryInformation = Asset<GameInventoryData>()->GetInventoryInformation(m_TierReward.id, ImageType::Thumbnail);
    m_InventoryInformation->GetInventoryImage(
        {this, [this](const std::shared_ptr<Sprite>& sprite) { reward->SetSprite(sprite); }});
}

void SeasonPassRewardItem::OnDisable() {
    LetGoOfPicture(m_InventoryInformation);
}

void SeasonPassShopView::OnEnable() {
    VelkorBaseView::OnEnable();
    // Built once, at its first start.
    if (!m_SeasonPassConfig) Init();
    // Stopping first keeps two countdowns from writing to the same label.
    m_Countdown.Stop();
    m_Countdown =
        StartRoutine(SeasonCountdown(seasonPassTime, DateTime(m_SeasonPassData->Value().seasonGameConfig.endDate)),
                     "StartCountdown");
}

void SeasonPassShopView::OnDisable() {
    // The countdown rests while the page is off; OnEnable starts a new one with the end date read
    // afresh.
    m_Countdown.Stop();
    VelkorBaseView::OnDisable();
}

void SeasonPassShopView::OnDestroy() {
    ClearItems();
    m_Countdown.Stop();
    // The picture handle is set in Init, so there is nothing to release when the page was never
    // opened.
    if (m_SeasonPassConfig) LetGoOfPicture(m_InventoryInformation);
    m_SeasonPassConfig.reset();
    VelkorBaseView::OnDestroy();
}

void SeasonPassShopView::ClearItems() {
    for (const Ref<SeasonPassRewardItem>& card : m_SeasonPassRewardItems) {
        // A card may already be gone with its parent, so each reference is tested before use.
        if (card) card->Object().Destroy();
    }
    for (const Ref<Text>& line : m_DescriptionTexts) {
        if (line) line->Object().Destroy();
    }
    m_SeasonPassRewardItems.clear();
    m_DescriptionTexts.clear();
    m_SeasonPassTierConfigs.clear();
}

void SeasonPassShopView::Init() {
    ClearItems();
    m_SeasonPassConfig = m_SeasonPassData->GetCurrentSeasonPassConfig();
    const SeasonPassConfig& pass = *m_SeasonPassConfig;
    buySeasonPass->Object().SetActive(!pass.isPassPurchased);
    purchased->SetActive(pass.isPassPurchased);
    // Tiers are copied, so the showcase does not depend on the season data staying in place.
    for (const SeasonPassTierConfig& tier : pass.tierConfigs) {
        if (tier.isTierShowcase) m_SeasonPassTierConfigs.push_back(tier);
    }

    LetGoOfPicture(m_InventoryInformation);
    m_InventoryInformation =
        Asset<GameInventoryData>()->GetInventoryInformation(pass.seasonPassItemId, ImageType::Screenshot);
    m_InventoryInformation->GetInventoryImage(
        {this, [this](const std::shared_ptr<Sprite>& sprite) { seasonPassImage->SetSprite(sprite); }});
    for (const SeasonPassTierConfig& tier : m_SeasonPassTierConfigs) {
        const Ref<SceneObject> card = rewardParent->CreateChild("Showcase", seasonPassRewardItemPrefab);
        m_SeasonPassRewardItems.push_back(card->GetComponent<SeasonPassRewardItem>());
        m_SeasonPassRewardItems.back()->Init(tier);
    }

    // Passing false skips the display property and takes the catalogue title.
    seasonPassName->SetText(SeasonPassName(pass, false));
    const Json& properties = pass.displayProperty;
    // Every display property is optional. Each is looked up before it is read, and a missing one
    // hides its part of the page or adds no lines.
    const bool hasProperties = properties.is_object();
    if (hasProperties && properties.contains("seasonPassInfo")) {
        seasonInfo->SetActive(true);
        seasonPassInfo->SetText(InCurrentLanguage(properties["seasonPassInfo"]));
    } else {
        seasonInfo->SetActive(false);
    }
    const bool hasPercentage = hasProperties && properties.contains("percentage");
    seasonPassPercentage->Object().SetActive(hasPercentage);
    if (hasPercentage) {
        const Json& value = properties["percentage"];
        // A string is taken as it is, since dump would put quotes around it. Other values are
        // written out, so the number 25 becomes "25".
        seasonPassPercentage->SetText(value.is_string() ? value.get<std::string>() : value.dump());
    }
    if (hasProperties && properties.contains("description") && properties["description"].is_array()) {
        for (const Json& line : properties["description"]) {
            const Ref<SceneObject> object = descriptionParent->CreateChild("Line", descriptionTextPrefab);
            // The line's words, past the icon that leads it.
            Ref<Text> text;
            for (const Ref<Text>& part : object->GetComponentsInChildren<Text>()) {
                if (!dynamic_cast<const Icon*>(part.Get())) text = part;
            }
            if (!text) continue;
            text->SetText(InCurrentLanguage(line));
            m_DescriptionTexts.push_back(text);
        }
    }
    buySeasonPass->SetInteractable(!pass.isPassPurchased);
    // Without a price both labels keep their former text, and OnBuySeasonPass refuses to go on.
    if (!pass.priceAmount.empty()) {
        const std::string price = LocalizedCount(pass.priceAmount.front().Amount, "Count Key");
        amount->SetText(price);
        purchaseAmount->SetText(price);
    }
}

void SeasonPassShopView::OnBuySeasonPass() {
    if (!m_SeasonPassConfig || m_SeasonPassConfig->priceAmount.empty())
        return Log::Error(":: Not Found Price Amount ::");
    const int price = m_SeasonPassConfig->priceAmount.front().Amount;
    if (!Asset<CurrencyScriptableData>()->HasEnoughCurrency(CurrencyType::Key, price)) {
        // This page is one of the store's: the popup leads to its key tab.
        GlobalUI()->ShowNotEnoughCurrencyPopup("Oops", "Not Enough Keys In Store", TypeId::Of<SeasonPassShopView>(),
                                               ShopTab::Keys);
        return Log::Info(":: Not enough price amount for season pass ::");
    }
    // The purchase function may be unset. This is tested before the processing event is raised,
    // since no answer would come to lower it.
    if (!m_SeasonPassData->purchaseSeasonPass)
        return GlobalUI()->ShowToastMessageView("Common Error Message", MessageType::Warning);
    Asset(Events::Processing)->Raise(true);
    m_SeasonPassData->purchaseSeasonPass({this, &SeasonPassShopView::OnSeasonPassResponse});
}

void SeasonPassShopView::OnSeasonPassResponse(bool isPurchased, const std::string& message) {
    // Lowered before the result is looked at, so both a refusal and a success end the processing
    // state.
    Asset(Events::Processing)->Raise(false);
    if (!isPurchased) return GlobalUI()->ShowToastMessageView(AnswerMessageKey(message), MessageType::Warning);
    buySeasonPass->SetInteractable(false);
    buySeasonPass->Object().SetActive(false);
    purchased->SetActive(true);
}

}  // namespace NORV::Velkor
