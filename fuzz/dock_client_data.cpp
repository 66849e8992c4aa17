// Dragged data that names a dock client, dropped on a page control that takes
// docks. A leading '#' stands for this process, so that the lookup of the
// client number is reached too.

#include "fuzz/FuzzSupport.h"

#include "grid/foundation/pagecontrol/ExPageControl.h"
#include "platform/ui/window/Form.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QMimeData>
#include <QtGui/QDropEvent>
#include <QtWidgets/QApplication>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::EnsureApplication();
    QByteArray bytes = fuzz::Bytes(data, size);
    if (bytes.startsWith('#'))
        bytes.replace(0, 1, QByteArray::number(QCoreApplication::applicationPid()));
    if (const auto tag = platform::ParseDockClientData(bytes)) {
        if (!bytes.contains(':'))
            std::abort(); // a tag needs both numbers
    }

    static TForm* client = [] {
        auto* form = new TForm;
        form->SetDragKind(dkDock);
        return form;
    }();
    TExPageControl control;
    control.resize(200, 100);
    control.SetDockSite(true);
    QMimeData mime;
    mime.setData(platform::DockClientMimeType(), bytes);
    QDragEnterEvent enter(QPoint(10, 10), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&control, &enter);
    QDropEvent drop(QPoint(12, 12), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&control, &drop);
    // Whatever docked floats again when the control goes; the window stays.
    if (platform::HostDockSite(client) == &control)
        client->setProperty("docked", true);
    return 0;
}
