#pragma once

// The grid drop-down's state, shared by its member files.

#include "grid/dropdown/base/LookupCompletion.h"
#include "grid/dropdown/grid/ExGridDropDown.h"
#include "grid/foundation/objects/ExObjGridSettings.h"
#include "grid/foundation/objects/ExObjMouseActions.h"
#include "grid/foundation/objects/ExObjNavigation.h"
#include "grid/foundation/objects/ExObjSearchFooter.h"
#include "platform/ui/paint/Font.h"

#include <QtCore/QPointer>

struct TCustomExGridDropDown::Data {
    QPointer<griddropdown::TExColGrid> grid;
    std::unique_ptr<griddropdown::TDropDownItems> items;
    griddropdown::TDropDownColumns columns;
    std::unique_ptr<TFont> headerFont = std::make_unique<TFont>();
    std::unique_ptr<TSearchFooter> searchFooter;
    TBands bands;
    TNavigation navigation;
    std::unique_ptr<TMouseActions> mouseActions;
    TImageList* gridImages = nullptr;
    TDropDownStyle style = dsDropDown;
    bool useItems = true;
    int itemIndex = -1;
    bool balloonInit = false;
    // The grid row last selected while the pop-up is open.
    int selRow = 0;
    // The edit text at focus gain; the modified flag compares with it.
    QString oldValue;
    TLookupCompletion completion;
    int oldItemIndex = -1;
    int tempItemIndex = 0;
    // The characters typed for the lookup in the open grid.
    QString lookupEntry;
    // When the last key of the open grid's lookup was typed.
    quint32 lookupTypedAt = 0;
    // Set while the control writes the text itself, which must not complete.
    bool writing = false;
    // The opening moves the grid's row without choosing it.
    bool opening = false;
    // A typed lookup moves the row after it has written the text itself.
    bool typedMove = false;

    explicit Data(QObject* owner) : columns(owner) {}
};
