// The reader of BACnet EDE files: the input is the file, read in any encoding
// (byte-order marks for UTF-8 and UTF-16, otherwise code page 1252), its data
// lines found and split into objects.

#include "fuzz/FuzzSupport.h"

#include "app/tables/network/bacnet/UImportEDEFileRead.h"
#include "platform/core/text/SysUtils.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::EnsureApplication();
    const QString path = fuzz::PutFile(QStringLiteral("device.csv"), fuzz::Bytes(data, size));
    const TEDE_Read_Result result = Read_EDE_File(path);
    if (result.status != TEDE_Read_Status::Read && !(result.vars.isEmpty() && result.faults.isEmpty()))
        std::abort(); // a file that gives nothing gives no objects either
    for (const TBACnet_Var& v : result.vars) {
        // Only objects the client table can name are taken, with usable numbers.
        if (Get_ObjType_EDE(v.object_type).isEmpty() || v.object_instance < 0 || !v.import || !v.read
            || v.write != v.commandable)
            std::abort();
    }
    // Field texts separated by tabs, written as a spreadsheet writes them (a
    // field holding ";", a quote or a line break, or with blanks around it,
    // in quotes, its quotes doubled), read back over its lines as one record
    // of those texts, trimmed.
    QString text = QString::fromUtf8(fuzz::Bytes(data, size));
    text.remove(u'\r');
    const QStringList texts = text.split(u'\t');
    if (texts.size() >= 15) {
        QString line;
        for (int i = 0; i < 15; ++i) {
            QString f = texts[i];
            const bool quoted = f.contains(u';') || f.contains(u'"') || f.contains(u'\n') || f != Trim(f);
            line += (quoted ? u'"' + f.replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"' : f) + u';';
        }
        const QList<TEDE_Record> records = EDE_Records(line.split(u'\n'));
        if (records.size() != 1 || records[0].text != line || records[0].line != 1)
            std::abort();
        const TBACnet_Var v = Split_EDE_Line(records[0].text);
        const QString read[] = {v.keyname, v.object_name, v.description, v.present_value_default, v.min_present_value,
                                v.max_present_value, v.hi_limit, v.low_limit, v.stete_text_reference, v.unit_code};
        const int fields[] = {0, 2, 5, 6, 7, 8, 11, 12, 13, 14};
        for (int i = 0; i < 10; ++i)
            if (read[i] != Trim(texts[fields[i]]))
                std::abort();
        if (v.commandable != (UpperCase(Trim(texts[9])) == QStringLiteral("Y")))
            std::abort();
    }
    int previous = 0;
    for (const TEDE_Line_Fault& fault : result.faults) {
        if (fault.line <= previous)
            std::abort(); // faults are named in file order, each line once
        previous = fault.line;
    }
    return 0;
}
