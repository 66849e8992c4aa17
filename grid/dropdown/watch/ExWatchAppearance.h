#pragma once

// The look of the analogue watch (TWatchAppearance), its running-clock
// switches (TWatchSettings), the twelve named watch styles and the watch
// colour set of every look style of the component pack. Every writer raises
// OnChange only for a new value; the font and picture writers copy and always
// raise it. Fonts are kept by name; painting goes through the platform's font
// substitution.

#include "grid/foundation/styles/ExStyleIF.h"
#include "platform/core/runtime/TObject.h"
#include "platform/ui/paint/Colors.h"

#include <functional>
#include <memory>

class TFont;
class TPicture;

enum TAMPMFrame { apRect, apRoundRect };
enum TWatchGradient { wgRadial, wgVertical, wgDiagonalForward, wgDiagonalBackward };
enum THourMarkStyle { hmsLine, hmsQuartDblLine };
enum TPointerStyle { psLine, psShortLine, psPointer, psLineArrow };
enum TWatchShape { wsCircle, wsRect, wsRoundRect };
enum TTickMarks { tmAll, tmHours, tmQuartHours, tmNone };
enum TWatchStyle {
    wsClassic,
    wsTower,
    wsFluorescent,
    wsEmerald,
    wsBlueStar,
    wsFuchsia,
    wsBlack,
    wsBlackWhite,
    wsGray,
    wsSuperNova,
    wsSports,
    wsSmooth
};

// Every value of a watch look except the fonts and the picture, so that two
// looks compare and copy as one record.
struct TWatchLook {
    TColor AMPMBorderColor = 0x000000;
    TColor AMPMColor = 0xFFFFFF;
    TAMPMFrame AMPMFrame = apRect;
    TColor BorderColor = 0x000000;
    int BorderWidth = 4;
    TColor BackgroundColor = 0xFFFFFF;
    TColor BackgroundColorTo = clNone;
    TWatchGradient BackgroundGradient = wgVertical;
    TColor CenterPointBorderColor = clNone;
    TColor CenterPointOuterBorderColor = clNone;
    TColor CenterPointColor = 0x000000;
    quint8 CenterPointSize = 4;
    TColor HourColor = 0x000000;
    quint8 HourMarkLength = 0;
    quint8 HourMarkWidth = 1;
    THourMarkStyle HourMarkStyle = hmsLine;
    TColor HourPointer = 0x000000;
    TColor HourPointerShadow = clBtnShadow;
    quint8 HourPointerSize = 4;
    TColor MinuteColor = 0x808080;
    TColor MinutePointer = 0x000000;
    TColor MinutePointerShadow = clBtnShadow;
    quint8 MinutePointerSize = 3;
    quint8 MinuteMarkLength = 0;
    quint8 MinuteMarkWidth = 1;
    TPointerStyle PointerStyle = psLine;
    TColor SecondPointer = 0x0000FF;
    quint8 SecondPointerSize = 1;
    TWatchShape Shape = wsCircle;
    int Size = 0;
    TTickMarks TickMarks = tmAll;

    bool operator==(const TWatchLook&) const = default;
};

class TWatchAppearance : public TObject {
public:
    TWatchAppearance();
    ~TWatchAppearance() override;
    TWatchAppearance(const TWatchAppearance&) = delete;
    TWatchAppearance& operator=(const TWatchAppearance&) = delete;

    // Another watch look is copied whole (OnChange stays the target's); any
    // other source is ignored.
    void Assign(const TObject* Source);
    // The defaults, without OnChange.
    void ResetToDefaults();
    const TWatchLook& Values() const;

    TFont* AMPMFont() const;
    void SetAMPMFont(const TFont* Value);
    TFont* HourFont() const;
    void SetHourFont(const TFont* Value);
    TPicture* Picture() const;
    void SetPicture(const TPicture* Value);

    TColor AMPMBorderColor() const;
    void SetAMPMBorderColor(TColor Value);
    TColor AMPMColor() const;
    void SetAMPMColor(TColor Value);
    TAMPMFrame AMPMFrame() const;
    void SetAMPMFrame(TAMPMFrame Value);
    TColor BorderColor() const;
    void SetBorderColor(TColor Value);
    int BorderWidth() const;
    void SetBorderWidth(int Value);
    TColor BackgroundColor() const;
    void SetBackgroundColor(TColor Value);
    TColor BackgroundColorTo() const;
    void SetBackgroundColorTo(TColor Value);
    TWatchGradient BackgroundGradient() const;
    void SetBackgroundGradient(TWatchGradient Value);
    TColor CenterPointBorderColor() const;
    void SetCenterPointBorderColor(TColor Value);
    TColor CenterPointOuterBorderColor() const;
    void SetCenterPointOuterBorderColor(TColor Value);
    TColor CenterPointColor() const;
    void SetCenterPointColor(TColor Value);
    quint8 CenterPointSize() const;
    void SetCenterPointSize(quint8 Value);
    TColor HourColor() const;
    void SetHourColor(TColor Value);
    quint8 HourMarkLength() const;
    void SetHourMarkLength(quint8 Value);
    quint8 HourMarkWidth() const;
    void SetHourMarkWidth(quint8 Value);
    THourMarkStyle HourMarkStyle() const;
    void SetHourMarkStyle(THourMarkStyle Value);
    TColor HourPointer() const;
    void SetHourPointer(TColor Value);
    TColor HourPointerShadow() const;
    void SetHourPointerShadow(TColor Value);
    quint8 HourPointerSize() const;
    void SetHourPointerSize(quint8 Value);
    TColor MinuteColor() const;
    void SetMinuteColor(TColor Value);
    TColor MinutePointer() const;
    void SetMinutePointer(TColor Value);
    TColor MinutePointerShadow() const;
    void SetMinutePointerShadow(TColor Value);
    quint8 MinutePointerSize() const;
    void SetMinutePointerSize(quint8 Value);
    quint8 MinuteMarkLength() const;
    void SetMinuteMarkLength(quint8 Value);
    quint8 MinuteMarkWidth() const;
    void SetMinuteMarkWidth(quint8 Value);
    TPointerStyle PointerStyle() const;
    void SetPointerStyle(TPointerStyle Value);
    TColor SecondPointer() const;
    void SetSecondPointer(TColor Value);
    quint8 SecondPointerSize() const;
    void SetSecondPointerSize(quint8 Value);
    TWatchShape Shape() const;
    void SetShape(TWatchShape Value);
    int Size() const;
    void SetSize(int Value);
    TTickMarks TickMarks() const;
    void SetTickMarks(TTickMarks Value);

    std::function<void(TObject* Sender)> OnChange;

private:
    friend void ApplyWatchColorSet(TWatchAppearance& A, TExStyle AStyle);
    // The box colours without OnChange (they follow at the next full repaint).
    void storeAMPMColors(TColor Border, TColor Fill);
    void changed();
    struct Data;
    std::unique_ptr<Data> d;
};

class TWatchSettings : public TObject {
public:
    // Another settings object: Second and TimeOffset directly, then Auto
    // through its writer; any other source is ignored.
    void Assign(const TObject* Source);

    bool Auto() const { return auto_; }
    void SetAuto(bool Value);
    int TimeOffset() const { return timeOffset_; }
    void SetTimeOffset(int Value);
    bool Second() const { return second_; }
    void SetSecond(bool Value);

    std::function<void(TObject* Sender)> OnChange;

private:
    void changed();
    bool auto_ = false;
    int timeOffset_ = 0;
    bool second_ = true;
};

// The watch switches a named style sets besides the look.
struct TWatchStyleSwitches {
    bool ShowAMPM = true;
    bool ShowNumbers = true;
    bool SetsAnimation = false;  // only the classic style switches animation on
    bool Animation = true;
    int AnimationFactor = 10;
};

// Resets the look and applies the preset of a named style for a W x H watch;
// returns the watch switches the style sets.
TWatchStyleSwitches ApplyWatchStyle(TWatchAppearance& A, TWatchStyle Style, int W, int H);
// The watch colour set of a look style (tsCustom: only the centre point's
// outer border and the font colours become black).
void ApplyWatchColorSet(TWatchAppearance& A, TExStyle AStyle);

namespace watchmath {
// The integer nearest to x, a half going to the even neighbour.
int Nearest(double x);
}  // namespace watchmath
