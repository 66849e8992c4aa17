#pragma once

// The cell input model: text entered into a cell by every route a person (or
// an input method, or another window) has, checked against what the cell's
// kind lets through. One act opens a cell of some editor kind, brings a text
// in by one route under one kind of validation and ends the edit with Enter;
// the cell must then hold what the model computes from the text alone, the
// same for every route of a family (typed: keys, the opening key, one key
// bringing several characters, an input method; pasted: Ctrl+V, Shift+Insert,
// the context menu, a drop). Between them come acts of how an edit ends, for
// every editor kind and every way out (CellEndingActs.h).
//
// The driver takes its choices from a byte source: a seeded generator in the
// tests, the fuzzer's input in the fuzz target `cell_input`. It uses no test
// framework: a broken expectation is returned as a message with the act list.

#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace cellinput {

enum class Kind {
    Normal, Numeric, PositiveNumeric, Float, PositiveFloat, Capital, UpperCase, LowerCase, MixedCase, Password,
    ValidChars, EditBtn, NumericEditBtn, FloatEditBtn, ComboList, ComboEdit, SpinEdit, FloatSpinEdit, UnitEditBtn,
    NumericUnitEditBtn, FloatUnitEditBtn,
    // dates and times, and the multi-line inplace edit
    DateSpinEdit, TimeSpinEdit, DateEdit, DateEditUpDown, TimeEdit, DateTimeEdit, MultiLine, Count
};
// Untouched: opened and closed as it was; StepUp and StepDown: one Up or Down
// key in the editor;
// LineFeedOnEnter and CtrlEnter: the act's text holds "\n" where the key that
// breaks the line is pressed; SelectAllTyping: Ctrl+A, then the text typed.
enum class Route {
    Typing, StartKey, OneKeyEvent, InputMethod, CtrlV, ShiftInsert, ContextMenu, Drop,
    Untouched, StepUp, StepDown, LineFeedOnEnter, CtrlEnter, SelectAllTyping,
    // a step down and a step up in one edit
    StepDownUp,
    // a notch of the wheel turned away from the user (up) or towards (down)
    // over the picker
    WheelUp, WheelDown, Count
};
// The user's locale: its number separators, date order, year digits and clock.
// The named ones come first; every locale the toolkit knows follows them
// (LocaleCount()), so that an act draws from all of them.
enum class Locale : int { EnUS, DeDE, ItIT, EnGB, EnAU, Named };
int LocaleCount();
// Where the edited text lives: a plain cell, or the base of a range of two
// columns edited from its covered cell (the base column hidden, or the
// current cell put on the covered cell by code).
enum class Place { Plain, HiddenBase, CoveredByCode, Count };
// How the edit is left: Enter, Down, a click on the cell below, Tab to the
// next cell, or Esc, which gives the cell back its text.
enum class Leave { Enter, Down, Click, Tab, Esc, Count };
enum class Validator { None, Accepts, Refuses, RefusesWithMessage, Replaces, Count };

struct Act {
    Kind kind = Kind::Normal;
    Route route = Route::Typing;
    Validator validator = Validator::None;
    int limit = 0;       // MaxEditLength; 0 none
    QString before;      // the cell's text when the act starts
    QString text;        // what is entered
    Locale locale = Locale::EnUS;
    Place place = Place::Plain;
    Leave leave = Leave::Enter;
    // The date picker's range (MinDate, MaxDate) set by code before the
    // edit opens; null dates: none.
    QDate low = {}, high = {};
};

QString Describe(const Act& act);

// Where the choices come from: Pick(n) gives 0..n-1; Empty() ends the play.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual bool Empty() const = 0;
    virtual int Pick(int n) = 0;
};

class SeededSource : public ByteSource {
public:
    SeededSource(uint32_t seed, int picks);
    bool Empty() const override { return left_ <= 0; }
    int Pick(int n) override;

private:
    uint64_t state_;
    int left_;
};

// A pick among up to 256 choices reads one byte, among more as many bytes as
// reach every choice (the first the lowest); the input's end gives 0.
class BytesSource : public ByteSource {
public:
    BytesSource(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool Empty() const override { return pos_ >= size_; }
    int Pick(int n) override;

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

// The model's verdict for an act: the text the cell holds after Enter, and
// whether the editor stays open on a refusal.
struct Expected {
    QString stored;
    bool refused = false;
    // Dates and times are judged by what the cell's text reads as in the
    // locale: one of these moments (empty: the text itself is compared).
    QList<QDateTime> moments;
    // Or the cell keeps its text untouched and the edit ends (a step that
    // could not move the value).
    bool mayKeep = false;
};
Expected Expect(const Act& act);

struct EndingAct;

// The grid, its window and the act's events; one per run.
class Driver {
public:
    Driver();
    ~Driver();
    // Plays one act; an empty answer when the cell holds what the model says.
    QString Play(const Act& act);
    // Plays one act of how an edit ends (CellEndingActs.h).
    QString PlayEnding(const EndingAct& act);
    // Acts drawn from the source until it runs out; the first broken
    // expectation ends the play with the acts so far.
    QString PlayActs(ByteSource& source);
    Act DrawAct(ByteSource& source) const;
    // The text the act's cell held once the last act was left (a plain
    // place), before the model's Undo of it.
    QString HeldText() const;

private:
    struct Private;
    std::unique_ptr<Private> p;
};

} // namespace cellinput
