#include "probes/probes.h"

namespace NORV::Testing {

void AddCommandsAndProbes(Driver& driver) {
    AddBasicCommands(driver);
}

}  // namespace NORV::Testing
