/*
 * Checks the string tables and the lookups on them: finding a key, filling in its arguments,
 * switching the language and choosing the form of a noun for its number. The current language is
 * shared by the whole process, so each test that depends on it sets it first, and those that
 * switch to Arabic end in English.
 */
#include "platform/localization/localization.h"

#include "platform/localization/count.h"

#include <gmock/gmock.h>

#include "support/frames.h"

namespace NORV {
namespace {

TEST(Localization, EveryKeyHasBothLanguagesWithTheSamePlaceholders) {
    EXPECT_THAT(Localization::FindFaults(), testing::IsEmpty());
}

TEST(Localization, FollowsTheLanguageAndShowsAnUnknownKeyAsItself) {
    // The capture has to exist before the unknown key is looked up, since the warning is logged at
    // the lookup.
    const Testing::LogCapture log;
    int changes = 0;
    Localization::LanguageChanged().Add(ApplicationOwner(), [&] { ++changes; });
    for (const char* code : {"ar", "ar", "fr"}) Localization::SetLanguage(code);

    // Only the first "ar" is a change: the second repeats it, and "fr" is not taken, which leaves
    // Arabic in force.
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(Localization::IsRightToLeft());
    EXPECT_EQ(Localized("Phone Gallery Empty", "x"), "لا توجد صور في x");
    EXPECT_EQ(Localized("No Such Key"), "No Such Key");
    EXPECT_TRUE(log.Contains(Log::MissingPrefix));

    // The code is accepted in capitals and reported in lower case.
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
    // Hours, minutes and seconds are padded to two digits, so 3, 7 and 0 become 03, 07 and 00. The
    // size tags pass through as text.
    EXPECT_EQ(unlock.Resolve(3, 7, 0),
              "On its way to your garage. It arrives in 03 <size=70%>H</size> : 07 <size=70%>M</size> : "
              "00 <size=70%>S</size>");
}

TEST(LocalizedCount, ANounTakesTheFormThatItsNumberAsks) {
    Localization::SetLanguage("ar");
    // The last two digits decide: 3 to 10 take the plural, so 103 and 1005 do, while 11, 99, 100
    // and 111 take the singular. Exactly 2 has a dual that stands without its figure, but 102 does
    // not use it. The sign is ignored in the choice, so -5 goes as 5.
    const struct {
        int64_t count;
        const char* arabic;
    } cases[] = {
        {1, "1\u00A0عملة"},        {2, "عملتان"},          {3, "3\u00A0عملات"},    {10, "10\u00A0عملات"},
        {11, "11\u00A0عملة"},      {99, "99\u00A0عملة"},   {100, "100\u00A0عملة"}, {102, "102\u00A0عملة"},
        {103, "103\u00A0عملات"},   {111, "111\u00A0عملة"}, {500, "500\u00A0عملة"}, {1000, "1000\u00A0عملة"},
        {1005, "1005\u00A0عملات"}, {0, "0\u00A0عملة"},     {-5, "-5\u00A0عملات"},
    };
    for (const auto& c : cases) EXPECT_EQ(LocalizedCount(c.count, "Count Coin"), c.arabic) << c.count;
    // A fourth form, where the singular after eleven is written otherwise.
    EXPECT_EQ(LocalizedCount(15, "Count Key"), "15\u00A0مفتاحًا");
    EXPECT_EQ(LocalizedCount(5, "Count Key"), "5\u00A0مفاتيح");
    // A noun with one form keeps it for every number.
    EXPECT_EQ(LocalizedCount(4, "Count Nitro"), "4\u00A0نيترو");

    Localization::SetLanguage("en");
    EXPECT_EQ(LocalizedCount(1, "Count Key"), "1\u00A0key");
    EXPECT_EQ(LocalizedCount(500, "Count Coin"), "500\u00A0coins");
    // English groups thousands with a comma, and the no-break space keeps the number on the same
    // line as its noun.
    EXPECT_EQ(LocalizedCount(1200, "Count Drift Point"), "1,200\u00A0drift points");
}

}  // namespace
}  // namespace NORV
