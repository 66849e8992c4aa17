// The grid's side of the search bar: the panel's creation and placement, the
// SearchFooter settings copied into it, and the actions its edit box and
// buttons run. Finds and highlighting share one column rule: a SearchColumn
// inside 0..ColCount-1 keeps both to that column (highlighting at its real
// index), anything else gives both the whole grid.

#include "grid/engine/ExGridPrivate.h"
#include "grid/foundation/objects/ExObjCheckBox.h"
#include "grid/foundation/objects/ExObjGridButton.h"
#include "grid/services/find/ExGridFindScan.h"
#include "grid/services/find/ExGridSearchPanel.h"
#include "platform/ui/window/KeyActivation.h"

namespace {

// The buttons sit at top 5 and are 23 high, so they end at 28 and fit inside this height.
constexpr int SearchBarHeight = 32;

} // namespace

TSearchPanel* TExStringGrid::SearchPanel() const { return p->searchPanel; }

// The panel starts hidden and with no height, so it covers no rows until showSearchPanelWindow or
// ApplySearchFooterSettings opens it. It is a child of the viewport, not of the grid itself, which
// is why realigning is asked of the viewport.
void TExStringGrid::createSearchPanel()
{
    auto* panel = new TSearchPanel(this);
    panel->SetParent(viewport());
    panel->SetVisible(false);
    panel->SetHeight(0);
    panel->SetAlign(alBottom);
    panel->OnEditChange = [this](TObject* s) { HandleSearchEditChange(s); };
    panel->OnForwardClick = [this](TObject* s) { HandleSearchNext(s); };
    panel->OnBackwardClick = [this](TObject* s) { HandleSearchPrevious(s); };
    panel->OnExitClick = [this](TObject* s) { HandleSearchClose(s); };
    panel->OnHighlightClick = [this](TObject* s) { HandleSearchHighlight(s); };
    p->searchPanel = panel;
}

// The grid's window came to be: the bar shows as the settings say and lays
// out its controls.
void TExStringGrid::showSearchPanelWindow()
{
    TSearchPanel* panel = p->searchPanel;
    if (!panel)
        return;
    const bool visible = p->searchFooter->Visible();
    // Visibility and height are set before the realignment and before CoveredBottomChanged,
    // because CoveredBottomHeight is computed from both. ApplySearchFooterSettings has to come
    // after CreateWnd, which gives all three caption buttons their full height; the settings then
    // take it back from the hidden ones.
    panel->SetVisible(visible);
    panel->SetHeight(visible ? SearchBarHeight : 0);
    platform::RealignControls(viewport());
    CoveredBottomChanged();
    panel->CreateWnd();
    // settings written before the first showing were held back as a load
    ApplySearchFooterSettings();
}

// Grouping and size changes: the bar takes its place at the bottom again.
void TExStringGrid::relayoutSearchPanel()
{
    TSearchPanel* panel = p->searchPanel;
    if (!panel || !p->searchFooter->Visible() || !panel->Visible())
        return;
    // Going to 33 and back to 32 makes real size changes even though the bar ends at the height it
    // had; setting 32 on a bar already that high would change nothing.
    panel->SetHeight(SearchBarHeight + 1);
    panel->SetHeight(SearchBarHeight);
    panel->SetAlign(alBottom);
    panel->update();
}

// Zero stands for both a missing and a hidden panel, so callers need not test for either.
int TExStringGrid::SearchPanelHeight() const
{
    return p->searchPanel && p->searchPanel->Visible() ? p->searchPanel->Height() : 0;
}

// The rows may scroll on until the last one sits above the bar.
int TExStringGrid::CoveredBottomHeight() const { return SearchPanelHeight(); }

void TExStringGrid::FocusSearchEdit()
{
    if (p->searchPanel && p->searchPanel->Visible())
        p->searchPanel->EditControl()->SetFocus();
}

void TExStringGrid::repaintSearchPanel()
{
    // A height above zero also proves that the panel exists, so it is used without a test of its
    // own.
    if (p->searchFooter->Visible() && SearchPanelHeight() > 0)
        p->searchPanel->update();
}

// ---- settings ----------------------------------------------------------------------------------

namespace {

// Styles not named here leave the button as it was. Theme adaption comes last and overrides the
// style: with csClassic the button is first made raised, then flat again.
void applyButtonLook(TExGridButton* b, TControlStyle style, bool gridThemeAdapt)
{
    if (style == csFlat) {
        b->SetFlat(true);
    } else if ((style == csWinXP || style == csTheme) && !gridThemeAdapt) {
        b->SetAutoXPStyle(true);
        b->SetFlat(false);
    } else if (style == csClassic) {
        b->SetAutoXPStyle(false);
        b->SetFlat(false);
    }
    if (gridThemeAdapt) {
        b->SetAutoThemeAdapt(true);
        b->SetFlat(true);
    }
}

} // namespace

// Copies the settings into the panel, then gives the bar its room or takes it away. Nothing
// happens during a load or before the panel exists; showSearchPanelWindow calls this again later.
void TExStringGrid::ApplySearchFooterSettings()
{
    TSearchPanel* panel = p->searchPanel;
    if (IsLoading() || !panel)
        return;
    const TSearchFooter& sf = *p->searchFooter;
    // Has to run before SetVisible below: it compares the panel's old visibility with the new
    // setting to notice that the bar is closing with its highlight on. The marks are cleared in
    // the whole grid, not just in SearchColumn.
    if ((panel->HiliteButton()->Down() && panel->Visible() && !sf.Visible()) || sf.AlwaysHighLight())
        UnHilightInGrid(false);
    panel->SetColor(sf.Color());
    panel->SetColorTo(sf.ColorTo());
    panel->SetVisible(sf.Visible());
    panel->SetFindNextCaption(sf.FindNextCaption());
    panel->SetFindPrevCaption(sf.FindPrevCaption());
    panel->SetHighLightCaption(sf.HighLightCaption());
    panel->SetMatchCaseCaption(sf.MatchCaseCaption());
    panel->SetHintClose(sf.HintClose());
    panel->SetHintFindNext(sf.HintFindNext());
    panel->SetHintFindPrev(sf.HintFindPrev());
    panel->SetHintHighlight(sf.HintHighlight());
    panel->Font().Assign(*sf.Font());
    for (TExGridButton* b : {panel->ForwardButton(), panel->BackwardButton(), panel->HiliteButton()})
        applyButtonLook(b, p->controlLook->ControlStyle(), AutoThemeAdapt());
    panel->HiliteButton()->SetVisible(sf.ShowHighLight());
    panel->ExitButton()->SetVisible(sf.ShowClose());
    panel->MatchCase()->SetVisible(sf.ShowMatchCase());
    panel->MatchCase()->SetTransparent(true);
    panel->BackwardButton()->SetVisible(sf.ShowFindPrev());
    panel->ForwardButton()->SetVisible(sf.ShowFindNext());
    // The highlight button starts at 330 and is 90 wide, so 425 leaves a gap of 5 after it;
    // without that button the check box takes its place at 330.
    panel->MatchCase()->SetLeft(sf.ShowHighLight() ? 425 : 330);
    // A height of zero marks a button as switched off: the panel's placeChildren keeps a zero
    // height when it lays out again and gives 23 to the rest.
    panel->ForwardButton()->SetHeight(sf.ShowFindNext() ? 23 : 0);
    panel->BackwardButton()->SetHeight(sf.ShowFindPrev() ? 23 : 0);
    panel->HiliteButton()->SetHeight(sf.ShowHighLight() ? 23 : 0);
    panel->MatchCase()->SetHeight(sf.ShowMatchCase() ? 18 : 0);
    if (sf.Visible()) {
        panel->SetHeight(SearchBarHeight);
        // In a grid 400 high the bar's top is 368. The height is already set, so the calls below
        // work with the bar's new size.
        panel->SetTop(Height() - SearchBarHeight);
        platform::RealignControls(viewport());
        CoveredBottomChanged();
        KeepRowAboveSearchFooter();
    } else {
        panel->SetHeight(0);
        CoveredBottomChanged();
    }
}

// ---- actions -----------------------------------------------------------------------------------

bool TExStringGrid::HandleDialogChar(QChar Key)
{
    TSearchPanel* panel = p->searchPanel;
    if (!panel || !p->searchFooter->Visible())
        return false;
    // The order matters when captions share an accelerator: forward is tried first, then backward,
    // then highlight.
    const std::pair<TExGridButton*, void (TExStringGrid::*)(TObject*)> actions[] = {
        {panel->ForwardButton(), &TExStringGrid::HandleSearchNext},
        {panel->BackwardButton(), &TExStringGrid::HandleSearchPrevious},
        {panel->HiliteButton(), &TExStringGrid::HandleSearchHighlight}};
    for (const auto& [button, action] : actions) {
        // A hidden or disabled button does not use up the key: the loop goes on, and a later
        // button with the same letter may take it. The result is true just when an action ran.
        if (platform::IsAccel(Key, button->Caption()) && button->Visible() && button->Enabled()) {
            (this->*action)(button);
            return true;
        }
    }
    return false;
}

// The options of the bar's finds; the fixed cells and hidden rows only for
// find-as-you-type, left to right never backwards.
TFindParams TExStringGrid::searchBarParams(bool Typing, bool Backward)
{
    // Besides building the options this writes p->findCol when SearchColumn is inside the grid, so
    // a call has an effect beyond its result. The panel must exist.
    const TSearchFooter& sf = *p->searchFooter;
    TSearchPanel& panel = *p->searchPanel;
    TFindParams o{fnAutoGoto};
    if (Backward)
        o.Include(fnBackward);
    if (panel.HiliteButton()->Down())
        o.Include(fnIgnoreHTMLTags);
    if (panel.MatchCase()->Checked())
        o.Include(fnMatchCase);
    if (sf.SearchActiveColumnOnly())
        o.Include(fnFindInCurrentCol);
    if (sf.SearchMatchStart())
        o.Include(fnMatchStart);
    if (Typing && sf.SearchFixedCells())
        o.Include(fnIncludeFixed);
    if (Typing && sf.SearchHiddenRows())
        o.Include(fnIncludeHiddenRows);
    if (!Backward && sf.SearchDirection() == sdLeftRight)
        o.Include(fnDirectionLeftRight);
    // If SearchActiveColumnOnly is on too, both column options go in; TFindScan assigns the preset
    // column last, so SearchColumn wins.
    const int column = sf.SearchColumn();
    if (column >= 0 && column < ColCount()) {
        p->findCol = column;
        o.Include(fnFindInPresetCol);
    }
    return o;
}

// Chooses its scope by the same test as searchBarHilight, so while SearchColumn stays the same it
// clears what that one marked. With five columns, 2 means one column, while 5 or -1 means the
// whole grid.
void TExStringGrid::searchBarUnHilight()
{
    const int column = p->searchFooter->SearchColumn();
    if (column >= 0 && column < ColCount())
        UnHilightInCol(false, RealColIndex(column));
    else
        UnHilightInGrid(false);
}

void TExStringGrid::searchBarHilight(const QString& Text)
{
    const int column = p->searchFooter->SearchColumn();
    // Read from the check box at each call, as searchBarParams does, so marks and finds agree on
    // case.
    const bool matchCase = p->searchPanel->MatchCase()->Checked();
    if (column >= 0 && column < ColCount())
        HilightInCol(false, matchCase, RealColIndex(column), Text);
    else
        HilightInGrid(false, matchCase, Text);
}

void TExStringGrid::setSearchEditColor(TColor Color)
{
    TRetEdit* edit = p->searchPanel->EditControl();
    edit->SetColor(Color);
    // The width goes out by one and back, say 110, 111, 110, so the box gets size changes after
    // its new colour without ending up wider.
    edit->SetWidth(edit->Width() + 1);
    edit->SetWidth(edit->Width() - 1);
}

void TExStringGrid::HandleSearchEditChange(TObject*)
{
    // Find-as-you-type. The event handler can clear defaultSearch to take over the search; with
    // AutoSearch off, typing does not search and searchBarStep does the work.
    const QString text = p->searchPanel->EditControl()->Text();
    bool defaultSearch = true;
    if (OnSearchEditChange)
        OnSearchEditChange(this, text, defaultSearch);
    const TSearchFooter& sf = *p->searchFooter;
    if (!defaultSearch || !sf.AutoSearch())
        return;
    p->findParams = searchBarParams(true, false);
    const bool down = p->searchPanel->HiliteButton()->Down();
    // The marks belong to the text before this edit, so they go before the new search; a miss then
    // leaves none behind.
    if (down || sf.AlwaysHighLight())
        searchBarUnHilight();
    // Empty text is no miss: the colour returns to normal, no action event fires and searchCell
    // keeps its value.
    if (text.isEmpty()) {
        setSearchEditColor(clWindow);
        if (down)
            searchBarUnHilight();
        return;
    }
    // Each edit searches from the first cell again, not from the last hit, since a longer or
    // changed text may match earlier.
    p->searchCell = Find(TPoint{-1, -1}, text, p->findParams);
    const TPoint hit = p->searchCell;
    // Fires for a miss as well, with -1 for both column and row.
    FireSearchFooterAction(text, hit.X, hit.Y, saFindFirst);
    if (isFindMiss(hit)) {
        setSearchEditColor(clRed);
        return;
    }
    setSearchEditColor(clWindow);
    // When hidden rows were searched, the hit's row index counts them too, so it is turned into a
    // display index before scrolling.
    const int row = p->findParams.Contains(fnIncludeHiddenRows) ? DisplRowIndex(hit.Y) : hit.Y;
    ScrollInView(hit.X, row);
    if (down || sf.AlwaysHighLight())
        searchBarHilight(text);
}

void TExStringGrid::searchBarStep(bool Backward)
{
    TSearchFooter& sf = *p->searchFooter;
    const QString text = p->searchPanel->EditControl()->Text();
    // Typing did not search here, so a changed text has to restart from (-1, -1); otherwise the
    // step would go on from the hit of the old text.
    if (!sf.AutoSearch()) {
        if (sf.LastSearch() != text)
            p->searchCell = {-1, -1};
        sf.SetLastSearch(text);
    }
    p->findParams = searchBarParams(false, Backward);
    // The last hit is the start of the next search. A miss stores (-1, -1), so the following step
    // begins at the end of the grid it would start from afresh.
    p->searchCell = Find(p->searchCell, text, p->findParams);
    const TPoint hit = p->searchCell;
    const auto adjust = [this] {
        // Scrolls two rows on when the current row is among the last visible ones. With TopRow 1,
        // ten visible rows and no floating footer the limit is 9, so row 10 moves TopRow to 3 if
        // enough rows remain; a visible footer lowers the limit to 8.
        const int f = p->floatingFooter->Visible() ? 1 : 0;
        if (Row() > TopRow() + VisibleRowCount() - 2 - f && VisibleRowCount() + FixedRows() + f < RowCount() &&
            TopRow() + 2 <= RowCount() - 1)
            SetTopRow(TopRow() + 2);
    };
    // Forward, the hit is scrolled in first and adjust may add room below it; backward, adjust
    // goes first so that the scroll to the hit has the last word.
    if (!Backward && !isFindMiss(hit))
        ScrollInView(hit.X, hit.Y);
    adjust();
    if (Backward && !isFindMiss(hit))
        ScrollInView(hit.X, hit.Y);
    FireSearchFooterAction(text, hit.X, hit.Y, Backward ? saFindPrevious : saFindNext);
    p->searchPanel->update();
}

void TExStringGrid::HandleSearchNext(TObject*) { searchBarStep(false); }

void TExStringGrid::HandleSearchPrevious(TObject*) { searchBarStep(true); }

void TExStringGrid::HandleSearchClose(TObject*)
{
    // The handler runs while the setting still says visible. Closing goes through the setting, not
    // straight to the panel.
    if (OnSearchFooterClose)
        OnSearchFooterClose(this);
    p->searchFooter->SetVisible(false);
}

void TExStringGrid::HandleSearchHighlight(TObject*)
{
    // The button is of the check style, so its state tells whether marks are wanted; no search is
    // run and searchCell stays as it is.
    if (p->searchPanel->HiliteButton()->Down())
        searchBarHilight(p->searchPanel->EditControl()->Text());
    else
        searchBarUnHilight();
}
