#pragma once

// The places of a workbook its hyperlinks go to, as far as they can be
// known without following them: the first argument of a HYPERLINK call is
// worked out where it is put together from texts, numbers, cells that hold
// them (their values, the stored results of their formulas, else those
// formulas worked out in turn), defined names and CONCATENATE; where a part
// of it cannot be worked out (INDIRECT, ROW(), a lookup, an error), the
// place is known only as far as the text before that part goes.

#include <QtCore/QString>

#include <vector>

namespace platform::office {

struct Workbook;

// A place a hyperlink goes to, with its "#" ("#Preise!B2"); a text without
// it goes out of the workbook. Where it is not Known, Text is the part
// before the first part that could not be worked out ("#Preise!B" of
// "#Preise!B"&ROW()), which may be empty.
struct LinkPlace {
    QString Text;
    bool Known = true;
};

// The places the HYPERLINK calls of Formula go to, for a formula standing on
// the worksheet Sheet (-1: a defined name of the workbook), in the order of
// the calls; with Whole (a defined name's text) also the formula's whole
// text where it is a text in quotes alone.
std::vector<LinkPlace> HyperlinkPlaces(const Workbook& Book, int Sheet, const QString& Formula, bool Whole);

// A place of the workbook as its formulas name cells: LibreOffice's
// notation "Preise.B2", "$Preise.$B$2" or "'Liste 2'.A1" of a sheet the
// book holds becomes "Preise!B2"; any other text stays as it is. Without
// its "#".
QString WorkbookPlaceText(const Workbook& Book, const QString& Place);

// A link as a place of the workbook when it names the workbook's own file
// (the one it was read from): "f4.xlsx#Preise!B2", "[f4.xlsx]Preise!B2"
// (as a HYPERLINK call names a place of a workbook) and "file:///…/f4.xlsx
// #Preise!B2" become "#Preise!B2"; a file named by a relative path is
// found from the workbook's folder, and names compare as the platform's
// file names do. Any other link stays as it is: one to another file, or to
// the file without a place in it, goes out of the workbook.
QString OwnWorkbookLink(const Workbook& Book, const QString& Link);

// Whether a link whose text is known only as far as KnownPart (the rest
// could not be worked out) may still name the workbook's own file: the
// part is the start of one of the ways to write its name or path.
bool MayBeOwnWorkbookLink(const Workbook& Book, const QString& KnownPart);

// The worksheet the known part of a place that could not be worked out
// names ("#Preise!B", "#Preise.B"), -1 when it names none (it may go to any
// sheet).
int LinkPlaceSheet(const Workbook& Book, const QString& KnownPart);

} // namespace platform::office
