#pragma once

// Python helpers for tests that make office files with outside programs,
// put before a test's own script.

namespace testsupport {

// shared_runs(path, cell, runs): turns the inline text of `cell` on the
// first sheet of the .xlsx at `path` into shared text 0 made of the rich-text
// `runs` (the <r> elements of an <si>), as spreadsheet programs write texts;
// the shared-text part is stored under `part`.
inline constexpr const char* SharedRunsPython = R"(
import re, zipfile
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
)";

} // namespace testsupport
