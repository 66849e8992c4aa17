// The reader of "TLS_Known_Cert.xml": the editor shows the file as at every showing,
// with its boxes and multi-line certificates, and saves; what it saved reads back as it held.

#include "fuzz/FuzzTableFile.h"

#include "app/tables/network/tls/UTLS_Server_Known_Cert.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::ReplayTableFile<TFTLS_Server_Known_Cert>(data, size, QStringLiteral("TLS_Known_Cert.xml"),
                                                   TLS_Known_Cert_File());
    return 0;
}
