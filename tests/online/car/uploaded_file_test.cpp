/*
 * Checks that IsUploadedFile accepts only addresses below the files folder of the backend client's
 * current address, subfolders included.
 */
#include <gtest/gtest.h>

#include "online/car/uploaded_file.h"
#include "platform/backend_client/backend_client.h"

namespace NORV::Testing {
namespace {

TEST(UploadedFile, NamesAFileOfTheServiceInItsFoldersAndNothingElse) {
    BackendClient& client = BackendClient::Instance();
    // The client is shared by the whole process, so its address is put back at the end. The checks
    // use EXPECT because an ASSERT would return before that happens.
    const std::string before = client.Address();
    client.SetAddress("http://127.0.0.1:4100");
    // The refused rows cover a climb through "..", an empty folder name, another folder, a host
    // that merely starts with the right address, and a different host.
    const std::pair<const char*, bool> addresses[] = {
        {"http://127.0.0.1:4100/files/C77F/Velkor/Users/Decals/C77F-1D26.png", true},
        {"http://127.0.0.1:4100/files/body.png", true},
        {"http://127.0.0.1:4100/files/C77F/../../secrets", false},
        {"http://127.0.0.1:4100/files//etc/passwd", false},
        {"http://127.0.0.1:4100/pictures/items/key.png", false},
        {"http://127.0.0.1:4100.example/files/a.png", false},
        {"https://elsewhere.example/files/a.png", false},
    };
    for (const auto& [address, isAccepted] : addresses)
        EXPECT_EQ(Velkor::IsUploadedFile(address), isAccepted) << address;
    client.SetAddress(before);
}

}  // namespace
}  // namespace NORV::Testing
