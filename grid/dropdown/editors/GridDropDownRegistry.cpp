/*
 * Ties each drop-down editor class to its editor kind. One template builds the factory for a
 * class, and a single function registers them all.
 */
#include "grid/dropdown/editors/GridDropDownEditors.h"

namespace {

template <typename Editor>
void registerKind(TEditorType Kind)
{
    // Kind only selects the registration; the factory captures nothing, and every call makes a new
    // editor for the grid it is given.
    RegisterGridDropDownEditor(Kind, [](TExStringGrid& Grid) -> QWidget* { return new Editor(&Grid); });
}

}  // namespace

void RegisterGridDropDownEditors()
{
    registerKind<TGridDateTimePicker>(edDateTimeEdit);
    registerKind<TGridTrackbarDropDown>(edTrackbarDropDown);
    registerKind<TGridMemoDropDown>(edMemoDropDown);
    registerKind<TGridCalculatorDropDown>(edCalculatorDropDown);
    registerKind<TGridTimepickerDropDown>(edTimePickerDropDown);
    registerKind<TGridDetailPickerDropDown>(edDetailDropDown);
    registerKind<TGridGridDropDown>(edGridDropDown);
    registerKind<TGridColorDropDown>(edColorPickerDropDown);
    registerKind<TGridImageDropDown>(edImagePickerDropDown);
    registerKind<TGridExGridDropDown>(edExGridDropDown);
}
