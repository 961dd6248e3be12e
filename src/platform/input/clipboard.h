#pragma once

#include <string>

/// The desktop's clipboard; without a window, one that lasts as long as the process.
namespace NORV::Clipboard {

std::string Read();
void Write(const std::string& text);

}  // namespace NORV::Clipboard
