#pragma once

// TExMultiColumnDropDown: a drop-down whose pop-up lists items in several
// columns under a header row. One column, LookupColumn, gives the text the
// edit shows for the selected item. Typing in the edit completes the text
// with the first item whose lookup text starts with what was typed; typing
// while the list has the focus jumps to the first matching row.
//
// The pop-up list multicolumn::TExColGrid is a plain string grid that paints
// every cell itself (RenderCell) from the drop-down's columns and items,
// lines included. The lookup list the edit completes from is rebuilt only by
// EndUpdate, so a caller that changes Items calls BeginUpdate and EndUpdate.

#include "grid/dropdown/base/ExCustomDropDown.h"
#include "platform/grid/StringGrid.h"

#include <QtCore/QStringList>

#include <memory>
#include <vector>

class TExMultiColumnDropDown;
struct TLookupCandidates;

namespace multicolumn {

enum TColumnType { ctText, ctImage };

class TDropDownColumn {
public:
    TDropDownColumn();
    ~TDropDownColumn();
    TDropDownColumn(const TDropDownColumn&) = delete;
    TDropDownColumn& operator=(const TDropDownColumn&) = delete;

    int Width = 80;
    TColor Color = clWhite;
    TAlignment Alignment = taLeftJustify;
    bool Ellipsis = false;
    TColumnType ColumnType = ctText;
    QString Header;
    bool Wordwrap = false;
    bool AutoSize = false;
    TFont* Font() const { return font_.get(); }
    void SetFont(const TFont* Value);
    void Assign(const TDropDownColumn& Source);

private:
    std::unique_ptr<TFont> font_;
};

class TDropDownColumns {
public:
    int Count() const { return int(items_.size()); }
    TDropDownColumn* Add();
    void Clear() { items_.clear(); }
    void Delete(int Index) { items_.erase(items_.begin() + Index); }
    TDropDownColumn* GetItem(int Index) const { return items_.at(size_t(Index)).get(); }
    void Assign(const TDropDownColumns& Source);

private:
    std::vector<std::unique_ptr<TDropDownColumn>> items_;
};

class TDropDownItem {
public:
    int ImageIndex = -1;
    // Line i is the text in column i; missing lines read as empty.
    QStringList Text;
    void Assign(const TDropDownItem& Source);
};

class TDropDownItems {
public:
    int Count() const { return int(items_.size()); }
    TDropDownItem* Add();
    void Clear() { items_.clear(); }
    void Delete(int Index) { items_.erase(items_.begin() + Index); }
    TDropDownItem* GetItem(int Index) const { return items_.at(size_t(Index)).get(); }
    void Assign(const TDropDownItems& Source);
    // The first item whose line Column is exactly Value, or -1.
    int IndexInColumn(int Column, const QString& Value) const;

private:
    std::vector<std::unique_ptr<TDropDownItem>> items_;
};

// The pop-up list. The platform grid paints no lines (its line width is 0);
// RenderCell draws them GridLineWidth wide.
class TExColGrid : public TStringGrid {
public:
    explicit TExColGrid(QWidget* AOwner = nullptr);
    ~TExColGrid() override;

    TDropDownColumns* Columns() const;
    TColor HeaderColor = clWhite;
    TColor HeaderColorTo = clGray;
    TColor LineColor = clGray;
    TImageList* Images = nullptr;
    int HeaderHeight = 25;
    TFont* HeaderFont() const;
    TColor FixedLineColor = clGray;
    int GridLineWidth = 1;
    TNotifyEvent OnSelect;
    TExMultiColumnDropDown* ExDropDown() const;
    void SetExDropDown(TExMultiColumnDropDown* Value);

    virtual void FireSelect();
    void LoadFromDropDown(TExMultiColumnDropDown* DropDown);
    void AutoSizeColumns();
    void AutoSizeColumn(int Index);
    void AutoSizeRows();
    int RequiredWidth() const;
    // The cell's top-left corner with the full column width and row height.
    TRect CellBounds(int ACol, int ARow) const;
    // An image list that goes away is forgotten.
    void Notification(const void* Removed);
    bool ConfirmSelection() const;
    void SetConfirmSelection(bool Value);
    bool MouseWheelSelection() const;

protected:
    virtual void RenderCell(int ACol, int ARow, TRect ARect, TGridDrawState AState);
    void DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void WMKeyDown(Word& Key, TShiftState Shift) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    bool DoMouseWheelDown(TShiftState Shift, const TPoint& MousePos) override;
    bool DoMouseWheelUp(TShiftState Shift, const TPoint& MousePos) override;

private:
    int cellContentWidth(int Col, int Item) const;
    struct Data;
    std::unique_ptr<Data> d;
};

}  // namespace multicolumn

using TDropDownDrawItemEvent =
    std::function<void(TObject* Sender, int Column, int Row, TCanvas* ACanvas, const TRect& ARect)>;
using TDropDownGetItemTextEvent = std::function<void(TObject* Sender, int Column, int Row, QString& Text)>;

class TExMultiColumnDropDown : public TExCustomDropDown {
public:
    explicit TExMultiColumnDropDown(QWidget* AOwner = nullptr);
    ~TExMultiColumnDropDown() override;

    void Assign(const TObject* Source);
    void BeginUpdate() {}
    void EndUpdate();
    int GetItemIndex(const QString& Value) const;
    int ItemIndex() const;
    void SetItemIndex(int Value);
    int RowCount() const;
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

    multicolumn::TDropDownItems* Items() const;
    multicolumn::TDropDownColumns* Columns() const;
    multicolumn::TExColGrid* ExColGrid() const;
    TFont* HeaderFont() const;
    QStringList LookupItems() const;

    bool ColumnSizing = false;
    int LookupColumn = 0;
    TColor HeaderColorTo = clGray;
    TColor HeaderColor = clWhite;
    TColor LineColor = 0xF1EDEB;
    int HeaderHeight = 25;
    TColor FixedLineColor = 0xD1BBA4;
    bool MatchCase = false;
    bool DropDownAutoWidth = true;
    bool ColumnSizeWithDropDown = true;
    TColor SelectionTextColor = clBlack;
    // Values below 1 count as 1: the row height divides the pop-up height.
    int DropDownRowHeight = 22;
    bool CaseSensitive = false;

    TNotifyEvent OnSelect;
    TDropDownDrawItemEvent OnDropDownDrawItem;
    TDropDownGetItemTextEvent OnDropDownGetItemText;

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
    void HandleKeyUp(Word& Key, TShiftState Shift);
    void SizeColumnsToPopup();
    // Characters typed while the list has the focus; the item index or -1.
    int LookupTypedChar(QChar Char);

protected:
    void WMKeyDown(Word& Key, TShiftState Shift) override;
    void KeyUp(Word& Key, TShiftState Shift) override;
    void DoEnter(Qt::FocusReason reason) override;

private:
    friend class multicolumn::TExColGrid;
    int rowHeight() const;
    int findLookupMatch(const QString& Entry) const;
    // The items' lookup-column lines.
    TLookupCandidates lookupCandidates() const;
    void gridSelectCell(int Row);
    void gridSelect();
    // The open list's current row to the item chosen, moved as at an opening.
    void showItemRow();
    struct Data;
    std::unique_ptr<Data> d;
};
