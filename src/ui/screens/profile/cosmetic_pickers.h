#pragma once

// The four list tabs of the customisation screen: chat bubbles, name tags, profile frames and backgrounds. Each is a
// recycling list of rows of four, grouped by how the items are obtained, each group under a heading on its first row.
// Tapping an item previews it on the screen's card.

#include <array>
#include <map>
#include <memory>

#include "platform/render/texture.h"
#include "platform/scene/catalogue.h"
#include "ui/framework/kit/kit.h"
#include "ui/framework/views/velkor_base_view.h"
#include "ui/framework/widgets/recycling_list_helper.h"

namespace NORV {
class Image;
class Text;
}  // namespace NORV

namespace NORV::Velkor {

class InventoryInformation;
class ProfileCustomizationView;
class SpriteSheetAnimation;
struct ChatBubbleKindList;
struct NameTagKindList;
struct ProfileFrameKindList;
struct ProfileBackgroundKindList;

/// The frame tab itself; its handler does the work.
class ProfileFrameView final : public VelkorBaseView {};

template <class Kind>
class CosmeticListHandler;

template <class Kind>
class CosmeticListItem final : public Component {
public:
    using ConfigPtr = std::shared_ptr<typename Kind::Config>;

    Ref<Text> nameText;
    Ref<Image> picture;
    /// The previewed item, the worn one and a locked one.
    Ref<SceneObject> selectedItem, equippedMark, itemLocked;
    /// While the thumbnail loads.
    Ref<SceneObject> gearProcessing;
    Ref<SpriteSheetAnimation> pictureAnimation;
    /// What a short row hides.
    Ref<SceneObject> content;

    void InitializeItem(Ref<CosmeticListHandler<Kind>> handler, ConfigPtr config);
    void SetDefault();
    void Hide();
    void SetSelectedItem(const std::string& catalogId);
    void OnSelectItem();
    const ConfigPtr& Config() const { return m_Config; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void ShowPicture();
    void ReleasePicture();
    void OnEquipped(bool isSuccess, const std::string& tagId);

    Ref<CosmeticListHandler<Kind>> m_Handler;
    ConfigPtr m_Config;
    std::shared_ptr<InventoryInformation> m_Thumbnail;
    AssetHandle<Sprite> m_SpriteLoad;
    InstanceHandle m_Particles;
};

template <class Kind>
class CosmeticListRow final : public Component {
public:
    using ConfigPtr = std::shared_ptr<typename Kind::Config>;

    Ref<SceneObject> tagLineObj;
    Ref<Text> tagLine;
    std::vector<Ref<CosmeticListItem<Kind>>> items;

    void InitializingItem(const std::vector<ConfigPtr>& configs, Ref<CosmeticListHandler<Kind>> handler,
                          const std::string& heading);
    void SetSelectedItem(const std::string& catalogId);

private:
    Ref<CosmeticListHandler<Kind>> m_Handler;
};

template <class Kind>
class CosmeticListHandler : public RecyclingListHelper {
public:
    using Config = typename Kind::Config;
    using ConfigPtr = std::shared_ptr<Config>;
    static constexpr int ItemsPerRow = 4;

    Ref<ProfileCustomizationView> customizationView;

    void ProvideData(SceneObject& cell, int index) override;
    /// Marks it in every row and previews it; nothing when it is previewed already.
    void SelectItem(ConfigPtr config);
    void SetPreview(ConfigPtr config);
    /// The row's items, and the heading when it is the first row of its group.
    std::pair<std::vector<ConfigPtr>, std::string> GetList(int rowIndex) const;
    int RowCount() const;
    const ConfigPtr& LastItem() const { return m_LastItem; }

protected:
    void Init() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    /// Exclusive, then the middle kind, then the engine kind.
    /// Exclusive, the middle kind, bought, engine.
    std::array<std::vector<ConfigPtr>, 4> m_Groups;
    std::map<const SceneObject*, Ref<CosmeticListRow<Kind>>> m_CachedItems;
    ConfigPtr m_LastItem;
};

/// The list pages, in the order of the screen's tabs after the avatar.
Ref<SceneObject> AddChatBubblePage(Kit::Box pages, Ref<ProfileCustomizationView> view);
Ref<SceneObject> AddNameTagPage(Kit::Box pages, Ref<ProfileCustomizationView> view);
Ref<SceneObject> AddFramePage(Kit::Box pages, Ref<ProfileCustomizationView> view);
Ref<SceneObject> AddBackgroundPage(Kit::Box pages, Ref<ProfileCustomizationView> view);

}  // namespace NORV::Velkor
