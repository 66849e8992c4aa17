// What the fuzz targets of the tables the EDS reads share: the input, as the
// project's table file, exported to an EDS; an EDS that was written must
// name every section once, since the tools that read it refuse a repeated
// section.
#pragma once

#include "fuzz/FuzzProject.h"

#include "app/tables/fieldbus/canopen/UEds.h"

#include <QFile>
#include <QSet>

#include <cstdlib>

namespace fuzz {

inline void ExportEdsOnce()
{
    const QString target = ScratchFolder() + QStringLiteral("/fuzz.eds");
    QFile::remove(target);
    QString error;
    if (!Write_EDS_File(target, error)) {
        if (error.isEmpty() || QFile::exists(target))
            std::abort(); // a refusal gives its reason and writes nothing
        return;
    }
    QFile file(target);
    if (!file.open(QIODevice::ReadOnly))
        std::abort();
    QSet<QByteArray> sections;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (!line.startsWith('['))
            continue;
        if (sections.contains(line))
            std::abort();
        sections.insert(line);
    }
}

} // namespace fuzz
