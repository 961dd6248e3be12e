/*
 * Fills the cosmetic picker pages for chat bubbles, name tags, profile frames and backgrounds from
 * one set of templates, each told apart by a kind struct that names its config types, data asset
 * and picture loading. A handler sorts the configs into four groups and cuts them into rows, which
 * the list asks for by index. Each row passes its configs to its items, and a tapped item reports
 * back to the handler, which marks the selection on the rows it has met and sends the config to
 * the customization view as a preview. The builders at the end assemble the pages and connect
 * these parts.
 */
#include "ui/screens/profile/cosmetic_pickers.h"

#include "core/utility/sprite_sheet_animation.h"
#include "economy/data/game_inventory_data.h"
#include "economy/data/inventory_information.h"
#include "economy/data/store_data.h"
#include "platform/base/text.h"
#include "platform/canvas/image.h"
#include "platform/canvas/layout.h"
#include "platform/canvas/scroll_view.h"
#include "platform/canvas/text.h"
#include "platform/localization/localization.h"
#include "social/data/chat_cosmetics.h"
#include "social/data/profile_cosmetics.h"
#include "ui/screens/profile/profile_customization_view.h"

namespace NORV::Velkor {

// Chooses at compile time how ShowPicture gets an item's picture: an inventory thumbnail, one of
// the frame templates, or a background sprite.
enum class PickerPicture { Thumbnail, Frame, Background };

// The traits of one kind. Init tests a config against Exclusive, Middle, Priced and Engine in that
// order, and MiddleKey is the localization key for the heading of the second group.
struct ChatBubbleKindList {
    using Config = ChatBubbleConfig;
    using Data = ChatBubbleData;
    using Exclusive = ExclusiveChatBubbleConfig;
    using Middle = LevelChatBubbleConfig;
    using Priced = PurchasableChatBubbleConfig;
    using Engine = UpgradeEngineChatBubbleConfig;
    static constexpr const char* MiddleKey = "Level";
    static constexpr PickerPicture Picture = PickerPicture::Thumbnail;
    static constexpr bool ForgetsOnDisable = false;

    static void Preview(ProfileCustomizationView& view, std::shared_ptr<Config> config) {
        view.SetChatBubblePreview(std::move(config));
    }
    static auto* EquipResponse(Data& data) { return &data.equipChatBubbleResponse; }
};

struct NameTagKindList {
    using Config = NameTagConfig;
    using Data = NameTagData;
    using Exclusive = ExclusiveNameTagConfig;
    using Middle = LevelNameTagConfig;
    using Priced = PurchasableNameTagConfig;
    using Engine = UpgradeEngineNameTagConfig;
    static constexpr const char* MiddleKey = "Level";
    static constexpr PickerPicture Picture = PickerPicture::Thumbnail;
    static constexpr bool ForgetsOnDisable = false;

    static void Preview(ProfileCustomizationView& view, std::shared_ptr<Config> config) {
        view.SetNameTagPreview(std::move(config));
    }
    static auto* EquipResponse(Data& data) { return &data.equipNameTagResponse; }
};

// Priced is the same type as Middle here, so Init's test for Middle takes those configs first and
// the third group stays empty. An empty group has no rows, so its heading doesn't appear a second
// time.
struct ProfileFrameKindList {
    using Config = ProfileFrameConfig;
    using Data = ProfileFrameData;
    using Exclusive = ExclusiveProfileFrameConfig;
    using Middle = PurchasableProfileFrameConfig;
    using Priced = Middle;
    using Engine = EngineUpgradeProfileFrameConfig;
    static constexpr const char* MiddleKey = "Purchased";
    static constexpr PickerPicture Picture = PickerPicture::Frame;
    // True makes OnDisable drop the selection, so SelectItem on the next enable can't stop at its
    // check for an unchanged item and the equipped config is previewed anew.
    static constexpr bool ForgetsOnDisable = true;

    static void Preview(ProfileCustomizationView& view, std::shared_ptr<Config> config) {
        view.SetProfileFramePreview(std::move(config));
    }
    // Null tells OnCreate that there is no equip response to listen to. The return type is spelled
    // out because auto* can't be deduced from nullptr.
    static Multicast<bool, const std::string&>* EquipResponse(Data&) { return nullptr; }
};

struct ProfileBackgroundKindList {
    using Config = ProfileBackgroundConfig;
    using Data = ProfileBackgroundData;
    using Exclusive = ExclusiveProfileBackgroundConfig;
    using Middle = PurchaseProfileBackgroundConfig;
    using Priced = Middle;
    using Engine = EngineUpgradeProfileBackgroundConfig;
    static constexpr const char* MiddleKey = "Purchased";
    static constexpr PickerPicture Picture = PickerPicture::Background;
    static constexpr bool ForgetsOnDisable = true;

    static void Preview(ProfileCustomizationView& view, std::shared_ptr<Config> config) {
        view.SetBackgroundPreview(std::move(config));
    }
    static Multicast<bool, const std::string&>* EquipResponse(Data&) { return nullptr; }
};

namespace {

constexpr const char* ExclusiveKey = "Exclusive Cosmetics";
constexpr const char* EngineKey = "Upgrade Engine";
/// Bought in the cosmetics store; frames and backgrounds have them as their middle group.
constexpr const char* PricedKey = "Purchased";
constexpr const char* NeutralTitle = "NEUTRAL";

// Rounds up, so a partly filled last row still counts. With PerRow at 3, 7 configs give (7 + 2) /
// 3 = 3 rows, and an empty group gives 2 / 3 = 0.
template <class Kind>
int RowsOf(const std::vector<std::shared_ptr<typename Kind::Config>>& group) {
    constexpr int PerRow = CosmeticListHandler<Kind>::ItemsPerRow;
    return (int(group.size()) + PerRow - 1) / PerRow;
}

}  // namespace

// The handler.

template <class Kind>
void CosmeticListHandler<Kind>::Init() {
    // Appends to the groups without clearing them, so it is meant to run once. customizationView
    // has to be set before, or the equipped config is remembered but not previewed.
    for (const ConfigPtr& config : Asset<typename Kind::Data>()->Value()) {
        if (IsBlank(config->CatalogId())) continue;
        if (config->isEquipped) SetPreview(config);
        // The first matching type decides the group, and the group's position must agree with the
        // keys array in GetList. A config of none of the four types gets no place in the list.
        if (dynamic_cast<typename Kind::Exclusive*>(config.get())) {
            m_Groups[0].push_back(config);
        } else if (dynamic_cast<typename Kind::Middle*>(config.get())) {
            m_Groups[1].push_back(config);
        } else if (dynamic_cast<typename Kind::Priced*>(config.get())) {
            m_Groups[2].push_back(config);
        } else if (dynamic_cast<typename Kind::Engine*>(config.get())) {
            m_Groups[3].push_back(config);
        }
    }
    // The count comes from the groups, so it can be set only once they are filled, and before the
    // cells are asked for.
    List().SetTotalCount(RowCount());
    List().RefillCells();
}

template <class Kind>
int CosmeticListHandler<Kind>::RowCount() const {
    int rows = 0;
    for (const auto& group : m_Groups) rows += RowsOf<Kind>(group);
    return rows;
}

// Turns a row index of the whole list into a row of one group by subtracting the rows of the
// groups before it. With groups of 2, 0 and 1 rows, index 2 becomes 0 after the first group,
// passes the empty one unchanged and lands on the first row of the third, which carries its
// heading.
template <class Kind>
std::pair<std::vector<std::shared_ptr<typename Kind::Config>>, std::string> CosmeticListHandler<Kind>::GetList(
    int rowIndex) const {
    const char* keys[] = {ExclusiveKey, Kind::MiddleKey, PricedKey, EngineKey};
    for (int group = 0; group < int(m_Groups.size()); ++group) {
        const int rows = RowsOf<Kind>(m_Groups[group]);
        if (rowIndex >= rows) {
            rowIndex -= rows;
            continue;
        }
        const auto& configs = m_Groups[group];
        const auto first = configs.begin() + ItemsPerRow * rowIndex;
        // The last row may be short. With 3 to a row and 7 configs, row 2 runs from 6 to min(7, 9)
        // = 7, which is one config.
        const auto last = configs.begin() + std::min<int>(int(configs.size()), ItemsPerRow * (rowIndex + 1));
        // Whichever row the list hands out first, the heading stays on its group's first row.
        return {std::vector<ConfigPtr>(first, last), rowIndex == 0 ? Localized(keys[group]) : std::string()};
    }
    // Past the last group: no configs and no heading, so the row hides its heading and all its
    // items.
    return {};
}

template <class Kind>
void CosmeticListHandler<Kind>::ProvideData(SceneObject& cell, int index) {
    // Cells are reused for different indexes, so the row component is looked up once per cell and
    // kept. SelectItem and OnDisable also walk this cache to reach the rows.
    auto cached = m_CachedItems.find(&cell);
    if (cached == m_CachedItems.end()) {
        const Ref<CosmeticListRow<Kind>> row = cell.GetComponent<CosmeticListRow<Kind>>();
        if (!row) return;
        cached = m_CachedItems.emplace(&cell, row).first;
    }
    const auto [configs, heading] = GetList(index);
    cached->second->InitializingItem(configs, this, heading);
}

template <class Kind>
void CosmeticListHandler<Kind>::SelectItem(ConfigPtr config) {
    // Choosing the current item again changes nothing, so the preview isn't sent twice.
    if (m_LastItem && m_LastItem->CatalogId() == config->CatalogId()) return;
    // Each item compares the id with its own config, so one pass both clears the old mark and sets
    // the new one. The config is still read here, which is why it is moved away only afterwards.
    for (const auto& [cell, row] : m_CachedItems) {
        if (row) row->SetSelectedItem(config->CatalogId());
    }
    SetPreview(std::move(config));
}

template <class Kind>
void CosmeticListHandler<Kind>::SetPreview(ConfigPtr config) {
    // Remembered even without a view, since items read it through LastItem to restore their mark
    // when a cell is filled again.
    m_LastItem = config;
    if (customizationView) Kind::Preview(*customizationView, std::move(config));
}

template <class Kind>
void CosmeticListHandler<Kind>::OnEnable() {
    // The flags may have changed while the tab was away.
    List().RefreshCells();
    // Returning to the tab goes back to the equipped cosmetic, replacing a different one that was
    // only being previewed. If none is equipped, the selection stays as OnDisable left it.
    for (const ConfigPtr& config : Asset<typename Kind::Data>()->Value()) {
        if (config->isEquipped && !IsBlank(config->CatalogId())) return SelectItem(config);
    }
}

template <class Kind>
void CosmeticListHandler<Kind>::OnDisable() {
    if (!Kind::ForgetsOnDisable) return;
    m_LastItem = nullptr;
    // Clears the marks as well as the remembered item, since otherwise an item could still look
    // selected while the handler holds no selection.
    for (const auto& [cell, row] : m_CachedItems) {
        if (!row) continue;
        for (const auto& item : row->items) item->SetDefault();
    }
}

// The row.

template <class Kind>
void CosmeticListRow<Kind>::InitializingItem(const std::vector<ConfigPtr>& configs,
                                             Ref<CosmeticListHandler<Kind>> handler, const std::string& heading) {
    m_Handler = handler;
    tagLineObj->SetActive(!IsBlank(heading));
    tagLine->SetText(heading);
    if (items.size() < configs.size()) return Log::Error("The row has {} items for {}", items.size(), configs.size());
    // Goes over the slots rather than the configs, so that leftovers from the cell's earlier use
    // are hidden. With three slots and one config, slot 0 is filled and slots 1 and 2 are hidden.
    for (size_t index = 0; index < items.size(); ++index) {
        if (index < configs.size()) {
            items[index]->InitializeItem(handler, configs[index]);
        } else {
            items[index]->Hide();
        }
    }
}

template <class Kind>
void CosmeticListRow<Kind>::SetSelectedItem(const std::string& catalogId) {
    for (const auto& item : items) item->SetSelectedItem(catalogId);
}

// The item.

template <class Kind>
void CosmeticListItem<Kind>::OnCreate() {
    if (auto* response = Kind::EquipResponse(*Asset<typename Kind::Data>()))
        response->Add(this, &CosmeticListItem::OnEquipped);
    // Takes the lock off as soon as the purchase is reported, without refilling the list. m_Config
    // is read when the event arrives, so a reused item answers for the cosmetic it shows now.
    Asset<InventoryPurchaseSuccessEvent>()->AddListener(this, [this](const std::vector<std::string>& itemIds) {
        if (m_Config && std::ranges::count(itemIds, m_Config->CatalogId()) > 0) itemLocked->SetActive(false);
    });
}

// Each item hears the same response, so the mark leaves the old cosmetic and appears on the new
// one together. The match is by tagId, not by catalog id, and a failed response leaves the marks
// alone.
template <class Kind>
void CosmeticListItem<Kind>::OnEquipped(bool isSuccess, const std::string& tagId) {
    if (isSuccess && m_Config) equippedMark->SetActive(m_Config->tagId == tagId);
}

template <class Kind>
void CosmeticListItem<Kind>::InitializeItem(Ref<CosmeticListHandler<Kind>> handler, ConfigPtr config) {
    // Runs again whenever the cell is reused, so each mark is set from the new config. m_Config
    // must be in place before ShowPicture, which reads it.
    m_Handler = handler;
    m_Config = std::move(config);
    equippedMark->SetActive(m_Config->isEquipped);
    if (!m_Config->title.empty()) {
        nameText->SetText(CatalogTitle(m_Config->title, Localization::LanguageCode()));
        Object().SetName(m_Config->title.ValueOr(NeutralTitle, m_Config->tagId));
    }
    SetDefault();
    // The selection lives in the handler, not in the item, so a selected cosmetic that scrolls
    // away and returns in another cell gets its mark back.
    const auto& last = handler->LastItem();
    if (last && last->CatalogId() == m_Config->CatalogId()) selectedItem->SetActive(true);
    ShowPicture();
    itemLocked->SetActive(!m_Config->isUnlocked);
    // Undoes an earlier Hide, as this slot may have been an empty one in a short row.
    content->SetActive(true);
}

template <class Kind>
void CosmeticListItem<Kind>::Hide() {
    // The slot stays, so that a short row keeps the columns of the others.
    content->SetActive(false);
}

template <class Kind>
void CosmeticListItem<Kind>::ReleasePicture() {
    LetGoOfPicture(m_Thumbnail);
    // The member is emptied before the old load is released, so it no longer holds a handle that
    // has been let go.
    std::exchange(m_SpriteLoad, {}).Release();
    m_Particles.Release();
}

template <class Kind>
void CosmeticListItem<Kind>::ShowPicture() {
    // Lets go of the previous cosmetic's picture first, since both a refilled cell and OnEnable
    // come through here again.
    ReleasePicture();
    const std::string& itemId = m_Config->CatalogId();
    if (itemId.empty()) return;
    if constexpr (Kind::Picture == PickerPicture::Thumbnail) {
        // The spinner stands in until a sprite arrives. Hiding the picture keeps a reused cell
        // from showing the previous cosmetic's thumbnail meanwhile.
        gearProcessing->SetActive(true);
        picture->Object().SetActive(false);
        m_Thumbnail = Asset<GameInventoryData>()->GetInventoryInformation(itemId, ImageType::Thumbnail);
        if (!m_Thumbnail) return;
        m_Thumbnail->GetInventoryImage({this, [this](SpritePtr sprite) {
                                            if (!sprite) return;
                                            picture->SetSprite(std::move(sprite));
                                            gearProcessing->SetActive(false);
                                            picture->Object().SetActive(true);
                                        }});
    } else if constexpr (Kind::Picture == PickerPicture::Frame) {
        const FrameTemplate& frame = Asset<ProfileFrameData>()->GetProfileFrameByFrameId(itemId);
        // Stopped before the template is examined, so that an animation from the cell's earlier
        // use doesn't keep running over a still frame.
        pictureAnimation->Stop();
        // Only the picture component is switched off for particles. Its object stays active
        // because the particles are placed on it.
        picture->SetEnabled(!std::holds_alternative<ParticleFrameTemplate>(frame));
        if (const auto* still = std::get_if<SimpleFrameTemplate>(&frame)) {
            picture->SetSprite(Catalogue::Load<Sprite>(still->frameImage));
        } else if (const auto* moving = std::get_if<GifFrameTemplate>(&frame)) {
            std::vector<SpritePtr> sprites;
            for (const AssetReference& image : moving->frameImages) sprites.push_back(Catalogue::Load<Sprite>(image));
            pictureAnimation->InitData(picture, std::move(sprites), float(moving->durationFrameTime));
        } else if (const auto* particles = std::get_if<ParticleFrameTemplate>(&frame)) {
            m_Particles = Catalogue::InstantiateAsync(this, particles->particles, Placement(&picture->Object()));
            m_Particles.OnCompleted({this, [](const InstanceHandle& load) {
                                         if (!load.Succeeded())
                                             return Log::Error("Something went wrong in loading chat bubble");
                                         load.Result()->SetActive(true);
                                     }});
        }
    } else {
        const BackgroundTemplate& background =
            Asset<ProfileBackgroundData>()->GetProfileBackgroundByBackgroundId(itemId);
        m_SpriteLoad = Catalogue::LoadAsync<Sprite>(this, background.backgroundImage);
        m_SpriteLoad.OnCompleted({this, [this](const AssetHandle<Sprite>& load) {
                                      if (load.Succeeded()) picture->SetSprite(load.Result());
                                  }});
    }
}

template <class Kind>
void CosmeticListItem<Kind>::OnEnable() {
    // Thumbnails are kept while the item is disabled. The other kinds are requested again, which a
    // particle frame needs because OnDisable has released it. An item that hasn't been filled yet
    // has no config and is skipped.
    if (m_Config && Kind::Picture != PickerPicture::Thumbnail) ShowPicture();
}

template <class Kind>
void CosmeticListItem<Kind>::OnDisable() {
    if (Kind::Picture == PickerPicture::Frame) m_Particles.Release();
}

template <class Kind>
void CosmeticListItem<Kind>::OnDestroy() {
    ReleasePicture();
}

template <class Kind>
void CosmeticListItem<Kind>::SetDefault() {
    selectedItem->SetActive(false);
}

template <class Kind>
void CosmeticListItem<Kind>::SetSelectedItem(const std::string& catalogId) {
    selectedItem->SetActive(m_Config && m_Config->CatalogId() == catalogId);
}

template <class Kind>
void CosmeticListItem<Kind>::OnSelectItem() {
    // The item doesn't mark itself: the handler answers by calling SetSelectedItem on the cached
    // rows, this item's included.
    if (m_Handler && m_Config) m_Handler->SelectItem(m_Config);
}

// The member bodies are in this file, so code elsewhere that calls them links against these four
// instantiations. A new kind needs its own line here.
template class CosmeticListHandler<ChatBubbleKindList>;
template class CosmeticListHandler<NameTagKindList>;
template class CosmeticListHandler<ProfileFrameKindList>;
template class CosmeticListHandler<ProfileBackgroundKindList>;

// These add nothing to their bases, but give each picker a component type of its own. The kind in
// the base must be the one AddPage receives along with the class.
class ProfileChatBubbleHandler final : public CosmeticListHandler<ChatBubbleKindList> {};
class ProfileNameTagHandler final : public CosmeticListHandler<NameTagKindList> {};
class ProfileFrameHandler final : public CosmeticListHandler<ProfileFrameKindList> {};
class ProfileBackgroundHandler final : public CosmeticListHandler<ProfileBackgroundKindList> {};

// The pages.

namespace {

namespace Space = Kit::Space;
namespace Palette = Kit::Palette;
using Kit::Box;
using Kit::Size;

template <class Kind>
void BuildItem(Box cell, CosmeticListItem<Kind>& item) {
    const auto button = cell.CardButton({&item, &CosmeticListItem<Kind>::OnSelectItem}).Centred().Grow();
    // Hide switches off this button and not the slot that carries the item, so the slot keeps its
    // width in the row.
    item.content = button;
    const Box stage = button.Stack().Named("Picture");
    item.picture = stage.Picture(Size::Medium);
    if constexpr (Kind::Picture == PickerPicture::Background) item.picture->SetFit(ImageFit::Cover);
    item.pictureAnimation = item.picture->Object().template AddComponent<SpriteSheetAnimation>();
    // Only kinds with thumbnails ever show the spinner.
    item.gearProcessing = stage.Spinner(Size::Small).Hidden();
    item.nameText = button.Caption().Centred();
    item.selectedItem = button.SelectionMark();
    const Box corner = button.At(Kit::Anchor::TopEnd, Space::Tight);
    item.equippedMark = corner.Icon("check_circle").Tinted(Palette::Good).Named("Equipped").Hidden();
    item.itemLocked = button.At(Kit::Anchor::TopStart, Space::Tight).Icon("lock").Tinted(Palette::Muted).Named("Lock");
}

template <class Kind>
void BuildRow(SceneObject& object) {
    object.AddComponent<StackLayout>();
    const Box cell(object);
    // ProvideData finds the row by this exact type on the cell. A row built for another kind
    // wouldn't be found, and the cell would stay unfilled.
    CosmeticListRow<Kind>& row = *cell.Add<CosmeticListRow<Kind>>();
    const Box column = cell.Column(Space::Tight).Grow();
    const auto heading = column.Section().Named("Heading");
    row.tagLineObj = heading;
    row.tagLine = heading;
    const Box items = column.Row().Evenly();
    // Builds as many slots as GetList puts at most in one row, so each config has a slot. They are
    // added from first to last, which makes the index in items the column.
    for (int index = 0; index < CosmeticListHandler<Kind>::ItemsPerRow; ++index) {
        const Box slot = items.Column(Space::None).Grow().Named("Item" + std::to_string(index));
        const Ref<CosmeticListItem<Kind>> item = slot.Add<CosmeticListItem<Kind>>();
        BuildItem<Kind>(slot, *item);
        row.items.push_back(item);
    }
}

template <class Handler, class Kind>
Ref<SceneObject> AddPage(Box pages, Ref<ProfileCustomizationView> view, const char* name) {
    const Box page = pages.Column().Named(name).Hidden();
    const auto list = page.List({}, "Kit Nothing Here").Named(std::string(name) + "List").Grow();
    Handler& handler = *list.template Add<Handler>();
    handler.customizationView = view;
    // The list's cells are built by this function, and its Kind must match the handler's for
    // ProvideData to find their rows.
    handler.item = BuildRow<Kind>;
    return &page.Object();
}

}  // namespace

Ref<SceneObject> AddChatBubblePage(Box pages, Ref<ProfileCustomizationView> view) {
    return AddPage<ProfileChatBubbleHandler, ChatBubbleKindList>(pages, view, "ChatBubblePage");
}

Ref<SceneObject> AddNameTagPage(Box pages, Ref<ProfileCustomizationView> view) {
    return AddPage<ProfileNameTagHandler, NameTagKindList>(pages, view, "NameTagPage");
}

Ref<SceneObject> AddFramePage(Box pages, Ref<ProfileCustomizationView> view) {
    const Ref<SceneObject> page = AddPage<ProfileFrameHandler, ProfileFrameKindList>(pages, view, "FramePage");
    // Of the four pages, only this one carries an extra component beside its list.
    page->AddComponent<ProfileFrameView>();
    return page;
}

Ref<SceneObject> AddBackgroundPage(Box pages, Ref<ProfileCustomizationView> view) {
    return AddPage<ProfileBackgroundHandler, ProfileBackgroundKindList>(pages, view, "BackgroundPage");
}

}  // namespace NORV::Velkor
