// The column grid's definitions as a byte stream of the grid's own format:
// the mark "EXCOLS", a 16-bit version, the definition count, then every
// definition's settings in a fixed order, little-endian. A stream is read
// whole into definitions of its own before any of them reaches the grid, so a
// stream that is cut short, foreign or of another version changes nothing.

#include "grid/cells/columns/ExColumnGrid.h"

#include "platform/core/text/StringList.h"
#include "platform/ui/paint/Canvas.h"
#include "platform/ui/paint/Font.h"

#include <QtCore/QtEndian>

namespace {

// Turns column definitions into bytes and back with two matching helpers: one appends values to a
// byte array, the other walks such an array and throws at the first value it cannot accept. Values
// carry no tags, so their position alone says which setting they are. writeItem and readItem must
// therefore keep the same settings in the same order. Saving reads the grid's collection directly,
// while loading fills a separate collection and hands it over once the last byte is used up.
constexpr char StreamMark[] = "EXCOLS";
// Given as a number so that the array's closing zero stays out of the stream. It must stay even,
// because loading steps over the mark in two-byte reads.
constexpr int StreamMarkLength = 6;
constexpr quint16 StreamVersion = 1;

[[noreturn]] void invalidStream() { throw EExGridError(QStringLiteral("Invalid column stream")); }

class ColumnWriter {
public:
    // Holds a reference, so the array must outlive the writer, and bytes appended to it directly
    // mix in order with the writer's own.
    explicit ColumnWriter(QByteArray& out) : out_(out) {}
    void u32(quint32 v)
    {
        char b[4];
        qToLittleEndian(v, b);
        out_.append(b, 4);
    }
    void i32(qint32 v) { u32(static_cast<quint32>(v)); }
    void flag(bool v) { out_.append(char(v ? 1 : 0)); }
    void text(const QString& s)
    {
        // The length counts UTF-16 units, not bytes: "AB" is written as 2 and then four bytes,
        // eight bytes in all.
        u32(static_cast<quint32>(s.size()));
        for (const QChar c : s) {
            char b[2];
            qToLittleEndian(c.unicode(), b);
            out_.append(b, 2);
        }
    }
    void list(const TStringList& l)
    {
        u32(static_cast<quint32>(l.Count()));
        for (int i = 0; i < l.Count(); ++i)
            text(l.Strings(i));
    }
    void font(const TFont& f)
    {
        text(f.Name());
        i32(f.Size());
        u32(static_cast<quint32>(f.Style().toInt()));
        u32(f.Color());
    }
    void pen(const TPen& p)
    {
        u32(p.Color());
        i32(p.Width());
        i32(p.Style());
    }

private:
    QByteArray& out_;
};

class ColumnReader {
public:
    explicit ColumnReader(const QByteArray& in) : in_(in) {}
    void need(qsizetype n)
    {
        // Compares with what is left instead of adding to the position, so a huge n cannot
        // overflow the sum. The reads call this before they touch the data.
        if (n < 0 || in_.size() - pos_ < n)
            invalidStream();
    }
    quint32 u32()
    {
        need(4);
        const quint32 v = qFromLittleEndian<quint32>(in_.constData() + pos_);
        pos_ += 4;
        return v;
    }
    quint16 u16()
    {
        need(2);
        const quint16 v = qFromLittleEndian<quint16>(in_.constData() + pos_);
        pos_ += 2;
        return v;
    }
    qint32 i32() { return static_cast<qint32>(u32()); }
    bool flag()
    {
        need(1);
        const char v = in_.at(pos_++);
        if (v != 0 && v != 1)
            invalidStream();
        return v == 1;
    }
    // An enumeration value below Count.
    int choice(int Count)
    {
        // Checked as a plain number before the callers cast it, so no value outside the
        // enumeration reaches a definition.
        const qint32 v = i32();
        if (v < 0 || v >= Count)
            invalidStream();
        return v;
    }
    QString text()
    {
        const quint32 length = u32();
        // The length is checked before the string is allocated: a length of 5 with fewer than 10
        // bytes left throws here.
        need(qsizetype(length) * 2);
        QString s(qsizetype(length), Qt::Uninitialized);
        for (quint32 i = 0; i < length; ++i) {
            s[qsizetype(i)] = QChar(qFromLittleEndian<quint16>(in_.constData() + pos_));
            pos_ += 2;
        }
        return s;
    }
    void list(TStringList& l)
    {
        const quint32 count = u32();
        // every entry takes at least its four length bytes
        need(qsizetype(count) * 4);
        // The list may already hold entries, since Add() copies the filter of the preceding
        // definition into a new one.
        l.Clear();
        for (quint32 i = 0; i < count; ++i)
            l.Add(text());
    }
    void font(TFont& f)
    {
        // Read into a local font first, so a stream that ends midway leaves the target untouched
        // and the target is assigned once.
        TFont read;
        read.SetName(text());
        read.SetSize(i32());
        // Bits above the lowest four are dropped here, whereas readBorders rejects them.
        read.SetStyle(TFontStyles::fromInt(static_cast<int>(u32() & 0xF)));
        read.SetColor(u32());
        f.Assign(read);
    }
    void pen(TPen& p)
    {
        TPen read;
        read.SetColor(u32());
        read.SetWidth(i32());
        read.SetStyle(static_cast<TPenStyle>(choice(psInsideFrame + 1)));
        p.Assign(read);
    }
    bool atEnd() const { return pos_ == in_.size(); }

private:
    const QByteArray& in_;
    qsizetype pos_ = 0;
};

// These limits follow the last enumerator of their type; one added behind it would be written but
// refused on loading until the limit moves too.
constexpr int AlignmentCount = taCenter + 1;
constexpr int PopupTypeCount = cpAllCellsLClick + 1;
constexpr int SortStyleCount = static_cast<int>(TSortStyle::ssAlphaNumericNoCase) + 1;

void writeItem(ColumnWriter& w, const TGridColumnItem& c)
{
    // The pop-up menu and the edit link are pointers to live objects and are not written, so
    // loaded definitions have neither.
    w.i32(c.AutoMinSize());
    w.i32(c.AutoMaxSize());
    w.i32(c.Alignment());
    w.u32(c.Borders().Bits());
    w.pen(*c.BorderPen());
    w.text(c.CheckFalse());
    w.text(c.CheckTrue());
    w.u32(c.Color());
    w.i32(c.ColumnPopupType());
    w.list(*c.ComboItems());
    w.i32(c.DropDownCount());
    w.i32(c.EditLength());
    w.text(c.EditMask());
    w.i32(c.Editor());
    w.list(*c.Filter());
    w.flag(c.FilterCaseSensitive());
    w.flag(c.Fixed());
    w.text(c.FloatFormat());
    w.font(*c.Font());
    w.text(c.Header());
    w.i32(c.HeaderAlignment());
    w.font(*c.HeaderFont());
    w.i32(c.MinSize());
    w.i32(c.MaxSize());
    w.text(c.Name());
    w.flag(c.Password());
    w.flag(c.PrintBorderCustom());
    w.u32(c.PrintBorders().Bits());
    w.pen(*c.PrintBorderPen());
    w.u32(c.PrintColor());
    w.flag(c.PrintFontCustom());
    w.font(*c.PrintFont());
    w.flag(c.ReadOnly());
    w.flag(c.ShowBands());
    w.i32(static_cast<int>(c.SortStyle()));
    w.text(c.SortPrefix());
    w.text(c.SortSuffix());
    w.i32(c.SpinMax());
    w.i32(c.SpinMin());
    w.i32(c.SpinStep());
    w.i32(c.Tag());
    // For a definition in a grid this is the column's present width, not the stored field.
    w.i32(c.Width());
    w.i32(c.DefIdx());
}

TCellBorders readBorders(ColumnReader& r)
{
    const quint32 bits = r.u32();
    // Four sides use bits 0 to 3, so 0xF passes and 0x10 is refused.
    if (bits & ~0xFu)
        invalidStream();
    return TCellBorders::FromBits(bits);
}

void readItem(ColumnReader& r, TGridColumnItem& c)
{
    // The definition may start as a copy of its predecessor's looks, so what is read must
    // overwrite it rather than add to it.
    c.SetAutoMinSize(r.i32());
    c.SetAutoMaxSize(r.i32());
    c.SetAlignment(static_cast<TAlignment>(r.choice(AlignmentCount)));
    c.SetBorders(readBorders(r));
    r.pen(*c.BorderPen());
    c.SetCheckFalse(r.text());
    c.SetCheckTrue(r.text());
    c.SetColor(r.u32());
    c.SetColumnPopupType(static_cast<TColumnPopupType>(r.choice(PopupTypeCount)));
    r.list(*c.ComboItems());
    c.SetDropDownCount(r.i32());
    c.SetEditLength(r.i32());
    c.SetEditMask(r.text());
    c.SetEditor(static_cast<TEditorType>(r.choice(EditorTypeCount)));
    r.list(*c.Filter());
    c.SetFilterCaseSensitive(r.flag());
    c.SetFixed(r.flag());
    c.SetFloatFormat(r.text());
    r.font(*c.Font());
    c.SetHeaderField(r.text());
    c.SetHeaderAlignment(static_cast<TAlignment>(r.choice(AlignmentCount)));
    r.font(*c.HeaderFont());
    c.SetMinSize(r.i32());
    c.SetMaxSize(r.i32());
    c.SetName(r.text());
    c.SetPassword(r.flag());
    c.SetPrintBorderCustom(r.flag());
    c.SetPrintBorders(readBorders(r));
    r.pen(*c.PrintBorderPen());
    c.SetPrintColor(r.u32());
    c.SetPrintFontCustom(r.flag());
    r.font(*c.PrintFont());
    c.SetReadOnly(r.flag());
    c.SetShowBands(r.flag());
    c.SetSortStyle(static_cast<TSortStyle>(r.choice(SortStyleCount)));
    c.SetSortPrefix(r.text());
    c.SetSortSuffix(r.text());
    c.SetSpinMax(r.i32());
    c.SetSpinMin(r.i32());
    c.SetSpinStep(r.i32());
    c.SetTag(r.i32());
    // Sets the field alone. Width() returns that field for a definition without a grid, which is
    // how the later Assign picks it up.
    c.SetStoredWidth(r.i32());
    c.SetDefIdx(r.i32());
}

}  // namespace

QByteArray TExColumnGrid::SaveColumnsToStream() const
{
    QByteArray out;
    ColumnWriter w(out);
    out.append(StreamMark, StreamMarkLength);
    // The version is 16 bits wide, a size the writer has no method for. Mark, version and count
    // make 6 + 2 + 4 = 12 bytes, which is the whole stream when there are no definitions.
    char version[2];
    qToLittleEndian(StreamVersion, version);
    out.append(version, 2);
    w.u32(static_cast<quint32>(Columns()->Count()));
    for (int i = 0; i < Columns()->Count(); ++i)
        writeItem(w, *Columns()->Items(i));
    return out;
}

void TExColumnGrid::LoadColumnsFromStream(const QByteArray& Stream)
{
    if (!Stream.startsWith(QByteArray(StreamMark, StreamMarkLength)))
        invalidStream();
    ColumnReader r(Stream);
    r.need(StreamMarkLength);
    // The reader starts at byte 0, so three two-byte reads bring it past the mark to the version.
    for (int i = 0; i < StreamMarkLength / 2; ++i)
        r.u16();
    if (r.u16() != StreamVersion)
        invalidStream();
    const quint32 count = r.u32();
    // Has no owner and no OnUpdate, so filling it does not touch the grid, and a throw simply
    // discards it.
    TGridColumnCollection carrier;
    // A count that is too high needs no check of its own: the first definition without bytes
    // throws.
    for (quint32 i = 0; i < count; ++i)
        readItem(r, *carrier.Add());
    // Bytes left over mean the stream does not match this layout, even if the definitions could be
    // read.
    if (!r.atEnd())
        invalidStream();
    TGridColumnCollection& columns = *Columns();
    // Assign reports its change before it returns, unless an outer update is open, so the flag is
    // set around the call. The former value is put back so that a caller that had set it keeps it.
    const bool old = columns.NoRecursiveUpdate();
    columns.SetNoRecursiveUpdate(true);
    columns.Assign(carrier);
    columns.SetNoRecursiveUpdate(old);
    Invalidate();
}
