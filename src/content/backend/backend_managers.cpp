/*
 * Fills a scene with the managers for content, inventory, sign-in and the back-end. Some stand
 * alone in the scene, while the services hang on one BackendManager and the sign-in methods on one
 * ProfileManager. AddBackendManagers only puts them together and keeps no reference to them
 * afterwards.
 */
#include "content/backend/backend_managers.h"

#include "backend/content/content_manager.h"
#include "backend/inventory/inventory_manager.h"
#include "backend/inventory/nitro_manager.h"
#include "backend/inventory/transfer_inventory_manager.h"
#include "backend/services/car_data_service.h"
#include "backend/services/character_data_service.h"
#include "backend/services/economy_service.h"
#include "backend/services/friends_data_service.h"
#include "backend/services/function_service.h"
#include "backend/services/login_service.h"
#include "backend/services/player_data_service.h"
#include "backend/services/statistics_service.h"
#include "backend/services/title_data_service.h"
#include "backend/sign_in/norv_open_id_manager.h"
#include "backend/sign_in/profile_manager.h"
#include "platform/scene/scene.h"

namespace NORV::Velkor {

void AddBackendManagers(Scene& scene) {
    scene.Add<ContentManager>();
    scene.Add<NitroManager>();
    scene.Add<TransferInventoryManager>();
    scene.Add<InventoryManager>();
    scene.Add<NorvOpenIdManager>();

    // Services are not added to the scene themselves but through this manager, so it has to exist
    // before the first of them. A new service belongs in this list.
    const Ref<BackendManager> backend = scene.Add<BackendManager>();
    backend->AddService<LoginService>();
    backend->AddService<FunctionService>();
    backend->AddService<PlayerDataService>();
    backend->AddService<EconomyService>();
    backend->AddService<CarDataService>();
    backend->AddService<CharacterDataService>();
    backend->AddService<FriendsDataService>();
    backend->AddService<StatisticsService>();
    backend->AddService<TitleDataService>();

    // The same pattern as for the services: each way to sign in is a profile type handed to this
    // one manager.
    const Ref<ProfileManager> profiles = scene.Add<ProfileManager>();
    profiles->AddProfile<GuestProfile>();
    profiles->AddProfile<GoogleSignIn>();
    profiles->AddProfile<GameCenterSignIn>();
    profiles->AddProfile<Email>();
    profiles->AddProfile<AppleSignIn>();
}

}  // namespace NORV::Velkor
