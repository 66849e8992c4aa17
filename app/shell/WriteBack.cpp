/*
 * Asks before a file is overwritten: the file's state picks the question, and a Yes is recorded on
 * the file object before the caller gets true.
 */
#include "app/shell/WriteBack.h"

#include "app/shell/ULanguage.h"
#include "platform/core/files/FileReadBack.h"
#include "platform/ui/window/Dialogs.h"

namespace {

constexpr int Text_Changed_Since_Read = 1047;

} // namespace

bool Write_Over_Agreed(const QString& question)
{
    return MessageDlg(question, mtConfirmation, mbYesNo, 0, mbNo) == mrYes;
}

bool Write_Back_Agreed(platform::FileReadBack& file, const std::function<bool(const QString& path)>& readsNow,
                       const QString& unreadableQuestion)
{
    using State = platform::FileReadBack::State;
    const State state = file.Since(readsNow);
    if (state == State::Unchanged)
        return true;
    const QString question =
        state == State::Changed ? Lang_Format(Text_Changed_Since_Read, {file.Path()}) : unreadableQuestion;
    if (!Write_Over_Agreed(question))
        return false;
    // Skipped on No, so a refusal does not accept the file's new state.
    file.Accept();
    return true;
}
