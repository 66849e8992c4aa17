/*
 * Gives tests of different item pickers one shared fixture, with helpers that make flat bitmaps
 * and read painted pixels back as TColor. SetUp installs fake screen facts, builds and focuses the
 * picker and hooks its events to two counters. Keys are routed by whether the pop-up is open,
 * while clicks and hovers go straight to the cells of its inner panel. TearDown takes the fake
 * screens out again, as they are set globally and would reach later tests.
 */
#pragma once

// A shown window holding one item picker at (100, 50), 200 x 21, on an
// 800 x 800 monitor, with keys, clicks and wheel turns as a person makes them:
// keys go to the pop-up while it is open, else to the window.

#include "grid/dropdown/base/DropDownForm.h"
#include "grid/dropdown/items/ItemSelector.h"
#include "platform/picture/Bitmap.h"
#include "platform/picture/ImageList.h"
#include "platform/ui/paint/Canvas.h"
#include "tests/grid/dropdown/base/DropDownFixture.h"
#include "tests/support/MouseClicks.h"

#include <QtGui/QImage>
#include <QtGui/QMouseEvent>
#include <QtGui/QWheelEvent>

#include <memory>

namespace pickertest {

// A square bitmap of one colour.
inline std::unique_ptr<TBitmap> SolidBitmap(int size, TColor color)
{
    auto b = std::make_unique<TBitmap>();
    b->SetSize(size, size);
    b->Canvas()->Brush()->SetColor(color);
    b->Canvas()->FillRect(TRect{0, 0, size, size});
    return b;
}

inline QImage Rendered(QWidget& w)
{
    QImage image(w.size(), QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so anything the widget leaves unpainted would otherwise
    // vary from run to run.
    image.fill(Qt::white);
    w.render(&image);
    return image;
}

// Puts red in the low byte, as TColor has it: a pixel of red 80, green 40, blue 20 in hex becomes
// 0x204080.
inline TColor PixelAt(const QImage& image, int x, int y)
{
    const QRgb c = image.pixel(x, y);
    return TColor(qRed(c) | (qGreen(c) << 8) | (qBlue(c) << 16));
}

template <class Picker>
class PickerFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before the window and picker exist, so nothing is placed by the real monitors.
        platform::SetScreenFactsForTesting(
            std::make_shared<dropdowntest::FakeScreens>(std::vector<TRect>{{0, 0, 800, 800}}));
        window.setGeometry(0, 0, 800, 800);
        picker = new Picker(&window);
        picker->setGeometry(100, 50, 200, 21);
        picker->DropDownFooter()->SetVisible(false);
        picker->DropDownHeader()->SetVisible(false);
        picker->OnSelect = [this](TObject*) { ++selects; };
        picker->OnChange = [this](TObject*) { ++changes; };
        window.show();
        // Qt gives keyboard focus only within the active window, so activation comes before
        // setFocus, and the events are then run to let both take effect.
        QApplication::setActiveWindow(&window);
        picker->setFocus();
        QApplication::processEvents();
    }
    void TearDown() override { platform::SetScreenFactsForTesting(nullptr); }

    // Looked up afresh for each key, since a key can open or close the pop-up: the F4 that opens
    // it goes to the window, the next key to the pop-up.
    QWidget& keyTarget()
    {
        if (picker->DroppedDown())
            return *picker->DropDownForm();
        return window;
    }
    void key(int k, Qt::KeyboardModifiers m = Qt::NoModifier) { dropdowntest::TypeKey(keyTarget(), Qt::Key(k), m); }
    void open()
    {
        key(Qt::Key_F4);
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_TRUE(picker->DroppedDown());
    }
    TCustomItemSelector& panel() { return *picker->ItemSelector()->ItemSelectorPanel(); }
    QPoint cellCentre(int index)
    {
        const TRect r = panel().GetItemRect(index);
        return QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    }
    void clickItem(int index) { testsupport::Click(&panel(), cellCentre(index)); }
    // The mouse, no button held, moved onto a cell.
    void hover(int index)
    {
        const QPoint at = cellCentre(index);
        QMouseEvent move(QEvent::MouseMove, at, panel().mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&panel(), &move);
        QApplication::processEvents();
    }
    // One notch of the wheel over w; Down turns towards the user.
    void wheel(QWidget& w, bool Down)
    {
        const QPoint at = w.rect().center();
        // Qt counts wheel turns in eighths of a degree, and a usual notch is 15 degrees, hence
        // 120. The pixel delta stays empty, so the angle alone carries the turn.
        QWheelEvent e(at, w.mapToGlobal(at), QPoint(), QPoint(0, Down ? -120 : 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(&w, &e);
        QApplication::processEvents();
    }
    std::unique_ptr<TImageList> imageList(int count, TColor color = clRed)
    {
        auto list = std::make_unique<TImageList>();
        // The size is set before adding, to match the 16 x 16 bitmaps. The caller owns the list.
        list->SetWidth(16);
        list->SetHeight(16);
        for (int i = 0; i < count; ++i)
            list->Add(SolidBitmap(16, color).get());
        return list;
    }

    QWidget window;
    Picker* picker = nullptr;
    int selects = 0;
    int changes = 0;
};

}  // namespace pickertest
