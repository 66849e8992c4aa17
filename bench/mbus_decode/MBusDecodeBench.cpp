// RSP_UD frames built from well-formed data records (integers, reals, BCD,
// dates and times, extension and combinable VIFEs, a plain-text unit, a
// variable-length text) are stored as wired slaves by Store_Wired_Slave and
// parsed by libmbus (mbus_parse, mbus_frame_data_parse, mbus_frame_data_xml).
// Both must first find the same number of records in every frame; then each
// side decodes the frames many times, best of several runs, and the frames
// per second of both and their ratio are printed.

#include "app/mbus/scan/UMBusScanDecodeSlaves.h"
#include "app/shell/UComon.h"

#include <mbus/mbus-protocol.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <mutex>
#include <vector>

namespace {

// The number of timed passes for each side; bestOf keeps only the quickest of them.
constexpr int Runs = 3;

using Frame = std::vector<unsigned char>;

// Characters that are not hex digits are skipped, so the spaces in the record strings only group
// bytes for the reader. A digit left without a partner at the end is dropped.
std::vector<unsigned char> hex(const char* text)
{
    std::vector<unsigned char> out;
    // -1 means that no high digit is waiting. For "4C", the 4 is held here, then the C completes 4
    // << 4 | 12 = 0x4C.
    int nibble = -1;
    for (const char* p = text; *p; ++p) {
        const char c = *p;
        int v = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (v < 0)
            continue;
        if (nibble < 0) {
            nibble = v;
        } else {
            out.push_back(static_cast<unsigned char>(nibble << 4 | v));
            nibble = -1;
        }
    }
    return out;
}

// Wraps the records in an M-Bus long frame: 68 L L 68, the body, the checksum, 16. The first frame
// has a 15-byte head and 22 bytes of records, so L is 37 (0x25) and the whole frame takes 43
// bytes.
Frame rspUd(const std::vector<const char*>& records)
{
    std::vector<unsigned char> body = hex("08 01 72 78563412 4304 01 07 2A 00 0000");
    for (const char* r : records) {
        const auto bytes = hex(r);
        body.insert(body.end(), bytes.begin(), bytes.end());
    }
    // The checksum is the sum of the body's bytes modulo 256; the start bytes and the two lengths
    // don't count.
    unsigned char sum = 0;
    for (unsigned char b : body)
        sum = static_cast<unsigned char>(sum + b);
    // L is a single byte, so the records may add at most 240 bytes to the 15 of the head before it
    // wraps.
    const auto length = static_cast<unsigned char>(body.size());
    Frame f;
    f.reserve(body.size() + 6);
    for (unsigned char b : {static_cast<unsigned char>(0x68), length, length, static_cast<unsigned char>(0x68)})
        f.push_back(b);
    for (unsigned char b : body)
        f.push_back(b);
    f.push_back(sum);
    f.push_back(0x16);
    return f;
}

// Multi-byte values are written low byte first: 78563412 is 0x12345678, or 12345678 as BCD.
std::vector<Frame> frames()
{
    return {
        rspUd({"04 13 78563412", "0C 06 78563412", "0A 5A 34F2", "05 5B 0000AC41"}),
        rspUd({"84 01 13 78563412", "84 80 10 13 78563412", "02 6C B92C", "04 6D 050EB92C"}),
        rspUd({"03 6D 1E050E", "06 6D 1E05CEB92C00", "01 FD 17 00", "04 93 3B 78563412"}),
        rspUd({"04 93 09 78563412", "04 FB 01 10000000", "02 FC 03 68776B 00 3132", "0D 13 05 4142434445"}),
    };
}

int ourRecords(const Frame& f)
{
    // The lock is held until the list is cleared, because the index is only meaningful while
    // nobody else changes the shared list.
    std::lock_guard lock(List_Slave_MBus.Lock());
    bool complete = false;
    const int index = Store_Wired_Slave(f.data(), int(f.size()), -1, complete);
    const int count = index < 0 ? -1 : static_cast<TSlave_MBus*>(List_Slave_MBus.Items(index))->List_Var.Count();
    // The count is taken before this, since clearing the list ends the use of the stored slave.
    List_Slave_MBus.Clear();
    return count;
}

// Parses one frame with the peer; the record count, or -1 on failure.
int peerRecords(const Frame& f, bool makeXml)
{
    mbus_frame frame{};
    mbus_frame_data data{};
    if (mbus_parse(&frame, const_cast<unsigned char*>(f.data()), f.size()) != 0)
        return -1;
    if (mbus_frame_data_parse(&frame, &data) != 0)
        return -1;
    int count = 0;
    for (mbus_data_record* r = data.data_var.record; r; r = static_cast<mbus_data_record*>(r->next))
        ++count;
    // The XML text is allocated by libmbus and belongs to the caller, so it is freed at once;
    // building it is part of the timed work.
    if (makeXml)
        std::free(mbus_frame_data_xml(&data));
    // Frees the whole chain of records, not just the first. The frame and data structures
    // themselves live on the stack.
    if (data.data_var.record)
        mbus_data_record_free(data.data_var.record);
    return count;
}

double bestOf(const std::function<void()>& run)
{
    // Starting from the largest double lets the first pass always replace it. The result is in
    // seconds.
    double best = std::numeric_limits<double>::max();
    for (int i = 0; i < Runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        run();
        best = std::min(best, double(timer.nsecsElapsed()) / 1e9);
    }
    return best;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // atoi gives 0 for text that is no number, so such an argument, like zero or a negative one,
    // falls back to 20000 rounds.
    const int rounds = argc > 1 && std::atoi(argv[1]) > 0 ? std::atoi(argv[1]) : 20000;
    const std::vector<Frame> all = frames();

    for (size_t i = 0; i < all.size(); ++i) {
        const int ours = ourRecords(all[i]);
        const int peer = peerRecords(all[i], true);
        // The test for ours <= 0 also stops the run when both sides fail alike with -1, which
        // would otherwise pass as agreement.
        if (ours != peer || ours <= 0) {
            std::printf("frame %zu: Store_Wired_Slave finds %d records, libmbus %d\n", i, ours, peer);
            return 1;
        }
    }

    const double count = double(rounds) * double(all.size());
    const double ourSeconds = bestOf([&] {
        // Taken once per timed pass, so locking adds next to nothing to the time per frame.
        std::lock_guard lock(List_Slave_MBus.Lock());
        for (int r = 0; r < rounds; ++r) {
            for (const Frame& f : all) {
                bool complete = false;
                (void)Store_Wired_Slave(f.data(), int(f.size()), -1, complete);
            }
            // Clearing after each round keeps the list from growing with the number of rounds, and
            // its cost counts in the time, as the peer's freeing does.
            List_Slave_MBus.Clear();
        }
    });
    const double peerSeconds = bestOf([&] {
        for (int r = 0; r < rounds; ++r)
            for (const Frame& f : all)
                (void)peerRecords(f, true);
    });
    // With 20000 rounds of 4 frames, count is 80000; a best pass of 0.5 s would give 160000
    // frames/s.
    const double ours = count / ourSeconds, peer = count / peerSeconds;
    std::printf("frames: %.0f (%zu kinds, %d rounds)\n", count, all.size(), rounds);
    std::printf("Store_Wired_Slave: %.0f frames/s\n", ours);
    std::printf("libmbus parse + data parse + xml: %.0f frames/s\n", peer);
    // Both figures are rates, so a ratio above 1 means that Store_Wired_Slave is the faster side.
    std::printf("ratio (ours / libmbus): %.2f\n", ours / peer);
    return 0;
}
