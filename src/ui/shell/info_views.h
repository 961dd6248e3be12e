#pragma once

// The screens whose content comes from the title data: what's new, and the game book.

#include "core/data/title_configs.h"
#include "gameplay/career/data/game_book_config.h"
#include "ui/framework/views/view_registry.h"

namespace NORV {
class Icon;
}

namespace NORV::Velkor {

/// One row: a text or a picture.
class WhatsNewUIItem final : public Component {
public:
    void InitItem(const WhatsNewItem& item, int index, bool isPictureRow);
};

class WhatsNewView final : public VelkorBaseView {
public:
    Ref<SceneObject> itemsParent;
    Ref<SceneObject> descriptionTextUIItem, imageUIItem;

    void OnBack() { Hide(false, false); }

protected:
    void OnViewCreate() override;
};

class GameInfoView;

/// A chapter of the book.
class GameInfoSubItems final : public Component {
public:
    Ref<Text> titleText;
    Ref<SceneObject> selectedIndicator;
    Action<> onSubTabSelected;
};

/// A career of the book, which unfolds into its chapters.
class GameInfoItems final : public Component {
public:
    Ref<Text> titleText;
    Ref<SceneObject> subTabsParent, subTabPrefab;
    /// Points along the row while the career is folded, and down to its chapters while it is open.
    Ref<Icon> arrow;

    void Initialize(const GameBookCareerTab& tab, int index, Ref<GameInfoView> book);
    void OnCareerTabSelected();
    void OnSubTabSelected(int subTabIndex);
    void ChildTabClose(bool isOpen);

private:
    Ref<GameInfoView> m_Book;
    int m_Index = 0;
    std::vector<Ref<GameInfoSubItems>> m_SubTabs;
};

class GameInfoView final : public BaseView {
public:
    Ref<SceneObject> careerTabPrefab, tabsParent;
    Ref<SceneObject> imagePrefab, imageParent;
    Ref<ScrollView> pages;
    Ref<SceneObject> loader;

    void OnTabSelected(int index);
    void LoadAllImagesForSelectedTab(int tabIndex, int subTabIndex);
    void OnBack();

protected:
    void OnViewShown() override;

private:
    void ClearImages();

    Asset<GameBookConfig> m_GameBookConfig;
    std::vector<Ref<GameInfoItems>> m_Tabs;
    std::vector<Ref<SceneObject>> m_Images;
};

void BuildWhatsNewView(WhatsNewView& view, Kit::Screen screen);
void BuildGameInfoView(GameInfoView& view, Kit::Screen screen);

}  // namespace NORV::Velkor
