// The detail drop-down against the multi-column drop-down of as many items
// (one column), at 1,000, 10,000 and 20,000 items, in two rows per size:
// - the first opening (its pop-up made, its item selector filled from the
//   items and laid out), a new drop-down per run, opened and closed again;
// - a key in the open list: Down pressed and released as a person presses
//   it, the list moving one item and painting, per key.
// Each time is the best of three runs. Prints both times and their ratio per
// size, and the growth of the detail drop-down's times per tenfold of items
// (from 1,000 to 10,000): under 15 for an opening that grows linearly with
// the items, near 1 for a key whose cost does not depend on them.
// An argument gives a single size instead.

#include "bench/BenchSupport.h"
#include "grid/dropdown/items/DetailDropDown.h"
#include "grid/dropdown/multicolumn/ExMultiColumnDropDown.h"
#include "tests/support/KeyPresses.h"

#include <QtWidgets/QApplication>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int Runs = 3;
// The keys one timing presses in the open list.
constexpr int Keys = 40;

QString ItemText(int i) { return QStringLiteral("%1 %2").arg(QString::fromLatin1(bench::MixedWord(i))).arg(i); }

std::unique_ptr<TExCustomDropDown> MakeDetail(QWidget& window, int items)
{
    auto dd = std::make_unique<TExDetailDropDown>(&window);
    dd->move(10, 10);
    for (int i = 0; i < items; ++i)
        dd->Items()->Add()->SetCaption(ItemText(i));
    dd->show();
    QApplication::processEvents();
    return dd;
}

std::unique_ptr<TExCustomDropDown> MakeMultiColumn(QWidget& window, int items)
{
    auto dd = std::make_unique<TExMultiColumnDropDown>(&window);
    dd->move(10, 10);
    dd->Columns()->Add();
    dd->BeginUpdate();
    for (int i = 0; i < items; ++i)
        dd->Items()->Add()->Text << ItemText(i);
    dd->EndUpdate();
    dd->show();
    QApplication::processEvents();
    return dd;
}

using Maker = std::unique_ptr<TExCustomDropDown> (*)(QWidget&, int);

double Opening(QWidget& window, int items, Maker make)
{
    std::unique_ptr<TExCustomDropDown> dd;
    return bench::BestOf(
        Runs, [&] { dd = make(window, items); },
        [&] {
            dd->ShowDropDown();
            QApplication::processEvents();
            dd->HideDropDown(true);
            QApplication::processEvents();
        });
}

// Milliseconds per Down key in the open list, which opens on its first item.
double KeyInOpenList(QWidget& window, int items, Maker make)
{
    std::unique_ptr<TExCustomDropDown> dd = make(window, items);
    dd->setFocus();
    const double total = bench::BestOf(
        Runs,
        [&] {
            dd->HideDropDown(true);
            dd->SetText(ItemText(0));
            QApplication::processEvents();
            dd->ShowDropDown();
            QApplication::processEvents();
        },
        [&] {
            for (int k = 0; k < Keys; ++k) {
                testsupport::PressKey(window, Qt::Key_Down);
                QApplication::processEvents();
            }
        });
    dd->HideDropDown(true);
    QApplication::processEvents();
    return total / Keys;
}

void PrintRow(const char* what, int items, double detail, double multi)
{
    std::printf("%6d items, %s: detail drop-down %9.3f ms, multi-column drop-down %9.3f ms, ratio %.2f\n", items, what,
                detail, multi, multi > 0 ? detail / multi : 0.0);
}

}  // namespace

int main(int argc, char** argv)
{
    bench::StartLikeTheProgram();
    QApplication app(argc, argv);
    QWidget window;
    window.resize(400, 300);
    window.show();
    QApplication::setActiveWindow(&window);
    QApplication::processEvents();
    const std::vector<int> sizes =
        argc > 1 ? std::vector<int>{bench::RowsFromArguments(argc, argv, 1000)} : std::vector<int>{1000, 10000, 20000};
    std::vector<double> openings, keys;
    for (const int items : sizes) {
        const double d = Opening(window, items, MakeDetail);
        const double m = Opening(window, items, MakeMultiColumn);
        openings.push_back(d);
        PrintRow("first opening", items, d, m);
        const double dk = KeyInOpenList(window, items, MakeDetail);
        const double mk = KeyInOpenList(window, items, MakeMultiColumn);
        keys.push_back(dk);
        PrintRow("Down in the open list, per key", items, dk, mk);
    }
    if (sizes.size() > 1 && openings[0] > 0 && keys[0] > 0) {
        std::printf("detail drop-down growth from 1,000 to 10,000 items: opening %.2f (linear: 10, limit 15)\n",
                    openings[1] / openings[0]);
        std::printf("detail drop-down growth from 1,000 to 10,000 items: key %.2f (independent of the items: 1)\n",
                    keys[1] / keys[0]);
    }
    return 0;
}
