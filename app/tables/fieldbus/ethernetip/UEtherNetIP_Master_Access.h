#pragma once

#include "app/tables/common/TableEditorFrame.h"

#include <memory>

class TOpenDialog;

// The EtherNet/IP scanner table: the adapters the gateway keeps an implicit
// I/O connection with, their byte ranges, poll time and connection path
// parameters; stored in "EtherNetIP_Master_Rules.xml" with the rows under the
// root. "Import EDS" takes the path parameters of a connection chosen from an
// adapter's EDS file into the first free row. The rules are free functions
// in UEtherNetIP_Master_AccessChecks.h.
class TFEtherNetIP_Master_Access : public TableEditorFrame {
public:
    explicit TFEtherNetIP_Master_Access(QWidget* parent = nullptr);
    ~TFEtherNetIP_Master_Access() override;

    void Set_Lang();
    bool Controllo_dati() override;
    void Btn_Import_EDSClick(TObject* Sender);
    TExColumnGrid* ACG() const { return Grid(0); }

    qint32 Num_Byte_In = 1438;
    qint32 Num_Byte_Out = 1438;
    TLbButton* Btn_Import_EDS;
    std::unique_ptr<TOpenDialog> OD_EDS;

protected:
    void FormCreate(TObject* Sender) override;
    void TablesBuilt() override;
    void PrepareTables() override;
    QString FilePath() const override;

private:
    int importTargetRow() const;
};

// The file as the editor reads and writes it.
const TableFile& EtherNetIP_Master_Rules_File();

extern TFEtherNetIP_Master_Access* FEtherNetIP_Master_Access;
