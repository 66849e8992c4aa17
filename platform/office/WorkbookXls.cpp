/*
 * Turns an .xls file into a Workbook through freexl, giving either the whole book or a file error.
 * ReadXls opens the file in an XlsHandle, then selects each worksheet in turn, asks for its size
 * and takes its cells one by one. cellValue maps a cell to an OleVariant and hands date and time
 * texts to dateValue. Cells without a value are not stored, so a sheet holds just the filled ones.
 */
#include "platform/office/FileError.h"
#include "platform/office/OleValueText.h"
#include "platform/office/Workbook.h"

#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QFile>

#include <freexl.h>

namespace platform::office {

namespace {

// The limits of the .xls format.
constexpr unsigned maxXlsRows = 65536;
constexpr unsigned maxXlsCols = 256;

// Owns the freexl handle for one read: the destructor closes it on a normal return and when an
// error is thrown halfway. It cannot be copied, since two owners would close one handle twice.
class XlsHandle {
public:
    explicit XlsHandle(const QString& Path)
    {
        const int rc = freexl_open(QFile::encodeName(Path).constData(), &handle_);
        if (rc != FREEXL_OK) {
            handle_ = nullptr;
            ThrowFileError(Path, QStringLiteral("not a readable .xls workbook (error %1)").arg(rc));
        }
    }
    ~XlsHandle()
    {
        if (handle_)
            freexl_close(handle_);
    }
    XlsHandle(const XlsHandle&) = delete;
    XlsHandle& operator=(const XlsHandle&) = delete;
    const void* get() const { return handle_; }

private:
    const void* handle_ = nullptr;
};

// "YYYY-MM-DD", "YYYY-MM-DD HH:MM:SS" or "HH:MM:SS" as a date serial.
OleVariant dateValue(const char* Text)
{
    const QString t = QString::fromUtf8(Text);
    const QDateTime at = QDateTime::fromString(t, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (at.isValid())
        return OleVariant::Date(DateSerial(at.date().year(), at.date().month(), at.date().day(), at.time().hour(),
                                           at.time().minute(), at.time().second()));
    const QDate day = QDate::fromString(t, QStringLiteral("yyyy-MM-dd"));
    if (day.isValid())
        return OleVariant::Date(DateSerial(day.year(), day.month(), day.day()));
    // A time alone is a fraction of a day: 06:00:00 is 21600000 of 86400000 ms, so 0.25.
    const QTime time = QTime::fromString(t, QStringLiteral("HH:mm:ss"));
    if (time.isValid())
        return OleVariant::Date((time.msecsSinceStartOfDay()) / 86400000.0);
    // Text in none of the three forms is kept as text.
    return OleVariant(t);
}

// A null text or a type not named here gives an empty variant, which ReadXls leaves out.
OleVariant cellValue(const FreeXL_CellValue& v)
{
    switch (v.type) {
    case FREEXL_CELL_INT: return OleVariant(v.value.int_value);
    case FREEXL_CELL_DOUBLE: return OleVariant(v.value.double_value);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT: return v.value.text_value ? OleVariant(QString::fromUtf8(v.value.text_value)) : OleVariant();
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME: return v.value.text_value ? dateValue(v.value.text_value) : OleVariant();
    default: return OleVariant();
    }
}

} // namespace

Workbook ReadXls(const QString& Path)
{
    const XlsHandle xls(Path);
    unsigned count = 0;
    if (freexl_get_info(xls.get(), FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK || count == 0)
        ThrowFileError(Path, QStringLiteral("the workbook has no worksheet"));
    Workbook book;
    book.ReadOnlyFormat = true;
    // The index is passed on as an unsigned short: without the bound, 65536 would wrap to 0 and
    // read the first sheet again.
    for (unsigned s = 0; s < count && s <= 0xFFFF; ++s) {
        WorkSheet sheet;
        const char* name = nullptr;
        // The size and cell calls below name no sheet but work on the selected one, so selecting
        // comes first.
        if (freexl_get_worksheet_name(xls.get(), (unsigned short)s, &name) != FREEXL_OK ||
            freexl_select_active_worksheet(xls.get(), (unsigned short)s) != FREEXL_OK)
            ThrowFileError(Path, QStringLiteral("worksheet %1 cannot be read").arg(s + 1));
        sheet.Name = name ? QString::fromUtf8(name) : QString();
        unsigned rows = 0;
        unsigned short cols = 0;
        if (freexl_worksheet_dimensions(xls.get(), &rows, &cols) != FREEXL_OK || rows > maxXlsRows || cols > maxXlsCols)
            ThrowFileError(Path, QStringLiteral("worksheet %1 has a broken size").arg(sheet.Name));
        for (unsigned r = 0; r < rows; ++r)
            for (unsigned short c = 0; c < cols; ++c) {
                FreeXL_CellValue v;
                if (freexl_get_cell_value(xls.get(), r, c, &v) != FREEXL_OK)
                    ThrowFileError(Path, QStringLiteral("a cell of worksheet %1 cannot be read").arg(sheet.Name));
                const OleVariant value = cellValue(v);
                // freexl counts from 0 and the sheet's keys from 1: row 0, column 0 is stored
                // under {1, 1}.
                if (!value.IsEmpty())
                    sheet.Cells[{int(r) + 1, int(c) + 1}] = value;
            }
        book.Sheets.push_back(std::move(sheet));
    }
    return book;
}

} // namespace platform::office
