#pragma once

// What the user did to one cell of the grid's combo editor in one edit, kept
// without any grid code: the text the cell held, the value the closed combo
// holds, the highlighted item of its open list and the text typed so far in
// a list's typed search. The edit writes a choice (a click on an item, Enter
// or Tab on an item the user highlighted by arrows, Home, End or typing, an
// arrow, Home, End, a wheel step or a typed search on the closed list, the
// text typed where the kind keeps typed text); opening and closing the list
// chooses nothing. Keys reach the cell in the order typed, however they
// arrive (paced, all in one turn of the program, the first one opening the
// editor).

#include "tests/grid/dropdown/acts/ActSource.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

namespace dropdownacts {

class ComboModel {
public:
    // Editable: the combo keeps typed text; else it only selects items.
    // MaxLength limits what is typed into an editable combo (0: no limit).
    // Lookup: the grid's own completion, which shows the item's own text;
    // without it the toolkit's completion keeps the letters as typed.
    ComboModel(bool Editable, QStringList Items, int MaxLength = 0, bool Lookup = false);

    void Begin(const QString& Text);
    // F4, Alt+Down, Alt+Up and the arrow button toggle the list.
    void Toggle();
    // A click outside the open list closes it.
    void CloseAway();
    // Up (-1) or Down (+1): on the open list the highlight moves; on a closed
    // list the item is chosen at once.
    void Arrow(int By);
    // A character typed Ms milliseconds after the key before it.
    void Type(QChar C, int Ms);
    // The user paused after an act: the next key comes past the keyboard
    // interval.
    void Pause() { paused_ = true; }
    void Backspace();
    // Backspace or Delete in a list's typed search.
    void TakeBack();
    // Home (-1) or End (+1) in a list: the first or last item, from any
    // place, no item included.
    void Ends(int By);
    // A wheel event over the closed list turning Vertical parts of a notch
    // (120): away from the user (positive) each whole notch takes the item
    // before, towards the user (negative) the item after; none past the ends.
    // Smaller turns add up over the edit until they make a notch. An event
    // without a vertical turn (sideways, a tilt, X buttons 6 and 7, a zero
    // delta, the begin or end of a touchpad's scroll) changes nothing; over
    // the open list no wheel event changes the highlight.
    void Wheel(int Vertical);
    // End in an editable combo: the caret goes to the end of the text.
    void End();
    // A click on an item of the open list is a choice that ends the edit, as
    // Enter there does.
    void Pick(int Item);
    void Enter();
    void Tab() { Enter(); }
    void Escape();
    // The edit ended from outside (a click on another cell).
    void Leave();
    // Code wrote Text into the edited cell: the edit goes on from it as if it
    // had opened on it, an open list highlighting its item; every way out
    // keeps it unless the user chooses after it, Esc included. An editable
    // combo shows it with the caret at its end.
    void CodeWrites(const QString& Text);

    bool Editable() const { return editable_; }
    bool Editing() const { return editing_; }
    bool Open() const { return open_; }
    int Highlight() const { return highlight_; }
    // The pointer came to rest on Item of the open list (for a click of a
    // button that picks nothing): the item under it is highlighted, as the
    // pointer's moves over the list do, and Enter takes it.
    void Hover(int Item);
    // Where the caret of an editable combo stands is known (right after an
    // opening, typing or End), so typing can be modelled.
    bool CaretKnown() const { return caretKnown_; }
    const QStringList& Items() const { return items_; }
    const QString& Original() const { return original_; }
    // The text an editable combo shows.
    const QString& Text() const { return text_; }
    QString Expected() const { return written_.value_or(original_); }

private:
    int itemEqual(const QString& Text) const;
    int itemBeginning(const QString& Typed) const;
    void typeInList(QChar C, int Ms);
    void showFound(int Found);
    void typeInEdit(QChar C);
    QString value() const;
    void choose(const QString& Value);
    void end(const QString& Value);

    bool editable_;
    QStringList items_;
    int maxLength_;
    bool lookup_;
    QString original_;
    bool editing_ = false;
    bool open_ = false;
    int highlight_ = -1;
    bool moved_ = false;
    std::optional<QString> chosen_;
    QString text_;
    int typedLength_ = 0;
    bool caretKnown_ = false;
    QString search_;
    bool paused_ = false;
    int wheelPart_ = 0;
    std::optional<QString> written_;
};

}  // namespace dropdownacts
