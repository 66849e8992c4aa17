// The label of TExDateTimePicker: made by the first caption, placed by its
// position beside the picker, bold while the picker has the focus when asked.

#include "grid/dropdown/datetime/ExDateTimePickerPrivate.h"
#include "platform/ui/paint/Canvas.h"
#include "platform/ui/paint/DrawText.h"

#include <QtGui/QImage>

// Shows a caption in a separate label that is a sibling of the picker, not its child. Position,
// margin, transparency and font are stored in d, so they can be set before any label exists. The
// first caption creates the label, and UpdateLabel then reapplies the stored settings, measures
// the text and moves the label. The picker's move, resize, show and parent-change handlers call
// UpdateLabel again to keep the two together.
QString TExDateTimePicker::LabelCaption() const { return d->label ? d->label->Caption() : QString(); }

void TExDateTimePicker::SetLabelCaption(const QString& Value)
{
    // An empty caption creates the label too. The text must be set before UpdateLabel, which
    // measures it.
    if (!d->label)
        createLabel();
    d->label->SetCaption(Value);
    UpdateLabel();
}

TLabel* TExDateTimePicker::PickerLabel() const { return d->label.data(); }
TLabelPosition TExDateTimePicker::LabelPosition() const { return d->labelPosition; }
int TExDateTimePicker::LabelMargin() const { return d->labelMargin; }
bool TExDateTimePicker::LabelTransparent() const { return d->labelTransparent; }
bool TExDateTimePicker::LabelAlwaysEnabled() const { return d->labelAlwaysEnabled; }
bool TExDateTimePicker::FocusLabel() const { return d->focusLabel; }
void TExDateTimePicker::SetFocusLabel(bool Value) { d->focusLabel = Value; }
TFont* TExDateTimePicker::LabelFont() const { return d->labelFont.get(); }

void TExDateTimePicker::SetLabelPosition(TLabelPosition Value)
{
    d->labelPosition = Value;
    if (d->label)
        UpdateLabel();
}

void TExDateTimePicker::SetLabelMargin(int Value)
{
    d->labelMargin = Value;
    if (d->label)
        UpdateLabel();
}

void TExDateTimePicker::SetLabelTransparent(bool Value)
{
    d->labelTransparent = Value;
    if (d->label)
        UpdateLabel();
}

void TExDateTimePicker::SetLabelAlwaysEnabled(bool Value)
{
    d->labelAlwaysEnabled = Value;
    // The label may have been disabled along with the picker, so it is enabled here; changeEvent
    // and Loaded then leave it alone.
    if (Value && d->label)
        d->label->setEnabled(true);
    update();
}

// Only while the picker does not follow its parent's font.
void TExDateTimePicker::SetLabelFont(const TFont* Value)
{
    if (Value && !d->parentFnt)
        d->labelFont->Assign(*Value);
    if (d->label)
        UpdateLabel();
}

void TExDateTimePicker::createLabel()
{
    // Without a parent yet, the label starts parentless; changeEvent hands it over when the picker
    // gets one.
    d->label = new TLabel(parentWidget());
    d->label->Font().Assign(*d->labelFont);
    d->label->OnClick = [this](TObject*) {
        if (OnLabelClick)
            OnLabelClick(this);
    };
    d->label->OnDblClick = [this](TObject*) {
        if (OnLabelDblClick)
            OnLabelDblClick(this);
    };
}

void TExDateTimePicker::UpdateLabel()
{
    TLabel* label = d->label;
    if (!label)
        return;
    label->SetTransparent(d->labelTransparent);
    // Must precede the measuring below, which uses this font.
    label->Font().Assign(d->parentFnt ? platform::TControl::Font() : *d->labelFont);
    QImage scratch(1, 1, QImage::Format_RGB32);
    TCanvas canvas(&scratch);
    canvas.SetFont(label->Font());
    TRect measured{0, 0, 1000, 255};
    DrawText(canvas, label->Caption(), measured, DT_CALCRECT | DT_HIDEPREFIX);
    // Both rectangle and result are in the parent's coordinates: a 120 by 24 picker at (100, 40)
    // passes {100, 40, 220, 64}. As measured starts at 0, its Right is the text width.
    const TPoint at = ComboLabelPlace(d->labelPosition, TRect{x(), y(), x() + width(), y() + height()},
                                      TSize{label->width(), label->height()}, measured.Right, d->labelMargin);
    label->move(at.X, at.Y);
    // isHidden stays false while only an ancestor is hidden; showEvent comes back here to show a
    // label that hideEvent hid.
    label->setVisible(!isHidden());
}

void TExDateTimePicker::setLabelBold(bool Bold)
{
    if (!d->label)
        return;
    // Changes the label's own copy, so labelFont keeps its style.
    TFont& font = d->label->Font();
    TFontStyles style = font.Style();
    style.setFlag(fsBold, Bold);
    font.SetStyle(style);
}
