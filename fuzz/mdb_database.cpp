// Access databases as the ADO record set reads them: the file goes to the
// database reader program, and its answer is read back into the fixture's
// table, whole. Faults of mdbtools end the reader, never this process; the
// target proves that whatever the reader makes of a file, this side gives
// rows or an error, also when the reader selects the rows of a condition.

#include "fuzz/FuzzSupport.h"

#include "platform/office/database/MdbDatabase.h"

using namespace platform::office;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::EnsureApplication();
    // the fuzzer takes 10 s for one input as a fault: a reader stuck on an
    // input is ended well before
    SetMdbReaderProgram(QString(), 5000);
    const QString path = fuzz::PutFile(QStringLiteral("base.mdb"), fuzz::Bytes(data, size));
    // the whole table, and a condition the reader evaluates on every kind of field
    for (const char* sql : {"SELECT * FROM DateTest",
                            "SELECT * FROM DateTest WHERE DateCol > '2000-01-01' AND NOT IDCol = 3 OR ShortTextCol IS NULL "
                            "OR LongTextCol LIKE 'P%' OR TimeCol < '1900-01-01 12:00:00'"}) {
        try {
            const MdbResult result = RunMdbQuery(path, QString::fromLatin1(sql));
            for (const auto& row : result.Rows)
                for (const MdbField& field : row)
                    if (field.Value.Type() != OleType::Error)
                        (void)field.Value.ToText();
        } catch (const EOleError&) {
        }
    }
    return 0;
}
