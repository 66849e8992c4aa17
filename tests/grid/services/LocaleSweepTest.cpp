// Dates, times and numbers in every locale as a user's copy runs it: each
// locale the toolkit knows, C and POSIX, runs in a child process started
// with LC_ALL and LANG set to it and TZ to a zone whose clocks change
// (tests/support/LocaleChildren.h), nothing
// set by the test in between. In each, what the program writes is written
// again as users of the locale bring it (its own digits of every plane, its
// designators in another case, its minus sign), and the user's acts on it
// are checked by what the locale's reader gives:
// - a header click sorts a column of dates, of dates with times, of times
//   of day or of numbers in the order of their values, a second click in
//   the reverse order;
// - a filter ">value" shows exactly the rows whose value is greater;
// - the smart clipboard's series of two moments goes on by their step;
// - a text that reads as a time of day is that time, never a date.
// The faults users met are played each in its own locale beside them.

#include "grid/engine/ExGrid.h"
#include "grid/engine/ExGridDataSettings.h"
#include "grid/foundation/objects/ExObjLists.h"
#include "grid/foundation/objects/ExObjNavigation.h"
#include "platform/core/locale/DateTimeText.h"
#include "platform/core/locale/FormatSettings.h"
#include "platform/core/locale/NumberText.h"
#include "grid/foundation/util/ExUtilNumber.h"
#include "tests/support/DashesAndMinuses.h"
#include "tests/support/LocaleChildren.h"

#include <QtCore/QRandomGenerator>
#include <QtTest/QTest>
#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace {

// What a text of a column reads as, by the locale's one reader.
enum class MomentKind { Date, DateAndTime, Time };

std::optional<double> readMoment(MomentKind kind, const QString& text)
{
    TDateTime value = 0;
    if (kind == MomentKind::Time)
        return ParseLocaleTime(text, value) ? std::optional<double>(value) : std::nullopt;
    return ParseLocaleDateNotTime(text, value) ? std::optional<double>(value) : std::nullopt;
}

std::optional<double> readNumber(const QString& text)
{
    double value = 0;
    return platform::TryStrToLocaleFloat(text, FormatSettings(), value) ? std::optional<double>(value) : std::nullopt;
}

// The text with its digits "0".."9" in the locale's own script, as a user of
// the locale types or pastes them (beyond the basic plane too).
QString inLocaleDigits(const QString& text)
{
    const QList<uint> zero = QLocale::system().zeroDigit().toUcs4();
    if (zero.size() != 1 || zero[0] == U'0')
        return text;
    QString out;
    for (const QChar c : text) {
        if (c >= u'0' && c <= u'9') {
            const char32_t digit = char32_t(zero[0] + (c.unicode() - u'0'));
            out += QString::fromUcs4(&digit, 1);
        } else {
            out += c;
        }
    }
    return out;
}

// The locale's own digits as "0".."9".
QString inLocaleDigitsAsLatin(const QString& text)
{
    const QList<uint> zero = QLocale::system().zeroDigit().toUcs4();
    QString out;
    for (const uint code : text.toUcs4()) {
        const bool own = zero.size() == 1 && code >= zero[0] && code <= zero[0] + 9;
        out += own ? QString(QChar(u'0' + int(code - zero[0]))) : QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1);
    }
    return out;
}

// Days the clocks of the zones the children run in change (forward and
// back in Europe and New York, at midnight in Santiago, Cairo and Sao Paulo,
// by half an hour on Lord Howe, the day Apia skipped), in the hours they
// skip or repeat: a cell's moment is the calendar's and the wall clock's.
// The days of six changes of the child's own zone, spread over its years,
// and the days around them, join them.
const QList<QDate>& clockChangeDays()
{
    static const QList<QDate> days = [] {
        QList<QDate> out = {QDate(2024, 3, 31), QDate(2024, 10, 27), QDate(2024, 3, 10), QDate(2024, 11, 3),
                            QDate(2024, 9, 8),  QDate(2024, 4, 6),   QDate(2024, 4, 26), QDate(2018, 11, 4),
                            QDate(2024, 4, 7),  QDate(2024, 10, 6),  QDate(2011, 12, 30)};
        const QList<QDateTime> zone = testsupport::ClockChangeMoments();
        for (qsizetype i = 0, step = std::max<qsizetype>(1, zone.size() / 6); i < zone.size(); i += step)
            out << zone[i].date();
        return out;
    }();
    return days;
}

TDateTime moment(QRandomGenerator& random, MomentKind kind)
{
    TDateTime date = 0, time = 0;
    const bool changeDay = random.bounded(4) == 0;
    const QDate day = clockChangeDays()[random.bounded(int(clockChangeDays().size()))];
    if (changeDay)
        platform::TryEncodeDate(day.year(), day.month(), day.day(), date);
    else
        platform::TryEncodeDate(1900 + random.bounded(200), 1 + random.bounded(12), 1 + random.bounded(28), date);
    platform::TryEncodeTime(changeDay ? random.bounded(4) : random.bounded(24), random.bounded(60), random.bounded(60), 0, time);
    return kind == MomentKind::Time ? time : kind == MomentKind::Date ? date : date + time;
}

QString written(MomentKind kind, TDateTime value)
{
    if (kind == MomentKind::Time)
        return FormatDateTimeText(FormatSettings().LongTimeFormat, value);
    if (kind == MomentKind::Date)
        return FormatDateTimeText(platform::FullYearShortDateFormat(), value);
    // a time of day of midnight is written as the date alone
    return DateAndTimeText(value);
}

// A written text as a user of the locale may bring it: as written, in the
// locale's own digits, in upper case (a designator as the picker shows it,
// "AM" for "am"), with plain spaces for the locale's blanks (a designator
// typed "p. m." where es_US writes "p.\u00a0m."), and a date with marks of
// direction before its separators (as ar_EG writes it), with a blank after
// each separator or the date closed by one (as sk_SK and hu_HU write it).
QString asBrought(QRandomGenerator& random, MomentKind kind, const QString& text)
{
    const QChar separator = FormatSettings().DateSeparator;
    const bool date = kind != MomentKind::Time;
    QString out = text;
    switch (random.bounded(6)) {
    case 1: return inLocaleDigits(text);
    case 2: return text.toUpper();
    case 3:
        std::replace_if(out.begin(), out.end(), [](QChar c) { return c.category() == QChar::Separator_Space; }, QChar(u' '));
        return out;
    case 4: return date ? out.replace(separator, QString(QChar(0x200F)) + separator) : out;
    case 5: {
        if (!date)
            return out;
        // the date is the text up to its first blank
        const qsizetype end = out.indexOf(u' ') < 0 ? out.size() : out.indexOf(u' ');
        QString day = out.left(end);
        day = random.bounded(2) ? day.replace(separator, QString(separator) + u' ') : day + separator;
        return day + out.mid(end);
    }
    default: return text;
    }
}

// Where the locale writes dates and times with one separator, a text whose
// fields after the first have two digits each is a time of day, as every
// clock writes one; no other text is.
bool clockLike(const QString& text)
{
    const TFormatSettings fs = FormatSettings();
    if (fs.DateSeparator != fs.TimeSeparator)
        return false;
    const QStringList fields = text.split(fs.DateSeparator);
    return std::all_of(fields.begin() + 1, fields.end(), [](const QString& f) {
        return f.size() == 2 && f[0].isDigit() && f[1].isDigit();
    });
}

// A date written with two digits of its year, as the locale's short date
// may write it, where those digits can only mean its year (within the 50
// years before and 49 after the present) and the text is no clock's time;
// none otherwise.
std::optional<QString> twoDigitYear(TDateTime value)
{
    int year = 0, month = 0, day = 0;
    platform::DecodeDate(value, year, month, day);
    const int now = QDate::currentDate().year();
    if (year <= now - 50 || year >= now + 49)
        return std::nullopt;
    const QString text = FormatDateTimeText(platform::FullYearShortDateFormat().replace(QStringLiteral("yyyy"), QStringLiteral("yy")), value);
    return clockLike(text) ? std::nullopt : std::optional<QString>(text);
}

class ShownGrid {
public:
    explicit ShownGrid(const QStringList& texts)
    {
        window = std::make_unique<QWidget>();
        window->resize(600, 400);
        grid = new TExStringGrid(window.get());
        grid->setGeometry(0, 0, 600, 400);
        grid->SetColCount(3);
        grid->SetRowCount(int(texts.size()) + 1);
        grid->SetFixedRows(1);
        grid->SetFixedCols(1);
        grid->SetDefaultColWidth(180);
        grid->SetDefaultRowHeight(20);
        for (int r = 0; r < texts.size(); ++r) {
            grid->SetCells(0, r + 1, QString::number(r + 1));
            grid->SetCells(1, r + 1, texts[r]);
        }
        grid->SortSettings()->SetShow(true);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    void clickHeader()
    {
        const TRect R = grid->CellRect(1, 0);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2));
    }

    QStringList column()
    {
        QStringList texts;
        for (int r = 1; r < grid->RowCount(); ++r)
            texts << grid->Cells(1, r);
        return texts;
    }

    std::unique_ptr<QWidget> window;
    TExStringGrid* grid = nullptr;
};

std::string where(const QStringList& texts) { return texts.join(QStringLiteral(" | ")).toStdString(); }

// A header click orders the column by the values the reader gives, a
// second click the other way round.
void expectSortedByValue(const QStringList& texts, const std::function<std::optional<double>(const QString&)>& read)
{
    ShownGrid shown(texts);
    for (const bool ascending : {true, false}) {
        shown.clickHeader();
        const QStringList sorted = shown.column();
        std::vector<double> values;
        for (const QString& t : sorted) {
            const std::optional<double> v = read(t);
            ASSERT_TRUE(v) << "unread " << t.toStdString();
            values.push_back(*v);
        }
        const bool ordered = ascending ? std::is_sorted(values.begin(), values.end())
                                       : std::is_sorted(values.rbegin(), values.rend());
        EXPECT_TRUE(ordered) << (ascending ? "ascending: " : "descending: ") << where(sorted);
    }
}

// The filter ">operand" passes exactly the rows whose value is greater.
void expectFilterByValue(const QStringList& texts, const QString& operand, bool quoted,
                         const std::function<std::optional<double>(const QString&)>& read)
{
    TExStringGrid grid;
    grid.SetColCount(3);
    grid.SetRowCount(int(texts.size()) + 1);
    grid.SetFixedRows(1);
    grid.SetFixedCols(1);
    for (int r = 0; r < texts.size(); ++r)
        grid.SetCells(1, r + 1, texts[r]);
    TFilterData* data = grid.Filter()->Add();
    data->SetColumn(1);
    data->SetCondition(QStringLiteral(">") + (quoted ? u'"' + operand + u'"' : operand));
    const std::optional<double> bound = read(operand);
    ASSERT_TRUE(bound) << operand.toStdString();
    for (int r = 0; r < texts.size(); ++r) {
        const std::optional<double> v = read(texts[r]);
        ASSERT_TRUE(v) << texts[r].toStdString();
        EXPECT_EQ(grid.RowMatchesFilter(r + 1), *v > *bound)
            << "\">" << operand.toStdString() << "\" on " << texts[r].toStdString();
    }
}

// Two moments pasted by the smart clipboard over four cells go on by their
// step, each filled text reading as its moment.
void expectSeriesByValue(MomentKind kind, const QString& first, const QString& second)
{
    TExStringGrid grid;
    grid.SetFixedCols(0);
    grid.SetFixedRows(0);
    grid.SetColCount(2);
    grid.SetRowCount(4);
    grid.SetOptions(grid.Options() | goEditing);
    grid.SetCells(0, 0, first);
    grid.SetCells(0, 1, second);
    grid.Navigation()->SetAllowSmartClipboard(true);
    grid.SetSelection(TGridRect{0, 0, 0, 1});
    grid.CopySelectionToClipboard();
    grid.SetSelection(TGridRect{1, 0, 1, 3});
    grid.PasteSelectionFromClipboard();
    const std::optional<double> a = readMoment(kind, first);
    const std::optional<double> b = readMoment(kind, second);
    ASSERT_TRUE(a && b) << first.toStdString() << ", " << second.toStdString();
    for (int r = 0; r < 4; ++r) {
        const std::optional<double> v = readMoment(kind, grid.Cells(1, r));
        double want = *a + r * (*b - *a);
        if (kind == MomentKind::Time)
            want -= std::floor(want + 1e-9);
        ASSERT_TRUE(v) << "row " << r << " " << grid.Cells(1, r).toStdString();
        EXPECT_NEAR(*v, want, 1e-6) << "series " << first.toStdString() << ", " << second.toStdString() << " row " << r
                                    << " " << grid.Cells(1, r).toStdString();
    }
}

// The acts of one locale, drawn from a seed.
void playLocale(quint32 seed)
{
    QRandomGenerator random(seed);
    for (const MomentKind kind : {MomentKind::Date, MomentKind::DateAndTime, MomentKind::Time}) {
        QStringList texts;
        std::vector<double> values;
        while (texts.size() < 7) {
            const TDateTime v = moment(random, kind);
            if (std::find(values.begin(), values.end(), v) != values.end())
                continue;
            const std::optional<QString> shortYear = kind == MomentKind::Date ? twoDigitYear(v) : std::nullopt;
            const QString text = shortYear && random.bounded(3) == 0 ? *shortYear : asBrought(random, kind, written(kind, v));
            const std::optional<double> read = readMoment(kind, text);
            ASSERT_TRUE(read) << "written " << text.toStdString() << " reads as nothing";
            EXPECT_NEAR(*read, v, 1e-6) << text.toStdString();
            // a time of day is never a date, whatever its fields
            TDateTime date = 0;
            if (kind == MomentKind::Time) {
                EXPECT_FALSE(ParseLocaleDateNotTime(text, date)) << text.toStdString() << " read as a date";
            }
            values.push_back(v);
            texts << text;
        }
        const auto read = [kind](const QString& t) { return readMoment(kind, t); };
        expectSortedByValue(texts, read);
        // a date with its time holds blanks: a user quotes it
        const QString operand = texts[random.bounded(int(texts.size()))];
        expectFilterByValue(texts, operand, kind == MomentKind::DateAndTime, read);
        // a series of two moments a few days, hours or minutes apart
        const TDateTime first = values[size_t(random.bounded(int(values.size())))];
        const int steps = 1 + random.bounded(20);
        const TDateTime step = kind == MomentKind::Date ? steps : kind == MomentKind::Time ? steps / 1440.0 : steps / 24.0;
        TDateTime second = first + step;
        if (kind == MomentKind::Time)
            second -= std::floor(second);
        expectSeriesByValue(kind, asBrought(random, kind, written(kind, first)), asBrought(random, kind, written(kind, second)));
    }
    // numbers as the toolkit writes them in the locale (its groups, its
    // decimal sign, its minus), the minus also as U+2212, in full width (an
    // input method's) or small
    const QLocale user = QLocale::system();
    QStringList numbers;
    std::vector<double> values;
    while (numbers.size() < 7) {
        const double v = double(qint64(random.bounded(2000000000u)) - 1000000000) / 100.0;
        if (std::find(values.begin(), values.end(), v) != values.end())
            continue;
        QString text = random.bounded(2) ? user.toString(v, 'f', 2) : user.toString(qint64(std::trunc(v)));
        static const QChar minuses[] = {QChar(0x2212), QChar(0xFF0D), QChar(0xFE63)};
        if (random.bounded(3) == 0)
            text.replace(u'-', minuses[random.bounded(3)]);
        const std::optional<double> read = readNumber(text);
        ASSERT_TRUE(read) << "the toolkit's " << text.toStdString() << " reads as nothing";
        values.push_back(*read);
        numbers << text;
    }
    expectSortedByValue(numbers, readNumber);
    // a dash or minus of the whole class before a number the locale writes:
    // a minus makes it negative, any other makes it no number, to the sort's
    // and the filter's reader, the kind of a number and the sum's extraction
    {
        const std::vector<char32_t>& marks = testsupport::DashesAndMinuses();
        const char32_t mark = marks[size_t(random.bounded(int(marks.size())))];
        const bool minus = QStringLiteral("-\uFF0D\uFE63\u2212").contains(testsupport::CharText(mark));
        const QString text = testsupport::CharText(mark) + user.toString(qlonglong(1234));
        double shown = 0;
        const bool read = platform::TryStrToShownFloat(text, FormatSettings(), shown);
        EXPECT_EQ(read, minus) << text.toStdString();
        EXPECT_EQ(read ? shown : 0.0, minus ? -1234.0 : 0.0) << text.toStdString();
        EXPECT_EQ(DetectNumberKind(text) == nkNoNumber, !minus) << text.toStdString();
        EXPECT_EQ(ExtractNumericText(text).startsWith(u'-'), minus) << text.toStdString();
        EXPECT_EQ(ExtractNumericText(text).isEmpty(), !minus) << text.toStdString();
    }
    // the locale's group separator where it groups digits, and where it
    // does not: a text is never read as another number than it shows;
    // groups of two only where the locale writes them (hi_IN 12,34,567)
    const QString g = user.groupSeparator();
    const QStringList sevenDigits = inLocaleDigitsAsLatin(user.toString(qlonglong(1234567))).split(g);
    const bool twos = sevenDigits.size() == 3 && sevenDigits[1].size() == 2;
    const std::pair<QString, std::optional<double>> grouped[] = {
        {"1" + g + "5", std::nullopt},
        {"12" + g + "345", 12345},
        {"1" + g + "00" + g + "000", twos ? std::optional<double>(100000) : std::nullopt},
        {"-12" + g + "34" + g + "567", twos ? std::optional<double>(-1234567) : std::nullopt},
    };
    for (const auto& [text, value] : grouped)
        EXPECT_EQ(readNumber(text), value) << text.toStdString();
}

} // namespace

// The parent: every locale in a child of its own, with a fixed seed.
TEST(LocalesAsUsersRunThem, EveryLocaleOrdersComparesAndContinuesByItsReader)
{
    if (testsupport::IsLocaleChild())
        GTEST_SKIP();
    // a share of the locales per run, all with CONFIGURATOR_ALL_LOCALES=1;
    // each in one of the zones whose clocks change as every shape of change
    // does
    const auto jobs = testsupport::LocaleJobsInZones(testsupport::UserLocaleShare(16, 1), QStringLiteral("1"));
    ASSERT_GT(testsupport::UserLocaleNames().size(), 600);
    const auto failed = testsupport::RunLocaleChildren(jobs, QStringLiteral("LocaleChild.Sweep"));
    EXPECT_TRUE(failed.empty()) << failed.size() << " locales failed:" << testsupport::LocaleChildFailures(failed);
}

TEST(LocaleChild, Sweep)
{
    if (!testsupport::IsLocaleChild())
        GTEST_SKIP();
    const quint32 seed = testsupport::LocaleChildArgument().toUInt() * 2654435761u ^ qHash(QLocale::system().bcp47Name());
    SCOPED_TRACE(QLocale::system().bcp47Name().toStdString() + " seed " + std::to_string(seed));
    playLocale(seed);
}

// ---- the faults users met, each in its own locale ---------------------------------------------

namespace {

// A date as the toolkit writes it in ar_EG: Arabic-Indic digits, a
// right-to-left mark before each separator.
QString arDate(int day, int month, int year)
{
    return QLocale(QStringLiteral("ar_EG")).toString(QDate(year, month, day), QStringLiteral("d\u200f/M\u200f/yyyy"));
}

struct SortCase {
    const char* locale;
    QStringList texts;
    QStringList sorted;
};

// A header click sorted year-first dates, date-and-times and times as text,
// or times written with the date separator not at all.
const SortCase sortCases[] = {
    {"zh_CN", {"2024/3/7", "2024/10/1", "2024/3/10", "2024/1/20"}, {"2024/1/20", "2024/3/7", "2024/3/10", "2024/10/1"}},
    {"ja_JP", {"2024/03/07 9:05:00", "2024/03/07 0:30:00", "2024/03/07 13:45:30", "2024/03/07 10:00:00"},
     {"2024/03/07 0:30:00", "2024/03/07 9:05:00", "2024/03/07 10:00:00", "2024/03/07 13:45:30"}},
    {"ko_KR", {"\uc624\uc804 12:30:00", "\uc624\uc804 9:05:00", "\uc624\ud6c4 1:45:30", "\uc624\uc804 10:00:00"},
     {"\uc624\uc804 12:30:00", "\uc624\uc804 9:05:00", "\uc624\uc804 10:00:00", "\uc624\ud6c4 1:45:30"}},
    {"fi_FI", {"13.45.30", "9.05.00", "10.00.00", "0.30.00"}, {"0.30.00", "9.05.00", "10.00.00", "13.45.30"}},
    {"da_DK", {"13.45.30", "09.05.00", "10.00.00", "00.30.00"}, {"00.30.00", "09.05.00", "10.00.00", "13.45.30"}},
    {"en_CA", {"2024-03-07 9:05:00 p.m.", "2024-03-07 9:05:00 a.m.", "2024-03-07 12:30:00 a.m."},
     {"2024-03-07 12:30:00 a.m.", "2024-03-07 9:05:00 a.m.", "2024-03-07 9:05:00 p.m."}},
    // two-digit years where dates and times share ".": no clock writes a
    // minute with one digit
    {"fi_FI", {"1.1.24", "15.3.24", "2.1.24", "7.3.23"}, {"7.3.23", "1.1.24", "2.1.24", "15.3.24"}},
    // designators typed with an ordinary blank where the locale writes U+00A0
    {"es_US", {"9:05:00 p. m.", "9:05:00 a. m.", "12:30:00 a. m.", "1:45:30 p.\u00a0m."},
     {"12:30:00 a. m.", "9:05:00 a. m.", "1:45:30 p.\u00a0m.", "9:05:00 p. m."}},
    {"ca_ES", {"9:05:00 p. m.", "9:05:00 a. m.", "12:30:00 a. m."}, {"12:30:00 a. m.", "9:05:00 a. m.", "9:05:00 p. m."}},
    // the marks of direction the toolkit writes into ar_EG dates
    {"ar_EG", {arDate(7, 3, 2024), arDate(1, 10, 2024), arDate(10, 3, 2024), arDate(20, 1, 2024)},
     {arDate(20, 1, 2024), arDate(7, 3, 2024), arDate(10, 3, 2024), arDate(1, 10, 2024)}},
    {"ar_SA", {"7\u061c/3\u061c/2024", "1\u200e/10\u200e/2024", "10/3/2024"},
     {"7\u061c/3\u061c/2024", "10/3/2024", "1\u200e/10\u200e/2024"}},
    // the locale's own writing, its separators spaced and closing the date
    {"hu_HU", {"2024. 03. 07.", "2024. 10. 01.", "2024. 03. 10.", "2024. 01. 20."},
     {"2024. 01. 20.", "2024. 03. 07.", "2024. 03. 10.", "2024. 10. 01."}},
    {"sr_RS", {"7.3.2024.", "1.10.2024.", "10.3.2024.", "20.1.2024."}, {"20.1.2024.", "7.3.2024.", "10.3.2024.", "1.10.2024."}},
};

struct FilterCase {
    const char* locale;
    QString condition;
    QStringList texts;
    QList<bool> shown;
};

// A time of minutes 01 to 12 read as a date; a designator of two words cut
// at its blank.
const FilterCase filterCases[] = {
    {"fi_FI", ">10.30.00", {"13.45.30", "9.05.00", "10.00.00", "0.30.00"}, {true, false, false, false}},
    {"sq_AL", ">12:15:00 e pasdites", {"12:30:00 e paradites", "1:45:30 e pasdites", "12:30:00 e pasdites"}, {false, true, true}},
    {"pt_MO", ">9:05:00 da manh\u00e3", {"9:30:00 da tarde", "9:00:00 da manh\u00e3", "10:00:00 da manh\u00e3"}, {true, false, true}},
    {"fi_FI", ">1.1.24", {"2.1.24", "7.3.23", "15.3.24"}, {true, false, true}},
    {"es_US", ">9:05:00 a. m.", {"9:30:00 p. m.", "9:00:00 a. m.", "10:00:00 a.\u00a0m."}, {true, false, true}},
    {"ar_EG", ">" + arDate(7, 3, 2024), {arDate(1, 10, 2024), arDate(20, 1, 2024), "10/3/2024"}, {true, false, true}},
    {"hu_HU", ">2024. 03. 07.", {"2024. 10. 01.", "2024. 01. 20.", "2024.03.10"}, {true, false, true}},
};

struct SeriesCase {
    const char* locale;
    QString first;
    QString second;
    QStringList filled;
};

const SeriesCase seriesCases[] = {
    {"fi_FI", "9.05.00", "9.10.00", {"9.05.00", "9.10.00", "9.15.00", "9.20.00"}},
    {"da_DK", "09.05.00", "09.10.00", {"09.05.00", "09.10.00", "09.15.00", "09.20.00"}},
    {"fr_CH", "09.05.00", "09.10.00", {"09.05.00", "09.10.00", "09.15.00", "09.20.00"}},
    {"fi_FI", "1.1.24", "2.1.24", {"1.1.2024", "2.1.2024", "3.1.2024", "4.1.2024"}},
    {"es_US", "9:05:00 a. m.", "9:10:00 a. m.",
     {"9:05:00 a.\u00a0m.", "9:10:00 a.\u00a0m.", "9:15:00 a.\u00a0m.", "9:20:00 a.\u00a0m."}},
    {"ar_EG", arDate(7, 3, 2024), arDate(8, 3, 2024), {"7/3/2024", "8/3/2024", "9/3/2024", "10/3/2024"}},
    {"sr_RS", "7.3.2024.", "8.3.2024.", {"7.3.2024", "8.3.2024", "9.3.2024", "10.3.2024"}},
};

struct NumberCase {
    const char* locale;
    QString text;
    std::optional<double> value;
};

// One text, one number: the locale's own writing reads as the number it
// shows; a thousands separator that groups nothing makes no number.
const NumberCase numberCases[] = {
    {"es_ES", "1234.568", 1234568},
    {"es_ES", "1234.567,25", 1234567.25},
    {"es_ES", "12,5", 12.5},
    {"de_DE", "1.5", std::nullopt},
    {"de_DE", "0.125", std::nullopt},
    {"de_DE", "1.234,5", 1234.5},
    {"en_US", "1,5", std::nullopt},
    {"fr_FR", "1234.5", 1234.5},
    {"sv_SE", "\u22121\u00a0234,5", -1234.5},
    {"fa_IR", "\u200e\u2212\u06f1\u06f2", -12},
    {"ff_Adlm_SN", QString::fromUtf8("-\xF0\x9E\xA5\x91\xF0\x9E\xA5\x92\xF0\x9E\xA5\x93\xF0\x9E\xA5\x94.\xF0\x9E\xA5\x95"), -1234.5},
    {"ccp_BD", QString::fromUtf8("\xF0\x91\x84\xB7\xF0\x91\x84\xB8"), 12},
    // groups of two only where the locale writes them
    {"en_US", "1,00,000", std::nullopt},
    {"en_IN", "1,00,000", 100000},
    {"de_DE", "12.34.567", std::nullopt},
};

struct GroupCalcCase {
    const char* locale;
    double sum;
    double average;
};

// The quantities 10.5, 1,000 and 60 of one group, summed and averaged by
// the group's header as the locale reads them: a text the locale reads as
// no number ("10.5" where the point groups thousands) adds nothing and
// still counts as a row of the average; "1,000" is one where the comma is
// the decimal sign. Never the digits a text starts with (10, 105).
const QStringList groupQuantities{"10.5", "1,000", "60"};
const GroupCalcCase groupCalcCases[] = {
    {"en_US", 1070.5, 1070.5 / 3},
    {"C", 1070.5, 1070.5 / 3},
    {"de_DE", 61, 61.0 / 3},
    {"fr_FR", 71.5, 71.5 / 3},
};

// The header's aggregate of the group, read back by the locale's reader.
std::optional<double> groupAggregate(bool average)
{
    TExStringGrid grid;
    grid.SetColCount(4);
    grid.SetRowCount(1 + int(groupQuantities.size()));
    grid.SetFixedRows(1);
    grid.SetFixedCols(0);
    for (int r = 0; r < groupQuantities.size(); ++r) {
        grid.SetCells(0, r + 1, QStringLiteral("#%1").arg(r + 1));
        grid.SetCells(1, r + 1, QStringLiteral("A"));
        grid.SetCells(3, r + 1, groupQuantities[r]);
    }
    grid.Group(1);
    // id, the header texts' column, qty
    if (average)
        grid.GroupAvg(2);
    else
        grid.GroupSum(2);
    return readNumber(grid.Cells(2, grid.FixedRows()));
}

// RemoveDuplicates without case pairs the letters as the user's locale
// does: in Turkish "İ" is the capital of "i" and "I" that of "ı".
struct DuplicatesCase {
    const char* locale;
    QStringList texts;
    QStringList kept;
};
const DuplicatesCase duplicatesCases[] = {
    {"tr_TR", {"i", "I", "İ", "ı"}, {"i", "I"}},
    {"en_US", {"i", "I", "x"}, {"i", "x"}},
};

} // namespace

TEST(LocalesAsUsersRunThem, TheFaultsUsersMetGiveTheDecidedResults)
{
    if (testsupport::IsLocaleChild())
        GTEST_SKIP();
    std::vector<testsupport::LocaleChildJob> jobs;
    for (size_t i = 0; i < std::size(sortCases); ++i)
        jobs.push_back({QString::fromLatin1(sortCases[i].locale), QStringLiteral("sort %1").arg(i)});
    for (size_t i = 0; i < std::size(filterCases); ++i)
        jobs.push_back({QString::fromLatin1(filterCases[i].locale), QStringLiteral("filter %1").arg(i)});
    for (size_t i = 0; i < std::size(seriesCases); ++i)
        jobs.push_back({QString::fromLatin1(seriesCases[i].locale), QStringLiteral("series %1").arg(i)});
    for (size_t i = 0; i < std::size(numberCases); ++i)
        jobs.push_back({QString::fromLatin1(numberCases[i].locale), QStringLiteral("number %1").arg(i)});
    for (size_t i = 0; i < std::size(groupCalcCases); ++i)
        jobs.push_back({QString::fromLatin1(groupCalcCases[i].locale), QStringLiteral("group %1").arg(i)});
    for (size_t i = 0; i < std::size(duplicatesCases); ++i)
        jobs.push_back({QString::fromLatin1(duplicatesCases[i].locale), QStringLiteral("duplicates %1").arg(i)});
    const auto failed = testsupport::RunLocaleChildren(jobs, QStringLiteral("LocaleChild.Fault"));
    EXPECT_TRUE(failed.empty()) << failed.size() << " cases failed:" << testsupport::LocaleChildFailures(failed);
}

TEST(LocaleChild, Fault)
{
    if (!testsupport::IsLocaleChild())
        GTEST_SKIP();
    const QStringList which = testsupport::LocaleChildArgument().split(u' ');
    ASSERT_EQ(which.size(), 2);
    const size_t i = which[1].toUInt();
    if (which[0] == u"sort") {
        ShownGrid shown(sortCases[i].texts);
        shown.clickHeader();
        EXPECT_EQ(shown.column(), sortCases[i].sorted) << sortCases[i].locale;
    } else if (which[0] == u"filter") {
        const FilterCase& c = filterCases[i];
        TExStringGrid grid;
        grid.SetColCount(2);
        grid.SetRowCount(int(c.texts.size()) + 1);
        grid.SetFixedRows(1);
        for (int r = 0; r < c.texts.size(); ++r)
            grid.SetCells(1, r + 1, c.texts[r]);
        TFilterData* data = grid.Filter()->Add();
        data->SetColumn(1);
        data->SetCondition(c.condition);
        for (int r = 0; r < c.texts.size(); ++r)
            EXPECT_EQ(grid.RowMatchesFilter(r + 1), c.shown[r]) << c.locale << " " << c.condition.toStdString() << " on "
                                                               << c.texts[r].toStdString();
    } else if (which[0] == u"series") {
        const SeriesCase& c = seriesCases[i];
        TExStringGrid grid;
        grid.SetFixedCols(0);
        grid.SetFixedRows(0);
        grid.SetColCount(2);
        grid.SetRowCount(4);
        grid.SetOptions(grid.Options() | goEditing);
        grid.SetCells(0, 0, c.first);
        grid.SetCells(0, 1, c.second);
        grid.Navigation()->SetAllowSmartClipboard(true);
        grid.SetSelection(TGridRect{0, 0, 0, 1});
        grid.CopySelectionToClipboard();
        grid.SetSelection(TGridRect{1, 0, 1, 3});
        grid.PasteSelectionFromClipboard();
        QStringList filled;
        for (int r = 0; r < 4; ++r)
            filled << grid.Cells(1, r);
        EXPECT_EQ(filled, c.filled) << c.locale;
    } else if (which[0] == u"group") {
        const GroupCalcCase& c = groupCalcCases[i];
        for (const bool average : {false, true}) {
            const std::optional<double> shown = groupAggregate(average);
            ASSERT_TRUE(shown.has_value()) << c.locale << (average ? " GroupAvg" : " GroupSum");
            EXPECT_NEAR(*shown, average ? c.average : c.sum, 0.005) << c.locale << (average ? " GroupAvg" : " GroupSum");
        }
    } else if (which[0] == u"duplicates") {
        const DuplicatesCase& c = duplicatesCases[i];
        TExStringGrid grid;
        grid.SetFixedCols(0);
        grid.SetFixedRows(0);
        grid.SetColCount(1);
        grid.SetRowCount(int(c.texts.size()));
        for (int r = 0; r < c.texts.size(); ++r)
            grid.SetCells(0, r, c.texts[r]);
        grid.RemoveDuplicates(0, false);
        QStringList kept;
        for (int r = 0; r < grid.RowCount(); ++r)
            kept << grid.Cells(0, r);
        EXPECT_EQ(kept, c.kept) << c.locale;
    } else {
        const NumberCase& c = numberCases[i];
        EXPECT_EQ(readNumber(c.text), c.value) << c.locale << " " << c.text.toStdString();
    }
}
