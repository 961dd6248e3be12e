/*
 * Fills, places and plays the card that a level marker opens, and sets the state of the markers.
 * SetLevel gives a marker its car segment, so it has to run before SetLevelPopupInfo passes that
 * segment to InitializeItem. The card then slides in without its arrow, which SetupArrowPosition
 * brings back at the x remembered from the marker.
 */
#include "ui/screens/workshop/engine/engine_level_card.h"

#include "economy/data/inventory_information.h"
#include "platform/localization/localization.h"
#include "ui/framework/tweens/ui_tween_preset.h"

namespace NORV::Velkor {
namespace {

// Whole-number division: a maximum of 10 gives 10 per level, while 3 would give 33 and a top level
// of 99 %.
constexpr int PercentPerLevel = 100 / MaxEngineLevel;
constexpr float PulseScale = 1.2f, PulseSeconds = 1;

void MoveAcrossTo(RectTransform& rectangle, float screenX) {
    rectangle.SetWorldPosition({screenX, rectangle.WorldPosition().y});
}

}  // namespace

void EngineUpgradeRewardItem::InitItem(const std::string& itemId) {
    Object().SetActive(true);
    // The picture arrives through a callback, so the previous reward's is cleared first.
    rewardImage->SetSprite(nullptr);
    m_InventoryInformation = Asset<GameInventoryData>()->GetInventoryInformation(itemId, ImageType::Thumbnail);
    m_InventoryInformation->GetInventoryImage(
        {this, [this](const SpritePtr& sprite) { rewardImage->SetSprite(sprite); }});

    const auto& title = Asset<BackendCatalogItemsData>()->GetCatalogItemById(itemId).Title;
    if (title.empty()) return Log::Error("Title not found for item id: " + itemId);
    rewardNameText->SetText(CatalogTitle(title, Localization::LanguageCode()));
}

void EnginePopupInfo::InitializeItem(float itemPosition, int level, Ref<CarSegment> segment) {
    m_ItemPosition = itemPosition;
    m_CarSegment = segment;
    Object().SetActive(true);
    // The two change sides in Arabic.
    const auto [least, greatest] = std::minmax({clampPointBottom->WorldPosition().x, clampPointTop->WorldPosition().x});
    MoveAcrossTo(*content, Clamp(itemPosition, least, greatest));
    arrow->Object().SetActive(false);
    SetData(level);
    uiTweenPreset->PlayTweenIn();
}

void EnginePopupInfo::SetData(int level) {
    headerText->SetText(LocalizedDynamic("Level", level));
    ShowBars(level);

    const auto& infos = Asset<EngineUpgradeRewardsData>()->Value().engineUpgradeInfos;
    // A level without an entry counts as empty: no model, no rewards, just the ring with its
    // number.
    const EngineUpgradeInfo info = infos.contains(level) ? infos.at(level) : EngineUpgradeInfo{};
    if (m_InstantiatedObject) m_InstantiatedObject->DestroyNow();
    // Without a template the reference is not reassigned, so the ring's test below relies on a
    // destroyed object's Ref being empty.
    if (info.currentLevelTemplate.IsSet())
        m_InstantiatedObject = Instantiate(info.currentLevelTemplate, vfxEngineParent);
    normalLevelObject->SetActive(!m_InstantiatedObject);
    normalLevelText->SetText(ToText(level));

    rewardsParentObject->SetActive(!info.rewardsIDs.empty());
    for (size_t slot = 0; slot < engineUpgradeRewardItems.size(); ++slot) {
        engineUpgradeRewardItems[slot]->Object().SetActive(false);
        if (slot < info.rewardsIDs.size()) engineUpgradeRewardItems[slot]->InitItem(info.rewardsIDs[slot]);
    }
}

void EnginePopupInfo::ShowBars(int level) {
    const CarEnginePtr engine = Asset<UserCarEnginesData>()->Value().CurrentEngine(m_CarSegment);
    const int reached = engine ? engine->engineLevel * PercentPerLevel : 0;
    const int shown = std::clamp(level, 0, MaxEngineLevel) * PercentPerLevel;
    // At 10 per level, an engine at 3 and a card for 5 read 30 + 20. For a level already reached
    // the difference is zero or negative, and the shorter pattern leaves it out.
    const char* pattern = reached < shown ? "<color=yellow>{0}</color> <color=green>+ {1}</color> / 100 %"
                                          : "<color=yellow>{0}</color> / 100 %";
    for (const Bar& bar : bars) {
        bar.blueFill->SetFillAmount(reached / 100.0f);
        bar.greenFill->SetFillAmount(shown / 100.0f);
        bar.percentageText->SetText(FormatText(pattern, reached, shown - reached));
    }
}

void EnginePopupInfo::SetupArrowPosition() {
    MoveAcrossTo(*arrow, m_ItemPosition);
    arrow->Object().SetActive(true);
}

void EnginePopupInfo::OnBack() {
    uiTweenPreset->PlayTweenOut();
}

void SliderEngineLevelItem::SetLevel(bool isUnlocked, Ref<CarSegment> segment, bool isUpcoming) {
    m_CarSegment = segment;
    reachedMark->SetActive(isUnlocked);
    // An endless pulse may have stopped at any size up to PulseScale, so the scale is reset even
    // for markers that will not pulse.
    Tweens::KillAll(itemRect->ObjectRef());
    itemRect->SetScale(1);
    if (!isUpcoming) return;
    Tweens::Scale(itemRect->ObjectRef(), PulseScale, PulseSeconds)
        .SetEase(Ease::InOutSine)
        .SetLoops(EndlessLoops, LoopType::Yoyo);
}

}  // namespace NORV::Velkor
