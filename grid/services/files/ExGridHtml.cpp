// The grid as one HTML table. Looks become shared CSS classes, merged cells
// spans, pictures JPEG files in an images folder. Characters a file cannot
// hold (a 7-bit file) are written as numeric character references, and an
// XHTML document is well-formed: matching end tags, closed empty elements,
// attribute values in quotes and a declaration that names the file's
// encoding.

#include "grid/engine/ExGridPrivate.h"
#include "grid/engine/ExGridDataSettings.h"
#include "grid/engine/paint/ExGridCellGraphic.h"
#include "grid/foundation/markup/EsgHTMLEUtilEntities.h"
#include "grid/foundation/objects/ExObjLists.h"
#include "grid/foundation/util/ExUtilCharRefs.h"
#include "grid/foundation/util/ExUtilClipboard.h"
#include "grid/services/files/ExGridFileSupport.h"
#include "platform/core/files/Files.h"
#include "platform/core/text/StringList.h"
#include "platform/core/text/TextEncoding.h"
#include "platform/picture/Bitmap.h"
#include "platform/picture/ImageList.h"
#include "platform/picture/JPEGImage.h"
#include "platform/picture/Picture.h"
#include "platform/process/OpenDocument.h"
#include "platform/ui/paint/Canvas.h"
#include "platform/ui/paint/Font.h"

#include <QtCore/QFileInfo>
#include <QtCore/QHash>
#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <functional>

using gridfiles::CrLf;

namespace {

// Stands for a colour nobody set. cellLine puts it into the font and the body cell's brush before
// asking the grid for the look, so a colour still holding it afterwards is left out of the style.
constexpr TColor NoColor = TColor(0x7FFFFFFF);

// Adds the quotes and nothing else. A value that may itself hold a double quote or an ampersand
// has to go through AttributeText first.
QString Quoted(const QString& v) { return u'"' + v + u'"'; }

// "&", the double quote, "<" and ">" as entities, for an attribute value.
QString AttributeText(const QString& v)
{
    // The ampersand has to go first: replaced last, it would also hit the entities just written,
    // and "<" would end as "&amp;lt;" instead of "&lt;".
    QString t(v);
    return t.replace(u'&', QStringLiteral("&amp;"))
        .replace(u'"', QStringLiteral("&quot;"))
        .replace(u'<', QStringLiteral("&lt;"))
        .replace(u'>', QStringLiteral("&gt;"));
}

bool IsColor(TColor c) { return c != NoColor && c != clNone; }

// One link per text: a web address or a mail address, the shown text
// shortened unless URLFull. Shown is the cell's text as the table writes it
// (its characters maybe converted to entities); the link target is the
// saved text itself, escaped once for the attribute.
QString LinkURLText(const QString& Saved, const QString& Shown, bool Full)
{
    // A closing tag means the text already carries markup of its own, so it is not wrapped in a
    // link.
    if (Shown.contains(QLatin1String("</")))
        return Shown;
    QString result = Shown;
    const auto link = [&](const QString& marker) {
        const int at = int(Shown.indexOf(marker));
        // The marker must be in both texts: Shown gives the place to cut at, while Saved becomes
        // the target and has to be an address itself.
        if (at < 0 || !Saved.contains(marker))
            return;
        const QString shown = Full ? Shown : Shown.mid(at + marker.size()).left(255);
        result = QStringLiteral("<a href=\"") + AttributeText(Saved) + QStringLiteral("\">") + shown
                 + QStringLiteral("</a>");
    };
    link(QStringLiteral("://"));
    // Each call builds its link from Shown, not from the result so far. A text with both markers
    // therefore ends with the second call's link alone and never with one link inside another.
    link(QStringLiteral("mailto:"));
    return result;
}

// What a cell's style text is written from. Cells that look alike share
// one class, found again without writing the text anew for each cell.
struct CellLook {
    QString family;
    int size = 0;
    TFontStyles::Int fontStyles = 0;
    TColor color = NoColor;
    TColor background = NoColor;
    TAlignment ha = taLeftJustify;
    TVAlignment va = vtaTop;
    // Equality covers every field, so a field added later separates looks without a change here.
    bool operator==(const CellLook&) const = default;
};

// Lets CellLook be a QHash key. Equal looks must hash equally, so only fields that equality
// compares belong here; leaving one out would merely cost collisions, not mix up classes.
size_t qHash(const CellLook& k, size_t seed = 0)
{
    return qHashMulti(seed, k.family, k.size, k.fontStyles, k.color, k.background, int(k.ha), int(k.va));
}

// Writes the declarations in a fixed order, because styleClass recognises a shared class by
// comparing this text. Size 10, bold, Arial, right and top aligned without colours gives
// "font-size:10pt;font-weight: bold;font-family: Arial;text-align: right;vertical-align: top".
// Underline and strikeout are not written.
QString CellStyle(const THTMLSettings& S, const CellLook& L)
{
    QStringList parts;
    if (S.SaveColor() && IsColor(L.background))
        parts << QStringLiteral("background-color: #") + ColorToHtmlHex(ColorToRGB(L.background));
    if (S.SaveColor() && IsColor(L.color))
        parts << QStringLiteral("color: #") + ColorToHtmlHex(ColorToRGB(L.color));
    parts << QStringLiteral("font-size:%1pt").arg(L.size);
    if (TFontStyles::fromInt(L.fontStyles).testFlag(fsItalic))
        parts << QStringLiteral("font-style: italic");
    if (TFontStyles::fromInt(L.fontStyles).testFlag(fsBold))
        parts << QStringLiteral("font-weight: bold");
    parts << QStringLiteral("font-family: ") + L.family;
    // Left alignment writes nothing, as it is what a table cell has by default in left-to-right
    // text. The vertical alignment below is always written, since a cell's default there is the
    // middle, not the top.
    if (L.ha == taRightJustify)
        parts << QStringLiteral("text-align: right");
    else if (L.ha == taCenter)
        parts << QStringLiteral("text-align: center");
    if (L.va == vtaTop)
        parts << QStringLiteral("vertical-align: top");
    else if (L.va == vtaCenter)
        parts << QStringLiteral("vertical-align: middle");
    else
        parts << QStringLiteral("vertical-align: bottom");
    return parts.join(u';');
}

// Writes one table. Build turns cells into lines through cellLine, which collects the style
// classes and writes the picture files on the way. The classes, the picture counter and
// headerWritten are not reset, so each table needs a writer of its own; the callers here use a
// temporary.
class HtmlWriter {
public:
    // Dir must end with a separator, because image appends the folder name to it directly: "out/"
    // gives "out/images". Encoding is only named in the XHTML declaration; converting the text to
    // it is left to the caller. xhtml is read from s, so s has to stay declared before it.
    HtmlWriter(TExStringGrid& Grid, const QString& Dir, const QString& Encoding)
        : g(Grid), s(*Grid.HTMLSettings()), dir(Dir), encoding(Encoding), xhtml(s.XHTML())
    {
    }
    QString Build();

private:
    QString cellLine(int c, int r, bool header);
    int styleClass(const CellLook& look);
    QString cellText(int realCol, int r, bool header);
    QString withGraphic(int realCol, int r, const QString& t);
    int shownColumns(int From, int To) const;
    int coveredRowsBelow(int RealCol, int r, int Span) const;
    QString image(const QImage& picture, const QByteArray* jpeg);
    // The cells open with an upper-case TD. XML compares names by case, so XHTML needs the same
    // case here, while HTML accepts either.
    QString endTag() const { return xhtml ? QStringLiteral("</TD>") : QStringLiteral("</td>"); }

    TExStringGrid& g;
    const THTMLSettings& s;
    QString dir;
    QString encoding;
    bool xhtml;
    // The first display column of the table, set by Build before any cell is written; body cells
    // count their place in the column widths from it.
    int fc = 0;
    // Set once a title row is written; body cells then leave out their widths.
    bool headerWritten = false;
    int images = 0;
    // The texts of the classes; the position in this list is the class number, so entries may only
    // be appended.
    QStringList styles;
    // a save of many rows looks each cell's class up by hash, not by
    // searching the classes written so far
    QHash<CellLook, int> lookClass;
    // From a style's text to its number in styles, for looks that differ but write the same text.
    QHash<QString, int> textClass;
};

// The rows are written first and the style block is put before them at the end, because the
// classes are known only after the last cell has been looked at.
QString HtmlWriter::Build()
{
    const TRect table = gridfiles::TableCells(g);
    const bool fixedRows = g.SaveFixedCells() || g.SaveFixedRows();
    fc = table.Left;
    QString prologue;
    if (xhtml)
        prologue = QStringLiteral("<?xml version=\"1.0\" encoding=") + Quoted(encoding) + QStringLiteral("?>") + CrLf
                   + QStringLiteral("<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\"") + CrLf
                   + QStringLiteral("\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">") + CrLf
                   + QStringLiteral("<HTML xmlns=\"http://www.w3.org/1999/xhtml\" xml:lang=\"en\" lang=\"en\">")
                   + CrLf;
    prologue += s.PrefixTag();
    QStringList lines;
    QString start = QStringLiteral("<TABLE BORDER=") + Quoted(QString::number(s.BorderSize()))
                    + QStringLiteral(" CELLSPACING=") + Quoted(QString::number(s.CellSpacing()))
                    + QStringLiteral(" CELLPADDING=") + Quoted(QString::number(s.CellPadding())) + u' ';
    if (!s.Summary().isEmpty())
        start += QStringLiteral("SUMMARY=") + Quoted(xhtml ? AttributeText(s.Summary()) : s.Summary()) + u' ';
    if (!s.TableStyle().isEmpty())
        start += u' ' + s.TableStyle() + u' ';
    start += QStringLiteral(" WIDTH=") + Quoted(QString::number(s.Width()) + u'%') + u'>';
    lines << start;
    int body = table.Top;
    // the first title row heads the table, also while every record is
    // hidden and the grid's fixed rows are lowered below it
    if (g.titleRows() > 0 && fixedRows) {
        // Only row 0 is written as a header. With more title rows, row 1 and those after it go
        // through the body loop, which starts at 1 here, as ordinary rows.
        headerWritten = true;
        lines << QStringLiteral("<TR>");
        for (int c = fc; c <= table.Right; ++c) {
            const QString line = cellLine(c, 0, true);
            // An empty line is a cell covered by a merged range. It must not get a TD, since the
            // span of the range's cell already fills its place.
            if (!line.isEmpty())
                lines << line;
        }
        lines << QStringLiteral("</TR>");
        body = 1;
    }
    // The title row written above is not reported; the notifications begin with the first row of
    // the loop. The closing one carries -1 as it belongs to no row.
    g.ExportNotification(esExportStart, body);
    // Bottom is included. When it lies above the first body row the loop does not run, and the
    // table ends without body rows.
    for (int r = body; r <= table.Bottom; ++r) {
        g.ExportNotification(esExportNextRow, r);
        lines << QStringLiteral("<TR>");
        for (int c = fc; c <= table.Right; ++c) {
            const QString line = cellLine(c, r, false);
            if (!line.isEmpty())
                lines << line;
        }
        lines << QStringLiteral("</TR>");
    }
    g.ExportNotification(esExportDone, -1);
    lines << QStringLiteral("</TABLE>");
    if (!s.SuffixTag().isEmpty())
        lines << s.SuffixTag();
    if (xhtml)
        lines << QStringLiteral("</HTML>");
    QString result = prologue + QStringLiteral("<style>") + CrLf;
    // The number here has to match the one cellLine puts into the class attribute: styles[0]
    // becomes .c0, used as class="c0".
    for (int i = 0; i < styles.size(); ++i)
        result += QStringLiteral(".c%1 {").arg(i) + styles[i] + u'}' + CrLf;
    result += QStringLiteral("</style>") + CrLf;
    for (const QString& line : lines)
        result += line + CrLf;
    return result;
}

// The order of the steps matters. Escaping comes before any tag is added, or the tags would be
// escaped too; spaces are converted before the link, whose tag needs its own space; and the link
// comes late so that it wraps the finished text. The unconverted text is kept for the link's
// target.
QString HtmlWriter::cellText(int realCol, int r, bool header)
{
    QString saved;
    g.GetCellSaveText(realCol, r, saved);
    QString t = saved;
    if (!header) {
        if (s.ConvertSpecialChars())
            t = EscapeMarkupText(t, true);
        if (s.NonBreakingText())
            t = SpacesToNbsp(t);
    }
    t = LineBreaksToHtml(t);
    if (xhtml)
        t.replace(QStringLiteral("<br>"), QStringLiteral("<br/>"));
    if (g.URLShow())
        t = LinkURLText(saved, t, g.URLFull());
    // A cell without content gets a non-breaking space, so that browsers treat it as filled. A
    // body cell of blanks alone counts as empty; a header cell must be really empty.
    if (header ? t.isEmpty() : t.trimmed().isEmpty())
        t = QStringLiteral("&nbsp;");
    return t;
}

// Takes a display column and gives the whole TD, or an empty string for a covered cell. Three
// columns are in play: c for the look, rc for its real column, and bc for the column the text, the
// span and the graphic come from. bc differs from rc only where a shown cell stands for a hidden
// base.
QString HtmlWriter::cellLine(int c, int r, bool header)
{
    const int rc = g.DisplayToRealCol(c);
    int bc = rc;
    if (g.IsMergedNonBaseCell(rc, r)) {
        if (!gridfiles::IsShownAnchorOfHiddenBase(g, rc, r))
            return QString();
        bc = g.BaseCell(rc, r).X;
    }
    QString spans;
    if (g.IsBaseCell(bc, r)) {
        const TPoint span = g.CellSpan(bc, r);
        // The span counts the columns beyond the base, so both ends are included. A base in column
        // 2 with a span of 2 covers 2, 3 and 4; with column 3 hidden the result is COLSPAN 2.
        const int cols = shownColumns(bc, bc + span.X);
        if (cols > 1)
            spans += QStringLiteral(" COLSPAN=") + Quoted(QString::number(cols));
        // The rows are followed in the shown column rc, and the cell's own row is added. Two
        // covered rows below give ROWSPAN 3.
        const int rows = coveredRowsBelow(rc, r, span.Y) + 1;
        if (rows > 1)
            spans += QStringLiteral(" ROWSPAN=") + Quoted(QString::number(rows));
    }
    const QString t = cellText(bc, r, header);

    TBrush brush;
    TFont font;
    font.SetColor(NoColor);
    font.SetStyle(TFontStyles());
    // A header cell can skip this because its background is taken from FixedColor below, whatever
    // the brush holds.
    if (!header)
        brush.SetColor(NoColor);
    TGridDrawState state;
    TColor colorTo = clNone, mirror = clNone, mirrorTo = clNone;
    TAlignment ha = taLeftJustify;
    TVAlignment va = vtaTop;
    bool ww = false;
    TCellGradientDirection gd = GradientVertical;
    // The look is that of the shown column c, also when the text comes from a hidden base. Of the
    // colours returned only the brush and font colours are used: gradient and mirror colours are
    // not written.
    g.GetVisualProperties(c, r, state, false, false, true, &brush, colorTo, mirror, mirrorTo, &font, ha, va, ww, gd);
    const TColor background = header || g.IsFixed(c, r) ? g.FixedColor() : brush.Color();
    const int index = styleClass(CellLook{font.Name(), font.Size(), font.Style().toInt(), font.Color(), background, ha, va});
    QString nowrap;
    if (!ww)
        nowrap = xhtml ? QStringLiteral(" nowrap=\"nowrap\"") : QStringLiteral(" nowrap");
    QString width;
    const TIntList& widths = *s.ColWidths();
    const auto widthValue = [&](int v) { return xhtml ? Quoted(QString::number(v)) : QString::number(v); };
    if (header && c < widths.Count())
        width = QStringLiteral(" WIDTH=") + widthValue(widths.GetInteger(c));
    else if (!header && !headerWritten && c - fc < widths.Count())
        width = QStringLiteral(" width=") + widthValue(widths.GetInteger(c - fc));
    // The test for a graphic must stay before the call, as withGraphic uses the cell's graphic
    // without checking it.
    const QString content = s.ExportImages() && g.GetCellGraphic(bc, r) ? withGraphic(bc, r, t) : t;
    return QStringLiteral("<TD class=") + Quoted(QStringLiteral("c%1").arg(index)) + spans + nowrap + width + u'>'
           + content + endTag();
}

// The class of a look: the first class written with its text, a new one
// when no cell before wrote that text. Two looks can write one text (a
// colour that is no colour, an underline the style leaves out).
int HtmlWriter::styleClass(const CellLook& look)
{
    if (const auto known = lookClass.constFind(look); known != lookClass.cend())
        return *known;
    const QString style = CellStyle(s, look);
    // The size before the append is the position the new style will get.
    int index = int(styles.size());
    if (const auto written = textClass.constFind(style); written != textClass.cend()) {
        index = *written;
    } else {
        styles << style;
        textClass.insert(style, index);
    }
    // The look is remembered also when its text was already known, so the next cell like it is
    // found by the first lookup without building the style text.
    lookClass.insert(look, index);
    return index;
}

// A span counts what the table shows: the shown columns of the range, and
// the rows below that the range still covers (a hidden row leaves it).
int HtmlWriter::shownColumns(int From, int To) const
{
    int n = 0;
    for (int x = From; x <= To; ++x)
        if (!g.IsHiddenColumn(x))
            ++n;
    return n;
}

int HtmlWriter::coveredRowsBelow(int RealCol, int r, int Span) const
{
    int n = 0;
    // Stops at the first row the range does not cover, at the end of the grid or at Span. With a
    // Span of 3 and only the next two rows covered the result is 2.
    while (n < Span && r + n + 1 < g.RowCount() && g.IsMergedNonBaseCell(RealCol, r + n + 1))
        ++n;
    return n;
}

// Writes one picture file and gives its img tag. When jpeg is set its bytes are stored as they are
// and picture is ignored; otherwise picture is encoded.
QString HtmlWriter::image(const QImage& picture, const QByteArray* jpeg)
{
    const QString folder = dir + QStringLiteral("images");
    if (!DirectoryExists(folder) && !ForceDirectories(folder))
        throw EExGridError(QStringLiteral("Cannot create ") + folder);
    const QString path = folder + QStringLiteral("/img%1.jpg").arg(images);
    const QByteArray bytes = jpeg ? *jpeg : platform::encodeJpeg(picture, 90, false);
    gridfiles::WriteFileWhole(g, path, bytes);
    // Counted only after the write, which raises an error when it fails, so each number used in a
    // tag belongs to a file that was written.
    ++images;
    return QStringLiteral("<img src= \"file://") + AttributeText(path) + (xhtml ? QStringLiteral("\"/>") : QStringLiteral("\">"));
}

namespace {

// Gives the tag put returns, or an empty string when there is nothing to draw. A JPEG passes on
// its own saved bytes and is not drawn and encoded again. The callback is there because image is a
// private member of the writer.
QString graphicImage(const TGraphic* graphic, const std::function<QString(const QImage&, const QByteArray*)>& put)
{
    if (!graphic || graphic->Width() <= 0 || graphic->Height() <= 0)
        return QString();
    if (const auto* jpeg = dynamic_cast<const TJPEGImage*>(graphic)) {
        QByteArray bytes;
        jpeg->SaveToStream(bytes);
        return put(QImage(), &bytes);
    }
    // JPEG has no transparency: the picture goes onto white
    QImage picture(graphic->Width(), graphic->Height(), QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.drawImage(0, 0, graphic->toImage());
    // Painting has to be finished before the image is read for encoding.
    painter.end();
    return put(picture, nullptr);
}

} // namespace

// Joins the cell's finished text t with its graphic. Bitmaps, pictures and self-drawn objects
// follow the text, list images and the node sign go before it, and a data image replaces it. The
// caller has checked that the cell has a graphic.
QString HtmlWriter::withGraphic(int realCol, int r, const QString& t)
{
    TCellGraphic* cg = g.GetCellGraphic(realCol, r);
    const auto put = [this](const QImage& picture, const QByteArray* jpeg) { return image(picture, jpeg); };
    TImageList* list = g.GetCellImageList();
    const auto listImage = [&](int index) -> QString {
        // An index outside the list gives no picture rather than an error; data images rely on
        // this, since their index comes from the cell's text.
        if (!list || index < 0 || index >= list->Count())
            return QString();
        TBitmap bitmap;
        list->GetBitmap(index, &bitmap);
        return graphicImage(&bitmap, put);
    };
    switch (cg->CellType) {
    case ctBitmap:
        if (const auto* bmp = std::get_if<TGraphic*>(&cg->CellBitmap); bmp && *bmp)
            return t + graphicImage(*bmp, put);
        return t;
    case ctImageList:
        return listImage(cg->CellIndex) + t;
    case ctDataImage: {
        QString raw;
        // The saved text is read again because t is already converted for HTML and may hold
        // entities. A saved "3" shows image 3; a text that is no number leaves the cell's content
        // empty.
        g.GetCellSaveText(realCol, r, raw);
        bool ok = false;
        const int index = raw.trimmed().toInt(&ok);
        return ok ? listImage(index) : QString();
    }
    case ctNode:
        return u'+' + t;
    case ctImages: {
        TIntList* indexes = g.GetCellImages(realCol, r);
        if (!list || !indexes)
            return t;
        QString out;
        for (int i = 0; i < indexes->Count(); ++i)
            out += listImage(indexes->GetInteger(i));
        return out + t;
    }
    case ctPicture:
        // This type may hold either a TPicture or a bare TGraphic; get_if gives null for the one
        // not held, so both are tried.
        if (const auto* pic = std::get_if<TPicture*>(&cg->CellBitmap); pic && *pic)
            return t + graphicImage((*pic)->Graphic(), put);
        if (const auto* gr = std::get_if<TGraphic*>(&cg->CellBitmap); gr && *gr)
            return t + graphicImage(*gr, put);
        return t;
    case ctInterface:
        if (auto* drawn = dynamic_cast<IGridCell*>(g.GetInterfacedCell(realCol, r))) {
            // The object draws itself on a bitmap of the size it asks for.
            const TPoint size = g.GetCellGraphicSize(realCol, r);
            if (size.X <= 0 || size.Y <= 0)
                return t;
            TBitmap bitmap(size.X, size.Y);
            {
                // The canvas lives in a block of its own so that it is gone before the bitmap is
                // turned into a file.
                TCanvas canvas(&bitmap.image());
                canvas.Font()->Assign(g.Font());
                drawn->Draw(&canvas, TRect{0, 0, size.X, size.Y}, realCol, r, false, &g);
            }
            return t + graphicImage(&bitmap, put);
        }
        return t;
    default:
        return t;
    }
}

// The lines of a header or footer file; the file error passes on.
QString FileLines(const QString& FileName)
{
    TStringList list;
    list.LoadFromFile(FileName);
    return list.Text();
}

// Gathers header file, table and footer file in memory and only then touches FileName. An error
// while reading either file or building the table therefore leaves the target as it was, though
// pictures may already have been written.
void WriteHTMLFile(TExStringGrid& Grid, const QString& FileName, bool Append, bool Unicode, bool Show)
{
    const THTMLSettings& s = *Grid.HTMLSettings();
    QString text;
    if (!s.HeaderFile().isEmpty())
        text += FileLines(s.HeaderFile());
    // For a bare file name Qt gives "." here, which becomes "./", so the pictures go into an
    // images folder beside the file in this case too.
    QString dir = QFileInfo(FileName).path();
    dir.replace(u'\\', u'/');
    if (!dir.endsWith(u'/'))
        dir += u'/';
    {
        // the rows of contracted nodes are the user's records too
        const gridfiles::NodesOpenForSave nodesOpen(Grid);
        // The block ends here so that the nodes are contracted again before the file is written.
        // The encoding named must fit the bytes made below: the seven-bit form is valid UTF-8 as
        // well.
        text += HtmlWriter(Grid, dir, Unicode ? QStringLiteral("utf-16") : QStringLiteral("utf-8")).Build();
    }
    if (!s.FooterFile().isEmpty())
        text += FileLines(s.FooterFile());
    // A missing file is no error when appending: it is created in the encoding given last.
    if (Append) {
        // the new rows in the file's own encoding; references keep them
        // within any of them
        gridfiles::AppendToTextFile(Grid, FileName, Unicode ? text : CharacterReferences(text, IsSevenBit),
                                    Unicode ? TEncoding::Unicode : TEncoding::ANSI, false);
    } else {
        // toLatin1 loses nothing here, because every character past ASCII has been turned into a
        // reference before.
        const QByteArray bytes =
            Unicode ? platform::EncodeText(text, TEncoding::Unicode) : CharacterReferences(text, IsSevenBit).toLatin1();
        gridfiles::WriteFileWhole(Grid, FileName, bytes);
    }
    // Reached only when the file was written, since a failed write raises an error.
    if (Show || s.AutoPreview())
        platform::OpenDocument(FileName);
}

} // namespace

// Returns the table alone, without the header and footer files. Pictures are still written as
// files below Dir, which must end with a separator because it is used as given. Characters past
// ASCII stay as they are, so a caller storing an XHTML result must encode it as UTF-8 to match its
// declaration.
QString TExStringGrid::SaveToHTMLString(const QString& Dir)
{
    const gridfiles::NodesOpenForSave nodesOpen(*this);
    return HtmlWriter(*this, Dir, QStringLiteral("utf-8")).Build();
}

void TExStringGrid::SaveToHTML(const QString& FileName, bool Show, bool Unicode)
{
    // WriteHTMLFile takes Unicode before Show, the reverse of the order here; as both are bool,
    // the compiler would not notice a swap.
    WriteHTMLFile(*this, FileName, false, Unicode, Show);
}

void TExStringGrid::AppendToHTML(const QString& FileName, bool Show, bool Unicode)
{
    WriteHTMLFile(*this, FileName, true, Unicode, Show);
}
