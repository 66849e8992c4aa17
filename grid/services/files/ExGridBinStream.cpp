// The binary cell stream: a header record, then per cell of the rectangle a
// cell record, its properties, its graphic and the graphic's payload, in the
// component-stream layout (ExGridStreamRecords). The clipboard and cell drag
// and drop carry it byte for byte. Columns are numbered as the writer saw
// them (shown ones, or every one with SaveHiddenCells for a save), so a hidden
// column is neither written nor overwritten by a block. FullGrid clears and
// sizes the grid only on a load of a whole stream, never on a paste or drop; a
// three-state box keeps its value. A broken stream stops the load and keeps the cells placed
// before it; a header that promises more cells than the bytes left, or a grid
// past the load limits, is refused before the grid changes.

#include "grid/engine/ExGridPrivate.h"
#include "grid/engine/paint/ExGridCellGraphic.h"
#include "grid/foundation/objects/ExObjLists.h"
#include "grid/foundation/pictures/ExObjFilePicture.h"
#include "grid/services/clipboard/ExGridCellBlock.h"
#include "grid/services/files/ExGridFileSupport.h"
#include "grid/services/files/ExGridLoadedFiles.h"
#include "platform/core/files/Files.h"
#include "platform/core/text/SysUtils.h"
#include "grid/services/files/ExGridStreamRecords.h"
#include "platform/core/text/StringList.h"
#include "platform/picture/Bitmap.h"
#include "platform/picture/GIFImage.h"
#include "platform/picture/Icon.h"
#include "platform/picture/JPEGImage.h"
#include "platform/picture/Picture.h"
#include "platform/picture/PngImage.h"

#include <QtCore/QBuffer>
#include <QtCore/QCoreApplication>
#include <QtWidgets/QWidget>

#include <atomic>
#include <algorithm>
#include <optional>
#include <functional>
#include <memory>

using namespace gridstream;

namespace {

// Names of the enumerations as the stream writes them, in their order.
const QStringList CellTypeNames = QStringLiteral(
    "ctBitmap,ctIcon,ctNone,ctImageList,ctCheckBox,ctDataCheckBox,ctRotated,ctDataImage,ctNode,ctRadio,ctEmpty,"
    "ctImages,ctPicture,ctFilePicture,ctValue,ctProgress,ctComment,ctButton,ctBitButton,ctVirtCheckBox,"
    "ctRowCheckBox,ctProgressPie,ctSummary,ctRangeIndicator,ctXPProgress,ctInterface,ctScrollbar,ctRadioButton,"
    "ctBalloon,ctShape,ctRating,ctTriStateCheckBox,ctExpand").split(u',');
const QStringList VAlignNames = QStringLiteral("vaTop,vaBottom,vaCenter,vaUnderText,vaAboveText,vaFull").split(u',');
const QStringList HAlignNames = QStringLiteral("haLeft,haRight,haCenter,haBeforeText,haAfterText,haFull").split(u',');
const QStringList CheckStateNames = QStringLiteral("cbUnchecked,cbChecked,cbGrayed").split(u',');
const QStringList AlignmentNames = QStringLiteral("taLeftJustify,taRightJustify,taCenter").split(u',');
const QStringList BrushStyleNames =
    QStringLiteral("bsSolid,bsClear,bsHorizontal,bsVertical,bsFDiagonal,bsBDiagonal,bsCross,bsDiagCross").split(u',');
const QStringList VAlignmentNames = QStringLiteral("vtaTop,vtaCenter,vtaBottom").split(u',');
const QStringList GradientNames = QStringLiteral("GradientVertical,GradientHorizontal").split(u',');
const QStringList EditorNames = QStringLiteral(
    "edNormal,edSpinEdit,edComboEdit,edComboList,edEditBtn,edCheckBox,edDateEdit,edDateEditUpDown,edTimeEdit,"
    "edButton,edDataCheckBox,edNumeric,edPositiveNumeric,edFloat,edCapital,edMixedCase,edPassword,edUnitEditBtn,"
    "edLowerCase,edUpperCase,edFloatSpinEdit,edTimeSpinEdit,edDateSpinEdit,edNumericEditBtn,edFloatEditBtn,"
    "edCustom,edRichEdit,edNone,edDateTimeEdit,edValidChars,edTrackbarDropDown,edMemoDropDown,"
    "edCalculatorDropDown,edTimePickerDropDown,edDetailDropDown,edGridDropDown,edColorPickerDropDown,"
    "edImagePickerDropDown,edExGridDropDown,edPositiveFloat,edNumericUnitEditBtn,edFloatUnitEditBtn,edMaskEditBtn")
                                   .split(u',');

QString NameOf(const QStringList& Names, int Value) { return Value >= 0 && Value < Names.size() ? Names[Value] : QString(); }

// The index of an identifier among the names; a name outside them is a broken stream.
int IndexOf(const QStringList& Names, const Value& V)
{
    const int index = int(Names.indexOf(AsIdent(V)));
    if (index < 0)
        throw EReadError(QStringLiteral("Invalid property value"));
    return index;
}

// The kinds whose payload is an object the grid must have created to write it.
bool CarriesObject(TCellType Kind)
{
    return Kind == ctBitmap || Kind == ctIcon || Kind == ctRadio || Kind == ctImages || Kind == ctPicture ||
           Kind == ctFilePicture || Kind == ctBitButton;
}

QString JoinNumbers(int From, int To, const std::function<int(int)>& Value)
{
    QStringList parts;
    for (int i = From; i <= To; ++i)
        parts.append(QString::number(Value(i)));
    return parts.join(u',');
}

// ---- payloads ------------------------------------------------------------------------------------

QByteArray BitmapData(const TGraphic& Graphic)
{
    TBitmap bitmap;
    bitmap.Assign(&Graphic);
    QByteArray bmp;
    bitmap.SaveToStream(bmp);
    QByteArray data;
    const quint32 size = quint32(bmp.size());
    for (int i = 0; i < 4; ++i)
        data.append(char((size >> (8 * i)) & 0xFF));
    return data + bmp;
}

std::unique_ptr<TBitmap> BitmapFromData(const QByteArray& Data)
{
    if (Data.size() < 4)
        throw EReadError(QStringLiteral("Invalid stream format"));
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->LoadFromStream(Data.mid(4));
    return bitmap;
}

QString PictureClass(const TGraphic* Graphic)
{
    if (dynamic_cast<const TBitmap*>(Graphic))
        return QStringLiteral("TBitmap");
    if (dynamic_cast<const TIcon*>(Graphic))
        return QStringLiteral("TIcon");
    if (dynamic_cast<const TPngImage*>(Graphic))
        return QStringLiteral("TPngImage");
    if (dynamic_cast<const TJPEGImage*>(Graphic))
        return QStringLiteral("TJPEGImage");
    if (dynamic_cast<const TGIFImage*>(Graphic))
        return QStringLiteral("TGIFImage");
    return {};
}

std::unique_ptr<TGraphic> GraphicOfClass(const QString& Name)
{
    if (Name == QLatin1String("TBitmap"))
        return std::make_unique<TBitmap>();
    if (Name == QLatin1String("TIcon"))
        return std::make_unique<TIcon>();
    if (Name == QLatin1String("TPngImage"))
        return std::make_unique<TPngImage>();
    if (Name == QLatin1String("TJPEGImage"))
        return std::make_unique<TJPEGImage>();
    if (Name == QLatin1String("TGIFImage"))
        return std::make_unique<TGIFImage>();
    throw EReadError(QStringLiteral("Invalid stream format"));
}

QByteArray PictureData(const TPicture& Picture)
{
    const TGraphic* graphic = Picture.Graphic();
    const QString name = PictureClass(graphic);
    if (name.isEmpty())
        return {};
    QByteArray data;
    if (name == QLatin1String("TBitmap"))
        data = BitmapData(*graphic);
    else
        graphic->SaveToStream(data);
    const QByteArray utf8 = name.toUtf8();
    return char(utf8.size()) + utf8 + data;
}

std::unique_ptr<TPicture> PictureFromData(const QByteArray& Data)
{
    const int length = Data.isEmpty() ? 0 : quint8(Data[0]);
    if (Data.size() < 1 + length)
        throw EReadError(QStringLiteral("Invalid stream format"));
    const QString name = QString::fromUtf8(Data.mid(1, length));
    const QByteArray payload = Data.mid(1 + length);
    std::unique_ptr<TGraphic> graphic;
    if (name == QLatin1String("TBitmap"))
        graphic = BitmapFromData(payload);
    else {
        graphic = GraphicOfClass(name);
        graphic->LoadFromStream(payload);
    }
    auto picture = std::make_unique<TPicture>();
    picture->SetGraphic(graphic.get());
    return picture;
}

template <typename T>
T* Referenced(const TCellRef& Ref)
{
    if (auto* object = std::get_if<TObject*>(&Ref))
        return dynamic_cast<T*>(*object);
    return nullptr;
}

const TGraphic* ReferencedGraphic(const TCellRef& Ref)
{
    if (auto* graphic = std::get_if<TGraphic*>(&Ref))
        return *graphic;
    return nullptr;
}

// ---- writing records ----------------------------------------------------------------------------

// The saved columns after real column From up to real column To.
int SavedColumnsAfter(const std::vector<int>& Reals, int From, int To)
{
    return int(std::count_if(Reals.begin(), Reals.end(), [&](int r) { return r > From && r <= To; }));
}

// A merged cell's column span counts real columns; a save that leaves hidden
// columns out counts the columns it saves, so a range across a hidden column
// loads onto its own cells.
int SavedSpanX(const TCellProperties& cp, int RealCol, const std::vector<int>& Reals)
{
    const int span = cp.CellSpanX();
    if (cp.IsBaseCell())
        return span > 0 ? SavedColumnsAfter(Reals, RealCol, RealCol + span) : span;
    if (span > 0 && cp.CellSpanY() != -1)
        return SavedColumnsAfter(Reals, RealCol - span - 1, RealCol - 1);
    return span;
}

// A cell's place in its merged range as the file holds it.
struct SavedMerge {
    bool base = true;
    int spanX = -1;
    int spanY = -1;
};

bool IsSaved(const std::vector<int>& Reals, int RealCol) { return std::ranges::find(Reals, RealCol) != Reals.end(); }

// The first saved cell of a range whose base column is hidden and not saved
// stands in for the base: the file holds the range from there, with the
// range's text, so that it loads as the user saw it.
bool StandsInForBase(const TExStringGrid& Grid, int RealCol, int ARow, const std::vector<int>& Reals)
{
    return Grid.IsMergedNonBaseCell(RealCol, ARow) && gridfiles::IsShownAnchorOfHiddenBase(Grid, RealCol, ARow) &&
           !IsSaved(Reals, Grid.BaseCell(RealCol, ARow).X);
}

SavedMerge SavedMergeOf(const TExStringGrid& Grid, const TCellProperties& cp, int RealCol, int ARow, const std::vector<int>& Reals)
{
    if (!StandsInForBase(Grid, RealCol, ARow, Reals))
        return {cp.IsBaseCell(), SavedSpanX(cp, RealCol, Reals), cp.CellSpanY()};
    const TPoint base = Grid.BaseCell(RealCol, ARow);
    const TPoint span = Grid.CellSpan(base.X, base.Y);
    return {true, SavedColumnsAfter(Reals, RealCol, base.X + span.X), span.Y};
}

void WriteCellProperties(RecordWriter& w, const TCellProperties& cp, const SavedMerge& Merge, bool HasGraphic)
{
    w.Begin("TGridCellPropIO");
    w.Bool("CellProperties.IsBaseCell", Merge.base);
    w.Int("CellProperties.CellSpanX", Merge.spanX);
    w.Int("CellProperties.CellSpanY", Merge.spanY);
    w.Ident("CellProperties.Alignment", NameOf(AlignmentNames, cp.Alignment()));
    w.Color("CellProperties.BorderColor", cp.BorderColor());
    w.Int("CellProperties.BorderWidth", cp.BorderWidth());
    w.Color("CellProperties.BrushColor", cp.BrushColor());
    w.Color("CellProperties.BrushColorTo", cp.BrushColorTo());
    w.Ident("CellProperties.BrushStyle", NameOf(BrushStyleNames, cp.BrushStyle()));
    // Only an object's identity travels, as a number of its low 32 bits.
    w.Int("CellProperties.CellObject", qint32(quintptr(cp.CellObject())));
    w.Color("CellProperties.FontColor", cp.FontColor());
    if (!cp.FontName().isEmpty())
        w.Text("CellProperties.FontName", cp.FontName());
    w.Int("CellProperties.FontSize", cp.FontSize());
    QStringList styles;
    for (int i = 0; i < 4; ++i)
        if (cp.FontStyle().testFlag(TFontStyle(1u << i)))
            styles.append(gridfiles::FontStyleNames[i]);
    w.Set("CellProperties.FontStyle", styles);
    w.Ident("CellProperties.Editor", NameOf(EditorNames, cp.Editor()));
    w.Ident("CellProperties.GradientDirection", NameOf(GradientNames, cp.GradientDirection()));
    w.Bool("CellProperties.ReadOnly", cp.ReadOnly());
    w.Ident("CellProperties.VAlignment", NameOf(VAlignmentNames, cp.VAlignment()));
    w.Bool("CellProperties.WordWrap", cp.WordWrap());
    w.Int("CellProperties.NodeLevel", cp.NodeLevel());
    if (cp.Control() && !cp.Control()->objectName().isEmpty())
        w.Ident("CellProperties.Control", cp.Control()->objectName());
    w.Bool("HasGraphic", HasGraphic);
    w.End();
}

void WriteGraphic(RecordWriter& w, const TCellGraphic& g)
{
    w.Begin("TGridGraphicIO");
    w.Ident("CellGraphic.CellType", NameOf(CellTypeNames, g.CellType));
    w.Ident("CellGraphic.CellVAlign", NameOf(VAlignNames, g.CellVAlign));
    w.Ident("CellGraphic.CellHAlign", NameOf(HAlignNames, g.CellHAlign));
    w.Int("CellGraphic.CellIndex", g.CellIndex);
    w.Bool("CellGraphic.CellTransparent", g.CellTransparent);
    w.Bool("CellGraphic.CellCreated", g.CellCreated);
    w.Bool("CellGraphic.CellBoolean", g.CellBoolean);
    w.Ident("CellGraphic.CellCheckBoxState", NameOf(CheckStateNames, g.CellCheckBoxState));
    w.Int("CellGraphic.CellAngle", g.CellAngle);
    if (g.CellValue != 0)
        w.Extended("CellGraphic.CellValue", g.CellValue);
    w.Int("CellGraphic.CellErrFrom", g.CellErrFrom);
    w.Int("CellGraphic.CellErrLen", g.CellErrLen);
    if (!g.CellText.isEmpty())
        w.Text("CellGraphic.CellText", g.CellText);
    w.End();
}

void WritePayload(RecordWriter& w, const TCellGraphic& g)
{
    switch (g.CellType) {
    case ctBitmap:
    case ctBitButton:
        w.Begin("TGridBMPIO");
        if (const TGraphic* graphic = ReferencedGraphic(g.CellBitmap); graphic && !graphic->Empty())
            w.Binary("Bitmap.Data", BitmapData(*graphic));
        break;
    case ctIcon:
        w.Begin("TGridIconIO");
        if (const TGraphic* graphic = ReferencedGraphic(g.CellIcon); graphic && !graphic->Empty()) {
            TIcon icon;
            icon.Assign(graphic);
            QByteArray data;
            icon.SaveToStream(data);
            w.Binary("Icon.Data", data);
        }
        break;
    case ctPicture: {
        w.Begin("TGridPicIO");
        const auto* picture = std::get_if<TPicture*>(&g.CellBitmap);
        if (picture && *picture && (*picture)->Graphic()) {
            const QByteArray data = PictureData(**picture);
            if (!data.isEmpty())
                w.Binary("Picture.Data", data);
        }
        break;
    }
    case ctFilePicture:
        w.Begin("TGridFilePicIO");
        if (const auto* file = Referenced<TFilePicture>(g.CellBitmap); file && !file->Filename().isEmpty())
            w.Text("Picture.Filename", file->Filename());
        break;
    case ctRadio:
    case ctImages: {
        w.Begin("TGridSLIO");
        QStringList items;
        if (const auto* list = Referenced<TStringList>(g.CellBitmap))
            for (int i = 0; i < list->Count(); ++i)
                items.append(list->Strings(i));
        if (const auto* list = Referenced<TIntList>(g.CellBitmap); list && list->Count() > 0)
            items = list->StrValue().split(u',');
        if (!items.isEmpty())
            w.List("Strings.Strings", items);
        break;
    }
    default: return;
    }
    w.End();
}

} // namespace

int TExStringGrid::StreamID() const
{
    static std::atomic<int> counter{0};
    if (p->streamId == 0)
        p->streamId = int((quint32(QCoreApplication::applicationPid()) << 12) ^ quint32(++counter)) & 0x7FFFFFFF;
    return p->streamId;
}

namespace {

// Writes the cells of the rows and columns of Rect; RealOf gives the
// cell-store column of each column of Rect, which is what the records
// number, so that a reader puts each cell back at the place it had among
// the columns written. TextOf gives the text written for a cell (real
// column, row) that shows the given one. FooterRows of Rect's last rows are
// the grid's footer rows, which the header names when there are any.
void WriteBinCells(TExStringGrid& Grid, const TRect& Rect, bool FullGrid, const std::function<int(int)>& RealOf,
                   const std::function<QString(int, int, const QString&)>& TextOf, QIODevice& Stream,
                   const gridfiles::NodesOpenForSave* NodesOpen = nullptr, int FooterRows = 0)
{
    if (Rect.Right > 65535 || Rect.Bottom > 65535 || Rect.Left < 0 || Rect.Top < 0)
        throw EExGridError(QStringLiteral("Cell rectangle beyond the stream's 65535 columns and rows"));
    RecordWriter w(Stream);
    w.Begin("TGridPropIO");
    w.Int("ColCount", Rect.Right - Rect.Left + 1);
    w.Int("RowCount", Rect.Bottom - Rect.Top + 1);
    const QString widths = JoinNumbers(Rect.Left, Rect.Right, [&](int c) { return Grid.AllColWidths(RealOf(c)); });
    const QString heights = JoinNumbers(Rect.Top, Rect.Bottom, [&](int r) { return Grid.RowHeights(r); });
    if (!widths.isEmpty())
        w.Text("ColWidths", widths);
    if (!heights.isEmpty())
        w.Text("RowHeights", heights);
    w.Bool("FullGrid", FullGrid);
    w.Int("ID", Grid.StreamID());
    if (FooterRows > 0)
        w.Int("FooterRows", FooterRows);
    w.End();
    std::vector<int> reals;
    for (int c = Rect.Left; c <= Rect.Right; ++c)
        reals.push_back(RealOf(c));
    gridfiles::Progress progress(Grid);
    Grid.ExportNotification(esExportStart, Rect.Top);
    for (int r = Rect.Top; r <= Rect.Bottom; ++r) {
        Grid.ExportNotification(esExportNextRow, r);
        for (int c = Rect.Left; c <= Rect.Right; ++c) {
            const int rc = reals[size_t(c - Rect.Left)];
            const bool hasProp = Grid.HasCellProperties(rc, r);
            w.Begin("TGridCellIO");
            w.Int("Col", c);
            w.Int("Row", r);
            // a covered cell of a range keeps its own text, which the range
            // shows again when it is split
            const bool covered = Grid.IsMergedNonBaseCell(rc, r) && !StandsInForBase(Grid, rc, r, reals);
            const QString text = TextOf(rc, r, covered ? Grid.GridCells(rc, r) : Grid.Cells(rc, r));
            if (!text.isEmpty())
                w.Text("Cell", text);
            w.Bool("HasProp", hasProp);
            w.End();
            if (!hasProp)
                continue;
            const TCellProperties& cp = *Grid.CellProperties(rc, r);
            const auto* g = dynamic_cast<const TCellGraphic*>(cp.GraphicObject());
            const bool hasGraphic = g && (CarriesObject(g->CellType) ? g->CellCreated : true);
            WriteCellProperties(w, cp, SavedMergeOf(Grid, cp, rc, r, reals), hasGraphic);
            if (hasGraphic && rc == 0 && g->CellType == ctNode && NodesOpen && NodesOpen->WasContracted(r)) {
                // opened for the save: written as the user left it
                TCellGraphic contracted;
                contracted.Assign(*g);
                contracted.CellBoolean = true;
                WriteGraphic(w, contracted);
                WritePayload(w, contracted);
            } else if (hasGraphic) {
                WriteGraphic(w, *g);
                WritePayload(w, *g);
            }
        }
        progress.Report(r - Rect.Top, Rect.Bottom - Rect.Top);
    }
    Grid.ExportNotification(esExportDone, -1);
}

} // namespace

// Rect is what the user sees: its columns are shown ones, and the hidden
// columns between them are neither written nor counted. What is copied,
// dragged or saved is each cell's own text, without the grid's highlight
// markup.
void TExStringGrid::SaveRectToBinStream(const TRect& Rect, QIODevice& Stream)
{
    const bool full = Rect.Left == 0 && Rect.Top == 0 && Rect.Right == ColCount() - 1 && Rect.Bottom == RowCount() - 1;
    WriteBinCells(
        *this, Rect, full, [this](int c) { return DisplayToRealCol(c); },
        [this](int c, int r, const QString& Shown) { return textWithoutTags(withoutGroupCount(c, r, Shown)); }, Stream);
}

// The save range, widened by the hidden columns with SaveHiddenCells.
void TExStringGrid::SaveToBinStream(QIODevice& Stream)
{
    const gridfiles::NodesOpenForSave nodesOpen(*this);
    const int widening = gridfiles::HiddenWidening(*this);
    const TRect range{SaveStartCol(), SaveStartRow(), SaveEndCol() + widening, SaveEndRow()};
    // the whole grid as the save options shape it: a whole load puts the
    // cells back at the places they were saved from
    WriteBinCells(
        *this, range, true, [this](int c) { return gridfiles::SavedRealCol(*this, c); },
        [this](int c, int r, const QString& Shown) { return textWithoutTags(withoutGroupCount(c, r, Shown)); }, Stream, &nodesOpen,
        gridfiles::HeldFooterRows::SavedFooterRows(*this));
}

void TExStringGrid::SaveToBinFile(const QString& FileName)
{
    QBuffer stream;
    stream.open(QIODevice::WriteOnly);
    SaveToBinStream(stream);
    // written whole or not at all, as every other saver writes
    QString error;
    if (!gridfiles::WriteGridFile(*this, FileName, stream.data(), error))
        throw EFCreateError(error);
}

// ---- reading ---------------------------------------------------------------------------------------

namespace {

struct CellRecord {
    int col = 0;
    int row = 0;
    QString text;
    bool hasProp = false;
};

CellRecord ReadCell(RecordSource& Stream)
{
    CellRecord cell;
    for (const Property& prop : ReadRecord(Stream)) {
        if (prop.name == QLatin1String("Col"))
            cell.col = int(quint16(AsInt(prop.value)));
        else if (prop.name == QLatin1String("Row"))
            cell.row = int(quint16(AsInt(prop.value)));
        else if (prop.name == QLatin1String("Cell"))
            cell.text = AsText(prop.value);
        else if (prop.name == QLatin1String("HasProp"))
            cell.hasProp = AsBool(prop.value);
        else
            UnknownProperty(prop.name);
    }
    return cell;
}

QWidget* NamedControl(QWidget* Grid, const QString& Name)
{
    for (QWidget* w = Grid; w; w = w->parentWidget())
        if (QWidget* found = w->findChild<QWidget*>(Name))
            return found;
    return nullptr;
}

// Reads a cell-properties record over Target; tells whether a graphic follows.
bool ReadCellProperties(RecordSource& Stream, TCellProperties& Target, QWidget* Grid)
{
    bool hasGraphic = false;
    for (const Property& prop : ReadRecord(Stream)) {
        const QString name = prop.name.startsWith(QLatin1String("CellProperties."))
                                 ? prop.name.mid(15)
                                 : QStringLiteral("\n") + prop.name;
        const Value& v = prop.value;
        if (name == QLatin1String("IsBaseCell"))
            Target.SetIsBaseCell(AsBool(v));
        else if (name == QLatin1String("CellSpanX"))
            Target.SetCellSpanX(int(AsInt(v)));
        else if (name == QLatin1String("CellSpanY"))
            Target.SetCellSpanY(int(AsInt(v)));
        else if (name == QLatin1String("Alignment"))
            Target.SetAlignment(TAlignment(IndexOf(AlignmentNames, v)));
        else if (name == QLatin1String("BorderColor"))
            Target.SetBorderColor(AsColor(v));
        else if (name == QLatin1String("BorderWidth"))
            Target.SetBorderWidth(int(AsInt(v)));
        else if (name == QLatin1String("BrushColor"))
            Target.SetBrushColor(AsColor(v));
        else if (name == QLatin1String("BrushColorTo"))
            Target.SetBrushColorTo(AsColor(v));
        else if (name == QLatin1String("BrushStyle"))
            Target.SetBrushStyle(TBrushStyle(IndexOf(BrushStyleNames, v)));
        else if (name == QLatin1String("CellObject"))
            AsInt(v); // an object of the writing process means nothing here
        else if (name == QLatin1String("FontColor"))
            Target.SetFontColor(AsColor(v));
        else if (name == QLatin1String("FontName"))
            Target.SetFontName(AsText(v));
        else if (name == QLatin1String("FontSize"))
            Target.SetFontSize(int(AsInt(v)));
        else if (name == QLatin1String("FontStyle")) {
            if (v.type != vaSet)
                throw EReadError(QStringLiteral("Invalid property value"));
            TFontStyles styles;
            for (const QString& element : v.items) {
                const int i = int(gridfiles::FontStyleNames.indexOf(element));
                if (i < 0)
                    throw EReadError(QStringLiteral("Invalid property value"));
                styles |= TFontStyle(1u << i);
            }
            Target.SetFontStyle(styles);
        } else if (name == QLatin1String("Editor"))
            Target.SetEditor(TEditorType(IndexOf(EditorNames, v)));
        else if (name == QLatin1String("GradientDirection"))
            Target.SetGradientDirection(TCellGradientDirection(IndexOf(GradientNames, v)));
        else if (name == QLatin1String("ReadOnly"))
            Target.SetReadOnly(AsBool(v));
        else if (name == QLatin1String("VAlignment"))
            Target.SetVAlignment(TVAlignment(IndexOf(VAlignmentNames, v)));
        else if (name == QLatin1String("WordWrap"))
            Target.SetWordWrap(AsBool(v));
        else if (name == QLatin1String("NodeLevel"))
            Target.SetNodeLevel(int(AsInt(v)));
        else if (name == QLatin1String("Control"))
            Target.SetControl(NamedControl(Grid, AsIdent(v)));
        else if (name == QLatin1String("\nHasGraphic"))
            hasGraphic = AsBool(v);
        else
            UnknownProperty(prop.name);
    }
    return hasGraphic;
}

void ReadGraphic(RecordSource& Stream, TCellGraphic& g)
{
    for (const Property& prop : ReadRecord(Stream)) {
        if (!prop.name.startsWith(QLatin1String("CellGraphic.")))
            UnknownProperty(prop.name);
        const QString name = prop.name.mid(12);
        const Value& v = prop.value;
        if (name == QLatin1String("CellType"))
            g.CellType = TCellType(IndexOf(CellTypeNames, v));
        else if (name == QLatin1String("CellVAlign"))
            g.CellVAlign = TCellVAlign(IndexOf(VAlignNames, v));
        else if (name == QLatin1String("CellHAlign"))
            g.CellHAlign = TCellHAlign(IndexOf(HAlignNames, v));
        else if (name == QLatin1String("CellIndex"))
            g.CellIndex = qint32(AsInt(v));
        else if (name == QLatin1String("CellTransparent"))
            g.CellTransparent = AsBool(v);
        else if (name == QLatin1String("CellCreated"))
            g.CellCreated = AsBool(v);
        else if (name == QLatin1String("CellBoolean"))
            g.CellBoolean = AsBool(v);
        else if (name == QLatin1String("CellCheckBoxState"))
            g.CellCheckBoxState = TCheckBoxState(IndexOf(CheckStateNames, v));
        else if (name == QLatin1String("CellAngle"))
            g.CellAngle = qint32(AsInt(v));
        else if (name == QLatin1String("CellValue"))
            g.CellValue = AsReal(v);
        else if (name == QLatin1String("CellErrFrom"))
            g.CellErrFrom = qint32(AsInt(v));
        else if (name == QLatin1String("CellErrLen"))
            g.CellErrLen = qint32(AsInt(v));
        else if (name == QLatin1String("CellText"))
            g.CellText = AsText(v);
        else
            UnknownProperty(prop.name);
    }
}

// The payload's one property, or nothing when it was not written.
const Value* PayloadValue(const std::vector<Property>& Props, const char* Name)
{
    const Value* found = nullptr;
    for (const Property& prop : Props) {
        if (prop.name != QLatin1String(Name))
            UnknownProperty(prop.name);
        found = &prop.value;
    }
    return found;
}

// A range the stream holds, by its base cell: where it landed, and its spans
// as the stream counts them (its columns counted as written).
struct LoadedRange {
    int shown = 0;
    int col = 0;
    int row = 0;
    int spanX = 0;
    int spanY = 0;
};

// Each range the block brought is merged again where it landed, so that it
// is a range of its own: the cells it landed on keep the identity of the
// ranges they belonged to (or none), and a row or column act after the load
// must find the range by its cells to keep it over its rows or split it. The
// stream counts a range's columns as it wrote them, which leaves hidden
// columns out; where the columns it landed on have hidden ones between them,
// the range covers every real column from its first to its last, so that it
// covers the hidden cells it covered before and its cells name their base by
// real columns. A hidden cell it comes to lie over keeps its own text under
// it, as under a range merged across a hidden column by hand. A range ends
// at the last row the block may write.
void MergeLoadedRanges(TExStringGrid& Grid, const std::vector<LoadedRange>& Ranges, int ColumnEnd, int RowEnd,
                       const std::function<int(int)>& RealOf)
{
    for (const LoadedRange& range : Ranges) {
        const int last = RealOf(std::min(range.shown + range.spanX, ColumnEnd - 1));
        const int rows = std::min(range.spanY + 1, RowEnd - range.row);
        Grid.MergeCells(range.col, range.row, last - range.col + 1, rows);
    }
}

} // namespace

// A paste or a drop: the block lands at the shown column and row Point,
// its columns on the shown columns from there; the target is never cleared
// or resized here, even for a block copied from a whole grid.
void TExStringGrid::LoadAtPointFromBinStream(const TPoint& Point, QIODevice& Stream)
{
    TPoint at = Point;
    preparePartialLoad(at);
    loadBinStream(at, Stream, false);
}

void TExStringGrid::loadBinStream(const TPoint& Point, QIODevice& Source, bool Whole, const TRect* Clip,
                                  bool CheckOnly, bool ByUser, std::vector<TCellBlockValue>* Values)
{
    // The records are read from memory, a record per cell of a few dozen
    // small fields, each read in place; a buffer is read from its place on
    // and left where the reading ended. A load reads to the end of the
    // stream anyway.
    auto* buffer = qobject_cast<QBuffer*>(&Source);
    if (buffer && !buffer->isReadable())
        buffer = nullptr;
    RecordSource Stream(buffer ? buffer->data() : Source.readAll(), buffer ? buffer->pos() : 0);
    int cols = 0, rows = 0;
    QString widths, heights;
    bool fullGrid = false;
    int footerRows = 0;
    for (const Property& prop : ReadRecord(Stream)) {
        if (prop.name == QLatin1String("ColCount"))
            cols = int(AsInt(prop.value));
        else if (prop.name == QLatin1String("RowCount"))
            rows = int(AsInt(prop.value));
        else if (prop.name == QLatin1String("ColWidths"))
            widths = AsText(prop.value);
        else if (prop.name == QLatin1String("RowHeights"))
            heights = AsText(prop.value);
        else if (prop.name == QLatin1String("FullGrid"))
            fullGrid = AsBool(prop.value);
        else if (prop.name == QLatin1String("ID"))
            AsInt(prop.value);
        else if (prop.name == QLatin1String("FooterRows"))
            footerRows = int(AsInt(prop.value));
        else
            UnknownProperty(prop.name);
    }
    fullGrid = fullGrid && Whole;
    // A whole load reads the columns as the save range numbers them (hidden
    // ones too with SaveHiddenCells); a block is laid over shown columns only.
    const auto realOf = [this, Whole](int c) { return Whole ? gridfiles::SavedRealCol(*this, c) : DisplayToRealCol(c); };
    int oc = 0, orow = 0;
    // a header promising more cells than the limits or the bytes left (a
    // cell record takes at least eight) is refused before the grid changes
    gridfiles::CheckLoadSize(cols, rows);
    if (qint64(std::max(cols, 0)) * std::max(rows, 0) * 8 > Stream.Left())
        throw EReadError(QStringLiteral("Invalid stream format"));
    // the footer rows stay last, below the rows the stream brings, with
    // their texts
    std::optional<gridfiles::HeldFooterRows> footer;
    if (fullGrid) {
        // The stream holds the save range at the places it was saved from;
        // the fixed cells, right columns and footer rows the save options
        // leave out keep their places and texts around it.
        const int left = SaveStartCol(), top = SaveStartRow();
        const int right = gridfiles::ColsRightOfSaveRange(*this), below = gridfiles::RowsKeptBelowLoad(*this);
        gridfiles::CheckLoadSize(left + cols + right, top + rows + below);
        const QStringList w = widths.split(u',', Qt::SkipEmptyParts);
        const QStringList h = heights.split(u',', Qt::SkipEmptyParts);
        if (w.size() < cols)
            throw EStringListError(QStringLiteral("List index out of bounds (%1)").arg(w.size()));
        if (h.size() < rows)
            throw EStringListError(QStringLiteral("List index out of bounds (%1)").arg(h.size()));
        if (!CheckOnly) {
            footer.emplace(*this, gridfiles::WholeLoadFooters(*this));
            footer->FileFooterRows(std::clamp(footerRows, 0, std::max(rows, 0)));
        }
        if (CheckOnly) {
            // nothing below is placed
        } else if (left > 0 || top > 0 || right > 0 || below > 0) {
            if (HasNodeRows())
                RemoveAllNodes();
            clearCells(left, top, SaveEndCol(), SaveEndRow(), true);
        } else if (NumHiddenColumns() > 0 && !SaveHiddenCells()) {
            // a stream without the hidden columns leaves them as they are
            if (HasNodeRows())
                RemoveAllNodes();
            clearCells(0, 0, ColCount() - 1, RowCount() - 1, true);
        } else {
            Clear();
        }
        for (int i = 0; i < cols; ++i)
            (void)StrToInt(w[i]);
        for (int i = 0; i < rows; ++i)
            (void)StrToInt(h[i]);
        if (!CheckOnly) {
            setRowCountInPlace(std::max(1, top + rows + below));
            gridfiles::SetLoadedColCount(*this, left + cols - gridfiles::HiddenWidening(*this) + right);
            for (int i = 0; i < cols; ++i)
                SetAllColWidths(realOf(left + i), std::clamp(StrToInt(w[i]), 0, 32767));
            for (int i = 0; i < rows; ++i)
                SetRowHeights(top + i, std::clamp(StrToInt(h[i]), 0, 32767));
        }
    }
    // taken once the header has sized the grid, so that a whole grid loaded
    // into a smaller one keeps every column
    const int columnEnd = Whole ? ColCount() + gridfiles::HiddenWidening(*this) : ColCount();
    // a whole grid's cells come row after row: each column takes its room
    // for them at once
    if (fullGrid && !CheckOnly)
        for (int c = 0; c < columnEnd; ++c)
            ReserveGridRows(realOf(c), RowCount());
    // a block lands on the records only: the fixed footer rows keep their
    // texts, as the rows past the grid's end take nothing
    const int rowEnd = Whole ? RowCount() : std::max(RowCount() - FixedFooters(), 0);
    gridfiles::Progress progress(*this);
    bool first = true;
    int previousRow = -1;
    std::vector<LoadedRange> ranges;
    while (Stream.Left() >= 2) {
        const CellRecord cell = ReadCell(Stream);
        if (first && !fullGrid) {
            oc = cell.col;
            orow = cell.row;
        }
        first = false;
        const int shown = cell.col + Point.X - oc;
        const int r = cell.row + Point.Y - orow;
        // a block pasted or dropped writes no cell the edit check refuses:
        // it keeps its text and properties
        const bool inside = !CheckOnly && shown >= 0 && shown < columnEnd && r >= 0 && r < rowEnd
                            && (!Clip || (shown >= Clip->Left && shown <= Clip->Right && r >= Clip->Top && r <= Clip->Bottom))
                            && (!ByUser || ClipboardMayWrite(realOf(shown), r));
        const int c = inside ? realOf(shown) : shown;
        if (inside)
            SetCells(c, r, cell.text);
        if (CheckOnly && Values)
            Values->push_back({cell.col - oc, cell.row - orow, cell.text});
        if (r != previousRow && !CheckOnly) {
            progress.Report(r, RowCount());
            previousRow = r;
        }
        if (!cell.hasProp)
            continue;
        // a contracted node keeps its graphic under a paste: its rows stay
        // hidden under it, and the node shows them again
        const bool placed = inside && !(c == 0 && GetNodeState(r));
        TCellProperties scratch(this, c, r);
        if (placed)
            scratch.Assign(*CellProperties(c, r));
        const int ownLevel = scratch.NodeLevel();
        const bool hasGraphic = ReadCellProperties(Stream, scratch, this);
        // a block pasted or dropped lands as data: its rows keep their own
        // places in the target's outline, never the level, node or summary
        // mark of the rows it was copied from
        if (!Whole)
            scratch.SetNodeLevel(ownLevel);
        // a covered cell lands as a cell of its own: a range the block holds
        // whole is merged again from its base below, and one whose base
        // stayed outside the block covers nothing where the block landed
        if (!Whole && !scratch.IsBaseCell()) {
            scratch.SetIsBaseCell(true);
            scratch.SetCellSpanX(-1);
            scratch.SetCellSpanY(-1);
        }
        // a range cut by the edge of the cells the block may write ends there
        if (Clip && scratch.IsBaseCell()) {
            scratch.SetCellSpanX(std::min(scratch.CellSpanX(), Clip->Right - shown));
            scratch.SetCellSpanY(std::min(scratch.CellSpanY(), Clip->Bottom - r));
        }
        TCellGraphic read;
        std::vector<Property> payload;
        if (hasGraphic) {
            ReadGraphic(Stream, read);
            if (CarriesObject(read.CellType))
                payload = ReadRecord(Stream);
        }
        const bool outlineMark = hasGraphic && !Whole && (read.CellType == ctNode || read.CellType == ctSummary);
        // a user's paste or drop writes over the cell's properties, its
        // graphic only where the block brings one: Undo gives them back
        if (placed && ByUser)
            writePropertiesForUser(c, r, hasGraphic && !outlineMark ? TPropertiesWrite::Over
                                                                   : TPropertiesWrite::OverButGraphic);
        if (placed)
            CellProperties(c, r)->Assign(scratch);
        if (placed && scratch.IsBaseCell() && std::max(scratch.CellSpanX(), scratch.CellSpanY()) > 0)
            ranges.push_back({shown, c, r, std::max(scratch.CellSpanX(), 0), std::max(scratch.CellSpanY(), 0)});
        if (!hasGraphic)
            continue;
        TCellGraphic* g = placed && !outlineMark ? CreateCellGraphic(c, r) : &read;
        if (placed && !outlineMark) {
            g->Assign(read);
            g->CellCheckBoxState = read.CellCheckBoxState;
        }
        attachBinPayload(*g, payload, c, r, placed && !outlineMark);
        if (placed && !outlineMark && g->CellType == ctRadioButton && g->CellBoolean) {
            // The buttons of a column are one group: a selected button placed
            // by a paste or a load is selected as a click selects it, so that
            // the column's other selection goes, hidden rows included.
            g->CellBoolean = false;
            CheckRadioButtonCell(c, r, false);
        }
    }
    if (CheckOnly)
        return;
    if (footer)
        footer->Restore();
    MergeLoadedRanges(*this, ranges, columnEnd, rowEnd, realOf);
    if (buffer)
        buffer->seek(Stream.Pos());
    FireCellsChanged(TRect{0, 0, ColCount(), RowCount()});
    AfterBulkCellChange();
}

// Builds the object a payload record describes and gives it to the graphic
// (only when it landed in the grid; otherwise the record is only checked).
void TExStringGrid::attachBinPayload(TCellGraphic& g, const std::vector<gridstream::Property>& Payload, int ACol,
                                     int ARow, bool Inside)
{
    switch (g.CellType) {
    case ctBitmap:
    case ctBitButton:
        if (const Value* v = PayloadValue(Payload, "Bitmap.Data")) {
            if (v->type != vaBinary)
                throw EReadError(QStringLiteral("Invalid property value"));
            auto bitmap = BitmapFromData(v->bytes);
            if (Inside) {
                g.CellBitmap = static_cast<TGraphic*>(bitmap.release());
                g.CellCreated = true;
            }
        }
        break;
    case ctIcon:
        if (const Value* v = PayloadValue(Payload, "Icon.Data")) {
            if (v->type != vaBinary)
                throw EReadError(QStringLiteral("Invalid property value"));
            auto icon = std::make_unique<TIcon>();
            icon->LoadFromStream(v->bytes);
            if (Inside) {
                g.CellIcon = static_cast<TGraphic*>(icon.release());
                g.CellCreated = true;
            }
        }
        break;
    case ctPicture:
        if (const Value* v = PayloadValue(Payload, "Picture.Data")) {
            if (v->type != vaBinary)
                throw EReadError(QStringLiteral("Invalid property value"));
            auto picture = PictureFromData(v->bytes);
            if (Inside) {
                g.CellBitmap = picture.release();
                g.CellCreated = true;
            }
        }
        break;
    case ctFilePicture:
        if (const Value* v = PayloadValue(Payload, "Picture.Filename")) {
            auto file = std::make_unique<TFilePicture>();
            const QString name = AsText(*v);
            if (Inside) {
                try {
                    file->SetFilename(name);
                } catch (const Exception&) {
                    // The name is what travels; a file missing here is drawn as nothing.
                }
                g.CellBitmap = static_cast<TObject*>(file.release());
                g.CellCreated = true;
            }
        }
        break;
    case ctRadio:
    case ctImages: {
        const Value* v = PayloadValue(Payload, "Strings.Strings");
        if (v && v->type != vaList)
            throw EReadError(QStringLiteral("Invalid property value"));
        const QStringList items = v ? v->items : QStringList();
        if (!Inside)
            break;
        if (g.CellType == ctRadio) {
            auto list = std::make_unique<TStringList>();
            for (const QString& item : items)
                list->Add(item);
            g.CellBitmap = static_cast<TObject*>(list.release());
            g.CellCreated = true;
        } else {
            auto list = std::make_unique<TIntList>(ACol, ARow);
            try {
                list->SetStrValue(items.join(u','));
            } catch (const EConvertError&) {
                throw EReadError(QStringLiteral("Invalid property value"));
            }
            list->OnChange = [this](TObject* Sender, int c, int r) { MultiImageChanged(Sender, c, r); };
            g.CellBitmap = static_cast<TObject*>(list.release());
        }
        break;
    }
    default: break;
    }
}

namespace {

// A node saved contracted arrives with its rows shown: it is contracted
// here, inner nodes first, so that its rows go where contracting puts them.
// Opening it first only clears its mark, since none of its rows is hidden.
void ContractLoadedNodes(TExStringGrid& Grid)
{
    std::vector<int> contracted;
    for (int r = Grid.FixedRows(); r < Grid.RowCount(); ++r)
        if (Grid.IsNode(r) && Grid.GetNodeState(r))
            contracted.push_back(Grid.DisplayToRealRow(r));
    for (int real : contracted)
        Grid.ExpandNodeCore(real);
    for (auto it = contracted.crbegin(); it != contracted.crend(); ++it)
        Grid.ContractNode(*it);
}

} // namespace

void TExStringGrid::LoadFromBinStream(QIODevice& Stream)
{
    // the whole stream is read once before the grid changes: a stream cut
    // short, or with a record that does not read, leaves the grid, its
    // hidden and grouped rows and its undo history as they were
    auto* buffer = qobject_cast<QBuffer*>(&Stream);
    QBuffer read;
    if (buffer && buffer->isReadable()) {
        read.setData(buffer->data());
        read.open(QIODevice::ReadOnly);
        read.seek(buffer->pos());
    } else {
        read.setData(Stream.readAll());
        read.open(QIODevice::ReadOnly);
    }
    const qint64 start = read.pos();
    loadBinStream(TPoint{0, 0}, read, true, nullptr, true);
    read.seek(start);
    prepareWholeLoad();
    loadBinStream(TPoint{0, 0}, read, true);
    if (buffer && buffer->isReadable())
        buffer->seek(read.pos());
    int nodes = 0;
    for (int r = FixedRows(); r < RowCount(); ++r)
        if (GetCellType(0, r) == ctNode)
            ++nodes;
    p->numNodes = nodes;
    if (nodes > 0)
        RepaintCol(0);
    ContractLoadedNodes(*this);
}

void TExStringGrid::LoadFromBinFile(const QString& FileName)
{
    const gridfiles::LoadedFiles::Reading reading(*this, FileName, gridfiles::LoadedFiles::Kind::WholeCells);
    QBuffer stream;
    stream.setData(gridfiles::ReadFile(FileName));
    stream.open(QIODevice::ReadOnly);
    LoadFromBinStream(stream);
}
