// The agreement driver of the configuration files (the communication tests'
// own) with the fuzzer choosing the hand edits: every reader of
// "ParGen.xml", "LoRaWAN_SetAccess.xml" and "SNMP_Trap.xml" must agree, or
// the check before Update Device must refuse naming the element or table.

#include "fuzz/FuzzSupport.h"

#include "tests/app/communication/ConfigurationAgreement.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::EnsureApplication();
    static const bool prepared = [] {
        agreement::Prepare(fuzz::ScratchFolder());
        return true;
    }();
    (void)prepared;
    gridmodel::BufferSource source(data, size);
    QStringList log;
    const QString fault = agreement::Play(source, log);
    if (!fault.isEmpty()) {
        std::fprintf(stderr, "%s\nedits: %s\n%s\n", qPrintable(fault), qPrintable(log.join(QStringLiteral("; "))),
                     qPrintable(agreement::Files_Played()));
        std::abort();
    }
    return 0;
}
