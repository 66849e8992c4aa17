#pragma once

#include <QString>

// The main window's share of the shared state: the folders beside the
// executable, the project file paths and the settings file "Marquell.xml".

// Sets Path_Exe to the executable's folder and Path_Master, Path_Projects and
// Path_Language to its MASTER, PROJECTS and LANGUAGE folders, creating each
// that is missing. False when a folder is still missing afterwards.
bool Init_Folders();

// Assigns the 30 project file paths from Path_Project (each Path_Project, a
// separator and the file name).
void Set_Files();

// The configurations: the folders of Path_Projects in the order the file
// system lists them, a link to a folder among them (the user keeps the
// configuration elsewhere), leaving out hidden folders (a name beginning
// with ".") and links that lead to no folder. What New creates, Open lists
// and the start reopens is always one of these.
QStringList List_Configurations();

// The configuration folder named exactly `name` (letter case included, as the
// file system tells names apart); empty when `name` is no configuration.
QString Find_Project_Folder(const QString& name);

// True when a folder of Path_Projects of any kind (a link to a folder, a
// hidden one) bears `name` in any letter case, so that a new configuration of
// that name would be confused with it.
bool Project_Name_Taken(const QString& name);

// Reads the settings file into Name_Project, Last_IP_Address, Language_Name
// and the four option flags, and takes its stamp. A missing value takes its
// default; a missing or unreadable file gives all defaults (and no open
// configuration). False, with the reason in `fault`, for a file that exists
// and cannot be read: it is kept until the user agrees to replace it.
bool Load_Setting(QString* fault = nullptr);
// Names the unreadable settings file to the user, with the reason.
void Tell_Setting_Unreadable(const QString& fault);

// Writes the settings file whole from the globals. False, with the reason in
// `error`, when it cannot be written, or when the file read at the start
// did not read or was changed by another program since and the user has not
// agreed to replace it; an old file is then left as it was.
bool Save_Setting(QString* error = nullptr);
// Save_Setting after the user agreed to replace a settings file that did not
// read or that another program changed since the start (both questions
// default to No, which writes nothing); an error box when the file cannot be
// written. True when the settings were written.
bool Save_Setting_Or_Tell();
