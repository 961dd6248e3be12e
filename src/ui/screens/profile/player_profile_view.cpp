/*
 * Shows the player's three social links under the stats panel and edits one of them at a time in
 * an overlay. A tap on a slot stores its number, and opening, saving and removing all use that
 * number to pick the link. Typing runs ValidateLink, which stores the domain it recognises for the
 * save request. Saving and removing go out as requests on the shared link data, and the slots are
 * filled again from that data once an answer reports success.
 */
#include "ui/screens/profile/player_profile_view.h"

#include <algorithm>

#include "backend/data/backend_player.h"
#include "core/data/player_config.h"
#include "platform/canvas/controls.h"
#include "platform/canvas/image.h"
#include "platform/canvas/input_field.h"
#include "platform/canvas/text.h"
#include "platform/localization/localization.h"
#include "platform/phone/device.h"
#include "social/data/profile_badge_data.h"
#include "social/data/profile_events.h"
#include "ui/data/ui_events.h"
#include "ui/framework/kit/kit.h"
#include "ui/framework/views/velkor_ui_manager.h"
#include "ui/framework/views/view_registry.h"
#include "ui/screens/friends/claim_donation_view.h"
#include "ui/screens/home/home_view.h"
#include "ui/screens/profile/profile_customization_view.h"
#include "ui/screens/profile/profile_stat_view.h"
#include "ui/shell/global_ui_manager.h"

namespace NORV::Velkor {
namespace {

// Slots are numbered 0 to 2. The same count builds the slots and bounds the taps that open the
// editor.
constexpr int SlotCount = 3;

// Null for a domain that the sprite mapping lacks.
SpritePtr DomainSprite(const SocialMediaLinkData& data, const std::string& domain) {
    const SpritePtr* sprite = data.spriteMapping.Find(domain);
    return sprite ? *sprite : nullptr;
}

/// The site as its players write it, "Instagram" for "instagram"; a site that the remote list added since keeps its
/// listed name.
std::string DomainName(const std::string& domain) {
    return Localization::Find("Social Site " + domain).value_or(domain);
}

}  // namespace

// Matches by slot number, not by position, so a list holding just an entry for slot 2 leaves slots
// 0 and 1 without a link. Null also before the first Init and after Clear. The pointer leads into
// the kept list, so it must not be held across the next Init or Clear.
const SocialMediaSlot* SocialMediaSlotItem::Link() const {
    if (!m_SocialMediaSlots) return nullptr;
    const auto found = std::ranges::find(*m_SocialMediaSlots, slotNo, &SocialMediaSlot::slotNo);
    return found == m_SocialMediaSlots->end() ? nullptr : &*found;
}

void SocialMediaSlotItem::Init(const std::vector<SocialMediaSlot>& slots) {
    // Kept before Link() is called, because Link() searches this copy and not the argument.
    m_SocialMediaSlots = slots;
    const SocialMediaSlot* link = Link();
    if (domainText) domainText->SetText(link ? DomainName(link->domain) : std::string());
    if (!link) return icon->SetSprite(normalSprite);
    const SpritePtr sprite = DomainSprite(*m_SocialMediaLinkData, link->domain);
    // A link whose site has no picture still fills the slot, under the icon of an empty one; its
    // domain text tells them apart.
    icon->SetSprite(sprite ? sprite : normalSprite);
    icon->Object().SetActive(true);
    if (placeholder) placeholder->SetActive(false);
}

void SocialMediaSlotItem::OpenURL() {
    const SocialMediaSlot* link = Link();
    if (!link) return;
    std::string matchedDomain;
    // The matched domain is needed only for the call. A link that fails the check is ignored
    // without a message.
    if (!SocialMediaLinkData::IsValidSocialMediaURL(link->url, matchedDomain)) return;
    Device::OpenUrl(link->url);
}

void SocialMediaSlotItem::Clear() {
    icon->SetSprite(normalSprite);
    if (domainText) domainText->SetText("");
    // With the list gone Link() gives null, so OpenURL does nothing until the next Init.
    m_SocialMediaSlots.reset();
}

void SocialMediaSlotItem::UnlockSlot() {
    if (lockedIcon) lockedIcon->SetActive(false);
}

// Changes only what is drawn. The kept list stays, so Link() still finds the old entry until Init
// brings a new list.
void SocialMediaSlotItem::ReInitialize() {
    if (placeholder) placeholder->SetActive(true);
    icon->Object().SetActive(false);
    if (domainText) domainText->SetText("");
}

void PlayerProfileView::OnViewCreate() {
    // The site icon in the editor follows the text as it is typed.
    socialMediaLinkInputField->onValueChanged.Add(this, &PlayerProfileView::ValidateLink);
    // The panel goes with the page once the page is out of sight.
    OnHideAnimationOverAction.Add(this, [this] {
        if (profileStatView->IsOpen()) profileStatView->Hide(false, false);
    });
}

void PlayerProfileView::OnViewShown() {
    profileStatView->Show();
    InitializeSocialMediaSlots();
}

// Each slot receives the whole list and picks its own entry by number. Call this again whenever
// the shared list changes, since the slots hold copies of it.
void PlayerProfileView::InitializeSocialMediaSlots() {
    for (const Ref<SocialMediaSlotItem>& slot : socialMediaSlotItems) {
        slot->UnlockSlot();
        slot->Init(m_SocialMediaLinkData->Value());
    }
}

void PlayerProfileView::OnSocialMediaSlotClick(int slotNo) {
    // Stored before the editor opens, because the editor looks up the link by this number. A
    // number such as 3 is stored too but opens nothing.
    m_SocialMediaSlotNoToUpdate = slotNo;
    if (slotNo >= 0 && slotNo < SlotCount) ManageInputFieldForSocialMediaLink(true);
}

// Closing here leaves the text in the field; CloseEditor also empties it. Opening fills the field
// with the slot's present link, or with nothing, and offers removal only when there is a link to
// remove.
void PlayerProfileView::ManageInputFieldForSocialMediaLink(bool isOpen) {
    if (!isOpen) {
        socialMediaLinkPanel->SetActive(false);
        globalBackButtonForSocialMediaInputField->SetRaycastTarget(false);
        removeURLButton->SetActive(false);
        return;
    }
    const auto& links = m_SocialMediaLinkData->Value();
    const auto link = std::ranges::find(links, m_SocialMediaSlotNoToUpdate, &SocialMediaSlot::slotNo);
    socialMediaLinkPanel->SetActive(true);
    const bool hasLink = link != links.end();
    socialMediaLinkInputField->SetText(hasLink ? link->url : std::string());
    // Called directly, so the icon fits the new text whether or not SetText reports a change.
    ValidateLink(socialMediaLinkInputField->GetText());
    removeURLButton->SetActive(hasLink);
    globalBackButtonForSocialMediaInputField->SetRaycastTarget(true);
}

void PlayerProfileView::ValidateLink(const std::string& text) {
    std::string matchedDomain;
    const bool isValid = SocialMediaLinkData::IsValidSocialMediaURL(text, matchedDomain);
    // The question mark and the site icon take turns: one is hidden whenever the other shows.
    questionMark->SetActive(!isValid);
    socialMediaIconImage->Object().SetActive(isValid);
    if (!isValid) return;
    m_MatchedDomain = matchedDomain;
    socialMediaIconImage->SetSprite(DomainSprite(*m_SocialMediaLinkData, matchedDomain));
}

// Empties the field before hiding the panel, so no unsaved text stays behind. The slot number is
// kept.
void PlayerProfileView::CloseEditor() {
    socialMediaLinkInputField->SetText("");
    ManageInputFieldForSocialMediaLink(false);
}

// The editor stays open until the answer arrives. If that reports a failure, its message is shown
// and the typed link stays in the field for another try.
void PlayerProfileView::OnSocialMediaSubmitBtnClick() {
    const std::string text = socialMediaLinkInputField->GetText();
    if (text.empty()) return GlobalUI()->ShowToastMessageView("Please Enter Link", MessageType::Error);
    auto& request = m_SocialMediaLinkData->onSocialMediaLinkUpdateRequest;
    if (!request) return;
    // The answer is owned by the application and not by this page, so it can arrive when the page
    // is gone. The toast is shown either way, but the view must be tested before it is used.
    const Ref<PlayerProfileView> view = this;
    request.Invoke(m_SocialMediaSlotNoToUpdate, m_MatchedDomain, text,
                   {ApplicationOwner(), [view](bool isSuccess, const std::string& message) {
                        GlobalUI()->ShowToastMessageView(message, MessageType::Information);
                        if (!isSuccess || !view) return;
                        view->CloseEditor();
                        view->InitializeSocialMediaSlots();
                    }});
}

void PlayerProfileView::OnRemoveURLButtonClick() {
    auto& request = m_SocialMediaLinkData->onSocialMediaLinkRemoveRequest;
    if (!request) return;
    const Ref<PlayerProfileView> view = this;
    // Copied now, because a tap on another slot before the answer would change the member and the
    // wrong slot would be reset.
    const int slotNo = m_SocialMediaSlotNoToUpdate;
    request.Invoke(slotNo, {ApplicationOwner(), [view, slotNo](bool isSuccess, const std::string& message) {
                                GlobalUI()->ShowToastMessageView(message, MessageType::Information);
                                if (!isSuccess || !view) return;
                                // Indexing by slot number works because the slots were added in
                                // the order of their numbers.
                                view->socialMediaSlotItems[slotNo]->ReInitialize();
                                view->CloseEditor();
                                view->InitializeSocialMediaSlots();
                            }});
}

void PlayerProfileView::OnSocialMediaBackBtnClick() {
    CloseEditor();
}

void PlayerProfileView::OnEditProfile() {
    profileStatView->OnProfileEdit();
}

// Leaves by hiding this page first and then asking for the home view.
void PlayerProfileView::OnBack() {
    Hide(false, false);
    ContextUIManager()->ShowView<HomeView>();
}

void PlayerProfileView::OnComingSoonButtonClicked() {
    GlobalUI()->ShowComingSoonToast();
}

void PlayerProfileView::OnClaimDonation() {
    ContextUIManager()->ShowView<ClaimDonationView>();
}

namespace {

namespace Space = Kit::Space;
namespace Palette = Kit::Palette;

// Builds one slot and appends it to the view's list, so it must be called for 0, 1 and 2 in that
// order. The tap handler captures the number by value, as the parameter is gone by the time of a
// tap. No placeholder is set here, which is why the slot's methods test for one.
void AddSlot(PlayerProfileView& view, Kit::Box row, int slotNo) {
    const auto button = row.CardButton({&view, [&view, slotNo] { view.OnSocialMediaSlotClick(slotNo); }})
                            .Named("Slot" + std::to_string(slotNo));
    const Ref<SocialMediaSlotItem> slot = button.Add<SocialMediaSlotItem>();
    slot->slotNo = slotNo;
    slot->normalSprite = Kit::IconSprite("add", Palette::Muted);
    slot->icon = button.Picture(Kit::Size::Medium);
    slot->domainText = button.Caption().Centred();
    slot->lockedIcon = button.Icon("lock").Tinted(Palette::Muted).Hidden();
    view.socialMediaSlotItems.push_back(slot);
}

void BuildPlayerProfileView(PlayerProfileView& view, Kit::Screen screen) {
    screen.Backdrop();
    const auto title = screen.TitleBar("Profile", {&view, &PlayerProfileView::OnBack});
    title.Button("Customise Profile", {&view, &PlayerProfileView::OnEditProfile}, "palette").Named("Customise");
    title.IconButton("redeem", {&view, &PlayerProfileView::OnClaimDonation}).Named("Gifts");
    title.IconButton("share", {&view, &PlayerProfileView::OnComingSoonButtonClicked}).Named("Share");
    const auto body = screen.Body().Panel().Grow();
    view.profileStatView = AddProfileStatView(body);

    body.Section("Social Media Links");
    const Kit::Box slots = body.Row().Evenly().Named("Links");
    for (int slotNo = 0; slotNo < SlotCount; ++slotNo) AddSlot(view, slots, slotNo);

    const Kit::Box editor = screen.Overlay().Named("LinkEditor");
    // Treating the overlay as a screen of its own gives the editor a scrim and a centred dialog
    // above the page.
    const Kit::Screen editorScreen(editor.Object());
    view.socialMediaLinkPanel = &editor.Object();
    // Kept in the view so that its raycast target can be switched with the editor. A tap on it
    // closes the editor like the close button does.
    view.globalBackButtonForSocialMediaInputField =
        editorScreen.Scrim({&view, &PlayerProfileView::OnSocialMediaBackBtnClick}).Named("EditorBack");
    const auto dialog = editorScreen.Centre().Panel().Named("Dialog").Width(Kit::Measure::Dialog).Spacing(Space::Roomy);
    const Kit::Box header = dialog.Row();
    header.Heading("Social Media Link").Grow();
    header.IconButton("close", {&view, &PlayerProfileView::OnSocialMediaBackBtnClick}).Named("Close");
    const Kit::Box field = dialog.Row();
    view.socialMediaIconImage = field.Picture(Kit::Size::Small);
    view.questionMark = field.Icon("help").Tinted(Palette::Muted);
    view.socialMediaLinkInputField = field.TextField("Social Media Link Hint").Named("LinkInput").Grow();
    const Kit::Box buttons = dialog.Row();
    view.removeURLButton =
        buttons.DangerButton("Remove Link", {&view, &PlayerProfileView::OnRemoveURLButtonClick}).Named("RemoveLink");
    buttons.PrimaryButton("Save Link", {&view, &PlayerProfileView::OnSocialMediaSubmitBtnClick}).Named("SaveLink");
    // The editor starts closed; a tap on a slot opens it.
    editor.Object().SetActive(false);
}

}  // namespace

// Registers the customisation views as well, so callers need only this one call.
void RegisterProfileViews() {
    RegisterView({ViewLayer::Main}, BuildPlayerProfileView);
    RegisterProfileCustomizationViews();
}

}  // namespace NORV::Velkor
