#pragma once

// The two button families of the drop-down editors. TExButton is the flat
// button of a pop-up's header and footer: it paints with the drop-down's
// shared TExButtonAppearance and no background of its own (the strip shows
// through); a footer button's closing modal result closes the pop-up.
// TDropDownEditButton is the arrow at the right end of every drop-down edit;
// its inner TExDropDownSpeedButton paints the arrow coloured (tone colours),
// as a glyph, or classic, and as a push button in the bsButton style.

#include "grid/foundation/objects/ExObj.h"
#include "grid/foundation/styles/DropDownAppearance.h"
#include "platform/core/runtime/TObject.h"
#include "platform/ui/paint/Colors.h"

#include <QtWidgets/QWidget>

#include <functional>
#include <memory>

class TBitmap;
class TCanvas;
class TExCustomDropDown;
class TFont;
class TImageList;

using TDropDownNotify = std::function<void(TObject* Sender)>;

// The push and check styles are the family's one button style.
using TExButtonStyle = TExGridButtonStyle;
enum TExButtonState { absUp, absDisabled, absDown, absDropDown, absExclusive };

class TExButton : public QWidget, public TObject {
public:
    explicit TExButton(QWidget* AOwner = nullptr);
    ~TExButton() override;

    QString Caption() const;
    void SetCaption(const QString& Value);
    int GroupIndex() const;
    void SetGroupIndex(int Value);
    bool Down() const;
    void SetDown(bool Value);
    bool AllowAllUp() const;
    void SetAllowAllUp(bool Value);
    TExButtonStyle Style() const;
    void SetStyle(TExButtonStyle Value);
    TExButtonState State() const;
    TExButtonAppearance* Appearance() const;
    // The look is shared, never owned.
    void SetAppearance(TExButtonAppearance* Value);
    TImageList* Images() const;
    void SetImages(TImageList* Value);
    int ImageIndex() const;
    void SetImageIndex(int Value);
    int ModalResult() const;
    void SetModalResult(int Value);
    TExCustomDropDown* ExDropDown() const;
    void SetExDropDown(TExCustomDropDown* Value);
    int Tag() const;
    void SetTag(int Value);
    bool MouseInControl() const;

    // Height: caption (or image, the larger) + 4; width: + 8.
    void FitToCaption();
    // Sets the modal result, closes the pop-up for a closing result, then
    // raises OnClick unless a key pressed the button.
    virtual void Click();
    // An image list that goes away is forgotten.
    void Notification(const void* Removed);

    TDropDownNotify OnClick;
    TDropDownNotify OnMouseEnter;
    TDropDownNotify OnMouseLeave;

protected:
    virtual void DrawButton(TCanvas& Canvas);
    void paintEvent(QPaintEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool event(QEvent* e) override;

private:
    bool inside(const QPoint& p) const;
    void updateExclusive();
    void releasedBy(TExButton* Sender);
    struct Data;
    std::unique_ptr<Data> d;
};

enum TButtonStyle { bsButton, bsDropDown };

class TDropDownEditButton;

// The arrow part of the edit button.
class TExDropDownSpeedButton : public QWidget, public TObject {
public:
    explicit TExDropDownSpeedButton(TDropDownEditButton* AOwner);
    ~TExDropDownSpeedButton() override;

    bool Etched() const;
    void SetEtched(bool Value);
    bool Focused() const;
    void SetFocused(bool Value);
    bool Hot() const;
    // Once set, the button never draws pressed.
    void SetUp();
    bool Pressed() const;
    TButtonStyle ButtonStyle() const;
    void SetButtonStyle(TButtonStyle Value);
    bool Flat() const;
    void SetFlat(bool Value);
    TBitmap* Glyph() const;
    QString Caption() const;
    void SetCaption(const QString& Value);
    int NumGlyphs() const;
    void SetNumGlyphs(int Value);

    std::function<void(Qt::MouseButton)> OnMouseUp;

protected:
    void paintEvent(QPaintEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    void paintDropDownStyle(TCanvas& Canvas);
    void paintButtonStyle(TCanvas& Canvas);
    void paintSpeedButton(TCanvas& Canvas);
    struct Data;
    std::unique_ptr<Data> d;
};

// What the edit button asks of the drop-down it sits in.
class IDropDownButtonHost {
public:
    virtual ~IDropDownButtonHost() = default;
    virtual TColor ButtonHostBorderColor() const = 0;
    // Enabled and not read-only.
    virtual bool ButtonHostUsable() const = 0;
    virtual const TFont* ButtonHostFont() const = 0;
};

class TDropDownEditButton : public QWidget, public TObject {
public:
    explicit TDropDownEditButton(QWidget* AOwner = nullptr, IDropDownButtonHost* Host = nullptr);
    ~TDropDownEditButton() override;

    TExDropDownSpeedButton* Button() const;
    IDropDownButtonHost* Host() const;
    // The width the button always takes, whatever width is asked.
    int ButtonWidth() const;
    void SetButtonWidth(int Value);
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
    QWidget* FocusControl() const;
    void SetFocusControl(QWidget* Value);
    TBitmap* Glyph() const;
    void SetGlyph(const TBitmap* Value);
    QString ButtonCaption() const;
    void SetButtonCaption(const QString& Value);
    int NumGlyphs() const;
    void SetNumGlyphs(int Value);

    TColor ButtonColor = clNone;
    TColor ButtonColorHot = clNone;
    TColor ButtonColorDown = clNone;
    TColor ButtonBorderColor = clNone;
    TColor ButtonTextColor = clNone;
    TColor ButtonTextColorHot = clNone;
    TColor ButtonTextColorDown = clNone;

    // Raised by a left release after a press on the arrow, wherever it lands.
    TDropDownNotify OnClick;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void adjustButtonSize();
    struct Data;
    std::unique_ptr<Data> d;
};
