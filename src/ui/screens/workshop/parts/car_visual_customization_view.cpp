/*
 * Runs the menu of body parts and decides whether a chosen category may be opened. A refusal shows
 * a toast and leaves the menu as it is. Otherwise the tile plays its animation, whose callback
 * opens the part list, requests the camera and hides the menu.
 */
#include "ui/screens/workshop/parts/car_visual_customization_view.h"

#include "core/data/audio_events.h"
#include "gameplay/career/data/career_data.h"
#include "platform/localization/localization.h"
#include "ui/screens/garage/car_upgrade_icon_animation.h"
#include "ui/screens/garage/garage_views.h"
#include "ui/screens/workshop/workshop_views.h"
#include "ui/shell/shell_views.h"

namespace NORV::Velkor {
namespace {

/// Lifts a toast clear of the menu's tiles.
constexpr int AboveTiles = 150;

void ShowRefusal(const char* key, int offset, MessageType type = MessageType::Information) {
    ViewManagerOf(ViewLayer::Global)
        ->ShowView<ToastMessageView>(
            ToastMessageViewData{.message = Localized(key), .messageType = type, .offset = offset});
}

}  // namespace

// The table is built on the first call and lives until the program ends, so the reference stays
// valid. Both the menu's tiles and the titles of the part lists are made from it.
const std::vector<PartCategory>& PartCategories() {
    using enum CarVisualPartType;
    static const std::vector<PartCategory> categories = {
        {FrontBumper, TypeId::Of<VisualPartFrontBumperConfig>(), "directions_car", "Front Bumper",
         "Car didn't has front bumpers.", AboveTiles},
        {Grill, TypeId::Of<VisualPartGrillConfig>(), "view_comfy", "Grille", "Car didn't has grills.", AboveTiles},
        {Hood, TypeId::Of<VisualPartHoodConfig>(), "signal_wifi_4_bar", "Hood", "Car didn't has hoods.", AboveTiles},
        {RoofPart, TypeId::Of<VisualPartRoofConfig>(), "roofing", "Roof Part", "Car didn't has roof parts.",
         AboveTiles},
        {RearBumper, TypeId::Of<VisualPartRearBumperConfig>(), "call_to_action", "Rear Bumper",
         "Car didn't has rear bumpers.", AboveTiles},
        {Spoiler, TypeId::Of<VisualPartSpoilerConfig>(), "air", "Spoiler", "Car didn't has spoilers.", 0},
    };
    return categories;
}

void CarVisualCustomizationView::OnViewShown() {
    carNameText->SetText(Car().ShownCarName());
    Asset(Events::ChangeGameMusic)->Raise(GameMusicType::Customisation);
}

// The checks run in order and the first that applies picks the toast: police who choose the roof
// of a car without roof parts are told about the police rule, not about the missing parts.
void CarVisualCustomizationView::OnCategoryClick(const PartCategory& category) {
    const CarVisualPartType type = category.type;
    if (type == CarVisualPartType::RoofPart && Asset<CareerData>()->GetActiveCareerType() == CareerType::Police) {
        return ShowRefusal("Cannot use roof parts as a police.", AboveTiles, MessageType::Notification);
    }
    if (type == CarVisualPartType::Hood && DoesEngineBlockHood()) {
        return ShowRefusal("Can't select hood due to engine.", AboveTiles);
    }
    if (!Car().HasVisualPart(type)) return ShowRefusal(category.noPartsKey, category.toastOffset);
    // The callback holds its own copy of the category, as it may run after this call has returned.
    // The lookup throws for a type that has no tile.
    categoryButtons.at(type)->PlayTweenAnimation({this, [this, category] { OpenPartList(category); }});
}

// The hood is blocked only if the engine is not hidden, the current engine has reached
// MaxEngineLevel, and at least one of the car's engine parts is marked as not supporting a hood.
// No current engine means no block.
bool CarVisualCustomizationView::DoesEngineBlockHood() const {
    const UserCarEngineConfig& engines = Asset<UserCarEnginesData>()->Value();
    const CarEnginePtr engine = engines.CurrentEngine(Car().carSegment);
    if (engines.hideVxEngine || !engine || engine->engineLevel < MaxEngineLevel) return false;
    return std::ranges::any_of(Car().GetCarParts(CarVisualPartType::Engine), [](const VisualPartPtr& part) {
        // Gives null for an entry of another kind, which then does not block the hood.
        const auto* model = dynamic_cast<const VisualPartEngineConfig*>(part.get());
        return model && model->isHoodUnsupported;
    });
}

void CarVisualCustomizationView::OpenPartList(const PartCategory& category) {
    // Two fingers may have chosen two tiles in one frame.
    if (!IsOpen()) return;
    Asset(Events::ToggleUIInputBlocker)->Raise(true);
    ContextUIManager()->ShowView<CarVisualPartView>(CarVisualPartViewData{.carVisualPartType = category.type});
    RequestCamera(category.cameraType);
    Hide(false, false);
}

// The plate is no part category, so it passes none of the refusals and requests no camera.
void CarVisualCustomizationView::OnLicensePlateClick() {
    Asset(Events::ToggleUIInputBlocker)->Raise(true);
    ContextUIManager()->ShowView<LicensePlateView>();
    Hide(false, false);
}

}  // namespace NORV::Velkor
