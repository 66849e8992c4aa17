// The places of hyperlinks worked out from a formula's text, as an export
// back asks for them in a workbook it read: the input is the formula on
// sheet "Rechnung" (at A1), and also what cell C1 holds as a formula and
// what the defined name Ziel stands for, so that cells and names lead back
// to themselves; C2 and C3 join each other five times over. Working out
// always ends, and soon; a sheet a place names is one of
// the workbook's or none; a place in LibreOffice's notation, once written
// in the workbook's, stays as it is. The input as a link to the workbook's
// own file turns into a place of it at most once.

#include "fuzz/FuzzSupport.h"

#include "platform/office/workbook/formulas/HyperlinkPlaces.h"
#include "platform/office/workbook/Workbook.h"

#include <cstdlib>

using namespace platform::office;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    Workbook book;
    for (const char* name : {"Preise", "Liste 2", "Rechnung", "a.b"}) {
        book.Sheets.emplace_back();
        book.Sheets.back().Name = QString::fromLatin1(name);
    }
    WorkSheet& sheet = book.Sheets[2];
    sheet.Formulas[{1, 1}] = {text, false};
    sheet.Formulas[{1, 3}] = {text, false};
    sheet.Cells[{1, 26}] = OleVariant(QStringLiteral("#Preise!B2"));
    sheet.Cells[{2, 26}] = OleVariant(2.0);
    // cells that join each other many times over
    sheet.Formulas[{2, 3}] = {QStringLiteral("=C3&C3&C3&C3&C3"), false};
    sheet.Formulas[{3, 3}] = {QStringLiteral("=C2&C2&C2&C2&C2"), false};
    book.Names.push_back({QStringLiteral("Ziel"), text, -1});
    // the workbook's own file: a link naming it goes to a place of it, one
    // to any other file does not; a place found so is found again
    book.Package = fuzz::ScratchFolder() + QStringLiteral("/f4.xlsx");
    const QString own = OwnWorkbookLink(book, text);
    if (own.startsWith(u'#') != (text.startsWith(u'#') || own != text) || OwnWorkbookLink(book, own) != own)
        std::abort();
    if (own.startsWith(u'#') && !MayBeOwnWorkbookLink(book, text))
        std::abort();
    for (const bool whole : {false, true}) {
        const std::vector<LinkPlace> places = HyperlinkPlaces(book, 2, text, whole);
        for (const LinkPlace& place : places) {
            const int named = LinkPlaceSheet(book, place.Text);
            if (named < -1 || named >= int(book.Sheets.size()))
                std::abort();
            const QString written = WorkbookPlaceText(book, place.Text.mid(1));
            if (WorkbookPlaceText(book, written) != written)
                std::abort();
        }
        if (HyperlinkPlaces(book, 2, text, whole).size() != places.size())
            std::abort();
    }
    return 0;
}
