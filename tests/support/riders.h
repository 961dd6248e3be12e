#pragma once

// The account service's riders, many accounts with e-mail and password made straight into the services' database,
// for tests and benchmarks of sign-ins by a crowd: registering each through the service would hash for most of their
// time.

#include <filesystem>
#include <string>

namespace NORV::Testing {

/// Rider `number`'s e-mail address.
std::string RiderEmail(int number);
/// Riders 0 to `count` - 1 in the database of the services' folder, each with the password `RiderPassword`, in one
/// transaction under one hash.
void AddRiders(const std::filesystem::path& servicesFolder, int count);

inline constexpr const char* RiderPassword = "Dunes2030";

}  // namespace NORV::Testing
