/*
 * Locates control tags in a markup text and reads or rewrites their attributes. All lookups go
 * through findControlTag, which parses one tag after another and lets a predicate decide where to
 * stop. Its result carries indexes into the searched string, so they hold only until that string
 * changes. Writers pass them straight to rewriteValue, which swaps the whole tag text for the one
 * withValue builds.
 */
#include "grid/foundation/markup/EsgHTMLEUtilControls.h"

#include "grid/foundation/markup/EsgHTMLESyntax.h"
#include "grid/foundation/markup/EsgHTMLEUtilEntities.h"
#include "platform/core/text/SysUtils.h"

#include <functional>

namespace {

// One control tag of a text: its tag text starts at Start (the "<") and ends
// before End (the ">", or the end of the text).
struct ControlTagAt {
    qsizetype Start = 0;
    qsizetype End = 0;
    MarkupControlTag Tag;
};

// Visits the "<CONTROL " tags of the text from index From on, in order, until
// Visit returns true; returns the tag it stopped at.
std::optional<ControlTagAt> findControlTag(const QString& text, qsizetype from,
                                           const std::function<bool(const MarkupControlTag&)>& visit)
{
    // Indexes found in the upper-cased copy are used on the original text, which works because
    // upper-casing letters a to z moves no character. The space in the search string keeps longer
    // tag names from matching.
    const QString upper = UpperCase(text);
    for (qsizetype at = upper.indexOf(QLatin1StringView("<CONTROL "), from); at >= 0;
         at = upper.indexOf(QLatin1StringView("<CONTROL "), at + 1)) {
        const qsizetype close = text.indexOf(u'>', at);
        const qsizetype end = close < 0 ? text.size() : close;
        // The tag text runs from "<" up to but not including ">", so text added at its end by
        // withValue still lands inside the tag.
        ControlTagAt found{at, end, ParseControlTag(text.mid(at, end - at))};
        if (visit(found.Tag))
            return found;
    }
    return std::nullopt;
}

std::optional<ControlTagAt> controlWithId(const QString& text, const QString& id)
{
    return findControlTag(text, 0, [&](const MarkupControlTag& tag) { return tag.ID == id; });
}

// The tag text with its VALUE set to an already escaped value.
QString withValue(const QString& tagText, const QString& escaped)
{
    QString out = tagText;
    const auto span = FindMarkupAttributeSpan(tagText, QStringLiteral("VALUE="));
    // No VALUE yet: the attribute is added at the end of the tag text, with its own quotes.
    if (!span)
        return out + QLatin1StringView(" VALUE=\"") + escaped + MarkupQuoteChar;
    // The name is there without a value, so a quoted one goes right behind the 6 characters of
    // "VALUE=": with the name at index 20 it is inserted at 26.
    if (span->ValueStart < 0)
        return out.insert(span->NameStart + 6, MarkupQuoteChar + escaped + MarkupQuoteChar);
    return out.replace(span->ValueStart, span->ValueLength, escaped);
}

void rewriteValue(QString& text, const ControlTagAt& at, const QString& escaped)
{
    text.replace(at.Start, at.End - at.Start, withValue(text.mid(at.Start, at.End - at.Start), escaped));
}

} // namespace

bool HasControlTag(const QString& Text)
{
    return UpperCase(Text).contains(QLatin1StringView("<CONTROL"));
}

QString NextEditableControlId(const QString& Text, const QString& ID)
{
    // An empty ID counts as already found, so the first editable control of the text qualifies.
    bool found = ID.isEmpty();
    const auto next = findControlTag(Text, 0, [&](const MarkupControlTag& tag) {
        const bool editable = tag.Type != QLatin1StringView("BUTTON") && tag.Type != QLatin1StringView("CHECK") &&
                              tag.Type != QLatin1StringView("RADIO");
        // Tested before the ID comparison below, so the control that sets found is not itself
        // returned. With controls a (EDIT), b (CHECK) and c (EDIT), starting from a gives c.
        if (found && editable)
            return true;
        if (tag.ID == ID)
            found = true;
        return false;
    });
    return next ? next->Tag.ID : QString();
}

QString ClearRadioControlTags(const QString& Text)
{
    const auto isRadio = [](const MarkupControlTag& tag) { return tag.Type == QLatin1StringView("RADIO"); };
    QString out = Text;
    qsizetype from = 0;
    while (const auto radio = findControlTag(out, from, isRadio)) {
        const qsizetype before = out.size();
        rewriteValue(out, *radio, QStringLiteral("FALSE"));
        // Continuing behind the rewritten tag keeps the loop from finding the same radio again. If
        // "TRUE" became "FALSE" in a tag ending at 40, the text grew by 1 and the search goes on
        // from 41.
        from = radio->End + (out.size() - before); // what follows the tag has moved
    }
    return out;
}

bool GetControlTagValue(const QString& Text, const QString& ID, QString& Value)
{
    const auto control = controlWithId(Text, ID);
    if (!control)
        return false;
    Value = control->Tag.Value;
    return true;
}

QString GetControlTagProp(const QString& Text, const QString& ID)
{
    const auto control = controlWithId(Text, ID);
    return control ? control->Tag.Prop : QString();
}

int GetControlTagMaxLen(const QString& Text, const QString& ID)
{
    const auto control = controlWithId(Text, ID);
    return control ? ParseLeadingInt(control->Tag.MaxLen) : 0;
}

bool SetControlTagValue(QString& Text, const QString& ID, const QString& Value)
{
    const auto control = controlWithId(Text, ID);
    if (!control)
        return false;
    // Escaping also protects the tag's shape: a raw ">" in Value would end the tag early at the
    // next findControlTag, and a raw quote would end the attribute.
    rewriteValue(Text, *control, EscapeMarkupText(Value, true));
    return true;
}
