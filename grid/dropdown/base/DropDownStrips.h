#pragma once

// The header and footer strips of a drop-down's pop-up. Each keeps a copy of
// the drop-down's look taken when it is attached, paints it (gradient, frame,
// image, markup caption; the footer its size grip too) and holds one TExButton
// per button item of the drop-down's own look, sharing the drop-down's button
// look. A press on the footer's grip resizes the pop-up by hand.

#include "grid/foundation/styles/DropDownAppearance.h"
#include "platform/core/runtime/TObject.h"
#include "platform/ui/paint/Geometry.h"

#include <QtWidgets/QWidget>

#include <functional>
#include <memory>
#include <vector>

class TCanvas;
class TExButton;
class TExCustomDropDown;
class TImageList;

using TDrawBackGroundEvent = std::function<void(TObject* Sender, TCanvas* ACanvas, const TRect& ARect)>;
using TGetTextEvent = std::function<void(TObject* Sender, QString& Text)>;

// A list of pointers whose checked accessors say which access failed.
class TDbgList {
public:
    int Count() const { return int(items_.size()); }
    void Add(void* Item) { items_.push_back(Item); }
    void Clear() { items_.clear(); }
    void* GetItemsEx(int Index) const;
    void SetItemsEx(int Index, void* Value);
    void AssignList(const TDbgList& ListA);

private:
    void checkRange(int Index) const;
    std::vector<void*> items_;
};

template <class Look>
class TExStrip : public QWidget, public TObject {
public:
    using Item = std::remove_pointer_t<decltype(std::declval<Look>().Buttons()->GetItem(0))>;

    explicit TExStrip(QWidget* AOwner = nullptr);
    ~TExStrip() override;

    Look* Appearance() const;
    void SetAppearance(const Look* Value);
    TImageList* Images() const;
    void SetImages(TImageList* Value);
    TExCustomDropDown* ExDropDown() const;
    // The attached drop-down's own button items; nullptr without one.
    TStripButtons<Item>* Buttons() const;
    TDbgList& ButtonList() const;
    TExButton* Button(int Index) const;

    void AttachDropDown(TExCustomDropDown* DropDown);
    void RefreshButtons();
    // Visible and Height follow the own look.
    void AppearanceChanged();
    virtual void CreateButtons();
    virtual void ClearButtons();
    virtual void ArrangeButtons();
    virtual void UpdateButtons();
    // Where the buttons line up, in client coordinates.
    TRect ButtonArea() const;
    // The footer's grip is shown: the look wants it and the drop-down is sizeable.
    bool SizeGripVisible() const;
    // An image list that goes away is forgotten.
    void Notification(const void* Removed);

    TDrawBackGroundEvent OnDrawBackGround;
    TGetTextEvent OnGetText;

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    static constexpr bool isFooter = std::is_same_v<Look, TFooterAppearance>;
    const Look* dropDownLook() const;
    void buttonClick(TObject* Sender);
    void paintFrame(TCanvas& Canvas, const TRect& R);
    void paintCaption(TCanvas& Canvas, TRect T);
    void drawSizeGrip(TCanvas& Canvas, const TRect& G);
    bool inGripZone(const QPoint& p) const;
    struct Data;
    std::unique_ptr<Data> d;
};

using TExHeader = TExStrip<THeaderAppearance>;
using TExFooter = TExStrip<TFooterAppearance>;

extern template class TExStrip<THeaderAppearance>;
extern template class TExStrip<TFooterAppearance>;
