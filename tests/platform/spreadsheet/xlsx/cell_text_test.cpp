/*
 * Checks with tables of worked values how a numeric cell turns into text. Plain numbers go through
 * numberToText and date serials through serialToIsoDate, while isDateFormat tells date formats
 * from number formats. The cases share no state, and each loop streams the input or the expected
 * text into its message, so a failing row names itself.
 */
#include "platform/spreadsheet/cell_text.h"

#include <gtest/gtest.h>

namespace quorvel::spreadsheet {
namespace {

TEST(CellText, NumbersReadAsExcelsVariantConversionGivesThem)
{
    // At most 15 significant digits survive: 0.1 + 0.2 is stored as 0.30000000000000004 and reads
    // "0.3", and the 16 digits of 1234567890123456 round to 1.23456789012346E+15.
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {13800138000.0, "13800138000"},
        {1.5, "1.5"},
        {0.1 + 0.2, "0.3"},
        {1e20, "1E+20"},
        {1.5e-7, "1.5E-07"},
        {-42.0, "-42"},
        {-0.0, "0"},
        {0.0001, "0.0001"},
        {123456789012345.0, "123456789012345"},
        {1234567890123456.0, "1.23456789012346E+15"},
        {1e100, "1E+100"},
        {2.0 / 3.0, "0.666666666666667"},
        {86.5e-12, "8.65E-11"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(numberToText(c.value).toStdString(), c.text) << c.text;
    EXPECT_EQ(numberToText(std::numeric_limits<double>::infinity()), QStringLiteral("#NUM!"));
    EXPECT_EQ(numberToText(std::numeric_limits<double>::quiet_NaN()), QStringLiteral("#NUM!"));
}

TEST(CellText, SerialsBecomeIsoDatesInBothDateSystems)
{
    // Serial 60 is the 29 February 1900 that Excel counts although the calendar lacks it. Times
    // round to whole seconds: .99998 of a day is 86398.27 s, so 23:59:58, while .9999999 rounds up
    // to midnight of the next day. Serials outside the range come back as plain numbers.
    const struct {
        double serial;
        bool date1904;
        const char* text;
    } cases[] = {
        {1, false, "1900-01-01"},
        {59, false, "1900-02-28"},
        {60, false, "1900-02-29"},
        {61, false, "1900-03-01"},
        {45292, false, "2024-01-01"},
        {45292.5, false, "2024-01-01 12:00:00"},
        {45292.99998, false, "2024-01-01 23:59:58"},
        {45292.9999999, false, "2024-01-02"},
        {0.75, false, "18:00:00"},
        {2958465, false, "9999-12-31"},
        {0, true, "1904-01-01"},
        {43830, true, "2024-01-01"},
        {1.25, true, "1904-01-02 06:00:00"},
        {-1, false, "-1"},
        {2958466, false, "2958466"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(serialToIsoDate(c.serial, c.date1904).toStdString(), c.text) << c.serial;
}

TEST(CellText, DateFormatsAreToldFromNumberFormats)
{
    for (int id : {14, 15, 17, 18, 22, 31, 45, 47, 57})
        EXPECT_TRUE(isDateFormat(id, {})) << id;
    for (int id : {0, 1, 2, 10, 11, 12, 37, 44, 48, 49, 164})
        EXPECT_FALSE(isDateFormat(id, {})) << id;
    // Quoted, escaped and colour parts do not count, so the d in "days" or \d makes no date, but
    // [h] does.
    const struct {
        const char* code;
        bool date;
    } cases[] = {
        {"yyyy-mm-dd", true},
        {"d/m/yy h:mm", true},
        {"[h]:mm:ss", true},
        {"[$-804]yyyy\"年\"m\"月\"", true},
        {"General", false},
        {"@", false},
        {"0.00E+00", false},
        {"#,##0_);[Red](#,##0)", false},
        {"0 \"days\"", false},
        {"0\\d", false},
        {"_-* #,##0_-;-* #,##0_-", false},
        {"[Red]0.00", false},
        {"[>=100]0;0.0", false},
        {"00000000000", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isDateFormat(164, QString::fromUtf8(c.code)), c.date) << c.code;
    EXPECT_FALSE(isDateFormat(14, QStringLiteral("0.00"))); // a code of its own wins over the id
}

} // namespace
} // namespace quorvel::spreadsheet
