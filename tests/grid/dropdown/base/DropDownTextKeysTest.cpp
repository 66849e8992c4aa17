// The typed text through real keys, clicks and the clipboard: a drop-down on a
// panel of a form, with an edit after it to tab to.

#include "grid/dropdown/base/ExCustomDropDown.h"
#include "platform/core/locale/FormatSettings.h"
#include "platform/ui/window/Form.h"
#include "tests/grid/foundation/util/ExUtilTestLocale.h"
#include "tests/support/KeyStrokes.h"
#include "tests/support/MouseClicks.h"

#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QInputMethodEvent>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>

#include <gtest/gtest.h>

namespace {

using testsupport::TypeText;

// Counts the key presses that reach the panel the drop-down sits on.
class KeyCounter : public QObject {
public:
    // Installed on the panel, so it sees a key only when the drop-down passes it on: Qt hands a
    // key event the focused widget did not accept to its parent. Returning false leaves the event
    // to the panel as usual.
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress)
            keys.push_back(static_cast<QKeyEvent*>(e)->key());
        return false;
    }
    int count(int key) const { return int(std::count(keys.begin(), keys.end(), key)); }
    std::vector<int> keys;
};

class DropDownTextKeys : public ::testing::Test {
protected:
    // The form is shown and made active before the focus is set, because a widget in an inactive
    // window does not report having the focus.
    void SetUp() override
    {
        form.resize(400, 200);
        panel = new QWidget(&form);
        panel->setGeometry(0, 0, 400, 200);
        dropDown = new TExCustomDropDown(panel);
        dropDown->move(10, 10);
        next = new QLineEdit(panel);
        next->move(10, 60);
        panel->installEventFilter(&counter);
        dropDown->OnChange = [this](TObject*) { ++changes; };
        form.show();
        QApplication::setActiveWindow(&form);
        dropDown->setFocus();
        QApplication::processEvents();
    }

    // The drop-down focused again with its caret at Pos, as Home and Right put it.
    void caretTo(int Pos)
    {
        // Home gives a known start, since the caret may be anywhere when the focus returns. Pos
        // counts in the whole edit text and must be a place Right can reach; beyond the end the
        // caret stops moving and the loop would not finish.
        dropDown->setFocus();
        testsupport::TypeKey(*dropDown, Qt::Key_Home);
        while (dropDown->cursorPosition() < Pos)
            testsupport::TypeKey(*dropDown, Qt::Key_Right);
        QApplication::processEvents();
    }

    // Declared before the form, so the separators are in force while the widgets are built and
    // until they are destroyed. The expected texts depend on them: a point for decimals, a comma
    // for thousands.
    platform::ScopedFormatSettings settings{gridtest::EnglishDayFirst()};
    TForm form;
    QWidget* panel = nullptr;
    TExCustomDropDown* dropDown = nullptr;
    QLineEdit* next = nullptr;
    // Destroyed before the form it is installed in; Qt drops a destroyed event filter by itself.
    KeyCounter counter;
    int changes = 0;
};

TEST_F(DropDownTextKeys, FloatDecimalsByKey)
{
    dropDown->SetEditType(etFloat);
    dropDown->SetPrecision(2);
    dropDown->SetText("12.50");
    // Position 4 in 12.50 is in front of the last decimal. Both decimals are already there, so the
    // 7 replaces the 0 instead of pushing it along.
    caretTo(4);
    TypeText(*dropDown, "7");
    EXPECT_EQ(dropDown->Text(), "12.57");
    testsupport::TypeKey(*dropDown, Qt::Key_End);
    TypeText(*dropDown, "9");
    EXPECT_EQ(dropDown->Text(), "12.57") << "a digit after full decimals is dropped";
    // The point sits at index 2, so typing a point from position 1 moves the caret just behind it,
    // to 3, and adds no second one.
    caretTo(1);
    testsupport::TypeKey(*dropDown, Qt::Key_Period);
    EXPECT_EQ(dropDown->cursorPosition(), 3);
    testsupport::TypeKey(*dropDown, Qt::Key_A);
    EXPECT_EQ(dropDown->Text(), "12.57");
}

TEST_F(DropDownTextKeys, MoneyGroupsWhileTyping)
{
    dropDown->SetEditType(etMoney);
    dropDown->SetPrecision(2);
    // Written unformatted so the edit is really empty, with no zero value in front of the typed
    // digits. The counter is reset afterwards so that only keys count.
    dropDown->SetTextUnformatted(QString());
    changes = 0;
    caretTo(0);
    TypeText(*dropDown, "1234567");
    EXPECT_EQ(dropDown->Text(), "1,234,567");
    // Seven digits and two separators put the caret at 9. Seven changes mean the regrouping raises
    // none of its own.
    EXPECT_EQ(dropDown->cursorPosition(), 9);
    EXPECT_EQ(changes, 7);
    // Leaving the edit shows the decimals.
    testsupport::TypeKey(*dropDown, Qt::Key_Tab);
    EXPECT_TRUE(next->hasFocus());
    EXPECT_EQ(dropDown->Text(), "1,234,567.00");
}

TEST_F(DropDownTextKeys, PrefixAndSuffixByKeyAndClick)
{
    dropDown->SetPrefix("$");
    dropDown->SetSuffix("USD");
    dropDown->SetText("12");
    // The base class's Text returns the whole edit text, while the drop-down's own Text leaves out
    // prefix and suffix. In $12USD the value lies between positions 1 and 3, the limits the keys
    // below must respect.
    EXPECT_EQ(dropDown->TEdit::Text(), "$12USD");
    dropDown->setFocus();
    testsupport::TypeKey(*dropDown, Qt::Key_End);
    EXPECT_EQ(dropDown->cursorPosition(), 3);
    testsupport::TypeKey(*dropDown, Qt::Key_Right);
    EXPECT_EQ(dropDown->cursorPosition(), 3);
    testsupport::TypeKey(*dropDown, Qt::Key_Home);
    EXPECT_EQ(dropDown->cursorPosition(), 1);
    testsupport::TypeKey(*dropDown, Qt::Key_Left);
    EXPECT_EQ(dropDown->cursorPosition(), 1);
    testsupport::TypeKey(*dropDown, Qt::Key_Backspace);
    EXPECT_EQ(dropDown->Text(), "12") << "Backspace never eats the prefix";
    // One pixel inside the border is still on the prefix. A click there selects the value and
    // leaves no caret in front of the dollar sign.
    testsupport::Click(dropDown, QPoint(dropDown->BorderSize() + 1, dropDown->height() / 2));
    EXPECT_EQ(dropDown->selectedText(), "12");
    EXPECT_EQ(dropDown->Text(), "12");
}

TEST_F(DropDownTextKeys, TypingOverTheSelectedValueChangesOnce)
{
    dropDown->SetText("abc");
    dropDown->SelectAll();
    // Reset because writing the text may have counted. Replacing the selection removes and
    // inserts, yet must be reported as one change.
    changes = 0;
    TypeText(*dropDown, "x");
    EXPECT_EQ(dropDown->Text(), "x");
    EXPECT_EQ(changes, 1);
}

// A key or an input method bringing several characters at once takes each
// whole or not at all under the length limit: no half of a character
// outside the basic plane, no letter without its accent.
TEST_F(DropDownTextKeys, TextTypedAtOnceKeepsTheLimitInWholeCharacters)
{
    // Takes two UTF-16 units, as does the e with its combining accent below. The limit of 3 leaves
    // one unit after ab, so neither fits. A character that does not fit does not stop the ones
    // after it: the accented e is left out, but the y behind it still goes in.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    const QString eAcute = QString::fromUtf8("e\xCC\x81");
    const struct {
        bool inputMethod;
        QString text;
        QString expected;
    } cases[] = {{false, emoji, "ab"}, {false, "x" + eAcute, "abx"}, {true, eAcute + "y", "aby"}, {true, emoji, "ab"}};
    for (const auto& c : cases) {
        dropDown->SetMaxLength(3);
        dropDown->SetText("ab");
        caretTo(2);
        if (c.inputMethod) {
            QInputMethodEvent commit;
            commit.setCommitString(c.text);
            QApplication::sendEvent(dropDown, &commit);
        } else {
            // A key code of 0 with several characters as text makes one key press deliver them all
            // together.
            QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, c.text);
            QApplication::sendEvent(dropDown, &key);
        }
        EXPECT_EQ(dropDown->Text(), c.expected) << c.text.toStdString();
    }
}

TEST_F(DropDownTextKeys, ClipboardByKeyAskedFirst)
{
    dropDown->SetEditType(etNumeric);
    dropDown->SetText("19");
    caretTo(1);
    QGuiApplication::clipboard()->setText("7");
    testsupport::TypeKey(*dropDown, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(dropDown->Text(), "179");
    EXPECT_EQ(dropDown->cursorPosition(), 2);

    // The letter makes the whole paste unfit for a numeric value, so the digits in front of it are
    // not taken either.
    QGuiApplication::clipboard()->setText("12a");
    testsupport::TypeKey(*dropDown, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(dropDown->Text(), "179");

    int cuts = 0;
    int copies = 0;
    // The handlers hold this by reference, so setting it to true later lets all three through
    // without assigning them again.
    bool allow = false;
    dropDown->OnClipboardCut = [&](TObject*, const QString& v, bool& a) {
        ++cuts;
        EXPECT_EQ(v, "179");
        a = allow;
    };
    dropDown->OnClipboardCopy = [&](TObject*, const QString&, bool& a) {
        ++copies;
        a = allow;
    };
    dropDown->OnClipboardPaste = [&](TObject*, const QString&, bool& a) { a = allow; };
    QGuiApplication::clipboard()->setText("old");
    dropDown->SelectAll();
    testsupport::TypeKey(*dropDown, Qt::Key_X, Qt::ControlModifier);
    testsupport::TypeKey(*dropDown, Qt::Key_C, Qt::ControlModifier);
    testsupport::TypeKey(*dropDown, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(dropDown->Text(), "179");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "old");
    allow = true;
    // The refused cut, copy and paste left the selection in place, so this cut takes the full
    // value. The counts include the refused round: two cuts, and one copy from Ctrl+C.
    testsupport::TypeKey(*dropDown, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(cuts, 2);
    EXPECT_EQ(copies, 1) << "a cut raises no copy event";
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "179");
}

TEST_F(DropDownTextKeys, FocusExitFormatsTheValue)
{
    dropDown->SetEditType(etFloat);
    dropDown->SetPrecision(2);
    // Written unformatted, so the decimals can only come from leaving the edit.
    dropDown->SetTextUnformatted("3");
    testsupport::TypeKey(*dropDown, Qt::Key_Tab);
    EXPECT_EQ(dropDown->Text(), "3.00");
}

TEST_F(DropDownTextKeys, EscapeOnAClosedDropDownSelectsAndPostsOnce)
{
    dropDown->SetText("abc");
    caretTo(1);
    TypeText(*dropDown, "x");
    EXPECT_TRUE(dropDown->IsModified());
    testsupport::TypeKey(*dropDown, Qt::Key_Escape);
    QApplication::processEvents();
    // The typed x stays: Escape selects the value and clears the modified flag but does not bring
    // back the old text. Events are processed before the count, so a key posted to the panel has
    // arrived.
    EXPECT_EQ(dropDown->selectedText(), "axbc");
    EXPECT_FALSE(dropDown->IsModified());
    EXPECT_EQ(counter.count(Qt::Key_Escape), 1);
}

TEST_F(DropDownTextKeys, EscapeUnderKeyPreviewIsLeftAlone)
{
    // With key preview on the form, Escape must neither select the text nor reach the panel.
    form.SetKeyPreview(true);
    dropDown->SetText("abc");
    caretTo(1);
    testsupport::TypeKey(*dropDown, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(dropDown->selectedText(), "");
    EXPECT_EQ(counter.count(Qt::Key_Escape), 0);
}

// Without default handling the panel gets Return; with it the key stops at the drop-down and the
// focus stays. ReturnIsTab is then added while default handling is still on, and the focus moves
// to the next edit.
TEST_F(DropDownTextKeys, EnterGoesToTheParentOrTabs)
{
    dropDown->SetDefaultHandling(false);
    testsupport::TypeKey(*dropDown, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(counter.count(Qt::Key_Return), 1);

    dropDown->SetDefaultHandling(true);
    counter.keys.clear();
    testsupport::TypeKey(*dropDown, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(counter.count(Qt::Key_Return), 0);
    EXPECT_TRUE(dropDown->hasFocus());

    dropDown->SetReturnIsTab(true);
    testsupport::TypeKey(*dropDown, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(next->hasFocus());
}

} // namespace
