// The grid's spin editor: the cell's value in and out by spin kind, its grid
// keys and the spin events it raises. The value goes back as an integer, a
// float, a time text or a date by spin kind. Home sets the range's upper end and
// End its lower end, both reported through OnSpinClick; Esc puts back the text
// the cell had when the edit began; Tab and Enter commit with validation. Each
// spin raises the event of its spin type (OnSpinClick, OnFloatSpinClick, ...).

#include "grid/cells/editors/EditorKeys.h"
#include "grid/cells/editors/GridEditors.h"

#include "grid/engine/ExGridPrivate.h"
#include "grid/foundation/util/ExUtilDate.h"
#include "grid/foundation/util/ExUtilNumber.h"
#include "platform/core/locale/FormatSettings.h"
#include "platform/core/locale/DateTimeText.h"
#include "platform/core/locale/NumberText.h"
#include "platform/core/text/Format.h"
#include "platform/core/text/SysUtils.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <QtCore/QDateTime>
#include <QtGui/QKeyEvent>

TGridSpin::TGridSpin(TExStringGrid* AGrid) : TEsgSpinEdit(AGrid->viewport()), grid_(AGrid), protocol_(*AGrid)
{
    SetMinValue(0);
    SetMaxValue(100);
    SetIncrement(1);
    SetBorderStyle(bsEditNone);
    hide();
    setEnabled(false);
    // The user changes the value by keys, spin buttons, an input method, a
    // paste, a drop or the edit's menu; the editor's own writing of its text
    // (reformatting a text it cannot read, a refused or restored value) is no
    // change of the cell.
    OnChange = [this](TObject*) {
        if (!isHidden() && (userInput_ || !SettingText()))
            protocol_.TextChanged(Text());
    };
}

TGridSpin* TExStringGrid::SpinEdit()
{
    if (!p->editSpin)
        p->editSpin = new TGridSpin(this);
    return p->editSpin;
}

namespace {

TDateTime nowToTheSecond()
{
    const QDateTime now = QDateTime::currentDateTime();
    TDateTime date = 0, time = 0;
    platform::TryEncodeDate(now.date().year(), now.date().month(), now.date().day(), date);
    platform::TryEncodeTime(now.time().hour(), now.time().minute(), now.time().second(), 0, time);
    return date + time;
}

}  // namespace

void TGridSpin::OpenInCell(int ACol, int ARow, const TRect& Box)
{
    const int realCol = grid_->DisplayToRealCol(ACol);
    grid_->p->editMode = true;
    setGeometry(Box.Left, Box.Top, Box.Right - Box.Left, Box.Bottom - Box.Top);
    show();
    setEnabled(true);
    SetExcelStyleDecimalSeparator(grid_->ExcelStyleDecimalSeparator());
    grid_->QueryEditorProperties(realCol, ARow, this);
    ShowCellText(grid_->QueryEditText(ACol, ARow));
    setFocus(Qt::OtherFocusReason);
    grid_->p->editCtrl = this;
}

void TGridSpin::ShowCellText(const QString& text)
{
    const TEditorType kind = grid_->EditControl();
    cellTime_ = 0;
    cellDate_ = 0;
    switch (kind) {
    case edFloatSpinEdit: {
        // The kind first: it writes its value again, and a text that is no
        // number must open empty, not at the range's lower end.
        SetSpinType(sptFloat);
        double v = 0;
        SetText(platform::TryStrToShownFloat(text, FormatSettings(), v) ? FloatToStr(v) : text);
        break;
    }
    case edTimeSpinEdit: {
        // the time of day of a date and time too (a workbook's time cell)
        TDateTime time = 0;
        const bool read = ParseLocaleTimeOfDay(text, time);
        SetText(text);
        SetSpinType(sptTime);
        if (read)
            SetTimeValue(time), cellTime_ = time;
        cellDate_ = DayOfDateAndTime(text);
        break;
    }
    case edDateSpinEdit: {
        TDateTime date = 0;
        if (text.trimmed().isEmpty() || !ParseLocaleDateTime(text, date))
            date = nowToTheSecond();
        else
            cellTime_ = date - std::floor(date);
        SetSpinType(sptDate);
        SetDateValue(date);
        break;
    }
    default: {
        // the whole number a person's writing shows; a text that is none
        // stays as it is, so that no way out writes a number into it
        SetSpinType(sptNormal);
        qint64 v = 0;
        SetText(platform::TryStrToShownWhole(text, FormatSettings(), v) ? QString::number(v) : text);
    }
    }
}

// The value goes back by kind as the grid's typed cells write it: an integer,
// a float in the grid's float format, the date in the user's short date (with
// the time of day the cell had), the time as its text (on the day the cell had,
// with the seconds and fraction of the cell's time the spin does not show); an
// allowed empty text empties the cell. Numbers are kept
// inside the range when one is set.
QString TGridSpin::CellValue()
{
    if (AllowEmptyValue() && Trim(Text()).isEmpty())
        return QString();
    switch (SpinType()) {
    case sptNormal: {
        qint64 v = Value();
        if (!Trim(Text()).isEmpty() && !platform::TryStrToShownWhole(Text(), FormatSettings(), v))
            return Text();
        if (MinValue() < MaxValue())
            v = std::clamp<qint64>(v, MinValue(), MaxValue());
        v = std::clamp<qint64>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        return QString::number(v);
    }
    case sptFloat: {
        double v = FloatValue();
        if (!Trim(Text()).isEmpty() && !editorkeys::readSpinFloat(Text(), v))
            return Text();
        if (MinFloatValue() < MaxFloatValue())
            v = std::clamp(v, MinFloatValue(), MaxFloatValue());
        QString format = grid_->p->floatFormat;
        grid_->QueryFloatFormat(grid_->DisplayToRealCol(grid_->Col()), grid_->Row(), format);
        return Format(format, {v});
    }
    case sptDate:
        if (DateValue() <= 0 && !grid_->p->showNullDates)
            return QString();
        return DateAndTimeText(std::floor(DateValue()) + cellTime_);
    case sptTime: {
        TDateTime time = 0;
        if (!ParseLocaleTime(Text(), time))
            return Text();
        // a time shown without seconds (or their fraction) keeps the cell's
        const bool seconds = ShowSeconds() || Text().count(FormatSettings().TimeSeparator) >= 2;
        const TDateTime kept = KeepUnshownTime(time, cellTime_, seconds);
        return cellDate_ != 0 || kept != time ? TimeOnDayText(cellDate_, kept) : Text();
    }
    default:
        return Text();
    }
}

bool TGridSpin::HoldsNumber()
{
    const QString text = Trim(Text());
    if (text.isEmpty())
        return SpinType() != sptFloat || AllowEmptyValue();
    qint64 whole = 0;
    double real = 0;
    switch (SpinType()) {
    // a whole number past the range is a number: the spin holds it at the range's end
    case sptNormal: return platform::TryStrToShownWhole(text, FormatSettings(), whole);
    case sptFloat: return editorkeys::readSpinFloat(text, real);
    case sptDate: return ParseLocaleDateTime(text, real) || text == QLatin1String("0");
    case sptTime: return ParseLocaleTime(text, real);
    default: return true;
    }
}

// What the editor holds has gone into the cell by the grid's end of the edit.
void TGridSpin::CloseInCell(int, int)
{
    grid_->p->editMode = false;
    setEnabled(false);
    hide();
}

// ---- keys ----------------------------------------------------------------------------------

bool TGridSpin::WantsKey(Word Key, TShiftState) { return Key == VK_TAB && grid_->Options().testFlag(goTabs); }

void TGridSpin::rangeEnd(Word Key)
{
    if (SpinType() == sptNormal)
        SetValue(Key == VK_END ? MinValue() : MaxValue());
    else if (SpinType() == sptFloat)
        SetFloatValue(Key == VK_END ? MinFloatValue() : MaxFloatValue());
    if (grid_->OnSpinClick)
        grid_->OnSpinClick(grid_, grid_->Col(), grid_->Row(), Value(), false);
}

void TGridSpin::keyPressEvent(QKeyEvent* e)
{
    const int key = e->key();
    TScopedFlag user(userInput_, key != Qt::Key_Tab && key != Qt::Key_Backtab && key != Qt::Key_Return &&
                                     key != Qt::Key_Enter && key != Qt::Key_Escape);
    TEsgSpinEdit::keyPressEvent(e);
}

void TGridSpin::KeyDown(Word& Key, TShiftState Shift)
{
    if (Key == VK_HOME || Key == VK_END) {
        rangeEnd(Key);
        TEsgSpinEdit::KeyDown(Key, Shift);
        return;
    }
    if (Key != VK_TAB && Key != VK_RETURN && Key != VK_ESCAPE) {
        TEsgSpinEdit::KeyDown(Key, Shift);
        return;
    }
    if (Key == VK_ESCAPE) {
        protocol_.Cancel();
    } else if (!protocol_.Commit()) {
        SetText(protocol_.RefusedText());
        end(false);
        Key = 0;
        return;
    }
    if (Key == VK_TAB && grid_->Options().testFlag(goTabs)) {
        grid_->HideInplaceEdit();
        grid_->setFocus(Qt::TabFocusReason);
        grid_->MoveByTab(Shift.testFlag(ssShift));
        Key = 0;
        return;
    }
    protocol_.Finish(Key, Shift);
    Key = 0;
}

// The locale's own digits of every plane typed into a spin of any kind, a
// date's and a time's too, are its "0".."9"; into a number spin the decimal
// digits of every script.
QString TGridSpin::TypedForm(const QString& Text) const
{
    const bool number = SpinType() == sptNormal || SpinType() == sptFloat;
    return number ? editorkeys::typedNumberDigits(Text) : editorkeys::typedNumberText(Text);
}

bool TGridSpin::TypesWholeOrNothing() const { return SpinType() == sptNormal || SpinType() == sptFloat; }

void TGridSpin::KeyPress(QChar& Key)
{
    if (Key == QChar(27) || Key == QChar(9) || Key == QChar(13)) {
        Key = QChar();
        return;
    }
    TEsgSpinEdit::KeyPress(Key);
}

void TGridSpin::DoExit()
{
    protocol_.FocusLeft();
    TEsgSpinEdit::DoExit();
}

// ---- spin buttons --------------------------------------------------------------------------

void TGridSpin::UpClick(TObject* Sender)
{
    TScopedFlag user(userInput_, true);
    TEsgSpinEdit::UpClick(Sender);
    fireSpinClick(true);
}

void TGridSpin::DownClick(TObject* Sender)
{
    TScopedFlag user(userInput_, true);
    TEsgSpinEdit::DownClick(Sender);
    fireSpinClick(false);
}

void TGridSpin::fireSpinClick(bool Up)
{
    const int col = grid_->Col(), row = grid_->Row();
    switch (SpinType()) {
    case sptNormal:
        if (grid_->OnSpinClick)
            grid_->OnSpinClick(grid_, col, row, Value(), Up);
        break;
    case sptFloat:
        if (grid_->OnFloatSpinClick)
            grid_->OnFloatSpinClick(grid_, col, row, FloatValue(), Up);
        break;
    case sptDate:
        if (grid_->OnDateSpinClick)
            grid_->OnDateSpinClick(grid_, col, row, DateValue(), Up);
        break;
    case sptTime:
        if (grid_->OnTimeSpinClick)
            grid_->OnTimeSpinClick(grid_, col, row, TimeValue(), Up);
        break;
    }
}
