#pragma once

// Private to the drop-down base: the state of TExCustomDropDown, shared by the
// files that implement it (the control, its typed text).

#include "grid/cells/editors/controls/EsgComboBox.h"
#include "grid/dropdown/base/DropDownForm.h"
#include "grid/dropdown/base/DropDownTypedText.h"
#include "grid/dropdown/base/ExCustomDropDown.h"
#include "platform/ui/controls/input/WheelNotches.h"
#include "platform/ui/paint/Font.h"
#include "platform/ui/panels/Label.h"

#include <QtCore/QPointer>

struct TExCustomDropDown::Data {
    QPointer<TLabel> label;
    // The part of a wheel notch turned over the closed control.
    platform::TWheelNotches wheelNotches;
    bool parentFnt = false;
    int dropDownWidth = 0;
    int dropDownHeight = 0;
    int userDropDownWidth = -1;
    int userDropDownHeight = -1;
    bool editorEnabled = true;
    TDropPosition dropPosition = dpAuto;
    bool flat = false;
    TImageList* images = nullptr;
    bool dropDownShadow = true;
    int dropDownBorderWidth = 1;
    QString buttonHint;
    TColor dropDownColorTo = clNone;
    TColor dropDownColor = 0xFFFFFF;
    TColor dropDownBorderColor = 0;
    int buttonWidth = 17;
    bool mouseInControl = false;
    bool etched = false;
    QPointer<QWidget> focusControl;
    std::unique_ptr<THeaderAppearance> dropDownHeader;
    std::unique_ptr<TExButtonAppearance> buttonAppearance;
    std::unique_ptr<TFooterAppearance> dropDownFooter;
    QPointer<QWidget> control;
    TGradientDirection dropDownGradient = gdHorizontal;
    bool dropDownSizeable = true;
    TColor selectionColor = 0xD7FFFD;
    TColor selectionColorTo = 0x58D4FC;
    TSelectionColorStyle selectionColorStyle = scOffice2007;
    bool returnIsTab = false;
    // Visual styles are reported inactive but the controls are new-style.
    bool isWinXP = true;
    bool isThemed = true;
    bool defaultHandling = true;
    bool canUndo = true;
    TRect editRect{};
    bool dropDownEnabled = false;
    bool droppedDown = false;
    // Another pop-up than the control's own (the text field's menu) holds
    // the focus for a moment; the control was never left.
    bool focusInOtherPopup = false;
    bool focusDraw = true;
    bool forceShadow = false;
    TExStyle exStyle = tsOffice2007Luna;
    TColorTones tones;
    int labelMargin = 4;
    TLabelPosition labelPosition = lpLeftTop;
    bool labelAlwaysEnabled = false;
    bool labelTransparent = false;
    std::unique_ptr<TFont> labelFont = std::make_unique<TFont>();
    TColor borderColor = clNone;
    TColor focusBorderColor = clNone;
    bool disabledBorder = true;
    bool ctl3D = true;
    TDropDownForm* dropDownForm = nullptr;
    TDropDownEditButton* button = nullptr;
    bool loaded = false;
    bool adjusting = false;
    // The typed text; the edit window mirrors it.
    TDropDownTypedText typed;
    // Set while the model's state is written into the edit window, whose own
    // change notification then stays silent.
    bool applying = false;
    // Set while code puts a text in (PutText): no typed completion runs on it.
    bool puttingText = false;
    bool keyPreviewEscape = false;
};
