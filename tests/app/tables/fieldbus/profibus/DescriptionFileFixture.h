#pragma once

// A project folder of the test's own for the description file exports: the
// default texts, the configuration's "ParGen.xml" as the test writes it, and
// the modal seams that answer the save dialogs and boxes.

#include "app/shell/UComon.h"
#include "app/shell/ULanguage.h"
#include "platform/ui/window/ModalSeams.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempExeFolder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <memory>

class DescriptionFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Load_Default_Texts();
        Path_Project = testsupport::TestFolder() + "/PROJECTS/Plant";
        QDir().mkpath(Path_Project);
        File_ParGen = Path_Project + "/ParGen.xml";
        seams = std::make_unique<platform::ModalSeams>();
    }

    // "ParGen.xml" with these elements under its root "Par_Gen".
    static void WriteParGen(const QString& elements)
    {
        testsupport::WriteFileBytes(File_ParGen, ("<Par_Gen>" + elements + "</Par_Gen>").toUtf8());
    }
    static QString Sizes(int in, int out)
    {
        return QStringLiteral("<PROFINET_NB_IN>%1</PROFINET_NB_IN><PROFINET_NB_OUT>%2</PROFINET_NB_OUT>").arg(in).arg(out);
    }

    std::unique_ptr<platform::ModalSeams> seams;
};
