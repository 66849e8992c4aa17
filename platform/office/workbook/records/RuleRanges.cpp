/*
 * Works out where a rule's range goes when rows of records are reordered, added or removed, and
 * writes the result into the sheet's XML. RuleRangeAfterMoves splits the range into its parts,
 * keeps those whose records stay among themselves, cuts up the others and measures how far the
 * first cell shifted. MoveRuleRanges then finds the move for each rule element in a map and puts
 * the new range and formulas into the splices. The range text alone links the two steps, so the
 * map's keys must be exactly what RuleSqref returns.
 */
#include "platform/office/workbook/records/RuleRanges.h"

#include "platform/office/package/XmlParts.h"
#include "platform/office/package/XmlSplice.h"
#include "platform/office/workbook/formulas/CellAddress.h"
#include "platform/office/workbook/formulas/FormulaShift.h"

#include <algorithm>

namespace platform::office {

namespace {

struct RangePart {
    CellRef First, Last;
    QString Raw; // a part that names no cells (kept as it is)
};

QString partText(const RangePart& P)
{
    if (!P.Raw.isEmpty())
        return P.Raw;
    const QString first = CellRefText(P.First, false);
    // A part of one cell is written without a colon, as B3 and not B3:B3.
    return P.First.Row == P.Last.Row && P.First.Col == P.Last.Col ? first : first + u':' + CellRefText(P.Last, false);
}

std::vector<RangePart> partsOf(const QString& Sqref)
{
    std::vector<RangePart> parts;
    for (const QString& text : Sqref.split(u' ', Qt::SkipEmptyParts)) {
        RangePart p;
        // Raw is filled only when parsing fails, so an empty Raw tells the other functions that
        // First and Last can be used.
        if (!ParseRangeRef(text, p.First, p.Last))
            p.Raw = text;
        parts.push_back(p);
    }
    return parts;
}

// The records' moves: for the written rows (from 0), the held row of the
// record each carries, and for the held rows the written row each record
// stands in (-1: gone).
struct Moves {
    int First = 0;
    // Held is a reference: the vector given to the constructor must outlive this object.
    const std::vector<int>& Held;
    std::vector<int> Now;

    Moves(int F, const std::vector<int>& H) : First(F), Held(H), Now(H.size(), -1)
    {
        // Held {1, -1, 0} gives Now {2, 0, -1}: record 0 stands in row 2, record 1 in row 0, and
        // record 2 is gone.
        for (size_t r = 0; r < H.size(); ++r)
            if (H[r] >= 0 && size_t(H[r]) < Now.size())
                Now[size_t(H[r])] = int(r);
    }

    // Whether the sheet rows A to B take a record from outside them or give
    // one of theirs to a row outside them.
    bool recordsLeave(int A, int B) const
    {
        // An index of -1 is never outside, so a new or removed record alone does not break up a
        // part. With First 5 and Held {1, 0}, rows 5 to 6 only swap and stay whole, while row 5
        // alone exchanges with row 6 and has to move.
        const auto outside = [&](int Index) { return Index >= 0 && (First + Index < A || First + Index > B); };
        for (int row = A; row <= B; ++row)
            if (outside(Held[size_t(row - First)]) || outside(Now[size_t(row - First)]))
                return true;
        return false;
    }
};

// The part's cells after the move: rows beside the records' and columns
// beside theirs stay; the records' cells go to their records' rows (runs of
// rows joined), a gone record's with it.
void movedPart(const RangePart& P, const Moves& M, int FirstCol, int LastCol, int A, int B, std::vector<RangePart>& Out)
{
    const auto add = [&Out](int R1, int R2, int C1, int C2) {
        if (R1 <= R2 && C1 <= C2)
            Out.push_back({{R1, C1}, {R2, C2}, {}});
    };
    // The pieces that stay are added before the records' cells, and empty ones are dropped by add.
    // The order matters: the first piece of the first part becomes the cell that anchorOf measures
    // the formulas' shift from.
    add(P.First.Row, A - 1, P.First.Col, P.Last.Col);
    add(B + 1, P.Last.Row, P.First.Col, P.Last.Col);
    add(A, B, P.First.Col, FirstCol - 1);
    add(A, B, LastCol + 1, P.Last.Col);
    std::vector<int> rows;
    for (int row = A; row <= B; ++row)
        if (const int now = M.Now[size_t(row - M.First)]; now >= 0)
            rows.push_back(M.First + now);
    std::sort(rows.begin(), rows.end());
    const int c1 = std::max(P.First.Col, FirstCol), c2 = std::min(P.Last.Col, LastCol);
    // Joins neighbouring rows into one piece: with First 5 and Held {0, -1, 1, 2}, a part over
    // rows 5 to 7 gets rows 5, 7 and 8, written as row 5 and rows 7 to 8. The new record in row 6
    // stays uncovered.
    for (size_t i = 0; i < rows.size();) {
        size_t j = i;
        while (j + 1 < rows.size() && rows[j + 1] == rows[j] + 1)
            ++j;
        add(rows[i], rows[j], c1, c2);
        i = j + 1;
    }
}

// The first cell of a range's first part (none for a part that names no
// cells).
std::optional<CellRef> anchorOf(const std::vector<RangePart>& Parts)
{
    if (Parts.empty() || !Parts.front().Raw.isEmpty())
        return std::nullopt;
    return Parts.front().First;
}

} // namespace

std::optional<RuleRangeMove> RuleRangeAfterMoves(const SheetRule& Rule, int First, int FirstCol, int LastCol,
                                                 const std::vector<int>& Held, QString& Fault)
{
    const Moves moves(First, Held);
    const int last = First + int(Held.size()) - 1;
    const std::vector<RangePart> parts = partsOf(Rule.Sqref);
    std::vector<RangePart> after;
    bool changed = false;
    for (const RangePart& p : parts) {
        const bool over = p.Raw.isEmpty() && p.Last.Row >= First && p.First.Row <= last && p.Last.Col >= FirstCol &&
                          p.First.Col <= LastCol;
        // Cut to the held rows, because recordsLeave and movedPart index Held and Now by these
        // rows without checking. When the part does not overlap them, a may exceed b, but neither
        // is then used.
        const int a = std::max(p.First.Row, First), b = std::min(p.Last.Row, last);
        if (!over || !moves.recordsLeave(a, b)) {
            after.push_back(p);
            continue;
        }
        changed = true;
        movedPart(p, moves, FirstCol, LastCol, a, b, after);
    }
    // The range is given back letter for letter, which moveRule recognises as nothing to do.
    if (!changed)
        return RuleRangeMove{Rule.Sqref, 0, 0};
    if (after.empty()) {
        Fault = QStringLiteral("the records it applies to would be gone");
        return std::nullopt;
    }
    RuleRangeMove move;
    QStringList texts;
    for (const RangePart& p : after)
        texts << partText(p);
    move.Sqref = texts.join(u' ');
    const std::optional<CellRef> from = anchorOf(parts), to = anchorOf(after);
    // If either range begins with a part that names no cells, there is nothing to measure and the
    // shift stays 0.
    if (from && to) {
        move.Rows = to->Row - from->Row;
        move.Cols = to->Col - from->Col;
    }
    // A trial run: the shifted text is dropped and only failure counts. moveFormulas later leaves
    // a formula it cannot shift as it is, so the refusal has to come from here.
    for (const QString& formula : Rule.Formulas)
        if (QString moved; !ShiftFormula(formula, move.Rows, move.Cols, moved)) {
            Fault = QStringLiteral("its formula %1 cannot move with them").arg(formula);
            return std::nullopt;
        }
    return move;
}

QString RuleSqref(const pugi::xml_node& Rule)
{
    const QString attribute = AttrText(Rule, "sqref");
    return attribute.isEmpty() ? TextOf(ChildOf(Rule, "sqref")).simplified() : attribute;
}

namespace {

// Replaces an element's text content.
void replaceContent(const pugi::xml_node& Element, const QString& Text, XmlSplices& Edits)
{
    const XmlSpan span = Edits.SpanOf(Element);
    // A self-closing element has no content span to replace, so the text is appended to it.
    if (span.SelfClosing)
        Edits.Append(Element, AttributeEscaped(Text));
    else
        Edits.Replace(span.ContentBegin, span.ContentEnd, AttributeEscaped(Text));
}

// The formulas of a rule element, at any depth, moved by Rows and Cols: the
// formula elements' texts and the thresholds' values that are formulas.
void moveFormulas(const pugi::xml_node& Node, int Rows, int Cols, XmlSplices& Edits)
{
    for (pugi::xml_node child : Node.children()) {
        if (child.type() != pugi::node_element)
            continue;
        QString moved;
        // a formula's text, or the "f" element an extension's formula holds
        const bool formula = IsElement(child, "formula") || IsElement(child, "formula1") || IsElement(child, "formula2") || IsElement(child, "f");
        // An element that wraps others, such as a formula1 around an f, is not replaced here,
        // which would wipe out its children; the recursion below reaches the inner f.
        if (formula && !child.find_child([](const pugi::xml_node& N) { return N.type() == pugi::node_element; })) {
            if (const QString text = TextOf(child).trimmed(); !text.isEmpty() && ShiftFormula(text, Rows, Cols, moved))
                replaceContent(child, moved, Edits);
            continue;
        }
        if (IsElement(child, "cfvo")) {
            bool number = false;
            const pugi::xml_attribute val = AttributeOf(child, "val");
            const QString text = AttrText(child, "val").trimmed();
            text.toDouble(&number);
            // A numeric threshold such as 50 stays. A leading equals sign is taken off before the
            // shift and put back afterwards.
            if (!text.isEmpty() && !number && ShiftFormula(text.startsWith(u'=') ? text.mid(1) : text, Rows, Cols, moved))
                Edits.SetAttribute(child, val.name(), AttributeEscaped(text.startsWith(u'=') ? u'=' + moved : moved));
        }
        moveFormulas(child, Rows, Cols, Edits);
    }
}

void moveRule(const pugi::xml_node& Rule, const std::map<QString, RuleRangeMove>& Moves, XmlSplices& Edits)
{
    // Rules with the same range share one entry, since the new range and the shift depend on the
    // range and the records' moves, not on the rule's formulas.
    const auto move = Moves.find(RuleSqref(Rule));
    if (move == Moves.end() || move->second.Sqref == move->first)
        return;
    // The new range goes back where RuleSqref read the old one, the attribute or else the element.
    if (const pugi::xml_attribute sqref = AttributeOf(Rule, "sqref"))
        Edits.SetAttribute(Rule, sqref.name(), AttributeEscaped(move->second.Sqref));
    else if (const pugi::xml_node element = ChildOf(Rule, "sqref"))
        replaceContent(element, move->second.Sqref, Edits);
    if (move->second.Rows != 0 || move->second.Cols != 0)
        moveFormulas(Rule, move->second.Rows, move->second.Cols, Edits);
}

} // namespace

void MoveRuleRanges(const pugi::xml_node& Root, const std::map<QString, RuleRangeMove>& Moves, XmlSplices& Edits)
{
    if (Moves.empty())
        return;
    for (pugi::xml_node cf : Root.children())
        if (IsElement(cf, "conditionalFormatting"))
            moveRule(cf, Moves, Edits);
    // A sheet without this section gives an empty node, whose children are an empty range, so no
    // check is needed.
    for (pugi::xml_node dv : ChildOf(Root, "dataValidations").children())
        if (IsElement(dv, "dataValidation"))
            moveRule(dv, Moves, Edits);
    // Inside an extension the conditional formats sit in a container of their own, unlike those
    // directly under the worksheet element.
    for (pugi::xml_node ext : ChildOf(Root, "extLst").children()) {
        for (pugi::xml_node cf : ChildOf(ext, "conditionalFormattings").children())
            if (IsElement(cf, "conditionalFormatting"))
                moveRule(cf, Moves, Edits);
        for (pugi::xml_node dv : ChildOf(ext, "dataValidations").children())
            if (IsElement(dv, "dataValidation"))
                moveRule(dv, Moves, Edits);
    }
}

} // namespace platform::office
