#pragma once

// The process-wide printer: one document at a time, printed on the system's
// default printer, or written as a PDF file when an output file is set (the
// tests do): A4 at 600 dpi with no hardware margins, so positions on the page
// are positions in the PDF. The PDF file replaces an existing one only at
// EndDoc, as platform/core's FileReplacement replaces a user's file (a file
// without a write bit is refused at BeginDoc, with the reason).

#include "platform/core/runtime/Exceptions.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <memory>

class TCanvas;

enum TPrinterOrientation : int { poPortrait, poLandscape };

class EPrinter : public Exception {
public:
    using Exception::Exception;
};

class TPrinter {
public:
    TPrinter();
    ~TPrinter();
    TPrinter(const TPrinter&) = delete;
    TPrinter& operator=(const TPrinter&) = delete;

    TPrinterOrientation Orientation() const;
    void SetOrientation(TPrinterOrientation Value);
    // The document title the print queue shows.
    QString Title() const;
    void SetTitle(const QString& Value);

    // BeginDoc opens a document with its first page (EPrinter when the printer
    // cannot be opened or a document is open); NewPage starts the next page;
    // EndDoc finishes the document; Abort drops it (no new PDF file is left,
// an existing one stays as it was).
    void BeginDoc();
    void NewPage();
    void EndDoc();
    void Abort();
    bool Printing() const;
    bool Aborted() const;
    // Pages begun in the open or the last document.
    int PageNumber() const;

    // The page in device pixels and the resolution, in the current orientation.
    int PageWidth() const;
    int PageHeight() const;
    int LogPixelsX() const;
    int LogPixelsY() const;
    // Draws on the open document's current page; no surface between documents.
    TCanvas* Canvas() const;
    // The degrees the printer turns a portrait page by to print it in
    // landscape, 90 or 270, as the default printer's description says; 90 for a
    // PDF file and for a printer whose description says nothing.
    int LandscapeAngle() const;

private:
    struct Data;
    std::unique_ptr<Data> d;
};

TPrinter& Printer();

// The PDF file documents are written to; empty sends them to the default printer.
void SetPrinterOutputFile(const QString& Path);
QString PrinterOutputFile();

// The landscape turn a PostScript printer description names in its
// "*LandscapeOrientation" entry: 270 for Minus90, 90 for Plus90, anything
// else, or no entry, 90.
int PpdLandscapeAngle(const QByteArray& Ppd);
