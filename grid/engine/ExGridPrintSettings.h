/*
 * Holds the print options of one grid as plain stored values plus five owned objects: the title
 * lines and four fonts. The simple getters and setters go straight to one inner struct, whose
 * initialisers are the defaults of a new object. Assign copies that struct in one step and then
 * passes the owned objects through their own setters, which copy content and leave each object in
 * place. Nothing here prints, checks a value or tells the grid of a change; code that prints has
 * to read the values when it needs them.
 */
#pragma once

// The printed layout of a grid: header and footer items and their places,
// fonts, borders, margins and spacing, scaling and orientation. Sizes are in
// 0.1 mm.

#include "platform/core/runtime/TObject.h"
#include "platform/print/Printer.h"
#include "platform/ui/paint/Canvas.h"
#include "platform/ui/paint/Colors.h"

#include <QtCore/QString>

#include <memory>

// Forward declarations are enough here, as the header uses these types only through pointers and
// references. Code that works on the fonts or the title lines has to include their headers itself.
class TExStringGrid;
class TFont;
class TStringList;

// Unscoped, with values running from 0 (ppNone) to 6 (ppBottomCenter). An insertion in the middle
// would shift the numbers of those after it. The time, date, page number and title each hold their
// own position, and two of them may be given the same one.
enum TPrintPosition : int { ppNone, ppTopLeft, ppTopRight, ppTopCenter, ppBottomLeft, ppBottomRight, ppBottomCenter };
// Numbered from 0 (pbNoborder) to 8 (pbCustom); new settings start with pbSingle, which is 1, not
// with the zero value.
enum TPrintBorders : int {
    pbNoborder,
    pbSingle,
    pbDouble,
    pbVertical,
    pbHorizontal,
    pbAround,
    pbAroundVertical,
    pbAroundHorizontal,
    pbCustom
};
enum TFitToPage : int { fpNever, fpGrow, fpShrink, fpAlways, fpCustom };

class TPrintSettings : public TObject {
public:
    explicit TPrintSettings(TExStringGrid* AOwner);
    ~TPrintSettings() override;
    // Copying is deleted because each object owns its fonts and title lines alone. Assign is the
    // way to carry settings over, and it leaves the target's owner as it was.
    TPrintSettings(const TPrintSettings&) = delete;
    TPrintSettings& operator=(const TPrintSettings&) = delete;

    // The setters of plain values store what they are given, with no range check, repaint or
    // notification: SetFooterSize(-5) makes FooterSize() return -5. A caller that needs limits has
    // to apply them before the call.
    int FooterSize() const { return m_values.FooterSize; }
    void SetFooterSize(int Value) { m_values.FooterSize = Value; }
    int HeaderSize() const { return m_values.HeaderSize; }
    void SetHeaderSize(int Value) { m_values.HeaderSize = Value; }
    TPrintPosition Time() const { return m_values.Time; }
    void SetTime(TPrintPosition Value) { m_values.Time = Value; }
    TPrintPosition Date() const { return m_values.Date; }
    void SetDate(TPrintPosition Value) { m_values.Date = Value; }
    // Kept as plain text and not parsed here, so a malformed format is accepted without an error.
    QString DateFormat() const { return m_values.DateFormat; }
    void SetDateFormat(const QString& Value) { m_values.DateFormat = Value; }
    TPrintPosition PageNr() const { return m_values.PageNr; }
    void SetPageNr(TPrintPosition Value) { m_values.PageNr = Value; }
    TPrintPosition Title() const { return m_values.Title; }
    void SetTitle(TPrintPosition Value) { m_values.Title = Value; }
    QString TitleText() const { return m_values.TitleText; }
    void SetTitleText(const QString& Value) { m_values.TitleText = Value; }
    TPrintBorders Borders() const { return m_values.Borders; }
    void SetBorders(TPrintBorders Value) { m_values.Borders = Value; }
    TPenStyle BorderStyle() const { return m_values.BorderStyle; }
    void SetBorderStyle(TPenStyle Value) { m_values.BorderStyle = Value; }
    TColor BorderColor() const { return m_values.BorderColor; }
    void SetBorderColor(TColor Value) { m_values.BorderColor = Value; }
    bool Centered() const { return m_values.Centered; }
    void SetCentered(bool Value) { m_values.Centered = Value; }
    bool RepeatFixedRows() const { return m_values.RepeatFixedRows; }
    void SetRepeatFixedRows(bool Value) { m_values.RepeatFixedRows = Value; }
    bool RepeatFixedCols() const { return m_values.RepeatFixedCols; }
    void SetRepeatFixedCols(bool Value) { m_values.RepeatFixedCols = Value; }
    int LeftSize() const { return m_values.LeftSize; }
    void SetLeftSize(int Value) { m_values.LeftSize = Value; }
    int RightSize() const { return m_values.RightSize; }
    void SetRightSize(int Value) { m_values.RightSize = Value; }
    int ColumnSpacing() const { return m_values.ColumnSpacing; }
    void SetColumnSpacing(int Value) { m_values.ColumnSpacing = Value; }
    int RowSpacing() const { return m_values.RowSpacing; }
    void SetRowSpacing(int Value) { m_values.RowSpacing = Value; }
    int TitleSpacing() const { return m_values.TitleSpacing; }
    void SetTitleSpacing(int Value) { m_values.TitleSpacing = Value; }
    TPrinterOrientation Orientation() const { return m_values.Orientation; }
    void SetOrientation(TPrinterOrientation Value) { m_values.Orientation = Value; }
    QString PagePrefix() const { return m_values.PagePrefix; }
    void SetPagePrefix(const QString& Value) { m_values.PagePrefix = Value; }
    QString PageSuffix() const { return m_values.PageSuffix; }
    void SetPageSuffix(const QString& Value) { m_values.PageSuffix = Value; }
    int PageNumberOffset() const { return m_values.PageNumberOffset; }
    void SetPageNumberOffset(int Value) { m_values.PageNumberOffset = Value; }
    int MaxPagesOffset() const { return m_values.MaxPagesOffset; }
    void SetMaxPagesOffset(int Value) { m_values.MaxPagesOffset = Value; }
    int FixedWidth() const { return m_values.FixedWidth; }
    void SetFixedWidth(int Value) { m_values.FixedWidth = Value; }
    // The size and its switch are independent: SetFixedHeight(200) leaves UseFixedHeight() false
    // until it is set as well. The same holds for FixedWidth and UseFixedWidth.
    int FixedHeight() const { return m_values.FixedHeight; }
    void SetFixedHeight(int Value) { m_values.FixedHeight = Value; }
    bool UseFixedHeight() const { return m_values.UseFixedHeight; }
    void SetUseFixedHeight(bool Value) { m_values.UseFixedHeight = Value; }
    bool UseFixedWidth() const { return m_values.UseFixedWidth; }
    void SetUseFixedWidth(bool Value) { m_values.UseFixedWidth = Value; }
    TFitToPage FitToPage() const { return m_values.FitToPage; }
    void SetFitToPage(TFitToPage Value) { m_values.FitToPage = Value; }
    QString JobName() const { return m_values.JobName; }
    void SetJobName(const QString& Value) { m_values.JobName = Value; }
    QString PageNumSep() const { return m_values.PageNumSep; }
    void SetPageNumSep(const QString& Value) { m_values.PageNumSep = Value; }
    bool NoAutoSize() const { return m_values.NoAutoSize; }
    void SetNoAutoSize(bool Value) { m_values.NoAutoSize = Value; }
    bool NoAutoSizeRow() const { return m_values.NoAutoSizeRow; }
    void SetNoAutoSizeRow(bool Value) { m_values.NoAutoSizeRow = Value; }
    bool PrintGraphics() const { return m_values.PrintGraphics; }
    void SetPrintGraphics(bool Value) { m_values.PrintGraphics = Value; }
    bool UseDisplayFont() const { return m_values.UseDisplayFont; }
    void SetUseDisplayFont(bool Value) { m_values.UseDisplayFont = Value; }
    // Setting this flag leaves the stored Orientation untouched, so the earlier choice is still
    // there when the flag is cleared.
    bool UseDefaultOrientation() const { return m_values.UseDefaultOrientation; }
    void SetUseDefaultOrientation(bool Value) { m_values.UseDefaultOrientation = Value; }
    // Not copied by Assign.
    bool FixedCellsAlways() const { return m_values.FixedCellsAlways; }
    void SetFixedCellsAlways(bool Value) { m_values.FixedCellsAlways = Value; }

    // Owned; the writers copy the given content.
    TStringList* TitleLines() const { return m_titleLines.get(); }
    // The list is taken by reference and copied, so the caller keeps its own object and may change
    // or free it afterwards.
    void SetTitleLines(const TStringList& Value);
    // The pointer is lent: callers must not delete it, and it is valid as long as these settings
    // live. Although the getter is const, the font behind it can be changed, and such a change
    // takes effect without passing through SetFont.
    TFont* Font() const { return m_font.get(); }
    void SetFont(const TFont& Value);
    TFont* FixedFont() const { return m_fixedFont.get(); }
    void SetFixedFont(const TFont& Value);
    TFont* HeaderFont() const { return m_headerFont.get(); }
    void SetHeaderFont(const TFont& Value);
    TFont* FooterFont() const { return m_footerFont.get(); }
    void SetFooterFont(const TFont& Value);

    // Fixed at construction; there is no setter.
    TExStringGrid* Owner() const { return m_owner; }
    // Copies every setting but FixedCellsAlways, fonts and title lines by
    // content, from other print settings; any other source is ignored.
    void Assign(const TObject* Source);

private:
    // The plain settings.
    struct Values {
        // The constructor does not list m_values, so these initialisers alone decide what new
        // settings hold. A field added here needs its own initialiser if it is a number, flag or
        // enum, or it would start out undefined.
        int FooterSize = 0;
        int HeaderSize = 0;
        TPrintPosition Time = ppNone;
        TPrintPosition Date = ppNone;
        QString DateFormat = QStringLiteral("dd/mm/yyyy");
        TPrintPosition PageNr = ppNone;
        TPrintPosition Title = ppNone;
        QString TitleText;
        TPrintBorders Borders = pbSingle;
        TPenStyle BorderStyle = psSolid;
        TColor BorderColor = clBlack;
        bool Centered = true;
        bool RepeatFixedRows = false;
        bool RepeatFixedCols = false;
        int LeftSize = 0;
        int RightSize = 0;
        int ColumnSpacing = 0;
        int RowSpacing = 0;
        int TitleSpacing = 0;
        TPrinterOrientation Orientation = poPortrait;
        QString PagePrefix;
        QString PageSuffix;
        int PageNumberOffset = 0;
        int MaxPagesOffset = 0;
        int FixedWidth = 0;
        int FixedHeight = 0;
        bool UseFixedHeight = false;
        bool UseFixedWidth = false;
        TFitToPage FitToPage = fpNever;
        QString JobName;
        QString PageNumSep = QStringLiteral("/");
        bool NoAutoSize = false;
        bool NoAutoSizeRow = false;
        bool PrintGraphics = false;
        // On from the start, and SetFont and the other font setters do not clear it; a caller that
        // sets fonts has to decide on this flag separately.
        bool UseDisplayFont = true;
        bool UseDefaultOrientation = false;
        // Not copied by Assign.
        bool FixedCellsAlways = false;
    };
    // A plain pointer that is not owned: the destructor leaves the grid alone, and these settings
    // do not keep it alive.
    TExStringGrid* m_owner;
    // Kept in one struct so that Assign copies them with a single assignment. A new field is
    // therefore copied too, unless Assign saves and restores it as it does for FixedCellsAlways.
    Values m_values;
    // This and the four fonts are made in the constructor and not replaced later; only their
    // content changes.
    std::unique_ptr<TStringList> m_titleLines;
    std::unique_ptr<TFont> m_font;
    std::unique_ptr<TFont> m_fixedFont;
    std::unique_ptr<TFont> m_headerFont;
    std::unique_ptr<TFont> m_footerFont;
};
