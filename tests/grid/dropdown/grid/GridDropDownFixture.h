#pragma once

// A grid drop-down on the drop-down test window, with a plain edit after it
// in the tab order, columns "Name" and "Code", and helpers that press keys
// and click rows as a person does.

#include "grid/dropdown/grid/ExGridDropDown.h"
#include "tests/grid/dropdown/base/DropDownFixture.h"
#include "tests/support/MouseClicks.h"

#include <QtGui/QWheelEvent>
#include <QtWidgets/QLineEdit>

#include <initializer_list>

namespace dropdowntest {

class GridDropDownFixture : public DropDownFixture {
protected:
    void SetUp() override
    {
        DropDownFixture::SetUp();
        dd = new TCustomExGridDropDown(&window);
        dd->move(100, 200);
        dd->DropDownHeader()->SetVisible(false);
        dd->DropDownFooter()->SetVisible(false);
        dd->OnSelect = [this](TObject*) { ++selects; };
        addColumn(80, "Name");
        addColumn(120, "Code");
        next = new QLineEdit(&window);
        next->move(400, 400);
        next->show();
        dd->show();
        dd->setFocus();
        QApplication::processEvents();
    }
    void addColumn(int width, const char* header)
    {
        auto* c = dd->Columns()->Add();
        c->Width = width;
        c->Header = QString::fromLatin1(header);
    }
    // Items whose first line is the name and second its number from 1.
    void setItems(std::initializer_list<const char*> names)
    {
        dd->BeginUpdate();
        dd->Items()->Clear();
        int n = 0;
        for (const char* name : names)
            dd->Items()->Add()->Text = QStringList{QString::fromUtf8(name), QString::number(++n)};
        dd->EndUpdate();
    }
    void press(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QTest::keyPress(QApplication::focusWidget()->window()->windowHandle(), k, m);
        QApplication::processEvents();
    }
    void release(Qt::Key k)
    {
        QTest::keyRelease(QApplication::focusWidget()->window()->windowHandle(), k);
        QApplication::processEvents();
    }
    void type(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { TypeKey(*QApplication::focusWidget(), k, m); }
    void typeText(const char* text)
    {
        for (const char* c = text; *c; ++c) {
            QTest::keyClick(QApplication::focusWidget()->window()->windowHandle(), *c);
            QApplication::processEvents();
        }
    }
    void open()
    {
        dd->ShowDropDown();
        QApplication::processEvents();
    }
    void clickOutsideGrid()
    {
        QTest::mousePress(dd->DropDownForm(), Qt::LeftButton, {}, QPoint(-50, -30));
        QApplication::processEvents();
    }
    void wheelDown()
    {
        QWidget* viewport = grid().viewport();
        QWheelEvent wheel(QPointF(20, 40), viewport->mapToGlobal(QPointF(20, 40)), QPoint(), QPoint(0, -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &wheel);
        QApplication::processEvents();
    }
    griddropdown::TExColGrid& grid() { return *dd->GetPopupGrid(); }
    QPoint cellPoint(int col, int row)
    {
        const TRect r = grid().CellRect(col, row);
        return QPoint(r.Left + 5, r.Top + 5);
    }
    // A click well after the last one, never taken for a double click.
    void clickCell(int col, int row)
    {
        now += 2000;
        testsupport::Click(grid().viewport(), cellPoint(col, row));
    }
    // The texts of column Col over the grid's data rows.
    QStringList column(int Col)
    {
        QStringList texts;
        for (int r = grid().FixedRows(); r < grid().RowCount(); ++r)
            texts << grid().Cells(Col, r);
        return texts;
    }

    QLineEdit* next = nullptr;
    TCustomExGridDropDown* dd = nullptr;
    int selects = 0;
};

}  // namespace dropdowntest
