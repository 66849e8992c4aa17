#pragma once

// The M-Bus windows of the program block: the network editor and its new
// identifier dialog, created after the fieldbus tables in the program's
// order and registered with the main window's registry.
void Create_MBus_Windows();
void Destroy_MBus_Windows();
