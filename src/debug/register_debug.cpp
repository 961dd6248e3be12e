/*
 * Registers the audio debug setting view, through its build function, on the gameplay layer.
 */
#include "debug/register_debug.h"

#include "debug/audio/audio_debug_views.h"
#include "ui/framework/views/view_registry.h"

namespace NORV::Velkor {

void RegisterDebug() {
    RegisterView({ViewLayer::Gameplay}, BuildAudioDebugSettingView);
}

}  // namespace NORV::Velkor
