// A pivot table over the records the grid exports back: a heading typed
// over in the grid renames the pivot cache's field with it (a table's
// column too), so that a refresh keeps the field; records sorted among the
// rows the pivot reads leave it as it was; a record that would move into or
// out of its rows, or a field that cannot be renamed for sure, refuses the
// export naming the pivot table, the file byte for byte. openpyxl reads the
// pivot's fields after the save.

#include "grid/engine/ExGrid.h"
#include "grid/engine/ExGridDataSettings.h"
#include "tests/grid/services/office/OfficeSheetFixture.h"

#include <gtest/gtest.h>

#include <functional>

using testsupport::RunPython;

namespace {

// Sheet "Liste": Art and Menge in A1:B1 over Schrauben 30, Muttern 10 and
// Scheiben 20; sheet "Bericht" holds the pivot table "Umsatz" (the sum of
// Menge) of a cache whose source argv[2] gives as the worksheetSource's
// attributes ('ref="A1:B4" sheet="Liste"', or 'name="Bestand"' with the
// table Bestand over A1:B4); argv[3] "formula" adds a field computed by a
// formula.
const char* const pivotBook = R"py(
import sys, zipfile, openpyxl
from openpyxl.worksheet.table import Table
path, source, extra = sys.argv[1], sys.argv[2], sys.argv[3]
wb = openpyxl.Workbook()
ws = wb.active
ws.title = "Liste"
for row in (["Art", "Menge"], ["Schrauben", 30], ["Muttern", 10], ["Scheiben", 20]):
    ws.append(row)
if "Bestand" in source:
    ws.add_table(Table(displayName="Bestand", ref="A1:B4"))
wb.create_sheet("Bericht")
wb.save(path)
main = 'xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"'
rel = 'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"'
formula = '<cacheField name="Doppelt" numFmtId="0" formula="Menge*2" databaseField="0"/>' if extra == "formula" else ""
fields = 3 if formula else 2
cache = (f'<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n<pivotCacheDefinition {main} {rel} refreshOnLoad="1">'
         f'<cacheSource type="worksheet"><worksheetSource {source}/></cacheSource><cacheFields count="{fields}">'
         '<cacheField name="Art" numFmtId="0"><sharedItems/></cacheField>'
         '<cacheField name="Menge" numFmtId="0"><sharedItems containsSemiMixedTypes="0" containsString="0" containsNumber="1" '
         f'containsInteger="1" minValue="10" maxValue="30"/></cacheField>{formula}</cacheFields></pivotCacheDefinition>')
pivot_fields = '<pivotField showAll="0"/><pivotField dataField="1" showAll="0"/>' + ('<pivotField dataField="1" showAll="0"/>' if formula else "")
table = (f'<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n<pivotTableDefinition {main} name="Umsatz" cacheId="1" '
         'dataCaption="Werte" updatedVersion="6" minRefreshableVersion="3" createdVersion="6"><location ref="A1" firstHeaderRow="1" '
         f'firstDataRow="1" firstDataCol="0"/><pivotFields count="{fields}">{pivot_fields}</pivotFields>'
         '<dataFields count="1"><dataField name="Summe von Menge" fld="1" baseField="0" baseItem="0"/></dataFields></pivotTableDefinition>')
relsNs = 'xmlns="http://schemas.openxmlformats.org/package/2006/relationships"'
kind = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
with zipfile.ZipFile(path) as z:
    parts = {n: z.read(n) for n in z.namelist()}
parts["xl/pivotCache/pivotCacheDefinition1.xml"] = cache.encode()
parts["xl/pivotTables/pivotTable1.xml"] = table.encode()
parts["xl/pivotTables/_rels/pivotTable1.xml.rels"] = (f'<?xml version="1.0" encoding="UTF-8"?>\n<Relationships {relsNs}>'
    f'<Relationship Id="rId1" Type="{kind}pivotCacheDefinition" Target="../pivotCache/pivotCacheDefinition1.xml"/></Relationships>').encode()
parts["xl/worksheets/_rels/sheet2.xml.rels"] = (f'<?xml version="1.0" encoding="UTF-8"?>\n<Relationships {relsNs}>'
    f'<Relationship Id="rId1" Type="{kind}pivotTable" Target="../pivotTables/pivotTable1.xml"/></Relationships>').encode()
parts["xl/_rels/workbook.xml.rels"] = parts["xl/_rels/workbook.xml.rels"].replace(b"</Relationships>",
    f'<Relationship Id="rIdP1" Type="{kind}pivotCacheDefinition" Target="pivotCache/pivotCacheDefinition1.xml"/></Relationships>'.encode())
parts["xl/workbook.xml"] = parts["xl/workbook.xml"].replace(b"</workbook>",
    f'<pivotCaches><pivotCache {rel} cacheId="1" r:id="rIdP1"/></pivotCaches></workbook>'.encode())
types = ('<Override PartName="/xl/pivotCache/pivotCacheDefinition1.xml" ContentType="application/vnd.openxmlformats-officedocument.'
         'spreadsheetml.pivotCacheDefinition+xml"/><Override PartName="/xl/pivotTables/pivotTable1.xml" ContentType="application/'
         'vnd.openxmlformats-officedocument.spreadsheetml.pivotTable+xml"/></Types>')
parts["[Content_Types].xml"] = parts["[Content_Types].xml"].replace(b"</Types>", types.encode())
with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
    for n, data in parts.items():
        z.writestr(n, data)
)py";

// The pivot cache's fields and the sheet's first rows as openpyxl reads them.
const char* const pivotFields = R"py(
import sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
pivot = wb["Bericht"]._pivots[0]
print([f.name for f in pivot.cache.cacheFields], [tuple(c.value for c in row) for row in wb["Liste"].iter_rows(max_row=4)])
)py";

struct PivotCase {
    const char* name;
    const char* source; // the worksheetSource's attributes
    const char* extra;
    std::function<void(TExStringGrid&)> act;
    const char* refusal; // a part of the refusal, or nullptr for a save
    const char* read;    // what openpyxl reads after the save
};

} // namespace

TEST(ExGridOfficePivotCaches, AHeadingTypedOverRenamesThePivotsFieldAndRecordsStayInItsRows)
{
    const char* const range = "ref=\"A1:B4\" sheet=\"Liste\"";
    const char* const umsatz = "the pivot table \"Umsatz\" on the sheet \"Bericht\"";
    const PivotCase cases[] = {
        {"a heading typed over", range, "", [](TExStringGrid& g) { g.SetCells(1, 0, "Anzahl"); }, nullptr,
         "['Art', 'Anzahl'] [('Art', 'Anzahl'), ('Schrauben', 30), ('Muttern', 10), ('Scheiben', 20)]"},
        {"a table's heading typed over", "name=\"Bestand\"", "", [](TExStringGrid& g) { g.SetCells(1, 0, "Anzahl"); }, nullptr,
         "['Art', 'Anzahl'] [('Art', 'Anzahl'), ('Schrauben', 30), ('Muttern', 10), ('Scheiben', 20)]"},
        {"sorted within the pivot's rows", range, "", [](TExStringGrid& g) { g.Sort(1, sdDescending); }, nullptr,
         "['Art', 'Menge'] [('Art', 'Menge'), ('Schrauben', 30), ('Scheiben', 20), ('Muttern', 10)]"},
        // the pivot reads Schrauben and Muttern only: Scheiben would come in
        {"sorted into the pivot's rows", "ref=\"A1:B3\" sheet=\"Liste\"", "", [](TExStringGrid& g) { g.Sort(1, sdDescending); },
         "the pivot table \"Umsatz\" on the sheet \"Bericht\" summarizes A1:B3 of the sheet \"Liste\", and the grid's records would "
         "move into or out of it (row 3)",
         nullptr},
        {"a heading typed over beside a computed field", range, "formula", [](TExStringGrid& g) { g.SetCells(1, 0, "Anzahl"); },
         "its heading at B1 would rename the field \"Menge\", which its formulas may name", nullptr},
        {"a heading emptied", range, "", [](TExStringGrid& g) { g.SetCells(1, 0, ""); }, umsatz, nullptr},
        {"a heading typed as the other field's name", range, "", [](TExStringGrid& g) { g.SetCells(1, 0, "art"); },
         "two of its fields would be named \"art\"", nullptr},
    };
    for (const PivotCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path =
            office_test::MadeBook(pivotBook, QStringLiteral("pivot-%1.xlsx").arg(&c - cases), {c.source, c.extra});
        auto grid = office_test::LoadedSheet(path, "Liste");
        c.act(*grid);
        office_test::ExpectExportBack(*grid, path, "Liste", c.refusal);
        if (!c.refusal) {
            EXPECT_EQ(RunPython(pivotFields, {path}).trimmed().toStdString(), c.read);
        }
    }
}
