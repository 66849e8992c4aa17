#include "tests/grid/dropdown/acts/ComboActs.h"

#include "grid/cells/editors/GridEditors.h"
#include "grid/engine/ExGrid.h"
#include "tests/grid/dropdown/acts/ComboModel.h"
#include "tests/support/KeyPresses.h"
#include "tests/support/MouseClicks.h"
#include "tests/support/WheelShapes.h"

#include <QtWidgets/QAbstractItemView>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>

#include <vector>

namespace dropdownacts {
namespace {

struct ComboList {
    const char* name;
    QStringList items;
    // Texts the cells start with: items, texts of no item (another
    // program's file: leading zeros and blanks, letter case), empty.
    QStringList texts;
    // What is typed: items, their beginnings, numbers past the items, typed
    // texts corrected by Backspace (<) or Delete (>).
    QStringList typed;
};

QStringList numbers(int Count)
{
    QStringList items;
    for (int i = 0; i < Count; ++i)
        items << QString::number(i);
    return items;
}

const std::vector<ComboList>& listTable(bool Editable)
{
    static const std::vector<ComboList> lists = {
        {"positions", numbers(1440),
         {"12", "0", "1439", "012", " 3", "", "1440"},
         {"1440", "2000", "14400", "14399", "-1", "12", "7", "143", "1439", "0", "144<5", "1440<5", "144>5",
          "23<5", "1<<7", "9<"}},
        {"bits", numbers(8), {"3", "0", "7", " 3", "8", ""}, {"17", "8", "3", "7", "0", "-1", "35", "3<5", "9<2"}},
        {"conversions",
         {"None", "Float", "Float * 10", "Float * 100", "Float * 1000", "Float / 10", "Float / 100", "Float / 1000",
          "Int * 10", "Int * 100", "Int * 1000"},
         {"Float * 10", "None", "Float", "Int * 1000", "float * 10", "Float/10", "Float / 1000", ""},
         {"Float / 1000", "Int * 1000", "Float", "Int *", " 1000", "Float * 10", "fl", "x", "None", "Float *</ 1000",
          "Int *<* 100", "Floax<t / 10"}},
        // Items that differ only in letter case are two choices.
        {"letter cases", {"ab", "AB", "Abc"}, {"AB", "ab", "Abc", "aB", "abc", ""},
         {"AB", "ab", "Ab", "aB", "ABC", "a", "AB<B", "x"}},
        {"security levels", {"NoAuth NoPriv", "Auth NoPriv", "Auth Priv"},
         {"Auth Priv", "NoAuth NoPriv", "Auth NoPriv", "auth priv", "Auth", ""},
         {"Auth Priv", "Auth ", "Priv", "NoAuth NoPriv", "auth no", "x", "Auth P<NoPriv", "Auth N>Priv"}},
    };
    static const std::vector<ComboList> editable = {
        {"community names", {"Quarry", "Lantern"},
         {"Lantern", "Quarry", "public", "lantern", "La", ""},
         {"La", "Lantern", "Quarry", "public", "lx", "q", "Lanternlanternla"}},
    };
    return Editable ? editable : lists;
}

constexpr int quickMs = 150;
constexpr int slowMs = 600;
// Below the rows of the other kinds' rounds and clear of the cells a click
// elsewhere goes to.
constexpr int comboRow = 3;

// What may open an edit by typing: a text that starts with Backspace or
// Delete would be no opening of a list but a correction of nothing.
QStringList opening(const QStringList& Typed)
{
    QStringList texts;
    for (const QString& t : Typed)
        if (!t.startsWith(QLatin1Char('<')) && !t.startsWith(QLatin1Char('>')))
            texts << t;
    return texts;
}

QStringList names(const QStringList& Texts)
{
    QStringList quoted;
    for (const QString& t : Texts)
        quoted << QLatin1Char('"') + t + QLatin1Char('"');
    return quoted;
}

class ComboRound {
public:
    ComboRound(ComboDesk& Desk, bool Editable) : desk_(Desk), editable_(Editable) {}
    void Play();

private:
    int choose(const QStringList& Options) { return Options.size() == 1 ? 0 : desk_.choose(Options); }
    TGridCombo* combo() const { return desk_.grid->EditCombo(); }
    bool dropped() const { return combo()->view()->isVisible(); }
    int highlighted() const;
    void key(int Key, Qt::KeyboardModifiers Mods = Qt::NoModifier);
    void edit(ComboModel& Model, int Col);
    QStringList actOptions(const ComboModel& Model, int Count) const;
    void act(ComboModel& Model, const QString& Act);
    void type(ComboModel& Model, const QString& Text);
    void clickArrow();
    void wheel(ComboModel& Model, const QString& Shape, bool OverList);
    void sendKeys(QChar C);
    void clickItem(ComboModel& Model, int Item);
    void otherButtonClick(const testsupport::ClickDelivery& Click, bool OnLastItem);
    bool agrees(const ComboModel& Model);

    ComboDesk& desk_;
    bool editable_;
    const ComboList* list_ = nullptr;
};

void ComboRound::key(int Key, Qt::KeyboardModifiers Mods)
{
    testsupport::TypeKey(*desk_.window, Key, Mods);
    desk_.settle();
}

int ComboRound::highlighted() const
{
    const QModelIndex current = combo()->view()->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void ComboRound::Play()
{
    TExStringGrid* grid = desk_.grid;
    const std::vector<ComboList>& lists = listTable(editable_);
    QStringList listNames;
    for (const ComboList& l : lists)
        listNames << QString::fromLatin1(l.name);
    list_ = &lists[choose(listNames)];
    const bool lookup = choose({QStringLiteral("lookup off"), QStringLiteral("lookup on")}) == 1;
    grid->SetLookup(lookup);
    grid->SetMaxComboLength(editable_ ? 15 : 0);
    const int cells = choose({QStringLiteral("two cells"), QStringLiteral("three cells")}) + 2;
    int col = 1;
    for (int k = 0; k < cells && !desk_.failed() && !desk_.empty(); ++k) {
        if (k > 0 && choose({QStringLiteral("next cell"), QStringLiteral("same cell")}) == 0)
            ++col;
        const QString text = list_->texts[choose(names(list_->texts))];
        grid->ClearComboString();
        for (const QString& item : list_->items)
            grid->AddComboString(item);
        grid->SetCells(col, comboRow, text);
        desk_.setCombo(col, comboRow, editable_);
        grid->setFocus(Qt::OtherFocusReason);
        grid->SetCol(col);
        grid->SetRow(comboRow);
        desk_.settle();
        ComboModel model(editable_, list_->items, editable_ ? 15 : 0, lookup);
        model.Begin(text);
        // The edit opens by F2, or by the first key typed on the closed cell.
        if (choose({QStringLiteral("F2"), QStringLiteral("typed on the closed cell")}) == 0)
            key(Qt::Key_F2);
        else
            type(model, list_->typed[choose(names(opening(list_->typed)))]);
        edit(model, col);
    }
    grid->SetLookup(false);
    grid->SetMaxComboLength(0);
}

bool ComboRound::agrees(const ComboModel& Model)
{
    const auto state = [](bool On, const char* Yes, const char* No) { return QString::fromLatin1(On ? Yes : No); };
    if (desk_.grid->EditMode() != Model.Editing()) {
        desk_.fail(QStringLiteral("the combo edit is %1 where the model has it %2")
                       .arg(state(desk_.grid->EditMode(), "open", "ended"), state(Model.Editing(), "open", "ended")));
        return false;
    }
    if (!Model.Editing())
        return true;
    if (dropped() != Model.Open()) {
        desk_.fail(QStringLiteral("the combo's list is %1 where the model has it %2")
                       .arg(state(dropped(), "open", "closed"), state(Model.Open(), "open", "closed")));
        return false;
    }
    if (Model.Open() && highlighted() != Model.Highlight()) {
        desk_.fail(QStringLiteral("the open list highlights item %1 where the model highlights %2")
                       .arg(highlighted())
                       .arg(Model.Highlight()));
        return false;
    }
    return true;
}

void ComboRound::edit(ComboModel& Model, int Col)
{
    for (int count = 0; Model.Editing() && !desk_.failed(); ++count) {
        if (!agrees(Model))
            return;
        if (desk_.empty()) {
            key(Qt::Key_Escape);
            Model.Escape();
            if (desk_.grid->EditMode())
                key(Qt::Key_Escape);
            break;
        }
        const QStringList acts = actOptions(Model, count);
        const QString chosen = acts[choose(acts)];
        act(Model, chosen);
        // Every act but typing ends with the user's second.
        if (!chosen.startsWith(QLatin1String("type \"")))
            Model.Pause();
    }
    if (desk_.failed() || !agrees(Model))
        return;
    const QString actual = desk_.grid->Cells(Col, comboRow);
    if (actual != Model.Expected())
        desk_.fail(QStringLiteral("combo cell (%1,%2) holds \"%3\" where the model expects \"%4\" (it held \"%5\")")
                       .arg(Col)
                       .arg(comboRow)
                       .arg(actual, Model.Expected(), Model.Original()));
}

QStringList ComboRound::actOptions(const ComboModel& Model, int Count) const
{
    QStringList acts{QStringLiteral("Enter"), QStringLiteral("Tab"), QStringLiteral("Esc")};
    // The window's OK ends a long edit, the list open or closed.
    if (Count >= 14)
        return acts << QStringLiteral("OK") << QStringLiteral("press outside");
    acts << QStringLiteral("F4") << QStringLiteral("Alt+Down") << QStringLiteral("Alt+Up")
         << QStringLiteral("arrow button");
    // A press of any button anywhere outside the editor.
    acts << QStringLiteral("press outside");
    if (Model.Open()) {
        acts << QStringLiteral("click away") << QStringLiteral("Up") << QStringLiteral("Down")
             << QStringLiteral("click first") << QStringLiteral("click last");
        if (Model.Highlight() >= 0)
            acts << QStringLiteral("click shown");
    } else if (!Model.Editable()) {
        acts << QStringLiteral("Up") << QStringLiteral("Down");
    }
    // The wheel in every shape over the cell, and over the open list; over an
    // editable combo only the shapes that turn nothing vertically.
    const QStringList shapes =
        Model.Editable() && !Model.Open() ? testsupport::SidewaysWheelShapeNames() : testsupport::WheelShapeNames();
    for (const QString& shape : shapes) {
        acts << QStringLiteral("wheel over the cell: ") + shape;
        if (Model.Open())
            acts << QStringLiteral("wheel over the list: ") + shape;
    }
    if (!Model.Editable() || Model.Open())
        acts << QStringLiteral("Home") << QStringLiteral("End");
    // An editable combo is typed in while its list is closed, from where the
    // caret is known.
    if (!Model.Editable() || (!Model.Open() && Model.CaretKnown()))
        for (const QString& t : list_->typed)
            acts << QStringLiteral("type \"%1\"").arg(t);
    if (!Model.Editable())
        acts << QStringLiteral("Backspace") << QStringLiteral("Delete");
    // A click of any button but the left one on an item of the open list,
    // or on the arrow of the closed one, changes nothing.
    if (!Model.Open() || !Model.Items().isEmpty())
        for (const std::string& click : testsupport::OtherButtonClickNames())
            acts << QString::fromStdString(click) + (Model.Open() ? QStringLiteral(" on last") : QStringLiteral(" on the arrow"));
    // Code writes the edited cell, the list closed or open.
    acts << QStringLiteral("code writes \"%1\"").arg(list_->texts.front())
         << QStringLiteral("code writes \"%1\"").arg(list_->items.back());
    if (Model.Editable() && !Model.Open())
        acts << (Model.CaretKnown() ? QStringLiteral("Backspace") : QStringLiteral("End"));
    return acts;
}

void ComboRound::act(ComboModel& Model, const QString& Act)
{
    if (Act == QLatin1String("Enter") || Act == QLatin1String("Tab")) {
        key(Act == QLatin1String("Enter") ? Qt::Key_Return : Qt::Key_Tab);
        Model.Enter();
    } else if (Act == QLatin1String("Esc")) {
        key(Qt::Key_Escape);
        Model.Escape();
    } else if (Act == QLatin1String("F4") || Act == QLatin1String("Alt+Down") || Act == QLatin1String("Alt+Up")) {
        if (Act == QLatin1String("F4"))
            key(Qt::Key_F4);
        else
            key(Act == QLatin1String("Alt+Up") ? Qt::Key_Up : Qt::Key_Down, Qt::AltModifier);
        Model.Toggle();
    } else if (Act == QLatin1String("arrow button")) {
        clickArrow();
        Model.Toggle();
    } else if (Act == QLatin1String("click away")) {
        testsupport::ClickAsPerson(desk_.grid->viewport(), desk_.awayPoint());
        desk_.settle();
        Model.CloseAway();
        // The click may also reach the cell it was made on, which ends the edit.
        if (!desk_.grid->EditMode())
            Model.Leave();
    } else if (Act == QLatin1String("press outside")) {
        // An open list takes the first press and closes; a press outside a
        // closed list ends the edit as a click on another cell does.
        const testsupport::PressOutside& press = desk_.choosePress();
        const bool wasOpen = Model.Open();
        if (!desk_.pressOnce(press))
            return;
        if (wasOpen) {
            Model.CloseAway();
            if (desk_.grid->EditMode() && !desk_.pressOnce(press))
                return;
        }
        Model.Leave();
        desk_.scrollBack();
    } else if (Act == QLatin1String("OK")) {
        // The first click outside an open list may only close it.
        testsupport::ClickAsPerson(desk_.ok, QPoint(5, 5));
        desk_.settle();
        if (Model.Open())
            Model.CloseAway();
        if (desk_.grid->EditMode()) {
            testsupport::ClickAsPerson(desk_.ok, QPoint(5, 5));
            desk_.settle();
        }
        Model.Leave();
    } else if (Act == QLatin1String("Up") || Act == QLatin1String("Down")) {
        key(Act == QLatin1String("Up") ? Qt::Key_Up : Qt::Key_Down);
        Model.Arrow(Act == QLatin1String("Up") ? -1 : 1);
    } else if (Act.contains(QLatin1String(" click, "))) {
        const qsizetype on = Act.indexOf(QLatin1String(" on "));
        const bool onLast = Act.mid(on + 4) == QLatin1String("last");
        otherButtonClick(testsupport::ClickDeliveryNamed(Act.left(on).toStdString()), onLast);
        if (onLast)
            Model.Hover(int(Model.Items().size()) - 1);
    } else if (Act.startsWith(QLatin1String("click "))) {
        const int item = Act == QLatin1String("click first")  ? 0
                         : Act == QLatin1String("click last") ? int(Model.Items().size()) - 1
                                                              : Model.Highlight();
        clickItem(Model, item);
    } else if (Act == QLatin1String("Backspace") || Act == QLatin1String("Delete")) {
        key(Act == QLatin1String("Backspace") ? Qt::Key_Backspace : Qt::Key_Delete);
        if (Model.Editable())
            Model.Backspace();
        else
            Model.TakeBack();
    } else if (Act == QLatin1String("End") && Model.Editable() && !Model.Open()) {
        key(Qt::Key_End);
        Model.End();
    } else if (Act == QLatin1String("Home") || Act == QLatin1String("End")) {
        key(Act == QLatin1String("Home") ? Qt::Key_Home : Qt::Key_End);
        Model.Ends(Act == QLatin1String("Home") ? -1 : 1);
    } else if (Act.startsWith(QLatin1String("wheel over the "))) {
        const bool overList = Act.startsWith(QLatin1String("wheel over the list: "));
        wheel(Model, Act.mid(Act.indexOf(QLatin1String(": ")) + 2), overList);
    } else if (Act.startsWith(QLatin1String("type \""))) {
        type(Model, Act.mid(6).chopped(1));
    } else if (Act.startsWith(QLatin1String("code writes \""))) {
        const QString text = Act.mid(13).chopped(1);
        desk_.grid->SetCells(desk_.grid->DisplayToRealCol(desk_.grid->Col()), desk_.grid->Row(), text);
        desk_.settle();
        Model.CodeWrites(text);
    }
}

// The toolkit takes a release for a press held on the list it opened once its
// double-click interval has passed in real time. A busy machine can spend that
// long on the press alone; the person's click is a quick one.
void ComboRound::clickArrow()
{
    TGridCombo* c = combo();
    const int interval = QApplication::doubleClickInterval();
    // Below the ten seconds between a person's clicks, so that no click pairs with the last.
    QApplication::setDoubleClickInterval(5000);
    testsupport::ClickAsPerson(c, QPoint(c->width() - 6, c->height() / 2));
    QApplication::setDoubleClickInterval(interval);
    desk_.settle();
}

void ComboRound::clickItem(ComboModel& Model, int Item)
{
    QAbstractItemView* view = combo()->view();
    const QModelIndex index = view->model()->index(Item, combo()->modelColumn(), view->rootIndex());
    view->scrollTo(index);
    testsupport::ClickAsPerson(view->viewport(), view->visualRect(index).center());
    desk_.settle();
    Model.Pick(Item);
}

// A click of another button than the left one on the last item of the open
// list, or on the arrow of the closed combo: the list stays as it was.
void ComboRound::otherButtonClick(const testsupport::ClickDelivery& Click, bool OnLastItem)
{
    TGridCombo* c = combo();
    if (OnLastItem) {
        QAbstractItemView* view = c->view();
        const QModelIndex index = view->model()->index(view->model()->rowCount() - 1, c->modelColumn(), view->rootIndex());
        view->scrollTo(index);
        // The pointer comes onto the item from off the list, as a person's
        // does, highlighting it on the way.
        testsupport::MovePointer(view->viewport(), QPoint(-40, -40));
        testsupport::DeliverClick(view->viewport(), view->visualRect(index).center(), Click);
    } else {
        testsupport::DeliverClick(c, QPoint(c->width() - 6, c->height() / 2), Click);
        testsupport::PutAwayMenu();
    }
    desk_.settle();
}

// A wheel event of the shape with the pointer over the middle of the combo
// or of its open list, as the window system delivers it.
void ComboRound::wheel(ComboModel& Model, const QString& Shape, bool OverList)
{
    const testsupport::WheelShape& shape = testsupport::WheelShapeNamed(Shape);
    QWidget* over = OverList ? combo()->view()->viewport() : static_cast<QWidget*>(combo());
    testsupport::SendWheel(over, over->rect().center(), shape);
    desk_.settle();
    Model.Wheel(shape.Vertical());
}

// The key of one character of a typed text, pressed and released as the
// window system hands it over, without serving what follows from it: '<' is
// Backspace, '>' Delete.
void ComboRound::sendKeys(QChar C)
{
    QWindow* window = desk_.window->window()->windowHandle();
    const int code = C == QLatin1Char('<')   ? int(Qt::Key_Backspace)
                     : C == QLatin1Char('>') ? int(Qt::Key_Delete)
                                             : int(C.toUpper().unicode());
    const Qt::KeyboardModifiers mods = C.isUpper() ? Qt::ShiftModifier : Qt::NoModifier;
    const QString text = C == QLatin1Char('<')   ? QStringLiteral("\b")
                         : C == QLatin1Char('>') ? QString(QChar(0x7F))
                                                 : QString(C);
    testsupport::SendKeyEvent(window, QEvent::KeyPress, code, mods, text);
    testsupport::SendKeyEvent(window, QEvent::KeyRelease, code, mods, text);
}

// Each key comes within the keyboard interval (quickly) or past it (slowly),
// or one pause past it falls before one of the keys; or all of them arrive in
// one turn of the program, as from a scanner or a typist ahead of a busy
// program. '<' is Backspace, '>' Delete.
void ComboRound::type(ComboModel& Model, const QString& Text)
{
    QStringList paces{QStringLiteral("quickly"), QStringLiteral("slowly"), QStringLiteral("in one turn")};
    for (int i = 1; i < Text.size(); ++i)
        paces << QStringLiteral("pause before key %1").arg(i + 1);
    const int pace = choose(paces);
    const auto apply = [&Model](QChar C, int Ms) {
        if (C == QLatin1Char('<') || C == QLatin1Char('>'))
            Model.TakeBack();
        else
            Model.Type(C, Ms);
    };
    if (pace == 2) {
        desk_.wait(quickMs);
        for (const QChar c : Text) {
            sendKeys(c);
            apply(c, 0);
        }
        QApplication::processEvents();
        return;
    }
    for (int i = 0; i < Text.size() && Model.Editing(); ++i) {
        const bool slow = pace == 1 || pace == i + 1;
        const int ms = slow ? slowMs : quickMs;
        desk_.wait(ms);
        sendKeys(Text[i]);
        QApplication::processEvents();
        apply(Text[i], ms);
    }
}

}  // namespace

void PlayComboRound(ComboDesk& Desk, bool Editable)
{
    ComboRound round(Desk, Editable);
    round.Play();
}

}  // namespace dropdownacts
