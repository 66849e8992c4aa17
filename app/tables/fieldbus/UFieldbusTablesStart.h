#pragma once

// The fieldbus table editors of the program block: created after the network
// tables, in the program's order, and registered with the main window's
// registry together with the description files they feed.
void Create_Fieldbus_Table_Windows();
void Destroy_Fieldbus_Table_Windows();
