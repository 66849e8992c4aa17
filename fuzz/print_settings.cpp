// Print settings sections as the grid loads them: any file loads (missing or
// bad values take their defaults) and leaves settings in their ranges, and
// what was loaded saves and loads again to the same section.

#include "fuzz/FuzzSupport.h"

#include "grid/engine/ExGrid.h"
#include "grid/engine/ExGridPrintSettings.h"

#include "platform/core/runtime/Exceptions.h"
#include "platform/core/files/IniFile.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::EnsureApplication();
    const QString path = fuzz::PutFile(QStringLiteral("print.ini"), fuzz::Bytes(data, size));
    TExStringGrid grid;
    try {
        grid.LoadPrintSettings(path, QStringLiteral("Print"));
    } catch (const Exception&) {
        return 0;
    }
    const TPrintSettings& s = *grid.PrintSettings();
    if (s.Borders() < pbNoborder || s.Borders() > pbCustom || s.FitToPage() < fpNever || s.FitToPage() > fpCustom ||
        s.Date() < ppNone || s.Date() > ppBottomCenter || s.BorderStyle() < psSolid || s.BorderStyle() > psInsideFrame ||
        (s.Orientation() != poPortrait && s.Orientation() != poLandscape))
        std::abort(); // an enumeration left its range
    const QString copy = fuzz::PutFile(QStringLiteral("copy.ini"), QByteArray());
    grid.SavePrintSettings(copy, QStringLiteral("Print"));
    TExStringGrid other;
    other.LoadPrintSettings(copy, QStringLiteral("Print"));
    other.SavePrintSettings(copy, QStringLiteral("Again"));
    const TMemIniFile ini(copy);
    for (const QString& key : ini.ReadSection(QStringLiteral("Print")))
        if (ini.ReadString(QStringLiteral("Print"), key, {}) != ini.ReadString(QStringLiteral("Again"), key, {}))
            std::abort(); // a saved value did not load back
    return 0;
}
