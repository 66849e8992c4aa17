#pragma once

// What the drop-downs with a lookup column (the multi-column and the grid
// drop-down) share: the lookup list the edit completes from, the first
// candidate that begins with a typed text, the typed completion of the edit,
// the scaling of column widths to the pop-up and the pop-up height in whole
// rows. The candidates are a source by index: item lines or grid cells.

#include <QtCore/QStringList>

#include "platform/ui/controls/InputTypes.h"

#include <functional>
#include <vector>

class TCustomGrid;
class TExCustomDropDown;

// The texts a lookup searches, in their order.
struct TLookupCandidates {
    int Count = 0;
    std::function<QString(int Index)> Text;
};

// The candidate equal to S, letter case included, else the first that begins
// with S, compared upper-cased unless CaseSensitive; -1 for none. An empty S
// matches nothing.
int FindLookupPrefix(const TLookupCandidates& Candidates, const QString& S, bool CaseSensitive);

// What a list's typed lookup answers for a key it refused: the text typed
// so far stays, for the keys that follow it.
constexpr int LookupKeyRefused = -2;

// The edit's typed completion over a lookup list.
class TLookupCompletion {
public:
    // Entry i is candidate i's lookup text as of the last rebuild.
    QStringList Items;
    // Armed for the next text change; Backspace, Escape and Delete disarm it.
    bool WorkMode = true;
    // A completion made by the last text change waits for the key-up, which
    // shows item ItemIdx and selects from ItemSel on.
    bool ItemChange = false;
    int ItemIdx = 0;
    int ItemSel = 0;

    // Refills the list from the candidates; keeps it while LookupColumn < 0
    // or there is no candidate.
    void Rebuild(int LookupColumn, const TLookupCandidates& Candidates);

    struct TStep {
        bool Changed = false;
        // The entry completed to, -1 when the text was only cut back.
        int Index = -1;
        QString Text;
        // The selection anchor and the caret.
        int SelAnchor = 0;
        int SelCaret = 0;
    };
    // The step of a text change with the caret at Caret: the entry that is
    // the typed part exactly, else the first that begins with it, completes it (its tail selected, at most 255
    // characters); with none, only the tail the last completion added goes.
    // Entries past Limit (items gone without a rebuild) complete nothing.
    TStep Change(const QString& Current, int Caret, bool MatchCase, int Limit);
    // The key-down's effect on WorkMode.
    void KeyDown(Word Key);
    // The entry equal to S in any case, or -1.
    int IndexOfText(const QString& S) const;

private:
    QString completedTail_;
    // The letters before the caret as the user typed them.
    QString typedAsTyped_;
};

// The edit's side of a text change: the completion's step on the edit's text
// and caret, written back with the completed tail selected. Returns the entry
// completed to, -1 when none.
int CompleteTypedText(TExCustomDropDown& Edit, TLookupCompletion& Completion, bool MatchCase, int Limit);
// Selects from Anchor to Caret; the typed-text model takes the window's
// selection over, so that its next write-back keeps it.
void SelectLookupText(TExCustomDropDown& Edit, int Anchor, int Caret);

// The widths of a column collection, each column's weight in the pop-up.
template <class Columns>
std::vector<int> ColumnWeights(const Columns& C)
{
    std::vector<int> widths;
    for (int c = 0; c < C.Count(); ++c)
        widths.push_back(C.GetItem(c)->Width);
    return widths;
}

// The column widths for a pop-up Available pixels wide: each definition's
// width scaled by Available / (1 + sum of widths), the rounding carried from
// column to column; for the first Count columns that have a definition.
std::vector<int> ScaleColumnWidths(const std::vector<int>& Widths, int Available, int Count);

// The pop-up height that shows whole rows below the header row: StripsHeight
// is the visible header and footer strips, 2 the header row's lines; a row
// height below 1 counts as 1.
int WholeRowsPopupHeight(int Height, int StripsHeight, int HeaderHeight, int RowHeight);

// Fits a pop-up list's columns to a pop-up FormWidth pixels wide: the
// vertical scroll bar only, and its 17 pixels left out while rows are hidden.
void FitColumnsToPopup(TCustomGrid& List, const std::vector<int>& Widths, int FormWidth);
