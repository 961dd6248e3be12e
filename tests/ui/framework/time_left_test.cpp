#include <gtest/gtest.h>

#include "platform/localization/localization.h"
#include "ui/framework/widgets/time_left.h"
#include "ui/screens/career/career_screens.h"
#include "ui/screens/hud/career/game_play_career_group.h"
#include "ui/screens/hud/jail/jail_view.h"
#include "ui/screens/offers/reward_event_views.h"
#include "ui/screens/offers/shop_offers.h"
#include "ui/screens/progression/daily_login_panel.h"
#include "ui/screens/progression/daily_missions.h"
#include "ui/screens/season_pass/season_pass_common.h"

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
    EXPECT_EQ(FormatTimeLeft(TimeSpan::FromSeconds(62), TimeFields::MinutesSeconds, TimeForm::SmallLetters),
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

/// Each screen keeps the form that it was drawn for, through the one function: the jail panel and the jail screen
/// beside it once wrote "01<size=70%>H</size>" and "01 <size=70%>H</size>", the falcon and the season a letter more
/// than their screens have room and place for, the store's offer cards "02D : 02H : 07M" for "2D:2H:7M", the calendar
/// "01D : 06H : 07M" for "01D 06H 07MIN", and the promotion's wait its letters against their digits.
TEST(TimeLeft, EachScreenWritesItsOwnForm) {
    const TimeSpan left =
        TimeSpan::FromDays(1) + TimeSpan::FromHours(5) + TimeSpan::FromMinutes(7) + TimeSpan::FromSeconds(9.5);
    const TimeSpan jail = TimeSpan::FromHours(2) + TimeSpan::FromMinutes(3) + TimeSpan::FromSeconds(4);
    const DateTime now(2026, 5, 1, 10, 0, 0);
    struct Case {
        const char* screen;
        std::string_view language;
        std::string shown;
        std::string expected;
    };
    const auto in = [](std::string_view language, const auto& write) {
        Localization::SetLanguage(language);
        return write();
    };
    const std::string_view en = Localization::English, ar = Localization::Arabic;
    const std::vector<Case> cases{
        {"jail panel", en, in(en, [&] { return JailClock(jail); }),
         "02 <size=70%>H</size> : 03 <size=70%>M</size> : 04 <size=70%>S</size>"},
        {"jail panel", ar, in(ar, [&] { return JailClock(jail); }),
         "02 <size=70%>س</size> : 03 <size=70%>د</size> : 04 <size=70%>ث</size>"},
        {"jail screen", en, in(en, [&] { return JailCountdownText(jail); }),
         "Time : 02 <size=70%>H</size> : 03 <size=70%>M</size> : 04 <size=70%>S</size>"},
        {"jail screen", ar, in(ar, [&] { return JailCountdownText(jail); }),
         "الوقت : 02 <size=70%>س</size> : 03 <size=70%>د</size> : 04 <size=70%>ث</size>"},
        {"falcon", en, in(en, [&] { return FormatFalconTime(left); }), "01D : 05H : 07M : 09"},
        {"falcon", ar, in(ar, [&] { return FormatFalconTime(left); }), "01 ي : 05 س : 07 د : 09"},
        {"season", en, in(en, [&] { return FormatSeasonCountdown(left + TimeSpan::FromDays(11)); }), "12:05:07:09"},
        {"season", ar, in(ar, [&] { return FormatSeasonCountdown(left + TimeSpan::FromDays(11)); }), "12:05:07:09"},
        {"offer card", en, in(en, [&] { return FormatOfferTimeLeft(now + left + TimeSpan::FromDays(1), now); }),
         "2D:5H:7M"},
        {"offer card", ar, in(ar, [&] { return FormatOfferTimeLeft(now + left + TimeSpan::FromDays(1), now); }),
         "2 ي:5 س:7 د"},
        {"calendar", en, in(en, [&] { return FormatPeriodLeft(left); }), "01D 05H 07MIN"},
        {"calendar", ar, in(ar, [&] { return FormatPeriodLeft(left); }), "01 ي 05 س 07 د"},
        {"daily missions", en, in(en, [&] { return FormatHoursLeft(left); }), "29H 07MIN"},
        {"daily missions", ar, in(ar, [&] { return FormatHoursLeft(left); }), "29 س 07 د"},
        {"promotion", en, in(en, [&] { return FormatPromotionWait(left); }),
         " 05 <size=70%>H</size> : 07 <size=70%>M</size> : 09 <size=70%>S</size>"},
        {"promotion", ar, in(ar, [&] { return FormatPromotionWait(left); }),
         " 05 <size=70%>س</size> : 07 <size=70%>د</size> : 09 <size=70%>ث</size>"},
    };
    Localization::SetLanguage(en);
    for (const Case& shown : cases) {
        EXPECT_EQ(shown.shown, shown.expected) << shown.screen << " in " << shown.language;
    }
}

}  // namespace
}  // namespace NORV::Velkor
