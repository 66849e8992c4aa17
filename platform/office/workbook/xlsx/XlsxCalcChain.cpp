/*
 * Walks the chain once in document order and cuts the entries of removed cells through XmlSplices.
 * Two values carry from entry to entry: the sheet in force and the sheet id a cut entry still
 * owes.
 */
#include "platform/office/workbook/xlsx/XlsxCalcChain.h"

#include "platform/office/package/XmlParts.h"
#include "platform/office/package/XmlSplice.h"
#include "platform/office/workbook/formulas/CellAddress.h"

#include <vector>

namespace platform::office {

QByteArray CalcChainWithout(const ZipReader& Zip, const QString& Path, const QString& Part, const CellsBySheet& Removed)
{
    XmlPart chain;
    ReadXmlPart(Zip, Path, Part, chain);
    XmlSplices edits(chain, Path, Part);
    int sheet = 0;
    bool kept = false;
    // the sheet a removed entry named, owed to the next entry that names none
    QByteArray owedSheet;
    for (pugi::xml_node c : chain.Doc.document_element().children()) {
        if (!IsElement(c, "c"))
            continue;
        const pugi::xml_attribute named = AttributeOf(c, "i");
        // An entry without i belongs to the last sheet named, even when the entry naming it was
        // cut.
        if (named)
            sheet = named.as_int();
        CellRef at;
        const auto cells = Removed.find(sheet);
        const bool remove = cells != Removed.end() && ParseCellRef(AttrText(c, "r"), at) && cells->second.count({at.Row, at.Col});
        if (remove) {
            if (named)
                owedSheet = QByteArray::number(sheet);
            const XmlSpan span = edits.SpanOf(c);
            edits.Replace(span.Begin, span.End, {});
            continue;
        }
        if (!named && !owedSheet.isEmpty())
            edits.SetAttribute(c, "i", owedSheet);
        // Cutting A1 (i=2) and an unnamed B1 leaves 2 owed, so an unnamed C1 gets i="2"; a C1 with
        // i=3 just clears it.
        owedSheet.clear();
        kept = true;
    }
    return kept ? edits.Result() : QByteArray();
}

} // namespace platform::office
