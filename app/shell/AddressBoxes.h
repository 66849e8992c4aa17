#pragma once

#include <QObject>

#include <vector>

class QChar;
class QEvent;
class TEdit;
class TObject;

// The byte boxes of dotted addresses (IP address, subnet mask, gateway, DNS
// server), as every window that asks for an address has them: one edit per
// byte, joined into chains in typing order (a row of four, or rows that
// follow one another).
//
// A box selects its whole text whenever the user enters it: by Tab or
// Shift+Tab, by a click (once the click is over, unless the user dragged a
// selection of his own; also a click into the box that already holds the
// focus) or by the dot typed in the box before it. So a dotted
// address typed over an old one replaces each byte instead of being appended
// to it.
//
// A box holds at most three characters (a byte's digits): typing on in a
// full box whose text is not selected goes on in the next box of its chain,
// with that box's text selected, as the dot moves there; in the last box, or
// a box of no chain, the character is dropped.
//
// A box never holds more than three characters, pasted or dropped text
// included, and never a dot. A paste is read as the same keys typed from the
// box it lands in: its first part joins the box's text, each dot moves on to
// the next box of its address ("1.2.3" pasted into the first box fills
// 1 | 2 | 3 and leaves the fourth); a whole address of four parts fills the
// four boxes of its address from any of them (the boxes of a chain go in
// fours: address, mask, gateway; a paste never spills into the next
// address). Blanks around a part and line breaks around the paste mean
// nothing. Every box a paste fills must then hold a byte (digits, at most
// 255): a part that is none, more parts than boxes left in the address, or
// any other character refuses the whole paste with a beep, and no box
// changes. A paste of one character is that key typed.
//
// The dot is never entered into a box. Typed in a box that has a next box in
// its chain, it moves the focus there when that box can take it; in the last
// box of a chain, or in a box of no chain, it does nothing more.
class TAddressBoxes {
public:
    // A chain of boxes in typing order; each box selects its text on entry.
    void Add_Chain(const std::vector<TEdit*>& chain);
    // A box of no chain: it selects its text on entry, its dot is dropped.
    void Add_Box(TEdit* box);

    // The key handler every box of the window calls with its typed character.
    // Returns true when the character was the dot, which is then dropped (set
    // to 0); a character typed into a full box goes on in the next box (and
    // is set to 0 here); every other character passes unchanged.
    bool Key_Press(TObject* Sender, QChar& Key) const;

    // Makes `box` select its whole text whenever the focus comes to it (by
    // Tab, by a click, or from code as the dot moves it).
    static void Select_Text_On_Entry(TEdit* box);

private:
    friend class BoxReader;
    static constexpr int Full_Box = 3;
    static constexpr int Address_Boxes = 4;
    // The four boxes of the address `box` belongs to, or none.
    std::vector<TEdit*> Address_Of(const TEdit* box) const;
    void Read_By_Rule(TEdit* box) const;
    void Type_On(TObject* Sender, QChar& Key) const;
    TEdit* Next_Box(const TObject* box) const;
    std::vector<std::vector<TEdit*>> chains_;
};
