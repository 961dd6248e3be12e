/*
 * Runs text helpers over tables of input and expected output: number and placeholder formats,
 * Unicode conversion, dates and time spans, hashes and encryption, and URLs. Most loops stream the
 * case into the check, so a failure names its input. Faulty input is expected to give replacement
 * characters, unchanged text or an empty result. The clock is shared by the process, so the test
 * that holds it also resets it.
 */
#include "platform/base/text.h"

#include <gtest/gtest.h>

#include <ctime>

#include "platform/base/crypto.h"
#include "platform/base/text_format.h"
#include "platform/base/url.h"

namespace NORV {
namespace {

TEST(TextFormat, NumberFormats) {
    // Halves round away from zero, as 7.5 to 08 and 0.125 to 0.13. The float 2.675f lies just
    // below 2.675, so 2.68 comes only from rounding its short decimal form. A value that rounds to
    // zero loses its minus, D3 counts digits without the sign, and INT64_MIN has no positive
    // counterpart to format by negation.
    const std::tuple<TextArgument, const char*, const char*> cases[] = {
        {7, "D2", "07"},
        {-7, "D3", "-007"},
        {7.5f, "00", "08"},
        {0.125, "F2", "0.13"},
        {2.675f, "F2", "2.68"},
        {-0.004, "F2", "0.00"},
        {1.5, "0.##", "1.5"},
        {2.0, "0.##", "2"},
        {9.999, "0.0", "10.0"},
        {0, "#", ""},
        {999999.5, "N0", "1,000,000"},
        {0.256, "P0", "26%"},
        {255, "X4", "00FF"},
        {0.1f, "", "0.1"},
        {INT64_MIN, "#,##0", "-9,223,372,036,854,775,808"},
    };
    for (const auto& [number, format, expected] : cases) EXPECT_EQ(FormatNumber(number, format), expected) << format;
}

TEST(TextFormat, PlaceholdersAndFaultyPatterns) {
    EXPECT_EQ(FormatText("{1:D2}:{0} {{x}} {2,4}|{3}", "a", 5, true, TimeSpan::FromSeconds(61)),
              "05:a {x} True|00:01:01");
    // Inserted text is not scanned again, and a placeholder without an argument, a name or a lone
    // brace stays as written.
    EXPECT_EQ(FormatText("{0} {1} {name} {", "{1}"), "{1} {1} {name} {");
}

TEST(Text, SurvivesMalformedUnicodeAndNeverSplitsACharacter) {
    EXPECT_EQ(ToUtf8(std::u16string{u'a', 0xD83D, u'b'}), "a\uFFFDb");
    EXPECT_EQ(ToUtf16("\xFF"), u"\uFFFD");
    EXPECT_EQ(Utf16Length("س🚗"), 3);
    // The letter takes one unit and the car two, so a cut at 2 would split the pair; the whole car
    // goes instead.
    EXPECT_EQ(TruncateUtf16("س🚗", 2), "س");
    EXPECT_EQ(Trim("\u00A0 a b\n"), "a b");
    EXPECT_FALSE(ParseInt("12x") || ParseInt("") || ParseInt("3000000000"));
}

TEST(Text, MalformedTextFromPeersBecomesReplacementCharacters) {
    // In the last case the first high surrogate has no partner and is replaced, while the second
    // pairs with the low one into U+10000.
    const std::pair<std::u16string, std::string> fromUtf16[] = {
        {{0xDC00, u'x'}, "\uFFFDx"},
        {{u'x', 0xD800}, "x\uFFFD"},
        {{0xD800, 0xD800, 0xDC00}, "\uFFFD\U00010000"},
    };
    for (const auto& [text, expected] : fromUtf16) EXPECT_EQ(ToUtf8(text), expected);
    // A surrogate written as UTF-8, an overlong form, a cut-off character and one past U+10FFFF.
    for (const std::string text : {"\xED\xA0\xBD\x61", "\xC0\xAF", "a\xE2\x82", "\xF4\x90\x80\x80"}) {
        const std::u16string converted = ToUtf16(text);
        EXPECT_NE(converted.find(u'\uFFFD'), std::u16string::npos) << text;
        // None of the inputs holds a valid character past U+FFFF, so no surrogate of any kind may
        // come out.
        EXPECT_TRUE(std::ranges::none_of(converted, [](char16_t unit) { return unit >= 0xD800 && unit < 0xE000; }))
            << text;
        // One conversion repairs the text for good: going to UTF-8 and back changes nothing more.
        EXPECT_EQ(ToUtf16(ToUtf8(converted)), converted) << text;
        // The length is counted on the malformed text itself and must agree with what the
        // conversion yields.
        EXPECT_EQ(Utf16Length(text), static_cast<int>(converted.size())) << text;
    }
    EXPECT_EQ(ToLower("ÉCOLE Dubai"), "école dubai");
    EXPECT_TRUE(EqualsIgnoreCase("Top", "tOP"));
    const std::string guid = Crypto::NewGuid();
    // 32 hexadecimal digits and 4 hyphens.
    EXPECT_EQ(guid.size(), 36);
    EXPECT_EQ(std::count(guid.begin(), guid.end(), '-'), 4);
    EXPECT_NE(guid, Crypto::NewGuid());
}

TEST(DateTime, ReadsAndWritesTheFormsInUse) {
    const DateTime leapDay(2028, 2, 29, 15, 4, 5);
    EXPECT_EQ(DateTime(1970, 1, 1).Ticks(), DateTime::UnixEpochTicks);
    EXPECT_EQ(leapDay.ToString("dd MMMM yyyy hh:mm tt"), "29 February 2028 03:04 PM");
    EXPECT_EQ(leapDay.AddMilliseconds(250).ToIso8601(), "2028-02-29T15:04:05.25Z");
    // February 2029 has 28 days, so the day is pulled back instead of running over into March.
    EXPECT_EQ(leapDay.AddMonths(12).Day(), 28);
    // The offset is applied: 10:04:05 at -05:00 is 15:04:05 in UTC. The form with slashes puts the
    // month first.
    for (const char* text : {"2028-02-29T15:04:05Z", "2028-02-29T10:04:05.0000000-05:00", "02/29/2028 15:04:05",
                             "Tue, 29 Feb 2028 15:04:05 GMT"}) {
        EXPECT_EQ(DateTime::Parse(text), leapDay) << text;
    }
    // Beside the empty text: a 29 February outside a leap year, a month 13, an hour 25 and a
    // trailing letter.
    for (const char* text : {"", "2027-02-29", "2028-13-01", "2028-02-29T25:00:00", "2028-02-29x"}) {
        EXPECT_FALSE(DateTime::Parse(text)) << text;
    }
    EXPECT_EQ(TimeSpan::Parse("-1.02:03:04.5")->ToString(), "-1.02:03:04.5000000");
    // A sum beyond the range stops at the largest date instead of overflowing.
    EXPECT_EQ(leapDay.AddDays(1e300), DateTime::MaxValue());
}

TEST(DateTime, PatternsReadBackWhatTheyWrite) {
    // A tick is 100 ns, so these are 0.1234567 s, which fills all seven places of the fraction.
    const DateTime moment = DateTime(2031, 7, 4, 9, 8, 7).AddTicks(1'234'567);
    const std::pair<const char*, const char*> cases[] = {
        {"dd MMMM yyyy", "04 July 2031"},
        {"yyyyMMdd_HHmmss", "20310704_090807"},
        {"MM/dd/yyyy HH:mm:ss", "07/04/2031 09:08:07"},
        {"yyyy-MM-ddTHH:mm:ss.fffffffZ", "2031-07-04T09:08:07.1234567Z"},
        {"dd-MM-yyyy", "04-07-2031"},
        {"dd/MM", "04/07"},
        {"ddd, dd MMM yy", "Fri, 04 Jul 31"},
    };
    for (const auto& [pattern, text] : cases) {
        EXPECT_EQ(moment.ToString(pattern), text) << pattern;
        const auto read = DateTime::ParseExact(text, pattern);
        ASSERT_TRUE(read) << pattern;
        // Compared as text, because a pattern such as "dd/MM" drops the year and cannot give the
        // whole moment back.
        EXPECT_EQ(read->ToString(pattern), text) << pattern;
    }
    EXPECT_EQ(DateTime::ParseExact("2031-07-04T09:08:07.1234567Z", "yyyy-MM-ddTHH:mm:ss.fffffffZ"), moment);
    EXPECT_EQ(DateTime::Parse(moment.ToString("o")), moment);
    EXPECT_EQ(moment.ToString(), "07/04/2031 09:08:07");
    EXPECT_FALSE(DateTime::ParseExact("07/04/2031 09:08", "MM/dd/yyyy HH:mm:ss"));
    EXPECT_FALSE(DateTime::ParseExact("13/04/2031 09:08:07", "MM/dd/yyyy HH:mm:ss"));
}

TEST(DateTime, LocalDaysFollowTheInjectedZone) {
    Clock::SetTimeZone(TimeSpan::FromHours(3));
    // Three hours ahead of UTC, 22:30 on 31 December is already 01:30 on 1 January, so the local
    // day, month and year all differ.
    Clock::Hold(DateTime(2031, 12, 31, 22, 30, 0));
    const DateTime local = DateTime::Now();
    EXPECT_EQ(local, DateTime(2032, 1, 1, 1, 30, 0));
    EXPECT_EQ(local.ToUniversalTime(), DateTime::UtcNow());
    EXPECT_EQ(local.Date(), DateTime(2032, 1, 1));
    EXPECT_EQ(local.GetDayOfWeek(), DayOfWeek::Thursday);
    Clock::Advance(TimeSpan::FromHours(25));
    EXPECT_EQ(DateTime::UtcNow(), DateTime(2032, 1, 1, 23, 30, 0));
    // The clock must run freely again before it is compared with the system's time.
    Clock::Reset();
    EXPECT_NEAR(static_cast<double>(DateTime::UtcNow().ToUnixSeconds()), static_cast<double>(std::time(nullptr)), 5);

    EXPECT_EQ(DateTime::FromUnixSeconds(1'700'000'000).ToIso8601(), "2023-11-14T22:13:20Z");
    const TimeSpan span = TimeSpan::FromHours(-49.5) - TimeSpan::FromSeconds(3);
    // Every part carries the sign: -49.5 hours less 3 seconds is -2 days, -1 hour, -30 minutes and
    // -3 seconds.
    EXPECT_EQ(std::tuple(span.Days(), span.Hours(), span.Minutes(), span.Seconds()), std::tuple(-2, -1, -30, -3));
    EXPECT_DOUBLE_EQ(span.TotalMinutes(), -2970.05);
}

TEST(Crypto, MatchesPublishedValuesAndRefusesBadInput) {
    using namespace Crypto;
    EXPECT_EQ(ToHex(Sha256("abc")).substr(0, 16), "ba7816bf8f01cfea");
    EXPECT_EQ(ToBase64("fo"), "Zm8=");
    EXPECT_EQ(FromBase64("Zg=="), "f");
    // The first text is not a multiple of four characters long, and the second has padding in the
    // middle.
    EXPECT_FALSE(FromBase64("Zg=") || FromBase64("Z=g="));

    const std::string key(AesKeySize, '\0'), iv(AesIvSize, '\0');
    const std::string cipher = AesEncrypt(iv, key, iv);
    // Only the first 16 bytes are compared here; decrypting below covers the whole cipher text.
    EXPECT_EQ(ToHex(cipher).substr(0, 32), "dc95c078a2408989ad48a21492842087");
    EXPECT_EQ(AesDecrypt(cipher, key, iv), iv);
    // One byte less leaves an incomplete block, and "short" is no valid key length. Both give an
    // empty result.
    EXPECT_FALSE(AesDecrypt(cipher.substr(1), key, iv) || AesDecrypt(cipher, "short", iv));
}

TEST(Url, FindsTheHostThatABrowserWould) {
    const auto url = Url::Parse("HTTPS://Play.Example.com:8443/a/b?x=1#top");
    ASSERT_TRUE(url);
    EXPECT_EQ(url->scheme + " " + url->host + " " + url->path + " " + url->query, "https play.example.com /a/b x=1");
    // The # ends the host, so what follows is a fragment, although the whole text ends in
    // ".example.com".
    EXPECT_EQ(Url::Parse("http://evil.test#.example.com")->host, "evil.test");
    // Refused in turn: no scheme, no host, a user part before the @, a backslash, a space, and a
    // port above 65535.
    for (const char* text : {"example.com", "http://", "http://example.com@evil.test", "http://evil.test\\.example.com",
                             "http://a b", "http://a:99999"}) {
        EXPECT_FALSE(Url::Parse(text)) << text;
    }
}

}  // namespace
}  // namespace NORV
