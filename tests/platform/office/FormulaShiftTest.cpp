// Formula texts moved by a number of rows and columns, as the cells that
// share a formula compute it.

#include "platform/office/workbook/formulas/FormulaShift.h"

#include <QStringList>

#include <map>

#include <gtest/gtest.h>

using platform::office::FormulaStaysMoved;
using platform::office::ShiftFormula;

namespace {

struct Shift {
    const char* formula;
    int rows, cols;
    const char* expected; // nullptr: refused
};

} // namespace

TEST(FormulaShift, RelativePartsMoveAndEverythingElseStays)
{
    const Shift cases[] = {
        {"A2*2", 1, 0, "A3*2"},
        {"A2*2", 0, 2, "C2*2"},
        {"$A$1+$A1+A$1+A1", 2, 3, "$A$1+$A3+D$1+D3"},
        {"SUM(A1:B2)", 1, 1, "SUM(B2:C3)"},
        {"SUM($A$1:B2)", 1, 1, "SUM($A$1:C3)"},
        {"Sheet1!A1+'My Sheet'!B$2+'It''s'!$C3", 1, 1, "Sheet1!B2+'My Sheet'!C$2+'It''s'!$C4"},
        {"SUM(Sheet1!A1:B2)", 3, 0, "SUM(Sheet1!A4:B5)"},
        {"'Sheet 1:Sheet 3'!A1", 1, 0, "'Sheet 1:Sheet 3'!A2"},
        {"SUM(Liste:Bericht!B2:B4)", 1, 0, "SUM(Liste:Bericht!B3:B5)"},
        {"A1&\"A1\"&\"say \"\"B2\"\"\"", 1, 0, "A2&\"A1\"&\"say \"\"B2\"\"\""},
        {"LOG10(A1)+ATAN2(B1,C1)+_xlfn.XLOOKUP(D1,E:E,F:F)", 1, 1, "LOG10(B2)+ATAN2(C2,D2)+_xlfn.XLOOKUP(E2,F:F,G:G)"},
        {"SUM(A:A)+SUM($B:C)+SUM(1:1)+SUM($2:3)", 2, 1, "SUM(B:B)+SUM($B:D)+SUM(3:3)+SUM($2:5)"},
        {"Sheet1!A:B+Sheet1!2:2", 1, 1, "Sheet1!B:C+Sheet1!3:3"},
        {"Total*Rate_2+TRUE+A1", 1, 0, "Total*Rate_2+TRUE+A2"},
        {"TAX2023+XFE1+A1.B2", 1, 0, "TAX2024+XFE1+A1.B2"},
        {"1.5E+3+2E1+A1%", 1, 0, "1.5E+3+2E1+A2%"},
        {"IF(ISERROR(A1),#N/A,#DIV/0!)+#REF!", 1, 0, "IF(ISERROR(A2),#N/A,#DIV/0!)+#REF!"},
        {"Table1[[#This Row],[A1]]+[1]Sheet1!A1+A1#", 1, 0, "Table1[[#This Row],[A1]]+[1]Sheet1!A2+A2#"},
        {"Table1['[x']]+A1", 1, 0, "Table1['[x']]+A2"},
        {"{1,\"A1\";2,3}+A1", 1, 0, "{1,\"A1\";2,3}+A2"},
        {"a1+b$2", 1, 1, "B2+C$2"},
        {"Données!A1+\"é\"&A1", 0, 1, "Données!B1+\"é\"&B1"},
        {"C3-B2", -1, -1, "B2-A1"},
        // Moved out of the sheet, or not readable as a whole.
        {"A1", -1, 0, nullptr},
        {"A1:B2", 0, -1, nullptr},
        {"XFD1", 0, 1, nullptr},
        {"A1048576", 1, 0, nullptr},
        {"A:A", 0, -1, nullptr},
        {"A1&\"open", 1, 0, nullptr},
        {"'Sheet 1!A1", 1, 0, nullptr},
        {"'Sheet 1'A1", 1, 0, nullptr},
        {"Table1[[Col]+A1", 1, 0, nullptr},
        {"A1]", 1, 0, nullptr},
    };
    for (const Shift& c : cases) {
        QString out;
        const bool ok = ShiftFormula(QString::fromUtf8(c.formula), c.rows, c.cols, out);
        if (c.expected) {
            EXPECT_TRUE(ok) << c.formula;
            EXPECT_EQ(out.toStdString(), c.expected) << c.formula;
        } else {
            EXPECT_FALSE(ok) << c.formula << " -> " << out.toStdString();
        }
    }
}

namespace {

struct Read {
    const char* formula;
    const char* expected; // the references as "sheet!rows x columns, fixed", nullptr: may read other cells
};

QString referencesText(const std::vector<platform::office::FormulaReference>& Refs)
{
    QStringList parts;
    for (const auto& r : Refs)
        parts << QStringLiteral("%1!%2-%3x%4-%5%6")
                     .arg(r.SheetLast.isEmpty() ? r.Sheet : r.Sheet + u':' + r.SheetLast)
                     .arg(r.FirstRow)
                     .arg(r.LastRow)
                     .arg(r.FirstCol)
                     .arg(r.LastCol)
                     .arg(r.RowsFixed ? QStringLiteral(" fixed") : QString());
    return parts.join(u' ');
}

} // namespace

// The cells a formula reads, as a moved record's formula and the results
// that read changed cells are judged by: ranges whole, the sheet each
// names, whether its rows are the same from any row.
// A formula goes with its cell, as a value does, only where it computes
// the same: it reads the same cells from there and does not ask for its
// own place.
TEST(FormulaShift, AFormulaStaysMovedWhereItReadsTheSameCellsAndNotItsPlace)
{
    const struct {
        const char* formula;
        int rows, cols;
        bool stays;
    } cases[] = {
        {"TRUE()", 1, 0, true},
        {"NA()", 0, 1, true},
        {"1/0", 3, 2, true},
        {"$A$1*2", 1, 1, true},
        {"$A1*2", 0, 1, true},
        {"$A1*2", 1, 0, false},
        {"A$1*2", 0, 1, false},
        {"ROWS($A$1:$A$3)", 1, 0, true},
        {"ROW()", 1, 0, false},
        {"COLUMN( )*2", 0, 1, false},
        {"row()+1", 0, 1, false},
        {"ROW($A$1)", 1, 0, true},
        {"CELL(\"address\")", 0, 1, false},
        {"CELL(\"address\",$A$1)", 0, 1, true},
        {"Lager!$B$2", 5, 5, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormulaStaysMoved(QString::fromUtf8(c.formula), c.rows, c.cols), c.stays) << c.formula << " " << c.rows << " " << c.cols;
}

TEST(FormulaShift, ReferencesAreTheRectanglesAFormulaReads)
{
    const Read cases[] = {
        {"B$2*2", "!2-2x2-2 fixed"},
        {"$B2*2", "!2-2x2-2"},
        {"B3/SUM(B$2:B$4)", "!3-3x2-2 !2-4x2-2 fixed"},
        {"SUM(B$2:B4)", "!2-4x2-2"},
        {"SUM(Liste!B2:C4)+'Die Liste'!$A$1+'It''s'!A1", "Liste!2-4x2-3 Die Liste!1-1x1-1 fixed It's!1-1x1-1"},
        {"SUM(B:C)+SUM($2:$3)+SUM(4:5)", "!1-1048576x2-3 fixed !2-3x1-16384 fixed !4-5x1-16384"},
        // a span of sheets, written plain or in quotes; the next reference
        // is on the formula's own sheet again
        {"SUM(Liste:Bericht!B2:B4)+A1", "Liste:Bericht!2-4x2-2 !1-1x1-1"},
        {"SUM('Liste 1:Bericht'!$B$2,Liste!C1)+A1", "Liste 1:Bericht!2-2x2-2 fixed Liste!1-1x3-3 !1-1x1-1"},
        {"A1&\"B2\"&TRUE+NA()+1.5E+3", "!1-1x1-1"},
        {"IF(A1>0,#N/A,#REF!)", "!1-1x1-1"},
        {"", ""},
        // a defined name, a table, another workbook, cells found by text or
        // by offset
        {"Total*A1", nullptr},
        {"Table1[Menge]", nullptr},
        {"[1]Sheet1!A1", nullptr},
        {"INDIRECT(\"A\"&B1)", nullptr},
        {"SUM(OFFSET(A1,1,0,3,1))", nullptr},
        {"A1&\"open", nullptr},
    };
    for (const Read& c : cases) {
        std::vector<platform::office::FormulaReference> refs;
        const bool ok = platform::office::FormulaReferences(QString::fromUtf8(c.formula), refs);
        EXPECT_EQ(ok, c.expected != nullptr) << c.formula;
        if (ok && c.expected) {
            EXPECT_EQ(referencesText(refs).toStdString(), c.expected) << c.formula;
        }
    }
}

// A defined name reads the cells its text names (names within names too);
// an unknown name, a name that loops, one used more often than is followed
// or a sheet-qualified name reads cells no text names.
TEST(FormulaShift, DefinedNamesReadTheCellsTheirTextsName)
{
    const std::map<QString, QString> names{{"OneRange", "Sheet1!$A$1"},
                                           {"Preise", "'Die Preise'!$B$2:$B$4"},
                                           {"Doppelt", "OneRange+Preise"},
                                           {"Kreis", "Kreis+1"},
                                           {"Viel", "Viel+Viel+Viel+A1"},
                                           {"N1", "Sheet1!$B$2"},
                                           {"N2", "N1*2"},
                                           {"N3", "OFFSET(Sheet1!$A$1,1,1)*2"}};
    const platform::office::DefinedNameText lookUp = [&](QStringView Name) -> const QString* {
        const auto it = names.find(Name.toString());
        return it == names.end() ? nullptr : &it->second;
    };
    const Read cases[] = {
        {"B1+OneRange", "!1-1x2-2 Sheet1!1-1x1-1 fixed"},
        {"SUM(Preise)*2", "Die Preise!2-4x2-2 fixed"},
        {"Doppelt", "Sheet1!1-1x1-1 fixed Die Preise!2-4x2-2 fixed"},
        {"Unbekannt+A1", nullptr},
        {"Kreis", nullptr},
        // a name using itself three times over is not followed without end
        {"Viel", nullptr},
        {"Sheet1!OneRange", nullptr},
        // a name written like a cell is the name, through every level
        {"N2", "Sheet1!2-2x2-2 fixed"},
        {"N2+B1", "Sheet1!2-2x2-2 fixed !1-1x2-2"},
        // OFFSET inside a name reads unnamed cells, as in a cell
        {"N3", nullptr},
    };
    for (const Read& c : cases) {
        std::vector<platform::office::FormulaReference> refs;
        const bool ok = platform::office::FormulaReferences(QString::fromUtf8(c.formula), refs, lookUp);
        EXPECT_EQ(ok, c.expected != nullptr) << c.formula;
        if (ok && c.expected) {
            EXPECT_EQ(referencesText(refs).toStdString(), c.expected) << c.formula;
        }
    }
}

namespace {

struct ReadKind {
    const char* formula;
    // per reference: "P" read by position, "W" whole, "K" by key, "T" a
    // table's, "*" any cell of any sheet, "(sheet)" any of its own sheet;
    // a number after W or K is its call
    const char* expected;
};

QString readKinds(const std::vector<platform::office::FormulaReference>& Refs)
{
    using platform::office::ReferenceRead;
    QStringList parts;
    for (const auto& r : Refs) {
        QString kind = r.Read == ReferenceRead::Whole ? QStringLiteral("W") : r.Read == ReferenceRead::ByKey ? QStringLiteral("K") : QStringLiteral("P");
        if (r.Read != ReferenceRead::ByPosition)
            kind += QString::number(r.Call);
        if (r.Table)
            kind += QStringLiteral("T") + r.TableName + (r.TableThisRow ? QStringLiteral("@") : QString()) +
                    (r.TableHeaders ? QStringLiteral("h") : QString()) + (r.TableData ? QStringLiteral("d") : QString()) +
                    (r.TableTotals ? QStringLiteral("t") : QString());
        if (r.AnySheet)
            kind += QStringLiteral("*");
        // a table's rows are its reader's: it spans the sheet by its mark
        const bool wholeSheet = r.FirstRow == 1 && r.LastRow == 1048576 && r.FirstCol == 1 && r.LastCol == 16384 && !r.AnySheet;
        if (r.Table ? r.WholeSheet : wholeSheet)
            kind += QStringLiteral("(sheet)");
        parts << kind;
    }
    return parts.join(u' ');
}

} // namespace

// Which references a formula reads as a whole, in any order of their rows
// (the aggregates), by a key that stands in them once (an exact VLOOKUP),
// and which by the position of each cell: after a sort a record's value
// stands in another row, and only the first two give the same result.
TEST(FormulaShift, ReferencesAreReadAsAWholeOnlyByAggregates)
{
    const platform::office::DefinedNameText names = [](QStringView Name) -> const QString* {
        static const QString prices = QStringLiteral("Preise!$B$2:$B$4");
        static const QString first = QStringLiteral("INDEX(Preise!$B$2:$B$4,1)");
        return Name == u"Preisliste" ? &prices : Name == u"ErsterPreis" ? &first : nullptr;
    };
    const ReadKind cases[] = {
        {"Preise!B2*100", "P"},
        {"SUM(B2:B4)+COUNT(B2:B4)+AVERAGE(B2:B4)+MIN(B2:B4)+MAX(B2:B4)", "W1 W2 W3 W4 W5"},
        {"_xlfn.STDEV.S(B2:B4)*SUBTOTAL(109,B2:B4)", "W1 W2"},
        {"INDEX(Preise!B2:B4,1)*100", "P"},
        {"MATCH(\"Muttern\",Preise!A2:A4,0)", "P"},
        {"OFFSET(Preise!A1,1,1)*100", "P(sheet)"},
        {"OFFSET(A1,B1,0)", "P(sheet) P"},
        // from a table's header or totals cell it reaches the records too
        {"OFFSET(Bestand[[#Headers],[Preis]],1,0)", "PTBestandh(sheet)"},
        {"SUM(OFFSET(Bestand[[#Totals],[Preis]],-1,0,1,1))", "PTBestandt(sheet)"},
        {"INDIRECT(\"Preise!B\"&A1)", "P* P"},
        // an array constant pairs its elements with the range's rows
        {"SUMPRODUCT(Preise!B2:B4,{1;0;0})*100", "P"},
        {"SUMPRODUCT(B2:B4,C2:C4)", "W1 W1"},
        {"SUMIF(A2:A4,\"x\",B2:B4)", "W1 W1"},
        // the argument's own function decides: ROW reads where cells stand
        {"SUMPRODUCT(B2:B4*(ROW(B2:B4)=2))", "W1 P"},
        // a function of each cell in its place keeps the call's reading
        {"SUM(ABS(B2:B4))", "W1"},
        {"SUMPRODUCT(--ISTEXT(Data!B2:B4))", "W1"},
        {"SUM(IF(B2:B4>0,C2:C4))", "W1 W1"},
        {"ABS(B2:B4)", "P"},
        {"SUM((B2:B4))", "W1"},
        {"VLOOKUP(\"Schrauben\",Preise!A2:B4,2,FALSE)*100", "K1"},
        {"VLOOKUP(A1,Preise!A2:B4,2,0)", "P K1"},
        // a sorted search finds its key by position
        {"VLOOKUP(\"Schrauben\",Preise!A2:B4,2)", "P"},
        {"VLOOKUP(\"Schrauben\",Preise!A2:B4,2,TRUE)", "P"},
        {"HLOOKUP(\"Preis\",A1:B4,2,FALSE)", "P"},
        // tables: by name, the holding table, their parts and own rows
        {"SUM(Bestand[Menge])", "W1TBestandd"},
        {"INDEX(PT[Preis],1)*100", "PTPTd"},
        {"[@Preis]*2", "PT@d"},
        {"SUBTOTAL(109,Bestand[[#Totals],[Menge]])+Bestand[[#Headers],[Art]]", "W1TBestandt PTBestandh"},
        {"SUM(Bestand)+INDEX(Bestand,1,2)", "W1TBestandd PTBestandd"},
        {"[1]Preise!B2", "P"},
        // a part's name escaped in a column's name is no part
        {"Bestand[[Menge '#All]]+Bestand[ @Preis ]+Bestand[ [#Totals] , [Menge] ]", "PTBestandd PTBestand@d PTBestandt"},
        // names read as their users read them
        {"SUM(Preisliste)", "W1"},
        {"INDEX(Preisliste,2)", "P"},
        {"ErsterPreis*100", "P"},
        {"SUM(ErsterPreis,Preisliste)", "P W1"},
    };
    for (const ReadKind& c : cases) {
        std::vector<platform::office::FormulaReference> refs;
        platform::office::FormulaReferences(QString::fromUtf8(c.formula), refs, names);
        EXPECT_EQ(readKinds(refs).toStdString(), c.expected) << c.formula;
    }
}

// A table's columns named in a reference: the first and the last name, or
// none for all of them; a name follows its column wherever it goes.
TEST(FormulaShift, TableReferencesNameTheirColumns)
{
    const struct {
        const char* formula;
        const char* expected; // first:last of each table reference
    } cases[] = {
        {"SUM(Bestand[Menge])", "Menge:Menge"},
        {"Bestand[[#Totals],[Menge]]", "Menge:Menge"},
        {"Bestand[@Menge]*2", "Menge:Menge"},
        {"[@[Menge netto]]+Bestand[[#This Row],[Preis]]", "Menge netto:Menge netto Preis:Preis"},
        {"SUM(Bestand[[Menge]:[Preis]])", "Menge:Preis"},
        {"SUM(Bestand[[#Data],[Menge]:[Preis]])", "Menge:Preis"},
        {"SUM(Bestand)+COUNTA(Bestand[#All])+Bestand[[#Headers]]", ": : :"},
        // "'" escapes a bracket or "#" in a name
        {"SUM(Bestand[Preis '[EUR']])+Bestand['#Nr]", "Preis [EUR]:Preis [EUR] #Nr:#Nr"},
        // blanks around a name written alone are no part of it, unless escaped
        {"Bestand[ Menge ]+Bestand[@ Menge' ]", "Menge:Menge Menge :Menge "},
        // a name of another workbook is no column of a table of this one
        {"[1]!Name+Bestand[Menge]", "Menge:Menge"},
        {"[1]!Name", ""},
    };
    for (const auto& c : cases) {
        std::vector<platform::office::FormulaReference> refs;
        platform::office::FormulaReferences(QString::fromUtf8(c.formula), refs);
        QStringList named;
        for (const auto& r : refs)
            if (r.Table)
                named << r.TableFirstColumn + u':' + r.TableLastColumn;
        EXPECT_EQ(named.join(u' ').toStdString(), c.expected) << c.formula;
    }
}

// A column renamed in a table ("Menge" of Bestand to the name given, as
// the table holding the formula too) is renamed in every structured
// reference that names it, written as the table names its columns; other
// tables, other columns, texts in quotes and everything else stay.
TEST(FormulaShift, ARenamedColumnIsRenamedInEveryStructuredReference)
{
    const struct {
        const char* formula;
        const char* renamed; // the new name of Bestand's Menge
        const char* expected;
    } cases[] = {
        {"SUM(Bestand[Menge])", "Anzahl", "SUM(Bestand[Anzahl])"},
        {"SUM(bestand[MENGE])*2", "Anzahl", "SUM(bestand[Anzahl])*2"},
        {"Bestand[@Menge]*[@Preis]", "Anzahl", "Bestand[@Anzahl]*[@Preis]"},
        {"[@Menge]+Bestand[[#This Row],[Menge]]", "Menge neu", "[@[Menge neu]]+Bestand[[#This Row],[Menge neu]]"},
        {"Bestand[[#Totals],[Menge]]", "Menge [kg]", "Bestand[[#Totals],[Menge '[kg']]]"},
        {"SUM(Bestand[[Preis]:[Menge]])", "#Nr's", "SUM(Bestand[[Preis]:['#Nr''s]])"},
        {"SUM(Bestand[Menge])", "Menge neu", "SUM(Bestand[[Menge neu]])"},
        {"Bestand[ @Menge ]+Bestand[ [#Totals] , [Menge] ]", "Anzahl", "Bestand[ @Anzahl ]+Bestand[ [#Totals] , [Anzahl] ]"},
        {"[@[Menge]]*Bestand[Preis '[EUR']]", "M '[#]", "[@[M '''['#']]]*Bestand[Preis '[EUR']]"},
        // another table's column of the same name, a text, a whole table
        {"SUM(Lager[Menge])+SUM(Bestand)+LEN(\"Bestand[Menge]\")", "Anzahl", "SUM(Lager[Menge])+SUM(Bestand)+LEN(\"Bestand[Menge]\")"},
        {"'Bestand Alt'!A1+[1]Liste!A1+Bestand[Preis]", "Anzahl", "'Bestand Alt'!A1+[1]Liste!A1+Bestand[Preis]"},
    };
    for (const auto& c : cases) {
        const platform::office::TableColumnRenamer rename = [&c](const QString& Table, const QString& Column) -> std::optional<QString> {
            if ((Table.isEmpty() || Table.compare(u"Bestand", Qt::CaseInsensitive) == 0) && Column.compare(u"Menge", Qt::CaseInsensitive) == 0)
                return QString::fromUtf8(c.renamed);
            return std::nullopt;
        };
        QString out;
        ASSERT_TRUE(platform::office::RenameColumnReferences(QString::fromUtf8(c.formula), rename, out)) << c.formula;
        EXPECT_EQ(out.toStdString(), c.expected) << c.formula;
        // the new text reads the columns the old one read, renamed
        std::vector<platform::office::FormulaReference> before, after;
        platform::office::FormulaReferences(QString::fromUtf8(c.formula), before);
        platform::office::FormulaReferences(out, after);
        ASSERT_EQ(before.size(), after.size()) << out.toStdString();
        for (size_t i = 0; i < before.size(); ++i) {
            const auto named = [&](const QString& Column) { return rename(before[i].TableName, Column).value_or(Column); };
            EXPECT_EQ(after[i].TableFirstColumn, named(before[i].TableFirstColumn)) << out.toStdString();
            EXPECT_EQ(after[i].TableLastColumn, named(before[i].TableLastColumn)) << out.toStdString();
        }
    }
}

// A table's columns that no spreadsheet reads (an unescaped "[" in a name,
// names in brackets of their own not parted by "," or ":") make the text
// unreadable: it is neither moved nor renamed, as a rename could write a
// reference that reads other columns. So is a column's new name that is
// empty: "[]" reads all of them.
TEST(FormulaShift, StructuredReferencesNoSpreadsheetReadsAreRefused)
{
    const char* const unreadable[] = {
        "[[[]]]",
        "Bestand[Me[nge]]",
        "Bestand[x[Menge]]",
        "Bestand[[Menge]x]",
        "Bestand[[Menge][Preis]]",
        "Bestand[[Menge],]",
        "Bestand[[#Totals],[M0nge '[kg:[r]e']Pis]]",
        "SUM('Liste 1:Bericht'!$B$2)+Bestand[[#Totals],[Menge [kg]]]",
    };
    const platform::office::TableColumnRenamer rename = [](const QString&, const QString& Column) {
        return std::optional<QString>(QStringLiteral("M '[#]") + Column);
    };
    for (const char* formula : unreadable) {
        QString out;
        EXPECT_FALSE(ShiftFormula(QString::fromUtf8(formula), 1, 0, out)) << formula << " moved to " << out.toStdString();
        EXPECT_FALSE(platform::office::RenameColumnReferences(QString::fromUtf8(formula), rename, out))
            << formula << " renamed to " << out.toStdString();
    }
    const platform::office::TableColumnRenamer toEmpty = [](const QString&, const QString& Column) {
        return Column == u"Menge" ? std::optional<QString>(QString()) : std::nullopt;
    };
    for (const char* formula : {"SUM(Bestand[Menge])", "[@[Menge]]", "Bestand[[Preis]:[Menge]]"}) {
        QString out;
        EXPECT_FALSE(platform::office::RenameColumnReferences(QString::fromUtf8(formula), toEmpty, out))
            << formula << " renamed to " << out.toStdString();
    }
}
