#pragma once

// How an edit ends, for every editor kind: one act opens a cell's editor,
// changes its value by the kind's own input and leaves it one way, under a
// validator that accepts, refuses, refuses with a message box or replaces,
// with AlwaysValidate on or off. Rules, as a user sees them:
// - Esc closes every editor, AlwaysValidate or not, and the cell holds its
//   text from before the edit; nothing is left in the history.
// - Every other way out (Enter, Tab between cells, Down, a click on another
//   cell, the focus to another control of the window, the window closing)
//   asks the validator at most once, with the value the editor leaves.
// - A value reaches the cell only through that validation: accepted, the cell
//   holds it; replaced, the cell holds the replacement; refused, the cell
//   keeps its text and the editor stays open with the user's text (the focus
//   going to another control, or the window closing, may close it; the cell
//   keeps its text all the same).
// - An editor whose value the user changed is validated when left; with
//   AlwaysValidate, every editor is validated when left.
// - Closed with a new text, one Undo gives the cell its text back.
// - An editor still open is closed by Esc, with the cell's text from before.
//
// - The colour picker's value is the cell's colour; its text is the
//   colour's name. A colour the user chose lands with the validator's
//   answer to its name; a write by code of the cell's text starts the edit
//   over from the cell (its colour and the text written), so a colour
//   chosen before it lands on no way out.
//
// The memo, calculator, date-and-time, time-picker and colour kinds belong to
// the drop-down family; where it is not built in their acts use the plain
// edit.

#include "tests/grid/cells/editors/CellInputDriver.h"

#include <QtCore/QString>

class QWidget;
class TExStringGrid;
class TExGridUndoRedo;

namespace cellinput {

enum class EndKind {
    Normal, ComboEdit, EditBtn, MaskEditBtn, Button, EditLink, RichEdit, DateTimeEdit, MemoDropDown,
    CalculatorDropDown, TimePickerDropDown, ColorPickerDropDown, Count
};
enum class EndWay { Enter, Tab, Esc, Down, ClickCell, FocusOther, WindowCloses, Count };
enum class EndValidator { Accepts, Refuses, RefusesWithMessage, Replaces, Count };

struct EndingAct {
    EndKind kind = EndKind::Normal;
    EndWay way = EndWay::Enter;
    EndValidator validator = EndValidator::Accepts;
    bool alwaysValidate = false;
    // Code writes the edited cell between the user's input and the way out:
    // its text is what the edit starts from then, as if it had opened on it,
    // and so what Esc and every way out without another input keep. Played
    // by the table of every kind and way; the drawn acts leave it off.
    bool codeWrites = false;
};

QString DescribeEnding(const EndingAct& act);
EndingAct DrawEnding(ByteSource& source);
// How the table plays AlwaysValidate: by turns over the ways out, or every
// way out with it off and on.
enum class EndSettings { ByTurns, OffAndOn };
// Every kind but the button, every way out of its editor, the validator
// accepting or replacing, AlwaysValidate as Settings says: code writes the
// cell after the user's input. The faults, one a line; empty when every
// rule held.
QStringList PlayEndingsAfterACodeWrite(Driver& driver, EndSettings Settings);

// Plays ending acts on a grid in a window; the grid's editor-kind query,
// validator and options are its own while an act runs.
class EndingPlayer {
public:
    EndingPlayer(TExStringGrid& grid, QWidget& window, TExGridUndoRedo& undo);
    ~EndingPlayer();
    // Empty when the grid kept every rule.
    QString Play(const EndingAct& act);

private:
    struct Private;
    Private* p;
};

} // namespace cellinput
