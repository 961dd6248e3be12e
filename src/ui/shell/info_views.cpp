/*
 * Fills the news dialog and the game book from their configs by copying row templates. In the
 * book, selecting a career folds the others and goes on to its first chapter; a press on a chapter
 * reports to its career, which marks it and asks the book for its pictures. Careers and chapters
 * are known by their positions in the config, so the rows must be made in its order.
 */
#include "ui/shell/info_views.h"

#include "core/base/localization_util.h"
#include "platform/canvas/text.h"
#include "platform/scene/catalogue.h"
#include "ui/framework/widgets/remote_picture.h"
#include "ui/screens/home/home_views.h"

namespace NORV::Velkor {
namespace {

// The copy is switched on whatever the state of its template. The component returned may sit on a
// child of the copy, as RemotePicture does.
template <class T>
Ref<T> AddCopy(const Ref<SceneObject>& original, const Ref<SceneObject>& parent) {
    const Ref<SceneObject> copy = Copy(*original, parent);
    copy->SetActive(true);
    return copy->GetComponentInChildren<T>();
}

}  // namespace

// Without a value for the current language the item is logged and its row stays unfilled.
void WhatsNewUIItem::InitItem(const WhatsNewItem& item, int index, bool isPictureRow) {
    const std::string& language = Localization::LanguageCode();
    const std::string* value = (isPictureRow ? item.images : item.descriptionText).Find(language);
    if (!value) {
        const std::string complaint = isPictureRow ? "Image url not found for language in whats new "
                                                   : "Description text not found for language in whats new ";
        return Log::Error(complaint + ToJson(item) + ":" + language);
    }
    if (isPictureRow) return GetComponentInChildren<RemotePicture>()->Load("WhatsNew_" + std::to_string(index), *value);
    GetComponentInChildren<Text>()->SetText(*value);
}

// An item with both a text and images gives two rows, the text first; one with neither gives none.
// Both rows get the item's place in the config, so the picture of the third item loads as
// "WhatsNew_2" even when the items before it have none.
void WhatsNewView::OnViewCreate() {
    const std::vector<WhatsNewItem>& items = Asset<WhatsNewConfigData>()->Value().items;
    for (int i = 0; i < items.size(); ++i) {
        if (!items[i].descriptionText.empty()) {
            AddCopy<WhatsNewUIItem>(descriptionTextUIItem, itemsParent)->InitItem(items[i], i, false);
        }
        if (!items[i].images.empty()) AddCopy<WhatsNewUIItem>(imageUIItem, itemsParent)->InitItem(items[i], i, true);
    }
}

// Meant for a fresh copy: a second call would append the chapters again. The career starts folded,
// until the book opens one.
void GameInfoItems::Initialize(const GameBookCareerTab& tab, int index, Ref<GameInfoView> book) {
    m_Book = book;
    m_Index = index;
    titleText->SetText(Localize::GetLocalize(tab.careerTabName));
    ChildTabClose(false);
    for (int i = 0; i < tab.subTabs.size(); ++i) {
        const Ref<GameInfoSubItems> subTab =
            m_SubTabs.emplace_back(AddCopy<GameInfoSubItems>(subTabPrefab, subTabsParent));
        subTab->titleText->SetText(Localize::GetLocalize(tab.subTabs[i].careerSubTabName));
        subTab->onSubTabSelected = {this, [this, i] { OnSubTabSelected(i); }};
    }
}

// True unfolds the chapters and false folds them, whatever the name suggests.
void GameInfoItems::ChildTabClose(bool isOpen) {
    subTabsParent->SetActive(isOpen);
    if (arrow) arrow->SetIcon(isOpen ? "expand_more" : "chevron_right");
}

void GameInfoItems::OnCareerTabSelected() {
    m_Book->OnTabSelected(m_Index);
}

// The book also calls this with 0 for a career that has no chapters; the size check then keeps
// `.at` from being reached with a chapter that does not exist.
void GameInfoItems::OnSubTabSelected(int subTabIndex) {
    for (int i = 0; i < m_SubTabs.size(); ++i) m_SubTabs[i]->selectedIndicator->SetActive(i == subTabIndex);
    if (subTabIndex < m_SubTabs.size()) m_Book->LoadAllImagesForSelectedTab(m_Index, subTabIndex);
}

// The careers are built anew at each showing, so the old rows go first. The index is read before
// the row is added, which makes it 0 for the first career and equal to the row's place in
// `m_Tabs`.
void GameInfoView::OnViewShown() {
    Object().SetAsLastSibling();
    for (const Ref<GameInfoItems>& tab : std::exchange(m_Tabs, {})) tab->Object().DestroyNow();
    for (const GameBookCareerTab& tab : m_GameBookConfig->Value().infoTabs) {
        const int index = static_cast<int>(m_Tabs.size());
        m_Tabs.emplace_back(AddCopy<GameInfoItems>(careerTabPrefab, tabsParent))->Initialize(tab, index, this);
    }
    if (!m_Tabs.empty()) OnTabSelected(0);
}

void GameInfoView::OnTabSelected(int index) {
    for (int i = 0; i < m_Tabs.size(); ++i) m_Tabs[i]->ChildTabClose(i == index);
    // Cleared here as well as on loading, because a career without chapters loads nothing and
    // would keep the pages of the one before.
    ClearImages();
    m_Tabs[index]->OnSubTabSelected(0);
}

void GameInfoView::ClearImages() {
    for (const Ref<SceneObject>& image : std::exchange(m_Images, {})) image->DestroyNow();
}

void GameInfoView::LoadAllImagesForSelectedTab(int tabIndex, int subTabIndex) {
    ClearImages();
    pages->SetVerticalNormalizedPosition(1);
    const std::vector<std::string>& addresses =
        m_GameBookConfig->Value().infoTabs.at(tabIndex).subTabs.at(subTabIndex).images;
    loader->SetActive(!addresses.empty());
    for (const std::string& address : addresses) {
        // The size is read before the picture is added: the third picture of the second career's
        // first chapter is "Tab_1_SubTab_0_Img_2".
        const std::string contentId = FormatText("Tab_{0}_SubTab_{1}_Img_{2}", tabIndex, subTabIndex, m_Images.size());
        const Ref<RemotePicture> picture = AddCopy<RemotePicture>(imagePrefab, imageParent);
        // RemotePicture sits on the template's "Picture" child, so its parent is the copied row.
        // `ClearImages` must destroy that row, or empty ones would pile up in the strip.
        m_Images.push_back(picture->Object().Parent());
        picture->Load(contentId, address, {this, [this, address](bool success) {
                                               if (!success) Log::Error("Image load failed: " + address);
                                               loader->SetActive(!success);
                                           }});
    }
}

void GameInfoView::OnBack() {
    Hide(false, false);
    ViewManagerOf(ViewLayer::Main)->ShowView<HomeView>();
}

}  // namespace NORV::Velkor
