/*
 * Describes the certificate table as data and hands it, with its grid options, to
 * TableEditorFrame, which supplies the editor; the class adds the file path and clears its global
 * pointer when destroyed.
 */
#include "app/tables/network/tls/UTLS_Server_Known_Cert.h"

#include "app/shell/UComon.h"

TFTLS_Server_Known_Cert* FTLS_Server_Known_Cert = nullptr;

namespace {

constexpr TColor Certificate_Colour = 0xFEFAE0;

TableFile MakeCertFile()
{
    TableSection rows{QString(), QStringLiteral("ESG"), 0, 5114, 2,
        {{"Enable", 5115, 5118, 50, edDataCheckBox, Enable_Colour, QStringLiteral("Y")},
         {"Certificate", 5116, 5119, 500, edNormal, Certificate_Colour, {}},
         {"Mnemonic", 5117, 5120, 160, edNormal, clWhite, {}}},
        true};
    return {QStringLiteral("TLS_Server_Known_Cert"), QStringLiteral("1.000"), {rows}};
}

// Caption, title, buttons, button hints, delete question; no row checks.
constexpr TableTexts CertTexts{5100, 5101, 5102, 5108, 5121, 0};

TableFrameOptions CertOptions()
{
    TableFrameOptions o;
    // Row 0 is the header, which leaves ten rows for certificates.
    o.rowCount = 11;
    o.rowHeight = 60;
    o.multiLineCells = true;
    return o;
}

} // namespace

const TableFile& TLS_Known_Cert_File()
{
    static const TableFile file = MakeCertFile();
    return file;
}

TFTLS_Server_Known_Cert::TFTLS_Server_Known_Cert(QWidget* parent)
    : TableEditorFrame(parent, TLS_Known_Cert_File(), CertTexts, 800, CertOptions())
{
    setObjectName(QStringLiteral("FTLS_Server_Known_Cert"));
}

TFTLS_Server_Known_Cert::~TFTLS_Server_Known_Cert()
{
    // The global is cleared only when it points to this object, so destroying another instance
    // leaves the pointer to the current one intact.
    if (FTLS_Server_Known_Cert == this)
        FTLS_Server_Known_Cert = nullptr;
}

QString TFTLS_Server_Known_Cert::FilePath() const
{
    return File_TLS_Known_Cert;
}
