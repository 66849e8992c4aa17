// Pictures in markup lines (IMG) and the tiled background picture of BODY: from
// the image list, the desktop's file icons, the picture container or the cache
// of located pictures.

#include "grid/foundation/markup/EsgHTMLERenderState.h"
#include "grid/foundation/pictures/DesktopIconCache.h"
#include "grid/foundation/pictures/PictureContainer.h"
#include "platform/picture/Bitmap.h"
#include "platform/picture/ImageList.h"
#include "platform/ui/paint/Canvas.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <algorithm>
#include <cmath>

namespace esghtmle {

namespace {

// Nearest integer, ties to even.
int roundEven(double value) { return int(std::lrint(value)); }

// Finds a markup picture's source, draws it at the current position and makes the line reserve
// room for it, or tiles one over the bounds. Each picture passes through the same steps: source
// chosen, layout size worked out, drawn if this is the drawing pass, tested against the point,
// then placed. Layout sizes follow the canvas resolution, while painted sizes follow imageScale or
// the tag's own measures. A source that yields nothing keeps a size of zero and still goes through
// placement.
struct Resolution {
  int x = platform::ScreenPixelsPerInch;
  int y = platform::ScreenPixelsPerInch;
};

Resolution deviceResolution(const TCanvas* canvas) {
  Resolution r;
  // Without an image the screen density stays, so the MulDiv calls in picture() leave sizes
  // unchanged; at twice that density a 16 pixel icon takes 32 units of the line.
  if (const QImage* image = canvas->image()) {
    r.x = image->logicalDpiX();
    r.y = image->logicalDpiY();
  }
  return r;
}

// A picture of the container or of the cache of located pictures; a location
// the cache does not know yet is added to it and loaded once.
THTMLPicture* namedOrLocatedPicture(const RenderArgs& a, const MarkupPictureSource& source) {
  if (source.Kind == MarkupPictureKind::ContainerName) {
    return a.container ? a.container->FindPicture(source.Name) : nullptr;
  }
  if (source.Kind != MarkupPictureKind::Location || !a.pictureCache) {
    return nullptr;
  }
  // The entry stays in the cache even if loading throws, so a bad location is not loaded again for
  // each pass.
  if (!a.pictureCache->FindPicture(source.Name)) {
    THTMLPicture* added = a.pictureCache->AddPicture();
    // Must precede the load: picture() reads the size as soon as this function returns.
    added->SetAsynch(false);
    try {
      added->LoadFromURL(source.Name);
    } catch (...) {
      // Data that is no picture leaves it empty: it draws nothing.
    }
    // An ID set by loading is kept; otherwise the location becomes the ID, the name the lookup
    // below asks for.
    if (added->ID().isEmpty()) {
      added->SetID(source.Name);
    }
  }
  return a.pictureCache->FindPicture(source.Name);
}

}  // namespace

// Only the first pass refuses, and then changes nothing. With a room of 100 and 70 used, a width
// of 40 is refused, but 120 is accepted: it would fit on no line, and refusing it would put it off
// forever.
bool Renderer::placeObject(LinePass& pass, LineMetrics& line, int width, int height) {
  const int room = pass.rect.Width();
  if (pass.firstPass && line.width + width > room && width < room) {
    return false;
  }
  line.width += width;
  pass.x += width;
  line.height = std::max(line.height, height);
  return true;
}

bool Renderer::picture(const QString& tagText, LinePass& pass, LineMetrics& line) {
  ++pictureCounter;
  const MarkupImageAttributes img = ParseImageTag(tagText);
  // The hover source is used only when this picture's count equals the one the point test below
  // has recorded.
  const MarkupPictureSource& source =
      img.HoverSource && pictureUnderPoint == pictureCounter ? *img.HoverSource : img.Source;
  const Resolution dpi = deviceResolution(canvas);
  const int top = pass.rect.Top;
  int layoutWidth = 0;
  int layoutHeight = 0;

  switch (source.Kind) {
    case MarkupPictureKind::ImageListIndex:
      if (a.images && source.Number >= 0 && source.Number < a.images->Count()) {
        layoutWidth = platform::MulDiv(a.images->Width(), dpi.x, platform::ScreenPixelsPerInch);
        layoutHeight = platform::MulDiv(a.images->Height(), dpi.y, platform::ScreenPixelsPerInch);
        if (drawing(pass)) {
          if (!a.scaleImages) {
            a.images->Draw(canvas, pass.x, top, source.Number);
          } else {
            TBitmap bitmap;
            a.images->GetBitmap(source.Number, &bitmap);
            // Halves go to the even neighbour: 15 pixels at a scale of 1.5 give 22.5 and are
            // painted 22 wide.
            canvas->StretchDraw(Bounds(pass.x, top, roundEven(a.images->Width() * a.imageScale),
                                       roundEven(a.images->Height() * a.imageScale)),
                                &bitmap);
          }
        }
      }
      break;
    case MarkupPictureKind::SmallSystemIcon:
    case MarkupPictureKind::LargeSystemIcon: {
      // The desktop numbers no icons: only a path names one.
      if (source.NumberGiven) break;
      const QImage icon =
          DesktopIcons().Icon(source.Name, source.Kind == MarkupPictureKind::LargeSystemIcon);
      if (icon.isNull()) break;
      layoutWidth = platform::MulDiv(icon.width(), dpi.x, platform::ScreenPixelsPerInch);
      layoutHeight = platform::MulDiv(icon.height(), dpi.y, platform::ScreenPixelsPerInch);
      QPainter* p = canvas->painter();
      if (drawing(pass) && p) {
        const QRect target = a.scaleImages ? QRect(pass.x, top, roundEven(icon.width() * a.imageScale),
                                                   roundEven(icon.height() * a.imageScale))
                                           : QRect(pass.x, top, icon.width(), icon.height());
        p->drawImage(target, icon);
      }
      break;
    }
    case MarkupPictureKind::ContainerName:
    case MarkupPictureKind::Location: {
      THTMLPicture* pic = namedOrLocatedPicture(a, source);
      // Besides skipping pictures with nothing to draw, this keeps pw and ph above zero for the
      // divisions below.
      if (!pic || pic->Empty() || pic->Width() <= 0 || pic->Height() <= 0) {
        break;
      }
      const int pw = pic->Width();
      const int ph = pic->Height();
      int dw = pw;
      int dh = ph;
      // One given measure keeps the proportions: a 200 by 100 picture with Width 50 becomes 50 by
      // 25. Two given measures are taken as they are, even if they distort it.
      if (img.Width > 0 && img.Height > 0) {
        dw = img.Width;
        dh = img.Height;
      } else if (img.Width > 0) {
        dw = img.Width;
        dh = roundEven(double(ph) * img.Width / pw);
      } else if (img.Height > 0) {
        dw = roundEven(double(pw) * img.Height / ph);
        dh = img.Height;
      }
      const bool sized = img.Width > 0 || img.Height > 0;
      if (drawing(pass)) {
        if (sized) {
          pic->SetStretch(true);
          pic->RenderToCanvas(*canvas, Bounds(pass.x, top, dw, dh));
        } else {
          // A frame can be smaller than the whole picture, so the full area is cleared first;
          // otherwise parts of the previous frame would show around it. Pen and brush are put back
          // for the text that follows.
          if (pic->FrameCount() > 1) {
            const TColor penColor = canvas->Pen()->Color();
            const TColor brushColor = brushColorOrNone();
            canvas->Pen()->SetColor(entryBrushColor);
            canvas->Brush()->SetColor(entryBrushColor);
            canvas->FillRect(Bounds(pass.x, top, pic->MaxWidth(), pic->MaxHeight()));
            canvas->Pen()->SetColor(penColor);
            setBrushColor(brushColor);
          }
          pic->RenderToCanvas(*canvas, Bounds(pass.x + pic->FrameXPos(), top + pic->FrameYPos(), pw, ph));
        }
      }
      // An unsized picture reserves its maximum size, not that of the current frame, so the line
      // does not shift as frames change.
      layoutWidth = platform::MulDiv(sized ? dw : pic->MaxWidth(), dpi.x, platform::ScreenPixelsPerInch);
      layoutHeight = platform::MulDiv(sized ? dh : pic->MaxHeight(), dpi.y, platform::ScreenPixelsPerInch);
      break;
    }
    case MarkupPictureKind::None: break;
  }

  const int offset = a.pointX - pass.rect.Left;
  // Has to run before placeObject, while line.width is still the picture's left edge. The edges do
  // not count: at width 40 with a 16 wide picture, offsets 41 to 55 hit.
  if (testsPoint() && inAnchor && offset > line.width && offset < line.width + layoutWidth && a.pointY > top &&
      a.pointY < top + layoutHeight) {
    line.objectHit = true;
    out.hitAnchor = anchorHref;
    out.hitAnchorTitle = anchorTitle;
    pictureUnderPoint = pictureCounter;
  }

  if (!placeObject(pass, line, layoutWidth, layoutHeight)) {
    return false;
  }
  // The text of the line rises to the picture's top or middle.
  const int rise = std::max(0, line.height - ghHeight());
  // Read after placement, which may have raised the line. With a line height of 40 and a
  // ghHeight() of 16, Top lifts the text by 24 and Middle by 12.
  if (img.Align == MarkupImageAlign::Top) {
    line.baseShift = rise;
  } else if (img.Align == MarkupImageAlign::Middle) {
    line.baseShift = rise / 2;
  }
  return true;
}

void Renderer::tileBackground(const MarkupPictureSource& source) {
  THTMLPicture* pic = namedOrLocatedPicture(a, source);
  QPainter* p = canvas->painter();
  // A width or height of zero would keep the loops below from ever advancing.
  if (!pic || !p || pic->Width() <= 0 || pic->Height() <= 0) {
    return;
  }
  p->save();
  // The last tiles may stick out: 30 wide tiles over 100 start at 0, 30, 60 and 90, and the last
  // is cut at 100. Intersecting keeps a clip that is already set.
  p->setClipRect(ToQRect(a.bounds), Qt::IntersectClip);
  for (int y = a.bounds.Top; y < a.bounds.Bottom; y += pic->Height()) {
    for (int x = a.bounds.Left; x < a.bounds.Right; x += pic->Width()) {
      pic->RenderToCanvas(*canvas, Bounds(x, y, pic->Width(), pic->Height()));
    }
  }
  p->restore();
}

}  // namespace esghtmle
