#pragma once

// The table of a member edit in a window that pairs a list of items with a
// grid of their members: the edit as a person makes it (text typed with the
// editor open, a list cell taken with the keys, a number typed), optionally
// ended by Enter, then the act that shows other records or leaves (a click on
// another item of the list, a page change, OK, OK and the window opened
// again). Each window's test says where its edit goes and how its acts are
// made; the table is the same for all.

#include "grid/cells/editors/GridEditors.h"
#include "grid/foundation/pagecontrol/ExPageControl.h"
#include "tests/app/tables/common/GridTyping.h"
#include "tests/support/KeyStrokes.h"
#include "tests/support/MouseClicks.h"

#include <QApplication>
#include <functional>
#include <gtest/gtest.h>

namespace testsupport {

enum class MemberEdit { Typed, PickedByKeys, Number };
enum class MemberThen { ClickOnOtherItem, PageChange, Ok, OkAndOpenAgain };

struct MemberEditCase {
    const char* name;
    MemberEdit edit;
    int col;
    QString value;
};

struct MemberThenCase {
    const char* name;
    MemberThen then;
};

inline constexpr MemberThenCase Member_Then_Cases[] = {{"a click on another item of the list", MemberThen::ClickOnOtherItem},
                                                       {"a page change", MemberThen::PageChange},
                                                       {"OK", MemberThen::Ok},
                                                       {"OK, then the window opened again", MemberThen::OkAndOpenAgain}};

// Makes the edit in cell (e.col, row) of the member grid; the editor or list
// stays open unless `enterFirst`.
inline void MakeMemberEdit(TExStringGrid* members, int row, const MemberEditCase& e, bool enterFirst)
{
    if (e.edit == MemberEdit::PickedByKeys) {
        TakeNextItemKeepingListOpen(members, e.col, row);
        TGridCombo* list = members->EditCombo();
        ASSERT_TRUE(list);
        const int index = list->Items().IndexOf(e.value);
        ASSERT_GE(index, 0) << e.value.toStdString();
        while (list->ItemIndex() < index)
            TypeKey(*list, Qt::Key_Down);
        while (list->ItemIndex() > index)
            TypeKey(*list, Qt::Key_Up);
        ASSERT_EQ(list->Text(), e.value);
    } else {
        TypeKeepingEditorOpen(members, e.col, row, e.value);
    }
    if (enterFirst)
        TypeKey(*QApplication::focusWidget(), Qt::Key_Return);
}

// A click on the tab of page `index`, as a person changes the page.
inline void ClickPageTab(TExPageControl* pages, int index)
{
    const TRect tab = pages->PageTabRect(index);
    ClickAsPerson(pages, QPoint((tab.Left + tab.Right) / 2, (tab.Top + tab.Bottom) / 2));
    EXPECT_EQ(pages->ActivePageIndex(), index);
}

// Acts on the list's records while a member edit stays open: the shown
// record removed, another record removed (the list's current row moved to it
// without showing it), a record inserted or added. Each button click is
// served apart (press, then release) or in one turn with its release (a busy
// machine). The edit lands in the record it was made in: it goes with that
// record when it is removed, and no other record ever takes it.
enum class RecordAct { RemoveShown, RemoveOther, Insert };

struct RecordActCase {
    const char* name;
    RecordAct act;
    bool oneTurn;
};

inline constexpr RecordActCase Record_Act_Cases[] = {
    {"the shown item removed", RecordAct::RemoveShown, false},
    {"the shown item removed, the click served in one turn", RecordAct::RemoveShown, true},
    {"another item removed", RecordAct::RemoveOther, false},
    {"another item removed, the click served in one turn", RecordAct::RemoveOther, true},
    {"an item inserted", RecordAct::Insert, false},
    {"an item inserted, the click served in one turn", RecordAct::Insert, true}};

// A left click on a button as the window system hands it over, its release
// served apart or in the same turn as its press.
inline void ClickButtonServed(QWidget* button, bool oneTurn)
{
    static const ClickDelivery apart{"left", MouseButtonKinds().front(), false};
    static const ClickDelivery together{"left", MouseButtonKinds().front(), true};
    DeliverClick(button, button->rect().center(), oneTurn ? together : apart);
}

// Runs `one` for every edit and every act on the records, each under its
// own trace; the edit stays open (no Enter first).
inline void ForEveryRecordAct(const std::vector<MemberEditCase>& edits,
                              const std::function<void(const MemberEditCase&, const RecordActCase&)>& one)
{
    for (const MemberEditCase& e : edits) {
        for (const RecordActCase& a : Record_Act_Cases) {
            SCOPED_TRACE(testing::Message() << e.name << ", " << a.name);
            one(e, a);
        }
    }
}

// Runs `one` for every edit, every act and both endings (the editor open,
// Enter first as the control), each under its own trace.
inline void ForEveryMemberEdit(const std::vector<MemberEditCase>& edits,
                               const std::function<void(const MemberEditCase&, MemberThen, bool)>& one)
{
    for (const bool enterFirst : {false, true}) {
        for (const MemberEditCase& e : edits) {
            for (const MemberThenCase& a : Member_Then_Cases) {
                SCOPED_TRACE(testing::Message() << e.name << ", " << (enterFirst ? "Enter, " : "") << a.name);
                one(e, a.then, enterFirst);
            }
        }
    }
}

} // namespace testsupport
