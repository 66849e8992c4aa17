#pragma once

// The readers of a sheet's records that office programs put into a
// workbook beside the records, for the tests that export a grid back into a
// sheet another program wrote. Each reader says which rows of the records'
// sheet it reads, so that a test knows whether an export that moves
// records keeps what it reads (the export is written) or not (the export is
// refused naming the reader, and the file stays byte for byte):
// - a drop-down list (a list validation) with its items typed in: reads no
//   record;
// - a drop-down list whose items are the records' cells of one column, all
//   the records the workbook was made with, by range or through a defined
//   name: a list offers its items in any order, so it reads those rows as a
//   whole and only a record entering or leaving them changes what it reads;
// - a drop-down list over the first two records' cells only: the same, over
//   those two rows;
// - a defined name whose reference holds no "$" (of the workbook, or of the
//   sheet that uses it alone): a cell that uses it reads
//   the row as far below the used cell as the name's row lies below row 1,
//   so each using cell reads one record's row of its own;
// - a conditional format over the records' amounts whose formula compares
//   each row with the row above (the first with the heading) or the row
//   below (the last with what stands below the records): at every row of
//   its range it reads that row and its neighbour.
// A reader that reads rows other than whole sets is kept only while no row
// it reads would hold another record or none (a conditional format's own
// row is the row it formats, whichever record stands there); a row below
// the records filled by a record the user added is the user's change,
// which its readers read.
//
// Besides the readers, a text repeated in several records may stand in some
// of them as runs of their own fonts (shared text items of their own): the
// runs belong to their record's cell.

#include <iterator>

namespace testsupport {

enum class ReadsRows {
    Nothing,          // its items typed in
    MadeRecords,      // every record the workbook was made with, in any order
    FirstTwoRecords,  // the first two records, in any order
    EachUseItsRow,    // each cell using it, the row it stands at
    RowAndRowAbove,   // each row of its range and the row above it
    RowAndRowBelow,   // each row of its range and the row below it
};

struct OfficeRecordReader {
    const char* kind;  // the kind the python below adds (add_readers)
    ReadsRows reads;
    const char* named; // words of a refusal that names it
    bool readsKinds;   // reads the records' first column (else their amounts)
};

inline constexpr OfficeRecordReader OfficeRecordReaders[] = {
    {"list typed", ReadsRows::Nothing, "the data validation on ", true},
    {"list over all", ReadsRows::MadeRecords, "the data validation on ", true},
    {"list named", ReadsRows::MadeRecords, "the data validation on ", true},
    {"list over two", ReadsRows::FirstTwoRecords, "the data validation on ", true},
    {"relative name", ReadsRows::EachUseItsRow, "=Rel, ", false},
    {"relative name on Calc", ReadsRows::EachUseItsRow, "=Rel, ", false},
    {"format above", ReadsRows::RowAndRowAbove, "the conditional format on ", false},
    {"format below", ReadsRows::RowAndRowBelow, "the conditional format on ", false},
};
inline constexpr int OfficeRecordReaderCount = int(std::size(OfficeRecordReaders));

// The rows a cell using the relative name reads: the cells C1 to C3 of
// sheet "Calc" read the first three records' amounts.
inline constexpr int RelativeNameUses = 3;

// add_readers(wb, sheet, kinds, first, last, kindsCol, amountsCol): adds the
// readers of `kinds` (names from the table above) over the records in rows
// first to last of the sheet named `sheet` (their kinds in column letter
// kindsCol, their amounts in amountsCol): the drop-down lists on sheet
// "Calc" (E1:E20 to H1:H20), the relative name "Rel" used in Calc!C1
// to C3, the conditional formats over the amounts.
// rich_repeated(path, cells): makes every text of the first sheet a shared
// text (one item for equal texts), then the text of each cell named (by its
// address) an item of its own in two runs: the first character bold, then
// the rest.
// readers_of(wb, sheet): each reader as the workbook holds it, as text.
inline constexpr const char* OfficeRecordReadersPython = R"PY(
def add_readers(wb, sheet, kinds, first, last, kindsCol, amountsCol):
    from openpyxl.workbook.defined_name import DefinedName
    from openpyxl.worksheet.datavalidation import DataValidation
    from openpyxl.formatting.rule import FormulaRule
    from openpyxl.styles import PatternFill
    ws, calc = wb[sheet], wb["Calc"]
    where = iter(["E1:E20", "F1:F20", "G1:G20", "H1:H20"])
    def listed(source):
        dv = DataValidation(type="list", formula1=source, allow_blank=True)
        dv.add(next(where))
        calc.add_data_validation(dv)
    kinds_range = "%s!$%s$%d:$%s$%d" % (sheet, kindsCol, first, kindsCol, last)
    for kind in kinds:
        if kind == "list typed":
            listed('"Schrauben,Muttern,Scheiben"')
        elif kind == "list over all":
            listed(kinds_range)
        elif kind == "list named":
            wb.defined_names.append(DefinedName("Artikel", attr_text=kinds_range))
            listed("Artikel")
        elif kind == "list over two":
            listed("%s!$%s$%d:$%s$%d" % (sheet, kindsCol, first, kindsCol, first + 1))
        elif kind.startswith("relative name"):
            # used in column C, two columns right of column A: the name
            # names the column two left of the amounts; of the workbook, or
            # of sheet Calc alone (one of them)
            from openpyxl.utils import column_index_from_string, get_column_letter
            if any(n.name == "Rel" for n in wb.defined_names.definedName):
                continue
            named = get_column_letter(column_index_from_string(amountsCol) - 2)
            scope = wb.sheetnames.index("Calc") if kind.endswith("on Calc") else None
            wb.defined_names.append(DefinedName("Rel", localSheetId=scope, attr_text="%s!%s%d" % (sheet, named, first)))
            for i in range(3):
                calc["C%d" % (1 + i)] = "=Rel"
        elif kind.startswith("format"):
            other = first - 1 if kind == "format above" else first + 1
            rule = "%s%d>%s%d" % (amountsCol, first, amountsCol, other)
            ws.conditional_formatting.add("%s%d:%s%d" % (amountsCol, first, amountsCol, last),
                                          FormulaRule(formula=[rule], fill=PatternFill("solid", fgColor="FFFF00")))

def rich_repeated(path, cells):
    import re, zipfile
    z = zipfile.ZipFile(path)
    parts = {n: z.read(n) for n in z.namelist()}
    z.close()
    sheet = parts["xl/worksheets/sheet1.xml"].decode()
    # every text of the sheet a shared text, one item for equal texts, as
    # spreadsheet programs write them
    items, index = [], {}
    def shared(m):
        text = m.group(4)
        if text not in index:
            index[text] = len(items)
            items.append('<si><t xml:space="preserve">%s</t></si>' % text)
        return '<c r="%s"%s t="s"%s><v>%d</v></c>' % (m.group(1), m.group(2), m.group(3), index[text])
    sheet = re.sub(r'<c r="([A-Z]+\d+)"([^>]*?) t="inlineStr"([^>]*)><is><t[^>]*>([^<]*)</t></is></c>', shared, sheet)
    for cell in cells:
        m = re.search(r'<c r="%s"([^>]*?) t="s"([^>]*)><v>(\d+)</v></c>' % cell, sheet)
        assert m, cell
        text = re.search(r"<t[^>]*>([^<]*)</t>", items[int(m.group(3))]).group(1)
        items.append('<si><r><rPr><b/></rPr><t>%s</t></r><r><t xml:space="preserve">%s</t></r></si>' % (text[0], text[1:]))
        sheet = sheet.replace(m.group(0), '<c r="%s"%s t="s"%s><v>%d</v></c>' % (cell, m.group(1), m.group(2), len(items) - 1))
    assert "xl/sharedStrings.xml" not in parts
    parts["xl/sharedStrings.xml"] = ('<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" uniqueCount="%d">%s</sst>'
                                     % (len(items), "".join(items))).encode()
    parts["xl/_rels/workbook.xml.rels"] = parts["xl/_rels/workbook.xml.rels"].replace(b"</Relationships>",
        b'<Relationship Id="rIdShared" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/></Relationships>')
    parts["[Content_Types].xml"] = parts["[Content_Types].xml"].replace(b"</Types>",
        b'<Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/></Types>')
    parts["xl/worksheets/sheet1.xml"] = sheet.encode()
    with zipfile.ZipFile(path, "w") as z:
        for n, b in parts.items():
            z.writestr(n, b)

def readers_of(wb, sheet):
    out = []
    for ws in wb.worksheets:
        for dv in ws.data_validations.dataValidation:
            out.append("validation %s %s %s" % (ws.title, dv.sqref, dv.formula1))
    for rng, rules in wb[sheet].conditional_formatting._cf_rules.items():
        out.append("format %s %s" % (rng.sqref, [r.formula for r in rules]))
    out += sorted("name %s %s %s" % (n.name, n.localSheetId, n.attr_text) for n in wb.defined_names.definedName)
    out += ["use %s" % wb["Calc"]["C%d" % i].value for i in range(1, 4)]
    return out
)PY";

} // namespace testsupport
