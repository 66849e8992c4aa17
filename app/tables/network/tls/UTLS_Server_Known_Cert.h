#pragma once

#include "app/tables/common/TableEditorFrame.h"

// The known TLS certificates: up to ten certificates the gateway accepts from
// the servers it reaches over TLS, each with an Enable box and a description.
// One plain string grid of 60-px rows whose cells keep their line breaks, so a
// pasted PEM stays whole; stored in "TLS_Known_Cert.xml" with its rows under
// the root. Nothing is checked: every row up to the first empty certificate
// is written.
class TFTLS_Server_Known_Cert : public TableEditorFrame {
public:
    explicit TFTLS_Server_Known_Cert(QWidget* parent = nullptr);
    ~TFTLS_Server_Known_Cert() override;

    bool Controllo_dati() override { return true; }

    TExStringGrid* ESG() const { return StringGrid(0); }

protected:
    QString FilePath() const override;
};

// The file as the editor reads and writes it.
const TableFile& TLS_Known_Cert_File();

extern TFTLS_Server_Known_Cert* FTLS_Server_Known_Cert;
