#pragma once

// The OPC UA client windows under the modal seams, in the test's executable
// folder, with the browse library's stand-in put beside it on demand.

#include "app/shell/UComon.h"
#include "app/shell/ULanguage.h"
#include "app/tables/network/opcua/UOPC_UA_Add_Server.h"
#include "app/tables/network/opcua/UOPC_UA_Client_Access.h"
#include "app/tables/network/opcua/UOPC_UA_Scan_Server.h"
#include "platform/core/files/ExeFolder.h"
#include "platform/ui/window/ModalSeams.h"
#include "platform/ui/window/Timer.h"
#include "tests/support/EventWait.h"
#include "tests/support/TempExeFolder.h"
#include "tests/support/MouseClicks.h"

#include <QDir>
#include <QFile>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace opcuatest {

using testsupport::Click;
using testsupport::DoubleClick;

// One variable line of the stand-in's script.
inline QString ScriptVariable(int ns, int type, quint32 numeric, const QString& texts, int dataType, int access,
                              const QString& guid = QStringLiteral("0\t0\t0\t0000000000000000"))
{
    return QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6\t%7\n")
        .arg(ns)
        .arg(type)
        .arg(numeric)
        .arg(guid)
        .arg(dataType)
        .arg(access)
        .arg(texts);
}

class OpcUaWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        Load_Default_Texts();
        Path_Project = testsupport::TestFolder() + QStringLiteral("/PROJECTS/Plant");
        QDir().mkpath(Path_Project);
        File_OPC_UA_Client = Path_Project + QStringLiteral("/OPC_UA_Client.xml");
        seams = std::make_unique<platform::ModalSeams>();
        FOPC_UA_Add_Server = platform::CreateForm<TFOPC_UA_Add_Server>();
        FOPC_UA_Client_Access = platform::CreateForm<TFOPC_UA_Client_Access>();
        FOPC_UA_Scan_Server = platform::CreateForm<TFOPC_UA_Scan_Server>();
    }
    void TearDown() override
    {
        delete FOPC_UA_Scan_Server;
        delete FOPC_UA_Client_Access;
        delete FOPC_UA_Add_Server;
    }

    // Puts a build of the stand-in beside the executable with this script.
    static void InstallLibrary(const char* build, const QString& script)
    {
        const QString target = platform::ExeFolder() + QStringLiteral("/libOPC_UA_Search.so");
        QFile::remove(target);
        ASSERT_TRUE(QFile::copy(QString::fromLocal8Bit(build), target));
        QFile file(platform::ExeFolder() + QStringLiteral("/OPC_UA_Search.script"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(script.toUtf8());
    }
    // What the stand-in was asked, line by line.
    static QStringList LibraryLog()
    {
        QFile file(platform::ExeFolder() + QStringLiteral("/OPC_UA_Search.log"));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    static void WriteFile(const QString& xml)
    {
        QFile file(File_OPC_UA_Client);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(xml.toUtf8());
    }
    static QString ReadFile()
    {
        QFile file(File_OPC_UA_Client);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // Shows the editor; `work` runs while it is open, then Cancel.
    TModalResult Open(const std::function<void()>& work, int boxesAtShow = 0)
    {
        TFOPC_UA_Client_Access& editor = *FOPC_UA_Client_Access;
        seams->HandleModal(editor, [&] {
            editor.activateWindow();
            QApplication::processEvents();
            work();
            if (editor.IsModalShowing())
                editor.SetModalResult(mrCancel);
        });
        for (int i = 0; i < boxesAtShow; ++i)
            seams->AnswerMessage(mrOk);
        return editor.ShowModal();
    }

    // The next browse window: waits for the browse, then ticks as `work`
    // says and closes with `result`.
    void ExpectBrowse(TModalResult result, const std::function<void(TFOPC_UA_Scan_Server&)>& work = {})
    {
        seams->HandleModal(*FOPC_UA_Scan_Server, [result, work] {
            TFOPC_UA_Scan_Server& scan = *FOPC_UA_Scan_Server;
            EXPECT_TRUE(testsupport::WaitFor([&] { return !scan.Timer_Scan->Enabled(); }));
            if (work)
                work(scan);
            scan.SetModalResult(result);
        });
    }


    std::unique_ptr<platform::ModalSeams> seams;
};

} // namespace opcuatest
