/*
 * Completes what is typed in a drop-down's edit from a list of entries, and sizes the columns and
 * height of its pop-up list. Rebuild copies the entries; after a keystroke, CompleteTypedText
 * passes the edit's text and caret to Change, then writes the resulting text and selection back.
 * Change remembers the letters typed and the tail it added, so each call depends on the one before
 * it, and KeyDown resets part of that memory. The sizing functions at the end keep no state.
 */
#include "grid/dropdown/base/LookupCompletion.h"

#include "grid/dropdown/base/ExCustomDropDown.h"
#include "grid/foundation/util/ExUtilCase.h"
#include "platform/grid/CustomGrid.h"

#include <algorithm>
#include <cmath>

namespace {

QString comparable(const QString& S, bool CaseSensitive) { return CaseSensitive ? S : S.toUpper(); }

// The first of Count entries that begins with S, unless one equals S exactly,
// letter case included: entries that differ only in case are two choices,
// and the one typed exactly is the one meant.
int lookupPrefixOf(int Count, const std::function<QString(int)>& EntryAt, const QString& S, bool CaseSensitive)
{
    // Every entry begins with an empty text, so without this test the first one would always
    // match.
    if (S.isEmpty())
        return -1;
    const QString key = comparable(S, CaseSensitive);
    int prefix = -1;
    // The loop runs on after the first prefix hit, because a later exact entry wins: among "Abc",
    // "AB" and "ab", typing "ab" gives index 2, not 0.
    for (int i = 0; i < Count; ++i) {
        const QString entry = EntryAt(i);
        if (entry == S)
            return i;
        if (prefix < 0 && comparable(entry, CaseSensitive).startsWith(key))
            prefix = i;
    }
    return prefix;
}

}  // namespace

int FindLookupPrefix(const TLookupCandidates& Candidates, const QString& S, bool CaseSensitive)
{
    if (!Candidates.Text)
        return -1;
    return lookupPrefixOf(Candidates.Count, Candidates.Text, S, CaseSensitive);
}

void TLookupCompletion::Rebuild(int LookupColumn, const TLookupCandidates& Candidates)
{
    // With nothing to read from, the entries of the last rebuild stay in place.
    if (LookupColumn < 0 || Candidates.Count == 0 || !Candidates.Text)
        return;
    Items.clear();
    Items.reserve(Candidates.Count);
    for (int i = 0; i < Candidates.Count; ++i)
        Items << Candidates.Text(i);
}

TLookupCompletion::TStep TLookupCompletion::Change(const QString& Current, int Caret, bool MatchCase, int Limit)
{
    TStep step;
    // Only the text before the caret counts as typed; the clamp keeps a caret outside the text
    // from breaking the cuts below.
    const int P = std::clamp(Caret, 0, int(Current.size()));
    const QString typed = Current.left(P);
    if (Items.isEmpty())
        return step;
    // The key-up of the last completion wrote the entry's own spelling over
    // the letters typed before: the user's letters are kept apart, so that
    // the entry equal to what was typed, letter case included, is found.
    const QString asTyped =
        P == typedAsTyped_.size() + 1 && typed.left(P - 1).compare(typedAsTyped_, Qt::CaseInsensitive) == 0
            ? typedAsTyped_ + typed.back()
            : typed;
    // With "ab" remembered and "ABc" now before the caret, the search uses "abc". If the text did
    // not grow by exactly one letter, it starts afresh from the window's spelling.
    typedAsTyped_ = asTyped;
    const int entries = std::min(int(Items.size()), Limit);
    const int i = lookupPrefixOf(entries, [this](int Index) { return Items[Index]; }, asTyped, MatchCase);
    if (i >= 0) {
        const QString& entry = Items[i];
        completedTail_ = entry.mid(P).left(255);
        step.Changed = true;
        step.Index = i;
        // The user's letters keep their spelling and only the rest comes from the entry. Typing
        // "ab" for "abcd" shows "abcd" with anchor 4 and caret 2, so the next letter replaces
        // "cd".
        step.Text = typed + completedTail_;
        step.SelAnchor = int(step.Text.size());
        step.SelCaret = P;
        ItemIdx = i;
        ItemSel = P;
        ItemChange = true;
        return step;
    }
    // Only the tail the last completion added goes; text typed after the
    // caret stays.
    if (!typed.isEmpty() && !completedTail_.isEmpty() && Current.mid(P) == completedTail_) {
        step.Changed = true;
        step.Text = typed;
        step.SelAnchor = int(typed.size());
        step.SelCaret = P;
    }
    completedTail_.clear();
    return step;
}

// Deleting and Escape switch completion work off, or the tail just removed would come straight
// back. Return leaves the mode as it is; any other key switches it on.
void TLookupCompletion::KeyDown(Word Key)
{
    if (Key == VK_BACK || Key == VK_ESCAPE || Key == VK_DELETE) {
        WorkMode = false;
        typedAsTyped_.clear();
    }
    else if (Key != VK_RETURN)
        WorkMode = true;
}

int TLookupCompletion::IndexOfText(const QString& S) const
{
    return platform::ItemEqualToText(int(Items.size()), [this](int i) { return Items[i]; }, S);
}

int CompleteTypedText(TExCustomDropDown& Edit, TLookupCompletion& Completion, bool MatchCase, int Limit)
{
    const TLookupCompletion::TStep step = Completion.Change(Edit.Text(), Edit.SelStart(), MatchCase, Limit);
    if (!step.Changed)
        return -1;
    // The text must go in before the selection, since writing it sets the caret anew.
    Edit.SetTextUnformatted(step.Text);
    SelectLookupText(Edit, step.SelAnchor, step.SelCaret);
    return step.Index;
}

void SelectLookupText(TExCustomDropDown& Edit, int Anchor, int Caret)
{
    Edit.setSelection(Anchor, Caret - Anchor);
    // Setting the mark to its own value changes nothing in it, but the sync inside SetModified
    // carries the new selection into the model.
    Edit.SetModified(Edit.IsModified());
}

std::vector<int> ScaleColumnWidths(const std::vector<int>& Widths, int Available, int Count)
{
    std::vector<int> result;
    if (Widths.empty())
        return result;
    // Starting at 1 keeps the division valid when all widths are zero.
    int total = 1;
    for (int w : Widths)
        total += w;
    const double ratio = double(Available) / double(total);
    double carry = 0.0;
    const int n = std::min(Count, int(Widths.size()));
    for (int c = 0; c < n; ++c) {
        const double exact = ratio * Widths[size_t(c)];
        // nearbyint rounds a half to the even neighbour.
        const int W = int(std::nearbyint(exact));
        // Collects what rounding loses. Three columns of exactly 10.4 come out as 10, 10 and 11,
        // as the carry reaches 1.2 at the third.
        carry += exact - W;
        if (carry > 1.0) {
            result.push_back(W + 1);
            carry -= 1.0;
        } else {
            result.push_back(W);
        }
    }
    return result;
}

int WholeRowsPopupHeight(int Height, int StripsHeight, int HeaderHeight, int RowHeight)
{
    // A row height of zero or less would break the division below. With Height 200, strips 20,
    // header 18 and rows of 22, 160 remain, seven rows fit, and the result is 194.
    const int row = std::max(1, RowHeight);
    const int B = Height - StripsHeight - HeaderHeight - 2;
    return StripsHeight + HeaderHeight + 2 + (B / row) * row;
}

void FitColumnsToPopup(TCustomGrid& List, const std::vector<int>& Widths, int FormWidth)
{
    List.SetScrollBars(ssVertical);
    if (Widths.empty())
        return;
    int available = FormWidth;
    // Not all scrollable rows are visible, so the columns get 17 less: a form 300 wide leaves 283
    // to share out.
    if (List.VisibleRowCount() < List.RowCount() - List.FixedRows())
        available -= 17;
    const std::vector<int> scaled = ScaleColumnWidths(Widths, available, List.ColCount());
    for (size_t c = 0; c < scaled.size(); ++c)
        List.SetColWidths(int(c), scaled[c]);
}
