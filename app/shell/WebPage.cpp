/*
 * Hands the address to the platform's opener and shows an error box only when that call reports
 * failure.
 */
#include "app/shell/WebPage.h"

#include "platform/process/WebAddress.h"
#include "platform/ui/window/Dialogs.h"

void Open_Web_Page(const QString& address)
{
    if (platform::OpenWebAddress(address))
        return;
    MessageDlg(QStringLiteral("The web page %1 could not be opened: no web browser was found to show it.").arg(address),
               mtError, mbOK, 0);
}
