#pragma once

// The pop-up form lays its control out when it is resized while shown; the
// size it is given before the showing leaves the control as it was. A
// drop-down whose control must fill the pop-up from the first showing on
// asks the form for that layout once it is shown.

#include "grid/dropdown/base/DropDownForm.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QResizeEvent>

inline void LayOutShownPopup(TDropDownForm* Form)
{
    if (!Form || !Form->isVisible())
        return;
    QResizeEvent resized(Form->size(), Form->size());
    QCoreApplication::sendEvent(Form, &resized);
}
