#pragma once

// The PROFINET GSDML export: a device description with one access point and
// one fixed module whose input and output lengths follow the gateway's data
// sizes in "ParGen.xml" (the module's input is the gateway's output). The
// text is built line by line and saved UTF-8 with a byte-order mark and CR LF
// line ends; the station name is escaped, so the file is well-formed XML for
// any name.

#include <QString>
#include <QStringList>

// The values kept between reading and writing.
extern qint32 GSDML_Size_In;
extern qint32 GSDML_Size_Out;
extern QString GSDML_Station_Name;

// Asks for the folder (a save dialog in the configuration folder) and writes
// the file of that composed name there (the registered command
// "Export_GSDML_File"); false with the text to show when it failed.
bool Export_GSDML_File(const QString& Name_File_XML, QString& error);
// Reads the sizes and the station name; false when "ParGen.xml" is not XML.
bool Read_PROFINET_Sizes(QString& error);
// Reads the values and writes the file; false with the reason.
bool Write_GSDML_File(const QString& FileName, QString& error);
// The 167 lines of the kept values.
QStringList GSDML_Lines();
