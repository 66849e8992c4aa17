// Opens a grid drop-down of 20,000 items in three auto-sized columns (or as
// many as the argument says) and narrows it as a person types b, e and
// Backspace into the open grid, against the same work in a QTableView over a
// QStandardItemModel and a QSortFilterProxyModel: fill the model,
// resizeColumnsToContents and setFilterFixedString "b", "be", "b". The peer
// measures every row, as the drop-down does (Qt's default looks at the first
// 1,000 rows only, which would not size a column by its widest text). Best of
// five runs each; prints the times and their ratio, and checks that both
// sides keep the same number of rows after each step. A drop-down remembers
// the widths it measured, so it also prints the first opening of a new
// drop-down, which measures every text (best of five new drop-downs),
// against the peer's best run.

#include "bench/BenchSupport.h"
#include "grid/dropdown/grid/ExGridDropDown.h"

#include <QtCore/QSortFilterProxyModel>
#include <QtGui/QKeyEvent>
#include <QtGui/QStandardItemModel>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QTableView>

#include <cstdio>
#include <vector>

namespace {

constexpr int Runs = 5;
constexpr int Cols = 3;

// Place-like names from syllables, so that "b" and "be" keep some rows each.
QString NameText(int r)
{
    static const char* const parts[] = {"ber", "lin", "am", "ster", "dam", "o", "slo", "bu", "da", "pest",
                                        "ham", "burg", "li", "sbon", "bel", "gra", "de", "mu", "nich", "ro"};
    return QStringLiteral("%1%2%3 %4")
        .arg(QString::fromLatin1(parts[r % 20]).at(0).toUpper())
        .arg(QString::fromLatin1(parts[r % 20]).mid(1))
        .arg(QString::fromLatin1(parts[(r / 20) % 20]))
        .arg(r);
}

QString CellText(int c, int r)
{
    switch (c) {
    case 0: return NameText(r);
    case 1: return QString::number(10000 + r * 7);
    default: return QString::fromLatin1(bench::MixedWord(r * 3));
    }
}

void sendKey(QWidget* w, int key, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &release);
}

struct Typing {
    int key;
    const char* text;
};
const Typing Steps[] = {{Qt::Key_B, "b"}, {Qt::Key_E, "e"}, {Qt::Key_Backspace, "\b"}};
const char* const Filters[] = {"b", "be", "b"};

TCustomExGridDropDown* NewDropDown(QWidget& window, int items)
{
    auto* dd = new TCustomExGridDropDown(&window);
    dd->move(10, 10);
    dd->LookupMethod = lmNarrowDown;
    for (int c = 0; c < Cols; ++c)
        dd->Columns()->Add()->AutoSize = true;
    dd->BeginUpdate();
    for (int r = 0; r < items; ++r) {
        QStringList lines;
        for (int c = 0; c < Cols; ++c)
            lines << CellText(c, r);
        dd->Items()->Add()->Text = lines;
    }
    dd->EndUpdate();
    dd->show();
    return dd;
}

// Opens the drop-down and types into its grid; the rows left after each step.
void OpenAndNarrow(TCustomExGridDropDown& dd, std::vector<int>& rows)
{
    dd.ShowDropDown();
    for (int i = 0; i < 3; ++i) {
        sendKey(dd.GetPopupGrid(), Steps[i].key, QString::fromLatin1(Steps[i].text));
        rows[size_t(i)] = dd.GetPopupGrid()->RowCount() - dd.GetPopupGrid()->FixedRows();
    }
}

}  // namespace

int main(int argc, char** argv)
{
    bench::StartLikeTheProgram();
    QApplication app(argc, argv);
    const int items = bench::RowsFromArguments(argc, argv, 20000);

    QWidget window;
    window.resize(600, 500);
    TCustomExGridDropDown* dd = NewDropDown(window, items);
    window.show();

    std::vector<int> gridRows(3), peerRows(3), firstRows(3);
    const double grid = bench::BestOf(
        Runs, [&] { dd->HideDropDown(true); dd->setFocus(); QApplication::processEvents(); },
        [&] { OpenAndNarrow(*dd, gridRows); });
    dd->HideDropDown(true);
    // Each run opens a new drop-down, which has measured none of its texts.
    TCustomExGridDropDown* fresh = nullptr;
    const double first = bench::BestOf(
        Runs,
        [&] {
            if (fresh) {
                fresh->HideDropDown(true);
                delete fresh;
            }
            fresh = NewDropDown(window, items);
            fresh->setFocus();
            QApplication::processEvents();
        },
        [&] { OpenAndNarrow(*fresh, firstRows); });

    std::vector<QStringList> texts(items);
    for (int r = 0; r < items; ++r)
        for (int c = 0; c < Cols; ++c)
            texts[size_t(r)] << CellText(c, r);
    QTableView view;
    view.horizontalHeader()->setResizeContentsPrecision(-1);
    view.setFont(bench::CellFont());
    view.resize(600, 200);
    const double peer = bench::BestOf(
        Runs, [] {},
        [&] {
            auto* model = new QStandardItemModel(items, Cols, &view);
            for (int r = 0; r < items; ++r)
                for (int c = 0; c < Cols; ++c)
                    model->setItem(r, c, new QStandardItem(texts[size_t(r)][c]));
            auto* proxy = new QSortFilterProxyModel(&view);
            proxy->setSourceModel(model);
            proxy->setFilterKeyColumn(0);
            proxy->setFilterCaseSensitivity(Qt::CaseInsensitive);
            view.setModel(proxy);
            view.resizeColumnsToContents();
            for (int i = 0; i < 3; ++i) {
                proxy->setFilterFixedString(QString::fromLatin1(Filters[i]));
                peerRows[size_t(i)] = proxy->rowCount();
            }
            view.setModel(nullptr);
            delete proxy;
            delete model;
        });

    bool same = true;
    for (int i = 0; i < 3; ++i)
        same = same && gridRows[size_t(i)] == peerRows[size_t(i)] && firstRows[size_t(i)] == peerRows[size_t(i)];
    std::printf("grid drop-down, %d items: open with auto-sized columns, narrow b, e, Backspace\n", items);
    std::printf("  grid drop-down, reopened      %9.2f ms (rows %d, %d, %d)\n", grid, gridRows[0], gridRows[1],
                gridRows[2]);
    std::printf("  grid drop-down, first opening %9.2f ms\n", first);
    std::printf("  QTableView + proxy            %9.2f ms (rows %d, %d, %d; every row measured)\n", peer, peerRows[0],
                peerRows[1], peerRows[2]);
    std::printf("  ratio reopened / peer         %9.2f\n", grid / peer);
    std::printf("  ratio first opening / peer    %9.2f\n", first / peer);
    if (!same) {
        std::printf("  the two sides keep different rows\n");
        return 1;
    }
    return 0;
}
