#pragma once

// The agreement driver of the configuration files: from a configuration the
// program writes, it generates hand edits of "ParGen.xml",
// "LoRaWAN_SetAccess.xml" and "SNMP_Trap.xml" (letter case, blanks and tabs,
// separators, "0x" and "$" prefixes, numbers one past each end, empty and
// missing values, non-numbers, items of other bands, extra rows), then asks
// every reader: Set Communication and the two table editors (what they
// show), the check before Update Device, the bank image builder and the MIB
// export. The invariant: the windows show V, the check passes, the banks hold
// V and the MIB names V; or the check refuses naming the element or table.
//
// The model's rules are plain code of their own, written from what each
// window shows and what each image field means; no program rule is called to
// compute an expectation.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <cstddef>
#include <random>

namespace agreement {

// Where the generated choices come from: a seeded generator in the tests, the
// fuzzer's input in the fuzz target.
class Source {
public:
    virtual ~Source() = default;
    // A number from 0 to n - 1 (n >= 1).
    virtual unsigned Pick(unsigned n) = 0;
};

class SeededSource : public Source {
public:
    explicit SeededSource(unsigned seed)
        : engine_(seed)
    {
    }
    unsigned Pick(unsigned n) override { return unsigned(engine_() % n); }

private:
    std::mt19937 engine_;
};

// Reads the choices from bytes; once they run out every pick is 0.
class BytesSource : public Source {
public:
    BytesSource(const uint8_t* data, size_t size)
        : data_(data)
        , size_(size)
    {
    }
    unsigned Pick(unsigned n) override;

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

// Sets up the configuration folder and the windows once (the caller has set
// the executable folder); every Play works on the same folder.
void Prepare(const QString& folder);
// Plays one generated configuration; the empty text when every reader
// agrees, otherwise what disagreed. `log` receives the edits made.
QString Play(Source& source, QStringList& log);
// The files of the last configuration played, for a failure report.
QString Files_Played();
// Closes the windows Prepare made.
void Finish();

} // namespace agreement
