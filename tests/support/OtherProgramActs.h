#pragma once

// What another program does to a window's file between the window's reading
// and its OK, for the tests of every window that writes a file it read:
// nothing; a valid edit of an element the window shows, of one it does not
// show, a row inserted at the top (the window's format names these three);
// a mistyped end tag; the file cut in the middle; the file removed. Each act
// says what the file is afterwards, so that a test knows the question the
// window must ask and what the file must hold after the answer.

#include "platform/ui/window/Dialogs.h"
#include "platform/ui/window/ModalSeams.h"
#include "tests/support/FileBytes.h"

#include <QtCore/QByteArray>
#include <QtCore/QFile>
#include <QtCore/QString>

#include <functional>
#include <vector>

namespace testsupport {

enum class FileAfterAct { Unchanged, Reads, Unreadable, Removed };

struct OtherProgramAct {
    const char* name;
    FileAfterAct after;
    // The file's bytes after the act, from those the window read (Reads and
    // Unreadable only).
    std::function<QByteArray(const QByteArray& read)> edit;
};

// The valid edits of one window's format.
struct FormatEdits {
    std::function<QByteArray(const QByteArray&)> shownElement;
    std::function<QByteArray(const QByteArray&)> unshownElement;
    std::function<QByteArray(const QByteArray&)> rowAtTop;
};

// The last end tag gets a letter the start tag does not have.
inline QByteArray MistypeLastEndTag(const QByteArray& read)
{
    QByteArray bytes = read;
    const qsizetype at = bytes.lastIndexOf("</");
    return at < 0 ? bytes.append("</") : bytes.insert(at + 2, 'X');
}

inline std::vector<OtherProgramAct> OtherProgramActs(const FormatEdits& edits)
{
    return {
        {"unchanged", FileAfterAct::Unchanged, {}},
        {"an element the window shows edited", FileAfterAct::Reads, edits.shownElement},
        {"an element the window does not show edited", FileAfterAct::Reads, edits.unshownElement},
        {"a row inserted at the top", FileAfterAct::Reads, edits.rowAtTop},
        {"a mistyped end tag", FileAfterAct::Unreadable, MistypeLastEndTag},
        {"cut in the middle", FileAfterAct::Unreadable, [](const QByteArray& read) { return read.left(read.size() / 2); }},
        {"removed", FileAfterAct::Removed, {}},
    };
}

// Plays the act on the file; what the file holds afterwards: its bytes, or
// nothing for a removed file (`exists` false).
struct FileAfter {
    bool exists = true;
    QByteArray bytes;
};

inline FileAfter PlayOtherProgramAct(const OtherProgramAct& act, const QString& path)
{
    const QByteArray read = ReadFileBytes(path);
    switch (act.after) {
    case FileAfterAct::Unchanged:
        return {true, read};
    case FileAfterAct::Removed:
        QFile::remove(path);
        return {false, {}};
    default:
        break;
    }
    const QByteArray bytes = act.edit(read);
    EXPECT_NE(bytes, read) << act.name << ": the act changes the file";
    WriteFileBytes(path, bytes);
    return {true, bytes};
}

// The question OK must ask after the act: none for an unchanged file, the
// window's question about an unreadable file, the question about another
// program's change for a file that still reads or was removed.
inline QString ExpectedQuestion(const OtherProgramAct& act, const QString& changed, const QString& unreadable)
{
    switch (act.after) {
    case FileAfterAct::Unchanged:
        return {};
    case FileAfterAct::Unreadable:
        return unreadable;
    default:
        return changed;
    }
}

// The file is what the act left: the same bytes, or still no file.
inline void ExpectFileKept(const FileAfter& after, const QString& path, const char* name)
{
    EXPECT_EQ(QFile::exists(path), after.exists) << name;
    if (after.exists)
        EXPECT_EQ(ReadFileBytes(path).toStdString(), after.bytes.toStdString()) << name;
}

// One window that writes a file it read, for PlayOtherProgramActs.
struct WriterUnderTest {
    QString path;
    QByteArray original; // what the file holds when the window reads it
    QString changedQuestion;
    QString unreadableQuestion;
    // Shows the window (it reads the file), runs `between`, presses OK and
    // closes a window that stays open without writing; true when OK closed it.
    std::function<bool(const std::function<void()>& between)> readThenOk;
};

// Plays every act between the window's reading and its OK, answering the
// question first No (the default), then Yes:
// - unchanged: nothing is asked, OK writes;
// - another program's edit or removal: the question about the change;
//   a file that no longer reads: the window's question about it; both are
//   confirmations with Yes and No, No the default;
// - No: nothing is written, the file stays byte for byte (or absent), the
//   window stays open; Yes: the window writes what it holds, the same bytes
//   it writes over an unchanged file.
// Gives what the window wrote over the unchanged file.
inline QByteArray PlayOtherProgramActs(platform::ModalSeams& seams, const WriterUnderTest& w, const FormatEdits& edits)
{
    QByteArray written;
    for (const TModalResult answer : {mrNo, mrYes}) {
        for (const OtherProgramAct& act : OtherProgramActs(edits)) {
            const std::string name = std::string(act.name) + (answer == mrNo ? ", answered No" : ", answered Yes");
            WriteFileBytes(w.path, w.original);
            const QString question = ExpectedQuestion(act, w.changedQuestion, w.unreadableQuestion);
            const size_t before = seams.Shown().size();
            FileAfter after;
            const bool closed = w.readThenOk([&] {
                after = PlayOtherProgramAct(act, w.path);
                if (!question.isEmpty())
                    seams.AnswerMessage(answer);
            });
            std::vector<platform::ShownModal> shown;
            for (size_t i = before; i < seams.Shown().size(); ++i)
                if (seams.Shown()[i].kind == platform::ModalKind::MessageBox)
                    shown.push_back(seams.Shown()[i]);
            EXPECT_EQ(seams.Pending(), 0) << name;
            if (question.isEmpty()) {
                EXPECT_TRUE(shown.empty()) << name << ": " << (shown.empty() ? "" : shown[0].text.toStdString());
                EXPECT_TRUE(closed) << name;
                if (written.isEmpty())
                    written = ReadFileBytes(w.path);
                EXPECT_EQ(ReadFileBytes(w.path).toStdString(), written.toStdString()) << name;
                continue;
            }
            EXPECT_EQ(shown.size(), 1u) << name;
            if (shown.empty())
                continue;
            EXPECT_EQ(shown[0].text.toStdString(), question.toStdString()) << name;
            EXPECT_EQ(shown[0].type, mtConfirmation) << name;
            EXPECT_EQ(shown[0].buttons, TMsgDlgButtons(mbYesNo)) << name;
            EXPECT_EQ(shown[0].defaultButton, mbNo) << name;
            if (answer == mrNo) {
                EXPECT_FALSE(closed) << name << ": the window stays open";
                ExpectFileKept(after, w.path, name.c_str());
            } else {
                EXPECT_TRUE(closed) << name;
                EXPECT_EQ(ReadFileBytes(w.path).toStdString(), written.toStdString()) << name;
            }
        }
    }
    return written;
}

} // namespace testsupport
