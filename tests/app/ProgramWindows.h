#pragma once

// The windows of every part above the shell, created and destroyed in the
// program block's order, for tests that go over all of the program's windows.

#include "app/communication/UCommunicationStart.h"
#include "app/mbus/UMBusStart.h"
#include "app/shell/WindowRegistry.h"
#include "app/tables/fieldbus/UFieldbusTablesStart.h"
#include "app/tables/network/UNetworkTablesStart.h"

namespace testsupport {

inline void CreateWindowsAboveShell()
{
    Create_Communication_Windows();
    Create_Network_Table_Windows();
    Create_Fieldbus_Table_Windows();
    Create_MBus_Windows();
}

// Empties the registry first, so that nothing reaches a window being destroyed.
inline void DestroyWindowsAboveShell()
{
    Clear_Window_Registry();
    Destroy_MBus_Windows();
    Destroy_Fieldbus_Table_Windows();
    Destroy_Network_Table_Windows();
    Destroy_Communication_Windows();
}

} // namespace testsupport
