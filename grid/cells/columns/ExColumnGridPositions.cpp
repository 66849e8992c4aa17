// The column grid's column positions in an INI file: value "CP"i holds the
// home index (DefIdx) of the definition at position i. Positions that are not
// every home index once, or that miss one, leave the order as it is. Other
// locations keep the string grid's "Pos"n values.

#include "grid/cells/columns/ExColumnGrid.h"
#include "grid/cells/columns/ExGridColumns.h"
#include "grid/engine/layout/ExGridColumnSize.h"
#include "platform/core/files/IniFile.h"

#include <memory>
#include <vector>

namespace {

QString positionName(int Index) { return QStringLiteral("CP%1").arg(Index); }

bool isPermutation(const std::vector<int>& Values)
{
    std::vector<bool> seen(Values.size(), false);
    for (int v : Values) {
        if (v < 0 || v >= int(Values.size()) || seen[size_t(v)])
            return false;
        seen[size_t(v)] = true;
    }
    return true;
}

// The file of the positions; none while designing or without a key and section.
std::unique_ptr<TMemIniFile> openPositions(const TColumnSize& Size, bool Designing)
{
    if (Size.Key().isEmpty() || Size.Section().isEmpty() || Designing)
        return nullptr;
    return Size.OpenIniFile();
}

} // namespace

void TExColumnGrid::SaveColPositions()
{
    if (ColumnSize()->Location() != clIniFile) {
        TExStringGrid::SaveColPositions();
        return;
    }
    const TColumnSize& size = *ColumnSize();
    auto ini = openPositions(size, QueryDesignMode());
    if (!ini)
        return;
    const TGridColumnCollection& columns = *Columns();
    for (int i = 0; i < columns.Count(); ++i)
        ini->WriteInteger(size.Section(), positionName(i), columns.Items(i)->DefIdx());
    ini->UpdateFile();
}

void TExColumnGrid::LoadColPositions()
{
    if (ColumnSize()->Location() != clIniFile) {
        TExStringGrid::LoadColPositions();
        return;
    }
    const TColumnSize& size = *ColumnSize();
    auto ini = openPositions(size, QueryDesignMode());
    if (!ini)
        return;
    TGridColumnCollection& columns = *Columns();
    std::vector<int> homes;
    for (int i = 0; i < columns.Count(); ++i)
        homes.push_back(ini->ReadInteger(size.Section(), positionName(i), -1));
    if (!isPermutation(homes))
        return;
    ResetColumnOrder();
    for (int j = 0; j < int(homes.size()); ++j)
        columns.Items(homes[size_t(j)])->SetDefIdx(j);
    columns.ResetOrganization();
    for (int i = 0; i < int(homes.size()); ++i)
        columns.Items(i)->SetDefIdx(homes[size_t(i)]);
}
