/*
 * Picks the style index a cell needs so that its number format shows the kind of value written
 * there. The constructor indexes the cell formats of the styles part, StyleFor returns a usable
 * index or queues an altered copy of a format, and Finish splices the queued copies into the part.
 * Finish has to come after the last StyleFor call, or an index handed out later has no format
 * behind it.
 */
#include "platform/office/workbook/XlsxKindStyles.h"

#include "platform/office/package/XmlParts.h"
#include "platform/office/workbook/SheetValues.h"

namespace platform::office {

namespace {

// The built-in number formats a new workbook gives each kind.
constexpr int kindDateTime = 22; // m/d/yy h:mm
constexpr int kindTimeOfDay = 21;     // h:mm:ss
constexpr int kindDuration = 46; // [h]:mm:ss
constexpr int kindGeneral = 0;

bool showsDuration(CellFormat F)
{
    return F == CellFormat::DurationHours || F == CellFormat::DurationMinutes || F == CellFormat::DurationSeconds;
}

} // namespace

KindStyles::KindStyles(const ZipReader& Zip, const QString& Path, const QString& Part) : part_(Part)
{
    if (Part.isEmpty() || !Zip.Has(Part))
        return;
    ReadXmlPart(Zip, Path, Part, styles_);
    const pugi::xml_node root = styles_.Doc.document_element();
    cellXfs_ = ChildOf(root, "cellXfs");
    if (!IsElement(root, "styleSheet") || !cellXfs_)
        return;
    for (pugi::xml_node f : ChildOf(root, "numFmts").children())
        if (IsElement(f, "numFmt"))
            customCodes_[AttributeOf(f, "numFmtId").as_int()] = AttrText(f, "formatCode");
    // A style index is a position in this list, so the document order must be kept.
    for (pugi::xml_node xf : cellXfs_.children())
        if (IsElement(xf, "xf"))
            xfs_.push_back(xf);
    edits_.emplace(styles_, Path, Part);
}

QString KindStyles::StyleFor(const QString& Style, const OleVariant& Value)
{
    const int style = Style.isEmpty() ? 0 : Style.toInt();
    // With no usable styles part, or an index outside the list, the caller's style goes back
    // unchanged.
    if (!edits_ || style < 0 || size_t(style) >= xfs_.size())
        return Style;
    const int numFmt = AttributeOf(xfs_[size_t(style)], "numFmtId").as_int();
    const auto custom = customCodes_.find(numFmt);
    const CellFormat shows = custom != customCodes_.end() ? FormatOfCode(custom->second) : FormatOfId(numFmt);
    int wanted = -1;
    // A serial from 0 up to 1 has no day: 0.5 gets format 21, 45000.5 gets 22.
    if (Value.Type() == OleType::Date && shows != CellFormat::Date)
        wanted = Value.ToNumber() >= 0 && Value.ToNumber() < 1 ? kindTimeOfDay : kindDateTime;
    else if (Value.Type() == OleType::Duration && !showsDuration(shows))
        wanted = kindDuration;
    else if (Value.Type() == OleType::Number && (shows == CellFormat::Date || showsDuration(shows)))
        wanted = kindGeneral;
    if (wanted < 0)
        return Style;
    const auto known = made_.find({style, wanted});
    if (known != made_.end())
        return QString::number(known->second);
    pugi::xml_document doc;
    pugi::xml_node copy = doc.append_copy(xfs_[size_t(style)]);
    for (const char* name : {"numFmtId", "applyNumberFormat"})
        if (!copy.attribute(name))
            copy.append_attribute(name);
    copy.attribute("numFmtId") = wanted;
    copy.attribute("applyNumberFormat") = 1;
    added_ += ElementText(copy);
    // Copies are numbered after the existing formats: with 10 formats and 2 copies the next is 12.
    // It is computed before the insertion into made_, and added_ grows in the same order.
    const int index = int(xfs_.size() + made_.size());
    made_[{style, wanted}] = index;
    return QString::number(index);
}

void KindStyles::Finish(ZipParts& Parts) const
{
    if (made_.empty())
        return;
    XmlSplices edits = *edits_;
    edits.Append(cellXfs_, added_);
    edits.SetAttribute(cellXfs_, "count", QByteArray::number(qulonglong(xfs_.size() + made_.size())));
    Parts.emplace_back(part_, edits.Result());
}

} // namespace platform::office
