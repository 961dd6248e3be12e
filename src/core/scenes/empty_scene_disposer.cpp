/*
 * Frees unused assets in several passes, one per frame, after switching multi-touch off.
 */
#include "core/scenes/empty_scene_disposer.h"

#include <malloc.h>

#include "core/utility/allow_multi_touch.h"
#include "platform/scene/catalogue.h"

namespace NORV::Velkor {

void EmptySceneDisposer::OnStart() {
    AllowMultiTouch::EnableMultiTouch(false);
    StartRoutine(UnloadUnusedAssets());
}

Routine EmptySceneDisposer::UnloadUnusedAssets() {
    // Freeing one asset can leave others unused.
    constexpr int Passes = 3;
    for (int pass = 0; pass < Passes; ++pass) {
        Catalogue::UnloadUnused();
        // Freed blocks may stay with the C allocator; this asks it to hand them back to the
        // system.
        malloc_trim(0);
        co_await NextFrame();
    }
}

}  // namespace NORV::Velkor
