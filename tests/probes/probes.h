#pragma once

namespace NORV::Testing {

class Driver;

/// Calls each of the functions below.
void AddCommandsAndProbes(Driver& driver);

void AddBasicCommands(Driver& driver);

}  // namespace NORV::Testing
