#include "platform/base/files.h"

#include <gtest/gtest.h>

#include "support/frames.h"
#include "support/small_disk.h"

namespace NORV {
namespace {

TEST(Files, ALineThatAFullDiskCannotTakeWholeLeavesTheFileAsItWasAndTheNextGoesWhole) {
    const Testing::TemporaryFolder folder;
    Testing::SmallDisk disk{1 << 20, folder.Path() / "disk"};
    if (!disk.IsMounted()) GTEST_SKIP() << Testing::SmallDisk::NotMounted;
    const Files::Path file = disk.Path() / "events.jsonl";
    ASSERT_FALSE(Files::AppendWhole(file, "{\"first\":1}\n"));

    // More than a block, so that some of it would fit where the disk had a little room left.
    disk.FillUpTo(4 << 10);
    const std::string large = "{\"large\":\"" + std::string(64 << 10, 'x') + "\"}\n";
    const std::error_code refused = Files::AppendWhole(file, large);
    EXPECT_TRUE(Files::IsForWantOfRoom(refused)) << refused.message();
    EXPECT_EQ(Files::Read(file), "{\"first\":1}\n");

    disk.Empty();
    EXPECT_FALSE(Files::AppendWhole(file, "{\"after\":2}\n"));
    EXPECT_EQ(Files::Read(file), "{\"first\":1}\n{\"after\":2}\n");
}

}  // namespace
}  // namespace NORV
