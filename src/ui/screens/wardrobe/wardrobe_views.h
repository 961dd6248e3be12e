/*
 * Declares two recycling lists, one for outfits and one for uniforms, and the view that holds
 * both. ProvideData receives a scene object to fill, and each handler keeps a map from such
 * objects to their row components. Fill and Init hand the handler down through the row to its
 * items, so an item can report a pick to SelectCharacterItem. The pick is state of the handler,
 * not of the items, because a recycled item may stand for another character later. Equipping, and
 * buying where there is a price, have a second method that takes a success flag: asking and being
 * answered are separate steps.
 */
#pragma once

// The wardrobe: the on-foot character that the garage and play show. Drifters buy outfits with Keys and wear them;
// police officers wear the uniform of any rank they have reached.

#include <map>
#include <optional>
#include <vector>

#include "ui/framework/views/velkor_base_view.h"
#include "ui/framework/widgets/recycling_list_helper.h"

namespace NORV {
class Image;
class Text;
}  // namespace NORV

namespace NORV::Velkor {

// These types appear here only inside Ref, shared_ptr and containers of them, so a declaration is
// enough. Code that uses their members needs the full headers.
class CharacterConfiguration;
class CharacterCustomizationHandler;
class InventoryInformation;
class PoliceCharacterCustomizationHandler;

/// One outfit of the drifters' list.
class CharacterCustomizationItem final : public Component {
public:
    Ref<SceneObject> lockStatus, selectedItem, likeIcon, engineProcessing;
    /// What a short row hides.
    Ref<SceneObject> content;
    Ref<Image> outfitIcon, rarityBackground;

    void Init(Ref<CharacterCustomizationHandler> handler, Ref<CharacterConfiguration> character);
    void SetSelected(const std::string& characterId);
    void RefreshLock();
    void OnSelect();
    Ref<CharacterConfiguration> Character() const { return m_CharacterConfiguration; }

protected:
    void OnDisable() override;

private:
    void ReleaseThumbnail();

    Ref<CharacterConfiguration> m_CharacterConfiguration;
    Ref<CharacterCustomizationHandler> m_CharacterCustomizationHandler;
    // Shared ownership: the information lives at least as long as this pointer is set, whoever
    // else lets go of it.
    std::shared_ptr<InventoryInformation> m_InventoryInformation;
};

class CharacterCustomizationRow final : public Component {
public:
    std::vector<Ref<CharacterCustomizationItem>> characterCustomizationItems;

    void Fill(Ref<CharacterCustomizationHandler> handler, const std::vector<Ref<CharacterConfiguration>>& characters);

private:
    int m_LastIndex = -1;
};

class CharacterCustomizationHandler final : public RecyclingListHelper {
public:
    Ref<Text> outfitName, price, rarityname;
    Ref<Image> rarityIcon;
    Ref<SceneObject> buyButton, equipButton, buttons, seasonPassExclusive, characterBackground;
    /// By category: all outfits, and those owned.
    std::vector<Ref<SceneObject>> selectSortIcon;

    void ProvideData(SceneObject& cell, int index) override;
    /// Ignored for the category shown, unless `isForced`.
    void OnSelectSort(int index) { SelectSort(index, false); }
    // With `isForced` the category already on show is listed again, which a plain repeat of
    // OnSelectSort would skip.
    void SelectSort(int index, bool isForced);
    void SelectCharacterItem(Ref<CharacterConfiguration> character);
    void OnKeyBuy();
    void OnEquipped();
    void OnPurchaseResult(bool isSuccess);
    void CharacterEquippedResponse(bool isSuccess);

    Ref<CharacterConfiguration> LastCharacter() const { return m_LastCharacter; }
    // A reference to the handler's own list, not a copy. After the list is replaced it shows the
    // new contents, and iterators taken earlier are no longer valid.
    const std::vector<Ref<CharacterConfiguration>>& Shown() const { return m_CharacterContainers; }

protected:
    void Init() override {}
    void OnEnable() override;
    void OnDisable() override;

private:
    void ShowList(std::vector<Ref<CharacterConfiguration>> characters);
    void SetPreview();
    void SetButtons();

    // Keyed by the address of the cell's object. The key neither owns the object nor keeps it
    // alive.
    std::map<const SceneObject*, Ref<CharacterCustomizationRow>> m_CachedItems;
    std::vector<Ref<CharacterConfiguration>> m_CharacterContainers;
    Ref<CharacterConfiguration> m_LastCharacter;
    // Starts at -1, which equals no index from 0 up, so even a first pick of 0 differs from it.
    int m_SelectedChatagerIndex = -1;
};

/// One uniform of the police list.
class PoliceCharacterCustomizationItem final : public Component {
public:
    Ref<SceneObject> lockStatus, selectedItem, likeIcon, content;
    Ref<Image> characterRender;
    Ref<Text> rankText;

    void Init(Ref<PoliceCharacterCustomizationHandler> handler, int rank, Ref<CharacterConfiguration> uniform);
    void SetSelected(int rank);
    void OnSelect();
    int Rank() const { return m_Rank; }
    // The item stores no lock flag. It has its own rank and the handler, which knows the player's
    // rank.
    bool IsLocked() const;

private:
    Ref<CharacterConfiguration> m_CharacterConfiguration;
    Ref<PoliceCharacterCustomizationHandler> m_PoliceCharacterCustomizationHandler;
    int m_Rank = 0;
};

class PoliceCharacterCustomizationRow final : public Component {
public:
    std::vector<Ref<PoliceCharacterCustomizationItem>> characterCustomizationItems;

    void Fill(Ref<PoliceCharacterCustomizationHandler> handler,
              const std::vector<std::pair<int, Ref<CharacterConfiguration>>>& uniforms);

private:
    int m_LastIndex = -1;
};

class PoliceCharacterCustomizationHandler final : public RecyclingListHelper {
public:
    Ref<Text> outfitName, price, rankInfo;
    Ref<SceneObject> equipButton, buttons;

    void Show(int playerRank);
    void ProvideData(SceneObject& cell, int index) override;
    void SelectCharacterItem(Ref<CharacterConfiguration> uniform, int rank);
    void OnEquipped();
    void CharacterEquippedResponse(bool isSuccess);

    /// The player's rank, against which uniforms are unlocked.
    int CurrentCharacterRank() const { return m_CurrentCharacterRank; }
    int LastCharacterRank() const { return m_LastCharacterRank; }

protected:
    void Init() override {}
    void OnEnable() override;
    void OnDisable() override;

private:
    void SetPreview();

    std::map<const SceneObject*, Ref<PoliceCharacterCustomizationRow>> m_CachedItems;
    // Rank first, uniform second. Entries are found by position in the list, which need not equal
    // the rank.
    std::vector<std::pair<int, Ref<CharacterConfiguration>>> m_PoliceCharacterConfigurations;
    Ref<CharacterConfiguration> m_LastCharacter;
    // The rank that goes with m_LastCharacter; SelectCharacterItem takes the two together. It is
    // not the player's own rank, which is the next field.
    int m_LastCharacterRank = 0;
    int m_CurrentCharacterRank = 0;
};

class CharacterCustomizationView final : public VelkorBaseView {
public:
    Ref<CharacterCustomizationHandler> characterCustomizationHandler;
    Ref<PoliceCharacterCustomizationHandler> policeCharacterCustomizationHandler;
    /// The two wardrobes, one of which is shown.
    Ref<SceneObject> drifterWardrobe, policeWardrobe;

    void OnBack();

protected:
    void OnViewShown() override;
};

void RegisterWardrobeViews();

}  // namespace NORV::Velkor
