#pragma once

#include "platform/ui/controls/Control.h"

#include <QtWidgets/QSlider>

#include <memory>

// A horizontal track bar with the platform's rules: a Min above Max or a Max
// below Min is refused, the position always lies in Min..Max, and OnChange is
// raised for every real change of the position (also one a moved bound
// causes), never for a write that changes nothing. Keys as the platform's:
// Up and Left one line lower, Down and Right one line higher, PageUp and
// PageDown by PageSize, Home to Min, End to Max.
class TTrackBar : public QSlider, public platform::TControl, public TObject {
 public:
  explicit TTrackBar(QWidget* parent = nullptr);
  ~TTrackBar() override;

  int Min() const;
  void SetMin(int value);
  int Max() const;
  void SetMax(int value);
  int Position() const;
  void SetPosition(int value);
  int PageSize() const;
  void SetPageSize(int value);
  int LineSize() const;
  void SetLineSize(int value);
  // Spacing of the tick marks.
  int Frequency() const;
  void SetFrequency(int value);

  TNotifyEvent OnChange;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  // Only a vertical turn of the wheel moves the position, as it moves a
  // list; any other wheel event goes on to the window beneath.
  void wheelEvent(QWheelEvent* event) override;

 private:
  void changed(int value);
  struct Data;
  std::unique_ptr<Data> d;
};
