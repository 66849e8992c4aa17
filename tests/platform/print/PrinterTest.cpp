/*
 * Prints small jobs to a PDF file and checks page geometry, job state and the fate of the target
 * file, then checks how a landscape angle is read from PPD text. The tests that print share the
 * printer behind Printer(), so each sets its output through PdfOutput, which puts the settings
 * back at the end. A job runs from BeginDoc to EndDoc or Abort, and its result is judged by the
 * pdfinfo program or by the file's bytes.
 */
#include "platform/print/Printer.h"
#include "platform/ui/paint/Canvas.h"
#include "tests/support/TempExeFolder.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>

#include <gtest/gtest.h>

namespace {

// The destructor also runs when a failed ASSERT leaves the test early, so neither the output path
// nor landscape carries over to the next test.
struct PdfOutput {
    QString Path = testsupport::TestFolder() + QStringLiteral("/out.pdf");
    PdfOutput() { SetPrinterOutputFile(Path); }
    ~PdfOutput()
    {
        SetPrinterOutputFile(QString());
        Printer().SetOrientation(poPortrait);
    }
};

QString PdfInfo(const QString& Path)
{
    // If pdfinfo cannot be started the result is an empty string, and the caller's pattern checks
    // then fail.
    QProcess process;
    process.start(QStringLiteral("pdfinfo"), {Path});
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

TEST(Printer, WritesPagesOfA4AtSixHundredDots)
{
    PdfOutput out;
    TPrinter& printer = Printer();
    EXPECT_EQ(printer.LogPixelsX(), 600);
    // A4 is 595 x 842 points.
    EXPECT_NEAR(printer.PageWidth(), 4958, 1);
    // 842 / 72 * 600 = 7016.7 dots, and the width is 595 / 72 * 600 = 4958.3; the tolerance of 1
    // accepts either rounding.
    EXPECT_NEAR(printer.PageHeight(), 7016, 1);
    printer.SetTitle(QStringLiteral("Job"));
    printer.BeginDoc();
    EXPECT_TRUE(printer.Printing());
    EXPECT_THROW(printer.BeginDoc(), EPrinter);
    TCanvas* canvas = printer.Canvas();
    EXPECT_EQ(canvas->LogPixelsX(), 600);
    canvas->SetMapMode(MM_LOMETRIC);
    // The clip box is the whole page in 0.1 mm.
    const TRect page = canvas->ClipRect();
    EXPECT_NEAR(page.Right, 2100, 1);
    // Bottom is negative because y grows upwards in MM_LOMETRIC; 842 points are about 297 mm,
    // hence -2970.
    EXPECT_NEAR(page.Bottom, -2970, 1);
    canvas->TextOut(100, -100, QStringLiteral("first"));
    printer.NewPage();
    // The canvas pointer taken before NewPage is used again for the second page.
    canvas->TextOut(100, -100, QStringLiteral("second"));
    EXPECT_EQ(printer.PageNumber(), 2);
    printer.EndDoc();
    EXPECT_FALSE(printer.Printing());
    const QString info = PdfInfo(out.Path);
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\b")))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+595")))) << info.toStdString();
}

TEST(Printer, LandscapeSwapsThePageAndAbortLeavesNoFile)
{
    PdfOutput out;
    TPrinter& printer = Printer();
    printer.SetOrientation(poLandscape);
    EXPECT_NEAR(printer.PageWidth(), 7016, 1);
    printer.BeginDoc();
    EXPECT_THROW(printer.SetOrientation(poPortrait), EPrinter);
    printer.Abort();
    EXPECT_TRUE(printer.Aborted());
    EXPECT_FALSE(printer.Printing());
    EXPECT_FALSE(QFileInfo::exists(out.Path));
    EXPECT_THROW(printer.NewPage(), EPrinter);
}

// A file the user protected (no write bit) is not printed over, also by
// the super-user, and the refusal says why (before: "Printer selected is
// not valid" for a folder, and a 0444 file was overwritten as the
// super-user); an aborted print leaves an existing file as it was.
TEST(Printer, ProtectedOrExistingFileIsKept)
{
    PdfOutput out;
    TPrinter& printer = Printer();
    const QByteArray kept = "kept";
    const auto write = [&] {
        QFile file(out.Path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(kept);
    };
    const auto bytes = [&] {
        QFile file(out.Path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    write();
    ASSERT_TRUE(QFile::setPermissions(out.Path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    try {
        printer.BeginDoc();
        ADD_FAILURE() << "a read-only file was printed over";
        // Ends the job if no refusal came, so that the shared printer is not left printing for the
        // checks below.
        printer.Abort();
    } catch (const EPrinter& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("read-only"))) << e.what();
    }
    EXPECT_EQ(bytes(), kept);
    ASSERT_TRUE(QFile::setPermissions(out.Path, QFile::ReadOwner | QFile::WriteOwner));
    printer.BeginDoc();
    printer.Abort();
    EXPECT_EQ(bytes(), kept);
    printer.BeginDoc();
    printer.EndDoc();
    EXPECT_TRUE(bytes().startsWith("%PDF"));
    // A file that its owner alone may read and write keeps that mode when it is printed over; the
    // group bits are masked out of the comparison.
    EXPECT_EQ(QFile::permissions(out.Path) & (QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther | QFile::WriteOther),
              QFile::ReadOwner | QFile::WriteOwner);
}

TEST(PrinterLandscape, TheDescriptionsEntryGivesTheTurn)
{
    const struct {
        const char* ppd;
        int angle;
    } cases[] = {
        {"*PPD-Adobe: \"4.3\"\n*LandscapeOrientation: Minus90\n", 270},
        {"*PPD-Adobe: \"4.3\"\r\n*LandscapeOrientation: Plus90\r\n", 90},
        {"  *LandscapeOrientation:Minus90  \n", 270},
        {"*LandscapeOrientation: Any\n*LandscapeOrientation: Minus90\n", 90},
        {"*DefaultLandscapeOrientation: Minus90\n", 90},
        {"", 90},
    };
    // The angle is 90 unless the first LandscapeOrientation entry says Minus90: Any followed by
    // Minus90 stays 90, and the DefaultLandscapeOrientation key does not count.
    for (const auto& k : cases)
        EXPECT_EQ(PpdLandscapeAngle(k.ppd), k.angle) << k.ppd;
    SetPrinterOutputFile(QStringLiteral("/tmp/never-written.pdf"));
    EXPECT_EQ(Printer().LandscapeAngle(), 90) << "a PDF file is turned as the page says";
    SetPrinterOutputFile(QString());
}
