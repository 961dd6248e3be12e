#include "platform/localization/localization.h"

#include <gmock/gmock.h>

#include "support/frames.h"

namespace NORV {
namespace {

TEST(Localization, EveryKeyHasBothLanguagesWithTheSamePlaceholders) {
    EXPECT_THAT(Localization::FindFaults(), testing::IsEmpty());
}

TEST(Localization, FollowsTheLanguageAndShowsAnUnknownKeyAsItself) {
    const Testing::LogCapture log;
    int changes = 0;
    Localization::LanguageChanged().Add(ApplicationOwner(), [&] { ++changes; });
    for (const char* code : {"ar", "ar", "fr"}) Localization::SetLanguage(code);

    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(Localization::IsRightToLeft());
    EXPECT_EQ(Localized("Phone Gallery Empty", "x"), "لا توجد صور في x");
    EXPECT_EQ(Localized("No Such Key"), "No Such Key");
    EXPECT_TRUE(log.Contains(Log::MissingPrefix));
}

}  // namespace
}  // namespace NORV
