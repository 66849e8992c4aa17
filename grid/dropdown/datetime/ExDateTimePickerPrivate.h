/*
 * Keeps the working state of a date-time picker in one struct, next to an event filter that turns
 * a left-button release on a watched object into the picker's click. The struct hands out a single
 * filter, made when first asked for and shared by later callers.
 */
#pragma once

// The private state of TExDateTimePicker, shared by its implementation files.

#include "grid/cells/editors/controls/EsgComboBox.h"
#include "grid/dropdown/datetime/ExDateTimePicker.h"
#include "platform/ui/paint/Font.h"
#include "platform/ui/panels/Label.h"

#include <QtCore/QPointer>
#include <QtGui/QMouseEvent>

// Clicks in the attached time picker are the picker's clicks.
class TTimePickerClicks : public QObject {
public:
    explicit TTimePickerClicks(TExDateTimePicker* Picker) : QObject(Picker), picker_(Picker) {}

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton)
            picker_->FireClick();
        // The click is reported but not swallowed: the base answer is false, so the watched object
        // still gets the release.
        return QObject::eventFilter(watched, e);
    }

private:
    TExDateTimePicker* picker_;
};

struct TExDateTimePicker::Data {
    TExDateTimeKind kind = dkDateTime;
    QString timeFormat;
    int fy = 0, fm = 0, fd = 0;
    QPointer<TLabel> label;
    std::unique_ptr<TFont> labelFont;
    TLabelPosition labelPosition = lpLeftTop;
    int labelMargin = 4;
    bool labelTransparent = false;
    bool focusLabel = false;
    bool labelAlwaysEnabled = false;
    bool parentFnt = false;
    bool ignoreTimePickerCheck = false;
    bool firstRun = true;
    QPointer<TCustomDateTimePicker> timePicker;
    TTimePickerClicks* clicks = nullptr;

    TTimePickerClicks* clickFilter(TExDateTimePicker* Picker)
    {
        // Only the first call uses Picker. The filter is its child and is deleted with it, so the
        // plain pointer needs no delete here.
        if (!clicks)
            clicks = new TTimePickerClicks(Picker);
        return clicks;
    }
};
