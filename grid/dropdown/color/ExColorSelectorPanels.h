#pragma once

// The three colour panels of the colour picker's pop-up. TCustomColorSelector
// is a palette of colour boxes in rows whose outlines join into column strips;
// TExColorCubePanel a honeycomb of 127 hexagonal cells; TExColorSpectrumPanel
// a 128 x 128 spectrum picture with a box for the colour under the mouse and
// one for the chosen colour. Each paints on its own canvas over the panel
// colour the drop-down gives it and reports a choice through its own event;
// the drop-down then reads SelectedColor.

#include "grid/dropdown/base/DropDownStyles.h"
#include "platform/core/runtime/TObject.h"
#include "platform/ui/controls/Control.h"
#include "platform/ui/controls/InputTypes.h"
#include "platform/ui/paint/Geometry.h"

#include <QtWidgets/QWidget>

#include <array>
#include <memory>
#include <vector>

class TCanvas;
class QImage;

// The spectrum's own picture: hue across, brightness down; and the program's
// pointer cursor shown over it.
inline constexpr int SpectrumPointerCursor = 54;
const QImage& SpectrumPicture();

class TExCustomColorSelectorPanel : public QWidget, public platform::TControl, public TObject {
public:
    explicit TExCustomColorSelectorPanel(QWidget* AOwner = nullptr);
    ~TExCustomColorSelectorPanel() override;

    // Raised after a mouse release on the cube and on the spectrum picture.
    TNotifyEvent FOnShouldHide;
};

enum TItemPos { ipStandAlone, ipTop, ipMiddle, ipBottom };

class TColorBoxItem {
public:
    TColor Color() const { return color_; }
    void SetColor(TColor Value);
    // A disabled box can be neither hot nor selected.
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool Value) { enabled_ = Value; }
    TItemPos ColorBoxPos() const { return pos_; }
    void SetColorBoxPos(TItemPos Value) { pos_ = Value; }
    TRect Rect() const { return rect_; }
    void SetRect(const TRect& Value) { rect_ = Value; }
    void Assign(const TColorBoxItem& Source);

    std::function<void()> NotifyChange;

private:
    TColor color_ = clNone;
    bool enabled_ = true;
    TRect rect_{-1, -1, -1, -1};
    TItemPos pos_ = ipStandAlone;
};

class TColorBoxItems {
public:
    int Count() const { return int(items_.size()); }
    TColorBoxItem* Add();
    void Clear() { items_.clear(); }
    TColorBoxItem* GetItem(int Index) const { return items_.at(size_t(Index)).get(); }
    void Assign(const TColorBoxItems& Source);

    TNotifyEvent OnChange;

private:
    std::vector<std::unique_ptr<TColorBoxItem>> items_;
};

struct TColorBoxAppearance {
    TColor BorderColor = 0xC5C5C5;
    TColor OuterBorderColorHot = 0x3694F2;
    TColor InnerBorderColorHot = 0x94E2FF;
    TColor OuterBorderColorSelected = 0x0000FF;
    TColor InnerBorderColorSelected = 0x94E2FF;
};

class TCustomColorSelector : public TExCustomColorSelectorPanel {
public:
    explicit TCustomColorSelector(QWidget* AOwner = nullptr);
    ~TCustomColorSelector() override;

    void LoadDefaultBoxes();
    int ItemIndex() const { return itemIndex_; }
    void SetItemIndex(int Index);
    int ItemHot() const { return itemHot_; }
    void SetItemHot(int Index);
    TColor SelectedColor() const { return selectedColor_; }
    void SetSelectedColor(TColor Value);
    void HandleKey(Word Key, bool EditorEnabled, bool DroppedDown);
    void SelectFirst();
    void SelectLast();
    void SelectNext();
    void SelectPrevious();
    void HotNext();
    void HotPrevious();
    int ItemAtPos(int X, int Y) const;
    // All -1 outside the boxes.
    TRect GetItemRect(int Index) const;

    int Columns() const { return columns_; }
    void SetColumns(int Value);
    int ColumnGap() const { return columnGap_; }
    void SetColumnGap(int Value);
    int ColorBoxWidth() const { return boxWidth_; }
    void SetColorBoxWidth(int Value);
    int ColorBoxHeight() const { return boxHeight_; }
    void SetColorBoxHeight(int Value);
    TSelectionColorStyle ItemColorStyle() const { return colorStyle_; }
    void SetItemColorStyle(TSelectionColorStyle Value);
    TColorBoxItems* Items() { return &items_; }
    void SetItems(const TColorBoxItems& Value) { items_.Assign(Value); }
    TColorBoxAppearance& ColorBoxAppearance() { return appearance_; }
    void SetColorBoxAppearance(const TColorBoxAppearance& Value) { appearance_ = Value; }

    TNotifyEvent OnItemSelect;

    virtual void DrawItem(int Index, TCanvas* Canvas);
    virtual TRect GetItemArea() const;
    virtual TSize GetItemSize() const;
    virtual void UpdateLayout();
    virtual void InvalidateItem(int Index);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    bool valid(int Index) const { return Index >= 0 && Index < items_.Count(); }
    int itemIndex_ = -1;
    int itemHot_ = -1;
    int offSetX_ = 4;
    int offSetY_ = 4;
    int columns_ = 10;
    int columnGap_ = 4;
    int boxHeight_ = 12;
    int boxWidth_ = 12;
    TColorBoxAppearance appearance_;
    TColorBoxItems items_;
    TSelectionColorStyle colorStyle_ = scCustom;
    TColor selectedColor_ = clNone;
};

struct TCubeCell {
    int X = 0;
    int Y = 0;
    TColor Color = clNone;
};

class TExColorCubePanel : public TExCustomColorSelectorPanel {
public:
    explicit TExColorCubePanel(QWidget* AOwner = nullptr);
    ~TExColorCubePanel() override;

    void InitializeCube();
    void ResetHot();
    // Cell numbers 1 to 127; -1 when no centre lies within 6 pixels.
    int CellAtPoint(int X, int Y) const;
    TCubeCell Cell(int Number) const { return cells_.at(size_t(Number)); }
    int SelectedIndex() const { return selectedIndex_; }
    int HotIndex() const { return hotIndex_; }
    TColor SelectedColor() const { return selectedColor_; }
    void SetSelectedColor(TColor Value);
    bool ShowRGBHint() const { return showRGBHint_; }
    void SetShowRGBHint(bool Value);

    TNotifyEvent OnSelect;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    void drawCell(TCanvas& Canvas, int Number) const;
    std::array<TCubeCell, 128> cells_{};
    TSize cubeSize_{6, 3};
    TColor selectedColor_ = clNone;
    int selectedIndex_ = -1;
    int hotIndex_ = -1;
    bool showRGBHint_ = true;
};

class TExColorSpectrumPanel : public TExCustomColorSelectorPanel {
public:
    explicit TExColorSpectrumPanel(QWidget* AOwner = nullptr);
    ~TExColorSpectrumPanel() override;

    void Layout();
    TColor SelectedColor() const { return selectedColor_; }
    // Stores only.
    void SetSelectedColor(TColor Value) { selectedColor_ = Value; }
    TColor HotColor() const { return hotColor_; }
    QWidget* SpectrumImage() const;
    TRect HotRect() const { return hotRect_; }
    TRect SelectedRect() const { return selectedRect_; }

    TNotifyEvent OnSelect;

protected:
    void paintEvent(QPaintEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void imageMouseMove(int X, int Y);
    void imageMouseDown(int X, int Y);
    struct Data;
    std::unique_ptr<Data> d;
    TColor hotColor_ = clNone;
    TColor selectedColor_ = clWhite;
    TRect hotRect_{};
    TRect selectedRect_{};
};
