// The first opening of a detail drop-down (its pop-up made, its item selector
// filled from the items and laid out) with 1,000, 10,000 and 20,000 items,
// against the first opening of a multi-column drop-down of as many items in
// one column. Each side is a new drop-down per run (best of three), opened
// and closed again. Prints both times and their ratio per size, and the
// growth of the detail drop-down's time per tenfold of items (from 1,000 to
// 10,000), which stays under 15 when the cost grows linearly with the items.
// An argument gives a single size instead.

#include "bench/BenchSupport.h"
#include "grid/dropdown/items/DetailDropDown.h"
#include "grid/dropdown/multicolumn/ExMultiColumnDropDown.h"

#include <QtWidgets/QApplication>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int Runs = 3;

QString ItemText(int i) { return QStringLiteral("%1 %2").arg(QString::fromLatin1(bench::MixedWord(i))).arg(i); }

double DetailOpening(QWidget& window, int items)
{
    std::unique_ptr<TExDetailDropDown> dd;
    return bench::BestOf(
        Runs,
        [&] {
            dd = std::make_unique<TExDetailDropDown>(&window);
            dd->move(10, 10);
            for (int i = 0; i < items; ++i)
                dd->Items()->Add()->SetCaption(ItemText(i));
            dd->show();
            QApplication::processEvents();
        },
        [&] {
            dd->ShowDropDown();
            QApplication::processEvents();
            dd->HideDropDown(true);
            QApplication::processEvents();
        });
}

double MultiColumnOpening(QWidget& window, int items)
{
    std::unique_ptr<TExMultiColumnDropDown> dd;
    return bench::BestOf(
        Runs,
        [&] {
            dd = std::make_unique<TExMultiColumnDropDown>(&window);
            dd->move(10, 10);
            dd->Columns()->Add();
            dd->BeginUpdate();
            for (int i = 0; i < items; ++i)
                dd->Items()->Add()->Text << ItemText(i);
            dd->EndUpdate();
            dd->show();
            QApplication::processEvents();
        },
        [&] {
            dd->ShowDropDown();
            QApplication::processEvents();
            dd->HideDropDown(true);
            QApplication::processEvents();
        });
}

}  // namespace

int main(int argc, char** argv)
{
    bench::StartLikeTheProgram();
    QApplication app(argc, argv);
    QWidget window;
    window.resize(400, 300);
    window.show();
    QApplication::processEvents();
    const std::vector<int> sizes =
        argc > 1 ? std::vector<int>{bench::RowsFromArguments(argc, argv, 1000)} : std::vector<int>{1000, 10000, 20000};
    std::vector<double> detail;
    for (const int items : sizes) {
        const double d = DetailOpening(window, items);
        const double m = MultiColumnOpening(window, items);
        detail.push_back(d);
        std::printf("%6d items: detail drop-down %9.2f ms, multi-column drop-down %9.2f ms, ratio %.2f\n", items, d, m,
                    m > 0 ? d / m : 0.0);
    }
    if (sizes.size() > 1 && detail[0] > 0)
        std::printf("detail drop-down growth from 1,000 to 10,000 items: %.2f (linear: 10, limit 15)\n",
                    detail[1] / detail[0]);
    return 0;
}
