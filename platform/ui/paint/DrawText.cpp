/*
 * Lays out a block of text and then either measures or paints it. DrawText strips the prefixes,
 * splits and wraps the text into Line objects and shortens them where asked; one Measure supplies
 * the widths for both layout and painting, so the two agree. With DT_CALCRECT it stops after
 * writing the extent into the rectangle. A canvas in MM_LOMETRIC takes a detour through
 * drawTextMetric, which switches mode and font height for the time of a nested DrawText call and
 * then restores both.
 */
#include "platform/ui/paint/DrawText.h"

#include "platform/ui/paint/Canvas.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace {

// One line of text with the characters that are drawn underlined, and its
// width once measured: shaping a text costs more than drawing it.
struct Line {
  QString text;
  std::vector<bool> underlined;
  // Filled on first measurement and not refreshed afterwards, so text must not change once the
  // width is set. Parts made by mid start without one.
  mutable std::optional<int> width;

  Line mid(qsizetype from, qsizetype count) const {
    Line part{text.mid(from, count), {}, {}};
    // Sized by the text actually cut out, because QString::mid shortens a count that runs past the
    // end; the flags stay parallel to the characters.
    part.underlined.assign(underlined.begin() + from, underlined.begin() + from + part.text.size());
    return part;
  }
};

class Measure {
 public:
  Measure(const QFontMetrics& fm, bool expandTabs) : fm_(fm), expandTabs_(expandTabs) {}

  int width(const QString& s) const {
    if (!expandTabs_ || !s.contains(QLatin1Char('\t'))) {
      return fm_.horizontalAdvance(s);
    }
    // Tab stops lie eight average characters apart; the minimum of 1 keeps the division below
    // valid.
    const int tab = std::max(1, 8 * fm_.averageCharWidth());
    int x = 0;
    const QStringList segments = s.split(QLatin1Char('\t'));
    for (qsizetype i = 0; i < segments.size(); ++i) {
      x += fm_.horizontalAdvance(segments[i]);
      if (i + 1 < segments.size()) {
        // Moves to the next stop strictly beyond x: with stops every 48 pixels, both 48 and 50 go
        // to 96, so a tab has some width even when the text before it ends on a stop.
        x = (x / tab + 1) * tab;
      }
    }
    return x;
  }

  int width(const Line& line) const {
    if (!line.width) {
      line.width = width(line.text);
    }
    return *line.width;
  }

  const QFontMetrics& metrics() const { return fm_; }

 private:
  const QFontMetrics& fm_;
  bool expandTabs_;
};

// Removes the "&" prefixes: "&x" marks x for underlining, "&&" stands for "&".
Line stripPrefixes(const QString& text, unsigned format) {
  Line line;
  if (format & DT_NOPREFIX) {
    line.text = text;
    line.underlined.assign(size_t(text.size()), false);
    return line;
  }
  bool underlineNext = false;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c == QLatin1Char('&') && !underlineNext) {
      // "A&&B &Cut" becomes "A&B Cut" with C flagged. A lone "&" at the very end is dropped, as no
      // character follows to take the mark.
      if (i + 1 < text.size() && text[i + 1] == QLatin1Char('&')) {
        line.text += c;
        line.underlined.push_back(false);
        ++i;
      } else {
        underlineNext = true;
      }
      continue;
    }
    line.text += c;
    // DT_HIDEPREFIX still removes the "&" but leaves the character without its underline.
    line.underlined.push_back(underlineNext && !(format & DT_HIDEPREFIX));
    underlineNext = false;
  }
  return line;
}

// Paragraphs end at CR LF, LF or CR; a break at the very end opens no new line.
std::vector<Line> splitParagraphs(const Line& all) {
  std::vector<Line> paragraphs;
  qsizetype start = 0;
  const QString& t = all.text;
  for (qsizetype i = 0; i < t.size(); ++i) {
    if (t[i] != QLatin1Char('\r') && t[i] != QLatin1Char('\n')) {
      continue;
    }
    paragraphs.push_back(all.mid(start, i - start));
    if (t[i] == QLatin1Char('\r') && i + 1 < t.size() && t[i + 1] == QLatin1Char('\n')) {
      ++i;
    }
    start = i + 1;
  }
  // Text that is empty once its prefixes are gone still yields one empty paragraph, so the layout
  // has at least one line.
  if (start < t.size() || paragraphs.empty()) {
    paragraphs.push_back(all.mid(start, t.size() - start));
  }
  return paragraphs;
}

qsizetype skipBlanks(const QString& t, qsizetype i) {
  while (i < t.size() && t[i] == QLatin1Char(' ')) {
    ++i;
  }
  return i;
}

// Breaks a paragraph between words so that each line fits maxWidth; a word wider
// than maxWidth makes a line of its own.
void wrapParagraph(const Line& para, int maxWidth, const Measure& m, std::vector<Line>& out) {
  const QString& t = para.text;
  qsizetype start = 0;
  // The body runs once even for an empty paragraph, which keeps blank lines in the output.
  do {
    if (m.width(t.mid(start)) <= maxWidth) {
      out.push_back(para.mid(start, t.size() - start));
      return;
    }
    qsizetype lineEnd = -1;
    for (qsizetype i = start + 1; i < t.size(); ++i) {
      // Only the first blank of a run is a possible break, so the blanks at a break do not count
      // towards the line's width. With room for seven equal characters, "one two three" can break
      // at 3 or 7; 7 still fits, giving "one two" and then "three".
      if (t[i] != QLatin1Char(' ') || t[i - 1] == QLatin1Char(' ')) {
        continue;
      }
      if (m.width(t.mid(start, i - start)) > maxWidth) {
        break;
      }
      lineEnd = i;
    }
    // Not even the first word fits: the line runs to the next blank or to the end of the text.
    // Searching from start + 1 makes each pass advance.
    if (lineEnd < 0) {
      lineEnd = t.indexOf(QLatin1Char(' '), start + 1);
      if (lineEnd < 0) {
        lineEnd = t.size();
      }
    }
    out.push_back(para.mid(start, lineEnd - start));
    start = skipBlanks(t, lineEnd);
  } while (start < t.size());
}

// Cuts the line so that it fits with "..." at its end.
Line withEndEllipsis(const Line& line, int maxWidth, const Measure& m) {
  if (m.width(line) <= maxWidth) {
    return line;
  }
  const QString dots = QStringLiteral("...");
  // Binary search for the longest prefix that fits together with the dots. The whole text is
  // already known to be too wide, hence the upper bound of size - 1. If no prefix fits, the result
  // is the dots alone, even when they are wider than maxWidth.
  qsizetype lo = 0;
  qsizetype hi = line.text.size() - 1;
  while (lo < hi) {
    // Rounding up is needed to finish: with lo 5 and hi 6, rounding down would try 5 again and
    // again.
    const qsizetype mid = (lo + hi + 1) / 2;
    if (m.width(line.text.left(mid) + dots) <= maxWidth) {
      lo = mid;
    } else {
      hi = mid - 1;
    }
  }
  Line cut = line.mid(0, lo);
  cut.text += dots;
  cut.underlined.insert(cut.underlined.end(), 3, false);
  return cut;
}

std::vector<Line> layoutLines(const QString& text, int maxWidth, unsigned format, const Measure& m) {
  const Line all = stripPrefixes(text, format);
  std::vector<Line> lines;
  if (format & DT_SINGLELINE) {
    lines.push_back(all);
  } else {
    for (const Line& para : splitParagraphs(all)) {
      if (format & DT_WORDBREAK) {
        wrapParagraph(para, maxWidth, m, lines);
      } else {
        lines.push_back(para);
      }
    }
  }
  // Measuring skips the shortening, so DT_CALCRECT reports the full width. Both ellipsis flags cut
  // at a character, not at a word.
  if ((format & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS)) && !(format & DT_CALCRECT)) {
    for (Line& line : lines) {
      line = withEndEllipsis(line, maxWidth, m);
    }
  }
  return lines;
}

void drawLine(QPainter* p, const Line& line, int x, int y, const Measure& m) {
  const QFontMetrics& fm = m.metrics();
  const int baseline = y + fm.ascent();
  if (!line.text.contains(QLatin1Char('\t'))) {
    p->drawText(QPoint(x, baseline), line.text);
  } else {
    qsizetype pos = 0;
    for (const QString& segment : line.text.split(QLatin1Char('\t'))) {
      // The prefix up to pos includes the preceding tab, so its width is where this segment
      // starts.
      p->drawText(QPoint(x + m.width(line.text.left(pos)), baseline), segment);
      pos += segment.size() + 1;
    }
  }
  for (size_t i = 0; i < line.underlined.size(); ++i) {
    if (!line.underlined[i]) {
      continue;
    }
    // The underline spans the difference between two prefix widths, which places it correctly
    // after tabs too.
    const int left = x + m.width(line.text.left(qsizetype(i)));
    const int right = x + m.width(line.text.left(qsizetype(i) + 1));
    p->fillRect(QRect(left, baseline + fm.underlinePos(), right - left, std::max(1, int(fm.lineWidth()))),
                p->pen().color());
  }
}

}  // namespace

namespace {

// DrawText in 0.1 mm: the text is laid out in device pixels with the font at
// the same physical size, and the results are turned back into logical units
// (y upwards, so a height comes back negative).
int drawTextMetric(TCanvas& canvas, const QString& text, TRect& r, unsigned format) {
  const TRect logical = r;
  const TRect corners = canvas.LPtoDP(logical);
  // The logical y axis points up, so the corners are sorted to give the layout a rectangle with
  // positive width and height.
  TRect device{std::min(corners.Left, corners.Right), std::min(corners.Top, corners.Bottom),
               std::max(corners.Left, corners.Right), std::max(corners.Top, corners.Bottom)};
  const int height = canvas.Font()->Height();
  const double perPixel = 254.0 / canvas.LogPixelsX();
  // Tenths of a millimetre to pixels at 96 dpi: a height of -42 becomes -16. The font is the
  // canvas's own, so a changed height also raises its OnChange.
  canvas.Font()->SetHeight(int(std::lround(height * 96.0 / 254.0)));
  // Must precede the nested call; still in MM_LOMETRIC, DrawText would come straight back here
  // without end.
  canvas.SetMapMode(MM_TEXT);
  // Pixels at 96 dpi are what the font takes in MM_TEXT; the device has its own.
  const int result = DrawText(canvas, text, device, format);
  canvas.SetMapMode(MM_LOMETRIC);
  canvas.Font()->SetHeight(height);
  if (format & DT_CALCRECT) {
    r.Right = r.Left + int(std::lround(device.Width() * perPixel));
    r.Bottom = r.Top - int(std::lround(device.Height() * perPixel));
  }
  return -int(std::lround(result * perPixel));
}

}  // namespace

int DrawText(TCanvas& canvas, const QString& text, TRect& r, unsigned format) {
  if (canvas.MapMode() == MM_LOMETRIC) {
    return drawTextMetric(canvas, text, r, format);
  }
  const Measure m(canvas.fontMetrics(), format & DT_EXPANDTABS);
  const int lineHeight = m.metrics().height() + ((format & DT_EXTERNALLEADING) ? m.metrics().leading() : 0);
  if (text.isEmpty()) {
    // Empty text has no width, but a single line still reserves its line height in the rectangle
    // although the return value is 0.
    if (format & DT_CALCRECT) {
      r.Right = r.Left;
      r.Bottom = r.Top + ((format & DT_SINGLELINE) ? lineHeight : 0);
    }
    return 0;
  }
  const std::vector<Line> lines = layoutLines(text, r.Width(), format, m);
  const int height = lineHeight * int(lines.size());
  if (format & DT_CALCRECT) {
    int widest = 0;
    for (const Line& line : lines) {
      widest = std::max(widest, m.width(line));
    }
    r.Right = r.Left + widest;
    r.Bottom = r.Top + height;
    return height;
  }
  int y = r.Top;
  if (format & DT_SINGLELINE) {
    if (format & DT_VCENTER) {
      y = r.Top + (r.Height() - lineHeight) / 2;
    } else if (format & DT_BOTTOM) {
      y = r.Bottom - lineHeight;
    }
  }
  const int result = (format & DT_SINGLELINE) && (format & (DT_VCENTER | DT_BOTTOM)) ? y - r.Top + height
                                                                                     : height;
  // Without a painter nothing is drawn, but the caller still gets the height.
  QPainter* p = canvas.painter();
  if (!p) {
    return result;
  }
  // Clip, font and pen set below are undone by the restore at the end.
  p->save();
  p->setCompositionMode(QPainter::CompositionMode_SourceOver);
  if (!(format & DT_NOCLIP)) {
    p->setClipRect(ToQRect(r), Qt::IntersectClip);
  }
  p->setFont(canvas.qtFont());
  p->setPen(ToQColor(canvas.Font()->Color()));
  const bool opaque = canvas.BkMode() == OPAQUE;
  for (const Line& line : lines) {
    int x = r.Left;
    // DT_CENTER wins if DT_RIGHT is set as well.
    if (format & DT_CENTER) {
      x = r.Left + (r.Width() - m.width(line)) / 2;
    } else if (format & DT_RIGHT) {
      x = r.Right - m.width(line);
    }
    // The background covers just the extent of each line, not the whole rectangle, and goes down
    // before the text.
    if (opaque) {
      p->fillRect(QRect(x, y, m.width(line), lineHeight), ToQColor(canvas.Brush()->Color()));
    }
    drawLine(p, line, x, y, m);
    y += lineHeight;
  }
  p->restore();
  return result;
}
