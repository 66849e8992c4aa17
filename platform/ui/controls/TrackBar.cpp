/*
 * Keeps its own copy of the position beside the slider's value to tell real changes from repeated
 * reports. Keys, SetPosition and moved bounds all change the slider's value first; its
 * valueChanged signal then leads to changed(), which updates the copy and raises OnChange.
 */
#include "platform/ui/controls/TrackBar.h"

#include "platform/ui/controls/input/WheelNotches.h"

#include <QtGui/QKeyEvent>

#include <algorithm>

struct TTrackBar::Data {
  int position = 0;
  int frequency = 1;
};

TTrackBar::TTrackBar(QWidget* parent)
    : QSlider(Qt::Horizontal, parent), platform::TControl(*this, clBtnFace), d(std::make_unique<Data>()) {
  setRange(0, 10);
  setPageStep(2);
  setSingleStep(1);
  setTickPosition(QSlider::TicksBelow);
  setTickInterval(1);
  setFocusPolicy(Qt::StrongFocus);
  resize(150, 45);
  connect(this, &QAbstractSlider::valueChanged, this, [this](int value) { changed(value); });
}

TTrackBar::~TTrackBar() = default;

int TTrackBar::Min() const { return minimum(); }
int TTrackBar::Max() const { return maximum(); }
int TTrackBar::Position() const { return d->position; }
int TTrackBar::PageSize() const { return pageStep(); }
void TTrackBar::SetPageSize(int value) { setPageStep(value); }
int TTrackBar::LineSize() const { return singleStep(); }
void TTrackBar::SetLineSize(int value) { setSingleStep(value); }
int TTrackBar::Frequency() const { return d->frequency; }

void TTrackBar::SetMin(int value) {
  // The slider would otherwise push the maximum up to the new minimum. An equal value is allowed.
  if (value > maximum()) return;
  setMinimum(value);
}

void TTrackBar::SetMax(int value) {
  if (value < minimum()) return;
  setMaximum(value);
}

// std::clamp needs a minimum no greater than the maximum, which the refusals in SetMin and SetMax
// preserve.
void TTrackBar::SetPosition(int value) { setValue(std::clamp(value, minimum(), maximum())); }

void TTrackBar::SetFrequency(int value) {
  d->frequency = value;
  // Frequency returns the value as given, even a negative one; only the slider's interval is held
  // at 0 or more.
  setTickInterval(std::max(value, 0));
  update();
}

// The slider reports a value also when a bound moved it; only a real change
// counts.
void TTrackBar::changed(int value) {
  if (value == d->position) return;
  // Stored before the event, so a handler that reads Position sees the new value.
  d->position = value;
  if (OnChange) OnChange(this);
}

void TTrackBar::keyPressEvent(QKeyEvent* event) {
  const bool plain = !(event->modifiers() & (Qt::AltModifier | Qt::ControlModifier));
  // 64 bits keep a step from overflowing near the ends of int before the clamp. At position 9 with
  // PageSize 2 and Max 10, PageDown gives 11, then 10.
  qint64 target = d->position;
  // A key with Alt or Ctrl becomes 0, matches no case and goes to the slider.
  switch (plain ? event->key() : 0) {
    case Qt::Key_Up:
    case Qt::Key_Left:
      target -= LineSize();
      break;
    case Qt::Key_Down:
    case Qt::Key_Right:
      target += LineSize();
      break;
    case Qt::Key_PageUp:
      target -= PageSize();
      break;
    case Qt::Key_PageDown:
      target += PageSize();
      break;
    case Qt::Key_Home:
      target = minimum();
      break;
    case Qt::Key_End:
      target = maximum();
      break;
    default:
      QSlider::keyPressEvent(event);
      return;
  }
  setValue(int(std::clamp<qint64>(target, minimum(), maximum())));
  event->accept();
}

void TTrackBar::wheelEvent(QWheelEvent* event) {
  if (!platform::TurnsVertically(*event)) {
    event->ignore();
    return;
  }
  QSlider::wheelEvent(event);
}
