/*
 * Drives one cell editor of a grid window with simulated keys and clicks, then compares the cell,
 * the validator's calls and the undo history with a small model of how an edit should end. Acts
 * are drawn from bytes by DrawEnding, or built by the table in PlayEndingsAfterACodeWrite, which
 * hands each to a Driver. EndingPlayer::Play prepares the grid, opens the editor on cell (1, 1),
 * runs enter and leave, lets check judge the result, and then restores the handlers and options.
 * The validator handler fills the validated list that check reads, so the list has to be emptied
 * before each act.
 */
#include "tests/grid/cells/editors/CellEndingActs.h"

#include "grid/cells/editors/EditLink.h"
#include "grid/cells/editors/GridEditors.h"
#include "grid/engine/ExGrid.h"
#include "grid/foundation/cellstore/BaseGrid.h"
#include "grid/foundation/objects/ExObjNavigation.h"
#include "platform/core/locale/FormatSettings.h"
#include "platform/core/text/StringList.h"
#include "tests/support/KeyPresses.h"
#include "tests/support/MouseClicks.h"

#include <QtCore/QLocale>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QWidget>

#include <memory>

namespace cellinput {

namespace {

const char* endKindName(EndKind k)
{
    // Indexed by the enum's integer value, so the order must follow EndKind exactly; a new kind
    // needs its entry here and in the table of editorOfEnding at the same position.
    static const char* names[] = {"Normal",   "ComboEdit",    "EditBtn",      "MaskEditBtn",
                                  "Button",   "EditLink",     "RichEdit",     "DateTimeEdit",
                                  "MemoDropDown", "CalculatorDropDown", "TimePickerDropDown",
                                  "ColorPickerDropDown"};
    return names[int(k)];
}

const char* endWayName(EndWay w)
{
    static const char* names[] = {"Enter", "Tab", "Esc", "Down", "a click on another cell",
                                  "the focus to another control", "the window closing"};
    return names[int(w)];
}

const char* endValidatorName(EndValidator v)
{
    static const char* names[] = {"accepts", "refuses", "refuses with a message box", "replaces"};
    return names[int(v)];
}

// Play answers the grid's editor-type query with this value. The entries stand in EndKind order,
// and EditLink maps to edCustom, the kind whose control comes from the link set on the grid.
TEditorType editorOfEnding(EndKind k)
{
    static const TEditorType types[] = {edNormal,         edComboEdit,          edEditBtn,           edMaskEditBtn,
                                        edButton,         edCustom,             edRichEdit,          edDateTimeEdit,
                                        edMemoDropDown,   edCalculatorDropDown, edTimePickerDropDown,
                                        edColorPickerDropDown};
    return types[int(k)];
}

// Play asks this to learn which kinds may be absent from the build and so need the fallback to the
// plain edit.
bool isDropDownFamily(EndKind k)
{
    return k == EndKind::DateTimeEdit || k == EndKind::MemoDropDown || k == EndKind::CalculatorDropDown ||
           k == EndKind::TimePickerDropDown || k == EndKind::ColorPickerDropDown;
}

// The colour the cell has before the edit, and the one the colour picker's
// input (Down on its closed picker: the next colour) chooses.
constexpr TColor colourBefore = 0x0000FF;
constexpr TColor colourChosen = 0x00FF00;

// The kinds whose input surely changes the value: text typed into them (a
// digit typed into the time picker included).
bool inputChanges(EndKind k)
{
    // check uses this to decide whether a missing validation is a fault. For the button and the
    // date editor it is not one by itself: with AlwaysValidate off they may end unvalidated as
    // long as the cell's text is unchanged.
    return k != EndKind::Button && k != EndKind::DateTimeEdit;
}

// Down steps a list, a date or a colour: those are left other ways. In the memo,
// calculator and time picker with their pop-up closed Up and Down end the
// edit as Enter does, validated. A button takes Enter and Tab as a button
// does; a rich edit takes Enter as a line break.
bool wayFits(EndKind k, EndWay w)
{
    if (w == EndWay::Enter && k == EndKind::RichEdit)
        return false;
    // The kinds left out are ComboEdit, DateTimeEdit and ColorPickerDropDown. Esc, ClickCell,
    // FocusOther and WindowCloses fall through to the end and fit every kind, which DrawEnding
    // relies on.
    if (w == EndWay::Down)
        return k == EndKind::Normal || k == EndKind::EditBtn || k == EndKind::MaskEditBtn || k == EndKind::EditLink ||
               k == EndKind::RichEdit || k == EndKind::Button || k == EndKind::MemoDropDown ||
               k == EndKind::CalculatorDropDown || k == EndKind::TimePickerDropDown;
    if (w == EndWay::Enter || w == EndWay::Tab)
        return k != EndKind::Button;
    return true;
}

// The cell's text before the edit, in a form that suits the kind: a number for the calculator, a
// date or a time for the pickers. The default "old" is also an item of the list Play gives the
// combo.
QString beforeOf(EndKind k)
{
    switch (k) {
    case EndKind::CalculatorDropDown: return QStringLiteral("12");
    case EndKind::DateTimeEdit: return QStringLiteral("16/03/2023 13:45");
    case EndKind::TimePickerDropDown: return QStringLiteral("13:45:00");
    default: return QStringLiteral("old");
    }
}

// What code writes into the cell of the kind while its editor is open.
QString writtenOf(EndKind k)
{
    // Each text differs from the one beforeOf gives for the same kind, for example "9" against
    // "12", so check can tell whether the cell holds the text from before or the one code wrote.
    switch (k) {
    case EndKind::CalculatorDropDown: return QStringLiteral("9");
    case EndKind::DateTimeEdit: return QStringLiteral("19/12/2026 08:37");
    case EndKind::TimePickerDropDown: return QStringLiteral("10:15:00");
    default: return QStringLiteral("code");
    }
}

// The edit link of the custom kind: a line edit.
class LineEditLink : public TEditLink {
public:
    QLineEdit* edit = nullptr;

    void CreateEditor(QWidget* AParent) override
    {
        // The control is made once and moved to a new parent when that changes, so one link serves
        // many acts. The link never deletes it; the Qt parent owns it.
        if (!edit)
            edit = new QLineEdit(AParent);
        else if (edit->parentWidget() != AParent)
            edit->setParent(AParent);
    }
    QWidget* GetEditControl() override { return edit; }
    QString GetEditorValue() override { return edit ? edit->text() : QString(); }
    void SetEditorValue(const QString& Value) override
    {
        if (edit)
            edit->setText(Value);
    }
};

} // namespace

QString DescribeEnding(const EndingAct& a)
{
    // All five arguments go into a single arg call, so a percent sign in one of them is not taken
    // for a placeholder. A full result reads {Normal, left by Tab, validator replaces,
    // AlwaysValidate on, code writes the cell before}.
    return QStringLiteral("{%1, left by %2, validator %3, AlwaysValidate %4%5}")
        .arg(QLatin1String(endKindName(a.kind)), QLatin1String(endWayName(a.way)),
             QLatin1String(endValidatorName(a.validator)), a.alwaysValidate ? QStringLiteral("on") : QStringLiteral("off"),
             a.codeWrites ? QStringLiteral(", code writes the cell before") : QString());
}

QStringList PlayEndingsAfterACodeWrite(Driver& driver, EndSettings Settings)
{
    QStringList faults;
    // Sets codeWrites itself, so the entries below give only the first four fields. A fault is
    // collected and the table goes on, so one run reports every failing act.
    const auto play = [&](EndingAct act) {
        act.codeWrites = true;
        const QString fault = driver.PlayEnding(act);
        if (!fault.isEmpty())
            faults << fault;
    };
    for (int k = 0; k < int(EndKind::Count); ++k) {
        if (EndKind(k) == EndKind::Button)
            continue;
        for (int w = 0; w < int(EndWay::Count); ++w) {
            if (!wayFits(EndKind(k), EndWay(w)))
                continue;
            // Only validators that let a value through are played here; refusals come from drawn
            // acts.
            for (const EndValidator v : {EndValidator::Accepts, EndValidator::Replaces}) {
                // By turns, the parity of the way's index picks the setting: Tab (1), Down (3) and
                // FocusOther (5) run with AlwaysValidate on, Enter (0), Esc (2), ClickCell (4) and
                // WindowCloses (6) with it off. That halves the number of acts compared with
                // OffAndOn.
                if (Settings == EndSettings::ByTurns) {
                    play({EndKind(k), EndWay(w), v, w % 2 == 1});
                    continue;
                }
                for (const bool always : {false, true})
                    play({EndKind(k), EndWay(w), v, always});
            }
        }
    }
    return faults;
}

EndingAct DrawEnding(ByteSource& s)
{
    EndingAct a;
    a.kind = EndKind(s.Pick(int(EndKind::Count)));
    a.way = EndWay(s.Pick(int(EndWay::Count)));
    // A way that does not fit is swapped for ClickCell, which fits every kind, instead of being
    // drawn again. Each act therefore takes exactly four picks, and the picks of later acts do not
    // shift.
    if (!wayFits(a.kind, a.way))
        a.way = EndWay::ClickCell;
    a.validator = EndValidator(s.Pick(int(EndValidator::Count)));
    a.alwaysValidate = s.Pick(2) == 1;
    return a;
}

struct EndingPlayer::Private {
    TExStringGrid& grid;
    QWidget& window;
    TExGridUndoRedo& undo;
    LineEditLink link;
    QPushButton* other = nullptr;
    // The values the validator was given during the current act, in order and as they were before
    // any replacement.
    QStringList validated;

    Private(TExStringGrid& g, QWidget& w, TExGridUndoRedo& u) : grid(g), window(w), undo(u) {}

    void key(int k, Qt::KeyboardModifiers mods = Qt::NoModifier) { testsupport::TypeKey(window, k, mods); }
    void showWindow()
    {
        if (!window.isVisible())
            window.show();
        QApplication::setActiveWindow(&window);
        QApplication::processEvents();
    }
    // EditMode alone is not enough: Tab may close this editor and open one on the next cell, and
    // that must not count as the edit on (1, 1) being still open.
    bool openOnCell() const { return grid.EditMode() && grid.Col() == 1 && grid.Row() == 1; }

    // Makes the kind's own input in the open editor. The keys have to agree with inputChanges, and
    // Down in the colour picker has to land on colourChosen, or check would judge by the wrong
    // model.
    void enter(EndKind k)
    {
        switch (k) {
        case EndKind::Button: key(Qt::Key_Space); break;
        case EndKind::DateTimeEdit: key(Qt::Key_Up); break;
        // Up and Down end the time picker's edit: a digit is typed instead.
        case EndKind::TimePickerDropDown: key(Qt::Key_0); break;
        case EndKind::CalculatorDropDown: key(Qt::Key_7); break;
        case EndKind::ColorPickerDropDown: key(Qt::Key_Down); break;
        default: testsupport::TypeText(window, QStringLiteral("XY"));
        }
    }
    void leave(EndWay w)
    {
        switch (w) {
        case EndWay::Enter: key(Qt::Key_Return); break;
        case EndWay::Tab: key(Qt::Key_Tab); break;
        case EndWay::Esc: key(Qt::Key_Escape); break;
        case EndWay::Down: key(Qt::Key_Down); break;
        case EndWay::ClickCell: {
            // The cell just below the edited one, clicked at its centre. Play empties it
            // beforehand.
            const TRect r = grid.CellRect(1, 2);
            testsupport::ClickAsPerson(grid.viewport(), QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
            break;
        }
        case EndWay::FocusOther: testsupport::ClickAsPerson(other); break;
        case EndWay::WindowCloses:
            // The window is only hidden, so the same grid can be shown again by showWindow and
            // checked further.
            window.hide();
            QApplication::processEvents();
            break;
        default: break;
        }
        // Lets queued events, such as focus changes, run before check looks at the grid.
        QApplication::processEvents();
    }
    QString check(const EndingAct& a, const QString& before);
};

EndingPlayer::EndingPlayer(TExStringGrid& grid, QWidget& window, TExGridUndoRedo& undo)
    : p(new Private(grid, window, undo))
{
    // A child of the window, which owns it, so the destructor leaves it alone. It needs a focus
    // policy that accepts clicks, because the FocusOther way works by clicking it, and an explicit
    // show, because a child added to a visible window stays hidden otherwise.
    p->other = new QPushButton(QStringLiteral("OK"), &window);
    p->other->setGeometry(10, 220, 80, 24);
    p->other->setFocusPolicy(Qt::StrongFocus);
    p->other->show();
}

EndingPlayer::~EndingPlayer()
{
    // The link lives inside Private, so the grid has to let go of it before Private is deleted.
    // This also means the grid must outlive the player.
    if (p->grid.EditLink() == &p->link)
        p->grid.SetEditLink(nullptr);
    delete p;
}

// Returns the first broken rule, or an empty string. The before parameter is the text the edit
// counts as starting from: with codeWrites that is the text code wrote, not the one the cell had
// when the editor opened. The undo test comes last because it changes the cell.
QString EndingPlayer::Private::check(const EndingAct& a, const QString& before)
{
    const QString held = grid.GridCells(1, 1);
    const bool refusing = a.validator == EndValidator::Refuses || a.validator == EndValidator::RefusesWithMessage;
    if (a.kind == EndKind::ColorPickerDropDown) {
        const TColor colour = grid.Colors(1, 1);
        // The chosen colour is expected only when the validator lets the value through, code did
        // not write and the way was not Esc. Enter with Accepts expects 0x00FF00, while Enter with
        // Refuses expects 0x0000FF.
        const bool chosenLands = !refusing && !a.codeWrites && a.way != EndWay::Esc;
        const TColor expectedColour = chosenLands ? colourChosen : colourBefore;
        if (colour != expectedColour)
            return QStringLiteral("the cell's colour is %1, the model says %2")
                .arg(quint32(colour), 0, 16)
                .arg(quint32(expectedColour), 0, 16);
    }
    if (a.way == EndWay::Esc) {
        if (grid.EditMode())
            return QStringLiteral("Esc left the editor open");
        if (held != before)
            return QStringLiteral("after Esc the cell holds \"%1\"").arg(held);
        // Play resets the history before opening the editor, so any step found here was made
        // during the act. This covers acts with codeWrites too: the write in the middle must not
        // leave a step either.
        if (undo.CanUndo())
            return QStringLiteral("Esc left a step in the history");
        return {};
    }
    if (validated.size() > 1)
        return QStringLiteral("validated %1 times: %2").arg(validated.size()).arg(validated.join(QStringLiteral(" | ")));
    if (validated.isEmpty()) {
        if (a.alwaysValidate)
            return QStringLiteral("left without a validation under AlwaysValidate");
        // A write by code starts the edit over, so the input made before it no longer calls for a
        // validation. What remains acceptable below is an unvalidated ending with the text
        // unchanged.
        if (inputChanges(a.kind) && !a.codeWrites)
            return QStringLiteral("a changed value left without a validation; the cell holds \"%1\"").arg(held);
        if (held != before)
            return QStringLiteral("\"%1\" reached the cell without a validation").arg(held);
        return {};
    }
    const QString value = validated.first();
    if (a.codeWrites && value != before)
        return QStringLiteral("the validator had \"%1\", not the text code wrote").arg(value);
    // The model does not predict what the keys produce; it starts from the value the validator was
    // given. If that was "XY" and the cell held "old", Accepts expects "XY", Replaces "R:XY" and
    // either refusal "old".
    const QString expected =
        refusing ? before : a.validator == EndValidator::Replaces ? QStringLiteral("R:") + value : value;
    if (held != expected)
        return QStringLiteral("the validator had \"%1\"; the cell holds \"%2\", the model says \"%3\"")
            .arg(value, held, expected);
    const bool mayClose = a.way == EndWay::FocusOther || a.way == EndWay::WindowCloses;
    if (refusing && !openOnCell() && !mayClose)
        return QStringLiteral("a refused value closed the editor, or the current cell moved");
    if (!refusing && openOnCell())
        return QStringLiteral("the editor stayed open on its cell after an accepted value");
    // Skipped while an editor is open, as after a Tab that opened the next cell. Otherwise a
    // single Undo has to bring the starting text back.
    if (!grid.EditMode() && held != before) {
        undo.Undo();
        if (grid.GridCells(1, 1) != before)
            return QStringLiteral("Undo left \"%1\"").arg(grid.GridCells(1, 1));
    }
    return {};
}

// Runs one act from setup to restoring the grid. The handlers set here capture the player, so the
// function keeps a single exit at the end: a return in between would leave them on the grid.
QString EndingPlayer::Play(const EndingAct& act)
{
    TExStringGrid& g = p->grid;
    EndingAct a = act;
    // The plain edit accepts every way out, so the swap never yields an act that wayFits would
    // reject. Because the copy is changed, input, model and fault text all speak of Normal from
    // here on.
    if (isDropDownFamily(a.kind) && !GridDropDownEditorRegistered(editorOfEnding(a.kind)))
        a.kind = EndKind::Normal;
    // The date text 16/03/2023 puts the day first, so the act sets its own locale instead of
    // depending on the machine's.
    const platform::ScopedFormatSettings locale(platform::FormatSettingsFromLocale(QLocale(QStringLiteral("en_GB"))));
    const auto keptType = g.OnGetEditorType;
    const auto keptValidate = g.OnCellValidate;
    const auto keptEllips = g.OnEllipsClick;
    const TGridOptions keptOptions = g.Options();
    const bool keptAlways = g.AlwaysValidate();
    const TEditorType type = editorOfEnding(a.kind);
    // Answers the same type for every cell, so an editor that Tab opens on the next cell is of
    // this kind too.
    g.OnGetEditorType = [type](TObject*, int, int, TEditorType& e) { e = type; };
    g.EditCombo()->Items().Assign(QStringList{QStringLiteral("old"), QStringLiteral("other")});
    g.SetEditLink(&p->link);
    g.OnEllipsClick = [](TObject*, int, int, QString& s) { s = QStringLiteral("clicked"); };
    g.SetOptions(a.way == EndWay::Tab ? g.Options() | goTabs : g.Options() & ~TGridOptions(goTabs));
    g.SetAlwaysValidate(a.alwaysValidate);
    p->validated.clear();
    g.OnCellValidate = [this, v = a.validator](TObject*, int, int, QString& value, bool& valid) {
        // Recorded before the message box and the replacement, so check sees the value exactly as
        // the editor left it.
        p->validated << value;
        if (v == EndValidator::RefusesWithMessage) {
            // A real window takes the focus while the user reads it.
            QDialog box(&p->window);
            // The timer has to be set before exec, which blocks: it fires inside the dialog's own
            // event loop and closes the box without a user.
            QTimer::singleShot(0, &box, &QDialog::reject);
            box.exec();
        }
        valid = v == EndValidator::Accepts || v == EndValidator::Replaces;
        if (v == EndValidator::Replaces)
            value = QStringLiteral("R:") + value;
    };
    // the plain cell of an earlier act's: shown, unmerged, one line
    if (g.IsMergedCell(1, 1))
        g.SplitCells(1, 1);
    if (g.IsHiddenColumn(1))
        g.UnHideColumn(1);
    g.SetMultilinecells(false);
    g.SetWordWrap(false);
    g.Navigation()->SetLineFeedOnEnter(false);
    p->showWindow();
    const QString before = beforeOf(a.kind);
    // The text check and the closing Esc expect as the starting one. With codeWrites on a plain
    // edit the cell opens on "old" but start is "code".
    const QString start = a.codeWrites ? writtenOf(a.kind) : before;
    g.SetCells(1, 1, before);
    g.SetColors(1, 1, colourBefore);
    g.SetCells(1, 2, QString());
    g.SetCells(2, 1, QString());
    g.MoveToCell(1, 1);
    // Comes after the cells and colours are set, so the setup leaves no step that check could
    // mistake for one of the edit's.
    p->undo.Reset();
    g.setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    p->key(Qt::Key_F2);
    QString fault;
    if (!g.EditMode()) {
        fault = QStringLiteral("F2 opened no editor");
    } else {
        p->enter(a.kind);
        if (a.codeWrites) {
            // Written while the editor is still open and after the input, which is the case
            // codeWrites stands for.
            g.SetCells(1, 1, start);
            QApplication::processEvents();
        }
        p->leave(a.way);
        fault = p->check(a, start);
    }
    // WindowCloses hid the window; it has to be visible and active again before a key can reach an
    // editor left open.
    p->showWindow();
    if (g.EditMode()) {
        // Esc closes whatever is still open: on the edited cell (a refusal)
        // with the cell's text from before; an editor Tab opened on the next
        // cell leaves the edited one as it is.
        const QString expected = p->openOnCell() ? start : g.GridCells(1, 1);
        p->validated.clear();
        // the user comes back to the editor a refusal left open where the
        // focus went elsewhere
        if (QWidget* control = g.EditCtrl(); control && control->isVisible() && !control->hasFocus())
            control->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        p->key(Qt::Key_Escape);
        // A fault from check takes precedence, so the report names the first thing that went
        // wrong.
        if (fault.isEmpty() && g.EditMode())
            fault = QStringLiteral("Esc did not close the editor left open");
        else if (fault.isEmpty() && g.GridCells(1, 1) != expected)
            fault = QStringLiteral("Esc on the editor left open left \"%1\"").arg(g.GridCells(1, 1));
        // Closes the editor by force even after a fault, so that the next act does not start
        // inside it.
        if (g.EditMode())
            g.HideInplaceEdit();
    }
    // Restores what was saved above. The edit link is not saved: it is cleared, whatever it was
    // before the act.
    g.OnCellValidate = keptValidate;
    g.OnGetEditorType = keptType;
    g.OnEllipsClick = keptEllips;
    g.SetOptions(keptOptions);
    g.SetAlwaysValidate(keptAlways);
    g.SetEditLink(nullptr);
    if (g.EditMode()) {
        g.HideInplaceEdit();
        if (fault.isEmpty())
            fault = QStringLiteral("the editor would not close");
    }
    return fault.isEmpty() ? QString() : DescribeEnding(a) + QStringLiteral(": ") + fault;
}

} // namespace cellinput
