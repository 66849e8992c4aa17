#pragma once

// TCustomExGridDropDown: a drop-down whose pop-up is a full string grid
// (griddropdown::TExColGrid). The grid sorts on a header click, shows a
// search footer, sizes and moves columns and rows when allowed and edits cells
// with GridEditable; nearly every grid event reaches the application as an
// OnGrid... event of the drop-down. The edit shows one column of the chosen
// entry, LookupColumn; typing in the edit completes from the lookup list, and
// typing in the open grid jumps to the first matching row (lmLookup) or
// narrows the rows with the grid's incremental filter (lmNarrowDown).
//
// Item mode (UseItems): the entries are Items, written into the grid at
// every opening; each row keeps its item's index as an integer tag in the cell
// object of column 0 (-1 in the header row), which a sort carries along, so
// ItemOfRow / RowOfItem link rows and items. Grid mode: the application fills
// GetPopupGrid itself and ItemIndex counts its data rows from 0.
//
// The lookup list changes only through EndUpdate, so code that changes Items
// calls BeginUpdate and EndUpdate.

#include "grid/dropdown/base/ExCustomDropDown.h"
#include "grid/engine/ExGrid.h"

#include <QtCore/QStringList>

#include <memory>
#include <vector>

class TCustomExGridDropDown;
class TBands;
class TMouseActions;
class TNavigation;
class TSearchFooter;
struct TLookupCandidates;

enum TDropDownStyle { dsDropDown, dsDropDownList };
enum TGridSorting { gsNone, gsSingleColumn, gsMultiColumn };
enum TLookupMethod { lmLookup, lmNarrowDown, lmNone };

namespace griddropdown {

enum TColumnType { ctText, ctImage };

class TDropDownColumn {
public:
    TDropDownColumn();
    ~TDropDownColumn();
    TDropDownColumn(const TDropDownColumn&) = delete;
    TDropDownColumn& operator=(const TDropDownColumn&) = delete;

    bool Wordwrap = false;
    // Also the column's weight when the columns are scaled to the pop-up.
    int Width = 80;
    // The column takes the width of its widest text at every opening.
    bool AutoSize = false;
    QString Header;
    TAlignment Alignment = taLeftJustify;
    TColor Color = clWhite;
    TColumnType ColumnType = ctText;
    bool Ellipsis = false;
    // Measures the column's texts for the automatic sizes; written by copy.
    TFont* Font() const { return font_.get(); }
    void SetFont(const TFont* Value);
    void Assign(const TDropDownColumn& Source);

private:
    std::unique_ptr<TFont> font_;
};

class TDropDownColumns {
public:
    explicit TDropDownColumns(QObject* AOwner = nullptr) : owner_(AOwner) {}
    QObject* GetOwner() const { return owner_; }
    int Count() const { return int(items_.size()); }
    TDropDownColumn* Add();
    TDropDownColumn* Insert(int Index);
    void Clear() { items_.clear(); }
    void Delete(int Index) { items_.erase(items_.begin() + Index); }
    TDropDownColumn* GetItem(int Index) const { return items_.at(size_t(Index)).get(); }
    void SetItem(int Index, const TDropDownColumn& Value) { GetItem(Index)->Assign(Value); }
    void Assign(const TDropDownColumns& Source);

private:
    QObject* owner_;
    std::vector<std::unique_ptr<TDropDownColumn>> items_;
};

class TDropDownItem {
public:
    virtual ~TDropDownItem() = default;
    // The item's image in the grid's Images for ctImage columns; -1 for none.
    int ImageIndex = -1;
    // Line i is the text in column i; missing lines read as empty.
    QStringList Text;
    virtual void Assign(const TDropDownItem& Source);
};

class TDropDownItems {
public:
    explicit TDropDownItems(QObject* AOwner = nullptr) : owner_(AOwner) {}
    virtual ~TDropDownItems() = default;
    QObject* GetOwner() const { return owner_; }
    int Count() const { return int(items_.size()); }
    TDropDownItem* Add();
    TDropDownItem* Insert(int Index);
    void Clear() { items_.clear(); }
    void Delete(int Index) { items_.erase(items_.begin() + Index); }
    TDropDownItem* GetItem(int Index) const { return items_.at(size_t(Index)).get(); }
    void SetItem(int Index, const TDropDownItem& Value) { GetItem(Index)->Assign(Value); }
    void Assign(const TDropDownItems& Source);
    // Line Column of item Index, empty when the item has no such line.
    QString Line(int Index, int Column) const;

protected:
    // The class of new items; a descendant makes richer ones.
    virtual std::unique_ptr<TDropDownItem> CreateItem() const;

private:
    QObject* owner_;
    std::vector<std::unique_ptr<TDropDownItem>> items_;
};

// The pop-up grid. Its own look fields are stored only: it paints in the look
// the drop-down gives it (SetComponentStyle at every opening).
class TExColGrid : public TExStringGrid {
public:
    explicit TExColGrid(QWidget* AOwner = nullptr);
    ~TExColGrid() override;

    TCustomExGridDropDown* ExDropDown() const;
    void SetDropDown(TCustomExGridDropDown* D);
    TDropDownColumns* Columns() const;
    void SetColumns(const TDropDownColumns* Value);
    TFont* HeaderFont() const;
    void SetHeaderFont(const TFont* Value);
    TColor HeaderColor = clWhite;
    TColor HeaderColorTo = clGray;
    TColor LineColor = clGray;
    TColor FixedLineColor = clBlack;
    int HeaderHeight = 25;
    TImageList* Images = nullptr;
    int GridLineWidth() const;
    void SetGridLineWidth(int Value);
    TNotifyEvent OnSelect;

    // Copies the drop-down's columns, looks, sizes and options; sizes columns
    // and rows. Nothing for nullptr.
    void LoadFromDropDown(TCustomExGridDropDown* D);
    // Headers and items into the cells, each data row tagged with its item.
    void LoadItems();
    // All columns, the border and, unless every row shows, the scroll bar.
    int RequiredWidth() const;
    void AutoSizeColumn(int Index);
    // The pop-up's own sizing; the string grid's overloads stay callable.
    using TExStringGrid::AutoSizeColumns;
    using TExStringGrid::AutoSizeRows;
    void AutoSizeColumns();
    void AutoSizeRows();
    virtual void FireSelect();
    // An image list that goes away is forgotten.
    void Notification(const void* Removed);

    // A key or mouse press (or Enter in the edit) confirmed the current row
    // as the choice; the wheel and a confirmed closing clear it.
    bool ConfirmSelection() const;
    void SetConfirmSelection(bool Value);
    // Up only while the wheel moves the row.
    bool MouseWheelSelection() const;

    void FireEndBlockFocus() override;
    // The arrows and Tab are the grid's: Tab does nothing here.
    int HandleWmGetDlgCode() override;
    // Enter in the cell editor ends the edit (see the drop-down's GridEditable).
    void InplaceEditKeyDown(Word& Key, TShiftState Shift) override;

protected:
    void WMKeyDown(Word& Key, TShiftState Shift) override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void KeyPress(QChar& Key) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    bool DoMouseWheelDown(TShiftState Shift, const TPoint& MousePos) override;
    bool DoMouseWheelUp(TShiftState Shift, const TPoint& MousePos) override;
    void wheelEvent(QWheelEvent* e) override;
    bool focusNextPrevChild(bool next) override;

private:
    bool onPopupForm() const;
    struct Data;
    std::unique_ptr<Data> d;
};

}  // namespace griddropdown

class TCustomExGridDropDown : public TExCustomDropDown {
public:
    explicit TCustomExGridDropDown(QWidget* AOwner = nullptr);
    ~TCustomExGridDropDown() override;

    // nullptr before the pop-up form exists.
    griddropdown::TExColGrid* GetPopupGrid() const;
    void BeginUpdate() {}
    // Rebuilds the lookup list from the items.
    void EndUpdate();

    int ItemIndex() const;
    // Item mode: a value at or above the item count is ignored. Grid mode:
    // 0 ... RowCount - FixedRows - 1 of the grid, or -1.
    void SetItemIndex(int Value);
    // The items (item mode) or the grid's data rows.
    int RowCount() const;
    // The grid row's item (its column-0 tag); the row itself without a grid
    // or past the rows.
    int ItemOfRow(int ARow) const;
    // The first data row tagged with item I; ItemIndex when none is.
    int RowOfItem(int I) const;
    // The candidate of the lookup column that is S in the same letters, else
    // the first that begins with S: Row is the item (item mode) or the grid
    // row (grid mode).
    bool FindLookupMatch(const QString& S, QString& FullText, int& Row) const;
    QStringList LookupItems() const;

    void SelectFirst();
    void SelectLast();
    void SelectNext();
    void SelectPrevious();
    void SelectNextPage();
    void SelectPreviousPage();
    // The item chosen now (code set it while the list may be open) is the one
    // the open list stands on, as if it had opened on it, and the one a
    // cancelled close goes back to.
    void TakeItemAsOpened();

    griddropdown::TDropDownItems* Items() const;
    void SetItems(const griddropdown::TDropDownItems* Value);
    griddropdown::TDropDownColumns* Columns() const;
    void SetColumns(const griddropdown::TDropDownColumns* Value);
    TFont* HeaderFont() const;
    void SetHeaderFont(const TFont* Value);
    TSearchFooter* SearchFooter() const;
    void SetSearchFooter(const TSearchFooter* Value);
    TNavigation* Navigation() const;
    void SetNavigation(const TNavigation* Value);
    TMouseActions* MouseActions() const;
    void SetMouseActions(const TMouseActions* Value);
    TBands* Bands() const;
    void SetBands(const TBands* Value);
    TImageList* GridImages() const;
    void SetGridImages(TImageList* Value);
    TDropDownStyle Style() const;
    // dsDropDownList switches the typed text off.
    void SetStyle(TDropDownStyle Value);
    bool UseItems() const;
    void SetUseItems(bool Value);

    bool CaseSensitive = false;
    bool ColumnSizing = false;
    bool ColumnMoving = false;
    // A negative column switches the completion and the lookup keys off.
    int LookupColumn = 0;
    TLookupMethod LookupMethod = lmLookup;
    TColor HeaderColorTo = clGray;
    TColor HeaderColor = clWhite;
    TColor LineColor = 0xF1EDEB;
    int HeaderHeight = 25;
    TColor FixedLineColor = 0xD1BBA4;
    bool RowSelect = true;
    // The typed completion compares with case.
    bool MatchCase = false;
    bool DropDownAutoWidth = true;
    bool ColumnSizeWithDropDown = true;
    TColor SelectionTextColor = clBlack;
    // Values below 1 count as 1.
    int DropDownRowHeight = 22;
    bool HoverRow = false;
    TColor HoverRowColor = clInfoBk;
    TColor HoverRowColorTo = clNone;
    TGridSorting Sorting = gsNone;
    // Choosing a row then does not close the pop-up.
    bool GridEditable = false;
    bool RowMoving = false;
    bool RowSizing = false;
    // A character typed in the edit opens the pop-up.
    bool AutoShowDropDown = false;
    bool AutoSizeColumns = true;

    // ---- events --------------------------------------------------------------------
    TNotifyEvent OnSelect;
    decltype(TExStringGrid::OnAnchorClick) OnGridAnchorClick;
    decltype(TExStringGrid::OnAnchorEnter) OnGridAnchorEnter;
    decltype(TExStringGrid::OnAnchorExit) OnGridAnchorExit;
    decltype(TExStringGrid::OnAnchorHint) OnGridAnchorHint;
    decltype(TExStringGrid::OnButtonClick) OnGridButtonClick;
    decltype(TExStringGrid::OnCanSort) OnGridCanSort;
    decltype(TExStringGrid::OnClickSort) OnGridClickSort;
    decltype(TExStringGrid::OnCustomCompare) OnGridCustomCompare;
    decltype(TExStringGrid::OnRawCompare) OnGridRawCompare;
    decltype(TExStringGrid::OnColumnSize) OnGridColumnSize;
    decltype(TExStringGrid::OnColumnSizing) OnGridColumnSizing;
    decltype(TExStringGrid::OnEndColumnSize) OnGridEndColumnSize;
    decltype(TExStringGrid::OnRowSize) OnGridRowSize;
    decltype(TExStringGrid::OnRowSizing) OnGridRowSizing;
    decltype(TExStringGrid::OnEndRowSize) OnGridEndRowSize;
    decltype(TExStringGrid::OnRowMove) OnGridRowMove;
    decltype(TExStringGrid::OnRowMoving) OnGridRowMoving;
    decltype(TExStringGrid::OnRowMoved) OnGridRowMoved;
    decltype(TExStringGrid::OnColumnMove) OnGridColumnMove;
    decltype(TExStringGrid::OnColumnMoving) OnGridColumnMoving;
    decltype(TExStringGrid::OnColumnMoved) OnGridColumnMoved;
    decltype(TExStringGrid::OnCustomCellDraw) OnGridCustomCellDraw;
    decltype(TExStringGrid::OnCustomCellBkgDraw) OnGridCustomCellBkgDraw;
    decltype(TExStringGrid::OnCellBalloon) OnGridCellBalloon;
    decltype(TExStringGrid::OnGetAlignment) OnGridGetAlignment;
    decltype(TExStringGrid::OnGetCellColor) OnGridGetCellColor;
    decltype(TExStringGrid::OnGetCellGradient) OnGridGetCellGradient;
    decltype(TExStringGrid::OnGetFloatFormat) OnGridGetFloatFormat;
    decltype(TExStringGrid::OnGetEditorType) OnGridGetEditorType;
    decltype(TExStringGrid::OnGetEditorProp) OnGridGetEditorProp;
    decltype(TExStringGrid::OnCanEditCell) OnGridCanEditCell;
    decltype(TExStringGrid::OnEllipsClick) OnGridEllipsClick;
    decltype(TExStringGrid::OnGetDisplText) OnGridGetDiplText;
    decltype(TExStringGrid::OnGetFormat) OnGridGetFormat;
    decltype(TExStringGrid::OnGridHint) OnGridHint;
    decltype(TExStringGrid::OnMouseMove) OnGridMouseMove;
    decltype(TExStringGrid::OnMouseDown) OnGridMouseDown;
    decltype(TExStringGrid::OnMouseUp) OnGridMouseUp;
    decltype(TExStringGrid::OnKeyDown) OnGridKeyDown;
    decltype(TExStringGrid::OnKeyUp) OnGridKeyUp;
    decltype(TExStringGrid::OnKeyPress) OnGridKeyPress;
    decltype(TExStringGrid::OnRightClickCell) OnGridRightClickCell;
    decltype(TExStringGrid::OnScrollHint) OnGridScrollHint;
    decltype(TExStringGrid::OnTopLeftChanged) OnGridTopLeftChanged;
    decltype(TExStringGrid::OnSearchEditChange) OnGridSearchEditChange;
    decltype(TExStringGrid::OnSpinClick) OnGridSpinClick;
    decltype(TExStringGrid::OnAutoAddRow) OnGridAutoAddRow;
    decltype(TExStringGrid::OnAutoInsertRow) OnGridInsertRow;
    decltype(TExStringGrid::OnAutoInsertCol) OnGridInsertCol;
    decltype(TExStringGrid::OnAutoDeleteRow) OnGridDeleteRow;
    decltype(TExStringGrid::OnCanAddRow) OnGridCanAddRow;
    decltype(TExStringGrid::OnCanInsertRow) OnGridCanInsertRow;
    decltype(TExStringGrid::OnCanDeleteRow) OnGridCanDeleteRow;
    decltype(TExStringGrid::OnCheckBoxClick) OnGridCheckBoxClick;

    // ---- the drop-down's operations -----------------------------------------------------
    quint32 QueryVersionNumber() const override;
    void CreatePopupForm() override;
    void FireBeforeDropDown() override;
    void BeforeShowPopup(int& Height) override;
    void OpenPopup() override;
    void PlacePopupControl() override;
    void SizePopupForm() override;
    void ClosePopup(bool CancelChanges) override;
    void ControlKeyDown(Word& Key, TShiftState Shift) override;
    void ControlKeyUp(Word& Key, TShiftState Shift) override;
    void ControlKeyPress(QChar& Key) override;
    void PopupFormSizing() override;
    void WheelDownStep() override;
    void WheelUpStep() override;
    void SetSelectionColorStyle(TSelectionColorStyle Value) override;
    void SetComponentStyle(TExStyle AStyle) override;
    void HandleKeyDown(Word& Key, TShiftState Shift) override;
    void HandleKeyPress(QChar& Key) override;
    void HandleChange() override;
    void EndWaitingCompletion() override;
    virtual void HandleKeyUp(Word& Key, TShiftState Shift);
    // The grid images or a pop-up component that goes away is forgotten.
    void Notification(const void* Removed);
    void SizeColumnsToPopup();
    // A character typed for the lookup: a grid row (grid mode, lmNarrowDown),
    // an item (item mode with lmLookup) or -1.
    int LookupTypedChar(QChar C);

    // ---- the grid's events, raised as OnGrid... ---------------------------------------
    virtual griddropdown::TDropDownItems* CreateItems(QObject* AOwner);
    virtual void FireGridAnchorClick(TObject* Sender, int ARow, int ACol, const QString& Anchor, bool& AutoHandle);
    virtual void FireGridAnchorEnter(TObject* Sender, int ARow, int ACol, const QString& Anchor);
    virtual void FireGridAnchorExit(TObject* Sender, int ARow, int ACol, const QString& Anchor);
    virtual void FireGridAnchorHint(TObject* Sender, int ARow, int ACol, QString& Anchor);
    virtual void FireGridButtonClick(TObject* Sender, int ACol, int ARow);
    virtual void FireGridCanSort(TObject* Sender, int ACol, bool& DoSort);
    virtual void FireGridClickSort(TObject* Sender, int ACol);
    virtual void FireGridCustomCompare(TObject* Sender, const QString& Str1, const QString& Str2, int& Res);
    virtual void FireGridRawCompare(TObject* Sender, int ACol, int Row1, int Row2, int& Res);
    virtual void FireGridColumnSize(TObject* Sender, int ACol, bool& Allow);
    virtual void FireGridColumnSizing(TObject* Sender, int ACol, int ColumnSize);
    virtual void FireGridEndColumnSize(TObject* Sender, int ACol);
    virtual void FireGridRowSize(TObject* Sender, int ARow, bool& Allow);
    virtual void FireGridRowSizing(TObject* Sender, int ARow, int RowSize);
    virtual void FireGridEndRowSize(TObject* Sender, int ARow);
    virtual void FireGridRowMove(TObject* Sender, int AIndex, bool& Allow);
    virtual void FireGridRowMoving(TObject* Sender, int AIndex, bool& Allow);
    virtual void FireGridRowMoved(TObject* Sender, int FromIndex, int ToIndex);
    virtual void FireGridColumnMove(TObject* Sender, int AIndex, bool& Allow);
    virtual void FireGridColumnMoving(TObject* Sender, int AIndex, bool& Allow);
    virtual void FireGridColumnMoved(TObject* Sender, int FromIndex, int ToIndex);
    virtual void FireGridCustomCellDraw(TObject* Sender, TCanvas* Canvas, int ACol, int ARow, TGridDrawState AState,
                                        const TRect& ARect);
    virtual void FireGridCustomCellBkgDraw(TObject* Sender, TCanvas* Canvas, int ACol, int ARow,
                                           TGridDrawState AState, const TRect& ARect);
    virtual void FireGridCellBalloon(TObject* Sender, int ACol, int ARow, QString& ATitle, QString& AText,
                                     int& AIcon);
    virtual void FireGridGetAlignment(TObject* Sender, int ARow, int ACol, TAlignment& HAlign, TVAlignment& VAlign);
    virtual void FireGridGetCellColor(TObject* Sender, int ARow, int ACol, TGridDrawState AState, TBrush* ABrush,
                                      TFont* AFont);
    virtual void FireGridGetCellGradient(TObject* Sender, int ARow, int ACol, TColor& Color, TColor& ColorTo,
                                         TColor& ColorMirror, TColor& ColorMirrorTo, TCellGradientDirection& GD);
    virtual void FireGridGetFloatFormat(TObject* Sender, int ACol, int ARow, bool& IsFloat, QString& FloatFormat);
    virtual void FireGridGetEditorType(TObject* Sender, int ACol, int ARow, TEditorType& AEditor);
    virtual void FireGridGetEditorProp(TObject* Sender, int ACol, int ARow, TObject* AEditLink);
    virtual void FireGridCanEditCell(TObject* Sender, int ARow, int ACol, bool& CanEdit);
    virtual void FireGridEllipsClick(TObject* Sender, int ACol, int ARow, QString& S);
    virtual void FireGridGetDisplText(TObject* Sender, int ACol, int ARow, QString& Value);
    virtual void FireGridGetFormat(TObject* Sender, int ACol, TSortStyle& AStyle, QString& APrefix,
                                   QString& ASuffix);
    virtual void FireGridHint(TObject* Sender, int ARow, int ACol, QString& HintStr);
    virtual void FireGridMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    virtual void FireGridMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void FireGridMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void FireGridKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    virtual void FireGridKeyUp(TObject* Sender, Word& Key, TShiftState Shift);
    virtual void FireGridKeyPress(TObject* Sender, QChar& Key);
    virtual void FireGridRightClickCell(TObject* Sender, int ARow, int ACol);
    virtual void FireGridScrollHint(TObject* Sender, int ARow, QString& HintStr);
    virtual void FireGridTopLeftChanged(TObject* Sender);
    virtual void FireGridSearchEditChange(TObject* Sender, const QString& Value, bool& DefaultSearch);
    virtual void FireGridSpinClick(TObject* Sender, int ACol, int ARow, int AValue, bool UpDown);
    virtual void FireGridAutoAddRow(TObject* Sender, int ARow);
    virtual void FireGridAutoInsertRow(TObject* Sender, int ARow);
    virtual void FireGridAutoInsertCol(TObject* Sender, int ACol);
    virtual void FireGridAutoDeleteRow(TObject* Sender, int ARow);
    virtual void FireGridCanAddRow(TObject* Sender, bool& CanAdd);
    virtual void FireGridCanInsertRow(TObject* Sender, int ARow, bool& CanInsert);
    virtual void FireGridCanDeleteRow(TObject* Sender, int ARow, bool& CanDelete);
    void FireGridCheckBoxClick(TObject* Sender, int ACol, int ARow, bool State);

protected:
    void WMKeyDown(Word& Key, TShiftState Shift) override;
    void WMChar(QChar& Key) override;
    void KeyUp(Word& Key, TShiftState Shift) override;
    void DoEnter(Qt::FocusReason reason) override;

private:
    friend class griddropdown::TExColGrid;
    int rowHeight() const;
    int itemCount() const;
    int fixedRows() const;
    // The lookup column's candidates: item lines, or the grid's data-row cells.
    TLookupCandidates lookupCandidates() const;
    bool keysActive() const;
    void setItemIndexSilently(int Value);
    void writeText(const QString& Value);
    void attachGridEvents();
    void prepareGrid();
    void handleGridSelectCell(int ARow);
    void handleGridSelect();
    void handleGridCanSort();
    void handleGridClickSort();
    void handleBlockFocusEnd();
    void takeMatch(int Row, const QString& FullText, bool SelectTail);
    int lookupShortenedEntry();
    // Enter in a cell editor of the grid: ends the edit; on the lookup column
    // the cell's text is taken and the pop-up closes.
    void endGridEdit(Word& Key);
    // The open list's current row to the item chosen, moved as at an opening.
    void showItemRow();
    struct Data;
    std::unique_ptr<Data> d;
};
