#include <gtest/gtest.h>

#include "online/car/uploaded_file.h"
#include "platform/backend_client/backend_client.h"

namespace NORV::Velkor {
namespace {

TEST(UploadedFile, OnlyAFileOfOurUploadServiceIsTakenFromAnotherPlayer) {
    const std::string before = BackendClient::Instance().Address();
    BackendClient::Instance().SetAddress("http://127.0.0.1:8640");
    const std::vector<std::pair<std::string, bool>> cases{
        {"http://127.0.0.1:8640/files/decal-1a2b.png", true},
        {"http://evil.example/files/decal.png", false},
        {"http://127.0.0.1:8640/files/../services/secrets.json", false},
        {"http://127.0.0.1:8640/files/player/decal.png", true},
        {"http://127.0.0.1:8640/files//etc/passwd", false},
        {"http://127.0.0.1:8640/files/a?b=c", false},
        {"http://127.0.0.1:8640/files/", false},
        {"http://127.0.0.1:8640/other/decal.png", false},
    };
    for (const auto& [url, expected] : cases) EXPECT_EQ(IsUploadedFile(url), expected) << url;
    BackendClient::Instance().SetAddress(before);
}

}  // namespace
}  // namespace NORV::Velkor
