// The editors of the item drop-downs: detail list, multi-column list, colour
// and image pickers.

#include "grid/dropdown/editors/GridDropDownEditors.h"

#include "platform/core/locale/FormatSettings.h"
#include "platform/core/locale/NumberText.h"

namespace {

int realCol(TExStringGrid& Grid) { return Grid.DisplayToRealCol(Grid.Col()); }

// A data image cell's integer as Ints and the image's painter read it (the
// one reader of a number a person wrote; a blank cell is 0); -1, no image,
// for a text that is no whole number.
int dataImageIndex(const QString& Text)
{
    int value = 0;
    if (Text.trimmed().isEmpty())
        return 0;
    return platform::TryStrToShownInt(Text, FormatSettings(), value) ? value : -1;
}

}  // namespace

TGridDetailPickerDropDown::TGridDetailPickerDropDown(TExStringGrid* AGrid) : TGridDropDownWrapper(AGrid)
{
    SetEditorEnabled(true);
}

// The item whose caption is the text, then the text itself, so that a text
// no caption equals stays whole.
void TGridDetailPickerDropDown::PutValue(TEditorType, const QString& EditText)
{
    SetItemIndex(Items()->IndexOf(EditText));
    PutText(EditText);
}

TGridGridDropDown::TGridGridDropDown(TExStringGrid* AGrid) : TGridDropDownWrapper(AGrid)
{
    SetEditorEnabled(true);
}

// The lookup list first, then the item of the text (item 0 for an empty
// one), then the cell's text as it is: the item's text never replaces it.
void TGridGridDropDown::PutValue(TEditorType, const QString& EditText)
{
    BeginUpdate();
    EndUpdate();
    SetItemIndex(EditText.isEmpty() ? 0 : GetItemIndex(EditText));
    PutText(EditText);
}

TGridColorDropDown::TGridColorDropDown(TExStringGrid* AGrid) : TGridDropDownWrapper(AGrid)
{
    AddDefaultColors();
    OnSelect = [this](TObject*) { Grid()->FireColorSelect(SelectedColor(), SelectedColorText()); };
}

void TGridColorDropDown::PutValue(TEditorType, const QString&)
{
    TExStringGrid& grid = *Grid();
    const int col = realCol(grid), row = grid.Row();
    SetSelectedColor(grid.GetCellType(col, row) == ctShape ? grid.GetShapeColor(col, row) : grid.Colors(col, row));
}

QString TGridColorDropDown::ChoiceState()
{
    return QString::number(quint32(SelectedColor())) + QLatin1Char(' ') + SelectedColorText();
}

void TGridColorDropDown::WriteChoice(TExStringGrid& Grid, TEditorType, int RealCol, int Row)
{
    TColor color = SelectedColor();
    QString value = SelectedColorText();
    if (Grid.OnColorSelected)
        Grid.OnColorSelected(&Grid, RealCol, Row, color, value);
    StoreEventText(Grid, RealCol, Row, SelectedColorText(), value);
    if (Grid.GetCellType(RealCol, Row) == ctShape)
        Grid.SetShapeColor(RealCol, Row, color);
    else
        Grid.SetColors(RealCol, Row, color);
}

TGridImageDropDown::TGridImageDropDown(TExStringGrid* AGrid) : TGridDropDownWrapper(AGrid)
{
    OnSelect = [this](TObject*) { Grid()->FireImageSelect(ImageIndex()); };
}

void TGridImageDropDown::PutValue(TEditorType, const QString& EditText)
{
    TExStringGrid& grid = *Grid();
    if (PickerItemCount() == 0 && grid.GridImages()) {
        SetImages(grid.GridImages());
        AddImagesFromImageList();
    }
    const int col = realCol(grid), row = grid.Row();
    int index = -1;
    const TCellType type = grid.GetCellType(col, row);
    if (type == ctImageList)
        grid.GetImageIdx(col, row, index);
    else if (type == ctDataImage)
        index = dataImageIndex(EditText);
    SetImageIndex(index);
}

void TGridImageDropDown::WriteChoice(TExStringGrid& Grid, TEditorType, int RealCol, int Row)
{
    int index = ImageIndex();
    if (Grid.OnImageSelected)
        Grid.OnImageSelected(&Grid, RealCol, Row, index);
    const TCellType type = Grid.GetCellType(RealCol, Row);
    if (type == ctImageList)
        Grid.SetImageIdx(RealCol, Row, index);
    else if (type == ctDataImage)
        StoreEventText(Grid, RealCol, Row, QString::number(ImageIndex()), QString::number(index));
}

QString TGridImageDropDown::CommitText()
{
    TExStringGrid& grid = *Grid();
    if (grid.GetCellType(realCol(grid), grid.Row()) == ctDataImage)
        return QString::number(ImageIndex());
    return grid.CurrentCell();
}

TGridExGridDropDown::TGridExGridDropDown(TExStringGrid* AGrid) : TGridDropDownWrapper(AGrid)
{
    SetEditorEnabled(true);
}

TExStringGrid* TGridExGridDropDown::PopupGrid() const { return GetPopupGrid(); }

void TGridExGridDropDown::PutValue(TEditorType, const QString& EditText)
{
    BeginUpdate();
    EndUpdate();
    // The item of the text, items or rows alike, so that a step from it
    // (a wheel notch) goes on from the entry the cell shows.
    QString found;
    int item = 0;
    if (!EditText.isEmpty()) {
        int row = -1;
        const TExStringGrid* inner = PopupGrid();
        item = !FindLookupMatch(EditText, found, row) ? -1 : UseItems() || !inner ? row : row - inner->FixedRows();
    }
    SetItemIndex(item);
    PutText(EditText);
    if (TExStringGrid* inner = PopupGrid())
        inner->SetFixedRowAlways(true);
}
