#pragma once

#include "app/tables/common/TableEditorFrame.h"

// The OPC UA server variables: the values of the gateway's data array it
// publishes as an OPC UA server, one per row with its type, position, length,
// name and access. One plain string grid of 250 rows in the section
// "OPC_UA_Server_Variables" of "OPC_UA_Server.xml". The Type and R/W cells
// are combo lists; a type sets its length and locks the Length cell unless
// the type has a length of the user's choice (VarSetLength). The length and
// the lock follow a type at the moment it is chosen, before the next key is
// handled, however the keys arrive; an edit that ends on the type the row had
// (Esc, or browsing back to it) gives the row its Length, lock and R/W back.
// Only the position of enabled rows is checked.
class TFOPC_UA_Server_Access : public TableEditorFrame {
public:
    explicit TFOPC_UA_Server_Access(QWidget* parent = nullptr);
    ~TFOPC_UA_Server_Access() override;

    bool Controllo_dati() override;
    void ESGGetEditorType(TObject* Sender, int ACol, int ARow, TEditorType& AEditor);
    void ESGComboChange(TObject* Sender, int ACol, int ARow, int AItemIndex, const QString& ASelection);
    void ESGEditingDone(TObject* Sender);
    // Puts the type's length into the row's Length cell and locks or frees it;
    // an unknown type leaves the cell. An empty R/W cell becomes "Read/Write".
    void VarSetLength(const QString& Tipo, int ARow);

    TExStringGrid* ESG() const { return StringGrid(0); }

    QStringList VarType;
    QStringList RWType;

protected:
    QString FilePath() const override;
    void TablesBuilt() override;
    void TablesLoaded() override;
    void RowPasted(int grid, int row) override;

private:
    // VarSetLength for the lock and the R/W default, keeping the Length text.
    void relock(int row);
    // What the row held before a Type edit chose another type: the row (-1:
    // no edit chose yet), its type, Length, Length lock and R/W.
    void keepRowBeforeChoice(int row);
    void putRowBack();
    int pickedRow_ = -1;
    QString pickedFrom_;
    QString lengthBefore_;
    bool lockedBefore_ = false;
    QString readWriteBefore_;
};

// The length a type's Length cell gets, and whether the user may change it;
// an empty text for a type that is none of the list.
struct OPC_UA_Type_Length {
    QString length;
    bool editable = false;
};
OPC_UA_Type_Length OPC_UA_Server_Type_Length(const QString& type);
// The position fault of a row (text 5827 with the row and the last valid
// position), or an empty text when the row passes or is not checked.
QString OPC_UA_Server_Row_Fault(const QStringList& cells, bool enabled, int row);

// The file as the editor reads and writes it.
const TableFile& OPC_UA_Server_File();

extern TFOPC_UA_Server_Access* FOPC_UA_Server_Access;
