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

    Localization::SetLanguage("EN");
    EXPECT_EQ(Localization::LanguageCode(), "en");
    EXPECT_EQ(changes, 2);
}

TEST(Localization, ATextIsFoundInAnyTableAndItsArgumentsKeepTheirFormats) {
    Localization::SetLanguage("en");
    EXPECT_TRUE(Localization::Find("Unlock Time Left", StringTable::Dynamic));
    EXPECT_TRUE(Localization::Find("Unlock Time Left", StringTable::Ui)) << "looked for in the other tables";
    EXPECT_FALSE(Localization::Find("No Such Key"));
    const LocalizedString unlock{"Unlock Time Left", StringTable::Dynamic};
    EXPECT_EQ(unlock.Resolve(3, 7, 0),
              "On its way to your garage. It arrives in 03 <size=70%>H</size> : 07 <size=70%>M</size> : "
              "00 <size=70%>S</size>");
}

}  // namespace
}  // namespace NORV
