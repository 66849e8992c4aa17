#include "platform/office/workbook/xlsx/XlsxKindStyles.h"

#include "platform/office/package/XmlParts.h"
#include "platform/office/workbook/records/SheetValues.h"

#include <algorithm>
#include <cmath>

namespace platform::office {

namespace {

// The built-in number formats a new workbook gives each kind.
constexpr int kindDate = 14;     // m/d/yyyy
constexpr int kindDateTime = 22; // m/d/yy h:mm
constexpr int kindTimeOfDay = 21;     // h:mm:ss
constexpr int kindDuration = 46; // [h]:mm:ss
constexpr int kindGeneral = 0;
// Number formats below this one are built in.
constexpr int firstCustomFormat = 164;

bool showsDuration(CellFormat F)
{
    return F == CellFormat::DurationHours || F == CellFormat::DurationMinutes || F == CellFormat::DurationSeconds;
}

// A moment's own format: a time of day, a date without a time, or both.
int dateKindFormat(double Serial)
{
    if (Serial >= 0 && Serial < 1)
        return kindTimeOfDay;
    return Serial == std::floor(Serial) ? kindDate : kindDateTime;
}

} // namespace

KindStyles::KindStyles(const ZipReader& Zip, const QString& Path, const QString& Part) : part_(Part)
{
    if (Part.isEmpty() || !Zip.Has(Part))
        return;
    ReadXmlPart(Zip, Path, Part, styles_);
    load();
}

KindStyles::KindStyles(const QByteArray& Styles, const QString& Part) : part_(Part)
{
    LoadXmlPart(Styles, Part, Part, styles_);
    load();
}

void KindStyles::load()
{
    const pugi::xml_node root = styles_.Doc.document_element();
    cellXfs_ = ChildOf(root, "cellXfs");
    if (!IsElement(root, "styleSheet") || !cellXfs_)
        return;
    for (pugi::xml_node f : ChildOf(root, "numFmts").children())
        if (IsElement(f, "numFmt"))
            customCodes_[AttributeOf(f, "numFmtId").as_int()] = AttrText(f, "formatCode");
    for (pugi::xml_node xf : cellXfs_.children())
        if (IsElement(xf, "xf")) {
            heldByText_.emplace(ElementText(xf), int(xfs_.size()));
            xfs_.push_back(xf);
        }
    edits_.emplace(styles_, part_, part_);
}

int KindStyles::formatOfCode(const QString& Code)
{
    for (const auto& [id, code] : customCodes_)
        if (code == Code)
            return id;
    int id = firstCustomFormat;
    while (customCodes_.count(id))
        ++id;
    customCodes_[id] = Code;
    addedCodes_[id] = Code;
    return id;
}

// Elapsed hours, minutes or seconds, by the unit the duration was read in.
int KindStyles::durationFormat(QChar Unit)
{
    if (Unit == u'm')
        return formatOfCode(QStringLiteral("[mm]:ss"));
    return Unit == u's' ? formatOfCode(QStringLiteral("[ss]")) : kindDuration;
}

QString KindStyles::StyleFor(const QString& Style, const OleVariant& Value)
{
    const int style = Style.isEmpty() ? 0 : Style.toInt();
    if (!edits_ || style < 0 || size_t(style) >= xfs_.size())
        return Style;
    const int numFmt = AttributeOf(xfs_[size_t(style)], "numFmtId").as_int();
    const auto custom = customCodes_.find(numFmt);
    const CellFormat shows = custom != customCodes_.end() ? FormatOfCode(custom->second) : FormatOfId(numFmt);
    const bool general = custom != customCodes_.end() ? custom->second.trimmed().compare(u"General", Qt::CaseInsensitive) == 0
                                                      : numFmt == kindGeneral;
    const QString numberCode = Value.NumberFormat();
    // a percentage, a fraction or an amount typed where the cell shows
    // numbers in another form
    const NumberForm typedForm = FormOfCode(numberCode);
    const bool otherForm = typedForm != NumberForm::Plain &&
                           typedForm != (custom != customCodes_.end() ? FormOfCode(custom->second) : FormOfId(numFmt));
    // a date under a format of times alone, a time under one of days alone
    const MomentParts parts = custom != customCodes_.end() ? MomentPartsOfCode(custom->second) : MomentPartsOfId(numFmt);
    int wanted = -1;
    if (Value.Type() == OleType::Date && (!ShowsDates(shows) || !ShowsMoment(parts, Value.ToNumber())))
        wanted = dateKindFormat(Value.ToNumber());
    else if (Value.Type() == OleType::Duration && !showsDuration(shows))
        wanted = durationFormat(Value.DurationUnit());
    else if (Value.Type() == OleType::Number && (ShowsDates(shows) || showsDuration(shows) || (general && !numberCode.isEmpty()) || otherForm))
        wanted = numberCode.isEmpty() ? kindGeneral : formatOfCode(numberCode);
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
    // styles that differed in their number format alone come out the same:
    // one style serves them (the sheet's own where it has it), as readers
    // that merge equal styles (openpyxl) would otherwise give later cells
    // the style after theirs
    const QByteArray text = ElementText(copy);
    if (const auto held = heldByText_.find(text); held != heldByText_.end()) {
        made_[{style, wanted}] = held->second;
        return QString::number(held->second);
    }
    const auto same = madeByText_.find(text);
    const int index = same != madeByText_.end() ? same->second : int(xfs_.size() + madeByText_.size());
    if (same == madeByText_.end()) {
        added_ += text;
        madeByText_[text] = index;
    }
    made_[{style, wanted}] = index;
    return QString::number(index);
}

// The added codes as the styles' numFmt elements.
QByteArray KindStyles::numFmtsAdded() const
{
    const QByteArray prefix = PrefixOf(styles_.Doc.document_element());
    QByteArray out;
    for (const auto& [id, code] : addedCodes_)
        out += "<" + prefix + "numFmt numFmtId=\"" + QByteArray::number(id) + "\" formatCode=\"" + AttributeEscaped(code) + "\"/>";
    return out;
}

void KindStyles::Finish(ZipParts& Parts) const
{
    if (madeByText_.empty())
        return;
    XmlSplices edits = *edits_;
    edits.Append(cellXfs_, added_);
    edits.SetAttribute(cellXfs_, "count", QByteArray::number(qulonglong(xfs_.size() + madeByText_.size())));
    if (!addedCodes_.empty()) {
        // the codes stand first among the styles, as the part's order has them
        const pugi::xml_node root = styles_.Doc.document_element();
        if (const pugi::xml_node numFmts = ChildOf(root, "numFmts")) {
            const auto held = std::count_if(numFmts.begin(), numFmts.end(), [](const pugi::xml_node& F) { return IsElement(F, "numFmt"); });
            edits.Append(numFmts, numFmtsAdded());
            edits.SetAttribute(numFmts, "count", QByteArray::number(qulonglong(held) + addedCodes_.size()));
        } else {
            // cellXfs is one of the elements
            pugi::xml_node first = root.first_child();
            while (first.type() != pugi::node_element)
                first = first.next_sibling();
            const QByteArray prefix = PrefixOf(root);
            edits.Insert(edits.SpanOf(first).Begin, "<" + prefix + "numFmts count=\"" + QByteArray::number(qulonglong(addedCodes_.size())) +
                                                        "\">" + numFmtsAdded() + "</" + prefix + "numFmts>");
        }
    }
    Parts.emplace_back(part_, edits.Result());
}

} // namespace platform::office
