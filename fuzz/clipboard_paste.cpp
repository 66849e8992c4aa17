// What a paste reads from the clipboard: plain text, rich text, the grid's
// own cell block, or a mix, put on the clipboard from the parts of the input
// (cut at zero bytes). The first byte sets the smart, insert, growth and
// formatted switches, the second and third a selection.

#include "fuzz/FuzzSupport.h"

#include "grid/engine/ExGrid.h"
#include "grid/foundation/objects/ExObjNavigation.h"
#include "platform/ui/window/Clipboard.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::EnsureApplication();
    const QByteArray input = fuzz::Bytes(data, size);
    if (input.size() < 3)
        return 0;
    const quint8 switches = quint8(input[0]);
    const quint8 a = quint8(input[1]);
    const quint8 b = quint8(input[2]);
    const std::vector<QByteArray> parts = fuzz::SplitParts(input.mid(3), 3);

    platform::TClipboardWriter writer;
    if (!parts.empty() && !(switches & 0x80))
        writer.SetText(QString::fromUtf8(parts[0]));
    if (parts.size() > 1 && !parts[1].isEmpty())
        writer.SetBytes(platform::CF_RichText, parts[1]);
    if (parts.size() > 2 && !parts[2].isEmpty())
        writer.SetBytes(QStringLiteral("TExStringGrid Cells"), parts[2]);
    writer.Commit();

    TExStringGrid grid;
    grid.SetColCount(5);
    grid.SetRowCount(6);
    grid.SetOptions(grid.Options() | goEditing);
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 5; ++c)
            grid.SetCells(c, r, QString::number(r * c));
    TNavigation& nav = *grid.Navigation();
    nav.SetAllowSmartClipboard(switches & 1);
    nav.SetClipboardPasteAction(switches & 2 ? paInsert : paReplace);
    nav.SetAllowClipboardRowGrow(switches & 4);
    nav.SetAllowClipboardColGrow(switches & 8);
    nav.SetAllowFmtClipboard(switches & 16);
    nav.SetAllowRTFClipboard(switches & 32);
    nav.SetAllowClipboardAlways(switches & 64);
    const int left = 1 + (a & 3), top = 1 + ((a >> 2) & 3);
    grid.SetSelection(TGridRect{left, top, std::min(4, left + (b & 3)), std::min(5, top + ((b >> 2) & 7))});
    try {
        grid.PasteSelectionFromClipboard();
        grid.SetSelectionAsText(platform::ClipboardText());
    } catch (const Exception&) {
        return 0;
    }
    if (grid.ColCount() > 16384 || grid.RowCount() > 1048576)
        std::abort();
    grid.SetSelection(TGridRect{0, 0, grid.ColCount() - 1, std::min(grid.RowCount() - 1, 50)});
    grid.CopySelectionToClipboard();
    return 0;
}
