#include "app/shell/WebPage.h"

#include "platform/ui/window/ModalSeams.h"

#include <QDesktopServices>
#include <QObject>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// Stands in for the user's browser.
class BrowserStandIn : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened.append(url); }
};

// The maker's page opens in the browser without a word; with no browser to
// take it (the offscreen desktop has none), an error box names the address.
TEST(WebPage, OpensInTheBrowserOrSaysThatItCouldNot)
{
    const QString page = QStringLiteral("https://www.example.com/product?frompg=SVX91");
    for (const bool browser : {true, false}) {
        SCOPED_TRACE(browser ? "a browser" : "no browser");
        BrowserStandIn standIn;
        if (browser)
            QDesktopServices::setUrlHandler(QStringLiteral("https"), &standIn, "open");
        platform::ModalSeams seams;
        if (!browser)
            seams.AnswerMessage(mrOk);
        Open_Web_Page(page);
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        EXPECT_EQ(standIn.opened, browser ? QList<QUrl>{QUrl(page)} : QList<QUrl>{});
        ASSERT_EQ(seams.Messages().size(), browser ? 0 : 1);
        if (!browser) {
            EXPECT_TRUE(seams.Messages().first().contains(page));
            EXPECT_EQ(seams.Shown().front().type, mtError);
        }
    }
}

} // namespace

#include "WebPageTest.moc"
