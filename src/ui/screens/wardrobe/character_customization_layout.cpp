/*
 * Builds the wardrobe screen: a drifters' and a police wardrobe in the same body, each with a
 * preview panel beside a list. The builders create the widgets and store them in the fields of a
 * handler component that sits on the list; from then on the handler fills and switches them. Each
 * list cell is a whole row of slots, made by a cell builder that the handler keeps. Both wardrobes
 * are built at once, and CharacterCustomizationView::OnViewShown later activates the one that
 * suits the career.
 */
#include "platform/canvas/image.h"
#include "platform/canvas/layout.h"
#include "platform/canvas/text.h"
#include "ui/framework/kit/kit.h"
#include "ui/framework/kit/widgets.h"
#include "ui/framework/views/view_registry.h"
#include "ui/screens/wardrobe/wardrobe_views.h"
#include "ui/shell/message_views.h"

namespace NORV::Velkor {
namespace {

namespace Space = Kit::Space;
namespace Palette = Kit::Palette;
using Kit::Box;
using Kit::Size;

constexpr float ListWidth = 700;
constexpr float PreviewWidth = 400;
// Must equal the constant of the same name in wardrobe_handlers.cpp, which cuts the lists into
// rows. With 3 slots here and 4 items a row there, the fourth item of every full row would never
// appear.
constexpr int ItemsPerRow = 4;

void BuildOutfitCell(SceneObject& object) {
    object.AddComponent<StackLayout>();
    const Box cell(object);
    // The row component goes on the cell's own object, because ProvideData looks for it there and
    // skips a cell without it.
    CharacterCustomizationRow& row = *cell.Add<CharacterCustomizationRow>();
    const Box line = cell.Row().Evenly();
    for (int index = 0; index < ItemsPerRow; ++index) {
        const Box slot = line.Column(Space::None).Grow();
        // The item sits on the slot and the button is only its content, so that Fill can hide the
        // button while the slot keeps its share of the row's width.
        const Ref<CharacterCustomizationItem> item = slot.Add<CharacterCustomizationItem>();
        const auto button =
            slot.CardButton({&*item, &CharacterCustomizationItem::OnSelect}).Centred().Pad(Space::Tight);
        item->content = button;
        item->rarityBackground = button.Overlay().Add<Image>();
        item->rarityBackground->SetCornerRadius(Kit::CornerRadius);
        // Picture and spinner share one stack because Init shows one in place of the other while a
        // thumbnail loads.
        const Box stage = button.Stack();
        item->outfitIcon = stage.Picture(Size::Medium);
        item->engineProcessing = stage.Spinner(Size::Small).Hidden();
        item->selectedItem = button.SelectionMark();
        item->lockStatus = button.At(Kit::Anchor::TopStart, Space::Tight).Icon("lock").Tinted(Palette::Muted).Hidden();
        // The heart marks an owned outfit, not a liked one: Init turns it on from isPurchased.
        item->likeIcon = button.At(Kit::Anchor::TopEnd, Space::Tight)
                             .Icon("favorite")
                             .Tinted(Palette::Drifter)
                             .Named("Owned")
                             .Hidden();
        // The order of these entries is the order of the columns, as Fill gives the first outfit
        // to the first entry.
        row.characterCustomizationItems.push_back(item);
    }
}

// The same row shape as the outfits' cell, but without spinner or rarity, since a uniform's
// picture is set directly from the catalogue and its caption names a rank.
void BuildUniformCell(SceneObject& object) {
    object.AddComponent<StackLayout>();
    const Box cell(object);
    PoliceCharacterCustomizationRow& row = *cell.Add<PoliceCharacterCustomizationRow>();
    const Box line = cell.Row().Evenly();
    for (int index = 0; index < ItemsPerRow; ++index) {
        const Box slot = line.Column(Space::None).Grow();
        const Ref<PoliceCharacterCustomizationItem> item = slot.Add<PoliceCharacterCustomizationItem>();
        const auto button =
            slot.CardButton({&*item, &PoliceCharacterCustomizationItem::OnSelect}).Centred().Pad(Space::Tight);
        item->content = button;
        item->characterRender = button.Picture(Size::Medium);
        item->rankText = button.Caption().Centred();
        item->selectedItem = button.SelectionMark();
        // The closed and the open lock stand in opposite corners, and Init shows exactly one of
        // them, whatever their state here.
        item->lockStatus =
            button.At(Kit::Anchor::TopStart, Space::Tight).Icon("lock").Tinted(Palette::Muted).Named("Lock").Hidden();
        item->likeIcon =
            button.At(Kit::Anchor::TopEnd, Space::Tight).Icon("lock_open").Tinted(Palette::Police).Named("Open");
        row.characterCustomizationItems.push_back(item);
    }
}

void AddDrifterWardrobe(CharacterCustomizationView& view, Box body) {
    // The character stands on the left of the stage, so the wardrobe keeps to the right.
    const Box wardrobe = body.Row(Space::Roomy).Grow().AlignItems(Align::Stretch).Named("DrifterWardrobe");
    view.drifterWardrobe = &wardrobe.Object();
    wardrobe.Spacer();
    const auto preview = wardrobe.Panel().Width(PreviewWidth).Centred().Named("OutfitPreview").AlignSelf(Align::End);
    const auto list = wardrobe.Panel().Width(ListWidth);
    // The tab bar is made before the list so that it stands above it, but its tabs are added only
    // further down, because their callbacks need the handler that lives on the list.
    const Box tabs = list.TabBar();
    const auto owned = list.List({}, "Kit Nothing Here").Named("Outfits").Grow();
    CharacterCustomizationHandler& handler =
        *(view.characterCustomizationHandler = owned.Add<CharacterCustomizationHandler>());
    handler.item = BuildOutfitCell;
    // The tabs must be pushed in the order of the numbers they pass: SelectSort lights the marker
    // whose position equals its index, 0 for all outfits and 1 for the owned ones.
    handler.selectSortIcon.push_back(
        tabs.Tab("Wardrobe All", {&handler, [&handler] { handler.OnSelectSort(0); }}, "checkroom")
            .Named("AllOutfits")
            ->marker);
    handler.selectSortIcon.push_back(
        tabs.Tab("Wardrobe Owned", {&handler, [&handler] { handler.OnSelectSort(1); }}, "favorite")
            .Named("OwnedOutfits")
            ->marker);
    // Stays hidden until SetPreview meets a rarity other than None and Common. The accent gradient
    // holds until a rarity's colours replace it.
    handler.characterBackground = preview.Overlay().Named("RarityGlow").Hidden();
    Kit::Box(*handler.characterBackground)
        .Add<Image>()
        ->SetGradient(LinearGradient::Down(Palette::Accent.WithAlpha(0.25f), Palette::Accent.WithAlpha(0)));
    // A toast, as of a refused purchase, leaves the outfit's name and rarity to be read.
    preview.Add<KeptClearOfToasts>();
    handler.outfitName = preview.Heading().Named("OutfitName");
    const Box rarity = preview.Row(Space::Tight);
    handler.rarityIcon = rarity.Picture(Size::Tiny);
    handler.rarityname = rarity.Label().Named("RarityName");
    handler.seasonPassExclusive =
        preview.Chip("Wardrobe Season Pass", Palette::Accent).Named("SeasonPassExclusive").Hidden();
    const Box buttons = preview.Row().Named("OutfitButtons");
    // The row is kept besides its buttons, so that the handler can hide it whole when there is
    // nothing to buy or equip.
    handler.buttons = &buttons.Object();
    const auto buy =
        buttons.PrimaryButton("Wardrobe Buy", {&handler, &CharacterCustomizationHandler::OnKeyBuy}, "vpn_key")
            .Named("BuyOutfit");
    handler.buyButton = buy;
    // The price is a label inside the buy button, so it appears and disappears with it.
    handler.price = buy.Label().Named("OutfitPrice");
    handler.equipButton =
        buttons.Button("Equip", {&handler, &CharacterCustomizationHandler::OnEquipped}, "check").Named("EquipOutfit");
}

void AddPoliceWardrobe(CharacterCustomizationView& view, Box body) {
    // Hidden from the start, because both wardrobes grow to fill the same body and only one may
    // take the room.
    const Box wardrobe = body.Row(Space::Roomy).Grow().AlignItems(Align::Stretch).Named("PoliceWardrobe").Hidden();
    view.policeWardrobe = &wardrobe.Object();
    wardrobe.Spacer();
    const auto preview = wardrobe.Panel().Width(PreviewWidth).Centred().Named("UniformPreview").AlignSelf(Align::End);
    const auto list = wardrobe.Panel().Width(ListWidth);
    list.Section("Wardrobe Uniforms");
    const auto uniforms = list.List({}, "Kit Nothing Here").Named("Uniforms").Grow();
    PoliceCharacterCustomizationHandler& handler =
        *(view.policeCharacterCustomizationHandler = uniforms.Add<PoliceCharacterCustomizationHandler>());
    handler.item = BuildUniformCell;
    handler.outfitName = preview.Heading().Named("UniformName");
    handler.rankInfo = preview.Label().Named("RankInfo").Lines(2).Centred();
    // SetPreview writes a price here but never activates the caption.
    handler.price = preview.Caption().Hidden();
    const Box buttons = preview.Row().Named("UniformButtons");
    handler.buttons = &buttons.Object();
    // The only button of this row: uniforms are opened by rank, not bought.
    handler.equipButton =
        buttons.PrimaryButton("Equip", {&handler, &PoliceCharacterCustomizationHandler::OnEquipped}, "check")
            .Named("EquipUniform");
}

void BuildCharacterCustomizationView(CharacterCustomizationView& view, Kit::Screen screen) {
    screen.EdgeShade();
    screen.TitleBar("Wardrobe", {&view, &CharacterCustomizationView::OnBack});
    const Box body = screen.Body();
    AddDrifterWardrobe(view, body);
    AddPoliceWardrobe(view, body);
}

}  // namespace

void RegisterWardrobeViews() {
    // The main layer only; OnKeyBuy relies on this when it hides the view through that layer's
    // manager.
    RegisterView({ViewLayer::Main}, BuildCharacterCustomizationView);
}

}  // namespace NORV::Velkor
