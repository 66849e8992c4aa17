/*
 * Makes six windows, enters each by name in the main window's registry and destroys them again.
 * The windows live in global pointers, which the registry entries and the field access of
 * FScanDecode both use. The shell must therefore exist before creation, and the registry is
 * cleared before destruction starts.
 */
#include "app/mbus/UMBusStart.h"

#include "app/mbus/editor/UMeter_Bus.h"
#include "app/mbus/editor/UNewIDNode.h"
#include "app/mbus/scan/UInsertKeyWireless.h"
#include "app/mbus/scan/UModbusStartAdd_SD.h"
#include "app/mbus/scan/UScanDecode.h"
#include "app/mbus/scan/UScanModbusStart.h"
#include "app/shell/WindowRegistry.h"

namespace {

// The scan windows take their texts when they are made; a change of
// language does not relabel them.
template <class Form>
void Create_Unrelabelled_Window(Form*& form, const char* name)
{
    form = platform::CreateForm<Form>();
    Register_Window(QLatin1String(name), {form, {}, {}, {}, {}});
}

// The entry takes the value of FScanDecode at once, so the form must be created before this is
// called.
WindowEntry ScanDecodeEntry()
{
    WindowEntry entry{FScanDecode, {}, {}, {}, {}};
    // The form is looked up at each call, not captured. An unknown field gives an invalid
    // QVariant.
    entry.readField = [](const QString& field) -> QVariant {
        if (field == QLatin1String("XML_Code_Dev"))
            return FScanDecode->XML_Code_Dev;
        if (field == QLatin1String("FileName_MBus"))
            return FScanDecode->FileName_MBus;
        if (field == QLatin1String("Form_Type"))
            return FScanDecode->Form_Type;
        return {};
    };
    // False means only that the field is unknown: a value that does not convert to a number is
    // stored as 0 and still returns true.
    entry.writeField = [](const QString& field, const QVariant& value) {
        if (field == QLatin1String("XML_Code_Dev"))
            FScanDecode->XML_Code_Dev = value.toInt();
        else if (field == QLatin1String("FileName_MBus"))
            FScanDecode->FileName_MBus = value.toString();
        else if (field == QLatin1String("Form_Type"))
            FScanDecode->Form_Type = value.toInt();
        else
            return false;
        return true;
    };
    return entry;
}

} // namespace

void Create_MBus_Windows()
{
    Create_Registered_Window(FMeter_Bus, "FMeter_Bus");
    Create_Registered_Window(FNewIDNode, "FNewIDNode");
    Create_Unrelabelled_Window(FInsertKeyWireless, "FInsertKeyWireless");
    Create_Unrelabelled_Window(FModbusStartAdd_SD, "FModbusStartAdd_SD");
    FScanDecode = platform::CreateForm<TFScanDecode>();
    Register_Window(QStringLiteral("FScanDecode"), ScanDecodeEntry());
    Create_Unrelabelled_Window(FScanModbusStart, "FScanModbusStart");
}

// Windows go in the reverse order of their creation.
void Destroy_MBus_Windows()
{
    Destroy_Registered_Window(FScanModbusStart);
    Destroy_Registered_Window(FScanDecode);
    Destroy_Registered_Window(FModbusStartAdd_SD);
    Destroy_Registered_Window(FInsertKeyWireless);
    Destroy_Registered_Window(FNewIDNode);
    Destroy_Registered_Window(FMeter_Bus);
}
