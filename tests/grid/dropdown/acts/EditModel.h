#pragma once

// What the user did to one drop-down cell in one edit, kept as simply as
// possible and without any grid code: the text the cell held, what the
// control shows the user (its text, the highlighted item of its open list),
// and the user's choice. The edit writes the choice, else the cell keeps its
// text byte for byte; Esc writes nothing.

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

namespace dropdownacts {

enum class Family { Detail, MultiColumn, GridList, Colour, Image, Calculator, DateTime, Date, Memo, Plain };

class EditModel {
public:
    // Items: the captions of a list kind or of the colours; for the image
    // kind one entry per image (its index).
    EditModel(Family Kind, QStringList Items) : family_(Kind), items_(std::move(Items)) {}

    Family Kind() const { return family_; }
    // The grid list filled as rows of its own grid rather than as items.
    void SetGridRows(bool On) { gridRows_ = On; }
    bool Editing() const { return editing_; }
    bool Open() const { return open_; }
    bool HasChoice() const { return choice_.has_value(); }

    // The edit begins on a cell holding Text; Index is the item the kind
    // shows for it (colour and image kinds), First a character typed on the
    // grid that opened it.
    void Begin(const QString& Text, int Index, QChar First = QChar());
    void Drop();
    // The list closes keeping (F4, Alt+Down) or cancelling what it shows.
    void CloseKeeping();
    void CloseCancelling();
    void Down();
    void Up();
    // Up or Down on the closed picker of colours or images: the next or the
    // previous item (the first when none is shown) is picked.
    void Step(int By);
    // A character typed into the closed edit, or into the open list Ms
    // milliseconds after the key before it.
    void Type(QChar C);
    void TypeInList(QChar C, int Ms);
    void Pick(int Item);
    // A click of another button than the left one on Item of the open list.
    // Only the left button picks from a list, except where the kind's own
    // rule says otherwise: the item selector of the detail, colour and image
    // kinds takes the item under a press of the right or middle button; the
    // multi-column list takes the row it stands on (the highlighted one) at
    // the release of either over a row; the grid list takes nothing. The
    // thumb buttons (back, forward) press nothing anywhere.
    void OtherButtonClick(int Item, bool Thumb);
    // Whether such a click is one the model knows the outcome of: the
    // multi-column list must stand on a row.
    bool KnowsOtherButtonClick() const { return family_ != Family::MultiColumn || highlight_ >= 0; }
    // Enter: on an open list it picks the highlighted item; then the edit ends.
    // In the open memo it breaks the line at the caret instead, and the edit
    // goes on.
    void Enter();
    // The edit ends keeping the choice (Tab, a closed list's Up or Down, a
    // click on another cell, the focus leaving); an open list closes first,
    // keeping what it shows when ListKeeps, else cancelling.
    void Leave(bool ListKeeps = false);
    bool KeepsOnClickAway() const;
    bool HasNumber() const { return !number_.isEmpty(); }
    bool NumberHasPoint() const { return number_.contains(QLatin1Char('.')); }
    void Escape();
    // Code wrote Text into the cell while the editor is open: the edit goes
    // on from that text as if it had opened on it (Index as at an opening),
    // an open list staying open and standing on it. Every way out keeps it
    // unless the user changes the editor afterwards, and Esc or a cancelled
    // list puts it back, never the text from before.
    void CodeWrites(const QString& Text, int Index);
    // Where a wheel is turned while the edit is open.
    enum class WheelPlace { Editor, List, OtherCell };
    // A wheel event turning Vertical parts of a notch (120 a notch, positive
    // away from the user) over Place.
    void Wheel(WheelPlace Place, int Vertical);
    // The day shown by the calendar, moved by Days; Enter on it picks it.
    void MoveDay(int Days);
    // Up or Down on the picker's day field: the day steps within its month
    // (the in-cell date picker's wraps round it; the date-and-time one's stops).
    void StepDay(int Days);
    bool IsDate() const { return family_ == Family::Date || family_ == Family::DateTime; }

    // The grid's validator: none, or one that answers "R:" and the text it
    // is given. It is asked as an edit ends any way but Esc, with the text
    // the edit ended with, when that differs from the text the edit started
    // from, and every time under AlwaysValidate.
    enum class Validation { None, Replaces, ReplacesAlways };
    void SetValidation(Validation V) { validation_ = V; }
    // The text the edit ended with: the choice, else the text the cell held.
    QString Ended() const { return written_.value_or(original_); }
    // What the cell holds once the edit ended with Text: the validator's
    // answer to it where the validator was asked, else Text.
    QString Answer(const QString& Text) const;
    // What the ended edit leaves in the cell: the answer to the text it
    // ended with.
    QString Expected() const { return Answer(Ended()); }
    // Whether the ended edit wrote a choice (the "-ed" event fires once).
    bool Wrote() const { return written_.has_value(); }
    const QString& Original() const { return original_; }
    int Highlight() const { return highlight_; }
    int ItemCount() const { return int(items_.size()); }
    const QStringList& Items() const { return items_; }
    // The edit has a text the user types in.
    bool Typable() const;
    bool TypableInList() const { return family_ == Family::MultiColumn || family_ == Family::GridList; }
    bool IsList() const { return family_ == Family::Detail || family_ == Family::MultiColumn || family_ == Family::GridList; }

    // The date and time formats the date kinds write.
    static QString DateText(const QDateTime& Value, bool WithTime);
    static std::optional<QDateTime> ReadDate(const QString& Text);

private:
    int firstMatch(const QString& Prefix) const;
    void stepItem(int By);
    void showItem(int Item);
    void moveHighlight(int To);
    void choose(const QString& Value) { choice_ = Value; }
    void end(bool Keep);
    QString calculatorValue() const;
    // The memo's lines as one text, and the choice they make.
    QString memoText() const;
    void memoChoice();

    Family family_;
    QStringList items_;
    bool gridRows_ = false;
    QString original_;
    bool editing_ = false;
    bool open_ = false;
    QString text_;
    int index_ = -1;
    int beginIndex_ = -1;
    bool picked_ = false;
    int highlight_ = -1;
    QString dropText_;
    int dropIndex_ = -1;
    bool moved_ = false;
    // The parts of a notch turned so far over the editor in this edit, and
    // over the list since it opened.
    int editorWheel_ = 0;
    int listWheel_ = 0;
    // The typed part before the caret, as the user typed it, which the
    // completion continues.
    QString typed_;
    QString lookupEntry_;
    QString number_;
    QDateTime date_;
    QDate shownDay_;
    // The memo's lines, the line its caret stands at the start of, and the
    // lines it opened with.
    QStringList memoLines_;
    int memoCaret_ = 0;
    QStringList dropLines_;
    QString shownMemo_;
    std::optional<QString> choice_;
    std::optional<QString> written_;
    Validation validation_ = Validation::None;
    bool escaped_ = false;
};

}  // namespace dropdownacts
