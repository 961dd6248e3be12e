#include "apps/register_game.h"

#include "content/ui/interface_sound_bank.h"

namespace NORV::Velkor {

void RegisterGame() {
    RegisterInterfaceSounds();
}

}  // namespace NORV::Velkor
