/*
 * Lists rewards in a popup, one row for each item. The view matches its number of rows to the data
 * and refills them, while each row fetches its own picture and lets go of it when it is refilled
 * or disabled.
 */
#include "economy/data/game_inventory_data.h"
#include "economy/data/inventory_information.h"
#include "platform/base/log.h"
#include "platform/canvas/image.h"
#include "platform/canvas/text.h"
#include "platform/localization/localization.h"
#include "platform/scene/catalogue.h"
#include "ui/screens/offers/reward_event_views.h"

namespace NORV::Velkor {

// The old picture is let go first, because the next line of work replaces the handle through which
// it is held.
void MultiRewardInfoItem::Initialize(const InventoryItem& item, int count) {
    LetGoOfPicture(m_InventoryInformation);
    m_RewardInventoryItem = item;
    // A count of 0 means that the item's own amount applies: count 3 shows "X 3", and count 0 with
    // an amount of 5 shows "X 5".
    const std::optional<int> amount = count != 0 ? std::optional(count) : item.Amount;
    rewardCount->SetText("X " + (amount ? std::to_string(*amount) : std::string()));
    m_InventoryInformation = Asset<GameInventoryData>()->GetInventoryInformation(item.Id, ImageType::Thumbnail);
    m_InventoryInformation->GetInventoryImage(
        {this, [this](SpritePtr sprite) { rewardIcon->SetSprite(std::move(sprite)); }});
    Object().SetActive(true);

    // An item that the catalogue lacks keeps the name it had.
    const CatalogItem* catalogItem = Asset<BackendCatalogItemsData>()->Value().Find(item.Id);
    if (!catalogItem || catalogItem->Title.empty()) return;
    // The language's own title ("ar-SA", "en-US"), else the neutral one.
    const std::string title = CatalogTitle(catalogItem->Title, Localization::LanguageCode());
    if (!title.empty()) rewardName->SetText(title);
}

void MultiRewardInfoItem::OnDisable() {
    LetGoOfPicture(m_InventoryInformation);
}

void MultiRewardInformationView::OnDataShown(const MultiRewardInformationViewData& data) {
    if (data.inventoryItems.empty()) {
        Log::Error("Rewards not found or args is empty");
        return Hide(false, false);
    }
    // Rows are kept between showings: after five rewards, a list of three destroys two rows and
    // refills the others.
    while (m_MultiRewardItems.size() < data.inventoryItems.size()) {
        const Ref<SceneObject> row = Copy(*rewardItem, itemParent);
        m_MultiRewardItems.push_back(row->GetComponent<MultiRewardInfoItem>());
    }
    while (m_MultiRewardItems.size() > data.inventoryItems.size()) {
        // A row may be gone already, but its entry must still be dropped for the loop to end.
        if (m_MultiRewardItems.back()) m_MultiRewardItems.back()->Object().Destroy();
        m_MultiRewardItems.pop_back();
    }
    for (size_t index = 0; index < m_MultiRewardItems.size(); ++index) {
        m_MultiRewardItems[index]->Initialize(data.inventoryItems[index], 0);
    }
}

void MultiRewardInformationView::OnOkay() {
    Hide(false, false);
}

}  // namespace NORV::Velkor
