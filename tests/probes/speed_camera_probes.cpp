// The speed cameras: what the game server's list says, what stands in the world, and what the HUD shows of them.
#include "driver/driver.h"
#include "gameplay/speed_cameras/speed_game_play_camera_controller.h"
#include "gameplay/speed_cameras/speed_game_play_camera_item.h"
#include "platform/canvas/canvas.h"
#include "platform/scene/scene.h"
#include "probes/probes.h"
#include "realtime/client/network_client_controller.h"
#include "realtime/client/service_calls.h"
#include "ui/screens/hud/markers/speed_camera_ui_item.h"

namespace NORV::Testing {
namespace {

using namespace Velkor;

// Null when the client, its speed camera data or the list itself is missing. The pointer leads
// into the service's own data, so the probes fetch it anew at each read and do not keep it.
const RealtimeMultiplayer::SpeedCameraNetworkControllerData::Cameras* ServerCameras() {
    const auto client = RealtimeMultiplayer::NetworkClientController::Instance();
    const auto* service = client ? client->GetSpeedCameraNetworkControllerData() : nullptr;
    return service && service->SpeedCameraBufferElements() ? &*service->SpeedCameraBufferElements() : nullptr;
}

// Inactive objects are searched too, so the pool can be counted while the controller is switched
// off.
Ref<SpeedGamePlayCameraController> Controller() {
    return Scenes::FindFirst<SpeedGamePlayCameraController>(Search::IncludeInactive);
}

}  // namespace

// The first two probes read the server's list, the next four the controller in the world, and the
// last one the HUD, so a script can compare what the server says with what this game shows.
void AddSpeedCameraProbes(Driver& driver) {
    // An empty list gives 0, while -1 means that there is no list yet.
    driver.AddProbe("speedcam.count", [] { return ServerCameras() ? int(ServerCameras()->size()) : -1; });
    driver.AddProbe("speedcam.broken", [] {
        const auto* cameras = ServerCameras();
        // A camera is broken at a health of exactly 0; one that is merely damaged is not counted.
        return cameras ? int(std::ranges::count_if(*cameras, [](const auto& camera) { return camera.health == 0; }))
                       : -1;
    });
    // Camera objects that show a camera of the list, and those that wait in the pool.
    driver.AddProbe("speedcam.shown", [] {
        const Ref<SpeedGamePlayCameraController> controller = Controller();
        if (!controller) return 0;
        // An entry can be empty, so it is tested before its flag is read. With five objects of
        // which three are in use, this gives 3 and speedcam.objects gives 5.
        return int(std::ranges::count_if(controller->CachedSpeedCameras(),
                                         [](const auto& item) { return item && item->isItemInUse; }));
    });
    driver.AddProbe("speedcam.objects", [] {
        const Ref<SpeedGamePlayCameraController> controller = Controller();
        // Counts each entry of the cache, whether it is in use or not.
        return controller ? int(controller->CachedSpeedCameras().size()) : 0;
    });
    driver.AddProbe("speedcam.minimap", [] {
        const Ref<SpeedGamePlayCameraController> controller = Controller();
        return controller ? int(controller->SpeedCameraMiniMapItems().size()) : 0;
    });
    driver.AddProbe("speedcam.repairing", [] {
        const Ref<SpeedGamePlayCameraController> controller = Controller();
        // Without a controller the answer is -1, as 0 could be a camera's index.
        return controller ? controller->CurrentlyHealingCameraIndex() : -1;
    });
    // The HUD's markers that can be seen now.
    driver.AddProbe("speedcam.markers", [] {
        int seen = 0;
        for (const Ref<SpeedCameraUiItem>& marker : Scenes::FindAll<SpeedCameraUiItem>()) {
            // A marker needs an active object and a canvas group with an alpha above 0, so one
            // that is half faded still counts and one that has faded out does not.
            if (marker->Object().IsActive() && marker->canvasGroup && marker->canvasGroup->Alpha() > 0) ++seen;
        }
        return seen;
    });
}

}  // namespace NORV::Testing
