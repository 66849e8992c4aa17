// The editors of the value drop-downs: track bar, memo, calculator and watch.

#include "grid/dropdown/editors/GridDropDownEditors.h"
#include "platform/core/locale/FormatSettings.h"
#include "platform/core/locale/NumberText.h"

#include "platform/core/text/StringList.h"
#include "platform/ui/controls/Memo.h"

// The text is typed as in the other value editors; the pop-up's track bar
// writes its position into it.
TGridTrackbarDropDown::TGridTrackbarDropDown(TExStringGrid* AGrid) : TGridDropDownWrapper(AGrid)
{
    SetEditorEnabled(true);
}

// The position first: a text that is no number keeps it and stays as it is.
void TGridTrackbarDropDown::PutValue(TEditorType, const QString& EditText)
{
    int position = 0;
    if (platform::TryStrToShownInt(EditText, FormatSettings(), position))
        SetPosition(position);
    PutText(EditText);
}

TGridMemoDropDown::TGridMemoDropDown(TExStringGrid* AGrid) : TGridDropDownWrapper(AGrid)
{
    const auto toCell = [this](TObject*) {
        if (isVisible() && Grid()->EditMode())
            Grid()->MemoDropDownToCell(lines());
    };
    OnChange = toCell;
    OnMemoChange = toCell;
}

// The lines of the open memo, else the lines the edit holds, joined by line
// breaks. Both end in a line break that no line holds; an unchanged cell must
// not grow one.
QString TGridMemoDropDown::lines() const
{
    QString text = DroppedDown() && Memo() ? Memo()->Text() : MemoText()->Text();
    if (text.endsWith(QLatin1String("\r\n")))
        text.chop(2);
    return text;
}

QString TGridMemoDropDown::CellValue(TEditorType) { return lines(); }

void TGridMemoDropDown::ListTakesWrittenValue()
{
    if (TMemo* memo = Memo()) {
        memo->SetText(MemoText()->Text());
        memo->moveCursor(QTextCursor::Start);
    }
}

void TGridMemoDropDown::AfterShown()
{
    SetSelStart(0);
    SetSelLength(0);
}

TGridCalculatorDropDown::TGridCalculatorDropDown(TExStringGrid* AGrid) : TGridDropDownWrapper(AGrid)
{
    SetEditorEnabled(true);
}

void TGridCalculatorDropDown::BeforeCalculatorAction()
{
    keys_.Acted();
    TGridDropDownWrapper::BeforeCalculatorAction();
}

TGridTimepickerDropDown::TGridTimepickerDropDown(TExStringGrid* AGrid) : TGridDropDownWrapper(AGrid)
{
    SetFocusDraw(false);
    SetEditorEnabled(true);
}
