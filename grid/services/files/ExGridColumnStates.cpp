// A user's column layout outside the program: as one line of text (count,
// widths, order, visibility), and as "Col"n widths and "Pos"n positions in an
// INI file or the per-user stand-in of a registry key, as ColumnSize names
// them. A state text is checked whole before anything changes, so that a bad
// text raises its error and leaves the layout as it was. Relative INI names
// resolve in the user's configuration folder.

#include "grid/engine/ExGridPrivate.h"
#include "grid/engine/layout/ExGridColumnSize.h"
#include "grid/services/files/ExGridFileSupport.h"
#include "platform/core/files/Files.h"
#include "platform/core/files/IniFile.h"
#include "platform/core/text/SysUtils.h"
#include "platform/ui/window/Dialogs.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// A comma list of whole numbers, strictly read.
std::vector<int> Numbers(const QString& Text)
{
    std::vector<int> numbers;
    if (Text.isEmpty())
        return numbers;
    for (const QString& part : Text.split(u','))
        numbers.push_back(StrToInt(part));
    return numbers;
}

[[noreturn]] void IndexError(int Index)
{
    throw EStringListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
}

// The column order as positions of the home indexes: for each home index the
// positions holding it.
std::vector<int> Inverse(const std::vector<int>& Order, int Count)
{
    std::vector<int> inverse;
    for (int home = 0; home < Count; ++home)
        for (int i = 0; i < int(Order.size()); ++i)
            if (Order[size_t(i)] == home)
                inverse.push_back(i);
    return inverse;
}

// Whether the stored order names each of the grid's Count columns once: an
// order of another set of columns cannot be matched to these.
bool IsArrangementOf(std::vector<int> Order, int Count)
{
    std::ranges::sort(Order);
    for (int i = 0; i < int(Order.size()); ++i)
        if (Order[size_t(i)] != i)
            return false;
    return int(Order.size()) == Count;
}

void Fill(TIntList& List, const std::vector<int>& Values)
{
    List.Clear();
    for (int v : Values)
        List.Add(v);
}

} // namespace

QString TExStringGrid::ColumnStatesToString()
{
    const int n = ColCount() + NumHiddenColumns();
    const TIntList& order = *p->columnOrder;
    QStringList widths, positions, flags;
    for (int i = 0; i < n; ++i) {
        widths.append(QString::number(i < ColCount() ? ColWidths(i) : DefaultColWidth()));
        positions.append(QString::number(order.Count() > 0 && i < order.Count() ? order.GetInteger(i) : i));
        flags.append(IsHiddenColumn(i) ? QStringLiteral("0") : QStringLiteral("1"));
    }
    return QString::number(n) + u'#' + widths.join(u',') + u'#' + positions.join(u',') + u'#' + flags.join(u',');
}

void TExStringGrid::StringToColumnStates(const QString& Value)
{
    if (!Value.contains(u'#'))
        return;
    const QStringList fields = Value.split(u'#');
    const auto field = [&](int i) { return i < fields.size() ? fields[i] : QString(); };
    const int n = StrToInt(field(0));
    gridfiles::CheckLoadSize(n, 1);
    const std::vector<int> widths = Numbers(field(1));
    const std::vector<int> stored = Numbers(field(2));
    const QStringList flags = field(3).split(u',');
    if (int(widths.size()) < n)
        IndexError(int(widths.size()));
    if (flags.size() < n)
        IndexError(int(flags.size()));
    std::vector<int> order;
    for (int i = 0; i < int(stored.size()) && i < n; ++i)
        if (stored[size_t(i)] != -1)
            order.push_back(stored[size_t(i)]);
    // A layout of another set of columns (saved before columns were added,
    // removed or taken out by a grouping) is not applied: setting the column
    // count from it would delete columns with their texts, or add empty ones.
    if (n != TotalColCount() || (!order.empty() && !IsArrangementOf(order, n)))
        return;

    // the stored order is of first indexes: the columns go back to their
    // first order before it is applied, wherever they were moved since; the
    // ranges follow the columns where they stand at the end
    TStructureChange change(*this);
    if (p->columnOrder->Count() > 0)
        ResetColumnOrder();
    p->columnOrder->Clear();
    UnHideColumnsAll();
    SetColCount(std::max(1, n));
    if (!order.empty()) {
        Fill(*p->columnOrder, Inverse(order, ColCount()));
        ResetColumnOrder();
        Fill(*p->columnOrder, order);
    }
    for (int i = n - 1; i >= 0; --i)
        if (flags[i] == QLatin1String("0"))
            HideColumn(i);
    TColumnSize& size = *ColumnSize();
    const bool stretch = size.Stretch();
    if (stretch) {
        size.SetStretch(false);
        const int column = size.StretchColumn() == -1 ? ColCount() - 1 : size.StretchColumn();
        SetDefaultColWidth(ColWidths(column));
    }
    // A text of no columns still leaves the grid one column, whose width it
    // does not hold.
    for (int i = 0; i < ColCount() && i < int(widths.size()); ++i)
        SetColWidths(i, std::clamp(widths[size_t(i)], 0, 32767));
    if (stretch)
        size.SetStretch(true);
}

namespace {

// A load reads the user's file and never writes it: writing it back would
// drop its comments and merge its sections. Only a missing file is made.
void CreateIfMissing(const TMemIniFile& Ini)
{
    if (!FileExists(Ini.FileName()))
        Ini.UpdateFile();
}

} // namespace

void TExStringGrid::SaveColSizes()
{
    const TColumnSize& size = *ColumnSize();
    if (size.Key().isEmpty() || size.Section().isEmpty() || QueryDesignMode())
        return;
    auto ini = size.OpenIniFile();
    for (int n = 0; n < ColCount(); ++n)
        ini->WriteInteger(size.Section(), QStringLiteral("Col%1").arg(n), ColWidths(n));
    ini->UpdateFile();
}

void TExStringGrid::LoadColSizes()
{
    const TColumnSize& size = *ColumnSize();
    if (size.Key().isEmpty() || size.Section().isEmpty() || QueryDesignMode())
        return;
    auto ini = size.OpenIniFile();
    for (int n = 0; n < ColCount(); ++n) {
        const int width = ini->ReadInteger(size.Section(), QStringLiteral("Col%1").arg(n), ColWidths(n));
        if (width != ColWidths(n))
            SetColWidths(n, std::clamp(width, 0, 32767));
    }
    CreateIfMissing(*ini);
}

// Showing the grid reads its column sizes: a file that cannot be made there
// (a read-only folder, a home that does not exist) is reported once the
// grid is shown, and the grid shows with the widths it has.
void TExStringGrid::loadColSizesOnShow()
{
    try {
        LoadColSizes();
    } catch (const Exception& e) {
        const QString message = e.Message();
        QMetaObject::invokeMethod(
            this, [message] { MessageDlg(message, mtError, mbOK, 0); }, Qt::QueuedConnection);
    }
}

void TExStringGrid::SaveColPositions()
{
    const TColumnSize& size = *ColumnSize();
    if (size.Key().isEmpty() || size.Section().isEmpty() || QueryDesignMode())
        return;
    auto ini = size.OpenIniFile();
    const TIntList& order = *p->columnOrder;
    for (int n = 0; n < order.Count(); ++n)
        ini->WriteInteger(size.Section(), QStringLiteral("Pos%1").arg(n), order.GetInteger(n));
    ini->UpdateFile();
}

void TExStringGrid::LoadColPositions()
{
    const TColumnSize& size = *ColumnSize();
    if (size.Key().isEmpty() || size.Section().isEmpty() || QueryDesignMode())
        return;
    auto ini = size.OpenIniFile();
    if (ini->ReadInteger(size.Section(), QStringLiteral("Pos0"), -1) != -1) {
        std::vector<int> stored;
        for (int n = 0; n < AllColCount(); ++n) {
            const int v = ini->ReadInteger(size.Section(), QStringLiteral("Pos%1").arg(n), -1);
            if (v != -1)
                stored.push_back(v);
        }
        // positions kept for another set of columns are not applied
        if (!IsArrangementOf(stored, AllColCount())) {
            CreateIfMissing(*ini);
            return;
        }
        std::vector<int> hidden;
        for (int c = 0; c < AllColCount(); ++c)
            if (IsHiddenColumn(c))
                hidden.push_back(c);
        // back to the first order before the stored one is applied, as
        // StringToColumnStates does
        TStructureChange change(*this);
        if (p->columnOrder->Count() > 0)
            ResetColumnOrder();
        Fill(*p->columnOrder, Inverse(stored, AllColCount()));
        UnHideColumnsAll();
        if (p->columnOrder->Count() > 0)
            ResetColumnOrder();
        for (auto it = hidden.rbegin(); it != hidden.rend(); ++it)
            HideColumn(*it);
        Fill(*p->columnOrder, stored);
    }
    CreateIfMissing(*ini);
}
