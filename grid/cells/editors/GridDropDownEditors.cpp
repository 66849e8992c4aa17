// The seam through which the drop-down editors, which live with the drop-down
// family, join the grid: one factory per kind, one editor per grid and kind
// made on first use, opened and closed by the editing flow. A new editor joins
// the grid's list of drop-down editors, so it follows the grid's style and tone
// set.

#include "grid/cells/editors/GridEditors.h"

#include "grid/engine/ExGridPrivate.h"
#include "platform/ui/paint/Canvas.h"
#include "platform/ui/paint/Font.h"

#include <map>

namespace {

std::map<int, TGridDropDownEditorFactory>& factories()
{
    static std::map<int, TGridDropDownEditorFactory> registered;
    return registered;
}

IGridDropDownEditor* asEditor(QWidget* control) { return dynamic_cast<IGridDropDownEditor*>(control); }

}  // namespace

bool IsGridDropDownKind(TEditorType Kind)
{
    return Kind == edDateTimeEdit || (Kind >= edTrackbarDropDown && Kind <= edExGridDropDown);
}

void RegisterGridDropDownEditor(TEditorType Kind, TGridDropDownEditorFactory Factory)
{
    if (!IsGridDropDownKind(Kind))
        return;
    if (Factory)
        factories()[Kind] = std::move(Factory);
    else
        factories().erase(Kind);
}

bool GridDropDownEditorRegistered(TEditorType Kind) { return factories().count(Kind) > 0; }

// A new editor follows the grid's style and tones as the grid's other
// drop-down editors do.
IGridDropDownEditor* TExStringGrid::DropDownEditor(TEditorType Kind)
{
    QPointer<QWidget>& control = p->dropDownControls[Kind];
    if (!control) {
        const auto found = factories().find(Kind);
        if (found == factories().end())
            return nullptr;
        control = found->second(*this);
        if (!control || !asEditor(control))
            return nullptr;
        control->hide();
        control->setEnabled(false);
        auto* style = dynamic_cast<IExStyle*>(control.data());
        auto* tones = dynamic_cast<IExTones*>(control.data());
        if (style || tones)
            AddDropDownEditor(style, tones);
    }
    return asEditor(control);
}

void IGridDropDownEditor::WriteBack(TExStringGrid& Grid, TEditorType Kind, int RealCol, int Row)
{
    TGridEditorOpening::StoreValue(Grid, RealCol, Row, CellValue(Kind));
}

void TGridEditorOpening::StoreValue(TExStringGrid& Grid, int RealCol, int Row, const QString& Value)
{
    Grid.StoreEditorValue(RealCol, Row, Value);
}

namespace {

// The colour the cell is drawn with, which the editor takes.
TColor cellColor(TExStringGrid& Grid, int ACol, int ARow)
{
    TBrush brush;
    TFont font;
    TGridDrawState state;
    TColor colorTo = clNone, mirror = clNone, mirrorTo = clNone;
    TAlignment align = taLeftJustify;
    TVAlignment valign = vtaTop;
    bool wrap = false;
    TCellGradientDirection direction = GradientVertical;
    Grid.GetVisualProperties(ACol, ARow, state, false, false, true, &brush, colorTo, mirror, mirrorTo, &font, align,
                             valign, wrap, direction);
    return brush.Color();
}

}  // namespace

void TGridEditorOpening::ShowDropDown(TExStringGrid& Grid, TEditorType Kind, int ACol, int ARow, const TRect& Box)
{
    IGridDropDownEditor* editor = Grid.DropDownEditor(Kind);
    if (!editor)
        return;
    Grid.p->editMode = true;
    Grid.QueryEditorProperties(Grid.DisplayToRealCol(ACol), ARow, nullptr);
    QWidget* control = editor->Control();
    control->setEnabled(true);
    editor->TakeCellColor(cellColor(Grid, ACol, ARow));
    editor->ShowInCell(Kind, Box, Grid.QueryEditText(ACol, ARow));
    if (Kind != edDateTimeEdit)
        Grid.p->editCtrl = control;
}

void TGridEditorOpening::HideDropDown(TExStringGrid& Grid, TEditorType Kind, int ACol, int ARow)
{
    IGridDropDownEditor* editor = Grid.DropDownEditor(Kind);
    if (!editor || !Grid.p->editMode)
        return;
    Grid.p->editMode = false;
    // Esc, or an end whose value was refused (the editor closing all the
    // same, its window going), writes nothing of the user's choice.
    if (!Grid.p->restoringEdit && !Grid.p->refusedNow)
        editor->WriteBack(Grid, Kind, Grid.DisplayToRealCol(ACol), ARow);
    editor->HideFromCell();
    editor->Control()->setEnabled(false);
    editor->Control()->hide();
}

// ---- the handlers the grid gives its drop-down editors ----------------------------------

void TExStringGrid::DatePickerClosedUp(TObject*)
{
    if (OnDatePickerCloseUp)
        OnDatePickerCloseUp(this);
    if (p->mouseActions->DirectDateClose())
        HideInplaceEdit();
}

// The calendar dropped: it gets the picker's marks and its smallest size
// before OnDatePickerDropDown.
void TExStringGrid::DatePickerDroppedDown(TObject* Sender)
{
    if (auto* picker = dynamic_cast<TEsgDateTimePicker*>(Sender))
        picker->StyleDroppedCalendar();
    if (OnDatePickerDropDown)
        OnDatePickerDropDown(this);
}

void TExStringGrid::DateAndTimePickerChanged(TObject*, double ADateTime)
{
    if (OnDateTimeChange)
        OnDateTimeChange(this, Col(), Row(), ADateTime);
}

void TExStringGrid::DropDownHeaderButtonClicked(TObject*, int ButtonIndex)
{
    if (OnDropDownHeaderButtonClick)
        OnDropDownHeaderButtonClick(this, Col(), Row(), ButtonIndex);
}

void TExStringGrid::DropDownFooterButtonClicked(TObject*, int ButtonIndex)
{
    if (OnDropDownFooterButtonClick)
        OnDropDownFooterButtonClick(this, Col(), Row(), ButtonIndex);
}

void TExStringGrid::MemoDropDownToCell(const QString& Text) { StoreEditText(Col(), Row(), Text); }

void TExStringGrid::FireColorSelect(TColor Color, const QString& Value)
{
    if (OnColorSelect)
        OnColorSelect(this, Col(), Row(), Color, Value);
}

void TExStringGrid::FireImageSelect(int Index)
{
    if (OnImageSelect)
        OnImageSelect(this, Col(), Row(), Index);
}
