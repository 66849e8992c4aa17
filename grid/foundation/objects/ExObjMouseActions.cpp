/*
 * Stores the grid's mouse and editing options in one private record and tells the grid about the
 * few changes that need a reaction. Most setters only write their field, so the grid sees the new
 * value when it next reads it. The exceptions are the disjunct selection setters, which ask
 * OnIsDesigning whether to exclude each other, and the setters that raise OnDisableEdit,
 * OnInvalidate or OnChange. Handlers are optional and are tested before each call. Copying
 * replaces the record as a whole except for three fields, and raises no event.
 */
#include "grid/foundation/objects/ExObjMouseActions.h"

#include "platform/core/text/StringList.h"

// Keeping the options in one copyable struct lets Assign take them over in a single assignment, so
// a field added here is copied without further code. The initialisers are the defaults of a new
// object.
struct TMouseActions::Data {
    bool AllColumnSize = false;
    bool AllRowSize = false;
    bool AllSelect = false;
    bool AutoSizeColOnDblClick = true;
    bool CaretPositioning = false;
    bool CheckAllCheck = false;
    bool ColSelect = false;
    bool DirectComboClose = false;
    bool DirectComboDrop = false;
    bool DirectDateClose = false;
    bool DirectDateDrop = false;
    bool DirectEdit = false;
    bool DisjunctRowSelect = false;
    bool DisjunctRowSelectNoCtrl = false;
    bool DisjunctColSelect = false;
    bool DisjunctCellSelect = false;
    bool EditOnDblClickOnly = false;
    bool HotmailRowSelect = false;
    bool MoveRowOnNodeClick = false;
    bool NoAutoRangeScroll = false;
    bool NodeAllExpandContract = false;
    bool NoScrollOnPartialRow = false;
    bool PreciseCheckBoxCheck = false;
    bool PreciseNodeClick = true;
    bool RangeSelectAndEdit = false;
    bool RowSelect = false;
    bool RowSelectPersistent = false;
    bool SelectOnRightClick = false;
    bool SizeFixedCol = false;
    bool SizeFixedRow = false;
    int WheelIncrement = 0;
    TWheelAction WheelAction = waMoveSelection;
    TGridFixedCellEdit FixedRowsEdit = fceNone;
    TGridFixedCellEdit FixedColsEdit = fceNone;
    TGridFixedCellEditor FixedRowsEditor = fceEdit;
    TGridFixedCellEditor FixedColsEditor = fceEdit;
};

// The record and the string list exist from construction on, so the other methods use both without
// a null test.
TMouseActions::TMouseActions(QObject* AOwner)
    : d(std::make_unique<Data>()), m_owner(AOwner), m_fixedComboValues(std::make_unique<TStringList>())
{
}

// Defined here, where Data is a complete type, because the unique_ptr needs that to delete it.
TMouseActions::~TMouseActions() = default;

QObject* TMouseActions::Owner() const
{
    return m_owner;
}

void TMouseActions::changed()
{
    if (OnChange)
        OnChange(this);
}

// The answer comes back through the by-reference argument of the event. Without a handler, or when
// the handler leaves it alone, the object counts as running rather than being designed.
bool TMouseActions::isDesigning()
{
    bool designing = false;
    if (OnIsDesigning)
        OnIsDesigning(this, designing);
    return designing;
}

// The owner, the handlers and the fixed combo values are outside the record and stay as they are.
// A source of another class, null or this object itself changes nothing.
void TMouseActions::Assign(const TObject* Source)
{
    const auto* source = dynamic_cast<const TMouseActions*>(Source);
    if (!source || source == this)
        return;
    // The copy must be taken before the record is overwritten, as the three fields restored below
    // keep this object's own values.
    const Data kept = *d;
    *d = *source->d;
    d->EditOnDblClickOnly = kept.EditOnDblClickOnly;
    d->HotmailRowSelect = kept.HotmailRowSelect;
    d->SizeFixedRow = kept.SizeFixedRow;
}

// The list stays owned by this object. Changing it through the returned pointer raises no event
// here.
TStringList* TMouseActions::FixedComboValues() const
{
    return m_fixedComboValues.get();
}

void TMouseActions::SetFixedComboValues(const TStringList* Value)
{
    // The contents are replaced, not the list object, so a pointer obtained earlier from
    // FixedComboValues remains valid. Null empties the list.
    if (Value)
        m_fixedComboValues->Assign(*Value);
    else
        m_fixedComboValues->Clear();
}

bool TMouseActions::DisjunctRowSelectDirect() const
{
    return d->DisjunctRowSelect;
}

// Writes the same flag as SetDisjunctRowSelect but skips the design-time exclusion, so column and
// cell selection stay as they were.
void TMouseActions::SetDisjunctRowSelectDirect(bool Value)
{
    d->DisjunctRowSelect = Value;
}

// Only one kind of disjunct selection makes sense at a time; the designer
// enforces that, while run-time code may combine them.
void TMouseActions::setDisjunct(bool& flag, bool value, bool& other1, bool& other2)
{
    // The three references point to fields of the record. The flag is written before the design
    // question is asked, so a handler of that event already sees the new value.
    flag = value;
    // Switching a kind off never touches the other two, so all three may be off. At design time,
    // switching columns on while rows are on leaves only columns; at run time both stay on.
    if (value && isDesigning()) {
        other1 = false;
        other2 = false;
    }
}

void TMouseActions::SetDisjunctRowSelect(bool Value)
{
    setDisjunct(d->DisjunctRowSelect, Value, d->DisjunctColSelect, d->DisjunctCellSelect);
}

void TMouseActions::SetDisjunctColSelect(bool Value)
{
    setDisjunct(d->DisjunctColSelect, Value, d->DisjunctRowSelect, d->DisjunctCellSelect);
}

void TMouseActions::SetDisjunctCellSelect(bool Value)
{
    setDisjunct(d->DisjunctCellSelect, Value, d->DisjunctRowSelect, d->DisjunctColSelect);
}

void TMouseActions::SetEditOnDblClickOnly(bool Value)
{
    // Stored before the event, so the handler reads the new value. Only switching on raises it,
    // and it does so even when the option was already on.
    d->EditOnDblClickOnly = Value;
    if (Value && OnDisableEdit)
        OnDisableEdit(this);
}

// Hotmail-style selection is disjunct row selection with a check-all box.
void TMouseActions::SetHotmailRowSelect(bool Value)
{
    d->HotmailRowSelect = Value;
    // The two flags are written directly, so column and cell selection are not cleared, even at
    // design time. Switching off leaves both flags on; a caller who wants them off must reset them
    // separately.
    if (Value) {
        d->DisjunctRowSelect = true;
        d->CheckAllCheck = true;
    }
    // Raised for every write, including one that changes nothing, and after the flags are set so
    // that a repaint sees the final state.
    if (OnInvalidate)
        OnInvalidate(this);
}

bool TMouseActions::AllColumnSize() const
{
    return d->AllColumnSize;
}

void TMouseActions::SetAllColumnSize(bool Value)
{
    d->AllColumnSize = Value;
}

bool TMouseActions::AllRowSize() const
{
    return d->AllRowSize;
}

void TMouseActions::SetAllRowSize(bool Value)
{
    d->AllRowSize = Value;
}

bool TMouseActions::AllSelect() const
{
    return d->AllSelect;
}

void TMouseActions::SetAllSelect(bool Value)
{
    d->AllSelect = Value;
}

// On by default, unlike most of the switches here.
bool TMouseActions::AutoSizeColOnDblClick() const
{
    return d->AutoSizeColOnDblClick;
}

void TMouseActions::SetAutoSizeColOnDblClick(bool Value)
{
    d->AutoSizeColOnDblClick = Value;
}

bool TMouseActions::CaretPositioning() const
{
    return d->CaretPositioning;
}

void TMouseActions::SetCaretPositioning(bool Value)
{
    d->CaretPositioning = Value;
}

// May be true without a call to its own setter, because SetHotmailRowSelect also turns it on.
bool TMouseActions::CheckAllCheck() const
{
    return d->CheckAllCheck;
}

void TMouseActions::SetCheckAllCheck(bool Value)
{
    d->CheckAllCheck = Value;
}

bool TMouseActions::ColSelect() const
{
    return d->ColSelect;
}

// Does not affect RowSelect or the disjunct kinds, so combinations are left to the caller.
void TMouseActions::SetColSelect(bool Value)
{
    d->ColSelect = Value;
}

bool TMouseActions::DirectComboClose() const
{
    return d->DirectComboClose;
}

void TMouseActions::SetDirectComboClose(bool Value)
{
    d->DirectComboClose = Value;
}

bool TMouseActions::DirectComboDrop() const
{
    return d->DirectComboDrop;
}

void TMouseActions::SetDirectComboDrop(bool Value)
{
    d->DirectComboDrop = Value;
}

bool TMouseActions::DirectDateClose() const
{
    return d->DirectDateClose;
}

void TMouseActions::SetDirectDateClose(bool Value)
{
    d->DirectDateClose = Value;
}

bool TMouseActions::DirectDateDrop() const
{
    return d->DirectDateDrop;
}

void TMouseActions::SetDirectDateDrop(bool Value)
{
    d->DirectDateDrop = Value;
}

bool TMouseActions::DirectEdit() const
{
    return d->DirectEdit;
}

void TMouseActions::SetDirectEdit(bool Value)
{
    d->DirectEdit = Value;
}

// Returns the same field as DisjunctRowSelectDirect; the two differ only in how they are written.
bool TMouseActions::DisjunctRowSelect() const
{
    return d->DisjunctRowSelect;
}

bool TMouseActions::DisjunctRowSelectNoCtrl() const
{
    return d->DisjunctRowSelectNoCtrl;
}

// Not part of the exclusion between the disjunct kinds, and kept when DisjunctRowSelect is
// switched off.
void TMouseActions::SetDisjunctRowSelectNoCtrl(bool Value)
{
    d->DisjunctRowSelectNoCtrl = Value;
}

bool TMouseActions::DisjunctColSelect() const
{
    return d->DisjunctColSelect;
}

bool TMouseActions::DisjunctCellSelect() const
{
    return d->DisjunctCellSelect;
}

// One of the fields that Assign leaves alone, so it has to be set on each object separately.
bool TMouseActions::EditOnDblClickOnly() const
{
    return d->EditOnDblClickOnly;
}

bool TMouseActions::HotmailRowSelect() const
{
    return d->HotmailRowSelect;
}

bool TMouseActions::MoveRowOnNodeClick() const
{
    return d->MoveRowOnNodeClick;
}

void TMouseActions::SetMoveRowOnNodeClick(bool Value)
{
    d->MoveRowOnNodeClick = Value;
}

bool TMouseActions::NoAutoRangeScroll() const
{
    return d->NoAutoRangeScroll;
}

void TMouseActions::SetNoAutoRangeScroll(bool Value)
{
    d->NoAutoRangeScroll = Value;
}

bool TMouseActions::NodeAllExpandContract() const
{
    return d->NodeAllExpandContract;
}

void TMouseActions::SetNodeAllExpandContract(bool Value)
{
    d->NodeAllExpandContract = Value;
}

bool TMouseActions::NoScrollOnPartialRow() const
{
    return d->NoScrollOnPartialRow;
}

void TMouseActions::SetNoScrollOnPartialRow(bool Value)
{
    d->NoScrollOnPartialRow = Value;
}

bool TMouseActions::PreciseCheckBoxCheck() const
{
    return d->PreciseCheckBoxCheck;
}

void TMouseActions::SetPreciseCheckBoxCheck(bool Value)
{
    d->PreciseCheckBoxCheck = Value;
}

// On by default, while PreciseCheckBoxCheck starts off.
bool TMouseActions::PreciseNodeClick() const
{
    return d->PreciseNodeClick;
}

void TMouseActions::SetPreciseNodeClick(bool Value)
{
    d->PreciseNodeClick = Value;
}

bool TMouseActions::RangeSelectAndEdit() const
{
    return d->RangeSelectAndEdit;
}

void TMouseActions::SetRangeSelectAndEdit(bool Value)
{
    d->RangeSelectAndEdit = Value;
}

bool TMouseActions::RowSelect() const
{
    return d->RowSelect;
}

void TMouseActions::SetRowSelect(bool Value)
{
    d->RowSelect = Value;
}

bool TMouseActions::RowSelectPersistent() const
{
    return d->RowSelectPersistent;
}

// Stored independently of RowSelect; neither setter changes the other.
void TMouseActions::SetRowSelectPersistent(bool Value)
{
    d->RowSelectPersistent = Value;
}

bool TMouseActions::SelectOnRightClick() const
{
    return d->SelectOnRightClick;
}

void TMouseActions::SetSelectOnRightClick(bool Value)
{
    d->SelectOnRightClick = Value;
}

bool TMouseActions::SizeFixedCol() const
{
    return d->SizeFixedCol;
}

void TMouseActions::SetSizeFixedCol(bool Value)
{
    d->SizeFixedCol = Value;
}

// Assign keeps this object's value here, while SizeFixedCol is taken from the source.
bool TMouseActions::SizeFixedRow() const
{
    return d->SizeFixedRow;
}

void TMouseActions::SetSizeFixedRow(bool Value)
{
    d->SizeFixedRow = Value;
}

int TMouseActions::WheelIncrement() const
{
    return d->WheelIncrement;
}

// Stored as given, with no range check, so readers must cope with zero, the default, and with
// negative values.
void TMouseActions::SetWheelIncrement(int Value)
{
    d->WheelIncrement = Value;
}

TWheelAction TMouseActions::WheelAction() const
{
    return d->WheelAction;
}

void TMouseActions::SetWheelAction(TWheelAction Value)
{
    // The only option that raises OnChange, and only for a real change; writing the current value
    // again stays silent.
    if (d->WheelAction == Value)
        return;
    d->WheelAction = Value;
    changed();
}

TGridFixedCellEdit TMouseActions::FixedRowsEdit() const
{
    return d->FixedRowsEdit;
}

// Independent of FixedRowsEditor: changing one leaves the other as it was, and rows and columns
// have separate settings for both.
void TMouseActions::SetFixedRowsEdit(TGridFixedCellEdit Value)
{
    d->FixedRowsEdit = Value;
}

TGridFixedCellEdit TMouseActions::FixedColsEdit() const
{
    return d->FixedColsEdit;
}

void TMouseActions::SetFixedColsEdit(TGridFixedCellEdit Value)
{
    d->FixedColsEdit = Value;
}

TGridFixedCellEditor TMouseActions::FixedRowsEditor() const
{
    return d->FixedRowsEditor;
}

void TMouseActions::SetFixedRowsEditor(TGridFixedCellEditor Value)
{
    d->FixedRowsEditor = Value;
}

// Starts as fceEdit although FixedColsEdit starts as fceNone, so an editor kind is already chosen
// when editing is switched on.
TGridFixedCellEditor TMouseActions::FixedColsEditor() const
{
    return d->FixedColsEditor;
}

void TMouseActions::SetFixedColsEditor(TGridFixedCellEditor Value)
{
    d->FixedColsEditor = Value;
}
