/*
 * Checks that stored preferences outlive a kill, a full disk and damage to their file. Preferences
 * is one store for the whole process, so a test opens it on a path in a temporary folder, writes,
 * then closes and reopens it to see what the file holds and not just what memory holds. Tests of a
 * full disk mount a small one and are skipped where that cannot be done.
 */
#include "platform/base/preferences.h"

#include <gmock/gmock.h>

#include <csignal>

#include "platform/base/database_check.h"
#include "platform/base/files.h"
#include "support/frames.h"
#include "support/small_disk.h"

namespace NORV {
namespace {

class PreferencesTest : public testing::Test {
protected:
    // The body of a destructor runs before the members are destroyed, so a store in the fixture's
    // folder is closed while the folder still exists.
    ~PreferencesTest() override { Preferences::Close(); }

    Testing::TemporaryFolder folder;
    // Must stay below the folder, since members are initialised in the order of their declaration
    // and this one reads its path.
    Files::Path file = folder.Path() / "preferences.db";
};

TEST_F(PreferencesTest, WhatWasWrittenSurvivesAKill) {
    // The quote and the SQL in the key must be stored as plain text, and "007" must not turn into
    // the number 7.
    const std::string hostileKey = "../x'); DROP TABLE preferences; --";
    const auto writeAndDie = [&] {
        Preferences::Open(file);
        Preferences::SetString(hostileKey, "007");
        Preferences::SetInt64("ticks", INT64_MAX);
        Preferences::SetFloat("volume", 2);
        Preferences::SetBool("gone", true);
        Preferences::DeleteKey("gone");
        // SIGKILL cannot be caught, so neither Close nor a destructor runs: each setter must have
        // handed over its value by the time it returned.
        raise(SIGKILL);
    };
    // The writes happen in a child process. This one opens the store only afterwards, so what it
    // reads can come from the file alone.
    EXPECT_EXIT(writeAndDie(), testing::KilledBySignal(SIGKILL), "");

    Preferences::Open(file);
    EXPECT_EQ(Preferences::GetString(hostileKey), "007");
    EXPECT_EQ(Preferences::GetInt64("ticks"), INT64_MAX);
    EXPECT_EQ(Preferences::GetFloat("volume"), 2);
    EXPECT_FALSE(Preferences::HasKey("gone"));
    EXPECT_EQ(Preferences::GetInt("ticks", -1), -1) << "it does not fit";
    EXPECT_EQ(Preferences::GetInt(hostileKey, -1), -1) << "it is text";
}

TEST_F(PreferencesTest, AChangeOfSeveralKeysIsWrittenWholeOrNotAtAllOnAFullDisk) {
    Testing::SmallDisk disk{4 << 20, folder.Path() / "disk"};
    if (!disk.IsMounted()) GTEST_SKIP() << Testing::SmallDisk::NotMounted;
    const Files::Path small = disk.Path() / "preferences.db";
    Preferences::Open(small);
    ASSERT_TRUE(Preferences::Apply({{"kept", "before"}, {"gone", "soon"}}));
    // A key without a value is deleted, one with a value is set.
    ASSERT_TRUE(Preferences::Apply({{"gone"}}));
    EXPECT_FALSE(Preferences::HasKey("gone"));

    disk.FillUpTo(0);
    const std::string large(64 << 10, 'x');
    // The deletion stands first and the value of 65,536 characters needs room that is not there. A
    // change applied by halves would show up as a missing "kept".
    EXPECT_FALSE(Preferences::Apply({{"kept"}, {"large", large}}));
    // Neither what is read now nor what the file holds has half of it.
    EXPECT_EQ(Preferences::GetString("kept"), "before");
    EXPECT_FALSE(Preferences::HasKey("large"));
    disk.Empty();
    Preferences::Close();
    Preferences::Open(small);
    EXPECT_EQ(Preferences::GetString("kept"), "before");
    EXPECT_FALSE(Preferences::HasKey("large"));

    // The same change goes through once there is room, so only the full disk had stopped it.
    EXPECT_TRUE(Preferences::Apply({{"kept"}, {"large", large}}));
    Preferences::Close();
    Preferences::Open(small);
    EXPECT_FALSE(Preferences::HasKey("kept"));
    EXPECT_EQ(Preferences::GetString("large"), large);
}

TEST_F(PreferencesTest, AValueThatAFullDiskRefusesHoldsForTheRunAndIsSavedOnceThereIsRoom) {
    Testing::SmallDisk disk{4 << 20, folder.Path() / "disk"};
    if (!disk.IsMounted()) GTEST_SKIP() << Testing::SmallDisk::NotMounted;
    const Files::Path small = disk.Path() / "preferences.db";
    Preferences::Open(small);
    // Saved while there is room, so that the deletion below has something in the file to remove.
    Preferences::SetString("gone", "soon");
    ASSERT_TRUE(Preferences::IsAllSaved());
    const std::string large(64 << 10, 'x');

    // Written with the next write that the file takes.
    disk.FillUpTo(0);
    // Unlike a refused Apply, a refused single write stays in memory and waits.
    Preferences::SetString("large", large);
    Preferences::DeleteKey("gone");
    EXPECT_FALSE(Preferences::IsAllSaved());
    EXPECT_EQ(Preferences::GetString("large"), large) << "it holds for the run";
    disk.Empty();
    // This small write takes the waiting value and the waiting deletion along with it.
    Preferences::SetInt("small", 1);
    EXPECT_TRUE(Preferences::IsAllSaved());
    Preferences::Close();
    Preferences::Open(small);
    EXPECT_EQ(Preferences::GetString("large"), large);
    EXPECT_FALSE(Preferences::HasKey("gone"));

    // With nothing else to write, by a save.
    disk.FillUpTo(0);
    Preferences::SetString("later", large);
    disk.Empty();
    Preferences::Save();
    EXPECT_TRUE(Preferences::IsAllSaved());
    Preferences::Close();
    Preferences::Open(small);
    EXPECT_EQ(Preferences::GetString("later"), large);
}

TEST_F(PreferencesTest, EachKindReadsBackOnlyWhatFitsAndDeleteAllLasts) {
    Preferences::Open(file);
    Preferences::SetUInt("seed", UINT32_MAX);
    Preferences::SetInt("debt", -1);
    Preferences::SetBool("sound", true);
    EXPECT_EQ(Preferences::GetUInt("seed"), UINT32_MAX);
    // 4294967295 is above INT_MAX, so the fallback comes back instead of a wrapped -1; likewise -1
    // is no unsigned value, while 64 bits hold it.
    EXPECT_EQ(Preferences::GetInt("seed", 5), 5);
    EXPECT_EQ(Preferences::GetUInt("debt", 5), 5);
    EXPECT_EQ(Preferences::GetInt64("debt"), -1);
    EXPECT_TRUE(Preferences::GetBool("sound"));
    EXPECT_EQ(Preferences::GetInt("absent"), 0);
    Preferences::DeleteAll();
    // Written straight after the deletion, this must not be swept away with the older keys.
    Preferences::SetString("after", "kept");
    Preferences::Save();
    Preferences::Close();
    Preferences::Open(file);
    EXPECT_FALSE(Preferences::HasKey("seed") || Preferences::HasKey("debt") || Preferences::HasKey("sound"));
    EXPECT_EQ(Preferences::GetString("after"), "kept");
}

TEST_F(PreferencesTest, ADamagedStoreIsSetAsideAndNeverOverwritten) {
    const Testing::LogCapture log;
    // Two different fillers tell the files set aside apart: the second must get a name of its own
    // and not replace the first.
    for (const char filler : {'1', '2'}) {
        Files::WriteAtomically(file, std::string(5000, filler));
        Preferences::Open(file);
        Preferences::SetInt("starts", 1);
        Preferences::Close();
    }
    EXPECT_EQ(log.Count("is damaged"), 2);
    EXPECT_EQ(Files::Read(file.string() + ".damaged"), std::string(5000, '1'));
    EXPECT_EQ(Files::Read(file.string() + ".damaged2"), std::string(5000, '2'));
    // After the second round a fresh store stands at the original path and has kept its value.
    Preferences::Open(file);
    EXPECT_EQ(Preferences::GetInt("starts"), 1);
}

TEST_F(PreferencesTest, AStoreThatMustNotStartAfreshIsRefusedWhenDamagedAndLeftAsItIs) {
    Preferences::Open(file);
    // 200 values of 100 characters come to at least 20,000 bytes, enough to spread the table over
    // several pages of 4096.
    for (int key = 0; key < 200; ++key) Preferences::SetString(fmt::format("kept {}", key), std::string(100, 'k'));
    Preferences::Close();
    std::string bytes = *Files::Read(file);
    ASSERT_GT(bytes.size(), 3 * 4096u);
    // Garbage over the second page, where the table begins.
    for (std::size_t at = 4096; at < 2 * 4096; ++at) bytes[at] = static_cast<char>((at * 131) % 251);
    Files::WriteAtomically(file, bytes);

    try {
        Preferences::Open(file, Preferences::Damaged::Refuse);
        ADD_FAILURE() << "opened";
    } catch (const std::runtime_error& error) {
        EXPECT_THAT(error.what(), testing::HasSubstr(file.string() + " is damaged"));
    }
    // Compared inside EXPECT_TRUE so that a failure does not print the whole binary file.
    EXPECT_TRUE(Files::Read(file) == bytes) << "kept as it was";
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".damaged"));
    // A path that is a folder cannot be opened as a store and is refused with the same kind of
    // exception.
    EXPECT_THROW(Preferences::Open(folder.Path(), Preferences::Damaged::Refuse), std::runtime_error);

    // A game's settings start again.
    Preferences::Open(file);
    Preferences::SetInt("starts", 1);
    EXPECT_TRUE(Files::Read(file.string() + ".damaged") == bytes);
}

TEST_F(PreferencesTest, AStoreWhoseLogOfWritesBreaksBeforeALaterCommitIsRefusedAndOneStartedAnewIsNot) {
    // Frames of the log that it was written over since its last checkpoint stand after the new ones, under the old
    // salts: they are no damage.
    Preferences::Open(file);
    for (int key = 0; key < 40; ++key) Preferences::SetString(fmt::format("old {}", key), std::string(900, 'o'));
    // The log has to start anew after this save; the salts compared below show that it did.
    Preferences::Save();
    // Three short writes cover only the start of the log, so frames of the forty older ones remain
    // behind them.
    for (int key = 0; key < 3; ++key) Preferences::SetString(fmt::format("new {}", key), "n");
    const Testing::TemporaryFolder crashed;
    const Files::Path copy = crashed.Path() / "preferences.db", writes = copy.string() + "-wal";
    // Copied while the store is open, as a crash would leave it: closing an SQLite database
    // normally moves the log into the main file and removes it.
    std::filesystem::copy_file(file, copy);
    std::filesystem::copy_file(file.string() + "-wal", writes);
    Preferences::Close();
    const std::string log = *Files::Read(writes);
    // A header of 32 bytes, with the salts at 16; frames of 24 bytes and a page, with theirs at 8.
    constexpr std::size_t Frame = 24 + 4096;
    ASSERT_GT(log.size(), 32 + 10 * Frame);
    // The division drops an incomplete frame at the end. A log of 32 + 12 * 4120 = 49472 bytes has
    // its last frame at 32 + 11 * 4120 = 45352.
    const std::size_t lastFrame = 32 + ((log.size() - 32) / Frame - 1) * Frame;
    ASSERT_NE(log.substr(16, 8), log.substr(lastFrame + 8, 8)) << "the log started anew over its old frames";
    EXPECT_EQ(DatabaseDamage(copy), std::nullopt);

    std::string garbled = log;
    // These 100 bytes lie in the page of the first frame, past the log's header and the frame's
    // own. The salts still match, but the contents no longer fit the frame's checksum, and later
    // commits follow it.
    for (std::size_t at = 32 + 24 + 100; at < 32 + 24 + 200; ++at) garbled[at] ^= 0x5a;
    Files::WriteAtomically(writes, garbled);
    // With no damage found, the empty text fails the match with a readable message.
    EXPECT_THAT(DatabaseDamage(copy).value_or(""), testing::HasSubstr(writes.string() + " is damaged"));

    Files::WriteAtomically(writes, log);
    Preferences::Open(copy, Preferences::Damaged::Refuse);
    // The new value comes from the last write before the copy, so the log was read to its last
    // valid commit.
    EXPECT_EQ(Preferences::GetString("new 2"), "n");
    EXPECT_EQ(Preferences::GetString("old 39"), std::string(900, 'o'));
}

}  // namespace
}  // namespace NORV
