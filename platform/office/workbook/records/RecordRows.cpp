/*
 * Checks the record each written row claims and, by turning that mapping round, finds the rows of
 * the range whose record came, went or was removed.
 */
#include "platform/office/workbook/records/RecordRows.h"

#include <numeric>

namespace platform::office {

std::vector<RecordRow> RecordsOfRows(const std::vector<int>& HeldRows, const std::vector<QStringList>& Written,
                                     const std::vector<QStringList>& Held)
{
    const size_t rows = std::min({HeldRows.size(), Written.size(), Held.size()});
    std::vector<RecordRow> records(rows);
    std::vector<bool> taken(rows);
    for (size_t r = 0; r < rows; ++r) {
        const int held = HeldRows[r];
        // The first row to name a held row gets it. With HeldRows {1, 1, 5} over three rows, the
        // second is a repeat and the third out of range, so both keep the default Held of -1.
        if (held < 0 || size_t(held) >= rows || taken[size_t(held)])
            continue;
        taken[size_t(held)] = true;
        records[r] = {held, Written[r] == Held[size_t(held)]};
    }
    return records;
}

std::vector<int> RowsInPlace(int Rows)
{
    std::vector<int> rows(size_t(std::max(Rows, 0)));
    std::iota(rows.begin(), rows.end(), 0);
    return rows;
}

std::vector<bool> RowsOfMovedRecords(const std::vector<RecordRow>& Records, const std::vector<bool>& Gone)
{
    const size_t rows = Records.size();
    std::vector<int> now(rows, -1);
    for (size_t r = 0; r < rows; ++r)
        if (Records[r].Held >= 0 && size_t(Records[r].Held) < rows)
            now[size_t(Records[r].Held)] = int(r);
    std::vector<bool> moved(rows);
    for (size_t r = 0; r < rows; ++r) {
        const int held = Records[r].Held, to = now[r];
        const bool gone = r < Gone.size() && Gone[r];
        // Both directions count: a row may take a new record (held -1) while its old one now
        // stands elsewhere. Gone may be shorter than Records; rows past its end count as not gone.
        moved[r] = (held >= 0 && size_t(held) != r) || (to >= 0 && size_t(to) != r) || gone;
    }
    return moved;
}

} // namespace platform::office
