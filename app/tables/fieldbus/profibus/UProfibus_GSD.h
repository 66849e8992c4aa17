#pragma once

// The PROFIBUS GSD export: a modular DP slave description whose modules of
// at most 64 bytes carry the gateway's data sizes from "ParGen.xml" (the
// master's inputs are the gateway's outputs). Every other line is fixed.
// Sizes needing more modules than one byte numbers stop the export with a
// message, and nothing is written then.

#include <QString>
#include <QStringList>

// The sizes kept between reading and writing.
extern qint32 GSD_Size_In;
extern qint32 GSD_Size_Out;

// Asks for the file in the configuration folder and writes it (the registered
// command "Export_GSD_File"); false with the text to show when it failed.
bool Export_GSD_File(QString& error);
// Writes the file of the kept sizes; false with the reason.
bool Write_GSD_File(const QString& FileName, QString& error);
// The lines of the file, or false when the sizes need over 255 modules.
bool GSD_Lines(qint32 sizeIn, qint32 sizeOut, QStringList& lines);
// The name written for a chosen one: ".gsd" appended unless it ends the name.
QString GSD_File_Name(const QString& chosen);
