/*
 * Keeps one time of day in step between a masked edit and a pop-up holding a watch and,
 * optionally, a time picker. The stored time is the source: SetTime writes it into the text and,
 * while the pop-up is open, into the watch and picker. Typed text comes back through HandleChange,
 * and internalCall stops the control's own text writes from being parsed as typing. Each opening
 * loads the watch's options and time in FireBeforeDropDown; closing takes the watch's time or
 * restores the one saved at the opening. Times are fractions of a day.
 */
#include "grid/dropdown/watch/ExTimePickerDropDown.h"

#include "grid/dropdown/base/DropDownForm.h"
#include "grid/dropdown/watch/ExWatch.h"
#include "platform/core/locale/FormatSettings.h"
#include "platform/ui/controls/DateTimePicker.h"
#include "platform/ui/controls/InputTypes.h"
#include "platform/ui/panels/Panel.h"

#include <QtCore/QPointer>
#include <QtCore/QScopedValueRollback>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>

#include <cmath>
#include <utility>

using watchtime::DecodeTime;
using watchtime::EncodeTime;

namespace {

QChar timeSeparator() { return FormatSettings().TimeSeparator; }

// An empty part passes; otherwise its first character, and its second when
// there is one, must be digits. A part with anything else after them is no
// number either.
bool numberPart(const QString& part, int& value)
{
    // An empty part counts as 0. Without seconds the parser passes an empty second part and relies
    // on this.
    value = 0;
    if (part.isEmpty())
        return true;
    for (QChar c : part)
        if (c < u'0' || c > u'9')
            return false;
    value = part.toInt();
    return true;
}

// Without Alt these keys are kept from the base class by the pop-up and control key handlers
// below, so that the watch or the picker can use them.
bool isPageOrArrowUpDown(Word Key) { return Key == VK_PRIOR || Key == VK_NEXT || Key == VK_UP || Key == VK_DOWN; }


}  // namespace

// Checks the shape on the text as it stands, then turns blanks into zeros, cuts out the parts and
// tests their ranges. With ':' and seconds, "12: 5:07" gives 12, 5, 7 and Valid, while "25:00:00"
// is OutOfRange with its parts still filled in. A wrong shape or a part that is no number stays
// Ignored.
TTypedTime ParseTypedTime(const QString& Text, QChar Separator, bool ShowSeconds)
{
    TTypedTime out;
    const QString trimmed = Text.trimmed();
    // The length is taken after trimming, so an unfilled last position makes the time incomplete
    // ("12:30:5 " has seven characters left), while a blank inside passes.
    if (Text.isEmpty() || trimmed.size() != (ShowSeconds ? 8 : 5))
        return out;
    // The shape: hour, separator, minute and (with seconds) separator, second.
    const int first = int(Text.indexOf(Separator));
    if (first < 0)
        return out;
    QString rest = Text.mid(first + 1).trimmed();
    if (ShowSeconds) {
        const int second = int(rest.indexOf(Separator));
        if (second < 0)
            return out;
        rest = rest.mid(second + 1).trimmed();
    }
    // One separator too many is refused, as in "1:2:3:45" with seconds.
    if (rest.contains(Separator))
        return out;
    // This has to follow the length test: zeroing first would turn "12:30:5 " into the complete
    // "12:30:50".
    QString zeroed = Text;
    zeroed.replace(u' ', u'0');
    const int sep1 = int(zeroed.indexOf(Separator));
    const QString hour = zeroed.left(sep1).trimmed();
    QString minute = zeroed.mid(sep1 + 1).trimmed();
    QString second;
    if (ShowSeconds) {
        const int sep2 = int(minute.indexOf(Separator));
        second = minute.mid(sep2 + 1).trimmed();
        minute = minute.left(sep2).trimmed();
    }
    if (!numberPart(hour, out.Hour) || !numberPart(minute, out.Minute) || !numberPart(second, out.Second))
        return out;
    out.result = out.Hour > 23 || out.Minute > 59 || out.Second > 59 ? TTypedTime::OutOfRange : TTypedTime::Valid;
    return out;
}

struct TExTimePickerDropDown::Data {
    bool showTimePicker = false;
    // Guarded pointers: the watch and picker are children of the panel, and the panel is a child
    // of the pop-up form, so they turn null when their parent is destroyed and have to be tested
    // before use.
    QPointer<TExWatch> watch;
    QPointer<TDateTimePicker> picker;
    QPointer<TPanel> panel;
    TWatchAppearance watchAppearance;
    bool showWatchAMPM = true;
    bool showWatchNumbers = true;
    bool animation = true;
    int animationFactor = 10;
    // A fraction of a day, so 0.25 is 06:00.
    TDateTime time = 0;
    // The value at the opening, which a cancelled closing restores: the
    // watch's changes reach Time while the pop-up is open.
    TDateTime timeAtOpening = 0;
    TWatchSettings watchSettings;
    // While true, HandleChange does not parse the text. It is set through QScopedValueRollback, so
    // an inner scope such as writeTimeText inside the constructor gives back the outer true, not
    // false.
    bool internalCall = false;
    bool showSeconds = true;
};

TExTimePickerDropDown::TExTimePickerDropDown(QWidget* AOwner) : TExCustomDropDown(AOwner), d(std::make_unique<Data>())
{
    // The base applied its look style before this class existed; the watch
    // look takes the same style now.
    ApplyWatchColorSet(d->watchAppearance, GetComponentStyle());
    createWatchPanel();
    // Typing starts disabled; until the editor is enabled, WMChar hands each character to the base
    // class instead of the mask.
    SetEditorEnabled(false);
    {
        const QScopedValueRollback<bool> internal(d->internalCall, true);
        applyMask();
        writeTimeText();
    }
    DropDownHeader()->SetVisible(false);
    DropDownFooter()->SetVisible(false);
}

TExTimePickerDropDown::~TExTimePickerDropDown()
{
    // The picker, if created, still exists at this point. Taking the filter off keeps its later
    // key events away from an object that is being destroyed.
    if (d->picker)
        d->picker->removeEventFilter(this);
}

TDateTime TExTimePickerDropDown::Time() const { return d->time; }
bool TExTimePickerDropDown::ShowSeconds() const { return d->showSeconds; }
bool TExTimePickerDropDown::ShowTimePicker() const { return d->showTimePicker; }
void TExTimePickerDropDown::SetShowTimePicker(bool Value)
{
    if (d->showTimePicker == Value)
        return;
    d->showTimePicker = Value;
    // The pop-up's height kept from the last closing no longer fits: writing
    // the height anew makes the next opening measure the panel again.
    const int height = DropDownHeight();
    SetDropDownHeight(height + 1);
    SetDropDownHeight(height);
}
TWatchAppearance* TExTimePickerDropDown::WatchAppearance() const { return &d->watchAppearance; }
void TExTimePickerDropDown::SetWatchAppearance(const TWatchAppearance* Value) { d->watchAppearance.Assign(Value); }
TWatchSettings* TExTimePickerDropDown::WatchSettings() const { return &d->watchSettings; }
void TExTimePickerDropDown::SetWatchSettings(const TWatchSettings* Value) { d->watchSettings.Assign(Value); }
bool TExTimePickerDropDown::ShowWatchAMPM() const { return d->showWatchAMPM; }
// This setter and the ones for numbers and animation below just store the value. The watch
// receives it in FireBeforeDropDown, so a change made while the pop-up is open shows at the next
// opening.
void TExTimePickerDropDown::SetShowWatchAMPM(bool Value) { d->showWatchAMPM = Value; }
bool TExTimePickerDropDown::ShowWatchNumbers() const { return d->showWatchNumbers; }
void TExTimePickerDropDown::SetShowWatchNumbers(bool Value) { d->showWatchNumbers = Value; }
bool TExTimePickerDropDown::Animation() const { return d->animation; }
void TExTimePickerDropDown::SetAnimation(bool Value) { d->animation = Value; }
int TExTimePickerDropDown::AnimationFactor() const { return d->animationFactor; }
void TExTimePickerDropDown::SetAnimationFactor(int Value) { d->animationFactor = Value; }
TExWatch* TExTimePickerDropDown::Watch() const { return d->watch; }
TDateTimePicker* TExTimePickerDropDown::TimePicker() const { return d->picker; }

// With ':' as separator, 9, 5, 0 gives "09:05:00", or "09:05" when seconds are off. HandleChange
// compares typed text with this form.
QString TExTimePickerDropDown::FormatTimeText(int H, int M, int S) const
{
    const QChar s = timeSeparator();
    const auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    QString text = two(H) + s + two(M);
    if (d->showSeconds)
        text += s + two(S);
    return text;
}

void TExTimePickerDropDown::applyMask()
{
    const QString s = timeSeparator();
    // In the mask, the 1 after the first semicolon keeps the separators in the text and the final
    // space is the character for unfilled positions. ParseTypedTime depends on both.
    SetEditMask(d->showSeconds ? QStringLiteral("!90") + s + QStringLiteral("00") + s + QStringLiteral("00;1; ")
                               : QStringLiteral("!90") + s + QStringLiteral("00;1; "));
}

void TExTimePickerDropDown::writeTimeText()
{
    int h, m, s, ms;
    DecodeTime(d->time, h, m, s, ms);
    // The text shows neither milliseconds nor whole days. Parsing it back in HandleChange would
    // strip them from the stored time.
    const QScopedValueRollback<bool> internal(d->internalCall, true);
    SetTextUnformatted(FormatTimeText(h, m, s));
}

// Brings the text and an open pop-up to the new value without firing OnTimeChange; the callers
// that report a change do so themselves. The watch's SetTime raises no OnChange, so the value does
// not come back from there.
void TExTimePickerDropDown::SetTime(TDateTime Value)
{
    if (Value == d->time)
        return;
    d->time = Value;
    writeTimeText();
    if (DroppedDown() && d->watch) {
        d->watch->SetTime(Value);
        if (d->showTimePicker && d->picker)
            d->picker->SetDateTime(Value);
    }
}

void TExTimePickerDropDown::PopupStandsOnTime()
{
    // Done even when the pop-up is closed or has no watch, so the saved value follows Time in
    // every case.
    d->timeAtOpening = d->time;
    if (!DroppedDown() || !d->watch)
        return;
    if (!d->watchSettings.Auto()) {
        // The handler is taken out while the time is written and put back afterwards, so the write
        // cannot pass for the user's change. The picker gets the same treatment below. A watch in
        // Auto mode follows the clock and is left alone.
        const TNotifyEvent change = std::exchange(d->watch->OnChange, nullptr);
        d->watch->SetTime(d->time);
        d->watch->OnChange = change;
    }
    if (d->showTimePicker && d->picker) {
        const TNotifyEvent change = std::exchange(d->picker->OnChange, nullptr);
        d->picker->SetDateTime(d->time);
        d->picker->OnChange = change;
    }
}

void TExTimePickerDropDown::SetShowSeconds(bool Value)
{
    if (d->showSeconds == Value)
        return;
    d->showSeconds = Value;
    const TDateTime kept = d->time;
    {
        const QScopedValueRollback<bool> internal(d->internalCall, true);
        // The old mask and text are cleared before the new mask is set, so text of the old length
        // never meets the new mask.
        SetEditMask(QString());
        SetTextUnformatted(QString());
        applyMask();
    }
    // SetTime returns early for an equal value, so the stored time is moved a whole day away
    // first. With 0.5 kept, time becomes 1.5 and SetTime(0.5) then rewrites the text in the new
    // format.
    d->time = kept + 1;
    SetTime(kept);
}

void TExTimePickerDropDown::ChangeHour(int V)
{
    int h, m, s, ms;
    DecodeTime(d->time, h, m, s, ms);
    if (V == h || V < 0 || V > 23)
        return;
    // Minutes, seconds and milliseconds are kept, but EncodeTime returns a bare fraction of a day,
    // so a whole-day part is dropped. SetTime comes before the event so that a handler reads the
    // new Time. ChangeMinute and ChangeSecond work the same way.
    SetTime(EncodeTime(V, m, s, ms));
    if (OnTimeChange)
        OnTimeChange(this);
}

void TExTimePickerDropDown::ChangeMinute(int V)
{
    int h, m, s, ms;
    DecodeTime(d->time, h, m, s, ms);
    if (V == m || V < 0 || V > 59)
        return;
    SetTime(EncodeTime(h, V, s, ms));
    if (OnTimeChange)
        OnTimeChange(this);
}

void TExTimePickerDropDown::ChangeSecond(int V)
{
    int h, m, s, ms;
    DecodeTime(d->time, h, m, s, ms);
    if (V == s || V < 0 || V > 59)
        return;
    SetTime(EncodeTime(h, m, V, ms));
    if (OnTimeChange)
        OnTimeChange(this);
}

void TExTimePickerDropDown::SetComponentStyle(TExStyle AStyle)
{
    TExCustomDropDown::SetComponentStyle(AStyle);
    // The colours are stored here and passed to the watch at the next opening.
    if (d)
        ApplyWatchColorSet(d->watchAppearance, AStyle);
}

// --- the edit ------------------------------------------------------------------

void TExTimePickerDropDown::WMChar(QChar& Key)
{
    // With the editor disabled, and for Enter (13) and Escape (27), the base class decides what
    // happens to the character.
    if (!EditorEnabled() || Key.unicode() == 13 || Key.unicode() == 27) {
        TExCustomDropDown::WMChar(Key);
        return;
    }
    // Left as it is, the character reaches the masked edit, which places it.
}

// Turns typed text into Time. An incomplete or out-of-range text leaves the last good time
// standing. Time is assigned directly rather than through SetTime, which would rewrite the text
// under the user's caret.
void TExTimePickerDropDown::HandleChange()
{
    TExCustomDropDown::HandleChange();
    if (d->internalCall)
        return;
    const QString text = displayText();
    const TTypedTime typed = ParseTypedTime(text, timeSeparator(), d->showSeconds);
    if (typed.result != TTypedTime::Valid)
        return;
    d->time = EncodeTime(typed.Hour, typed.Minute, typed.Second, 0);
    const QString formatted = FormatTimeText(typed.Hour, typed.Minute, typed.Second);
    // Text is completed only when minutes and seconds are both zero: "12: 0:00" becomes
    // "12:00:00", but "12: 5:00" stays as typed. The flag keeps this write from being parsed
    // again.
    if (formatted != text.trimmed() && typed.Minute == 0 && typed.Second == 0) {
        const QScopedValueRollback<bool> internal(d->internalCall, true);
        SetText(formatted);
    }
}

// The base class runs first, and a key it clears to 0 fails the test below. The caret then picks
// the field: in "09:05:00", positions 0 to 2 are the hour, 3 to 5 the minute and 6 onwards the
// second.
void TExTimePickerDropDown::HandleKeyDown(Word& Key, TShiftState Shift)
{
    TExCustomDropDown::HandleKeyDown(Key, Shift);
    const bool altDown = QGuiApplication::queryKeyboardModifiers() & Qt::AltModifier;
    if (altDown || (Shift & (ssAlt | ssCtrl)) || (Key != VK_UP && Key != VK_DOWN))
        return;
    const QChar sep = timeSeparator();
    const QString text = displayText();
    const int p = int(text.indexOf(sep)) + 1;
    const int c = SelStart();
    // Up steps back and Down steps forward. Adding 24 or 60 before the modulo keeps the result
    // from going negative: hour 0 with Up gives 23. A field wraps without carrying, so minute 59
    // with Down gives 0 in the same hour.
    const int step = Key == VK_UP ? -1 : 1;
    int h, m, s, ms;
    DecodeTime(d->time, h, m, s, ms);
    if (c < p) {
        ChangeHour((h + step + 24) % 24);
    } else {
        const QString rest = text.mid(p);
        // Without a second separator q is 0, which every caret position here satisfies; the
        // showSeconds test then leads to the minute.
        const int q = int(rest.indexOf(sep)) + 1;
        if (c - p >= q && d->showSeconds)
            ChangeSecond((s + step + 60) % 60);
        else
            ChangeMinute((m + step + 60) % 60);
    }
    // The change rewrote the text, so the caret is put back to let repeated presses step the same
    // field.
    SetSelStart(c);
    Key = 0;
}

// --- the pop-up ----------------------------------------------------------------

void TExTimePickerDropDown::CreatePopupForm()
{
    TExCustomDropDown::CreatePopupForm();
    if (d)
        createWatchPanel();
}

// Can be called repeatedly: it builds what is absent, moves an existing panel to the present form,
// and hands the panel to the base class. If the panel was destroyed with its form, the watch went
// with it and both are built again.
void TExTimePickerDropDown::createWatchPanel()
{
    if (!d->panel) {
        d->panel = new TPanel(DropDownForm());
        d->panel->SetBevelInner(bvNone);
        d->panel->SetBevelWidth(1);
        d->panel->SetBounds(0, 0, d->panel->width(), 180);
    } else if (d->panel->parentWidget() != DropDownForm()) {
        d->panel->setParent(DropDownForm());
    }
    if (!d->watch) {
        d->watch = new TExWatch(d->panel);
        d->watch->SetAlign(alClient);
    }
    SetControl(d->panel);
}

void TExTimePickerDropDown::FireBeforeDropDown()
{
    TExCustomDropDown::FireBeforeDropDown();
    if (!d->panel || !d->watch)
        return;
    // The height starts from 170 at each opening, so the picker's height added at the end does not
    // accumulate or linger after ShowTimePicker is turned off.
    d->panel->resize(170, 170);
    if (DropDownForm())
        DropDownForm()->SetCancelOnDeActivate(false);
    d->panel->SetColor(DropDownColor());
    TExWatch& watch = *d->watch;
    watch.SetColor(DropDownColor());
    watch.SetAppearance(&d->watchAppearance);
    watch.SetSettings(&d->watchSettings);
    watch.SetShowAMPM(d->showWatchAMPM);
    watch.SetShowNumbers(d->showWatchNumbers);
    watch.SetAnimation(d->animation);
    watch.SetAnimationFactor(d->animationFactor);
    // Detached while the time is loaded, so that loading does not count as a change. The handler
    // is attached once the watch stands on its opening time.
    watch.OnChange = nullptr;
    d->timeAtOpening = d->time;
    if (!d->watchSettings.Auto())
        watch.SetTime(d->time);
    watch.OnChange = [this](TObject*) { watchChange(); };
    if (!d->showTimePicker) {
        if (d->picker)
            d->picker->hide();
        return;
    }
    // Created at the first opening that needs it, then kept. Later openings without the picker
    // hide it and reuse it afterwards.
    if (!d->picker) {
        d->picker = new TDateTimePicker(d->panel);
        d->picker->SetKind(dtkTime);
        d->picker->installEventFilter(this);
    }
    TDateTimePicker& picker = *d->picker;
    picker.OnChange = nullptr;
    picker.SetAlign(alBottom);
    picker.show();
    picker.SetDateTime(d->time);
    picker.raise();
    picker.OnChange = [this](TObject*) { pickerChange(); };
    picker.SetFormat(d->showSeconds ? QStringLiteral("hh:nn:ss") : QStringLiteral("hh:nn"));
    // The picker is aligned to the bottom and the watch fills the rest, so the watch keeps its 170
    // pixels of height.
    d->panel->resize(170, picker.height() + 170);
}

void TExTimePickerDropDown::watchChange()
{
    if (!d->watch)
        return;
    const TDateTime t = d->watch->Time();
    if (d->showTimePicker && d->picker) {
        int h1, m1, s1, ms1, h2, m2, s2, ms2;
        DecodeTime(d->picker->DateTime(), h1, m1, s1, ms1);
        DecodeTime(t, h2, m2, s2, ms2);
        // Compared by hour, minute and second, since a difference in milliseconds alone is not
        // worth moving the picker for.
        if (h1 != h2 || m1 != m2 || s1 != s2) {
            d->picker->SetDateTime(t);
            if (OnTimeChange)
                OnTimeChange(this);
        }
    }
    SetTime(t);
}

void TExTimePickerDropDown::pickerChange()
{
    if (d->watch && !d->watchSettings.Auto()) {
        const TDateTime t = d->picker->DateTime();
        // Takes the time of day off a full date value: 45000.25 becomes 0.25. The watch's SetTime
        // raises no OnChange, so a picked time reaches Time when the pop-up closes, not at once.
        d->watch->SetTime(t - std::floor(t));
    }
}

void TExTimePickerDropDown::ClosePopup(bool CancelChanges)
{
    TExCustomDropDown::ClosePopup(CancelChanges);
    if (!d->watch)
        return;
    if (CancelChanges) {
        d->time = d->timeAtOpening;
        // AfterPopupClosed takes the watch's time whatever the outcome, so cancelling has to put
        // the watch back as well as Time.
        d->watch->SetTime(d->time);
        if (d->picker)
            d->picker->SetDateTime(d->time);
        // The undo text the base wrote back is no time; the text shows Time.
        writeTimeText();
    } else {
        SetTime(d->watch->Time());
    }
}

void TExTimePickerDropDown::AfterPopupClosed()
{
    TExCustomDropDown::AfterPopupClosed();
    if (d->watch)
        SetTime(d->watch->Time());
}

void TExTimePickerDropDown::PopupKeyDown(Word& Key, TShiftState Shift)
{
    // Plain page and arrow keys skip the base class and go straight to the watch. Other keys reach
    // the watch after the base class, unless it cleared them to 0.
    if (!(isPageOrArrowUpDown(Key) && !(Shift & ssAlt)))
        TExCustomDropDown::PopupKeyDown(Key, Shift);
    if (DropDownForm() && DropDownForm()->isVisible() && d->watch && Key != 0)
        d->watch->HandleKey(Key);
}

void TExTimePickerDropDown::PopupKeyUp(Word& Key, TShiftState Shift)
{
    if (isPageOrArrowUpDown(Key) && !(Shift & ssAlt))
        return;
    TExCustomDropDown::PopupKeyUp(Key, Shift);
}

void TExTimePickerDropDown::ControlKeyDown(Word& Key, TShiftState Shift)
{
    if (isPageOrArrowUpDown(Key) && !(Shift & ssAlt))
        return;
    TExCustomDropDown::ControlKeyDown(Key, Shift);
}

void TExTimePickerDropDown::ControlKeyUp(Word& Key, TShiftState Shift)
{
    if (isPageOrArrowUpDown(Key) && !(Shift & ssAlt))
        return;
    TExCustomDropDown::ControlKeyUp(Key, Shift);
}

void TExTimePickerDropDown::ControlKeyPress(QChar& Key)
{
    // A character arrives without a shift state, so Alt is read from the keyboard.
    const bool altDown = QGuiApplication::queryKeyboardModifiers() & Qt::AltModifier;
    if (isPageOrArrowUpDown(Key.unicode()) && !altDown)
        return;
    TExCustomDropDown::ControlKeyPress(Key);
}

// The pop-up time picker's keys reach the control key operations.
bool TExTimePickerDropDown::eventFilter(QObject* watched, QEvent* e)
{
    // Anything but a key event of the picker goes to the base class.
    if (!d || watched != d->picker || (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease))
        return TExCustomDropDown::eventFilter(watched, e);
    auto* key = static_cast<QKeyEvent*>(e);
    Word vk = platform::VirtualKeyFromQt(key->key());
    const TShiftState shift = platform::ShiftStateFromQt(key->modifiers());
    if (vk == 0)
        return false;
    if (e->type() == QEvent::KeyRelease) {
        // Returning false lets the picker process the key as well. vk is a local copy, so a
        // handler that changes it does not alter the event.
        ControlKeyUp(vk, shift);
        return false;
    }
    ControlKeyDown(vk, shift);
    return false;
}
