/*
 * Checks the reader that finds one integer by name in the XSETTINGS bytes a desktop publishes.
 * Lists of settings are turned into bytes and read back for the double-click time, then the bytes
 * are damaged in one place at a time to show that a broken layout yields no value. The last test
 * asks for the live value where there is no X display.
 */
#include "platform/ui/window/presses/XSettings.h"

#include "tests/support/XSettingsData.h"

#include <QtGui/QGuiApplication>

#include <gtest/gtest.h>

#include <optional>

namespace {

using testsupport::XSetting;
using testsupport::XSettingColor;
using testsupport::XSettingsData;

// What a desktop publishes beside the interval: texts of every padding,
// a colour, other integers.
std::vector<XSetting> Desktop(int32_t doubleClickMs)
{
    // The sought setting stands sixth of seven, so each earlier one must be stepped over by its
    // exact padded size: "Adwaita" takes 8 bytes, "abcd" 4 and the empty text none.
    return {{"Net/ThemeName", QByteArray("Adwaita")},
            {"Gtk/IMModule", QByteArray()},
            {"Net/IconThemeName", QByteArray("abcd")},
            {"Gtk/ColorScheme", XSettingColor{0x1000, 0x2000, 0x3000}},
            {"Net/DoubleClickDistance", int32_t(5)},
            {"Net/DoubleClickTime", doubleClickMs},
            {"Xft/DPI", int32_t(98304)}};
}

TEST(XSettings, TheIntegerOfItsNameInEitherByteOrder)
{
    // An absent or wrongly typed setting gives nullopt, not 0, and the text "1500" is not
    // converted. Extra bytes past the last setting are accepted.
    const struct {
        const char* what;
        QByteArray data;
        std::optional<int> expected;
    } cases[] = {
        {"least significant byte first", XSettingsData(false).Bytes(Desktop(1500)), 1500},
        {"most significant byte first", XSettingsData(true).Bytes(Desktop(1500)), 1500},
        {"a negative value", XSettingsData(true).Bytes(Desktop(-250)), -250},
        {"alone", XSettingsData().Bytes({{"Net/DoubleClickTime", int32_t(320)}}), 320},
        {"the first of two", XSettingsData().Bytes({{"Net/DoubleClickTime", int32_t(320)}, {"Net/DoubleClickTime", int32_t(900)}}), 320},
        {"bytes after the last setting", XSettingsData().Bytes(Desktop(700)) + QByteArray(8, '\x7f'), 700},
        {"not published", XSettingsData().Bytes({{"Net/ThemeName", QByteArray("Adwaita")}}), std::nullopt},
        {"a text of that name", XSettingsData().Bytes({{"Net/DoubleClickTime", QByteArray("1500")}}), std::nullopt},
        {"a colour of that name", XSettingsData().Bytes({{"Net/DoubleClickTime", XSettingColor{}}}), std::nullopt},
        {"only a longer name", XSettingsData().Bytes({{"Net/DoubleClickTimeout", int32_t(1500)}}), std::nullopt},
        {"only a shorter name", XSettingsData().Bytes({{"Net/DoubleClick", int32_t(1500)}}), std::nullopt},
        {"no settings", XSettingsData().Bytes({}), std::nullopt},
        {"no data", QByteArray(), std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::XSettingsInteger(c.data, "Net/DoubleClickTime"), c.expected) << c.what;
}

// Data that breaks the layout anywhere gives nothing, even where the
// setting itself could be read.
TEST(XSettings, DataOutOfLayoutGivesNothing)
{
    const QByteArray whole = XSettingsData().Bytes(Desktop(1500));
    // The last setting, Xft/DPI, takes 20 bytes: 4 for type and name length, 8 for the padded
    // name, 4 for the serial and 4 for the value. Cuts inside it leave the sought integer whole
    // and must still give nothing.
    for (qsizetype size = 0; size < whole.size(); ++size)
        EXPECT_EQ(platform::XSettingsInteger(whole.first(size), "Net/DoubleClickTime"), std::nullopt) << "cut to " << size << " bytes";

    QByteArray otherOrder = whole;
    otherOrder[0] = 'l'; // the letter the X connection's own byte order uses
    EXPECT_EQ(platform::XSettingsInteger(otherOrder, "Net/DoubleClickTime"), std::nullopt) << "unknown byte order";

    QByteArray moreCounted = whole;
    moreCounted[8] = char(moreCounted[8] + 1);
    EXPECT_EQ(platform::XSettingsInteger(moreCounted, "Net/DoubleClickTime"), std::nullopt) << "a setting more counted than held";

    QByteArray hugeCount = whole;
    // With all four bytes of the count filled, it reads 4294967295 in either byte order.
    for (int i = 8; i < 12; ++i)
        hugeCount[i] = '\xff';
    EXPECT_EQ(platform::XSettingsInteger(hugeCount, "Net/DoubleClickTime"), std::nullopt) << "a count past every size";

    QByteArray unknownType = whole;
    unknownType[12] = 3; // the first setting, of a type no manager writes
    EXPECT_EQ(platform::XSettingsInteger(unknownType, "Net/DoubleClickTime"), std::nullopt) << "unknown type";

    QByteArray longText = whole;
    // This is offset 39: 12 bytes of header, 4 for type and name length, 16 for the padded
    // 13-letter name, 4 for the serial, then the fourth byte of the length.
    longText[12 + 4 + 16 + 4 + 3] = '\x40'; // the first text's length, past the data
    EXPECT_EQ(platform::XSettingsInteger(longText, "Net/DoubleClickTime"), std::nullopt) << "a text longer than the data";
}

// Without an X display there is no settings manager: the toolkit's interval
// stays.
TEST(XSettings, NoDesktopSettingsOffTheXDisplay)
{
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        GTEST_SKIP() << "runs off the X display";
    EXPECT_EQ(platform::DesktopDoubleClickTime(), std::nullopt);
}

} // namespace
