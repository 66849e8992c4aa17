#include "platform/office/workbook/records/RecordRows.h"

#include <QtCore/QHash>

#include <algorithm>
#include <deque>

namespace platform::office {

namespace {

QString keyOf(const QStringList& Texts) { return Texts.join(QChar(0x1f)); }

bool allEmpty(const QStringList& Texts)
{
    return std::all_of(Texts.begin(), Texts.end(), [](const QString& t) { return t.isEmpty(); });
}

// The texts two rows have alike in the same columns, empty ones left out.
int sharedTexts(const QStringList& A, const QStringList& B)
{
    int shared = 0;
    for (qsizetype c = 0; c < std::min(A.size(), B.size()); ++c)
        shared += !A[c].isEmpty() && A[c] == B[c];
    return shared;
}

} // namespace

std::vector<RecordRow> MatchRecordRows(const std::vector<QStringList>& Written, const std::vector<QStringList>& Held)
{
    const size_t rows = std::min(Written.size(), Held.size());
    std::vector<RecordRow> match(rows);
    std::vector<bool> taken(rows);
    QHash<QString, std::deque<int>> heldByTexts;
    for (size_t r = 0; r < rows; ++r) {
        if (keyOf(Written[r]) == keyOf(Held[r])) {
            match[r] = {int(r), true};
            taken[r] = true;
        } else if (!allEmpty(Held[r])) {
            heldByTexts[keyOf(Held[r])].push_back(int(r));
        }
    }
    for (size_t r = 0; r < rows; ++r) {
        if (match[r].Exact)
            continue;
        const auto pool = allEmpty(Written[r]) ? heldByTexts.end() : heldByTexts.find(keyOf(Written[r]));
        if (pool != heldByTexts.end() && !pool->empty()) {
            match[r] = {pool->front(), true};
            taken[size_t(pool->front())] = true;
            pool->pop_front();
        }
    }
    // a row written empty over a record carries that record (removed) only
    // when no changed row is found to be it: one moved up into the rows
    // above, the row it leaves written empty
    std::vector<size_t> unknown, emptied;
    for (size_t r = 0; r < rows; ++r) {
        if (match[r].Exact)
            continue;
        if (allEmpty(Written[r]) && !allEmpty(Held[r]))
            emptied.push_back(r);
        else
            unknown.push_back(r);
    }
    std::vector<size_t> unpaired;
    for (size_t h = 0; h < rows; ++h)
        if (!taken[h])
            unpaired.push_back(h);
    // beyond this many comparisons a changed row is its own record when no
    // row took that, else a new one, so that a large sheet's export stays
    // linear
    constexpr size_t maxComparisons = size_t(1) << 22;
    const bool pairing = unpaired.empty() || unknown.size() <= maxComparisons / unpaired.size();
    const std::vector<size_t> candidates = pairing ? unpaired : std::vector<size_t>();
    // the rows that share texts with a record first, its own row winning a
    // tie (a record typed over in place); then a row that shares none is
    // its own record when no row took that (typed over whole), so that it
    // never takes the record of a row that moved and was typed over
    std::vector<bool> paired(rows);
    for (const size_t r : unknown) {
        int best = -1, bestShared = 0;
        if (!taken[r])
            if (const int shared = sharedTexts(Written[r], Held[r]); shared > 0)
                best = int(r), bestShared = shared;
        for (const size_t h : candidates)
            if (!taken[h] && h != r)
                if (const int shared = sharedTexts(Written[r], Held[h]); shared > bestShared)
                    best = int(h), bestShared = shared;
        if (best >= 0) {
            match[r] = {best, false};
            taken[size_t(best)] = true;
            paired[r] = true;
        }
    }
    for (const size_t r : unknown)
        if (!paired[r] && !taken[r]) {
            match[r] = {int(r), false};
            taken[r] = true;
        }
    for (const size_t r : emptied)
        if (!taken[r]) {
            match[r] = {int(r), false};
            taken[r] = true;
        }
    return match;
}

std::vector<bool> RowsOfMovedRecords(const std::vector<RecordRow>& Records)
{
    const size_t rows = Records.size();
    std::vector<int> now(rows, -1);
    for (size_t r = 0; r < rows; ++r)
        if (Records[r].Held >= 0 && size_t(Records[r].Held) < rows)
            now[size_t(Records[r].Held)] = int(r);
    std::vector<bool> moved(rows);
    for (size_t r = 0; r < rows; ++r) {
        const int held = Records[r].Held, to = now[r];
        moved[r] = (held >= 0 && size_t(held) != r) || (to >= 0 && size_t(to) != r);
    }
    return moved;
}

} // namespace platform::office
