#pragma once

// Rounds of the grid's own combo editor (the editable combo and the list) in
// the drop-down act driver: a list of numbers or of texts with blanks and
// symbols, two or three cells, each edit opened with F2 and worked with the
// keys and clicks a person uses, the time between typed keys within or past
// the keyboard interval. After every act the editor is held against
// ComboModel, after every edit the cell.

#include <QtCore/QPoint>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>

class QWidget;
class TExStringGrid;
namespace testsupport {
struct PressOutside;
}

namespace dropdownacts {

// What a combo round borrows from the driver that plays it.
struct ComboDesk {
    QWidget* window = nullptr;
    TExStringGrid* grid = nullptr;
    std::function<int(const QStringList&)> choose;
    std::function<bool()> empty;
    // Serves the events after an act, a second of the user's time later.
    std::function<void()> settle;
    // Lets the given milliseconds pass on the clock the program reads.
    std::function<void(int)> wait;
    std::function<void(int, int, bool)> setCombo;
    std::function<QPoint()> awayPoint;
    // A press outside the editor (PressesOutsideEditor), picked by the
    // source, made once and served (false when its place is not in sight),
    // and the view scrolled back to the round's cells afterwards.
    std::function<const testsupport::PressOutside&()> choosePress;
    std::function<bool(const testsupport::PressOutside&)> pressOnce;
    std::function<void()> scrollBack;
    // The window's OK, which stores the grid's open edit.
    QWidget* ok = nullptr;
    std::function<void(const QString&)> fail;
    std::function<bool()> failed;
};

void PlayComboRound(ComboDesk& Desk, bool Editable);

}  // namespace dropdownacts
