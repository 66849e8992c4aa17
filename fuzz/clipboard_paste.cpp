// What a paste reads from the clipboard: plain text, rich text, the grid's
// own cell block, or a mix, put on the clipboard from the parts of the input
// (cut at zero bytes). The first byte sets the smart, insert, growth and
// formatted switches, the second and third a selection and a fixed footer
// row. A refused paste changes no cell; a smart paste changes no cell
// outside the selection, and with paInsert writes only into the rows it
// opens; the footer row keeps its texts and stays last.

#include "fuzz/FuzzSupport.h"

#include "grid/engine/ExGrid.h"
#include "grid/foundation/objects/ExObjNavigation.h"
#include "platform/ui/window/Clipboard.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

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
    const bool footer = b & 0x80;
    if (footer) {
        grid.SetFixedFooters(1);
        grid.SetCells(1, 5, QStringLiteral("Total"));
    }
    const auto cells = [&grid] {
        std::vector<QStringList> rows;
        for (int r = 0; r < grid.RowCount(); ++r) {
            QStringList row;
            for (int c = 0; c < grid.ColCount(); ++c)
                row << grid.Cells(c, r);
            rows.push_back(row);
        }
        return rows;
    };
    const auto footerKept = [&] {
        if (footer && (grid.Cells(1, grid.RowCount() - 1) != QStringLiteral("Total") ||
                       grid.Cells(0, grid.RowCount() - 1) != QStringLiteral("0")))
            std::abort();
    };
    TNavigation& nav = *grid.Navigation();
    nav.SetAllowSmartClipboard(switches & 1);
    nav.SetClipboardPasteAction(switches & 2 ? paInsert : paReplace);
    nav.SetAllowClipboardRowGrow(switches & 4);
    nav.SetAllowClipboardColGrow(switches & 8);
    nav.SetAllowFmtClipboard(switches & 16);
    nav.SetAllowRTFClipboard(switches & 32);
    nav.SetAllowClipboardAlways(switches & 64);
    const int left = 1 + (a & 3), top = 1 + ((a >> 2) & 3);
    const TGridRect selection{left, top, std::min(4, left + (b & 3)), std::min(5, top + ((b >> 2) & 7))};
    grid.SetSelection(selection);
    const std::vector<QStringList> before = cells();
    try {
        grid.PasteSelectionFromClipboard();
    } catch (const Exception&) {
        if (cells() != before)
            std::abort();
        return 0;
    }
    footerKept();
    const bool filled = nav.AllowSmartClipboard() && nav.ClipboardPasteAction() == paReplace &&
                        (selection.Left != selection.Right || selection.Top != selection.Bottom);
    if (filled) {
        const std::vector<QStringList> after = cells();
        if (after.size() != before.size())
            std::abort();
        for (int r = 0; r < int(before.size()); ++r)
            for (int c = 0; c < int(before[size_t(r)].size()); ++c) {
                const bool inside = c >= selection.Left && c <= selection.Right && r >= selection.Top && r <= selection.Bottom;
                if (!inside && after[size_t(r)][c] != before[size_t(r)][c])
                    std::abort();
            }
    }
    // a smart paste with paInsert opens as many rows as the selection is
    // high (its records) and writes into them alone, inside the selection's
    // columns; every row the user had moves down as it was
    const bool opened = nav.AllowSmartClipboard() && nav.ClipboardPasteAction() == paInsert &&
                        (selection.Left != selection.Right || selection.Top != selection.Bottom);
    if (opened) {
        const std::vector<QStringList> after = cells();
        const int records = int(before.size()) - (footer ? 1 : 0);
        const int n = std::min(selection.Bottom, records - 1) - selection.Top + 1;
        if (int(after.size()) != int(before.size()) + n)
            std::abort();
        for (int r = 0; r < int(after.size()); ++r) {
            const bool fresh = r >= selection.Top && r < selection.Top + n;
            if (!fresh && after[size_t(r)] != before[size_t(r < selection.Top ? r : r - n)])
                std::abort();
            for (int c = 0; fresh && c < int(after[size_t(r)].size()); ++c)
                if ((c < selection.Left || c > selection.Right) && !after[size_t(r)][c].isEmpty())
                    std::abort();
        }
    }
    const std::vector<QStringList> pasted = cells();
    try {
        grid.SetSelectionAsText(platform::ClipboardText());
    } catch (const Exception&) {
        if (cells() != pasted)
            std::abort();
        return 0;
    }
    footerKept();
    if (grid.ColCount() > 16384 || grid.RowCount() > 1048576)
        std::abort();
    grid.SetSelection(TGridRect{0, 0, grid.ColCount() - 1, std::min(grid.RowCount() - 1, 50)});
    grid.CopySelectionToClipboard();
    return 0;
}
