// The check for a newer version on the maker's version page.

#include "app/shell/dialogs/USoftOptions.h"

#include "app/shell/UComon.h"
#include "app/shell/mainwindow/UMarquellFirmWare.h"
#include "platform/core/text/SysUtils.h"
#include "platform/net/Http.h"

namespace {

const QString Default_Version_Page = QStringLiteral("https://www.example.com/version?nomesw=");

QString& VersionPage()
{
    static QString page = Default_Version_Page;
    return page;
}

bool& CheckRunning()
{
    static bool running = false;
    return running;
}

// Marks a check as running for as long as it lives.
class RunningCheck {
public:
    RunningCheck() { CheckRunning() = true; }
    ~RunningCheck() { CheckRunning() = false; }
    RunningCheck(const RunningCheck&) = delete;
    RunningCheck& operator=(const RunningCheck&) = delete;
};

// The reply's text; empty when the request failed.
QString AskVersionPage()
{
    platform::HttpRequestOptions options;
    options.headers.append(qMakePair(QByteArray("Accept"),
                                     QByteArray("text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8")));
    options.headers.append(qMakePair(QByteArray("User-Agent"), QByteArray("Mozilla/3.0 (compatible; Indy Library)")));
    // SW_Code is appended as it stands, so the page address must end right after the equals sign
    // of its last parameter.
    const platform::HttpResponse response = platform::HttpGet(VersionPage() + SW_Code, options);
    return response.ok ? QString::fromUtf8(response.body) : QString();
}

} // namespace

// Takes the text after the first blank, or the whole text, and joins characters 0, 2, 3 and 4, so
// 1.000 gives 1000. Character 1 is skipped unseen and anything after the fifth is ignored; the
// leading number must therefore have one digit.
int Conv_Version(const QString& Ver_str)
{
    const qsizetype blank = Ver_str.indexOf(QLatin1Char(' '));
    const QString number = Trim(blank < 0 ? Ver_str : Ver_str.mid(blank + 1));
    if (number.size() < 5)
        return -1;
    const QString digits = QString(number[0]) + number[2] + number[3] + number[4];
    int value = -1;
    return TryStrToInt(digits, value) ? value : -1;
}

bool Check_Version()
{
    if (CheckRunning())
        return false;
    // Created only after the test above; its destructor clears the flag on each return below.
    const RunningCheck running;
    const QString reply = AskVersionPage();
    const QString upper = UpperCase(Trim(reply));
    if (upper.isEmpty() || upper == QLatin1String("VER. 0.000"))
        return false;
    const int own = Conv_Version(Program_Version);
    const int offered = Conv_Version(Trim(reply));
    // An unreadable own version is -1, so without the tests any readable offer would look newer.
    // Against 1000, 1001 is newer and 1000 is not.
    return own != -1 && offered != -1 && offered > own;
}

bool Version_Check_Running()
{
    return CheckRunning();
}

QString Version_Link_Markup(const QString& text)
{
    // The two-argument arg fills both places in one pass, so a percent sequence in the address is
    // not taken for a place.
    return QStringLiteral("<a href=\"%1\">%2</a>").arg(Maker_Download_Page, text);
}

QString Version_Page_Address()
{
    return VersionPage();
}

void Set_Version_Page_Address(const QString& address)
{
    VersionPage() = address;
}
