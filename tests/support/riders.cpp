/*
 * Writes account rows straight into backend.db, with addresses that follow from the rider's
 * number.
 */
#include "support/riders.h"

#include <fmt/format.h>

#include "local_services/secrets.h"
#include "local_services/storage/database.h"

namespace NORV::Testing {

std::string RiderEmail(int number) {
    return fmt::format("rider{}@example.com", number);
}

void AddRiders(const std::filesystem::path& servicesFolder, int count) {
    LocalServices::Database data(servicesFolder / "backend.db");
    const std::string hash = LocalServices::HashPassword(RiderPassword);
    // Numbering starts at 0 on each call, so a second call on the same folder would insert rider0
    // again.
    data.Transact([&] {
        for (int number = 0; number < count; ++number)
            data.Run(
                "INSERT INTO accounts (contact, id, first_name, last_name, password_hash) VALUES (?, ?, '', '', ?)",
                RiderEmail(number), LocalServices::RandomHex(16), hash);
    });
}

}  // namespace NORV::Testing
