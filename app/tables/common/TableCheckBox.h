#pragma once

// The one rule of every check box of the tables (Enable and trigger columns):
// ticked for "Y" with blanks around it, in either letter case. Every reading
// of a table file and of a grid gives a check-box cell as "Y" or "N" by it,
// so the box shown, the editor's check, the image and the exports agree, and
// OK writes "Y" or "N" (an unticked box loaded as "n", "" or "x" too).

#include <QString>

bool Check_Box_Ticked(const QString& text);
QString Check_Box_Text(bool ticked);
