#pragma once

// The cell styles that show a written value as its kind: a date or a time
// written where the cell's style shows no date (a cell the sheet did not
// hold, a new sheet, a column whose format shows numbers) or nothing of
// the moment (a time of day under "m/d/yyyy", a date under "hh:mm") brings
// the format of its kind; a date and time under the user's format of days
// alone keeps that format, which shows its day. A duration brings one of
// elapsed time in its unit ([h]:mm:ss, [mm]:ss, [ss]), a number written
// under a date format the general one. A number that carries the format
// showing it as it was written (OleVariant::NumberFormat: "1234.50" as 1234.5 shown "0.00")
// brings that format where the cell's style shows numbers in the general
// format, or dates; a number format the user set stays, unless the number
// was typed as a percentage, a fraction or an amount and the user's format
// shows numbers in another form ("30%" typed into a "0.00" cell is shown
// "0%", as a spreadsheet shows what was typed so). A style that shows
// the value as its kind is kept; another is copied with the format the value
// needs (its font, fill and border stay), once per style and format, into
// the package's styles, with the format's code among the styles' own codes
// where they lack it.

#include "platform/office/OleAutomation.h"
#include "platform/office/package/XmlSplice.h"
#include "platform/office/package/ZipPackage.h"

#include <QtCore/QString>

#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace platform::office {

class KindStyles {
public:
    // Part: the package's styles part; empty when it has none (no style is
    // then made, and every style is kept).
    KindStyles(const ZipReader& Zip, const QString& Path, const QString& Part);
    // Over styles of the program's own (Styles: the part's bytes).
    KindStyles(const QByteArray& Styles, const QString& Part);
    KindStyles(const KindStyles&) = delete;
    KindStyles& operator=(const KindStyles&) = delete;

    // The style a cell of style Style ("" for none) takes for Value.
    QString StyleFor(const QString& Style, const OleVariant& Value);
    // Adds the edited styles part to Parts when a style was made.
    void Finish(ZipParts& Parts) const;

private:
    void load();
    // The number format of a code: the styles' own one of that code, else
    // one added.
    int formatOfCode(const QString& Code);
    int durationFormat(QChar Unit);
    QByteArray numFmtsAdded() const;

    QString part_;
    XmlPart styles_;
    std::optional<XmlSplices> edits_;
    pugi::xml_node cellXfs_;
    std::vector<pugi::xml_node> xfs_;
    std::map<int, QString> customCodes_;
    // the codes added, by their number format
    std::map<int, QString> addedCodes_;
    // (style, number format) -> the style made for them
    std::map<std::pair<int, int>, int> made_;
    // each style held and made, by its element's text
    std::map<QByteArray, int> heldByText_;
    std::map<QByteArray, int> madeByText_;
    QByteArray added_;
};

} // namespace platform::office
