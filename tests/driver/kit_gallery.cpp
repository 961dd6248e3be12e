// Every piece of the kit, on three pages: "kit controls", "kit lists" and "kit dialog".
#include "driver/driver.h"
#include "platform/localization/localization.h"
#include "probes/probes.h"
#include "ui/framework/kit/kit.h"

namespace NORV::Testing {
namespace {

using namespace Velkor;
namespace Palette = Kit::Palette;

constexpr int AboveTheGame = 500;
// Far more rows than fit on a screen, so that kit.liveRows can tell recycled cells from one cell
// per row.
constexpr int RowCount = 10000;

/// Sample words are no part of the game's string tables.
std::string Say(std::string english, std::string arabic) {
    // The language is read when a page is built; after a change of language the page has to be
    // built again to follow it.
    return Localization::IsRightToLeft() ? arabic : english;
}

/// Gives a piece its caption.
template <class Piece>
Piece Captioned(Piece piece, std::string english, std::string arabic) {
    // Sets the words through a Box on the same piece, then returns the piece in its own type, so
    // that calls such as Switch() or Price() can follow. The pieces are made with an empty text
    // because their words come from here.
    Kit::Box(piece).Literal(Say(std::move(english), std::move(arabic)));
    return piece;
}

SpritePtr Coin() {
    return Kit::IconSprite("paid", Palette::Accent);
}

// Sits on the gallery's root and holds what the probes read. A page fills only the references to
// pieces it builds: BuildControlsPage the first four, BuildListsPage the last two.
struct Gallery : Component {
    Ref<Toggle> music;
    Ref<Slider> volume;
    Ref<Dropdown> quality;
    Ref<InputField> name;
    Ref<RecyclingList> drivers;
    Ref<PagedScrollView> pages;
    int taps = 0;
};

// Gives each control a known starting state, which a script can compare with the probes before and
// after a touch: music on, volume 20 of 100.
void BuildSettings(Gallery& gallery, Kit::Box panel) {
    Captioned(panel.Section(), "Sound and picture", "الصوت والصورة");
    gallery.music = Captioned(panel.SettingRow({}, "music_note"), "Music", "الموسيقى").Switch();
    gallery.music->SetIsOn(true);
    gallery.volume = Captioned(panel.SettingRow({}, "volume_up"), "Volume", "مستوى الصوت").Slider(0, 100);
    gallery.volume->SetValue(20);
    gallery.quality = Captioned(panel.SettingRow({}, "tune"), "Quality", "الجودة").Dropdown();
    // The first two options follow the language; "4K" is the same in both.
    gallery.quality->SetOptions({Say("Low", "منخفضة"), Say("High", "عالية"), "4K"});
    Captioned(panel.SettingRow({}, "height"), "Ride height", "ارتفاع السيارة").Stepper()->value->SetText("7.50");

    const auto units = panel.Choices();
    // Only the first of the two choices is switched on.
    Captioned(units.Choice({}), "Kilometres", "كيلومتر")->SetIsOn(true);
    Captioned(units.Choice({}), "Miles", "ميل");
    const auto row = panel.Row(Kit::Space::Wide);
    gallery.name = row.TextField({}, "person");
    gallery.name->placeholder->SetText(Say("Your name", "اسمك"));
    Captioned(row.Checkbox({}), "Remember me", "تذكرني")->SetIsOn(true);
}

// Fills the narrower panel with pieces that only display something; none of them is kept in the
// Gallery.
void BuildOffer(Kit::Box panel) {
    const auto head = panel.Row();
    head.Avatar();
    const auto who = head.Column(Kit::Space::Tight).Grow();
    // One string with an unclosed tag, Latin and Arabic letters, digits and an emoji. It is the
    // same in both languages.
    who.PlayerName().Literal("<b>Saqr صقر 99 😎");
    // Three of the five stars are lit, so both looks show side by side.
    who.Stars(5)->SetLit(3);
    const auto ring = head.ProgressRing();
    ring->SetFillAmount(0.7f);
    ring.Heading().Literal("12");

    const auto chips = panel.Row(Kit::Space::Tight);
    Captioned(chips.Chip(), "New", "جديد");
    Captioned(chips.Chip({}, Palette::Police), "Police", "شرطي");
    Captioned(chips.Chip({}, Palette::Drifter), "Drifter", "مفحّط");
    const auto stats = panel.Well();
    Captioned(stats.Stat({}, "speed"), "Top speed", "السرعة القصوى")->SetText("240");
    stats.ProgressBar()->SetFillAmount(0.62f);
    // Both versions carry markup, and the Arabic one keeps "Level 12" in Latin letters, so a line
    // holds both writing directions.
    panel.Paragraph().Literal(
        Say("Reach <b>Level 12</b> to unlock <color=orange>the desert highway</color> and its races.",
            "صِل إلى <b>Level 12</b> لتفتح <color=orange>طريق الصحراء</color> وسباقاته الليلية."));
    panel.Spacer();
    Captioned(panel.MenuRow("emoji_events", {}), "Leaderboard", "لوحة الصدارة");
}

// Lays out a title bar, then a body with tabs and two panels that share the width 3 to 2, then a
// footer.
void BuildControlsPage(Gallery& gallery, Kit::Screen screen) {
    const auto bar = Captioned(screen.TitleBar({}, {&gallery, [] {}}), "Settings", "الإعدادات");
    bar.Pill().Price()->SetPrice(Coin(), 12500);
    bar.IconButton("notifications").Badge().Literal("3");

    const auto body = screen.Body();
    const auto tabs = body.TabColumn();
    // The marker is switched on by hand for this tab alone; the tabs have no actions here that
    // would move it.
    Captioned(tabs.Tab({}, {}, "sports_esports"), "Game", "اللعب")->marker->SetActive(true);
    Captioned(tabs.Tab({}, {}, "language"), "Language", "اللغة");
    Captioned(tabs.Tab({}, {}, "account_circle"), "Account", "الحساب");
    BuildSettings(gallery, body.Panel().Grow(3).Spacing(Kit::Space::Tight));
    BuildOffer(body.Panel().Grow(2));

    const auto footer = screen.Footer();
    Captioned(footer.TextButton({}), "Skip", "تخطي");
    footer.Spacer();
    // The one footer button that can't be used, next to others that can.
    Captioned(footer.Button({}), "Locked", "مقفل")->SetInteractable(false);
    Captioned(footer.DangerButton({}, {}, "delete"), "Delete", "حذف");
    Captioned(footer.Button({}), "Cancel", "إلغاء");
    // The object's name stays "Buy" in both languages while its caption changes, so a script can
    // find it by name in either. Each press adds one to what kit.taps reports.
    const auto buy = footer.PrimaryButton({}, {&gallery, [&gallery] { ++gallery.taps; }}).Named("Buy");
    Captioned(buy, "Buy", "شراء").Price()->SetPrice(Kit::IconSprite("key", Palette::Ink), 60);
}

// Builds one cell of a list. Name and price are fixed; only the text named "Rank" differs from row
// to row, and the list's fillCell writes it.
void BuildDriverRow(Kit::Box cell) {
    const auto row = cell.CardButton().AsRow().Pad(Kit::Space::Roomy, Kit::Space::Normal);
    row.Heading().Named("Rank").MinWidth(64).Tinted(Palette::Accent).Centred();
    row.Avatar(Kit::Size::Small);
    row.PlayerName().Grow().Literal(
        Say("Desert Falcon of the Long Northern Road", "صقر الصحراء على طريق الشمال الطويل"));
    row.Price()->SetPrice(Coin(), 4200);
}

// Shows a long recycling list on one side and, on the other, pages with dots, a grid of cards, two
// lists without rows and a strip that scrolls sideways.
void BuildListsPage(Gallery& gallery, Kit::Screen screen) {
    const auto tabs = Captioned(screen.TitleBar({}, {&gallery, [] {}}), "Rankings", "الترتيب").TabBar();
    Captioned(tabs.Tab({}), "Today", "اليوم")->marker->SetActive(true);
    Captioned(tabs.Tab({}), "All time", "كل الأوقات");

    const auto body = screen.Body();
    gallery.drivers = body.Panel().Grow().List(BuildDriverRow).Named("Drivers");
    // Set before the count, so it is in place by the time the list has rows to fill.
    gallery.drivers->fillCell = {
        &gallery, [](SceneObject& cell, int index) {
            // Relies on the name "Rank" given in BuildDriverRow; renaming it there breaks this
            // lookup. Indices start at 0 and ranks at 1, so index 41 reads "42".
            cell.FindDescendant("Rank")->GetComponent<Text>()->SetText(std::to_string(index + 1));
        }};
    gallery.drivers->SetTotalCount(RowCount);

    const auto side = body.Column(Kit::Space::Roomy).Grow();
    const auto news = side.Panel().Grow().Spacing(0);
    const auto pages = news.Pages();
    const auto dots = news.Row(0).Centred();
    gallery.pages = pages;
    for (const char* icon : {"local_fire_department", "local_police", "redeem"}) {
        const auto page = pages.Row(Kit::Space::Wide).Centred();
        page.Emblem(icon, Palette::Drifter);
        Captioned(page.Display(), "Drift!", "فحّط!");
        // Read after the page's row has been added, so a count of 1 marks the first page: its dot
        // is on and the other two are off.
        dots.PageDot()->SetIsOn(pages->PageCount() == 1);
    }

    const auto paints = side.Grid(4);
    for (const Color paint : {Palette::Drifter, Palette::Police, Palette::Good, Palette::Rare}) {
        const auto card = paints.CardButton().Centred();
        card.Swatch(paint);
        card.Caption().Literal("#" + paint.ToHex());
        // One card is marked as selected and another, by the next line, as locked; the remaining
        // two show the plain look.
        card.SelectionMark().Object().SetActive(paint == Palette::Police);
        card.LockedVeil().Object().SetActive(paint == Palette::Rare);
    }
    const auto states = side.Row(Kit::Space::Roomy).Height(200).AlignItems(Align::Stretch);
    // The same row builder serves two lists without rows, one empty and one still loading, to show
    // both states next to each other.
    states.Well().Grow().List(BuildDriverRow)->SetTotalCount(0);
    states.Well().Grow().List(BuildDriverRow)->SetLoading(true);
    const auto menu = side.ScrollAcross();
    for (const char* icon : {"garage", "storefront", "flag", "groups", "map", "forum", "build"}) {
        // All seven buttons share one caption and differ only in their icons.
        Captioned(menu.NavButton(icon, {}), "Garage", "الكراج");
    }
}

void BuildDialogPage(Gallery& gallery, Kit::Screen screen) {
    const auto dialog = Captioned(screen.Dialog({}, {&gallery, [] {}}), "Daily reward", "مكافأة اليوم").Centred();
    dialog.Emblem("redeem");
    dialog.Paragraph().Literal(Say("Come back every day and the rewards keep growing. Miss a day, and you start again.",
                                   "عُد كل يوم لتكبر مكافآتك. وإذا فاتك يوم واحد فستبدأ من جديد (من اليوم 1)."));
    // Two lines in opposite writing directions. The order of the scripts swaps with the language,
    // so the first line always runs in the interface's own direction.
    dialog.TextArea()->SetText(Say("A first line,\nثم سطر بالعربية 123", "سطر أول،\nthen one in English 123"));
    dialog.Divider();
    const auto buttons = dialog.Row().Evenly().AlignSelf(Align::Stretch);
    Captioned(buttons.Button({}), "Later", "لاحقاً");
    Captioned(buttons.PrimaryButton({}, {}, "check"), "Claim", "استلام");
}

}  // namespace

// The command and the probes share one reference through the shared pointer. When the command
// builds a new gallery, each probe reads from that one without being added again.
void AddKitGallery(Driver& driver) {
    const auto shown = std::make_shared<Ref<Gallery>>();
    driver.AddCommand("kit", [shown, &driver](const Words& words) {
        static const std::map<std::string, void (*)(Gallery&, Kit::Screen)> Pages = {
            {"controls", BuildControlsPage}, {"lists", BuildListsPage}, {"dialog", BuildDialogPage}};
        // Checked before anything is destroyed, so a wrong page name leaves the current gallery
        // standing.
        if (!Pages.contains(words.Text(0))) throw ScenarioFailure("the gallery has no such page");
        // The old gallery goes at once, so two never stand on the screen together and a search by
        // name can't find a piece of the old one.
        if (*shown) (*shown)->Object().DestroyNow();

        // Created inactive and switched on only after the page is complete, so nothing runs on a
        // half-built tree.
        const Ref<SceneObject> root = SceneObject::Create("Gallery", false);
        root->KeepAcrossScenes();
        root->AddComponent<Canvas>()->SetSortingOrder(AboveTheGame);
        *shown = root->AddComponent<Gallery>();
        Kit::Screen(*root).Backdrop();
        // The Gallery component has to exist by now, because the builders store references in it
        // and bind their callbacks to it.
        Pages.at(words.Text(0))(**shown, *root);
        root->SetActive(true);
        // Steps the game before the command ends, so the script's next line meets a page that has
        // already been through its first updates.
        driver.Step(2);
    });

    driver.AddProbe("kit.taps", [shown] { return (*shown)->taps; });
    driver.AddProbe("kit.music", [shown] { return (*shown)->music->IsOn(); });
    driver.AddProbe("kit.volume", [shown] { return (*shown)->volume->Value(); });
    driver.AddProbe("kit.quality", [shown] { return (*shown)->quality->Value(); });
    driver.AddProbe("kit.name", [shown] { return (*shown)->name->GetText(); });
    driver.AddProbe("kit.firstRow", [shown] { return (*shown)->drivers->FirstVisibleIndex(); });
    driver.AddProbe("kit.liveRows", [shown] { return (*shown)->drivers->LiveCellCount(); });
}

}  // namespace NORV::Testing
