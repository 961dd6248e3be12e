/*
 * Builds and fills the small cells that show a mission's rewards. AddMissionRewardCell makes the
 * first cell of a row, and FillMissionRewards copies it until there is one cell for the experience
 * and one for each item, then fills them all. A cell keeps its item's picture until it is filled
 * again or disabled.
 */
#include "ui/screens/progression/mission_reward_cell.h"

#include "platform/scene/catalogue.h"
#include "ui/framework/kit/widgets.h"

namespace NORV::Velkor {

void DailyMissionRewardItem::InitializeItem(const std::string& itemId, int value) {
    // A cell may be filled again while it holds a picture, so the old one is released before
    // m_RewardItemId is overwritten.
    ReleaseImage();
    Object().SetActive(true);
    experienceIcon->SetActive(itemId.empty());
    rewardImage->Object().SetActive(!experienceIcon->IsActiveSelf());
    if (!itemId.empty()) {
        m_RewardItemId = itemId;
        m_InventoryInformation = m_Inventory->GetInventoryInformation(itemId, ImageType::Thumbnail);
        m_InventoryInformation->GetInventoryImage({this, [this](SpritePtr sprite) { rewardImage->SetSprite(sprite); }});
    }
    rewardValueText->SetText(std::to_string(value));
}

void DailyMissionRewardItem::ReleaseImage() {
    if (m_RewardItemId.empty()) return;
    m_RewardItemId.clear();
    if (m_InventoryInformation) m_InventoryInformation->ReleaseInventoryImage();
    m_InventoryInformation.reset();
}

void DailyMissionRewardItem::SetRewardTextColor(Color colorToSet) {
    rewardValueText->SetColor(colorToSet);
}

Ref<DailyMissionRewardItem> AddMissionRewardCell(Kit::Box row) {
    const Kit::Box cell = row.Template("Reward", [](Kit::Box cell) {
        DailyMissionRewardItem& item = *cell.Add<DailyMissionRewardItem>();
        const auto pill = cell.Well().AsRow(Kit::Space::Tight).Pad(Kit::Space::Normal, Kit::Space::Tight);
        item.experienceIcon = pill.Icon("military_tech").Tinted(Kit::Palette::Accent);
        item.rewardImage = pill.Picture(Kit::Size::Tiny);
        item.rewardValueText = pill.Strong().Unmirrored();
    });
    // The first cell is shown as well as copied, so the template itself is switched on.
    cell.Object().SetActive(true);
    return cell.Object().GetComponent<DailyMissionRewardItem>();
}

void FillMissionRewards(std::vector<Ref<DailyMissionRewardItem>>& cells, DailyMissionRewardItem& experienceCell,
                        SceneObject& parent, int xp, const std::vector<Inventory>& rewards) {
    // The first call puts the experience cell in front; later calls find it there.
    if (cells.empty() || cells.front() != Ref(&experienceCell)) cells.insert(cells.begin(), Ref(&experienceCell));
    // Two rewards want three cells: a row of one gains two copies, and a row of five loses its
    // last two. At least one is wanted, so the experience cell is never destroyed.
    const size_t wanted = rewards.size() + 1;
    while (cells.size() < wanted) {
        cells.push_back(Copy(experienceCell.Object(), {Ref(&parent)})->GetComponent<DailyMissionRewardItem>());
    }
    while (cells.size() > wanted) {
        cells.back()->Object().Destroy();
        cells.pop_back();
    }
    experienceCell.InitializeItem({}, xp);
    for (size_t reward = 0; reward < rewards.size(); ++reward) {
        cells[reward + 1]->InitializeItem(rewards[reward].itemId, rewards[reward].count);
    }
}

}  // namespace NORV::Velkor
