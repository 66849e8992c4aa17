#include "app/tables/common/TableEditorFrame.h"

#include "app/shell/FirstShowBuild.h"
#include "app/shell/buttons/LbButton.h"
#include "app/shell/UComon.h"
#include "app/shell/ULanguage.h"
#include "app/shell/WriteBack.h"
#include "platform/core/files/FileReadBack.h"
#include "app/shell/mainwindow/UMarquellFirmWareDialogBands.h"
#include "app/tables/common/GridRowOperations.h"
#include "app/tables/common/TableFileCheck.h"
#include "app/tables/common/TableEditorGlyphs.h"
#include "grid/cells/columns/ExColumnGrid.h"
#include "grid/foundation/pagecontrol/ExPageControl.h"
#include "platform/core/runtime/Exceptions.h"
#include "platform/core/files/Files.h"
#include "platform/core/locale/DateTimeText.h"
#include "platform/core/locale/FormatSettings.h"
#include "platform/core/locale/NumberText.h"
#include "platform/core/text/SysUtils.h"
#include "platform/core/text/TextCharacters.h"
#include "platform/ui/paint/Font.h"
#include "platform/ui/window/Dialogs.h"
#include "platform/ui/panels/Label.h"
#include "platform/ui/panels/Panel.h"
#include "platform/xml/XmlDocument.h"

#include <QDir>
#include <QMap>
#include <QMultiHash>

#include <algorithm>
#include <numeric>
#include <climits>
#include <limits>
#include <optional>
#include <vector>

namespace {

constexpr int Text_Rows_Below_Not_Saved = 1107;
constexpr int Text_File_Unreadable = 1108;
constexpr int Text_Replace_Unreadable = 1109;
constexpr int Text_Rows_Beyond_Table = 1256;
constexpr int Text_Written_Twice = 1114;
constexpr int Text_Row_Holds_Elements = 1116;
constexpr int Text_Rows_Misplaced = 1117;
constexpr int Text_Row_In_Other_Case = 1118;
constexpr int Text_Attribute_Near_Name = 1120;
constexpr int Text_Row_Named_Otherwise = 1121;

constexpr TColor Window_Colour = 0xEDF7F8;
constexpr int Button_Width = 110;
constexpr int Button_Step = 118;

} // namespace

void Setup_Table_Window(TForm* form, int clientWidth, int clientHeight)
{
    form->SetPosition(poScreenCenter);
    form->SetColor(Window_Colour);
    form->Font().SetName(QStringLiteral("Verdana"));
    form->Font().SetHeight(-11);
    form->SetClientWidth(clientWidth);
    form->SetClientHeight(clientHeight);
}

void Build_Title_Band(QWidget* form, TPanel*& P_Title, TLabel*& L_SW_Code, TLabel*& L_SW_Desc)
{
    P_Title = Make_Band_Panel(form, 69, alTop);
    L_SW_Code = Make_Auto_Label(P_Title, 16, 8);
    L_SW_Code->Font().SetHeight(32);
    L_SW_Code->Font().SetColor(clGray);
    L_SW_Desc = Make_Auto_Label(P_Title, 16, 42);
    L_SW_Desc->Font().SetColor(clGray);
    L_SW_Desc->Font().SetStyle(fsBold);
}

void Setup_Grid_Column(TGridColumnItem* item, const TableColumn& column)
{
    item->SetWidth(column.width);
    item->SetEditor(column.editor);
    item->SetColor(column.color);
    item->SetCheckTrue(QStringLiteral("Y"));
    item->SetCheckFalse(QStringLiteral("N"));
    item->SetHeaderAlignment(taLeftJustify);
    item->SetAlignment(column.editor == edDataCheckBox ? taCenter : taLeftJustify);
    item->SetEditLength(column.editLength);
    for (const QString& text : column.items)
        item->ComboItems()->Add(text);
}

namespace {

void setFont(TFont& font, const QString& name, TFontStyles style)
{
    font.SetName(name);
    font.SetSize(8);
    font.SetStyle(style);
}

} // namespace

void Setup_Grid_Fonts(TExColumnGrid* grid, const QString& cellFont)
{
    const QString fixedFont = QStringLiteral("Tahoma");
    setFont(grid->Font(), cellFont, {});
    setFont(*grid->FixedFont(), fixedFont, fsBold);
    setFont(*grid->ActiveCellFont(), fixedFont, fsBold);
    TGridColumnCollection* columns = grid->Columns();
    for (int c = 0; c < columns->Count(); ++c) {
        columns->Items(c)->SetFont(grid->Font());
        columns->Items(c)->SetHeaderFont(*grid->FixedFont());
    }
}

namespace {

bool IsSectionName(const TableFile& file, const QString& name)
{
    for (const TableSection& section : file.sections)
        if (!section.name.isEmpty() && section.name == name)
            return true;
    return false;
}

// A section (or the whole table) pasted inside a section, even an empty one:
// read as a row, it would be a row of defaults nobody wrote.
bool HoldsSectionName(const TableFile& file, const QString& name)
{
    if (platform::SameXmlLocalName(name, file.root))
        return true;
    for (const TableSection& section : file.sections)
        if (!section.name.isEmpty() && platform::SameXmlLocalName(name, section.name))
            return true;
    return false;
}

// An element under the root that looks like rows of the table but stands
// where no reader takes rows from: a row of a file of sections put under
// the root, or a section whose name differs from the table's in letter case.
bool Misplaced(const TableFile& file, const QString& name)
{
    if (file.sections.value(0).name.isEmpty() || IsSectionName(file, name))
        return false;
    if (platform::SameXmlLocalName(name, file.rowElement))
        return true;
    for (const TableSection& section : file.sections)
        if (platform::SameXmlLocalName(name, section.name))
            return true;
    return false;
}

// The first attribute of an element that names a column of the section
// (exactly when `exact`, else only nearly: another letter case or a
// prefix), with the column's attribute; empty when there is none.
QPair<QString, QString> Column_Attribute(const TableSection& section, const platform::XmlElement& element, bool exact)
{
    for (const QString& name : element.AttributeNames())
        for (const TableColumn& column : section.columns) {
            if (column.attribute.isEmpty())
                continue;
            if (exact ? platform::SameXmlLocalName(name, column.attribute) : platform::NearXmlName(name, column.attribute))
                return {name, column.attribute};
        }
    return {};
}

using Row_Attributes = QList<QPair<QString, QString>>;

Row_Attributes Attributes_Of(const platform::XmlElement& element)
{
    Row_Attributes attributes;
    for (const QString& name : element.AttributeNames())
        attributes.append({name, element.Attribute(name)});
    return attributes;
}

// How a row read before stands in the window at OK.
enum class Row_Held { Edited, Unchanged, Deleted };

// Which row of a file as it now stands each row read before is (-1: none,
// a row another program removed or changed). A row is found by all its
// attributes as read, wherever it now stands. Equal rows are paired one to
// one in order, those the user edited first, then those left as they were,
// then those the user deleted: which of two equal rows the user acted on
// makes no difference.
QList<int> Rows_Found(const QList<Row_Attributes>& before, const QList<Row_Attributes>& now,
                      const QList<Row_Held>& held)
{
    const auto what = [](Row_Attributes attributes) {
        std::sort(attributes.begin(), attributes.end()); // their order in the element says nothing
        return attributes;
    };
    QMap<Row_Attributes, QList<int>> waiting; // the rows now there, by what they are, in the file's order
    for (qsizetype j = 0; j < now.size(); ++j)
        waiting[what(now[j])].append(int(j));
    QList<int> order(before.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&held](int a, int b) { return held.value(a) < held.value(b); });
    QList<int> partner(before.size(), -1);
    for (const int i : order) {
        const auto found = waiting.find(what(before[i]));
        if (found != waiting.end() && !found->isEmpty())
            partner[i] = found->takeFirst();
    }
    return partner;
}

// The first place where the file's rows do not stand as its table keeps
// them, empty when they all do: a row (or a section) holding elements where
// the table reads a row's cells, rows wrapped in another element or pasted
// inside their own section, rows misplaced. No reader can tell which rows
// were meant there, so every reader refuses the file whole; reading such
// rows as rows, or leaving them out, would show or build rows nobody wrote
// or drop rows without a word.
QString Structure_Fault(const TableFile& file, const QString& path, const platform::XmlElement& root)
{
    for (const TableSection& section : file.sections) {
        const platform::XmlElement parent = section.name.isEmpty() ? root : root.Child(section.name);
        if (parent.IsNull())
            continue;
        const QString where = section.name.isEmpty() ? file.root : section.name;
        int row = 0;
        int tableRow = 0; // the row's number as the grid shows it
        for (const platform::XmlElement& element : parent.Children()) {
            ++row;
            if (element.Name() == file.rowElement)
                ++tableRow;
            if (element.HasElementChildren() || HoldsSectionName(file, element.Name()))
                return File_Fault(path, Lang_Format(Text_Row_Holds_Elements, {where, row}));
            // A row element in another letter case or with a prefix may be a
            // row or not; so may an element of another name that carries a
            // row's attributes. An element that carries none is a note,
            // kept as it stands.
            if (platform::NearXmlName(element.Name(), file.rowElement))
                return File_Fault(path, Lang_Format(Text_Row_In_Other_Case, {element.Name(), where, file.rowElement}));
            if (element.Name() != file.rowElement) {
                if (const auto carried = Column_Attribute(section, element, true); !carried.first.isEmpty())
                    return File_Fault(path, Lang_Format(Text_Row_Named_Otherwise,
                                                        {element.Name(), where, row, carried.first, file.rowElement}));
                continue;
            }
            // A row's attribute is read by its exact name: one written in
            // another letter case or with a prefix, read as missing, would
            // give the column's default nobody wrote.
            if (const auto near = Column_Attribute(section, element, false); !near.first.isEmpty())
                return File_Fault(path, Lang_Format(Text_Attribute_Near_Name, {where, tableRow, near.first, near.second}));
        }
    }
    for (const platform::XmlElement& element : root.Children())
        if (Misplaced(file, element.Name()))
            return File_Fault(path, Lang_Format(Text_Rows_Misplaced, {element.Name()}));
    return QString();
}

} // namespace

bool Visit_Table_File(const TableFile& file, const QString& path, const TableRowVisitor& visit, QString& error,
                      Sections sections)
{
    if (!FileExists(path))
        return true;
    platform::XmlDocument doc;
    if (!doc.LoadFileWithRoot(path, file.root, &error))
        return false;
    const platform::XmlElement root = doc.DocumentElement();
    if (error = Structure_Fault(file, path, root); !error.isEmpty())
        return false;
    // For an editor, a file without one of its sections is another file, or a
    // damaged one: read as empty, its rows would be lost at the next OK.
    for (const TableSection& section : file.sections) {
        if (sections == Sections::Required && !section.name.isEmpty() && root.Child(section.name).IsNull()) {
            error = Table_Section_Missing(path, section.name);
            return false;
        }
        // A section written twice holds rows no reader would show or build,
        // and which of the two the user meant cannot be told: every reader
        // refuses the file, and no OK rewrites it without one of them.
        if (!section.name.isEmpty() && root.Children(section.name).size() > 1) {
            error = File_Fault(path, Lang_Format(Text_Written_Twice, {section.name}));
            return false;
        }
    }
    for (int g = 0; g < file.sections.size(); ++g) {
        const QList<TableColumn>& columns = file.sections[g].columns;
        const QString& name = file.sections[g].name;
        int index = 0;
        for (const platform::XmlElement& row : Table_Rows(file, name.isEmpty() ? root : root.Child(name))) {
            QStringList cells;
            for (const TableColumn& column : columns)
                cells << (column.attribute.isEmpty()
                              ? QString()
                              : Table_Cell_Text(column, row.Attribute(column.attribute, column.missing)));
            visit(g, index++, cells, row);
        }
    }
    return true;
}

QList<platform::XmlElement> Table_Rows(const TableFile& file, const platform::XmlElement& parent)
{
    return parent.Children(file.rowElement);
}

bool Table_File_Refused_Whole(const TableFile& file, const QString& path)
{
    platform::XmlDocument doc;
    if (!FileExists(path) || !doc.LoadFileWithRoot(path, file.root))
        return false;
    const platform::XmlElement root = doc.DocumentElement();
    for (const TableSection& section : file.sections)
        if (!section.name.isEmpty() && root.Children(section.name).size() > 1)
            return true;
    return !Structure_Fault(file, path, root).isEmpty();
}

QString Table_Cell_Text(const TableColumn& column, const QString& text)
{
    return column.editor == edDataCheckBox ? Check_Box_Text(Check_Box_Ticked(text)) : text;
}

QString File_Fault(const QString& path, const QString& reason)
{
    const QString name = QDir::toNativeSeparators(path);
    return reason.contains(name) || reason.contains(path) ? reason : name + QStringLiteral(": ") + reason;
}

QString Table_Section_Missing(const QString& path, const QString& section)
{
    return QDir::toNativeSeparators(path) + QStringLiteral(": \"") + section + QStringLiteral("\" not found");
}

bool Read_Table_File(const TableFile& file, const QString& path, TableRows& rows, QString& error)
{
    rows = TableRows(file.sections.size());
    return Visit_Table_File(
        file, path, [&rows](int g, int, const QStringList& cells, const platform::XmlElement&) { rows[g] << cells; },
        error);
}

bool WholeIn(const QString& text, int low, int high)
{
    int value = 0;
    return Typed_Whole(text, value) && !Outside(value, low, high);
}

bool Cell_Blank(const QStringList& cells, int column)
{
    return Trim(cells.value(column)).isEmpty();
}

int Cell_Number(TExColumnGrid* grid, int col, int row)
{
    return Typed_Int(grid->AllCells(col, row), -1);
}

namespace {

// A hexadecimal number after "$", "x", "X", "0x" or "0X" (a sign before it,
// blanks at both ends); nullopt where the text has no such prefix, false
// where it has one but no hexadecimal number follows within 64 bits.
std::optional<bool> ReadHexWhole(const QString& text, qint64& value)
{
    const QString number = platform::MinusSignsAsHyphen(platform::LatinDigits(platform::TrimBlankCharacters(text)));
    qsizetype i = 0;
    const bool negative = i < number.size() && number[i] == u'-';
    if (i < number.size() && (number[i] == u'+' || number[i] == u'-'))
        ++i;
    const QStringView rest = QStringView(number).mid(i);
    qsizetype digits = 0;
    if (rest.startsWith(u'$') || rest.startsWith(u'x') || rest.startsWith(u'X'))
        digits = 1;
    else if (rest.startsWith(QStringLiteral("0x"), Qt::CaseInsensitive))
        digits = 2;
    else
        return std::nullopt;
    const QStringView hex = rest.mid(digits);
    if (hex.isEmpty() || hex.size() > 16)
        return false;
    bool ok = false;
    const quint64 magnitude = hex.toULongLong(&ok, 16);
    if (!ok || magnitude > quint64(std::numeric_limits<qint64>::max()))
        return false;
    value = negative ? -qint64(magnitude) : qint64(magnitude);
    return true;
}

bool ReadTypedWhole(const QString& text, qint64& value)
{
    return platform::TryStrToShownWhole(text, FormatSettings(), value);
}

bool ReadTypedHexWhole(const QString& text, qint64& value)
{
    const std::optional<bool> hex = ReadHexWhole(text, value);
    return hex ? *hex : ReadTypedWhole(text, value);
}

int IntOr(bool read, qint64 value, int def)
{
    return read && value >= INT_MIN && value <= INT_MAX ? int(value) : def;
}

} // namespace

int Typed_Int(const QString& text, int def)
{
    qint64 value = 0;
    return IntOr(ReadTypedWhole(text, value), value, def);
}

bool Typed_Whole(const QString& text, int& value)
{
    return platform::TryStrToShownInt(text, FormatSettings(), value);
}

qint64 Typed_Int64(const QString& text, qint64 def)
{
    qint64 value = 0;
    return ReadTypedWhole(text, value) ? value : def;
}

int Typed_Int_Strict(const QString& text)
{
    qint64 value = 0;
    if (!ReadTypedWhole(text, value) || value < INT_MIN || value > INT_MAX)
        throw EConvertError(Not_A_Whole_Number(text));
    return int(value);
}

int Typed_Hex_Int(const QString& text, int def)
{
    qint64 value = 0;
    return IntOr(ReadTypedHexWhole(text, value), value, def);
}

qint64 Typed_Hex_Int64(const QString& text, qint64 def)
{
    qint64 value = 0;
    return ReadTypedHexWhole(text, value) ? value : def;
}

int Typed_Hex_Int_Strict(const QString& text)
{
    qint64 value = 0;
    if (!ReadTypedHexWhole(text, value) || value < INT_MIN || value > INT_MAX)
        throw EConvertError(Not_A_Whole_Number(text));
    return int(value);
}

QString Not_A_Whole_Number(const QString& text)
{
    return QStringLiteral("'%1' is not a valid integer value").arg(text);
}

namespace {

// The separators people put between groups of thousands: the comma, the
// point, the apostrophes and every blank.
bool GroupSeparator(QChar c)
{
    return c == u',' || c == u'.' || c == u'\'' || c == QChar(0x2019) || platform::IsBlankCharacter(c);
}

} // namespace

bool Grouped_Number(const QString& text)
{
    int read = 0;
    if (Typed_Whole(text, read))
        return false;
    const QString number = platform::LatinDigits(platform::TrimBlankCharacters(text));
    qsizetype i = !number.isEmpty() && (number[0] == u'+' || platform::IsMinusSign(number[0])) ? 1 : 0;
    qsizetype lead = 0;
    const auto digit = [&number](qsizetype at) { return number[at] >= u'0' && number[at] <= u'9'; };
    while (i + lead < number.size() && digit(i + lead) && lead < 4)
        ++lead;
    if (lead < 1 || lead > 3)
        return false;
    i += lead;
    int groups = 0;
    while (i < number.size()) {
        if (!GroupSeparator(number[i]) || i + 4 > number.size())
            return false;
        for (qsizetype k = 1; k <= 3; ++k)
            if (!digit(i + k))
                return false;
        i += 4;
        ++groups;
    }
    return groups > 0;
}

bool Valid_Factor(const QString& text, QChar separator)
{
    float value = 0;
    return UpperCase(Trim(text)) == QLatin1String("NONE") || Str_To_Float_Sep(text, separator, value);
}

QStringList Number_Items(int count)
{
    QStringList items;
    for (int i = 0; i < count; ++i)
        items << QString::number(i);
    return items;
}

void Set_Column_Items(TExColumnGrid* grid, int column, const QStringList& items)
{
    TStringList* list = grid->Columns()->Items(column)->ComboItems();
    list->BeginUpdate();
    list->Clear();
    for (const QString& item : items)
        list->Add(item);
    list->EndUpdate();
}

struct TableEditorFrame::Private {
    TableFile file;
    TableTexts texts;
    TableFrameOptions options;
    // Builds the grids at the window's first showing or first grid access.
    std::unique_ptr<TFirstShowBuild> build;
    // Filled by the build, one entry per section.
    QList<TExColumnGrid*> grids;
    QList<QStringList> hints;
    QList<bool> copied;
    bool enableColumn = true;
    bool trimmedKey = true;
    bool fileUnreadable = false;
    // The file at the last load was refused whole, and why: OK keeps it.
    bool refusedWhole = false;
    QString loadFault;
    // plain-grid sections
    QList<TExStringGrid*> tables; // every section's grid; grids holds none for a plain one
    QList<int> loaded;
    // Per grid row, the row of the section in the file it was loaded from
    // (-1: a row the file did not hold), kept through row deletes and
    // inserts, so that OK writes a row's values into its own file row.
    QList<QList<int>> origin;
    // The file as the last load read it: its stamp, per section the
    // attributes of each row loaded, and what OK would have written for it
    // then (by the row's index in the file), so that OK finds each row in a
    // file another program wrote since by what it is, and writes into it
    // only what the user changed.
    platform::FileReadBack written;
    using Attributes = QList<QPair<QString, QString>>;
    QList<QList<Attributes>> loadedAttributes;
    QList<QHash<int, QStringList>> savedAtLoad;
    int sectionCount() const { return int(file.sections.size()); }
    bool formattedDelete = false;

    bool plain(int g) const { return file.sections[g].plainGrid; }
    QString cell(int g, int c, int r) const;
    void setCell(int g, int c, int r, const QString& text) const;
};

// A plain grid's box stands for "Y" or "N"; a column grid's cells are their
// texts, a check-box cell's by the one rule of the boxes.
QString TableEditorFrame::Private::cell(int g, int c, int r) const
{
    build->Ensure();
    bool state = false;
    if (plain(g) && tables[g]->GetCheckBoxState(c, r, state))
        return Check_Box_Text(state);
    const QList<TableColumn>& columns = file.sections[g].columns;
    const QString text = tables[g]->AllCells(c, r);
    return c >= 1 && c <= columns.size() ? Table_Cell_Text(columns[c - 1], text) : text;
}

void TableEditorFrame::Private::setCell(int g, int c, int r, const QString& text) const
{
    build->Ensure();
    bool state = false;
    if (plain(g) && tables[g]->GetCheckBoxState(c, r, state))
        tables[g]->SetCheckBoxState(c, r, Check_Box_Ticked(text));
    else
        tables[g]->SetAllCells(c, r, text);
}

TableEditorFrame::TableEditorFrame(QWidget* parent, const TableFile& file, const TableTexts& texts,
                                   int clientWidth, const TableFrameOptions& options)
    : TForm(parent), d(std::make_unique<Private>())
{
    d->file = file;
    d->texts = texts;
    d->enableColumn = options.enableColumn;
    d->trimmedKey = options.trimmedKey;
    d->formattedDelete = options.formattedDeleteQuestion;
    d->options = options;
    const int sections = d->sectionCount();
    d->hints = QList<QStringList>(sections);
    d->copied = QList<bool>(sections, false);
    d->loaded = QList<int>(sections, 0);
    d->origin = QList<QList<int>>(sections);
    d->loadedAttributes = QList<QList<Private::Attributes>>(sections);
    d->savedAtLoad = QList<QHash<int, QStringList>>(sections);
    buildWindow(clientWidth, options);
    d->build = std::make_unique<TFirstShowBuild>(this, [this] { buildTables(); });
}

TableEditorFrame::~TableEditorFrame() = default;

void TableEditorFrame::buildWindow(int clientWidth, const TableFrameOptions& options)
{
    Setup_Table_Window(this, clientWidth, 337);
    Build_Title_Band(this, P_Title, L_SW_Code, L_SW_Desc);

    P_Button = Make_Band_Panel(this, 40, alBottom);
    TLbButton** buttons[] = {&Btn_OK, &Btn_Cancel, &Btn_DelRow, &Btn_InsRow, &Btn_CopyRow, &Btn_PasteRow};
    const int count = !options.rowButtons ? 2 : options.rowClipboard ? 6 : 4;
    for (int i = 0; i < count; ++i) {
        *buttons[i] = new TLbButton(P_Button);
        (*buttons[i])->SetBounds(16 + Button_Step * i, 6, Button_Width, 28);
        (*buttons[i])->SetShowHint(true);
        (*buttons[i])->SetGlyph(Table_Button_Glyph(i));
    }
    Btn_Cancel->SetModalResult(mrCancel);
    Btn_OK->OnClick = [this](TObject* s) { Btn_OKClick(s); };
    if (options.rowButtons) {
        Btn_DelRow->OnClick = [this](TObject* s) { Btn_DelRowClick(s); };
        Btn_InsRow->OnClick = [this](TObject* s) { Btn_InsRowClick(s); };
    }
    if (options.rowButtons && options.rowClipboard) {
        Btn_CopyRow->OnClick = [this](TObject* s) { Btn_CopyRowClick(s); };
        Btn_PasteRow->OnClick = [this](TObject* s) { Btn_PasteRowClick(s); };
    }

    if (d->file.sections.size() > 1) {
        PageControl = new TExPageControl(this);
        PageControl->SetAlign(alClient);
        for (int i = 0; i < d->sectionCount(); ++i) {
            auto* sheet = new TExTabSheet(PageControl);
            sheet->SetExPageControl(PageControl);
            sheet->SetTabVisible(true);
            Sheets << sheet;
        }
    }
}

void TableEditorFrame::buildTables()
{
    for (int i = 0; i < d->sectionCount(); ++i)
        buildGrid(i, d->options);
    SetGridTexts();
    TablesBuilt();
}

namespace {

// The columns are set up in one batch, so that the grid refreshes its headers once.
void SetupColumns(TExColumnGrid* grid, const TableSection& section, const TableFrameOptions& options)
{
    const TGridColumnsUpdate update(*grid->Columns());
    TGridColumnItem* number = grid->Columns()->Items(0);
    number->SetWidth(options.numberWidth);
    number->SetHeaderAlignment(taLeftJustify);
    for (int c = 1; c < grid->Columns()->Count(); ++c)
        Setup_Grid_Column(grid->Columns()->Items(c), section.columns[c - 1]);
    Setup_Grid_Fonts(grid, options.cellFont);
}

} // namespace

void TableEditorFrame::buildGrid(int index, const TableFrameOptions& options)
{
    const TableSection& section = d->file.sections[index];
    QWidget* parent = PageControl ? static_cast<QWidget*>(Sheets[index]) : this;
    if (section.plainGrid) {
        d->tables << buildPlainGrid(index, parent, options);
        d->grids << nullptr;
        return;
    }

    auto* grid = new TExColumnGrid(parent);
    grid->SetName(section.gridName);
    grid->SetAlign(alClient);
    grid->SetColCount(int(section.columns.size()) + 1);
    grid->SetRowCount(options.rowCount);
    grid->SetFixedCols(1);
    grid->SetFixedRows(1);
    grid->SetDefaultRowHeight(options.rowHeight);
    // the user sizes the columns by their header borders
    grid->SetOptions(grid->Options() | goColSizing);
    grid->Loaded();
    SetupColumns(grid, section, options);
    if (options.cellHandlers) {
        grid->OnClickCell = [this](TObject* s, int r, int c) { ClickCell(s, r, c); };
        grid->OnDblClickCell = [this](TObject* s, int r, int c) { DblClickCell(s, r, c); };
        grid->OnKeyPress = [this](TObject* s, QChar& k) { KeyPress(s, k); };
    }
    grid->SetShowHint(true);
    grid->SetHintShowCells(true);
    grid->OnGridHint = [this](TObject* s, int r, int c, QString& h) { GridHint(s, r, c, h); };
    d->grids << grid;
    d->tables << grid;
}

// Set up in code from the same columns as a column grid: widths, the colour
// and alignment of every data cell, and real boxes in the check-box columns.
TExStringGrid* TableEditorFrame::buildPlainGrid(int index, QWidget* parent, const TableFrameOptions& options)
{
    const TableSection& section = d->file.sections[index];
    auto* grid = new TExStringGrid(parent);
    grid->SetName(section.gridName);
    grid->SetAlign(alClient);
    grid->SetColCount(int(section.columns.size()) + 1);
    grid->SetRowCount(options.rowCount);
    grid->SetFixedCols(1);
    grid->SetFixedRows(1);
    grid->SetDefaultRowHeight(22);
    grid->SetOptions(grid->Options() | goColSizing | goRowSizing | goEditing);
    grid->SetMultilinecells(options.multiLineCells);
    grid->Loaded();
    ::setFont(grid->Font(), options.cellFont, {});
    ::setFont(*grid->FixedFont(), QStringLiteral("Tahoma"), fsBold);
    ::setFont(*grid->ActiveCellFont(), QStringLiteral("Tahoma"), fsBold);
    grid->SetColWidths(0, options.numberWidth);
    for (int c = 1; c <= section.columns.size(); ++c) {
        const TableColumn& column = section.columns[c - 1];
        grid->SetColWidths(c, column.width);
        if (column.editor == edDataCheckBox)
            grid->AddCheckBoxColumn(c, false, false);
        for (int r = 1; r < grid->RowCount(); ++r) {
            TCellProperties* cell = grid->CellProperties(c, r);
            cell->SetBrushColor(column.color);
            cell->SetAlignment(column.editor == edDataCheckBox ? taCenter : taLeftJustify);
        }
    }
    for (int r = 1; r < grid->RowCount(); ++r)
        grid->SetRowHeights(r, options.rowHeight);
    if (options.cellHandlers) {
        grid->OnClickCell = [this](TObject* s, int r, int c) { ClickCell(s, r, c); };
        grid->OnDblClickCell = [this](TObject* s, int r, int c) { DblClickCell(s, r, c); };
        grid->OnKeyPress = [this](TObject* s, QChar& k) { KeyPress(s, k); };
    }
    grid->SetShowHint(true);
    grid->SetHintShowCells(true);
    grid->OnGridHint = [this](TObject* s, int r, int c, QString& h) { GridHint(s, r, c, h); };
    return grid;
}

void TableEditorFrame::setPlainHeaders(int index)
{
    const TableSection& section = d->file.sections[index];
    d->tables[index]->SetCells(0, 0, Lang_Texts[section.numberHeader]);
    for (int c = 0; c < section.columns.size(); ++c)
        d->tables[index]->SetCells(c + 1, 0, Lang_Texts[section.columns[c].header]);
}

TExStringGrid* TableEditorFrame::StringGrid(int index) const
{
    d->build->Ensure();
    return d->tables.value(index);
}

TExStringGrid* TableEditorFrame::ActiveStringGrid() const
{
    return StringGrid(activeIndex());
}

int TableEditorFrame::LoadedRows(int grid) const
{
    return d->loaded.value(grid);
}

QStringList TableEditorFrame::RowCells(int grid, int row) const
{
    QStringList cells;
    const QList<TableColumn>& columns = d->file.sections[grid].columns;
    for (int c = 0; c < columns.size(); ++c)
        cells << (columns[c].attribute.isEmpty() ? QString() : d->cell(grid, c + 1, row));
    return cells;
}

void TableEditorFrame::FormCreate(TObject* Sender)
{
    TForm::FormCreate(Sender);
    L_SW_Code->SetCaption(SW_Code);
    Set_Lang();
}

const TableFile& TableEditorFrame::Description() const
{
    return d->file;
}

TExColumnGrid* TableEditorFrame::Grid(int index) const
{
    d->build->Ensure();
    return d->grids.value(index);
}

int TableEditorFrame::activeIndex() const
{
    return PageControl ? qMax(0, PageControl->ActivePageIndex()) : 0;
}

TExColumnGrid* TableEditorFrame::ActiveGrid() const
{
    return Grid(activeIndex());
}

void TableEditorFrame::FocusShownGrid()
{
    TExStringGrid* grid = ActiveStringGrid();
    if (grid && grid->CanFocus())
        grid->SetFocus();
}

void TableEditorFrame::Set_Lang()
{
    const TableTexts& t = d->texts;
    SetCaption(Lang_Texts[t.caption]);
    L_SW_Desc->SetCaption(Lang_Texts[t.description]);
    TLbButton* buttons[] = {Btn_OK, Btn_Cancel, Btn_DelRow, Btn_InsRow, Btn_CopyRow, Btn_PasteRow};
    for (int i = 0; i < 6 && buttons[i]; ++i) {
        buttons[i]->SetCaption(Lang_Texts[t.firstButton + i]);
        buttons[i]->SetHint(t.firstButtonHint ? Lang_Texts[t.firstButtonHint + i] : QString());
    }
    for (int g = 0; g < Sheets.size(); ++g)
        Sheets[g]->SetCaption(Lang_Texts[d->file.sections[g].tab]);
    if (d->build->Built())
        SetGridTexts();
}

void TableEditorFrame::SetGridTexts()
{
    for (int g = 0; g < d->grids.size(); ++g) {
        const TableSection& section = d->file.sections[g];
        if (d->plain(g)) {
            setPlainHeaders(g);
            d->hints[g].clear();
            for (const TableColumn& column : section.columns)
                d->hints[g] << (column.hint ? Lang_Texts[column.hint] : QString());
            continue;
        }
        TGridColumnCollection* columns = d->grids[g]->Columns();
        const TGridColumnsUpdate update(*columns);
        columns->Items(0)->SetHeader(Lang_Texts[section.numberHeader]);
        d->hints[g].clear();
        for (int c = 0; c < section.columns.size(); ++c) {
            columns->Items(c + 1)->SetHeader(Lang_Texts[section.columns[c].header]);
            d->hints[g] << (section.columns[c].hint ? Lang_Texts[section.columns[c].hint] : QString());
        }
    }
}

void TableEditorFrame::ClickCell(TObject*, int ARow, int ACol)
{
    if (ACol == 0 && ARow > 0)
        ActiveStringGrid()->SelectRows(ARow, 1);
}

void TableEditorFrame::DblClickCell(TObject* Sender, int ARow, int ACol)
{
    Grid_DblClick_AutoSize(dynamic_cast<TExStringGrid*>(Sender), ARow, ACol);
}

void TableEditorFrame::KeyPress(TObject* Sender, QChar& Key)
{
    Grid_Enter_Next_Cell(dynamic_cast<TExStringGrid*>(Sender), Key);
}

void TableEditorFrame::GridHint(TObject*, int ARow, int ACol, QString& hint)
{
    const int g = activeIndex();
    const int real = ActiveStringGrid()->DisplayToRealCol(ACol);
    if (ARow == 0 && ACol > 0)
        hint = d->hints[g].value(real - 1);
    else
        hint.clear();
}

void TableEditorFrame::Btn_DelRowClick(TObject*)
{
    storeOpenEdits();
    const int g = activeIndex();
    const int row = StringGrid(g)->Row();
    if (row < 1 || row >= StringGrid(g)->RowCount())
        return;
    const QString number = QString::number(row);
    const QString question = d->formattedDelete
                                 ? QString(Lang_Texts[d->texts.deleteQuestion]).replace(QStringLiteral("%d"), number)
                                 : Lang_Texts[d->texts.deleteQuestion] + number;
    if (MessageDlg(question, mtConfirmation, mbYesNo, 0, mbNo) != mrYes)
        return;
    if (!d->plain(g)) {
        Delete_Row(row, Grid(g));
        return;
    }
    Grid_Delete_Row_Check(row, StringGrid(g), d->enableColumn);
    rowsShifted(g, row, false);
    RowsChanged(g);
}

void TableEditorFrame::Delete_Row(int Num_Row, TExColumnGrid* SGA)
{
    Grid_Delete_Row(Num_Row, SGA);
    rowsShifted(int(d->grids.indexOf(SGA)), Num_Row, false);
    RowsChanged(int(d->grids.indexOf(SGA)));
}

void TableEditorFrame::rowsShifted(int grid, int row, bool inserted)
{
    if (grid < 0 || row < 1)
        return;
    QList<int>& origin = d->origin[grid];
    origin.resize(StringGrid(grid)->RowCount(), -1);
    if (inserted) {
        origin.insert(row, -1);
        origin.removeLast();
    } else if (row < origin.size()) {
        origin.removeAt(row);
        origin.append(-1);
    }
}

void TableEditorFrame::Btn_InsRowClick(TObject*)
{
    storeOpenEdits();
    const int g = activeIndex();
    const int row = StringGrid(g)->Row();
    const bool inserted = d->plain(g) ? Grid_Insert_Row_Check(row, StringGrid(g), d->enableColumn)
                                      : Grid_Insert_Row(row, Grid(g), d->enableColumn);
    if (!inserted)
        return;
    rowsShifted(g, row, true);
    RowsChanged(g);
}

void TableEditorFrame::Btn_CopyRowClick(TObject*)
{
    storeOpenEdits();
    const int g = activeIndex();
    if (d->plain(g))
        Grid_Copy_Row_Check(StringGrid(g), StringGrid(g)->Row());
    else
        Grid_Copy_Row(Grid(g), Grid(g)->Row());
    for (int i = 0; i < d->copied.size(); ++i)
        d->copied[i] = i == g;
}

void TableEditorFrame::Btn_PasteRowClick(TObject*)
{
    storeOpenEdits();
    const int g = activeIndex();
    if (d->plain(g)) {
        const int row = StringGrid(g)->Row();
        if (Grid_Paste_Row_Check(StringGrid(g), row, d->copied[g])) {
            RowPasted(g, row);
            RowsChanged(g);
        }
        return;
    }
    Grid_Paste_Row(Grid(g), Grid(g)->Row(), d->copied[g]);
    RowsChanged(g);
}

void TableEditorFrame::RowFault(int row, const QString& fault) const
{
    MessageDlg(Lang_Texts[d->texts.rowError] + QString::number(row) + fault, mtError, mbOK, 0);
}

bool TableEditorFrame::Passes(const TableFault& fault) const
{
    if (fault)
        MessageDlg(Table_Fault_Message(d->texts.rowError, fault), mtError, mbOK, 0);
    return !fault;
}

TableRows TableEditorFrame::RowsToSave() const
{
    TableRows rows(d->sectionCount());
    for (int g = 0; g < d->sectionCount(); ++g) {
        const int used = UsedRows(g);
        for (int r = 1; r <= used; ++r)
            rows[g] << RowCells(g, r);
    }
    return rows;
}

int TableEditorFrame::KeyColumn(int grid) const
{
    return d->file.sections[grid].keyColumn;
}

int TableEditorFrame::UsedRows(int grid) const
{
    TExStringGrid* g = StringGrid(grid);
    const int key = KeyColumn(grid);
    if (key == No_Key_Column)
        return g->RowCount() - 1;
    const auto filled = [&](int r) {
        const QString cell = g->AllCells(key, r);
        return !(d->trimmedKey ? Trim(cell) : cell).isEmpty();
    };
    int r = 1;
    while (r < g->RowCount() && filled(r))
        ++r;
    return r - 1;
}

QString TableEditorFrame::SavedText(int grid, int row, int column) const
{
    return d->cell(grid, column, row);
}

QStringList TableEditorFrame::SavedRow(int grid, int row) const
{
    QStringList texts;
    const QList<TableColumn>& columns = d->file.sections[grid].columns;
    for (int c = 0; c < columns.size(); ++c)
        texts << (columns[c].attribute.isEmpty() ? QString() : SavedText(grid, row, c + 1));
    return texts;
}

void TableEditorFrame::FormShow(TObject* Sender)
{
    d->build->Ensure();
    TForm::FormShow(Sender);
    PrepareTables();
    resetRows();
    if (FirstPageOnShow && PageControl)
        PageControl->SetActivePageIndex(0);
    loadFile();
    TablesLoaded();
    for (int g = 0; g < d->sectionCount(); ++g)
        for (int r = 1; r < d->origin[g].size(); ++r)
            if (d->origin[g][r] >= 0)
                d->savedAtLoad[g].insert(d->origin[g][r], SavedRow(g, r));
    for (bool& copied : d->copied)
        copied = false;
}

void TableEditorFrame::resetRows()
{
    for (int g = 0; g < d->sectionCount(); ++g) {
        TExStringGrid* grid = StringGrid(g);
        if (d->plain(g)) {
            resetPlainRows(g);
            continue;
        }
        const int columns = Grid_All_Columns(grid);
        const QList<TableColumn>& described = d->file.sections[g].columns;
        for (int r = 1; r < grid->RowCount(); ++r) {
            grid->SetAllCells(0, r, RowNumberText(r));
            for (int c = 1; c < columns; ++c) {
                const bool enable = c == 1 && d->enableColumn;
                grid->SetAllCells(c, r, enable ? QStringLiteral("Y") : described.value(c - 1).reset);
            }
        }
    }
}

void TableEditorFrame::loadFile()
{
    d->fileUnreadable = false;
    QString error;
    bool beyond = false;
    for (int& count : d->loaded)
        count = 0;
    for (int g = 0; g < d->sectionCount(); ++g) {
        d->origin[g] = QList<int>(StringGrid(g)->RowCount(), -1);
        d->loadedAttributes[g].clear();
        d->savedAtLoad[g].clear();
    }
    const auto visit = [&](int g, int index, const QStringList& cells, const platform::XmlElement& element) {
        ++d->loaded[g];
        d->loadedAttributes[g] << Attributes_Of(element);
        if (index + 1 >= StringGrid(g)->RowCount()) {
            beyond = true;
            return;
        }
        d->origin[g][index + 1] = index;
        loadRow(g, index + 1, cells);
        RowLoaded(g, index + 1, element);
    };
    d->refusedWhole = false;
    d->written.Read(FilePath());
    if (!Visit_Table_File(d->file, FilePath(), visit, error, Sections::Required)) {
        d->fileUnreadable = true;
        d->written.SetUnreadable(true);
        d->refusedWhole = Table_File_Refused_Whole(d->file, FilePath());
        d->loadFault = Lang_Texts[Text_File_Unreadable] + error;
        MessageDlg(d->loadFault, mtError, mbOK, 0);
        return;
    }
    if (beyond)
        MessageDlg(Lang_Texts[Text_Rows_Beyond_Table], mtWarning, mbOK, 0);
}

void TableEditorFrame::loadRow(int index, int row, const QStringList& cells)
{
    const TableSection& description = d->file.sections[index];
    for (int c = 0; c < description.columns.size(); ++c) {
        if (!description.columns[c].attribute.isEmpty())
            d->setCell(index, c + 1, row, cells[c]);
    }
}

// From the first row with an empty key on, a row that holds more than its
// reset texts (a file row without its key, rows below it) is not written.
int TableEditorFrame::gridWithRowsBelowInUse() const
{
    for (int g = 0; g < d->sectionCount(); ++g) {
        QStringList reset;
        for (const TableColumn& column : d->file.sections[g].columns)
            reset << column.reset;
        for (int r = UsedRows(g) + 1; r < StringGrid(g)->RowCount(); ++r) {
            if (d->plain(g) ? Grid_Row_In_Use_Check(StringGrid(g), r) : Grid_Row_In_Use(Grid(g), r, reset))
                return g;
        }
    }
    return -1;
}

// OK never drops rows or an unreadable file without the user's word; both
// questions default to No, the answer that keeps the data. Before asking about
// rows, the empty key cell they would be dropped from is shown as the current
// cell, and the question names its row and column.
bool TableEditorFrame::confirmSave(platform::FileReadBack::State now)
{
    if (const int g = gridWithRowsBelowInUse(); g >= 0) {
        if (PageControl)
            PageControl->SetActivePageIndex(g);
        TExStringGrid* grid = StringGrid(g);
        const int emptyKeyRow = UsedRows(g) + 1;
        grid->FocusCell(grid->DisplColIndex(KeyColumn(g)), grid->DisplRowIndex(emptyKeyRow));
        const QString keyTitle = grid->AllCells(KeyColumn(g), 0).simplified();
        if (MessageDlg(Lang_Format(Text_Rows_Below_Not_Saved, {emptyKeyRow, keyTitle}), mtConfirmation, mbYesNo, 0,
                       mbNo)
            != mrYes)
            return false;
    }
    return (!d->fileUnreadable && now != platform::FileReadBack::State::Unreadable)
        || Write_Over_Agreed(Lang_Format(Text_Replace_Unreadable, {FilePath()}));
}

// What OK finds the file to be since the load: as read, written by another
// program and still read whole by the table's reading, or not.
platform::FileReadBack::State TableEditorFrame::fileNow() const
{
    const auto readsNow = [this](const QString& path) {
        QString error;
        const auto none = [](int, int, const QStringList&, const platform::XmlElement&) {};
        return Visit_Table_File(d->file, path, none, error, Sections::Required);
    };
    return d->written.Since(readsNow);
}

// OK writes what the window shows into the file as it stands: the
// attributes of the root, the sections and the rows that no column shows,
// comments, and the elements beside the table's sections (put there by other
// programs or people) stay where they stood. A missing or unreadable file is
// written anew.
bool TableEditorFrame::writeFile(platform::FileReadBack::State now, QString& error) const
{
    const bool replaced = d->fileUnreadable || now == platform::FileReadBack::State::Unreadable;
    // The file merged into, or agreed to be replaced, is the one the write
    // expects: a change after this is refused rather than lost.
    if (now != platform::FileReadBack::State::Unchanged || replaced)
        d->written.Accept();
    // Rows are merged into a file another program wrote meanwhile; one it
    // removed, or one replaced whole, is written anew from what the window holds.
    const bool merged = now == platform::FileReadBack::State::Changed && !replaced && FileExists(FilePath());
    platform::XmlDocument doc;
    platform::XmlElement root = storedOrNewRoot(doc, replaced, error);
    if (root.IsNull())
        return false;
    for (int g = 0; g < d->sectionCount(); ++g) {
        const QString& name = d->file.sections[g].name;
        platform::XmlElement section = name.isEmpty() ? root : root.Child(name);
        if (section.IsNull())
            section = root.AppendChild(name);
        writeRows(g, section, merged);
    }
    return doc.SaveFile(d->written, &error);
}

namespace {

// The shown attributes in the columns' order; an attribute no column shows
// stays after the shown one it followed (in front when it stood first), so
// that a row written by OK and edited by hand is written again as it stands.
void Write_Row_Attributes(platform::XmlElement& row, const QList<QPair<QString, QString>>& shown)
{
    const auto isShown = [&shown](const QString& name) {
        return std::any_of(shown.begin(), shown.end(), [&name](const auto& a) { return a.first == name; });
    };
    QMultiHash<QString, QPair<QString, QString>> after; // unshown, by the shown name before it
    QString anchor;
    for (const QString& name : row.AttributeNames()) {
        if (isShown(name))
            anchor = name;
        else
            after.insert(anchor, {name, row.Attribute(name)});
    }
    for (const QString& name : row.AttributeNames())
        row.RemoveAttribute(name);
    const auto writeAfter = [&](const QString& name) {
        QList<QPair<QString, QString>> kept = after.values(name);
        std::reverse(kept.begin(), kept.end()); // a multi-hash gives the last inserted first
        for (const auto& [key, value] : kept)
            row.SetAttribute(key, value);
    };
    writeAfter(QString());
    for (const auto& [name, value] : shown) {
        row.SetAttribute(name, value);
        writeAfter(name);
    }
}

// The rows of the grid's order: a row moves only when it does not follow
// the row before it already, past other elements and past rows another
// program inserted, which stay where they stand.
void Order_Rows(platform::XmlElement& section, const QString& rowElement, const QList<platform::XmlElement>& rows,
                const QList<platform::XmlElement>& stored, const QList<bool>& known, const QList<bool>& kept)
{
    const auto nextRow = [&](const platform::XmlElement& row) {
        platform::XmlElement next = row.NextSiblingElement();
        while (!next.IsNull()
               && (next.Name() != rowElement
                   || (stored.contains(next) && !known[stored.indexOf(next)])))
            next = next.NextSiblingElement();
        return next;
    };
    for (int i = 0; i < rows.size(); ++i) {
        if (i == 0) {
            const int first = int(kept.indexOf(true));
            if (first >= 0)
                section.MoveChildBefore(rows[0], stored[first]);
        } else if (!(nextRow(rows[i - 1]) == rows[i])) {
            section.MoveChildAfter(rows[i], rows[i - 1]);
        }
    }
}

// The rows the file did not hold go after the row before them in the grid
// (those before any row of the file, before the first); the file's rows
// keep the order the other program gave them.
void Place_Added_Rows(platform::XmlElement& section, const QList<platform::XmlElement>& rows, const QList<bool>& added)
{
    const int first = int(added.indexOf(false));
    if (first < 0)
        return; // only new rows: appended in the grid's order
    for (int i = 0; i < rows.size(); ++i) {
        if (!added[i])
            continue;
        if (i < first)
            section.MoveChildBefore(rows[i], rows[first]);
        else
            section.MoveChildAfter(rows[i], rows[i - 1]);
    }
}

} // namespace

platform::XmlElement TableEditorFrame::storedOrNewRoot(platform::XmlDocument& doc, bool replaced,
                                                      QString& error) const
{
    // A file that no longer reads after OK found it readable is not replaced
    // unasked: OK says why and keeps it.
    if (!replaced && FileExists(FilePath()) && !doc.LoadFileWithRoot(FilePath(), d->file.root, &error))
        return {};
    if (doc.IsEmpty())
        doc.CreateRoot(d->file.root);
    doc.SetComment(QStringLiteral("SW_VERSION"), QStringLiteral("SW_VERSION = ") + d->file.version);
    return doc.DocumentElement();
}

// Each grid row in use goes into the file row it was loaded from (its
// other attributes kept) or into a new row; file rows no grid row came from
// were deleted. The rows then stand in the grid's order, and a row that
// did not move stays where it was, among the comments around it.
//
// In a file another program wrote since the load (`changed`), that
// program's rows stand as it wrote them, each once, in its order, and the
// user's work is applied to them: each row loaded is found by what it was
// (wherever it now stands); of a row found, only the cells the user changed
// are written; a row the user deleted is deleted where it now stands; a row
// the other program removed (or changed) stays removed unless the user
// edited it, when it is written as the user holds it; the user's new and
// kept rows stand after the row before them in the grid.
void TableEditorFrame::writeRows(int g, platform::XmlElement& section, bool changed) const
{
    const TableSection& description = d->file.sections[g];
    const QList<platform::XmlElement> stored = Table_Rows(d->file, section);
    const QList<Row_Attributes>& loaded = d->loadedAttributes[g];
    const int used = UsedRows(g);
    const auto edited = [&](int r, int origin) { return SavedRow(g, r) != d->savedAtLoad[g].value(origin); };
    QList<int> partner;
    if (changed) {
        QList<Row_Held> held(loaded.size(), Row_Held::Deleted);
        for (int r = 1; r <= used; ++r)
            if (const int origin = d->origin[g].value(r, -1); origin >= 0 && origin < held.size())
                held[origin] = edited(r, origin) ? Row_Held::Edited : Row_Held::Unchanged;
        QList<Row_Attributes> now;
        for (const platform::XmlElement& row : stored)
            now << Attributes_Of(row);
        partner = Rows_Found(loaded, now, held);
    } else {
        for (int i = 0; i < std::min(d->loaded.value(g), int(stored.size())); ++i)
            partner << i;
    }
    QList<bool> known(stored.size(), false); // a file row that was loaded
    for (const int j : partner)
        if (j >= 0)
            known[j] = true;
    QList<bool> kept(stored.size(), false);
    QList<platform::XmlElement> rows;
    QList<bool> added; // per row written, a row the file did not hold
    for (int r = 1; r <= used; ++r) {
        const int origin = d->origin[g].value(r, -1);
        const int from = origin >= 0 ? partner.value(origin, -1) : -1;
        const bool reuse = from >= 0 && !kept[from];
        const bool untouched = changed && origin >= 0 && !edited(r, origin);
        if (untouched && !reuse)
            continue; // removed meanwhile, and the user did not change it
        if (reuse)
            kept[from] = true;
        rows << (reuse ? stored[from] : section.AppendChild(d->file.rowElement));
        added << !reuse;
        if (untouched)
            continue; // as the other program has it
        platform::XmlElement& row = rows.last();
        if (changed && !reuse && origin >= 0)
            for (const auto& [name, value] : loaded.value(origin))
                row.SetAttribute(name, value);
        // A row of an older form is written whole in the newer one.
        const QStringList formers = FormerAttributes(g);
        const bool older = std::any_of(formers.begin(), formers.end(),
                                       [&row](const QString& former) { return row.HasAttribute(former); });
        const QStringList atLoad = changed && reuse && !older ? d->savedAtLoad[g].value(origin) : QStringList();
        QList<QPair<QString, QString>> shown;
        for (int c = 0; c < description.columns.size(); ++c) {
            if (description.columns[c].attribute.isEmpty())
                continue;
            const QString text = SavedText(g, r, c + 1);
            if (c < atLoad.size() && atLoad[c] == text)
                continue; // unchanged here: the file's own value stays
            shown.append({description.columns[c].attribute, text});
        }
        for (const QString& former : formers)
            row.RemoveAttribute(former);
        Write_Row_Attributes(row, shown);
    }
    for (int i = 0; i < stored.size(); ++i)
        if (known[i] && !kept[i])
            section.RemoveChild(stored[i]);
    if (changed)
        Place_Added_Rows(section, rows, added);
    else
        Order_Rows(section, d->file.rowElement, rows, stored, known, kept);
}

// An edit still open in any grid (its editor left without the focus) is
// stored into its own cell before a button reads or moves the rows.
void TableEditorFrame::storeOpenEdits()
{
    for (TExStringGrid* grid : d->tables)
        if (grid)
            grid->StorePendingEdit();
}

void TableEditorFrame::Btn_OKClick(TObject*)
{
    storeOpenEdits();
    // A file refused whole is corrected by hand; OK says so again and
    // keeps it byte for byte.
    if (d->refusedWhole) {
        MessageDlg(d->loadFault, mtError, mbOK, 0);
        return;
    }
    if (!Controllo_dati())
        return;
    const platform::FileReadBack::State now = fileNow();
    if (!confirmSave(now))
        return;
    QString error;
    if (!writeFile(now, error)) {
        MessageDlg(error, mtError, mbOK, 0);
        return;
    }
    d->fileUnreadable = false;
    SetModalResult(mrOk);
}

// Column 1's box ticked when it is the Enable column, the other boxes cleared,
// texts emptied, and every cell editable again.
void TableEditorFrame::resetPlainRows(int index)
{
    TExStringGrid* grid = d->tables[index];
    const int columns = Grid_All_Columns(grid);
    for (int r = 1; r < grid->RowCount(); ++r) {
        grid->SetAllCells(0, r, RowNumberText(r));
        for (int c = 1; c < columns; ++c) {
            bool state = false;
            if (grid->GetCheckBoxState(c, r, state))
                grid->SetCheckBoxState(c, r, c == 1 && d->enableColumn);
            else
                grid->SetAllCells(c, r, QString());
            if (grid->HasCellProperties(c, r))
                grid->CellProperties(c, r)->SetReadOnly(false);
        }
    }
}
