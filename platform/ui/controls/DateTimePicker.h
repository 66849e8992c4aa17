#pragma once

#include "platform/ui/controls/Control.h"

#include <QtWidgets/QDateTimeEdit>

using TDateTime = double;

enum TDateTimeKind { dtkDate, dtkTime };
enum TDTDateMode { dmComboBox, dmUpDown };

// A date or time field edited part by part, with a calendar that drops down
// (dmComboBox) or spin buttons (dmUpDown). Dates are day numbers from
// 30 December 1899 with the time of day as the fraction. Format is in the
// runtime notation (d m y h n s, "/" and ":" for the locale's separators);
// empty shows the locale's short date or long time. Left and Right move one
// field; F4, Alt+Down and Alt+Up drop the calendar. While ShowCheckbox a check box is drawn before the fields: a click on
// it or Space on it toggles Checked and sends the date-change notice, without
// a date when unticked. The notice (DateTimeChangeNotice) comes only from the
// user, never from setting the value in code, and raises OnChange; every value
// given from code passes DateTimeSet. OnDropDown and OnCloseUp bracket the
// dropped calendar.
namespace platform {
// Holds the toolkit's default locale at C while the toolkit's date edit
// under a picker is built (see DateTimePicker.cpp), until the picker gives
// it back.
struct PickerBuildLocale {
  PickerBuildLocale();
};
}  // namespace platform

class TDateTimePicker : private platform::PickerBuildLocale,
                        public QDateTimeEdit,
                        public platform::TControl,
                        public TObject {
 public:
  explicit TDateTimePicker(QWidget* parent = nullptr);
  ~TDateTimePicker() override;

  TDateTimeKind Kind() const;
  void SetKind(TDateTimeKind kind);
  TDTDateMode DateMode() const;
  void SetDateMode(TDTDateMode mode);
  QString Format() const;
  void SetFormat(const QString& format);
  // 0 means no limit.
  TDateTime MinDate() const;
  void SetMinDate(TDateTime value);
  TDateTime MaxDate() const;
  void SetMaxDate(TDateTime value);
  TDateTime DateTime() const;
  void SetDateTime(TDateTime value);
  bool ShowCheckbox() const;
  void SetShowCheckbox(bool show);
  bool Checked() const;
  // From code: no notice; an unticked box passes DateTimeSet without a date.
  void SetChecked(bool checked);
  bool DroppedDown() const;
  // Drops the calendar as F4, Alt+Down and Alt+Up do; nothing without one,
  // while it is dropped or while the picker is disabled.
  void DropCalendar();
  // Makes a field (counted from 0) current, selected so typing replaces it.
  void SelectField(int index);
  // The field text as shown.
  QString Text() const;
  // Whether the current field takes no further digit: it holds as many
  // digits as its widest value (the year four), or one more digit would give
  // no value the field takes (a day from 4, a month from 2, an hour from 3, or
  // from 2 on a 12-hour clock, minutes and seconds from 6). A field the locale
  // writes with one digit is complete on the same terms as a padded one.
  bool CurrentFieldComplete() const;
  // The field just closed was closed by a complete field before this picker
  // took the focus: a separator typed next is taken as read.
  void AbsorbSeparator();
  // The typing is over (Enter, the focus leaving): a date typed from its
  // first field as one run of six digits with the year first is two digits
  // each of year, month and day, the year in the century window of the
  // program's date reader (where that is a date); "190425" is 2019-04-25.
  // Otherwise a year of one or two digits typed into the year field is read
  // by that century window.
  void EndTypedRun();

  TNotifyEvent OnChange;
  TNotifyEvent OnDropDown;
  TNotifyEvent OnCloseUp;

 protected:
  // The user changed the value or the check box; HasDate is false for an
  // unticked box. The base raises OnChange.
  virtual void DateTimeChangeNotice(bool HasDate);
  // A value or an unticked state was given from code.
  virtual void DateTimeSet(bool HasDate);
  // The check box's square in the control; empty without ShowCheckbox.
  QRect CheckBoxRect() const;
  // Paints over the fields (which cover the control): the check box here;
  // descendants add their frames. Coordinates are the control's.
  virtual void PaintOverFields(class TCanvas& Canvas);
  // Repaints what PaintOverFields draws.
  void UpdateOverFields();
  // A separator closed the current field: the next field becomes current
  // (the last one stays).
  virtual void SeparatorTyped();
  // A date or time pasted and read whole (Value; HasTime where a date came
  // with its time of day), within the limits: the picker's own part of it
  // is set as the user's change (a date keeps the picker's time of day, a
  // time its date); descendants that show the time beside the date take
  // that too.
  virtual void DateTimePasted(TDateTime Value, bool HasTime);

  bool event(QEvent* event) override;
  // A date or time pasted (Ctrl+V, Shift+Insert) is read whole, as a
  // person reads it (ParsePastedDateTime; the fields' own format where one
  // is set): the value it reads as, or, for no date or one outside the
  // limits, a beep and the value kept.
  void keyPressEvent(QKeyEvent* event) override;
  // A step (a key, the wheel, the arrows) sets the day itself: the day typed
  // before it is no longer the one to keep.
  void stepBy(int steps) override;
  StepEnabled stepEnabled() const override;
  // A field typed but not complete (a year of two digits) is taken as the
  // focus leaves, as Enter and Right take it: the toolkit alone would show
  // the value from before the typing again.
  void focusOutEvent(QFocusEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  // Only a vertical turn of the wheel steps a field; any other wheel event
  // neither steps nor chooses the field under the pointer, and goes on to
  // the window beneath.
  void wheelEvent(QWheelEvent* event) override;
  // A date whose year was typed with one or two digits takes the century
  // window of the program's date reader: never the year 19, never dropped.
  void fixup(QString& input) const override;
  void childEvent(QChildEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void pasteWhole(const QString& text);
  // A step that would take the value out of the range stops at its end
  // (true: the step was taken so).
  bool stepPastRange(int steps);
  // A key typed into the 12-hour designator: the locale's morning or
  // afternoon text it begins (the keys typed into the field so far, as
  // Korean's two share their first letter) sets the half of the day.
  bool typeDesignator(const QString& typed);
  // The keys typed into a designator so far with this one: 1 the morning
  // or 2 the afternoon once told apart, 3 while both begin with them, 0 for
  // a key of neither (the keys are forgotten), -1 for a key no designator
  // has there (a digit, a blank before its letters).
  int tellDesignator(const QString& typed);
  void setHalfDay(bool afternoon);
  // A designator typed while another field is current: before the time where
  // the fields show it after (DesignatorLast), or on a 24-hour clock, where
  // the hours 1 to 12 move to its half of the day as the time reader reads
  // "1:45 pm" (at once and again as the typing ends, for hours typed after
  // it); another hour cannot take it: a beep.
  bool typeDesignatorAside(const QString& typed);
  void applyTypedHalf(bool beep);
  QStringList designators(bool afternoon) const;
  int designatorBegun(const QString& keys) const;
  // A key that goes on with the letters of the designator just told apart
  // (the rest of "PM" after "P"; of a Chinese afternoon after its first
  // character) is taken as part of it, also where the next field is current
  // by then: it neither reaches that field nor lets a blank after the
  // designator close it.
  bool finishDesignator(const QString& typed);
  // A key that separates fields as the user types them: a punctuation mark,
  // a symbol or a blank.
  static bool isSeparatorKey(const QString& typed);
  // dateTyped: the separator ended a run of six digits that set the date.
  void typeSeparator(bool dateTyped);
  // Backspace right after a field moved on by itself, or after the field was
  // erased whole, goes back into the field before and erases its last digit:
  // each Backspace erases the last digit typed. A designator before holds
  // none: the erased field stays current.
  void backIntoField(int index);
  // A year field left with one or two digits typed (a separator, Left or
  // Right) takes the century window.
  void settleTypedYear();
  // The day typed (or left by Backspace) is kept while a month or year typed
  // after it has fewer days ("31", then the month "11" shows the 30th) and
  // comes back once the date typed has that day again (the month typed again
  // as "01").
  void noteTypedDay();
  void restoreTypedDay();
  bool typeDayPastTheMonth();
  // Whether the key ended a run of six digits that set the date.
  bool noteTypedKey(const QKeyEvent& event);
  // EndTypedRun; whether it set the date.
  bool endRun();
  bool yearFirst() const;
  // The fields show their window's locale, its digits made parseable.
  void followWindowLocale();
  void applyFormat();
  void applyRange();
  void applyCheckbox();
  void toggleChecked();
  struct Data;
  std::unique_ptr<Data> d;
};

namespace platform {
// The toolkit's display format of a format in the runtime notation.
QString DisplayFormatFromRuntime(const QString& format);
// A display format with its 12-hour marker moved after every field ("Ap
// h:mm:ss" becomes "h:mm:ss Ap"); a marker already last stays.
QString DesignatorLast(const QString& displayFormat);
// A value's day and time of day as the toolkit's date and time, in universal
// time (never the machine's zone), and back: the date and the time read.
QDateTime DateTimeFromValue(TDateTime value);
TDateTime ValueFromDateTime(const QDateTime& value);
// The user's wall clock now (Now()) as a value: the only moment that asks
// the machine's zone.
TDateTime NowValue();
}  // namespace platform
