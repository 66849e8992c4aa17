/*
 * Keeps a file's path and stamp from Read; Changed stamps the same path afresh and compares, so
 * Read has to come first.
 */
#include "app/shell/config/UWrittenBack.h"

#include "app/shell/ULanguage.h"
#include "platform/ui/window/Dialogs.h"

void TWrittenBack::Read(const QString& path)
{
    path_ = path;
    stamp_ = platform::StampOf(path);
}

bool TWrittenBack::Changed() const
{
    return !(platform::StampOf(path_) == stamp_);
}

bool TWrittenBack::Replace_Agreed(int question, const QString& path)
{
    return MessageDlg(Lang_Format(question, {path}), mtConfirmation, mbYesNo, 0, mbNo) == mrYes;
}
