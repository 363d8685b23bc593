#include "platform/format/DateTime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>

#include "ErrorText.h"

using platform::DateParts;
using platform::DateTime;
using platform::FormatSettings;
using platform::TimeParts;

namespace platform {

void PrintTo(const DateParts& d, std::ostream* os)
{
    *os << d.year << '-' << d.month << '-' << d.day;
}

void PrintTo(const TimeParts& t, std::ostream* os)
{
    *os << t.hour << ':' << t.minute << ':' << t.second << '.' << t.millisecond;
}

} // namespace platform

namespace {

struct CalendarCase {
    DateParts date;
    double value;
};

void PrintTo(const CalendarCase& c, std::ostream* os)
{
    PrintTo(c.date, os);
}

class CalendarDay : public testing::TestWithParam<CalendarCase> {};

TEST_P(CalendarDay, EncodesToDayNumber)
{
    const DateParts& d = GetParam().date;
    EXPECT_EQ(DateTime::encodeDate(d.year, d.month, d.day).value(), GetParam().value);
}

TEST_P(CalendarDay, DecodesFromDayNumber)
{
    const DateParts d = DateTime(GetParam().value).date();
    const DateParts& expected = GetParam().date;
    EXPECT_EQ(d.year, expected.year);
    EXPECT_EQ(d.month, expected.month);
    EXPECT_EQ(d.day, expected.day);
}

INSTANTIATE_TEST_SUITE_P(
    All, CalendarDay,
    testing::Values(CalendarCase{{1899, 12, 30}, 0}, CalendarCase{{1899, 12, 31}, 1},
                    CalendarCase{{1899, 12, 29}, -1}, CalendarCase{{1900, 1, 1}, 2},
                    CalendarCase{{1900, 2, 28}, 60}, CalendarCase{{1900, 3, 1}, 61},
                    CalendarCase{{1970, 1, 1}, 25569}, CalendarCase{{2000, 2, 29}, 36585},
                    CalendarCase{{2000, 3, 1}, 36586}, CalendarCase{{2024, 2, 29}, 45351},
                    CalendarCase{{2024, 3, 1}, 45352}, CalendarCase{{2024, 12, 31}, 45657},
                    CalendarCase{{9999, 12, 31}, 2958465}, CalendarCase{{1, 1, 1}, -693593},
                    CalendarCase{{1, 1, 2}, -693592}));

class ImpossibleDate : public testing::TestWithParam<DateParts> {};

TEST_P(ImpossibleDate, IsRefused)
{
    const DateParts& d = GetParam();
    EXPECT_EQ(errorText([&] { DateTime::encodeDate(d.year, d.month, d.day); }),
              "Neplatný argument pro kódování data");
}

INSTANTIATE_TEST_SUITE_P(All, ImpossibleDate,
                         testing::Values(DateParts{1900, 2, 29}, DateParts{2023, 2, 29}, DateParts{2024, 2, 30},
                                         DateParts{2024, 4, 31}, DateParts{2024, 1, 32}, DateParts{2024, 13, 1},
                                         DateParts{2024, 0, 1}, DateParts{2024, -1, 1}, DateParts{2024, 1, 0},
                                         DateParts{2024, 1, -1}, DateParts{0, 1, 1}, DateParts{-1, 1, 1},
                                         DateParts{10000, 1, 1}));

TEST(LeapYear, FollowsGregorianRule)
{
    const struct {
        int year;
        bool leap;
    } rows[] = {{1900, false}, {2000, true}, {2023, false}, {2024, true}, {2100, false}, {1600, true}, {4, true}, {1, false}};
    for (const auto& row : rows)
        EXPECT_EQ(platform::isLeapYear(row.year), row.leap) << row.year;
}

TEST(TimeOfDay, EncodesAsFractionOfDay)
{
    EXPECT_EQ(DateTime::encodeTime(12, 0, 0).value(), 0.5);
    EXPECT_EQ(DateTime::encodeTime(6, 0, 0).value(), 0.25);
    EXPECT_EQ(DateTime::encodeTime(18, 0, 0).value(), 0.75);
    EXPECT_DOUBLE_EQ(DateTime::encodeTime(0, 0, 0, 1).value(), 1.0 / 86400000);
    EXPECT_DOUBLE_EQ(DateTime::encodeTime(23, 59, 59, 999).value(), 86399999.0 / 86400000);
}

class ImpossibleTime : public testing::TestWithParam<TimeParts> {};

TEST_P(ImpossibleTime, IsRefused)
{
    const TimeParts& t = GetParam();
    EXPECT_EQ(errorText([&] { DateTime::encodeTime(t.hour, t.minute, t.second, t.millisecond); }),
              "Neplatný argument pro kódování času");
}

INSTANTIATE_TEST_SUITE_P(All, ImpossibleTime,
                         testing::Values(TimeParts{24, 0, 0, 0}, TimeParts{0, 60, 0, 0}, TimeParts{0, 0, 60, 0},
                                         TimeParts{0, 0, 0, 1000}, TimeParts{-1, 0, 0, 0}, TimeParts{0, -1, 0, 0},
                                         TimeParts{0, 0, -1, 0}, TimeParts{0, 0, 0, -1}));

struct RoundTripCase {
    double day;  // a whole day number
    DateParts date;
    TimeParts time;
};

void PrintTo(const RoundTripCase& c, std::ostream* os)
{
    PrintTo(c.date, os);
    *os << ' ';
    PrintTo(c.time, os);
}

class TimeRoundTrip : public testing::TestWithParam<RoundTripCase> {};

TEST_P(TimeRoundTrip, DecodesToSameDayAndTime)
{
    const TimeParts& t = GetParam().time;
    const DateTime day(GetParam().day);
    const DateTime value = DateTime::combine(day, DateTime::encodeTime(t.hour, t.minute, t.second, t.millisecond));
    const TimeParts decoded = value.time();
    EXPECT_EQ(decoded.hour, t.hour);
    EXPECT_EQ(decoded.minute, t.minute);
    EXPECT_EQ(decoded.second, t.second);
    EXPECT_EQ(decoded.millisecond, t.millisecond);
    const DateParts date = value.date();
    EXPECT_EQ(date.year, GetParam().date.year);
    EXPECT_EQ(date.month, GetParam().date.month);
    EXPECT_EQ(date.day, GetParam().date.day);
}

INSTANTIATE_TEST_SUITE_P(
    All, TimeRoundTrip,
    testing::Values(RoundTripCase{0, {1899, 12, 30}, {12, 0, 0, 0}},
                    RoundTripCase{0, {1899, 12, 30}, {0, 0, 0, 1}},
                    RoundTripCase{0, {1899, 12, 30}, {23, 59, 59, 999}},
                    RoundTripCase{45351, {2024, 2, 29}, {12, 0, 0, 0}},
                    RoundTripCase{45351, {2024, 2, 29}, {9, 5, 7, 0}},
                    RoundTripCase{45351, {2024, 2, 29}, {23, 59, 59, 999}},
                    RoundTripCase{45351, {2024, 2, 29}, {18, 30, 0, 500}},
                    RoundTripCase{45351, {2024, 2, 29}, {0, 0, 0, 1}},
                    RoundTripCase{2958465, {9999, 12, 31}, {23, 59, 59, 999}},
                    RoundTripCase{2958465, {9999, 12, 31}, {13, 14, 15, 16}},
                    RoundTripCase{-1, {1899, 12, 29}, {6, 0, 0, 0}},
                    RoundTripCase{-1, {1899, 12, 29}, {23, 59, 59, 999}},
                    RoundTripCase{-36522, {1800, 1, 1}, {7, 30, 15, 250}},
                    RoundTripCase{-693593, {1, 1, 1}, {11, 59, 59, 999}}));

TEST(BeforeDayZero, FractionCountsForwardFromMidnight)
{
    const DateTime value(-1.25);
    const DateParts d = value.date();
    const TimeParts t = value.time();
    EXPECT_EQ(d.year, 1899);
    EXPECT_EQ(d.month, 12);
    EXPECT_EQ(d.day, 29);
    EXPECT_EQ(t.hour, 6);
    EXPECT_EQ(t.minute, 0);
    EXPECT_EQ(DateTime::combine(DateTime::encodeDate(1899, 12, 29), DateTime::encodeTime(6, 0, 0)).value(), -1.25);
    EXPECT_EQ(DateTime::combine(DateTime::encodeDate(1899, 12, 30), DateTime::encodeTime(6, 0, 0)).value(), 0.25);
    EXPECT_EQ(DateTime(-1.25).dateTimeText(), "29.12.1899 6:00:00");
    EXPECT_EQ(DateTime(-0.5).dateTimeText(), "30.12.1899 12:00:00");
}

TEST(TimeRounding, NearlyMidnightMovesToNextDay)
{
    const DateTime value(45351.9999999999);
    const DateParts d = value.date();
    const TimeParts t = value.time();
    EXPECT_EQ(d.month, 3);
    EXPECT_EQ(d.day, 1);
    EXPECT_EQ(t.hour, 0);
    EXPECT_EQ(t.millisecond, 0);
    EXPECT_EQ(value.dateTimeText(), "01.03.2024");
    EXPECT_EQ(DateTime(-1.9999999999).dateTimeText(), "30.12.1899");
}

TEST(TimeRounding, HalfMillisecondBelowNoonIsNoon)
{
    const TimeParts t = DateTime(0.5 - 0.4 / 86400000).time();
    EXPECT_EQ(t.hour, 12);
    EXPECT_EQ(t.minute, 0);
    EXPECT_EQ(t.second, 0);
    EXPECT_EQ(t.millisecond, 0);
}

class OutOfRangeValue : public testing::TestWithParam<double> {};

TEST_P(OutOfRangeValue, IsRefused)
{
    EXPECT_EQ(errorText([this] { DateTime(GetParam()).date(); }), "Neplatná hodnota data a času");
    EXPECT_EQ(errorText([this] { DateTime(GetParam()).dateTimeText(); }), "Neplatná hodnota data a času");
}

INSTANTIATE_TEST_SUITE_P(All, OutOfRangeValue,
                         testing::Values(2958466.0, -693594.0, 1e300, -1e300, std::nan(""), HUGE_VAL, -HUGE_VAL));

class Texts : public testing::Test {
protected:
    const DateTime may9 = DateTime::encodeDate(2024, 5, 9);
    const DateTime withTime = DateTime::combine(may9, DateTime::encodeTime(9, 5, 7));
};

TEST_F(Texts, UseCzechProfile)
{
    EXPECT_EQ(withTime.dateText(), "09.05.2024");
    EXPECT_EQ(withTime.timeText(), "9:05:07");
    EXPECT_EQ(withTime.dateTimeText(), "09.05.2024 9:05:07");
    EXPECT_EQ(may9.dateTimeText(), "09.05.2024");
    EXPECT_EQ(may9.timeText(), "0:00:00");
    EXPECT_EQ(DateTime::combine(may9, DateTime::encodeTime(14, 30, 0)).dateTimeText(), "09.05.2024 14:30:00");
    EXPECT_EQ(DateTime().dateText(), "30.12.1899");
    EXPECT_EQ(DateTime::encodeDate(9999, 12, 31).dateText(), "31.12.9999");
    EXPECT_EQ(DateTime::encodeDate(1, 1, 1).dateText(), "01.01.0001");
}

TEST_F(Texts, UseGivenSettings)
{
    FormatSettings settings;
    settings.dateSeparator = '-';
    settings.timeSeparator = '.';
    settings.shortDateFormat = "yyyy/mm/dd";
    settings.longTimeFormat = "hh:nn";
    EXPECT_EQ(withTime.dateText(settings), "2024-05-09");
    EXPECT_EQ(withTime.timeText(settings), "09.05");
    EXPECT_EQ(withTime.dateTimeText(settings), "2024-05-09 09.05");
}

struct PatternCase {
    const char* name;
    const char* pattern;
    const char* expected;
};

void PrintTo(const PatternCase& c, std::ostream* os)
{
    *os << c.pattern;
}

// 2005-07-03 09:08:06.050 and 2024-02-29 13:04:05.007
class Pattern : public testing::TestWithParam<PatternCase> {
protected:
    static DateTime early()
    {
        return DateTime::combine(DateTime::encodeDate(2005, 7, 3), DateTime::encodeTime(9, 8, 6, 50));
    }
};

TEST_P(Pattern, Formats)
{
    EXPECT_EQ(early().format(GetParam().pattern), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    All, Pattern,
    testing::Values(PatternCase{"IsoDate", "yyyy-mm-dd", "2005-07-03"},
                    PatternCase{"ShortForms", "d.m.yy", "3.7.05"},
                    PatternCase{"SlashIsDateSeparator", "dd/mm/yyyy", "03.07.2005"},
                    PatternCase{"LongTime", "hh:nn:ss", "09:08:06"},
                    PatternCase{"ShortTime", "h:n:s", "9:8:6"},
                    PatternCase{"MinutesAfterHour", "h:mm", "9:08"},
                    PatternCase{"MinutesAfterHourNoSeparator", "hhmm", "0908"},
                    PatternCase{"MinutesThenMonth", "hh:mm:ss dd.mm", "09:08:06 03.07"},
                    PatternCase{"MonthBeforeHour", "mm h", "07 9"},
                    PatternCase{"LetterLiteralEndsHour", "h'h' mm", "9h 07"},
                    PatternCase{"MonthAlone", "m", "7"},
                    PatternCase{"Milliseconds", "ss.zzz", "06.050"},
                    PatternCase{"ShortMilliseconds", "z", "50"},
                    PatternCase{"SingleQuoted", "'dne' d.m.yyyy", "dne 3.7.2005"},
                    PatternCase{"DoubleQuoted", "\"v\" h:nn", "v 9:08"},
                    PatternCase{"QuotedSeparators", "'d/m:y' d", "d/m:y 3"},
                    PatternCase{"UnclosedQuote", "d 'abc", "3 abc"},
                    PatternCase{"UpperCase", "YYYY-MM-DD HH:NN:SS", "2005-07-03 09:08:06"},
                    PatternCase{"MixedCase", "Dd.mM.yY", "03.07.05"},
                    PatternCase{"OtherCharactersCopied", "d. m. yyyy č. [x]", "3. 7. 2005 č. [x]"},
                    PatternCase{"MonthNames", "mmm mmmm", "čvc červenec"},
                    PatternCase{"MonthNameUpperCase", "MMMM yyyy", "červenec 2005"},
                    PatternCase{"DayNames", "ddd dddd", "ne neděle"},
                    PatternCase{"DayNameBeforeDate", "ddd dd.mm.yyyy", "ne 03.07.2005"},
                    PatternCase{"ShortDate", "ddddd", "03.07.2005"},
                    PatternCase{"LongDate", "dddddd", "3. červenec 2005"},
                    PatternCase{"ShortAndLongTime", "t|tt", "9:08|9:08:06"},
                    PatternCase{"DateAndTime", "c", "03.07.2005 9:08:06"},
                    PatternCase{"TwelveHourClock", "h:nn am/pm", "9:08 am"},
                    PatternCase{"HalfDayInPatternCase", "hh AM/PM", "09 AM"},
                    PatternCase{"HalfDayLetter", "h a/p", "9 a"},
                    PatternCase{"HalfDayTexts", "h ampm", "9 dop."},
                    PatternCase{"HalfDayAfterNextHour", "h hh am/pm", "9 09 am"},
                    PatternCase{"QuotedHalfDay", "h 'am/pm'", "9 am/pm"},
                    PatternCase{"LongRunIsOneToken", "hhh:nnn:sss", "09:08:06"},
                    PatternCase{"OtherLettersCopied", "x ee", "x ee"},
                    PatternCase{"Empty", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PatternOther, LeapDayAndLateHour)
{
    const DateTime value = DateTime::combine(DateTime::encodeDate(2024, 2, 29), DateTime::encodeTime(13, 4, 5, 7));
    EXPECT_EQ(value.format("yyyy-mm-dd"), "2024-02-29");
    EXPECT_EQ(value.format("h:nn:ss.zzz"), "13:04:05.007");
    EXPECT_EQ(value.format("z"), "7");
    EXPECT_EQ(DateTime::encodeDate(5, 1, 1).format("yyyy yy"), "0005 05");
    EXPECT_EQ(DateTime::encodeDate(2000, 1, 1).format("yy"), "00");
    EXPECT_EQ(value.format("h:nn am/pm"), "1:04 pm");
    EXPECT_EQ(value.format("hh ampm"), "01 odp.");
    EXPECT_EQ(value.format("c"), "29.02.2024 13:04:05");
    EXPECT_EQ(DateTime::encodeDate(2024, 2, 29).format("c h a/p"), "29.02.2024 12 a");
}

// The Czech names of every month (from 1 January 2016) and of every day (from Sunday, 3 January
// 2016), as the regional settings of Windows give them.
TEST(PatternNames, CzechMonthsAndDays)
{
    const char* const months[][2] = {{"led", "leden"}, {"úno", "únor"},      {"bře", "březen"},   {"dub", "duben"},
                                     {"kvě", "květen"}, {"čvn", "červen"},  {"čvc", "červenec"}, {"srp", "srpen"},
                                     {"zář", "září"},  {"říj", "říjen"},    {"lis", "listopad"}, {"pro", "prosinec"}};
    for (int m = 1; m <= 12; ++m)
        EXPECT_EQ(DateTime::encodeDate(2016, m, 1).format("mmm|MMMM yyyy"),
                  std::string(months[m - 1][0]) + "|" + months[m - 1][1] + " 2016");
    const char* const days[][2] = {{"ne", "neděle"}, {"po", "pondělí"}, {"út", "úterý"}, {"st", "středa"},
                                   {"čt", "čtvrtek"}, {"pá", "pátek"},  {"so", "sobota"}};
    for (int d = 0; d < 7; ++d)
        EXPECT_EQ(DateTime::encodeDate(2016, 1, 3 + d).format("ddd|dddd"),
                  std::string(days[d][0]) + "|" + days[d][1]);
}

struct ParseCase {
    const char* text;
    DateParts date;  // year 0: a time alone
    TimeParts time;
};

void PrintTo(const ParseCase& c, std::ostream* os)
{
    *os << '"' << c.text << '"';
}

class Parse : public testing::TestWithParam<ParseCase> {};

TEST_P(Parse, ReadsShortDateAndTime)
{
    const ParseCase& c = GetParam();
    const DateTime time = DateTime::encodeTime(c.time.hour, c.time.minute, c.time.second);
    const DateTime expected =
        c.date.year == 0 ? time : DateTime::combine(DateTime::encodeDate(c.date.year, c.date.month, c.date.day), time);
    EXPECT_EQ(DateTime::parse(c.text).value(), expected.value());
}

INSTANTIATE_TEST_SUITE_P(
    All, Parse,
    testing::Values(ParseCase{"9.5.2024", {2024, 5, 9}, {}}, ParseCase{"09.05.2024", {2024, 5, 9}, {}},
                    ParseCase{"29.2.2024", {2024, 2, 29}, {}}, ParseCase{"1.1.0001", {1, 1, 1}, {}},
                    ParseCase{"30.12.1899", {1899, 12, 30}, {}}, ParseCase{"29.12.1899 6:00", {1899, 12, 29}, {6, 0, 0}},
                    ParseCase{"9.5.2024 14:30", {2024, 5, 9}, {14, 30, 0}},
                    ParseCase{"9.5.2024 9:05:07", {2024, 5, 9}, {9, 5, 7}},
                    ParseCase{"31.12.9999 23:59:59", {9999, 12, 31}, {23, 59, 59}},
                    ParseCase{" 9.5.2024 ", {2024, 5, 9}, {}}, ParseCase{"9:05:07", {}, {9, 5, 7}},
                    ParseCase{"0:00", {}, {}}, ParseCase{"23:59", {}, {23, 59, 0}}));

class ParseInvalid : public testing::TestWithParam<const char*> {};

TEST_P(ParseInvalid, RaisesNamingText)
{
    EXPECT_EQ(errorText([&] { DateTime::parse(GetParam()); }), "'" + std::string(GetParam()) + "' není platné datum a čas");
}

INSTANTIATE_TEST_SUITE_P(All, ParseInvalid,
                         testing::Values("", "abc", "9.5.24", "9.5", "9.5.", "9/5/2024", "2024-05-09", "31.4.2024",
                                         "29.2.2023", "0.1.2024", "1.13.2024", "123.1.2024", "9.5.20245",
                                         "9.5.2024x", "9.5.2024 25:00", "9.5.2024 10",
                                         "9.5.2024 10:60", "9.5.2024 10:00:60", "9.5.2024 10:00:", "9.5.2024  10:00",
                                         "10", "10:", "-1:00", "1:2:3:4", "1,5"));

TEST(ParseSettings, UsesGivenSeparators)
{
    FormatSettings settings;
    settings.dateSeparator = '/';
    settings.timeSeparator = '.';
    EXPECT_EQ(DateTime::parse("9/5/2024 14.30", settings).value(),
              DateTime::combine(DateTime::encodeDate(2024, 5, 9), DateTime::encodeTime(14, 30, 0)).value());
    EXPECT_EQ(errorText([&] { DateTime::parse("9.5.2024", settings); }), "'9.5.2024' není platné datum a čas");
}

} // namespace
