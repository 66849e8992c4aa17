#pragma once

// Python helpers for tests that make office files with outside programs,
// put before a test's own script.

namespace testsupport {

// real_workbook(path): an .xlsx as spreadsheet programs write one, in the
// 1904 date system: sheet "Keep" holds in A1:F1 a blank, a shared text whose
// middle run is a blank ("test3", " ", "aaa"), 2021-01-01, 9999-12-31
// 23:59:59, TRUE and 1.5; then an active chart sheet "Chart" and sheet
// "Target" with "old" in C3. Its shared-text part is named in another case
// than its relationship says.
inline constexpr const char* RealWorkbookPython = R"(
import datetime, re, zipfile, openpyxl
from openpyxl.utils.datetime import CALENDAR_MAC_1904

# Turns the inline text of `cell` on the first sheet into shared text 0 made
# of the rich-text `runs`.
def shared_runs(path, cell, runs, part="xl/sharedStrings.xml"):
    with zipfile.ZipFile(path) as z:
        items = [(i.filename, z.read(i.filename)) for i in z.infolist()]
    inline = rb'<c r="%s"( s="\d+")? t="inlineStr"><is><t>[^<]*</t></is></c>' % cell.encode()
    out = []
    for name, data in items:
        if name == "xl/worksheets/sheet1.xml":
            data, n = re.subn(inline, rb'<c r="%s"\1 t="s"><v>0</v></c>' % cell.encode(), data)
            assert n == 1, data
        elif name == "xl/_rels/workbook.xml.rels":
            data = data.replace(b"</Relationships>", b'<Relationship Id="rIdShared" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/></Relationships>')
        elif name == "[Content_Types].xml":
            data = data.replace(b"</Types>", b'<Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/></Types>')
        out.append((name, data))
    sst = '<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="1" uniqueCount="1"><si>%s</si></sst>' % runs
    out.append((part, sst.encode()))
    with zipfile.ZipFile(path, "w") as z:
        for name, data in out:
            z.writestr(name, data)

def real_workbook(path):
    wb = openpyxl.Workbook()
    wb.epoch = CALENDAR_MAC_1904
    keep = wb.active
    keep.title = "Keep"
    keep.append([" ", "RUNS", datetime.datetime(2021, 1, 1), datetime.datetime(9999, 12, 31, 23, 59, 59), True, 1.5])
    wb.create_chartsheet("Chart")
    wb.create_sheet("Target")["C3"] = "old"
    wb.active = 1
    wb.save(path)
    runs = '<r><t>test3</t></r><r><rPr><i/></rPr><t xml:space="preserve"> </t></r><r><t>aaa</t></r>'
    shared_runs(path, "B1", runs, "xl/SharedStrings.xml")
)";

} // namespace testsupport
