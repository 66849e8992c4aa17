// Saving a scan's result into the M-Bus network file: the question whether
// to add to an existing file, the start register or start address dialogs
// of the device codes that give Modbus registers per meter, and the options
// the worker's network-file writers take.

#include "app/mbus/scan/UScanDecode.h"

#include "app/mbus/scan/UMBusScanDecode.h"
#include "app/mbus/scan/UMBusScanDecodeSlaves.h"
#include "app/mbus/scan/UModbusStartAdd_SD.h"
#include "app/mbus/scan/UScanModbusStart.h"
#include "app/shell/UComon.h"
#include "app/shell/ULanguage.h"
#include "app/tables/common/TableEditorFrame.h"
#include "grid/cells/columns/ExColumnGrid.h"
#include "platform/core/files/Files.h"
#include "platform/ui/controls/CheckBox.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/Edit.h"
#include "platform/ui/window/Dialogs.h"

#include <algorithm>
#include <mutex>

namespace {

// The device codes whose networks number Modbus registers per meter.
bool Asks_Start(int code)
{
    // Other codes are saved without a start dialog, and the start register passed on for them is
    // 1.
    return code == 0 || code == 1 || code == 9 || code == 13 || code == 14;
}

} // namespace

// Settles the questions first and writes last, so leaving any of the dialogs ends the save before
// a writer has been called.
void TFScanDecode::Select_SaveXML(int Manual)
{
    bool append = false;
    // Stays 1 for a new file, for a manual save and for codes that do not ask; only the dialog for
    // appending replaces it.
    int start = 1;
    if (FileExists(FileName_MBus)) {
        const TModalResult answer = MessageDlg(Lang_Texts[2137], mtConfirmation, mbYesNoCancel, 0);
        // Cancel, or closing the question in any other way, stops the save. Yes adds to the
        // existing file, and No saves with the append option off.
        if (answer != mrYes && answer != mrNo)
            return;
        append = answer == mrYes;
    }
    if (Manual == 1) {
        if (Asks_Start(XML_Code_Dev)) {
            // The grid has to list the meters of the current scan before the dialog opens. The
            // call returns quietly if there is no dialog, and the next line then ends the save.
            Carica_Dati_Modbus_Start_Add();
            if (!FModbusStartAdd_SD || FModbusStartAdd_SD->ShowModal() != mrOk)
                return;
        }
    } else if (append && Asks_Start(XML_Code_Dev)) {
        // Asked only when adding to a file, where the registers may have to continue behind those
        // already given; a new file begins at 1.
        if (!FScanModbusStart || FScanModbusStart->ShowModal() != mrOk)
            return;
        start = FScanModbusStart->StartModAdd;
    }
    if (Wireless_Chosen())
        SaveXMLWireless(append, start, Manual);
    else
        SaveXML(append, start, Manual);
}

namespace {

// The options both writers share; the start-address dialog is read whether
// or not it was shown for this save.
TSaveConfXML Base_Options(bool Append, int Start, int Manual, int Code, const QString& File)
{
    TSaveConfXML o;
    o.Append = Append ? 1 : 0;
    o.XML_Code_Dev = Code;
    o.Mod_Start = Start;
    o.StartModnode = Manual;
    o.File_Name = File;
    if (TFModbusStartAdd_SD* dialog = FModbusStartAdd_SD) {
        // Row 0 is the header. The entries follow the order in which Carica_Dati_Modbus_Start_Add
        // listed the meters, so three grid rows give the starts of the first and second meter.
        for (int r = 1; r < dialog->sga->RowCount(); ++r)
            o.SMN_Array << Typed_Hex_Int(dialog->sga->Cells(1, r), 1);
        o.En_NodeState = dialog->CB_En_NodeState->Checked();
        o.En_IdeNum = dialog->CB_En_IndNum->Checked();
    }
    return o;
}

} // namespace

void TFScanDecode::SaveXML(bool Append, int Start, int Manual)
{
    TSaveConfXML o = Base_Options(Append, Start, Manual, XML_Code_Dev, FileName_MBus);
    // Baud rate, parity and scan type are handed over as list positions, so the order of the items
    // is part of what the writer relies on.
    o.Index_Baud = CB_MBus_Baud->ItemIndex();
    o.Index_Par = CB_MBus_Parity->ItemIndex();
    o.Node_ID_Type = CB_ScanBy->ItemIndex();
    o.SND_NKE = CB_Opt_SND_NKE->Checked() ? 1 : 0;
    o.Reset_App = CB_Opt_App_Reset->Checked() ? 1 : 0;
    o.Cut_After = Typed_Hex_Int(E_Opt_Cut_After->Text(), 3);
    QString error;
    // The writer reports failure by its result and puts the reason into the text that is then
    // shown.
    if (TR_ScanDecode->Save_XML_Conf_Wired(o, CB_Opt_Check_BCD_to_Int->Checked(), &error))
        MessageDlg(Lang_Texts[2130], mtInformation, mbOK, 0);
    else
        MessageDlg(error, mtError, mbOK, 0);
}

void TFScanDecode::SaveXMLWireless(bool Append, int Start, int Manual)
{
    TSaveConfXML o = Base_Options(Append, Start, Manual, XML_Code_Dev, FileName_MBus);
    // The wired controls are hidden in this mode but may still hold earlier choices, so fixed
    // values are passed instead. The 3 matches the initial text of E_Opt_Cut_After.
    o.Index_Baud = 0;
    o.Index_Par = 0;
    o.Node_ID_Type = CB_ScanBy->ItemIndex();
    o.SND_NKE = 0;
    o.Reset_App = 0;
    o.Cut_After = 3;
    QString error;
    if (TR_ScanDecode->Save_XML_Conf_Wireless(o, CB_Opt_Check_BCD_to_Int->Checked(), &error))
        MessageDlg(Lang_Texts[2130], mtInformation, mbOK, 0);
    else
        MessageDlg(error, mtError, mbOK, 0);
}

void TFScanDecode::Carica_Dati_Modbus_Start_Add()
{
    TFModbusStartAdd_SD* dialog = FModbusStartAdd_SD;
    if (!dialog)
        return;
    // The names are first collected under the lock of the list and written to the grid after it is
    // released, so the lock is not held while the dialog's controls change.
    QStringList ids;
    if (Wireless_Chosen()) {
        std::lock_guard lock(List_Slave_wMBus.Lock());
        // The cast makes the address unsigned, so one with its top bit set is not printed as a
        // negative number. It appears here in decimal, while the table and the tree show it in
        // hexadecimal.
        for (int i = 0; i < List_Slave_wMBus.Count(); ++i)
            ids << QString::number(quint32(static_cast<const TSlave_wMBus*>(List_Slave_wMBus.Items(i))->ALA_Address));
    } else {
        std::lock_guard lock(List_Slave_MBus.Lock());
        for (int i = 0; i < List_Slave_MBus.Count(); ++i) {
            const auto* s = static_cast<const TSlave_MBus*>(List_Slave_MBus.Items(i));
            ids << QString::number(s->Primary_Addresss) + QStringLiteral(" - ") + s->Secondary_Addresss;
        }
    }
    // The grid keeps its header and one row even without a result.
    dialog->sga->SetRowCount(std::max<int>(ids.size() + 1, 2));
    // Names go to column 0, one row below their list index because of the header. Column 1 starts
    // at 1 again for each listed meter, replacing what was typed before; Base_Options reads it
    // back after the dialog.
    for (int r = 0; r < ids.size(); ++r) {
        dialog->sga->SetCells(0, r + 1, ids[r]);
        dialog->sga->SetCells(1, r + 1, QStringLiteral("1"));
    }
}
