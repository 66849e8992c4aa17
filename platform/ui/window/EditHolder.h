#pragma once

namespace platform {

// A control that may hold an open edit (a grid's cell editor). The window's
// Escape ends that edit, taking it back, and does nothing else; only a second
// Escape closes the window. Enter ends it, storing it, before it presses the
// default button.
class EditHolder {
 public:
  virtual ~EditHolder();
  virtual bool EditOpen() const = 0;
  virtual void EndOpenEdit(bool takeBack) = 0;
};

}  // namespace platform
