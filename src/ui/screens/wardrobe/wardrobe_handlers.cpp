/*
 * Fills the wardrobe's two lists and previews, and sends the requests to buy and equip. A handler
 * picks the configurations and sizes its list in rows; the list asks ProvideData for each cell,
 * which passes a slice to the row's Fill, and that to each item's Init. A press travels back
 * through OnSelect to SelectCharacterItem, which renews the preview, raises a selection request
 * and moves the mark in all cached rows. Both handlers listen to the same equip response, but only
 * while enabled, so the visible wardrobe answers it.
 */
#include <algorithm>

#include "camera_character/data/character_configuration.h"
#include "car/garage/data/car_data_assets.h"
#include "car/garage/data/car_events.h"
#include "core/data/ui_assets.h"
#include "economy/data/currency_data.h"
#include "economy/data/game_inventory_data.h"
#include "economy/data/inventory_information.h"
#include "gameplay/career/data/career_data.h"
#include "platform/base/enum_names.h"
#include "platform/canvas/image.h"
#include "platform/canvas/scroll_view.h"
#include "platform/canvas/text.h"
#include "platform/localization/localization.h"
#include "ui/data/ui_events.h"
#include "ui/framework/views/velkor_ui_manager.h"
#include "ui/screens/store/store_views.h"
#include "ui/screens/wardrobe/wardrobe_views.h"
#include "ui/shell/global_ui_manager.h"

namespace NORV::Velkor {
namespace {

// The cell builders of the layout make this many slots per row; change both together.
constexpr int ItemsPerRow = 4;

int RowsFor(size_t count) {
    // Rounds up, so that a part-filled row still gets a cell: 8 items give 11 / 4 = 2 rows, 9 give
    // 12 / 4 = 3, and none give 3 / 4 = 0.
    return int((count + ItemsPerRow - 1) / ItemsPerRow);
}

std::string NameOf(const CharacterConfiguration& character) {
    // A character without a title falls back to its plain name, which is not translated.
    if (character.title.empty()) return character.characterName;
    return CatalogTitle(character.title, Localization::LanguageCode());
}

// Null when the character has no price in keys. The pointer leads into the character's own price
// list, so it must not outlive a change to that list.
const Currency* KeyPrice(const CharacterConfiguration& character) {
    const auto found = std::ranges::find(character.purchasePrices, CurrencyType::Key, &Currency::currencyType);
    return found == character.purchasePrices.end() ? nullptr : &*found;
}

// The default outfit counts as owned even when isPurchased is not set, so the checks for locks,
// buying and equipping all ask this as well.
bool IsDefault(const CharacterConfiguration& character) {
    return character.characterId == DefaultCharacterId;
}

}  // namespace

// The drifters' outfits.

void CharacterCustomizationItem::Init(Ref<CharacterCustomizationHandler> handler,
                                      Ref<CharacterConfiguration> character) {
    // Cells are reused as the list scrolls, so the picture of the outfit shown before must be let
    // go before m_InventoryInformation is replaced.
    ReleaseThumbnail();
    m_CharacterConfiguration = character;
    m_CharacterCustomizationHandler = handler;
    Object().SetName(character->characterName);
    RefreshLock();
    likeIcon->SetActive(character->isPurchased);
    // The default outfit's icon comes from the local icon collection, so it needs neither a
    // request nor a spinner.
    if (IsDefault(*character)) {
        const SpritePtr* icon = Asset<IconCollectionData>()->Value().Find(IconCollectionType::DefaultCharacter);
        outfitIcon->SetSprite(icon ? *icon : nullptr);
        outfitIcon->Object().SetActive(true);
        engineProcessing->SetActive(false);
    } else {
        // The spinner is set before the picture is requested, so that an answer given at once
        // still leaves the picture showing and the spinner off.
        outfitIcon->Object().SetActive(false);
        engineProcessing->SetActive(true);
        m_InventoryInformation =
            Asset<GameInventoryData>()->GetInventoryInformation(character->characterId, ImageType::Thumbnail);
        if (m_InventoryInformation) {
            m_InventoryInformation->GetInventoryImage({this, [this](SpritePtr sprite) {
                                                           outfitIcon->SetSprite(std::move(sprite));
                                                           outfitIcon->Object().SetActive(true);
                                                           engineProcessing->SetActive(false);
                                                       }});
        }
    }
    const Rarity* look =
        character->rarity == ItemRarity::None ? nullptr : Asset<RarityData>()->GetRarity(character->rarity);
    if (look) {
        // Fades downwards from the rarity's main colour at 45 percent to nothing, so that the
        // picture above stays readable.
        rarityBackground->SetGradient(LinearGradient::Down(look->mainColor.Evaluate(0).WithAlpha(0.45f),
                                                           look->secondColor.Evaluate(1).WithAlpha(0)));
    }
    // The mark is set anew for each outfit, because a reused cell may have carried it for another
    // one.
    SetSelected(handler->LastCharacter() ? handler->LastCharacter()->characterId : std::string());
}

// Apart from Init, so that a purchase can open the lock without loading the thumbnail again.
void CharacterCustomizationItem::RefreshLock() {
    const CharacterConfiguration& character = *m_CharacterConfiguration;
    lockStatus->SetActive(!character.isPurchased && !IsDefault(character));
}

void CharacterCustomizationItem::SetSelected(const std::string& characterId) {
    // A slot that has not been filled yet has no configuration and stays unmarked.
    selectedItem->SetActive(m_CharacterConfiguration && m_CharacterConfiguration->characterId == characterId);
}

void CharacterCustomizationItem::OnSelect() {
    if (m_CharacterCustomizationHandler && m_CharacterConfiguration)
        m_CharacterCustomizationHandler->SelectCharacterItem(m_CharacterConfiguration);
}

void CharacterCustomizationItem::ReleaseThumbnail() {
    LetGoOfPicture(m_InventoryInformation);
}

// Init releases the picture when a cell is reused; this covers a cell that goes out of use and is
// not filled again.
void CharacterCustomizationItem::OnDisable() {
    ReleaseThumbnail();
}

void CharacterCustomizationRow::Fill(Ref<CharacterCustomizationHandler> handler,
                                     const std::vector<Ref<CharacterConfiguration>>& characters) {
    Object().SetActive(true);
    // With 2 outfits this is 1, so slots 0 and 1 are filled and 2 and 3 hidden. An empty list
    // gives -1, which hides them all.
    m_LastIndex = int(characters.size()) - 1;
    for (int index = 0; index < int(characterCustomizationItems.size()); ++index) {
        const Ref<CharacterCustomizationItem>& item = characterCustomizationItems[index];
        // The slot stays, so that a short row keeps the columns of the others.
        item->content->SetActive(index <= m_LastIndex);
        if (index <= m_LastIndex) item->Init(handler, characters[index]);
    }
}

void CharacterCustomizationHandler::OnEnable() {
    Asset(Events::EquippedCharacterResponse)
        ->AddListener(this, &CharacterCustomizationHandler::CharacterEquippedResponse);
}

void CharacterCustomizationHandler::OnDisable() {
    // Forgetting the selection lets the same outfit be selected again at the next opening;
    // otherwise SelectCharacterItem would return early and leave the preview as it was. It also
    // tells a late purchase result that the wardrobe has closed.
    m_LastCharacter = {};
    Asset(Events::ReleaseCharacter)->Raise();
    Asset(Events::EquippedCharacterResponse)->RemoveListeners(this);
}

// Pressing the tab already open does nothing. Opening the wardrobe forces the call, since the list
// must be filled even when the index has not changed.
void CharacterCustomizationHandler::SelectSort(int index, bool isForced) {
    if (index == m_SelectedChatagerIndex && !isForced) return;
    for (int tab = 0; tab < int(selectSortIcon.size()); ++tab) selectSortIcon[tab]->SetActive(tab == index);
    const CharacterContainer& container = *Asset<CharacterContainer>();
    std::vector<Ref<CharacterConfiguration>> characters;
    if (index == 0) {
        characters = container.characterConfigurations;
    } else if (index == 1) {
        // The default outfit leads the owned ones whether or not it is marked as purchased, and
        // the loop skips it so that it is not listed twice.
        characters.push_back(container.GetDefaultCharacterConfiguration());
        for (const auto& character : container.characterConfigurations) {
            if (character->isPurchased && !IsDefault(*character)) characters.push_back(character);
        }
    }
    m_SelectedChatagerIndex = index;
    ShowList(std::move(characters));
}

void CharacterCustomizationHandler::ShowList(std::vector<Ref<CharacterConfiguration>> characters) {
    // Replaced before the list is refilled, because ProvideData cuts its slices from this vector.
    m_CharacterContainers = std::move(characters);
    List().SetTotalCount(RowsFor(m_CharacterContainers.size()));
    List().RefillCells();
    // Each change of tab returns the preview to the equipped outfit. Cells already filled took
    // their mark from the earlier selection, and this call moves it; when that outfit is still the
    // selected one, it changes nothing.
    SelectCharacterItem(Asset<CharacterContainer>()->GetEquippedCharacterConfiguration(false));
}

// Looks up a cell's row component once and remembers it by the cell's address. The same map is
// what SelectCharacterItem and OnPurchaseResult walk to reach the items, so a cell missing from it
// would never have its mark or lock renewed.
void CharacterCustomizationHandler::ProvideData(SceneObject& cell, int index) {
    auto cached = m_CachedItems.find(&cell);
    if (cached == m_CachedItems.end()) {
        const Ref<CharacterCustomizationRow> row = cell.GetComponent<CharacterCustomizationRow>();
        if (!row) return;
        cached = m_CachedItems.emplace(&cell, row).first;
    }
    // Both ends are held to the size of the list. Of 10 outfits, row 2 runs from min(8, 10) = 8 to
    // min(12, 10) = 10 and gets two; a row past the end gets an empty slice instead of reading
    // beyond the vector.
    const auto first =
        m_CharacterContainers.begin() + std::min<size_t>(ItemsPerRow * index, m_CharacterContainers.size());
    const auto last =
        m_CharacterContainers.begin() + std::min<size_t>(ItemsPerRow * (index + 1), m_CharacterContainers.size());
    cached->second->Fill(this, {first, last});
}

void CharacterCustomizationHandler::SelectCharacterItem(Ref<CharacterConfiguration> character) {
    if (!character) return;
    // Compared by id, so pressing the selected outfit again raises no second selection request.
    if (m_LastCharacter && m_LastCharacter->characterId == character->characterId) return;
    // Must be set before SetPreview, which reads the selection from this field and does not check
    // it for null.
    m_LastCharacter = character;
    SetPreview();
    for (const auto& [cell, row] : m_CachedItems) {
        if (!row) continue;
        for (const auto& item : row->characterCustomizationItems) {
            // Slots that have had no outfit yet are passed over.
            if (item->Character()) item->SetSelected(character->characterId);
        }
    }
}

void CharacterCustomizationHandler::SetPreview() {
    const CharacterConfiguration& character = *m_LastCharacter;
    SetButtons();
    outfitName->SetText(NameOf(character));
    // None has no name worth showing, so the label is left blank rather than translated.
    const std::string rarityName = character.rarity == ItemRarity::None ? std::string() : EnumName(character.rarity);
    rarityname->SetText(rarityName.empty() ? std::string() : Localized(rarityName));
    const Rarity* look = Asset<RarityData>()->GetRarity(character.rarity);
    rarityIcon->SetSprite(look ? Catalogue::Load<Sprite>(look->icon) : nullptr);
    // The two lowest cases, None and Common, get no glow.
    characterBackground->SetActive(character.rarity != ItemRarity::Common && character.rarity != ItemRarity::None);
    // The glow behind the preview takes the colours of the rarity.
    if (const Ref<Image> glow = characterBackground->GetComponent<Image>(); glow && look) {
        glow->SetGradient(LinearGradient::Down(look->mainColor.Evaluate(0).WithAlpha(0.35f),
                                               look->secondColor.Evaluate(1).WithAlpha(0)));
    }
    const Currency* keys = KeyPrice(character);
    // Blank for an outfit that keys cannot buy.
    price->SetText(keys ? std::to_string(keys->count) : std::string());
    Asset(Events::CharacterSelectionRequest)->Raise(character.characterId);
}

// Decides which buttons the selected outfit offers. One not yet bought gives buy, an owned one
// gives equip, and the one being worn gives neither, which hides the whole row. It reads the flags
// afresh, so it can be called again after a purchase or an equip response.
void CharacterCustomizationHandler::SetButtons() {
    const CharacterConfiguration& character = *m_LastCharacter;
    bool buy = false, equip = false;
    if (character.rarity == ItemRarity::Mythic) {
        // Earned with the season's pass, never sold here.
        seasonPassExclusive->SetActive(true);
        equip = character.isPurchased && !character.isEquipped;
    } else {
        seasonPassExclusive->SetActive(false);
        buy = !IsDefault(character) && !character.isPurchased;
        // The default outfit may be equipped without a purchase, but never bought.
        equip = (IsDefault(character) || character.isPurchased) && !character.isEquipped;
    }
    buyButton->SetActive(buy);
    equipButton->SetActive(equip);
    buttons->SetActive(buy || equip);
}

void CharacterCustomizationHandler::OnKeyBuy() {
    if (!m_LastCharacter) return;
    const Currency* keys = KeyPrice(*m_LastCharacter);
    // An outfit without a key price cannot be bought here, so it stops before anything is raised.
    if (!keys) return Log::Error(":: Not Found Price Amount ::");
    // Checked before the request, so a player who is short of keys is pointed to the shop's keys
    // tab and the wardrobe closes, with no purchase sent.
    if (!Asset<CurrencyScriptableData>()->HasEnoughCurrency(CurrencyType::Key, keys->count)) {
        GlobalUI()->ShowNotEnoughCurrencyPopup("Oops", "Not Enough Keys In Store",
                                               TypeId::Of<CharacterCustomizationView>(), ShopTab::Keys);
        return ViewManagerOf(ViewLayer::Main)->HideView<CharacterCustomizationView>();
    }
    // Before the request: a refusal may be answered before the raise returns.
    Asset(Events::Processing)->Raise(true);
    // Names the outfit and the currency but not the amount; the answer comes back to
    // OnPurchaseResult.
    Asset<CharacterPurchaseRequestEvent>()->Raise(
        {m_LastCharacter->characterId, CurrencyType::Key, {this, &CharacterCustomizationHandler::OnPurchaseResult}});
}

void CharacterCustomizationHandler::OnPurchaseResult(bool isSuccess) {
    // Comes before the early return, because the processing raised in OnKeyBuy has to end on
    // failure too, and even when the wardrobe has closed meanwhile.
    Asset(Events::Processing)->Raise(false);
    if (!isSuccess || !m_LastCharacter) return;
    // The buttons and the locks are both read from the configuration's isPurchased, so it must
    // have been updated before this result arrives.
    SetButtons();
    for (const auto& [cell, row] : m_CachedItems) {
        if (!row) continue;
        for (const auto& item : row->characterCustomizationItems) {
            if (item->Character() == m_LastCharacter) item->RefreshLock();
        }
    }
}

void CharacterCustomizationHandler::OnEquipped() {
    if (!m_LastCharacter) return;
    // Checks ownership again, although SetButtons offers the button only for owned outfits.
    if (!m_LastCharacter->isPurchased && !IsDefault(*m_LastCharacter))
        return GlobalUI()->ShowToastMessageView("Common Error Message");
    // Raised before the request, so that a response given at once cannot end the processing before
    // it began; CharacterEquippedResponse ends it.
    Asset(Events::Processing)->Raise(true);
    Asset(Events::EquippedCharacterRequest)->Raise(m_LastCharacter->characterId);
}

void CharacterCustomizationHandler::CharacterEquippedResponse(bool isSuccess) {
    if (m_LastCharacter) SetButtons();
    buttons->SetActive(false);
    Asset(Events::Processing)->Raise(false);
    GlobalUI()->ShowToastMessageView(isSuccess ? "Equipped Successfully" : "Common Error Message");
}

// The police uniforms.

bool PoliceCharacterCustomizationItem::IsLocked() const {
    // Against the rank reached, not the uniform worn: a lower uniform keeps the earned ones open.
    return m_PoliceCharacterCustomizationHandler->CurrentCharacterRank() < m_Rank;
}

// The handler and the rank must be stored before IsLocked is asked, as it compares the two. With
// rank 5 reached, the uniform of rank 5 is open and that of rank 6 is locked.
void PoliceCharacterCustomizationItem::Init(Ref<PoliceCharacterCustomizationHandler> handler, int rank,
                                            Ref<CharacterConfiguration> uniform) {
    m_PoliceCharacterCustomizationHandler = handler;
    m_Rank = rank;
    m_CharacterConfiguration = uniform;
    Object().SetName("Rank" + std::to_string(rank));
    const bool isLocked = IsLocked();
    lockStatus->SetActive(isLocked);
    likeIcon->SetActive(!isLocked);
    rankText->SetText(LocalizedDynamic("Character Rank Information", rank));
    characterRender->SetSprite(uniform->characterRender.IsSet() ? Catalogue::Load<Sprite>(uniform->characterRender)
                                                                : nullptr);
    SetSelected(handler->LastCharacterRank());
}

void PoliceCharacterCustomizationItem::SetSelected(int rank) {
    // Ranks start at 1, so an item with a lower one is never marked, even if the numbers agree.
    selectedItem->SetActive(m_Rank >= 1 && m_Rank == rank);
}

void PoliceCharacterCustomizationItem::OnSelect() {
    m_PoliceCharacterCustomizationHandler->SelectCharacterItem(m_CharacterConfiguration, m_Rank);
}

void PoliceCharacterCustomizationRow::Fill(Ref<PoliceCharacterCustomizationHandler> handler,
                                           const std::vector<std::pair<int, Ref<CharacterConfiguration>>>& uniforms) {
    Object().SetActive(true);
    m_LastIndex = int(uniforms.size()) - 1;
    for (int index = 0; index < int(characterCustomizationItems.size()); ++index) {
        const Ref<PoliceCharacterCustomizationItem>& item = characterCustomizationItems[index];
        // Hides the button alone, as in the drifters' rows, so the columns stay in line.
        item->content->SetActive(index <= m_LastIndex);
        if (index <= m_LastIndex) item->Init(handler, uniforms[index].first, uniforms[index].second);
    }
}

void PoliceCharacterCustomizationHandler::OnEnable() {
    Asset(Events::EquippedCharacterResponse)
        ->AddListener(this, &PoliceCharacterCustomizationHandler::CharacterEquippedResponse);
}

void PoliceCharacterCustomizationHandler::OnDisable() {
    Asset(Events::EquippedCharacterResponse)->RemoveListeners(this);
}

// Fills the list and previews a uniform: the one chosen last if there is a forced rank, otherwise
// the one that fits the player's rank.
void PoliceCharacterCustomizationHandler::Show(int playerRank) {
    // Set before the list is refilled, because each item asks for it to decide its lock.
    m_CurrentCharacterRank = playerRank;
    const CharacterContainer& container = *Asset<CharacterContainer>();
    m_PoliceCharacterConfigurations.assign(container.policeConfigurations.begin(),
                                           container.policeConfigurations.end());
    List().SetTotalCount(RowsFor(m_PoliceCharacterConfigurations.size()));
    List().RefillCells();
    // The uniform chosen last opens the wardrobe; it changes which uniforms are open no more than wearing it does.
    const int forced = Asset<SelectedCharacterData>()->Value().ForcedEquipPoliceRank();
    // A forced rank of 0 or less means that none was chosen, and the player's own rank is used.
    const int previewRank = forced > 0 && forced != playerRank ? forced : playerRank;
    Ref<CharacterConfiguration> uniform;
    int rank = m_PoliceCharacterConfigurations.empty() ? 0 : m_PoliceCharacterConfigurations.front().first;
    // Keeps the last uniform that does not exceed the preview rank, which relies on the list
    // running from low to high. With uniforms for ranks 1, 5 and 10 and a preview rank of 7, it
    // passes 1 and ends on 5.
    for (const auto& [uniformRank, configuration] : m_PoliceCharacterConfigurations) {
        if (uniformRank <= previewRank) {
            uniform = configuration;
            rank = uniformRank;
        }
    }
    // When even the first uniform lies above the preview rank, that one is shown; rank already
    // holds its number from the start.
    if (!uniform && !m_PoliceCharacterConfigurations.empty()) uniform = m_PoliceCharacterConfigurations.front().second;
    if (uniform) SelectCharacterItem(uniform, rank);
}

void PoliceCharacterCustomizationHandler::ProvideData(SceneObject& cell, int index) {
    auto cached = m_CachedItems.find(&cell);
    if (cached == m_CachedItems.end()) {
        const Ref<PoliceCharacterCustomizationRow> row = cell.GetComponent<PoliceCharacterCustomizationRow>();
        if (!row) return;
        cached = m_CachedItems.emplace(&cell, row).first;
    }
    const auto& all = m_PoliceCharacterConfigurations;
    // Held to the list's size at both ends, so the last row may be short.
    const auto first = all.begin() + std::min<size_t>(ItemsPerRow * index, all.size());
    const auto last = all.begin() + std::min<size_t>(ItemsPerRow * (index + 1), all.size());
    cached->second->Fill(this, {first, last});
}

void PoliceCharacterCustomizationHandler::SelectCharacterItem(Ref<CharacterConfiguration> uniform, int rank) {
    // The rank stands for the uniform here, so two entries of equal rank could not be told apart.
    // The test for a selection lets the very first one through whatever its rank.
    if (m_LastCharacter && rank == m_LastCharacterRank) return;
    m_LastCharacter = uniform;
    m_LastCharacterRank = rank;
    SetPreview();
    for (const auto& [cell, row] : m_CachedItems) {
        if (!row) continue;
        for (const auto& item : row->characterCustomizationItems) item->SetSelected(rank);
    }
}

void PoliceCharacterCustomizationHandler::SetPreview() {
    // Read from the career itself rather than from the value given to Show, so a rank gained since
    // then counts.
    const int playerRank = Asset<CareerData>()->Progression().currentRank;
    const auto& all = m_PoliceCharacterConfigurations;
    // Finds the first listed uniform at or above the selected rank. A uniform picked from the list
    // finds its own rank, so selecting 5 among 1, 5 and 10 needs rank 5; if nothing is found, the
    // selected rank itself is the requirement.
    const auto needed =
        std::ranges::find_if(all, [&](const auto& entry) { return entry.first >= m_LastCharacterRank; });
    const int neededRank = needed == all.end() ? m_LastCharacterRank : needed->first;
    // Compares the configuration rather than the rank, so it asks whether this very uniform is the
    // one worn.
    const bool isWorn = Asset<SelectedCharacterData>()->Value().characterConfiguration == m_LastCharacter;
    const bool canEquip = playerRank >= neededRank && !isWorn;
    equipButton->SetActive(canEquip);
    buttons->SetActive(canEquip);
    outfitName->SetText(NameOf(*m_LastCharacter));
    // The rank needed is shown only while the player has not reached it.
    rankInfo->Object().SetActive(playerRank < m_LastCharacterRank);
    rankInfo->SetText(LocalizedDynamic("Character Rank Information", m_LastCharacterRank));
    const Currency* keys = KeyPrice(*m_LastCharacter);
    price->SetText(keys ? std::to_string(keys->count) : std::string());
    // Sends the rank, where the drifters' preview sends a character id.
    Asset(Events::PoliceCharacterSelectionRequest)->Raise(m_LastCharacterRank);
}

void PoliceCharacterCustomizationHandler::OnEquipped() {
    // No uniform of a real rank is selected, so there is nothing to request.
    if (m_LastCharacterRank < 1) return GlobalUI()->ShowToastMessageView("Common Error Message");
    Asset(Events::PoliceCharacterEquipRequest)->Raise(m_LastCharacterRank);
}

void PoliceCharacterCustomizationHandler::CharacterEquippedResponse(bool isSuccess) {
    // The row comes back when another uniform is selected, since SetPreview decides about it anew.
    buttons->SetActive(false);
    GlobalUI()->ShowToastMessageView(isSuccess ? "Equipped Successfully" : "Common Error Message");
}

}  // namespace NORV::Velkor
