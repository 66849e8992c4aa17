#include "platform/ui/controls/RichEdit.h"

#include <QtCore/QRegularExpression>
#include <QtGui/QAbstractTextDocumentLayout>
#include <QtGui/QFocusEvent>
#include <QtGui/QPalette>
#include <QtGui/QTextDocument>

#include <algorithm>
#include <cmath>

struct TRichEdit::Data {
  int requestedWidth = 0;
  int requestedHeight = 0;
  // The text last given by SetText and the document it made: while the
  // document is that one, Text gives back the given text byte for byte (its
  // line ends, its no-break spaces), so an OK without an edit changes nothing.
  QString given;
  QString givenDocument;
};

namespace {

// The document's text with its line ends as CR LF; unlike toPlainText it
// keeps the no-break spaces typed or pasted.
QString DocumentText(const QTextDocument& document) {
  QString text = document.toRawText();
  text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
  text.replace(QChar::LineSeparator, QStringLiteral("\r\n"));
  return text;
}

}  // namespace

TRichEdit::TRichEdit(QWidget* parent)
    : QTextEdit(parent), platform::TControl(*this, clWindow), d(std::make_unique<Data>()) {
  resize(185, 89);
  setTabChangesFocus(true);
  setAcceptRichText(false);
  connect(this, &QTextEdit::textChanged, this, [this] {
    if (OnChange) OnChange(this);
  });
  connect(this, &QTextEdit::selectionChanged, this, [this] {
    if (OnSelectionChange) OnSelectionChange(this);
  });
  connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
          [this](const QSizeF& size) {
            d->requestedWidth = int(std::ceil(size.width()));
            d->requestedHeight = int(std::ceil(size.height()));
            RequestSize(d->requestedWidth, d->requestedHeight);
          });
}

TRichEdit::~TRichEdit() = default;

QString TRichEdit::Text() const {
  const QString text = DocumentText(*document());
  return text == d->givenDocument ? d->given : text;
}

void TRichEdit::SetText(const QString& text) {
  static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r"));
  QString plain = text;
  setPlainText(plain.replace(lineBreak, QStringLiteral("\n")));
  d->given = text;
  d->givenDocument = DocumentText(*document());
}

bool TRichEdit::ReadOnly() const { return isReadOnly(); }
void TRichEdit::SetReadOnly(bool readOnly) { setReadOnly(readOnly); }

bool TRichEdit::WordWrap() const { return lineWrapMode() == QTextEdit::WidgetWidth; }
void TRichEdit::SetWordWrap(bool wrap) { setLineWrapMode(wrap ? QTextEdit::WidgetWidth : QTextEdit::NoWrap); }

int TRichEdit::RequestedWidth() const { return d->requestedWidth; }
int TRichEdit::RequestedHeight() const { return d->requestedHeight; }

void TRichEdit::SelectAll() { selectAll(); }

void TRichEdit::SetFormattingRect(const TRect& rect) {
  setViewportMargins(rect.Left, rect.Top, std::max(0, width() - rect.Right), std::max(0, height() - rect.Bottom));
}

void TRichEdit::RequestSize(int, int) {}

void TRichEdit::ApplyColor(TColor color) {
  QPalette pal = palette();
  pal.setColor(QPalette::Base, ToQColor(color));
  setPalette(pal);
}

void TRichEdit::focusOutEvent(QFocusEvent* event) {
  QTextEdit::focusOutEvent(event);
  if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason && OnExit)
    OnExit(this);
}
