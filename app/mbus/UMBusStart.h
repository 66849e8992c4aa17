#pragma once

// The M-Bus windows of the program block, created after the fieldbus tables
// in the program's order and registered with the main window's registry: the
// network editor and its new identifier dialog, then the scan window's key
// and start-address dialogs, the scan window with its worker, and its
// start-register dialog.
void Create_MBus_Windows();
void Destroy_MBus_Windows();
