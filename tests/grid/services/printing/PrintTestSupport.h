#pragma once

// Printing tests: a grid of numbered cells, a PDF printer in the test's
// folder and the outside readers of what it wrote (poppler's pdfinfo and
// pdftotext), and a white page that a preview draws on.

#include "grid/engine/ExGrid.h"
#include "grid/engine/ExGridPrintSettings.h"
#include "platform/print/Printer.h"
#include "platform/ui/paint/Canvas.h"
#include "tests/support/TempExeFolder.h"

#include <QtCore/QMap>
#include <QtCore/QProcess>
#include <QtCore/QRectF>
#include <QtCore/QRegularExpression>
#include <QtGui/QImage>

namespace printtest {

// Sends the printer's documents to print.pdf in the test folder.
struct PdfPrinter {
    PdfPrinter() { SetPrinterOutputFile(Path()); }
    ~PdfPrinter() { SetPrinterOutputFile(QString()); }
    static QString Path() { return testsupport::TestFolder() + QStringLiteral("/print.pdf"); }
};

// Cells "cC_R" over Cols x Rows, one fixed row of headers "HC".
inline void FillNumberedCells(TExStringGrid& Grid, int Cols, int Rows)
{
    Grid.SetColCount(Cols);
    Grid.SetRowCount(Rows);
    for (int c = 0; c < Cols; ++c) {
        Grid.SetCells(c, 0, QStringLiteral("H%1").arg(c));
        for (int r = 1; r < Rows; ++r)
            Grid.SetCells(c, r, QStringLiteral("c%1_%2").arg(c).arg(r));
    }
}

// An A4 page at 96 dpi, white until a preview draws on it.
struct PreviewSurface {
    QImage Image{794, 1123, QImage::Format_RGB32};
    TCanvas Canvas{&Image};
    PreviewSurface() { Image.fill(Qt::white); }
    TRect Rect() const { return {0, 0, 794, 1123}; }
    bool Dark(int X, int Y) const { return qGray(Image.pixel(X, Y)) < 128; }
    int DarkInColumn(int X, int Top, int Bottom) const
    {
        int n = 0;
        for (int y = Top; y < Bottom; ++y)
            n += Dark(X, y);
        return n;
    }
    int DarkInRow(int Y, int Left, int Right) const
    {
        int n = 0;
        for (int x = Left; x < Right; ++x)
            n += Dark(x, Y);
        return n;
    }
};

// The device rectangle of every base cell a preview or print draws.
struct CellRecorder {
    QMap<QPair<int, int>, TRect> Cells;
    explicit CellRecorder(TExStringGrid& Grid)
    {
        Grid.OnCustomCellDraw = [this](TObject*, TCanvas*, int ACol, int ARow, TGridDrawState, const TRect& R) {
            Cells.insert(qMakePair(ACol, ARow), R);
        };
    }
    TRect At(int ACol, int ARow) const { return Cells.value(qMakePair(ACol, ARow)); }
};

// Pages of ten rows each: the page ends before every tenth row.
inline void TenRowPages(TExStringGrid& Grid)
{
    Grid.OnPrintNewPage = [&Grid](TObject*, int ARow, bool& NewPage) {
        NewPage = ARow % 10 == 0 && ARow < Grid.RowCount();
    };
}

inline QString Run(const QString& Program, const QStringList& Arguments)
{
    QProcess process;
    process.start(Program, Arguments);
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

inline int PdfPages(const QString& Path)
{
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(Run(QStringLiteral("pdfinfo"), {Path}));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// The text of one page (0: all pages).
inline QString PdfText(const QString& Path, int Page = 0)
{
    QStringList args{QStringLiteral("-layout")};
    if (Page > 0)
        args << QStringLiteral("-f") << QString::number(Page) << QStringLiteral("-l") << QString::number(Page);
    args << Path << QStringLiteral("-");
    return Run(QStringLiteral("pdftotext"), args);
}

// The box of a word in poppler's bounding-box output, in points.
inline QRectF WordBox(const QString& Html, const QString& Word)
{
    const QRegularExpression re(QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                                               "yMax=\"([\\d.]+)\">%1</word>")
                                    .arg(Word));
    const QRegularExpressionMatch m = re.match(Html);
    if (!m.hasMatch())
        return {};
    return QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                  QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()));
}

} // namespace printtest
