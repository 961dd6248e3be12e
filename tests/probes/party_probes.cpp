// What the party's screens show: the members' labels over their cars, and the two countdowns.
#include "car/car_properties.h"
#include "car/garage/managers/garage_party_cars.h"
#include "driver/driver.h"
#include "platform/canvas/rect_transform.h"
#include "platform/canvas/text.h"
#include "platform/render/camera.h"
#include "platform/scene/scene.h"
#include "probes/probes.h"
#include "social/data/party_service.h"
#include "ui/screens/chat/global_chat.h"
#include "ui/screens/party/party_invite_view.h"
#include "ui/screens/party/party_view.h"
#include "ui/shell/main_ui_manager.h"

namespace NORV::Testing {
namespace {

using namespace Velkor;

Ref<PartyView> Layer() {
    const Ref<MainUIManager> main = MainUI();
    return main ? main->GetView<PartyView>() : nullptr;
}

template <class View>
std::string TextOf(Ref<Text> View::* field) {
    const Ref<MainUIManager> main = MainUI();
    const Ref<View> view = main ? main->GetView<View>() : nullptr;
    return view && view->IsOpen() ? ((*view).*field)->GetText() : "";
}

/// In pixels, the furthest that a shown label stands from the top of its member's car on the screen; -1 while a
/// shown label has no car to follow.
double LabelOffset() {
    const Ref<PartyView> layer = Layer();
    const Ref<Camera> camera = Camera::Main();
    if (!layer || !camera) return -1;
    double furthest = 0;
    for (const Ref<PartyMemberUIItem>& label : layer->Labels()) {
        if (!label->Object().IsActive()) continue;
        const auto* car = Asset<PartyServiceData>()->memberCarConfigs.Find(label->Member().userId);
        const Ref<CarProperties> properties = car && *car ? (*car)->GetCarProperties() : nullptr;
        if (!properties) return -1;
        const CarCameraProperties& cameras = properties->Settings().cameraProperties;
        const Vector3 base = cameras.cameraTarget ? cameras.cameraTarget->Position() : properties->Object().Position();
        const Vector3 screen = camera->WorldToScreenPoint(base + Vector3(0, cameras.carDimensions.y, 0));
        const Vector2 shown = RectTransform::Of(label->Object()).WorldPosition();
        furthest = std::max(furthest, double(Length(shown - Vector2(screen.x, screen.y))));
    }
    return furthest;
}

}  // namespace

void AddPartyProbes(Driver& driver) {
    // The looks around the lines of the global chat that are shown now, as "ChatBubble101".
    driver.AddProbe("chat.bubbles", [] {
        Driver::Value looks = Driver::Value::array();
        for (const Ref<FillGlobalChatItem>& line : Scenes::FindAll<FillGlobalChatItem>()) {
            if (!line->chatBubbleParent) continue;
            for (const Ref<SceneObject>& look : line->chatBubbleParent->Children()) {
                if (look->IsActive()) looks.push_back(look->Name());
            }
        }
        return looks;
    });
    driver.AddProbe("party.labels", [] {
        const Ref<PartyView> layer = Layer();
        if (!layer) return 0;
        return static_cast<int>(std::ranges::count_if(
            layer->Labels(), [](const Ref<PartyMemberUIItem>& label) { return label->Object().IsActive(); }));
    });
    driver.AddProbe("party.labelOffset", [] { return LabelOffset(); });
    driver.AddProbe("party.inviteTimer", [] { return TextOf(&PartyInviteView::popupTimerText); });
    driver.AddProbe("party.matchingCount", [] { return TextOf(&PartyMatchingView::countDownTimerText); });
}

}  // namespace NORV::Testing
