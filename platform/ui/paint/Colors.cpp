/*
 * Turns colour values into RGB, QColor and text, and text back into colour values. Painting goes
 * through ToQColor, which resolves a system colour by its low byte in kSystemColors. Text
 * conversion works on the unresolved value: kColorNames is searched in both directions, and a
 * number is the fallback when no name matches. Both tables are constant, so the functions share no
 * changing state and can be called in any order.
 */
#include "platform/ui/paint/Colors.h"

#include "platform/core/runtime/Exceptions.h"

#include <QtGui/QColor>

#include <array>

namespace {

// Classic Windows "Windows Standard" scheme.
constexpr std::array<TColor, 31> kSystemColors = {
    RGB(212, 208, 200),  // scroll bar
    RGB(58, 110, 165),   // desktop background
    RGB(10, 36, 106),    // active caption
    RGB(128, 128, 128),  // inactive caption
    RGB(212, 208, 200),  // menu
    RGB(255, 255, 255),  // window
    RGB(0, 0, 0),        // window frame
    RGB(0, 0, 0),        // menu text
    RGB(0, 0, 0),        // window text
    RGB(255, 255, 255),  // caption text
    RGB(212, 208, 200),  // active border
    RGB(212, 208, 200),  // inactive border
    RGB(128, 128, 128),  // application workspace
    RGB(10, 36, 106),    // highlight
    RGB(255, 255, 255),  // highlight text
    RGB(212, 208, 200),  // button face
    RGB(128, 128, 128),  // button shadow
    RGB(128, 128, 128),  // gray text
    RGB(0, 0, 0),        // button text
    RGB(212, 208, 200),  // inactive caption text
    RGB(255, 255, 255),  // button highlight
    RGB(64, 64, 64),     // 3D dark shadow
    RGB(212, 208, 200),  // 3D light
    RGB(0, 0, 0),        // info text
    RGB(255, 255, 225),  // info background
    RGB(181, 181, 181),  // (alternate button face)
    RGB(0, 0, 128),      // hot-tracked item
    RGB(166, 202, 240),  // gradient of the active caption
    RGB(192, 192, 192),  // gradient of the inactive caption
    RGB(10, 36, 106),    // menu highlight
    RGB(212, 208, 200),  // menu bar
};

struct ColorName {
  TColor color;
  const char* name;
};

// A constant is known by name only if it is listed here. clLtGray and clDkGray are absent: their
// values are written as clSilver and clGray, and their own names are not recognised. Values must
// stay unique, since the search by value stops at the first match.
constexpr ColorName kColorNames[] = {
    {clBlack, "clBlack"},
    {clMaroon, "clMaroon"},
    {clGreen, "clGreen"},
    {clOlive, "clOlive"},
    {clNavy, "clNavy"},
    {clPurple, "clPurple"},
    {clTeal, "clTeal"},
    {clGray, "clGray"},
    {clSilver, "clSilver"},
    {clRed, "clRed"},
    {clLime, "clLime"},
    {clYellow, "clYellow"},
    {clBlue, "clBlue"},
    {clFuchsia, "clFuchsia"},
    {clAqua, "clAqua"},
    {clWhite, "clWhite"},
    {clMoneyGreen, "clMoneyGreen"},
    {clSkyBlue, "clSkyBlue"},
    {clCream, "clCream"},
    {clMedGray, "clMedGray"},
    {clActiveBorder, "clActiveBorder"},
    {clActiveCaption, "clActiveCaption"},
    {clAppWorkSpace, "clAppWorkSpace"},
    {clBackground, "clBackground"},
    {clBtnFace, "clBtnFace"},
    {clBtnHighlight, "clBtnHighlight"},
    {clBtnShadow, "clBtnShadow"},
    {clBtnText, "clBtnText"},
    {clCaptionText, "clCaptionText"},
    {clDefault, "clDefault"},
    {clGradientActiveCaption, "clGradientActiveCaption"},
    {clGradientInactiveCaption, "clGradientInactiveCaption"},
    {clGrayText, "clGrayText"},
    {clHighlight, "clHighlight"},
    {clHighlightText, "clHighlightText"},
    {clHotLight, "clHotLight"},
    {clInactiveBorder, "clInactiveBorder"},
    {clInactiveCaption, "clInactiveCaption"},
    {clInactiveCaptionText, "clInactiveCaptionText"},
    {clInfoBk, "clInfoBk"},
    {clInfoText, "clInfoText"},
    {clMenu, "clMenu"},
    {clMenuBar, "clMenuBar"},
    {clMenuHighlight, "clMenuHighlight"},
    {clMenuText, "clMenuText"},
    {clNone, "clNone"},
    {clScrollBar, "clScrollBar"},
    {cl3DDkShadow, "cl3DDkShadow"},
    {cl3DLight, "cl3DLight"},
    {clWindow, "clWindow"},
    {clWindowFrame, "clWindowFrame"},
    {clWindowText, "clWindowText"},
};

// Whole number as a colour: optional blanks and sign, then decimal digits or hex
// after "$" or "0x". Values outside 32 bits are refused.
bool parseColorNumber(const QString& text, TColor& color) {
  QString t = text.trimmed();
  bool negative = false;
  if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) {
    negative = t.startsWith(QLatin1Char('-'));
    t = t.mid(1);
  }
  // The base is always passed explicitly, so a leading zero does not mean octal: "010" is ten.
  int base = 10;
  if (t.startsWith(QLatin1Char('$'))) {
    base = 16;
    t = t.mid(1);
  } else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
    base = 16;
    t = t.mid(2);
  }
  // Only one sign is allowed, and only before the prefix: "--5" and "$-5" end here.
  if (t.isEmpty() || t.front() == QLatin1Char('+') || t.front() == QLatin1Char('-')) {
    return false;
  }
  bool ok = false;
  const qulonglong value = t.toULongLong(&ok, base);
  // ok catches bad digits and overflow of 64 bits; the comparison catches values that fit 64 bits
  // but not 32.
  if (!ok || value > 0xFFFFFFFFull) {
    return false;
  }
  // Negative input wraps modulo 2^32, which is how a system colour reads as a signed number:
  // "-16777211" gives 0xFF000005, clWindow.
  color = negative ? TColor(0u - TColor(value)) : TColor(value);
  return true;
}

}  // namespace

// The index is also the position in kSystemColors, so entry 25, which has no COLOR_ constant, must
// stay to keep the later ones aligned.
TColor GetSysColor(int index) {
  if (index < 0 || index >= int(kSystemColors.size())) {
    return 0;
  }
  return kSystemColors[size_t(index)];
}

// Compares the whole high byte, so clNone (0x1F) and clDefault (0x20) are not system colours.
bool IsSystemColor(TColor color) { return (color & 0xFF000000u) == clSystemColor; }

TColor ColorToRGB(TColor color) {
  return IsSystemColor(color) ? GetSysColor(int(color & 0xFF)) : color;
}

QColor ToQColor(TColor color) {
  // Must come before the conversion: the low three bytes of clNone are all 0xFF and would paint as
  // opaque white.
  if (color == clNone) {
    return QColor(0, 0, 0, 0);
  }
  const TColor rgb = ColorToRGB(color);
  return QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}

// Alpha is dropped and system colours are not restored: clNone passed through ToQColor comes back
// as black, clBtnFace as plain 0xC8D0D4.
TColor FromQColor(const QColor& color) { return RGB(color.red(), color.green(), color.blue()); }

// Matches the exact value without resolving it, so clWindow and clWhite keep separate names
// although both paint white. ident is left alone when nothing matches.
bool ColorToIdent(TColor color, QString& ident) {
  for (const ColorName& entry : kColorNames) {
    if (entry.color == color) {
      ident = QLatin1String(entry.name);
      return true;
    }
  }
  return false;
}

bool IdentToColor(const QString& ident, TColor& color) {
  for (const ColorName& entry : kColorNames) {
    if (ident.compare(QLatin1String(entry.name), Qt::CaseInsensitive) == 0) {
      color = entry.color;
      return true;
    }
  }
  return false;
}

QString ColorToString(TColor color) {
  QString ident;
  if (ColorToIdent(color, ident)) {
    return ident;
  }
  // Zero padding keeps the width fixed, for example 0x123456 gives "$00123456", which
  // StringToColor reads back to the same value.
  return QStringLiteral("$%1").arg(color, 8, 16, QLatin1Char('0')).toUpper();
}

TColor StringToColor(const QString& text) {
  TColor color = 0;
  // Names are compared untrimmed while numbers are trimmed: " 255 " is accepted as clRed, but "
  // clRed" throws.
  if (IdentToColor(text, color) || parseColorNumber(text, color)) {
    return color;
  }
  throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
}
