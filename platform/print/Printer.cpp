/*
 * Prints one document at a time by painting on a QPrinter, which targets the default printer or a
 * PDF file. BeginDoc builds the printer and painter and lends the painter to the canvas; callers
 * draw and call NewPage until EndDoc or Abort takes the surface away. The painter's existence
 * marks a document as open. A PDF is written to the temporary path of a FileReplacement, which
 * EndDoc commits and Abort drops.
 */
#include "platform/print/Printer.h"

#include "platform/core/files/FileReplacement.h"
#include "platform/ui/paint/Canvas.h"

#include <QtCore/QFile>
#include <QtGui/QPageLayout>
#include <QtGui/QPageSize>
#include <QtGui/QPainter>
#include <QtPrintSupport/QPrinter>
#include <QtPrintSupport/QPrinterInfo>

namespace {

// Set on the printer and used for the page size, so both agree: A4's 8.27 inches of width come to
// roughly 4960 pixels.
constexpr int Resolution = 600;

QString& outputFile()
{
    static QString path;
    return path;
}

} // namespace

// BeginDoc copies the path, so a change while a document is open applies to the next one.
void SetPrinterOutputFile(const QString& Path) { outputFile() = Path; }
QString PrinterOutputFile() { return outputFile(); }

struct TPrinter::Data {
    TPrinterOrientation orientation = poPortrait;
    QString title;
    std::unique_ptr<QPrinter> printer;
    std::unique_ptr<QPainter> painter;
    TCanvas canvas;
    QString file;
    // The output file is printed whole beside the user's file and put in
    // its place at the end, as every saver writes: a file the user
    // protected is refused first, and an aborted print leaves the old one.
    std::unique_ptr<platform::FileReplacement> replacement;
    bool aborted = false;
    int pages = 0;

    // Serves both the printer's setup and PageWidth and PageHeight, which therefore answer without
    // an open document.
    QPageLayout layout() const
    {
        return QPageLayout(QPageSize(QPageSize::A4),
                           orientation == poLandscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                           QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    }
    // The order matters: the canvas lets go of the painter, the painter finishes while its device
    // still exists, and the printer goes last. With nothing open this does nothing harmful, so the
    // destructor can call it unconditionally.
    void close()
    {
        canvas.SetPainter(nullptr);
        if (painter && painter->isActive())
            painter->end();
        painter.reset();
        printer.reset();
    }
};

TPrinter::TPrinter() : d(std::make_unique<Data>()) {}
TPrinter::~TPrinter() { d->close(); }

TPrinterOrientation TPrinter::Orientation() const { return d->orientation; }
void TPrinter::SetOrientation(TPrinterOrientation Value)
{
    // The layout reaches the printer once, in BeginDoc; a change now would make PageWidth disagree
    // with the open page.
    if (Printing())
        throw EPrinter(QStringLiteral("Printing in progress"));
    d->orientation = Value;
}
QString TPrinter::Title() const { return d->title; }
void TPrinter::SetTitle(const QString& Value) { d->title = Value; }

void TPrinter::BeginDoc()
{
    if (Printing())
        throw EPrinter(QStringLiteral("Printing in progress"));
    // Printer and painter stay local until begin() succeeds, so a throw before that leaves
    // Printing() false.
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    d->file = outputFile();
    // Drops a replacement left from a BeginDoc whose painter did not start.
    d->replacement.reset();
    if (!d->file.isEmpty()) {
        auto replacement = std::make_unique<platform::FileReplacement>(d->file);
        QString reason;
        if (!replacement->Begin(reason))
            throw EPrinter(QStringLiteral("Cannot create file \"%1\": %2").arg(d->file, reason));
        // Named explicitly, since the temporary path need not end in .pdf, the suffix Qt would
        // judge by.
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(replacement->TempPath());
        d->replacement = std::move(replacement);
    } else {
        const QPrinterInfo info = QPrinterInfo::defaultPrinter();
        if (info.isNull())
            throw EPrinter(QStringLiteral("There is no default printer currently selected"));
        printer->setPrinterName(info.printerName());
    }
    // Resolution, layout and name are set before the painter begins, which starts the print job.
    printer->setResolution(Resolution);
    printer->setFullPage(true);
    printer->setPageLayout(d->layout());
    printer->setDocName(d->title);
    auto painter = std::make_unique<QPainter>();
    if (!painter->begin(printer.get()))
        throw EPrinter(QStringLiteral("Printer selected is not valid"));
    d->printer = std::move(printer);
    d->painter = std::move(painter);
    d->canvas.SetPainter(d->painter.get());
    // In MM_TEXT one unit is one device pixel, the measure PageWidth and PageHeight use.
    d->canvas.SetMapMode(MM_TEXT);
    d->aborted = false;
    // Beginning the painter opens the first page; two NewPage calls then make 3. The count
    // outlives the document.
    d->pages = 1;
}

void TPrinter::NewPage()
{
    if (!Printing())
        throw EPrinter(QStringLiteral("Printer is not currently printing"));
    d->printer->newPage();
    ++d->pages;
}

void TPrinter::EndDoc()
{
    if (!Printing())
        throw EPrinter(QStringLiteral("Printer is not currently printing"));
    // Closing first completes the PDF and releases it before Commit puts it in place.
    d->close();
    // Moved out of d, so the replacement is gone after this call even if Commit fails and throws.
    if (const auto replacement = std::move(d->replacement)) {
        QString reason;
        if (!replacement->Commit(reason))
            throw EPrinter(QStringLiteral("Cannot create file \"%1\": %2").arg(d->file, reason));
    }
}

void TPrinter::Abort()
{
    // Unlike NewPage and EndDoc, a call without an open document is ignored, and Aborted() keeps
    // its value.
    if (!Printing())
        return;
    // The job is cancelled while the painter is still active; close() would otherwise finish it
    // normally.
    d->printer->abort();
    d->close();
    d->replacement.reset();
    d->aborted = true;
}

bool TPrinter::Printing() const { return d->painter != nullptr; }
bool TPrinter::Aborted() const { return d->aborted; }
int TPrinter::PageNumber() const { return d->pages; }

int TPrinter::PageWidth() const { return d->layout().fullRectPixels(Resolution).width(); }
int TPrinter::PageHeight() const { return d->layout().fullRectPixels(Resolution).height(); }
int TPrinter::LogPixelsX() const { return Resolution; }
int TPrinter::LogPixelsY() const { return Resolution; }
TCanvas* TPrinter::Canvas() const { return &d->canvas; }

int TPrinter::LandscapeAngle() const
{
    if (!outputFile().isEmpty())
        return 90;
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        return 90;
    // The description CUPS keeps of the printer; a description is a few
    // hundred kilobytes at most, so more is not read.
    QFile ppd(QStringLiteral("/etc/cups/ppd/") + info.printerName() + QStringLiteral(".ppd"));
    if (!ppd.open(QIODevice::ReadOnly))
        return 90;
    // 4 << 20 is 4 MiB.
    return PpdLandscapeAngle(ppd.read(4 << 20));
}

int PpdLandscapeAngle(const QByteArray& Ppd)
{
    static const QByteArray key = QByteArrayLiteral("*LandscapeOrientation:");
    for (const QByteArray& line : Ppd.split('\n')) {
        const QByteArray entry = line.trimmed();
        // The first matching entry decides. "*LandscapeOrientation: Minus90" gives 270 even with a
        // carriage return at its end, as the line was trimmed; Plus90 or Any gives 90.
        if (entry.startsWith(key))
            return entry.mid(key.size()).trimmed() == "Minus90" ? 270 : 90;
    }
    return 90;
}

TPrinter& Printer()
{
    // Built on first use; a document still open at exit is closed by the destructor without a
    // commit.
    static TPrinter printer;
    return printer;
}
