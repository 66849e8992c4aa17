#include "platform/ui/controls/CheckBox.h"
#include "platform/ui/controls/lists/CheckListBox.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/Control.h"
#include "platform/ui/controls/Edit.h"
#include "platform/ui/paint/Font.h"
#include "platform/ui/panels/Label.h"
#include "platform/ui/panels/LinkLabel.h"
#include "platform/ui/controls/lists/ListBox.h"
#include "platform/ui/controls/Memo.h"
#include "platform/ui/controls/RadioButton.h"
#include "platform/ui/window/Timer.h"
#include "tests/platform/ui/UiTestSupport.h"
#include "tests/support/EventWait.h"
#include "tests/support/MouseClicks.h"
#include "tests/support/WheelShapes.h"

#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace {

using uitest::sendKey;
using uitest::typeText;

// A left click on the middle of a list row, pressed and released.
void clickRow(TListBox& list, int row) {
  testsupport::Click(list.viewport(), list.visualItemRect(list.item(row)).center());
}

TEST(Caption, AcceleratorMarks) {
  const std::tuple<QString, QString, QChar> table[] = {
      {"&File", "File", u'F'},
      {"Scan && Decode", "Scan & Decode", QChar()},
      {"Save &as", "Save as", u'a'},
      {"&&x &y", "&x y", u'y'},
      {"trailing &", "trailing ", QChar()},
  };
  for (const auto& [caption, shown, accelerator] : table) {
    EXPECT_EQ(platform::StripAccelerator(caption), shown) << caption.toStdString();
    EXPECT_EQ(platform::AcceleratorChar(caption), accelerator) << caption.toStdString();
  }
}

TEST(Control, BoundsVisibilityAndHints) {
  QWidget parent;
  TLabel label(&parent);
  label.SetAutoSize(false);
  label.SetBounds(16, 42, 300, 13);
  EXPECT_EQ(label.Left(), 16);
  EXPECT_EQ(label.Top(), 42);
  EXPECT_EQ(label.Width(), 300);
  EXPECT_EQ(label.Height(), 13);
  label.SetTop(50);
  EXPECT_EQ(label.Widget().geometry(), QRect(16, 50, 300, 13));
  EXPECT_TRUE(label.Visible());  // before the parent is shown
  label.SetVisible(false);
  parent.show();
  EXPECT_FALSE(label.isVisible());
  label.SetVisible(true);
  EXPECT_TRUE(label.isVisible());

  TEdit edit(&parent);
  edit.SetHint("Device address|The address of the device on the bus");
  EXPECT_EQ(edit.toolTip(), "Device address");
  edit.SetShowHint(false);
  EXPECT_TRUE(edit.toolTip().isEmpty());
  EXPECT_EQ(edit.Hint(), "Device address|The address of the device on the bus");
  parent.setEnabled(false);
  EXPECT_TRUE(edit.Enabled());  // its own state, not the parent's
  edit.SetEnabled(false);
  EXPECT_FALSE(edit.Enabled());
}

// Records the events a widget receives while a flag is up: the events that
// reach a control while it is being built.
class EventsWhileBuilding : public QObject {
 public:
  EventsWhileBuilding() { qApp->installEventFilter(this); }
  ~EventsWhileBuilding() override { qApp->removeEventFilter(this); }
  QWidget* parent = nullptr;
  bool building = false;
  QList<QEvent::Type> seen;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    auto* w = qobject_cast<QWidget*>(watched);
    if (building && w && w != parent && w->parentWidget() == parent) seen << e->type();
    return false;
  }
};

// A control built on a parent already on screen gets no show, size or polish
// event before its own class is built (its handlers would read members not
// set yet); it is on screen once construction is over, unless its
// constructor hid it. On a parent not yet shown it is shown with the parent.
TEST(Control, IsShownOnItsParentOnlyOnceBuilt) {
  QWidget parent;
  parent.resize(200, 100);
  parent.show();
  EventsWhileBuilding events;
  events.parent = &parent;
  events.building = true;
  auto* edit = new TEdit(&parent);
  auto* hidden = new TEdit(&parent);
  hidden->hide();
  events.building = false;
  const QList<QEvent::Type> refused = {QEvent::Show, QEvent::ShowToParent, QEvent::Resize, QEvent::Move,
                                       QEvent::Polish};
  for (QEvent::Type type : events.seen) EXPECT_FALSE(refused.contains(type)) << "event " << int(type);
  QApplication::processEvents();
  EXPECT_TRUE(edit->isVisible());
  EXPECT_TRUE(edit->Visible());
  EXPECT_FALSE(hidden->isVisible());

  QWidget later;
  TEdit onHidden(&later);
  later.show();
  EXPECT_TRUE(onHidden.isVisible());
}

// The next control the Tab key reaches from w.
QWidget* nextTab(QWidget* w) {
  do w = w->nextInFocusChain();
  while (!(w->focusPolicy() & Qt::TabFocus));
  return w;
}

TEST(Control, TabOrderRenumbersSiblingsAndOrdersTheFocusChain) {
  QWidget parent;
  TEdit a(&parent), b(&parent), c(&parent);
  EXPECT_EQ(a.TabOrder(), 0);
  EXPECT_EQ(c.TabOrder(), 2);
  b.SetTabOrder(0);
  EXPECT_EQ(b.TabOrder(), 0);
  EXPECT_EQ(a.TabOrder(), 1);
  EXPECT_EQ(c.TabOrder(), 2);
  EXPECT_EQ(nextTab(&b), &a);
  EXPECT_EQ(nextTab(&a), &c);
  EXPECT_EQ(nextTab(&c), &b);
  b.SetTabOrder(99);  // beyond the end: last
  EXPECT_EQ(b.TabOrder(), 2);
  EXPECT_EQ(a.TabOrder(), 0);
  EXPECT_EQ(nextTab(&a), &c);
  EXPECT_EQ(nextTab(&c), &b);
  b.SetTabStop(false);
  EXPECT_FALSE(b.TabStop());
  EXPECT_EQ(b.focusPolicy(), Qt::ClickFocus);
  {
    TEdit d(&parent);  // made after a renumbering: last
    EXPECT_EQ(d.TabOrder(), 3);
    b.SetTabOrder(0);
    EXPECT_EQ(d.TabOrder(), 3);
  }
  TEdit e(&parent);  // made after a sibling went: still last, the others keep theirs
  EXPECT_EQ(e.TabOrder(), 3);
  EXPECT_EQ(b.TabOrder(), 0);
  EXPECT_EQ(c.TabOrder(), 2);
}

TEST(Control, FontChangesApplyToTheWidget) {
  QWidget parent;
  TLabel label(&parent);
  label.SetCaption("Step 1");
  label.SetBounds(16, 128, 0, 0);  // AutoSize keeps the text's size
  EXPECT_EQ(label.Widget().size(), label.sizeHint());
  const int before = label.Height();
  label.Font().SetHeight(-32);
  label.Font().SetColor(clGray);
  EXPECT_EQ(label.font().pixelSize(), 32);
  EXPECT_GT(label.Height(), before);  // AutoSize follows the font
  EXPECT_EQ(label.palette().color(QPalette::WindowText), ToQColor(clGray));
}

TEST(Label, AutoSizeFitsEachLabelsOwnTextFontAndFrame) {
  QWidget parent;
  TLabel plain(&parent), framed(&parent), bold(&parent);
  framed.setMargin(6);
  bold.Font().SetStyle(fsBold);
  for (TLabel* label : {&plain, &framed, &bold}) label->SetCaption("Subnet Mask");
  EXPECT_EQ(plain.Widget().size(), plain.sizeHint());
  framed.SetCaption("Subnet Mask ");  // measured anew once the frame differs
  framed.SetCaption("Subnet Mask");
  EXPECT_EQ(framed.Widget().size(), framed.sizeHint());
  EXPECT_EQ(framed.Height(), plain.Height() + 12);
  EXPECT_EQ(bold.Widget().size(), bold.sizeHint());
  EXPECT_GT(bold.Width(), plain.Width());
}

TEST(Control, AFontItsContainerShowsIsInheritedAndStillReads) {
  QWidget surface;
  TFont font;
  font.SetName("Verdana");
  font.SetHeight(-11);
  font.SetColor(clBlack);
  platform::ApplyTextFont(surface, font.ToQFont(), font.Color());
  TEdit edit(&surface);
  edit.Font().Assign(font);
  EXPECT_FALSE(edit.testAttribute(Qt::WA_SetFont));  // left to inherit
  EXPECT_EQ(edit.Font().Name(), "Verdana");
  EXPECT_EQ(edit.font(), font.ToQFont());
  EXPECT_EQ(edit.palette().color(QPalette::Text), ToQColor(clBlack));
  edit.Font().SetStyle(fsBold);  // a font of its own is applied
  EXPECT_TRUE(edit.testAttribute(Qt::WA_SetFont));
  EXPECT_TRUE(edit.font().bold());
  TEdit red(&surface);
  red.Font().Assign(font);
  red.Font().SetColor(clRed);  // so is a colour of its own
  EXPECT_EQ(red.palette().color(QPalette::Text), ToQColor(clRed));
}

// The windows rely on these: code setting a combo box's ItemIndex is silent;
// code setting an edit's text or a check box's state raises the event.
TEST(EventRules, ComboBoxChangesOnlyRaiseOnChangeWhenTheUserPicks) {
  QWidget parent;
  TComboBox combo(&parent);
  combo.SetStyle(csDropDownList);
  int changes = 0;
  combo.OnChange = [&](TObject* sender) {
    EXPECT_EQ(sender, &combo);
    ++changes;
  };
  combo.Items().Assign({"AS923", "AU915", "EU868"});
  EXPECT_EQ(combo.ItemIndex(), -1);  // adding items selects nothing
  EXPECT_EQ(combo.Text(), "");
  combo.SetItemIndex(1);
  combo.SetText("eu868");
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(combo.ItemIndex(), 2);
  combo.SetItemIndex(7);
  EXPECT_EQ(combo.ItemIndex(), -1);
  combo.SetItemIndex(0);
  sendKey(&combo, Qt::Key_Down);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(combo.ItemIndex(), 1);
  EXPECT_EQ(combo.Text(), "AU915");
}

TEST(EventRules, EditAndCheckBoxRaiseTheirEventsAlsoFromCode) {
  QWidget parent;
  TEdit edit(&parent);
  TCheckBox check(&parent);
  int changes = 0;
  int clicks = 0;
  edit.OnChange = [&](TObject*) { ++changes; };
  check.OnClick = [&](TObject*) { ++clicks; };
  edit.SetText("192");
  edit.SetText("192");  // unchanged: no event
  check.SetChecked(true);
  check.SetChecked(true);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(clicks, 1);
  typeText(&edit, "4");
  check.click();
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(edit.Text(), "1924");
  EXPECT_FALSE(check.Checked());
}

TEST(EventRules, EditOnKeyPressDropsOrReplacesTypedKeys) {
  QWidget parent;
  TEdit edit(&parent);
  QString seen;
  edit.OnKeyPress = [&](TObject*, QChar& key) {
    seen += key;
    if (key == u'.') key = QChar();
    if (key == u'x') key = u'y';
  };
  typeText(&edit, "1.2x");
  EXPECT_EQ(edit.Text(), "12y");
  EXPECT_EQ(seen, "1.2x");
  sendKey(&edit, Qt::Key_Backspace, Qt::NoModifier, QString(QChar(8)));
  EXPECT_EQ(edit.Text(), "12");
  sendKey(&edit, Qt::Key_Return, Qt::NoModifier, "\r");  // left to the window
  EXPECT_EQ(seen, QString("1.2x") + QChar(8));
}

TEST(Edit, CharCaseAndMaxLength) {
  QWidget parent;
  TEdit edit(&parent);
  edit.SetCharCase(ecUpperCase);
  edit.SetMaxLength(4);
  typeText(&edit, "ab12cd");
  EXPECT_EQ(edit.Text(), "AB12");
  edit.SetText("deadbeef");  // the program may set more than the limit
  EXPECT_EQ(edit.Text(), "DEADBEEF");
  edit.setCursorPosition(2);
  typeText(&edit, "0");
  EXPECT_EQ(edit.Text(), "DEADBEEF");  // but nothing more is typed
  edit.SetCharCase(ecLowerCase);
  EXPECT_EQ(edit.Text(), "deadbeef");
  edit.SetMaxLength(0);
  typeText(&edit, "X");
  EXPECT_EQ(edit.Text().size(), 9);
}

TEST(Edit, OnExitWhenTheFocusMovesOn) {
  QWidget parent;
  TEdit first(&parent), second(&parent);
  int exits = 0;
  first.OnExit = [&](TObject*) { ++exits; };
  parent.show();
  QApplication::setActiveWindow(&parent);
  first.setFocus();
  second.setFocus();
  EXPECT_EQ(exits, 1);
}

TEST(ComboBox, ItemsAndSelectionStayConsistent) {
  QWidget parent;
  TComboBox combo(&parent);
  combo.SetStyle(csDropDownList);
  combo.Items().Add("DES");
  combo.Items().Add("AES");
  combo.SetItemIndex(1);
  combo.Items().Insert(0, "none");
  EXPECT_EQ(combo.ItemIndex(), 2);
  EXPECT_EQ(combo.Text(), "AES");
  combo.Items().Delete(2);
  EXPECT_EQ(combo.ItemIndex(), -1);
  EXPECT_EQ(combo.Items().IndexOf("des"), 1);
  EXPECT_THROW(combo.Items().Strings(5), std::out_of_range);
  combo.Items().Clear();
  EXPECT_EQ(combo.Items().Count(), 0);
}

TEST(ComboBox, DropDownStyleTakesFreeText) {
  QWidget parent;
  TComboBox combo(&parent);
  combo.Items().Assign({"public", "private"});
  int changes = 0;
  combo.OnChange = [&](TObject*) { ++changes; };
  combo.SetItemIndex(0);
  EXPECT_EQ(combo.Text(), "public");
  combo.SetText("community");
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(combo.ItemIndex(), -1);
  typeText(combo.lineEdit(), "2");
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(combo.Text(), "community2");
}

// A style given at construction is the box's style from the start; a list
// style has no text editor until the program switches to a free-text style.
TEST(ComboBox, StyleGivenAtConstructionHoldsAndCanStillChange) {
  QWidget parent;
  TComboBox combo(&parent, csOwnerDrawFixed);
  EXPECT_EQ(combo.Style(), csOwnerDrawFixed);
  EXPECT_EQ(combo.lineEdit(), nullptr);
  combo.Items().Assign({"public", "private"});
  combo.SetText("PRIVATE");
  EXPECT_EQ(combo.ItemIndex(), 1);
  int changes = 0;
  combo.OnChange = [&](TObject*) { ++changes; };
  combo.SetStyle(csDropDown);
  ASSERT_NE(combo.lineEdit(), nullptr);
  EXPECT_EQ(combo.ItemIndex(), 1);
  typeText(combo.lineEdit(), "2");
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(combo.Text(), "private2");
}

// A box turned from free text into a list and focused keeps the focus once
// the toolkit has deleted its old text field.
// The list drops below the box and shows DropDownCount items (8 unless set),
// whatever the style of the box: a box of 250 items must not open a list as
// high as the screen.
TEST(ComboBox, TheDroppedListShowsDropDownCountItemsBelowTheBox) {
  const struct {
    const char* name;
    TComboBoxStyle style;
    int items;
    int count;  // 0: left as it is
    int shown;
  } cases[] = {
      {"a list of 250", csDropDownList, 250, 0, 8},
      {"a list of 250 showing 20", csDropDownList, 250, 20, 20},
      {"free text with 250", csDropDown, 250, 0, 8},
      {"a list of 3", csDropDownList, 3, 0, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QWidget parent;
    parent.setGeometry(20, 20, 300, 200);
    TComboBox box(&parent, c.style);
    box.SetBounds(10, 10, 60, 21);
    for (int n = 1; n <= c.items; ++n) box.Items().Add(QString::number(n));
    box.SetItemIndex(c.items / 2);
    if (c.count > 0) box.SetDropDownCount(c.count);
    parent.show();
    QApplication::processEvents();
    box.showPopup();
    QApplication::processEvents();
    const QRect dropped = box.DroppedRect();
    ASSERT_TRUE(dropped.isValid());
    EXPECT_GE(dropped.top(), box.mapToGlobal(QPoint(0, box.height())).y() - 1) << "the list drops below the box";
    const int row = box.view()->sizeHintForRow(0);
    ASSERT_GT(row, 0);
    EXPECT_EQ(box.view()->viewport()->height() / row, c.shown);
    box.hidePopup();
  }
}

// A combo of three community names, the first chosen, in a shown and
// active window.
struct ShownCombo {
  QWidget window;
  TComboBox box;
  explicit ShownCombo(TComboBoxStyle style) : box(&window, style) {
    window.setGeometry(20, 20, 300, 200);
    box.SetBounds(10, 10, 120, 21);
    box.Items().Assign({"public", "private", "quarry"});
    box.SetItemIndex(0);
    window.show();
    QApplication::setActiveWindow(&window);
    QApplication::processEvents();
  }
};

// A click on the arrow opens the list, and the release of that click leaves
// it open even when a busy machine serves the release only after the time a
// double click takes; a later click, or a press dragged into the list, still
// closes it or picks the item under the mouse.
TEST(ComboBox, TheClickThatOpensTheListLeavesItOpenHoweverLateItsReleaseIsServed) {
  const struct {
    const char* name;
    TComboBoxStyle style;
    int serveAfterMs;
  } cases[] = {
      {"a list, served at once", csDropDownList, 0},
      {"a list, served late", csDropDownList, 700},
      {"free text, served late", csDropDown, 700},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ShownCombo shown(c.style);
    TComboBox& box = shown.box;
    int changes = 0;
    box.OnChange = [&](TObject*) { ++changes; };
    const QPoint arrow(box.width() - 6, box.height() / 2);
    testsupport::ClickAsPerson(&box, arrow, Qt::LeftButton, c.serveAfterMs);
    EXPECT_TRUE(box.view()->isVisible()) << "the opening click closed the list";
    EXPECT_EQ(box.Text(), "public");
    testsupport::ClickAsPerson(&box, arrow);
    EXPECT_FALSE(box.view()->isVisible()) << "a second click closes the list";
    EXPECT_EQ(box.Text(), "public");
    EXPECT_EQ(changes, 0);
  }
}

// A press on the arrow dragged down onto an item and released there picks it,
// however late the release is served.
TEST(ComboBox, APressDraggedOntoAnItemPicksIt) {
  ShownCombo shown(csDropDownList);
  TComboBox& box = shown.box;
  QWidget& window = shown.window;
  QWindow* handle = window.windowHandle();
  const QPoint arrow(box.width() - 6, box.height() / 2);
  const int timestamp = testsupport::PersonClockMs() += 10000;
  qt_handleMouseEvent(handle, box.mapTo(&window, arrow), box.mapToGlobal(arrow), Qt::LeftButton, Qt::LeftButton,
                      QEvent::MouseButtonPress, Qt::NoModifier, timestamp);
  QApplication::processEvents();
  ASSERT_TRUE(box.view()->isVisible());
  QAbstractItemView* list = box.view();
  const QPoint onItem = list->viewport()->mapToGlobal(list->visualRect(list->model()->index(2, 0)).center());
  const QPoint inWindow = window.mapFromGlobal(onItem);
  qt_handleMouseEvent(handle, inWindow, onItem, Qt::LeftButton, Qt::NoButton, QEvent::MouseMove, Qt::NoModifier,
                      timestamp + 100);
  QApplication::processEvents();
  qt_handleMouseEvent(handle, inWindow, onItem, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease,
                      Qt::NoModifier, timestamp + 200);
  QApplication::processEvents();
  EXPECT_FALSE(box.view()->isVisible());
  EXPECT_EQ(box.Text(), "quarry");
}

// On an item of the dropped list, a click of any button but the left one
// changes nothing and leaves the list open; the left button then picks.
TEST(ComboBox, OnlyTheLeftButtonPicksFromTheDroppedList) {
  for (const TComboBoxStyle style : {csDropDownList, csDropDown}) {
    ShownCombo shown(style);
    TComboBox& box = shown.box;
    int changes = 0;
    box.OnChange = [&](TObject*) { ++changes; };
    box.showPopup();
    QAbstractItemView* list = box.view();
    ASSERT_TRUE(testsupport::WaitFor([&] { return list->isVisible(); }, 5000));
    const QPoint onItem = list->visualRect(list->model()->index(2, 0)).center();
    for (const testsupport::ClickDelivery& click : testsupport::ClickDeliveries()) {
      if (click.button.button == Qt::LeftButton) continue;
      SCOPED_TRACE(testsupport::DeliveryName(click));
      testsupport::DeliverClick(list->viewport(), onItem, click);
      EXPECT_TRUE(list->isVisible()) << "the list closed";
      EXPECT_EQ(box.Text(), "public");
      EXPECT_EQ(changes, 0);
    }
    testsupport::ClickAsPerson(list->viewport(), onItem);
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(box.Text(), "quarry");
    EXPECT_EQ(changes, 1);
  }
}

// A click on the arrow as a person makes it, quick enough on any machine for
// the list to take its release as the opening one.
void clickArrow(TComboBox& box) {
  const int interval = QApplication::doubleClickInterval();
  QApplication::setDoubleClickInterval(5000);
  testsupport::ClickAsPerson(&box, QPoint(box.width() - 6, box.height() / 2));
  QApplication::setDoubleClickInterval(interval);
}

// A wheel event over the dropped list with the pointer on an item, then a
// left click on that item without moving the pointer: the item is picked,
// whether the list was opened by the arrow or, after the arrow had opened and
// closed it, by code.
TEST(ComboBox, ALeftClickOnTheItemUnderThePointerAfterAWheelTurnPicksIt) {
  for (const bool byCode : {false, true}) {
    for (const char* shape : {"wheel notch away", "fine wheel step away", "wheel notch towards"}) {
      SCOPED_TRACE(testing::Message() << (byCode ? "opened by code, " : "opened by the arrow, ") << shape);
      ShownCombo shown(csDropDownList);
      TComboBox& box = shown.box;
      int changes = 0;
      box.OnChange = [&](TObject*) { ++changes; };
      QAbstractItemView* list = box.view();
      clickArrow(box);
      if (byCode) {
        clickArrow(box);
        ASSERT_FALSE(list->isVisible());
        box.showPopup();
      }
      ASSERT_TRUE(testsupport::WaitFor([&] { return list->isVisible(); }, 5000));
      const QPoint onItem = list->visualRect(list->model()->index(2, 0)).center();
      testsupport::SendWheel(list->viewport(), onItem, testsupport::WheelShapeNamed(shape));
      testsupport::ClickAsPerson(list->viewport(), onItem);
      EXPECT_FALSE(list->isVisible());
      EXPECT_EQ(box.Text(), "quarry");
      EXPECT_EQ(changes, 1);
    }
  }
}

TEST(ComboBox, TurningIntoAListKeepsTheFocus) {
  QWidget window;
  TComboBox combo(&window);
  combo.Items().Assign({"public", "private"});
  window.show();
  QApplication::setActiveWindow(&window);
  combo.SetStyle(csDropDownList);
  combo.setFocus();
  ASSERT_TRUE(combo.hasFocus());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QApplication::processEvents();
  EXPECT_TRUE(combo.hasFocus());
}

TEST(RadioButton, CheckingExcludesSiblingsAndRaisesOnClick) {
  QWidget parent;
  TRadioButton one(&parent), two(&parent);
  int clicks = 0;
  two.OnClick = [&](TObject*) { ++clicks; };
  one.SetChecked(true);
  two.SetChecked(true);
  EXPECT_FALSE(one.Checked());
  EXPECT_EQ(clicks, 1);
  two.SetChecked(false);
  EXPECT_FALSE(two.Checked());
}

TEST(ListBox, ItemIndexFromCodeIsSilent) {
  QWidget parent;
  TListBox list(&parent);
  int clicks = 0;
  list.OnClick = [&](TObject*) { ++clicks; };
  list.Items().Assign({"a", "b", "c"});
  list.SetItemIndex(1);
  EXPECT_EQ(list.ItemIndex(), 1);
  EXPECT_EQ(clicks, 0);
  list.setFocus();
  sendKey(&list, Qt::Key_Down);
  EXPECT_EQ(list.ItemIndex(), 2);
  EXPECT_EQ(clicks, 1);
  list.SetItemIndex(-1);
  EXPECT_EQ(list.ItemIndex(), -1);
}

// OnClick's handler reads the item the user chose in ItemIndex, whether the
// click made the row current before selecting it or the keys selected before
// moving the current row.
TEST(ListBox, OnClickFindsTheChosenItemSelected) {
  const struct {
    const char* name;
    int start;                                   // ItemIndex set before, -1 none
    std::function<void(TListBox&)> choose;       // what the user does
    QList<int> seen;                             // ItemIndex in each OnClick
  } cases[] = {
      {"a click on another row", 0, [](TListBox& l) { clickRow(l, 2); }, {2}},
      {"each row clicked in turn", 0,
       [](TListBox& l) {
         for (int row : {1, 2, 0}) clickRow(l, row);
       },
       {1, 2, 0}},
      {"a click on the current row that is not selected", -1,
       [](TListBox& l) {
         l.setCurrentRow(1, QItemSelectionModel::NoUpdate);
         clickRow(l, 1);
       },
       {1}},
      {"the arrow key", 1, [](TListBox& l) { sendKey(&l, Qt::Key_Down); }, {2}},
      {"End, then Home", 1,
       [](TListBox& l) {
         sendKey(&l, Qt::Key_End);
         sendKey(&l, Qt::Key_Home);
       },
       {2, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QWidget parent;
    parent.resize(200, 200);
    TListBox list(&parent);
    list.SetBounds(0, 0, 150, 120);
    list.Items().Assign({"A", "B", "C"});
    list.SetItemIndex(c.start);
    QList<int> seen;
    list.OnClick = [&](TObject*) { seen << list.ItemIndex(); };
    parent.show();
    list.setFocus();
    QApplication::processEvents();
    c.choose(list);
    EXPECT_EQ(seen, c.seen);
  }
}

TEST(ListBox, ItemHeightSizesEveryRow) {
  QWidget parent;
  TListBox list(&parent);
  list.Items().Assign({"a", "b"});
  EXPECT_GT(list.ItemHeight(), 0);
  list.SetItemHeight(16);
  EXPECT_EQ(list.ItemHeight(), 16);
  EXPECT_EQ(list.visualItemRect(list.item(1)).height(), 16);
  EXPECT_EQ(list.visualItemRect(list.item(1)).top(), 16);
}

TEST(CheckListBox, OnlyChecksTheUserChangesAreReported) {
  QWidget parent;
  TCheckListBox list(&parent);
  QList<int> reported;
  list.OnClickCheck = [&](TObject*) { reported << list.ItemIndex(); };
  list.Items().Assign({"a", "b", "c"});
  EXPECT_FALSE(list.Checked(0));
  list.SetChecked(1, true);
  EXPECT_TRUE(list.Checked(1));
  list.Items().SetStrings(1, "B");
  list.Items().Insert(0, "new");
  EXPECT_FALSE(list.Checked(0)) << "a new item starts unchecked";
  EXPECT_TRUE(list.Checked(2));
  EXPECT_TRUE(reported.isEmpty());

  parent.show();
  list.setFocus();
  list.SetItemIndex(3);
  sendKey(&list, Qt::Key_Space);
  EXPECT_TRUE(list.Checked(3));
  sendKey(&list, Qt::Key_Space);
  EXPECT_FALSE(list.Checked(3));
  EXPECT_EQ(reported, (QList<int>{3, 3}));
  EXPECT_THROW(list.Checked(4), std::out_of_range);
}

TEST(Memo, LinesAndText) {
  QWidget parent;
  TMemo memo(&parent);
  int changes = 0;
  memo.OnChange = [&](TObject*) { ++changes; };
  memo.SetText("one\r\ntwo\r\n");
  EXPECT_EQ(memo.Lines().Count(), 2);
  memo.Lines().Add("three");
  memo.Lines().SetStrings(0, "1");
  EXPECT_EQ(memo.Text(), "1\r\ntwo\r\nthree");
  EXPECT_EQ(memo.Lines().Text(), "1\r\ntwo\r\nthree\r\n");
  EXPECT_GE(changes, 3);
  memo.Lines().Clear();
  EXPECT_EQ(memo.Lines().Count(), 0);
}

TEST(LinkLabel, LinksReportTheirAddress) {
  QWidget parent;
  TLinkLabel link(&parent);
  link.SetCaption("Tom & Jerry: <a href=\"https://example.com/dl?a=1&b=2\">New Version</a> or <a id=\"more\">more</a>");
  QString clicked;
  TSysLinkType type = sltID;
  link.OnLinkClick = [&](TObject*, const QString& target, TSysLinkType t) {
    clicked = target;
    type = t;
  };
  EXPECT_TRUE(link.text().contains("Tom &amp; Jerry"));
  emit link.linkActivated("0");
  EXPECT_EQ(clicked, "https://example.com/dl?a=1&b=2");
  EXPECT_EQ(type, sltURL);
  emit link.linkActivated("1");
  EXPECT_EQ(clicked, "more");
  EXPECT_EQ(type, sltID);
}

TEST(Timer, TicksWhileEnabledAndRestartsFromTheHandler) {
  TTimer timer;
  timer.SetEnabled(false);
  timer.SetInterval(20);
  std::vector<int> intervals;
  timer.OnTimer = [&](TObject* sender) {
    EXPECT_EQ(sender, &timer);
    intervals.push_back(timer.Interval());
    timer.SetEnabled(false);
    timer.SetInterval(30);
    timer.SetEnabled(intervals.size() < 2);
  };
  QApplication::processEvents();
  EXPECT_TRUE(intervals.empty());
  timer.SetEnabled(true);
  EXPECT_TRUE(testsupport::WaitFor([&] { return intervals.size() == 2; }, 2000));
  EXPECT_EQ(intervals, std::vector<int>({20, 30}));
  EXPECT_FALSE(timer.Enabled());
  timer.SetInterval(0);
  timer.SetEnabled(true);
  EXPECT_FALSE(testsupport::WaitFor([&] { return intervals.size() > 2; }, 100));
}

}  // namespace
