#include "app/mbus/UMBusStart.h"

#include "app/mbus/editor/UMeter_Bus.h"
#include "app/mbus/editor/UNewIDNode.h"
#include "app/shell/WindowRegistry.h"

void Create_MBus_Windows()
{
    Create_Registered_Window(FMeter_Bus, "FMeter_Bus");
    Create_Registered_Window(FNewIDNode, "FNewIDNode");
}

void Destroy_MBus_Windows()
{
    Destroy_Registered_Window(FNewIDNode);
    Destroy_Registered_Window(FMeter_Bus);
}
