#pragma once

// Converts a file with LibreOffice headless (an independent reader of
// workbooks and documents; scripts/setup.sh installs its Calc and Writer).
// A missing soffice, or a conversion that makes no file, fails the test and
// says why: the checks that rely on LibreOffice never pass without it.

#include "tests/support/TempExeFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <gtest/gtest.h>

namespace testsupport {

// A profile of its own, apart from the user's, that computes every formula
// of a file it loads instead of taking the results the file holds: what a
// formula gives is what LibreOffice computes from the cells.
inline QString LibreOfficeProfile()
{
    const QString profile = TestFolder() + QStringLiteral("/libreoffice-profile");
    QDir().mkpath(profile + QStringLiteral("/user"));
    QFile settings(profile + QStringLiteral("/user/registrymodifications.xcu"));
    if (!settings.exists() && settings.open(QIODevice::WriteOnly)) {
        settings.write(R"(<?xml version="1.0" encoding="UTF-8"?>
<oor:items xmlns:oor="http://openoffice.org/2001/registry" xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
<item oor:path="/org.openoffice.Office.Calc/Formula/Load"><prop oor:name="OOXMLRecalcMode" oor:op="fuse"><value>0</value></prop></item>
<item oor:path="/org.openoffice.Office.Calc/Formula/Load"><prop oor:name="ODFRecalcMode" oor:op="fuse"><value>0</value></prop></item>
</oor:items>
)");
    }
    return QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile).toString();
}

// Converts each of Paths into Format (a soffice --convert-to argument, "csv"
// or "xlsx:Calc MS Excel 2007 XML") with one start of LibreOffice, into a
// folder of its own, and gives the paths of the converted files; a file
// LibreOffice did not make fails the test and is left out.
inline QStringList ConvertWithLibreOffice(const QStringList& Paths, const QString& Format)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty()) {
        ADD_FAILURE() << "soffice is not installed (scripts/setup.sh installs LibreOffice): cannot read "
                      << Paths.join(u' ').toStdString();
        return {};
    }
    const QString out = TestFolder() + QStringLiteral("/converted");
    QStringList converted;
    for (const QString& path : Paths) {
        converted << out + u'/' + QFileInfo(path).completeBaseName() + u'.' + Format.section(u':', 0, 0);
        QFile::remove(converted.back());
    }
    QProcess lo;
    lo.start(soffice, QStringList{LibreOfficeProfile(), QStringLiteral("--headless"), QStringLiteral("--norestore"),
                                  QStringLiteral("--convert-to"), Format, QStringLiteral("--outdir"), out} +
                          Paths);
    if (!lo.waitForFinished(600000)) {
        ADD_FAILURE() << "soffice did not finish converting " << Paths.join(u' ').toStdString();
        lo.kill();
        lo.waitForFinished();
        return {};
    }
    QStringList made;
    for (const QString& file : converted) {
        if (QFile::exists(file))
            made << file;
        else
            ADD_FAILURE() << "soffice made no " << file.toStdString() << " (is the LibreOffice part for this file installed?): "
                          << lo.readAllStandardError().toStdString() << lo.readAllStandardOutput().toStdString();
    }
    return made;
}

// One file converted; empty, with the test failed, when LibreOffice made none.
inline QString ConvertWithLibreOffice(const QString& Path, const QString& Format)
{
    const QStringList made = ConvertWithLibreOffice(QStringList{Path}, Format);
    return made.isEmpty() ? QString() : made.front();
}

} // namespace testsupport
