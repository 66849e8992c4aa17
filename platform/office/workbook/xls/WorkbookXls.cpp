// .xls workbooks: the BIFF8 (Excel 97 and later) or BIFF5 (Excel 5 and 95)
// records of the workbook stream. The globals give the sheets, the shared
// strings, the date system and the cell formats that make a number a date;
// each worksheet's substream gives its cells, formulas by their last result.

#include "platform/core/text/CodePages.h"
#include "platform/office/workbook/xls/BiffRecords.h"
#include "platform/office/workbook/xls/CompoundFile.h"
#include "platform/office/FileError.h"
#include "platform/office/workbook/records/SheetValues.h"
#include "platform/office/workbook/Workbook.h"

#include <gsf/gsf-msole-utils.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>

namespace platform::office {

namespace {

namespace rec {
constexpr uint16_t Formula = 0x0006;
constexpr uint16_t Eof = 0x000A;
constexpr uint16_t Selection = 0x001D;
constexpr uint16_t DateMode = 0x0022;
constexpr uint16_t FilePass = 0x002F;
constexpr uint16_t Window1 = 0x003D;
constexpr uint16_t Pane = 0x0041;
constexpr uint16_t CodePage = 0x0042;
constexpr uint16_t BoundSheet = 0x0085;
constexpr uint16_t MulRk = 0x00BD;
constexpr uint16_t RString = 0x00D6;
constexpr uint16_t Xf = 0x00E0;
constexpr uint16_t MergedCells = 0x00E5;
constexpr uint16_t Sst = 0x00FC;
constexpr uint16_t LabelSst = 0x00FD;
constexpr uint16_t Number = 0x0203;
constexpr uint16_t Label = 0x0204;
constexpr uint16_t BoolErr = 0x0205;
constexpr uint16_t String = 0x0207;
constexpr uint16_t Rk = 0x027E;
constexpr uint16_t Format = 0x041E;
constexpr uint16_t Bof = 0x0809;
} // namespace rec

constexpr uint16_t bofGlobals = 0x0005;
constexpr uint16_t bofWorksheet = 0x0010;
constexpr int xlsColumns = 256;
// The top-left pane, the only one of a sheet without split or frozen panes.
constexpr int topLeftPane = 3;

// 8-bit texts of a BIFF5 workbook in the code page its CODEPAGE record names.
class CodePageText {
public:
    CodePageText() = default;
    CodePageText(const CodePageText&) = delete;
    CodePageText& operator=(const CodePageText&) = delete;
    ~CodePageText() { close(); }

    // A workbook may name its code page more than once: the last one holds.
    void SetCodePage(int CodePage)
    {
        close();
        // 1252 in its two spellings, ASCII, and UTF-16 (which leaves no 8-bit text).
        if (CodePage == 1252 || CodePage == 0x8001 || CodePage == 367 || CodePage == 1200)
            return;
        iconv_ = gsf_msole_iconv_open_for_import(CodePage == 0x8000 ? 10000 : CodePage);
    }

    QString operator()(const QByteArray& Bytes) const
    {
        if (iconv_ != reinterpret_cast<GIConv>(-1)) {
            gsize written = 0;
            gchar* utf8 = g_convert_with_iconv(Bytes.constData(), Bytes.size(), iconv_, nullptr, &written, nullptr);
            if (utf8) {
                const QString text = QString::fromUtf8(utf8, qsizetype(written));
                g_free(utf8);
                return text;
            }
        }
        return StringFromAnsi(Bytes);
    }

private:
    void close()
    {
        if (iconv_ != reinterpret_cast<GIConv>(-1))
            g_iconv_close(iconv_);
        iconv_ = reinterpret_cast<GIConv>(-1);
    }

    GIConv iconv_ = reinterpret_cast<GIConv>(-1);
};

struct SheetEntry {
    QString Name;
    qsizetype Offset = 0;
    bool IsWorksheet = false;
};

struct Globals {
    bool biff8 = true;
    bool date1904 = false;
    int activeTab = 0;
    std::vector<SheetEntry> sheets;
    std::vector<QString> strings;
    std::map<int, QString> formats;
    std::vector<int> xfFormats;
    std::vector<CellFormat> xfShows;
    CodePageText bytes;
};

QString byteText(const Globals& G, BiffCursor& C, bool Wide)
{
    return G.biff8 ? C.Biff8String(Wide) : C.Biff5String(Wide, [&G](const QByteArray& B) { return G.bytes(B); });
}

void readSst(const BiffRecord& R, Globals& G)
{
    BiffCursor c(R);
    c.Skip(4);
    const uint32_t unique = c.U32();
    for (uint32_t i = 0; i < unique && !c.AtEnd(); ++i) {
        const uint16_t count = c.U16();
        G.strings.push_back(c.Biff8Chars(count, true));
    }
}

void readGlobalRecord(const BiffRecord& R, Globals& G)
{
    BiffCursor c(R);
    switch (R.Type) {
    case rec::FilePass: throw BiffFault{QStringLiteral("the workbook is protected by a password")};
    case rec::CodePage: G.bytes.SetCodePage(c.U16()); break;
    case rec::DateMode: G.date1904 = c.U16() == 1; break;
    case rec::Window1:
        c.Skip(10);
        G.activeTab = c.U16();
        break;
    case rec::Format: {
        const int id = c.U16();
        G.formats[id] = byteText(G, c, G.biff8);
        break;
    }
    case rec::Xf:
        c.Skip(2);
        G.xfFormats.push_back(c.U16());
        break;
    case rec::BoundSheet: {
        SheetEntry s;
        s.Offset = qsizetype(c.U32());
        c.Skip(1);
        s.IsWorksheet = c.U8() == 0;
        s.Name = byteText(G, c, false);
        G.sheets.push_back(std::move(s));
        break;
    }
    case rec::Sst:
        if (G.biff8)
            readSst(R, G);
        break;
    default: break;
    }
}

// The BOF record at the stream's position: its substream type. BIFF5 and
// BIFF8 are read; the workbook's first BOF says which of them it is.
uint16_t readBof(BiffStream& S, BiffRecord& R, Globals& G, bool First)
{
    if (!S.Next(R) || R.Type != rec::Bof)
        throw BiffFault{QStringLiteral("a substream does not start with its BOF record")};
    BiffCursor c(R);
    const uint16_t version = c.U16();
    const uint16_t type = c.U16();
    if (First) {
        if (version != 0x0600 && version != 0x0500)
            throw BiffFault{QStringLiteral("only BIFF5 and BIFF8 workbooks can be read")};
        G.biff8 = version == 0x0600;
    }
    return type;
}

void readGlobals(BiffStream& S, Globals& g)
{
    BiffRecord r;
    if (readBof(S, r, g, true) != bofGlobals)
        throw BiffFault{QStringLiteral("the workbook stream starts with no workbook globals")};
    while (S.Next(r) && r.Type != rec::Eof)
        readGlobalRecord(r, g);
    for (const int id : g.xfFormats) {
        const auto it = g.formats.find(id);
        g.xfShows.push_back(it != g.formats.end() ? FormatOfCode(it->second) : FormatOfId(id));
    }
}

// RK: a 30-bit integer or the high 30 bits of a double, maybe hundredths.
double rkNumber(uint32_t Rk)
{
    double v = 0;
    if (Rk & 0x02) {
        v = double(int32_t(Rk) >> 2);
    } else {
        const uint64_t bits = uint64_t(Rk & 0xFFFFFFFCu) << 32;
        std::memcpy(&v, &bits, sizeof v);
    }
    return Rk & 0x01 ? v / 100 : v;
}

class SheetReader {
public:
    SheetReader(const Globals& G, WorkSheet& Sheet) : g_(G), sheet_(Sheet) {}

    void Record(const BiffRecord& R)
    {
        BiffCursor c(R);
        switch (R.Type) {
        case rec::Number: {
            const auto [row, col, xf] = cellHeader(c);
            number(row, col, xf, c.F64());
            break;
        }
        case rec::Rk: {
            const auto [row, col, xf] = cellHeader(c);
            number(row, col, xf, rkNumber(c.U32()));
            break;
        }
        case rec::MulRk: mulRk(c); break;
        case rec::LabelSst: {
            const auto [row, col, xf] = cellHeader(c);
            const uint32_t index = c.U32();
            if (index >= g_.strings.size())
                throw BiffFault{QStringLiteral("a cell names a shared text that the workbook lacks")};
            put(row, col, g_.strings[index]);
            break;
        }
        case rec::Label:
        case rec::RString: {
            const auto [row, col, xf] = cellHeader(c);
            put(row, col, byteText(g_, c, true));
            break;
        }
        case rec::BoolErr: {
            const auto [row, col, xf] = cellHeader(c);
            const uint8_t value = c.U8();
            put(row, col, c.U8() ? OleVariant::Error(2000 + value) : OleVariant(value != 0));
            break;
        }
        case rec::Formula: formula(c); break;
        case rec::String:
            if (stringRow_ >= 0)
                put(stringRow_, stringCol_, byteText(g_, c, true));
            stringRow_ = -1;
            break;
        case rec::Pane:
            c.Skip(8);
            activePane_ = c.U8();
            break;
        case rec::Selection: selection(c); break;
        case rec::MergedCells: merged(c); break;
        default: break;
        }
    }

private:
    struct Cell {
        int row, col, xf;
    };

    Cell cellHeader(BiffCursor& C)
    {
        const int row = C.U16();
        const int col = C.U16();
        const int xf = C.U16();
        if (col >= xlsColumns)
            throw BiffFault{QStringLiteral("a cell lies beyond the last column of a sheet")};
        return {row, col, xf};
    }

    // The sheet's merged ranges: first and last row, first and last column.
    void merged(BiffCursor& C)
    {
        for (int count = C.U16(); count > 0; --count) {
            const int firstRow = C.U16(), lastRow = C.U16(), firstCol = C.U16(), lastCol = C.U16();
            if (lastRow < firstRow || lastCol < firstCol || lastCol >= xlsColumns)
                throw BiffFault{QStringLiteral("a merged range ends before it starts or beyond the last column")};
            sheet_.Merged.push_back({{firstRow + 1, firstCol + 1}, {lastRow + 1, lastCol + 1}});
        }
    }

    void put(int Row, int Col, const OleVariant& Value)
    {
        stringRow_ = -1;
        sheet_.Cells[{Row + 1, Col + 1}] = Value;
    }

    void number(int Row, int Col, int Xf, double Value)
    {
        put(Row, Col, NumberCellValue(Value, Xf >= 0 && Xf < int(g_.xfShows.size()) ? g_.xfShows[size_t(Xf)] : CellFormat::General,
                                      g_.date1904));
    }

    void mulRk(BiffCursor& C)
    {
        const int row = C.U16();
        const int first = C.U16();
        const qint64 count = (C.Remaining() - 2) / 6;
        for (qint64 i = 0; i < count; ++i) {
            const int xf = C.U16();
            const double value = rkNumber(C.U32());
            if (first + i >= xlsColumns)
                throw BiffFault{QStringLiteral("a cell lies beyond the last column of a sheet")};
            number(row, first + int(i), xf, value);
        }
    }

    // The last result of a formula: a number, else (marked by 0xFFFF in its
    // top bytes) a text in the STRING record that follows, a Boolean, an
    // error or the empty text.
    void formula(BiffCursor& C)
    {
        const auto [row, col, xf] = cellHeader(C);
        uint8_t result[8];
        for (uint8_t& b : result)
            b = C.U8();
        if (result[6] != 0xFF || result[7] != 0xFF) {
            number(row, col, xf, BiffDouble(result));
            return;
        }
        switch (result[0]) {
        case 0:
            put(row, col, QString());
            stringRow_ = row;
            stringCol_ = col;
            break;
        case 1: put(row, col, OleVariant(result[2] != 0)); break;
        case 2: put(row, col, OleVariant::Error(2000 + result[2])); break;
        default: put(row, col, QString()); break;
        }
    }

    void selection(BiffCursor& C)
    {
        if (C.U8() != activePane_)
            return;
        sheet_.ActiveRow = C.U16() + 1;
        sheet_.ActiveCol = std::min(C.U16() + 1, xlsColumns);
    }

    const Globals& g_;
    WorkSheet& sheet_;
    int stringRow_ = -1;
    int stringCol_ = -1;
    int activePane_ = topLeftPane;
};

// The worksheet substream at the stream's position, up to the EOF that ends
// it (a chart embedded in it has a BOF and EOF of its own). Returns the
// position after it.
qsizetype readWorksheet(BiffStream& S, Globals& G, WorkSheet& Sheet)
{
    BiffRecord r;
    if (readBof(S, r, G, false) != bofWorksheet)
        throw BiffFault{QStringLiteral("sheet %1 does not start where the workbook says").arg(Sheet.Name)};
    SheetReader reader(G, Sheet);
    int depth = 0;
    while (S.Next(r)) {
        if (r.Type == rec::Bof)
            ++depth;
        else if (r.Type == rec::Eof && depth-- == 0)
            return S.Position();
        else if (depth == 0)
            reader.Record(r);
    }
    throw BiffFault{QStringLiteral("sheet %1 has no end").arg(Sheet.Name)};
}

} // namespace

Workbook ReadBiffWorkbook(const QByteArray& Stream, const QString& Path)
{
    try {
        BiffStream stream(Stream);
        Globals g;
        readGlobals(stream, g);
        Workbook book;
        book.ReadOnlyFormat = true;
        book.Date1904 = g.date1904;
        // Worksheets in the order of the workbook; chart, macro and module
        // sheets are no worksheets.
        std::vector<size_t> order;
        for (size_t i = 0; i < g.sheets.size(); ++i) {
            if (!g.sheets[i].IsWorksheet) {
                book.OtherSheets << g.sheets[i].Name;
                continue;
            }
            if (int(i) == g.activeTab)
                book.ActiveSheet = int(book.Sheets.size());
            order.push_back(book.Sheets.size());
            WorkSheet sheet;
            sheet.Name = g.sheets[i].Name;
            book.Sheets.push_back(std::move(sheet));
        }
        if (book.Sheets.empty())
            throw BiffFault{QStringLiteral("the workbook has no worksheet")};
        // Substreams read in the order they lie in the stream, each behind the
        // one before: sheets that claim the same records are a damaged file,
        // and reading them again would take time without end.
        std::vector<qsizetype> offsets;
        for (const SheetEntry& s : g.sheets)
            if (s.IsWorksheet)
                offsets.push_back(s.Offset);
        std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return offsets[a] < offsets[b]; });
        qsizetype end = 0;
        for (const size_t i : order) {
            if (offsets[i] < end)
                throw BiffFault{QStringLiteral("two sheets share their records")};
            stream.Seek(offsets[i]);
            end = readWorksheet(stream, g, book.Sheets[i]);
        }
        return book;
    } catch (const BiffFault& fault) {
        ThrowFileError(Path, QStringLiteral("not a readable .xls workbook: %1").arg(fault.Reason));
    }
}

Workbook ReadXls(const QString& Path)
{
    return ReadBiffWorkbook(ReadCompoundStream(Path, {QStringLiteral("Workbook"), QStringLiteral("Book")}), Path);
}

} // namespace platform::office
