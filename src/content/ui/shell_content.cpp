/*
 * Registers the recipes for the shell's screens, backgrounds, currency icons and theme, and adds
 * the interface's managers to a scene. RegisterShellContent touches no scene and fills the
 * registries, so it has to run before anything looks up what it defines. AddGlobalInterface and
 * AddMainInterface then create the managers, and the global one's object also carries the tap
 * effects and the input blocker.
 */
#include "content/ui/shell_content.h"

#include "content/ui/loading_backgrounds.h"
#include "platform/base/files.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/canvas_particles.h"
#include "platform/scene/catalogue.h"
#include "ui/framework/kit/kit.h"
#include "ui/framework/themes/ui_theme.h"
#include "ui/framework/widgets/blur_components.h"
#include "ui/framework/widgets/button_emitters.h"
#include "ui/framework/widgets/currency_icons.h"
#include "ui/framework/widgets/ui_input_blocker.h"
#include "ui/screens/career/career_views.h"
#include "ui/screens/challenge/challenge_selection_views.h"
#include "ui/screens/chat/chat_views.h"
#include "ui/screens/friends/friends_views.h"
#include "ui/screens/home/home_views.h"
#include "ui/screens/lobby/lobby_views.h"
#include "ui/screens/moderation/moderation_views.h"
#include "ui/screens/offers/offer_views.h"
#include "ui/screens/party/party_views.h"
#include "ui/screens/profile/player_profile_view.h"
#include "ui/screens/progression/progression_views.h"
#include "ui/screens/season_pass/season_pass_views.h"
#include "ui/screens/settings/settings_views.h"
#include "ui/screens/spin_wheel/spin_wheel_views.h"
#include "ui/screens/store/store_views.h"
#include "ui/screens/wardrobe/wardrobe_views.h"
#include "ui/shell/global_ui_manager.h"
#include "ui/shell/main_ui_manager.h"
#include "ui/shell/shell_views.h"

namespace NORV::Velkor {
namespace {

// The blocker covers canvases with a lower order, so one that must stay above it needs a higher
// number.
constexpr int InputBlockerSortingOrder = 1000;

// The recipe keeps the pointer `file` and not a copy of the text, so pass a string literal.
void RegisterCurrencyIcon(CurrencyType currency, const char* file) {
    Catalogue::RegisterAsset<Sprite>(CurrencyIconKey(currency), [file](const std::string&) -> SpritePtr {
        // The bytes need a name here because Decode receives a pointer into them. A file that
        // can't be read reaches it as zero bytes, and without a texture the icon is null.
        const std::string bytes = Files::Read(Files::AssetsFolder() / "backend/pictures/items" / file).value_or("");
        const TexturePtr texture = Texture::Decode({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()},
                                                   TextureSettings::Mipmapped());
        return texture ? Sprite::Create(texture) : nullptr;
    });
}

// There is a single theme, which gives the accent elements one flat colour and the wordmark a
// gradient.
void DefineThemes(UIThemeDatabase& database) {
    using namespace Kit::Palette;
    const UIThemeData standard{{
        {UIElementCategory::Accent, std::make_shared<UIThemeColorComponent>(Accent)},
        {UIElementCategory::Wordmark,
         std::make_shared<UIThemeAngleGradientComponent>(Colors::White, Color::Hex(0xFFD98A))},
    }};
    database.uiThemes = {UITheme{{standard}}};
}

// Stretches an invisible image over the whole layer on a canvas of its own and hands it to
// UiInputBlocker as the behaviour to control. Toasts and the analytics view are on its ignore
// list.
void AddInputBlocker(SceneObject& layer) {
    const Ref<SceneObject> object = layer.CreateChild("InputBlocker");
    RectTransform::Of(*object).Stretch();
    object->AddComponent<Canvas>()->SetSortingOrder(InputBlockerSortingOrder);
    const Ref<Image> catcher = object->AddComponent<Image>();
    // Clear, so that nothing is drawn, while the raycast target still catches touches.
    catcher->SetColor(Colors::Clear);
    catcher->SetRaycastTarget(true);

    const Ref<UiInputBlocker> blocker = object->AddComponent<UiInputBlocker>();
    blocker->behavioursToControl = {catcher};
    blocker->viewsToIgnoreInUiBlocker = {TypeId::Of<ToastMessageView>(), TypeId::Of<GameAnalyticsView>()};
}

// Two effects for one tap. The sparks vary in speed, size and lifetime. The flash has no speed and
// equal limits, so it is a single still spot of size 90 that lasts 0.25 s. UiClickFX receives
// both.
void AddTapSparks(SceneObject& layer) {
    const Ref<SceneObject> object = layer.CreateChild("TapSparks");
    RectTransform::Of(*object).Stretch();
    const Ref<CanvasParticles> sparks = object->AddComponent<CanvasParticles>();
    sparks->settings = {.lifetime{0.25f, 0.5f}, .speed{140, 320}, .size{8, 14}, .colors{Kit::Palette::Accent}};
    const Ref<CanvasParticles> flash = object->AddComponent<CanvasParticles>();
    flash->settings = {.lifetime{0.25f, 0.25f}, .speed{0, 0}, .size{90, 90}, .colors{Colors::White.WithAlpha(0.3f)}};
    object->AddComponent<UiClickFX>()->clickParticleSystems = {sparks, flash};
}

}  // namespace

// Each call here defines content under a key or type, and nothing is built from it yet. A new
// screen needs its registration added to this list.
void RegisterShellContent() {
    RegisterShellViews();
    RegisterHomeView();
    RegisterCareerViews();
    RegisterProgressionViews();
    RegisterLobbyViews();
    RegisterChallengeScreens();
    RegisterPartyViews();
    RegisterChatViews();
    RegisterFriendsViews();
    RegisterProfileViews();
    RegisterWardrobeViews();
    RegisterModerationViews();
    RegisterSettingsViews();
    RegisterStoreViews();
    RegisterOfferViews();
    RegisterSpinWheelViews();
    RegisterSeasonPassViews();
    RegisterLoadingBackgrounds();
    RegisterCurrencyIcon(CurrencyType::Key, "key.png");
    RegisterCurrencyIcon(CurrencyType::Coin, "coin.png");
    RegisterCurrencyIcon(CurrencyType::DecalToken, "decal_token.png");
    RegisterCurrencyIcon(CurrencyType::EngineToken, "engine_token.png");
    DataAssets::Define<UIThemeDatabase>(DefineThemes);
}

// The sparks, the blur source and the blocker all hang on the GlobalUIManager's object, so they
// share its lifetime. That object must exist before the two helpers can add their children.
void AddGlobalInterface(Scene& scene) {
    scene.Add<UIThemeManager>();
    SceneObject& layer = scene.Add<GlobalUIManager>()->Object();
    layer.AddComponent<Velkor_BlurImageSource>();
    AddTapSparks(layer);
    AddInputBlocker(layer);
}

// The theme initializer sits on the main manager's own object, while the UIThemeManager comes from
// AddGlobalInterface.
void AddMainInterface(Scene& scene) {
    scene.Add<MainUIManager>()->Object().AddComponent<UIThemeInitializer>();
}

}  // namespace NORV::Velkor
