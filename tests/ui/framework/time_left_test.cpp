#include <gtest/gtest.h>

#include "platform/localization/localization.h"
#include "ui/framework/widgets/time_left.h"

namespace NORV::Velkor {
namespace {

/// Every screen of a language writes its times one way: the result screen's falcon, the jail, the store's packs and
/// the season once mixed "12D : 14H", "14H 25MIN" and "50 : 23 : 14", and Latin letters on Arabic screens.
TEST(TimeLeft, ReadsOneWayInEachLanguage) {
    const TimeSpan left =
        TimeSpan::FromDays(12) + TimeSpan::FromHours(14) + TimeSpan::FromMinutes(15) + TimeSpan::FromSeconds(18.7);
    Localization::SetLanguage(Localization::English);
    EXPECT_EQ(FormatTimeLeft(left, TimeFields::DaysHoursMinutesSeconds), "12D : 14H : 15M : 18S");
    // Without a days field the hours hold the whole rest.
    EXPECT_EQ(FormatTimeLeft(left, TimeFields::HoursMinutes), "302H : 15M");
    EXPECT_EQ(FormatTimeLeft(TimeSpan::FromSeconds(-4), TimeFields::MinutesSeconds), "00M : 00S");
    EXPECT_EQ(FormatTimeLeft(TimeSpan::FromSeconds(62), TimeFields::MinutesSeconds, true),
              "01<size=70%>M</size> : 02<size=70%>S</size>");
    EXPECT_EQ(FormatDate(DateTime(2026, 12, 30)), "30 December 2026");
    EXPECT_EQ(FormatSentDate("05 March 2027"), "05 March 2027");

    Localization::SetLanguage(Localization::Arabic);
    EXPECT_EQ(FormatTimeLeft(left, TimeFields::DaysHoursMinutesSeconds), "12 ي : 14 س : 15 د : 18 ث");
    EXPECT_EQ(FormatDate(DateTime(2026, 12, 30)), "30 ديسمبر 2026");
    // A peer sends its date in English; the officer reads it in his own language.
    EXPECT_EQ(FormatSentDate("30 December 2026"), "30 ديسمبر 2026");
    EXPECT_EQ(FormatSentDate("not a date"), "not a date");
    Localization::SetLanguage(Localization::English);
}

}  // namespace
}  // namespace NORV::Velkor
