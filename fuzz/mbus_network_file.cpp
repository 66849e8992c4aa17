// The M-Bus network file: what loads (all of it, or the part before a
// required attribute stopped the load) must save and load again as the same
// nodes, variables and field values.

#include "fuzz/FuzzSupport.h"

#include "app/mbus/network/UMeter_BusFile.h"

#include <cstdlib>
#include <tuple>

namespace {

// A tuple of references, so two nodes compare field by field without copying; it must not outlive
// n. A field missing from this list is never compared, so a new saved field has to be added here.
// Var_List is left to same().
auto nodeFields(const TNodo& n)
{
    return std::tie(n.Enable, n.Description, n.Node_Pri, n.Node_Sec, n.Send_SNK, n.Reset_App, n.Enable_NS,
                    n.Node_State, n.Enable_IN, n.Ident_Num, n.BCDtoINT_IN, n.Swap_Ident, n.Node_ID_Type,
                    n.Var_List_Type, n.Cut_After, n.Enable_MS, n.Manufacturer_Spec, n.MSD_Length, n.MSD_Offset,
                    n.MBus_Type, n.wMBus_ManID, n.wMBus_Add, n.wMBus_Ver, n.wMBus_DevType, n.wMBus_En_Key,
                    n.wMBus_Key, n.Enable_RSSI, n.RSSI, n.Enable_AN, n.Access_Number);
}

auto variableFields(const TVariabile& v)
{
    return std::tie(v.Enable, v.Description, v.Type_Of_Data, v.Function_Field, v.Dimension, v.Unita,
                    v.PositionData, v.Storage_Number, v.Tariff, v.VIFE, v.BCDtoINT, v.Length, v.VIF_ASCII,
                    v.Conv_Float, v.Force_Int32, v.TP_Mod_Regs, v.TP_Mod_Year, v.Position, v.Post_Operation);
}

// Order counts: entries are compared index by index, and through the pointers, as two loads never
// share objects. The sizes are checked first, which keeps b[i] and the inner b[i]->Var_List[j] in
// range.
bool same(const TNodo_List& a, const TNodo_List& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (nodeFields(*a[i]) != nodeFields(*b[i]) || a[i]->Var_List.size() != b[i]->Var_List.size())
            return false;
        for (size_t j = 0; j < a[i]->Var_List.size(); ++j) {
            if (variableFields(*a[i]->Var_List[j]) != variableFields(*b[i]->Var_List[j]))
                return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::EnsureApplication();
    const QString path = fuzz::PutFile(QStringLiteral("M_Bus.xml"), fuzz::Bytes(data, size));
    // Holds whatever the load put in before it ended; its result is ignored, and even an empty
    // list has to pass the save and the second load.
    TNodo_List first;
    QString error;
    (void)Load_MBus_Network(path, first, error);
    // A name of its own, so the second load reads what was saved and not the input.
    const QString saved = fuzz::ScratchFolder() + QStringLiteral("/M_Bus_saved.xml");
    if (!Save_MBus_Network(saved, first))
        std::abort();
    TNodo_List again;
    // Unlike the first load, this one must succeed; same() runs only if it did.
    if (!Load_MBus_Network(saved, again, error) || !same(first, again))
        std::abort(); // what loaded must come back as it was
    return 0;
}
