// .docx documents as the Word server opens them, a title typed at the start
// and a table put at a bookmark or at the end (the edits of a save into the
// file's own package), saved and opened again.

#include "fuzz/FuzzSupport.h"

#include "platform/office/OleAutomation.h"

using namespace platform::office;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::EnsureApplication();
    const QString path = fuzz::PutFile(QStringLiteral("doc.docx"), fuzz::Bytes(data, size));
    const OleVariant word = CreateOleObject(QStringLiteral("word.application"));
    try {
        const OleVariant doc = word.Get("Documents").Call("Open", {path});
        word.Get("Selection").Call("TypeText", {"Title & <more>"});
        word.Get("Selection").Call("TypeParagraph");
        OleVariant range;
        if (doc.Get("Bookmarks").Call("Exists", {"Here"}).ToBoolean()) {
            range = doc.Call("Goto", {}, {{"what", -1}, {"name", "Here"}});
        } else {
            doc.Get("Paragraphs").Call("Add");
            word.Get("Selection").Call("Goto", {}, {{"what", 3}, {"which", -1}});
            const OleVariant end = word.Get("Selection").Get("End");
            range = doc.Call("Range", {}, {{"start", end}, {"end", end}});
        }
        const OleVariant table = doc.Get("Tables").Call("Add", {range}, {{"numRows", 2}, {"numColumns", 2}});
        table.Call("Cell", {}, {{"Row", 2}, {"Column", 2}}).Get("Range").Call("InsertAfter", {"x"});
        const QString again = fuzz::ScratchFolder() + QStringLiteral("/again.docx");
        doc.Call("SaveAs", {again});
        word.Get("Documents").Call("Open", {again});
    } catch (const EOleError&) {
    }
    word.Call("Quit");
    return 0;
}
