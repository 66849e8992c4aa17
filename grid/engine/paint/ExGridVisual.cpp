// How the grid decides the colours, font and alignment of one cell before it
// is drawn or printed: the cell's own colours, the bands, the fixed look and its
// gradient, the colour and gradient events, the selection colours of the range
// and of the disjunct selections, and the font of a disabled row.

#include "grid/engine/ExGridPrivate.h"
#include "grid/engine/ExGridPrintSettings.h"
#include "grid/foundation/util/ExUtilNumber.h"
#include "grid/foundation/styles/ExUtilPaint.h"

#include <algorithm>
#include <cmath>

namespace {

// Kinds of cell whose own brush colour keeps the fixed-cell colouring off.
bool isPlainKind(TCellType kind) { return kind == ctNone || kind == ctRotated || kind == ctEmpty; }

// A formula, plain or wide-encoded ("|\" and a formula from the fourth character).
bool isFormulaText(const QString& text)
{
    return text.startsWith(QLatin1Char('=')) ||
           (text.size() > 3 && text.startsWith(QLatin1String("|\\")) && text.at(3) == QLatin1Char('='));
}

int mixChannel(int a, int b, int percent)
{
    // Percent is the share of a: 30 percent of 200 over 100 gives 60 + 70 = 130.
    const double mixed = std::nearbyint(percent / 100.0 * a + (1.0 - percent / 100.0) * b);
    return std::min(255, static_cast<int>(mixed));
}

} // namespace

// The colours of a cell that the selection may change.
struct TExStringGrid::TCellLook {
    TColor brush;
    TColor colorTo;
    TColor mirror;
    TColor mirrorTo;
    TColor font;
};

TColor TExStringGrid::MixColors(TColor AColor, TColor BColor, int APercent)
{
    // These tests run before any channel is read, because clNone is a marker and not a colour to
    // mix. A full share returns AColor even if it is clNone; below that, a missing colour yields
    // the other one.
    if (APercent >= 100)
        return AColor;
    if (APercent < 1 || AColor == clNone)
        return BColor;
    if (BColor == clNone)
        return AColor;
    // System colours are resolved to real RGB values first, otherwise their channels could not be
    // read.
    const TColor a = ColorToRGB(AColor);
    const TColor b = ColorToRGB(BColor);
    return RGB(mixChannel(GetRValue(a), GetRValue(b), APercent), mixChannel(GetGValue(a), GetGValue(b), APercent),
               mixChannel(GetBValue(a), GetBValue(b), APercent));
}

TColor TExStringGrid::MixSelectionColor(TColor ACellColor) const
{
    // The factor is the share of the selection colour. If either colour is clNone, MixColors falls
    // back to the other one, except at the limits of the factor.
    if (p->selectionColorMixer)
        return MixColors(p->selectionColor, ACellColor, p->selectionColorMixerFactor);
    return p->selectionColor;
}

TIntList* TExStringGrid::SelectedCells() const { return &p->selectedCells; }

bool TExStringGrid::MouseIsDown() const { return p->mouseDown; }

void TExStringGrid::SetMouseIsDown(bool Value) { p->mouseDown = Value; }

// The selection modes are tried in a fixed order, cells, rows, columns and then the plain range,
// and the first active one decides alone. Fixed cells are refused before that.
bool TExStringGrid::IsSelected(int ACol, int ARow)
{
    if (ACol < FixedCols() || ARow < titleRows())
        return false;
    const TMouseActions& actions = *p->mouseActions;
    // A cell is kept as one number, the row in the upper 16 bits and the column in the lower: row
    // 2, column 3 is 131075. applySelectionLook builds the same key, so both must change together.
    if (actions.DisjunctCellSelect())
        return p->selectedCells.HasValue((ARow << 16) | ACol);
    if (actions.DisjunctRowSelect())
        return IsFlagSet(*p->rowSelect, actions.RowSelectPersistent() ? RealRowIndex(ARow) : ARow);
    if (actions.DisjunctColSelect())
        return colFlagSet(ACol);
    const TGridRect sel = Selection();
    return ACol >= sel.Left && ACol <= sel.Right && ARow >= sel.Top && ARow <= sel.Bottom;
}

// Later steps override earlier ones: the grid defaults, right alignment for numbers, the cell's
// own horizontal alignment, and last QueryCellAlignment, which can change both directions.
void TExStringGrid::ComputeCellAlignment(int ACol, int ARow, TAlignment& HAlign, TVAlignment& VAlign)
{
    HAlign = p->defaultAlignment;
    VAlign = p->vAlignment;
    QString text = Cells(ACol, ARow);
    const bool formula = isFormulaText(text);
    if (p->autoNumAlign) {
        // A formula is judged by its result, so one that yields a number is aligned like a number.
        if (formula)
            GetCellValueText(ACol, ARow, text);
        const int kind = DetectNumberKind(text.trimmed());
        if (kind == nkInteger || kind == nkFloat || kind == nkScientific)
            HAlign = taRightJustify;
    }
    // The formula flag was taken from the original text, so it still holds after text was replaced
    // by the value. A formula cell keeps the alignment found so far.
    if (HasCellProperties(ACol, ARow) && !formula)
        HAlign = CellProperties(ACol, ARow)->Alignment();
    QueryCellAlignment(ACol, ARow, HAlign, VAlign);
}

void TExStringGrid::GetFontProperties(int ACol, int ARealCol, bool Remap, TBrush* ABrush, TFont* AFont,
                                      TGridDrawState AState, int ARow)
{
    // The fixed area is tested with the shown column even when the colour query below is given the
    // real one.
    const bool fixedArea = ACol < FixedCols() || ARow < titleRows();
    AFont->Assign(fixedArea ? *p->fixedFont : Font());
    QueryCellColor(Remap ? ARealCol : ACol, ARow, AState, ABrush, AFont);
}

// Builds the look in layers, each able to override the one before: base font, the cell's own
// properties, default or band colour, fixed look, colour and gradient queries, selection, disabled
// font. Moving a layer changes which one wins. AState is also an output, as the fixed look and the
// selection change its flags.
void TExStringGrid::GetVisualProperties(int ACol, int ARow, TGridDrawState& AState, bool Print, bool Select,
                                        bool Remap, TBrush* ABrush, TColor& AColorTo, TColor& AMirrorColor,
                                        TColor& AMirrorColorTo, TFont* AFont, TAlignment& HA, TVAlignment& VA,
                                        bool& WW, TCellGradientDirection& GD)
{
    const TMouseActions& actions = *p->mouseActions;
    const bool fixedArea = ACol < FixedCols() || ARow < titleRows();
    if (Print && !p->printSettings->UseDisplayFont())
        AFont->Assign(fixedArea ? *p->printSettings->FixedFont() : *p->printSettings->Font());
    else
        AFont->Assign(fixedArea ? *p->fixedFont : Font());

    // A merged range looks as its base cell, whose text it shows, also when
    // the base column is hidden and another cell stands for the range.
    const int realCol = BaseCell(Remap ? RealColIndex(ACol) : ACol, ARow).X;
    const bool disabledRowsInUse = p->disabledRows->Count() > 0;
    const int selectRow = (actions.DisjunctRowSelect() && actions.RowSelectPersistent()) || disabledRowsInUse
                              ? RealRowIndex(ARow)
                              : ARow;

    // clNone means that no colour has been chosen yet; applyDefaultBrush runs later only if the
    // cell's properties leave it so.
    ABrush->SetColor(clNone);
    AColorTo = clNone;
    AMirrorColor = clNone;
    AMirrorColorTo = clNone;
    WW = WordWrap();
    GD = GradientVertical;

    bool ownPlainColor = false;
    if (HasCellProperties(realCol, ARow)) {
        TCellProperties* props = CellProperties(realCol, ARow);
        ABrush->SetColor(props->BrushColor());
        if (isPlainKind(GetCellType(realCol, ARow)) && props->BrushColor() != clNone)
            ownPlainColor = true;
        // clNone, an empty style, size 0 and an empty name each mean that the property is not set,
        // so the font assigned above shows through. Word wrap and the gradient values have no such
        // test and are taken as they are.
        if (props->FontColor() != clNone)
            AFont->SetColor(props->FontColor());
        if (props->FontStyle() != TFontStyles())
            AFont->SetStyle(props->FontStyle());
        if (props->FontSize() != 0)
            AFont->SetSize(props->FontSize());
        if (!props->FontName().isEmpty())
            AFont->SetName(props->FontName());
        WW = props->WordWrap();
        AColorTo = props->BrushColorTo();
        GD = props->GradientDirection();
    }
    if (AState.testFlag(gdSelected))
        GD = GradientVertical;

    // the fixed right columns, the bands and the fixed cells count shown columns
    const int displayCol = Remap ? ACol : DisplColIndex(ACol);
    if (ABrush->Color() == clNone)
        applyDefaultBrush(displayCol, ARow, Print, ABrush);

    // Covers both what IsFixed reports for the shown column and the leading fixed columns and
    // title rows.
    const bool fixedLook = IsFixed(displayCol, ARow) || fixedArea;
    if (fixedLook && !ownPlainColor) {
        // Printing keeps the print font and the brush found so far, while the gradient of a look
        // above glClassic applies to both screen and paper.
        if (!Print) {
            ABrush->SetColor(FixedColor());
            AFont->Assign(*p->fixedFont);
            AState |= gdFixed;
        }
        if (p->look > glClassic) {
            ABrush->SetColor(p->exGradientFrom);
            AColorTo = p->exGradientTo;
            AMirrorColor = p->exGradientMirrorFrom;
            AMirrorColorTo = p->exGradientMirrorTo;
        }
    }

    // The queries see the finished base look and can replace it, but they run before the
    // selection, whose colours then go on top.
    if (Print)
        QueryCellPrintColor(realCol, ARow, AState, ABrush, AFont);
    else
        QueryCellColor(realCol, ARow, AState, ABrush, AFont);
    if (OnGetCellGradient) {
        // The brush colour goes through a local variable so that the handler can change it like
        // the other colours; it is written back afterwards.
        TColor color = ABrush->Color();
        OnGetCellGradient(this, ARow, ACol, color, AColorTo, AMirrorColor, AMirrorColorTo, GD);
        ABrush->SetColor(color);
    }

    TCellLook unselected{ABrush->Color(), AColorTo, AMirrorColor, AMirrorColorTo, AFont->Color()};
    TCellLook look = unselected;
    // The selection is tested with the column as passed in, not with realCol, while the properties
    // and colour queries above use the base cell.
    applySelectionLook(ACol, ARow, selectRow, Print, Select, fixedLook, AState, look);
    ABrush->SetColor(look.brush);
    AColorTo = look.colorTo;
    AMirrorColor = look.mirror;
    AMirrorColorTo = look.mirrorTo;
    AFont->SetColor(look.font);
    // Repeated because the gradient handler may have set another direction and applySelectionLook
    // may have selected the cell only now.
    if (AState.testFlag(gdSelected))
        GD = GradientVertical;

    // Comes after the selection so that the disabled colour also replaces the selection's text
    // colour.
    if (p->useDisabledFont && ((disabledRowsInUse && IsFlagSet(*p->disabledRows, selectRow)) || !isEnabled()))
        AFont->SetColor(p->disabledFontColor);

    // Only selected rows other than the current one are scaled, so the current row keeps the plain
    // selection colour. A selection gradient turns this off.
    if (AState.testFlag(gdSelected) && ARow != Row() && actions.DisjunctRowSelect() &&
        p->selectionColorTo == clNone)
        ABrush->SetColor(ScaleColorPercent(ABrush->Color(), 7));

    QueryWordWrap(realCol, ARow, WW);
    ComputeCellAlignment(realCol, ARow, HA, VA);
}

// The grid colour, a band colour for a banded data cell, and FixedColor for the
// fixed columns and rows, the right fixed columns and the footer rows.
void TExStringGrid::applyDefaultBrush(int ACol, int ARow, bool Print, TBrush* ABrush)
{
    // The order matters: the bands replace the grid colour, and the fixed test at the end replaces
    // both.
    ABrush->SetColor(Color());
    const TBands& bands = *p->bands;
    const bool dataCell = ACol >= FixedCols() && ACol < TotalColCount() - p->fixedRightCols && ARow >= titleRows() &&
                          ARow < RowCount() - p->fixedFooters;
    // The length test also keeps the remainder below from dividing by zero.
    if (bands.Active() && (!Print || bands.Print()) && dataCell && bands.TotalLength() > 0) {
        // Bands are counted from the first row under the titles. With one title row, a total
        // length of 3 and a primary length of 2, rows 1 and 2 are primary, row 3 is secondary and
        // row 4 starts over.
        const bool primary = (ARow - titleRows()) % bands.TotalLength() < bands.PrimaryLength();
        ABrush->SetColor(primary ? bands.PrimaryColor() : bands.SecondaryColor());
    }
    if (ACol < FixedCols() || ARow < titleRows() || ACol >= ColCount() - p->fixedRightCols ||
        ARow >= RowCount() - p->fixedFooters)
        ABrush->SetColor(FixedColor());
}

// The selection colours of the disjunct row, column and cell selections and of
// the range selection.
void TExStringGrid::applySelectionLook(int ACol, int ARow, int ASelectRow, bool Print, bool Select, bool FixedLook,
                                       TGridDrawState& AState, TCellLook& Look)
{
    const TMouseActions& actions = *p->mouseActions;
    const bool allowed = !Print && Select && ShowSel() && !FixedLook;
    const bool selected = AState.testFlag(gdSelected);
    // Kept for two uses: the focused cell's own brush when no selection colour is set, and
    // restoring the current cell at the end.
    const TCellLook unselected = Look;
    // Without a selection colour an unfocused selected cell takes the system
    // highlight and the focused one keeps its own colour.
    auto takeSelectionColors = [&] {
        Look.brush = p->selectionColor;
        if (Look.brush == clNone)
            Look.brush = AState.testFlag(gdFocused) ? unselected.brush : clHighlight;
        // The gradient and mirror colours are replaced even by clNone, so a cell's own gradient
        // does not show through the selection.
        Look.colorTo = p->selectionColorTo;
        Look.mirror = p->selectionMirrorColor;
        Look.mirrorTo = p->selectionMirrorColorTo;
        if (p->selectionTextColor != clNone)
            Look.font = p->selectionTextColor;
    };

    if (allowed && actions.DisjunctRowSelect()) {
        const bool inRowSelection = IsFlagSet(*p->rowSelect, ASelectRow);
        // With the mouse up the row flag alone decides. With it down, a flagged current row is
        // drawn unselected, an unflagged row is drawn selected if the grid reports it so, and
        // other flagged rows stay selected.
        if (((p->mouseDown && ARow == Row()) || !inRowSelection) && (!p->mouseDown || inRowSelection || !selected)) {
            AState &= ~TGridDrawState(gdSelected);
        } else {
            // The assignment drops all other flags, gdFocused among them, before the colours are
            // taken. Without a selection colour the row therefore gets clHighlight even in its
            // focused cell.
            AState = gdSelected;
            takeSelectionColors();
        }
    } else if (allowed && actions.DisjunctColSelect()) {
        const bool inColSelection = colFlagSet(ACol);
        // The same idea as for rows, but a column that fails the test keeps its state and look
        // untouched instead of losing gdSelected.
        if ((inColSelection && (!p->mouseDown || ACol != Col())) || (p->mouseDown && selected && !inColSelection)) {
            AState = gdSelected;
            takeSelectionColors();
        }
    } else if (!actions.DisjunctRowSelect() && !actions.DisjunctColSelect() &&
               ((allowed && IsSelected(ACol, ARow)) || (selected && p->mouseDown && ShowSel()))) {
        // Saved first because takeSelectionColors overwrites the brush that is to be mixed in.
        const TColor brush = Look.brush;
        takeSelectionColors();
        // Only a cell whose colour differs from the grid's, such as a banded one, is mixed; the
        // rest take the plain selection colour. With a factor of 75, a selection channel of 0 over
        // a cell channel of 200 gives 50.
        if (p->selectionColor != clNone && brush != Color())
            Look.brush = MixSelectionColor(brush);
        AState |= gdSelected;
    }

    // Runs after the branches above so that the list of selected cells has the last word.
    if (actions.DisjunctCellSelect() && ShowSel()) {
        if (p->selectedCells.HasValue((ARow << 16) | ACol)) {
            takeSelectionColors();
            AState |= gdSelected;
        } else if (ACol == Col() && ARow == Row()) {
            // The current cell is not selected merely by being current: if it is not in the list,
            // whatever the branches above painted is undone.
            AState &= ~TGridDrawState(gdSelected);
            Look = unselected;
        }
    }
}
