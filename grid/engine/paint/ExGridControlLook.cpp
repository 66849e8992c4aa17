// The control look of a grid: its settings and what each writer hands on to
// the grid.

#include "grid/engine/paint/ExGridControlLook.h"

#include "grid/engine/ExGrid.h"
#include "grid/foundation/styles/DropDownAppearance.h"
#include "platform/picture/Bitmap.h"

// Keeps a grid's settings for drawing its in-cell controls in a private block, whose member
// initialisers are also the values that Init goes back to. Readers take a value straight from that
// block. Writers, largely produced by three macros, store the value and then stop there,
// invalidate the grid, or also hand a gradient colour to the grid. Init and Assign write many
// fields directly and so bypass those side effects. The grid is a plain pointer that may be null
// and is tested before use, while the glyphs and drop-down looks are owned by the block.
struct TControlLook::Data {
    // Both looks are built from the parameter g, not from the member, so their creation does not
    // depend on the order in which the members are declared.
    explicit Data(TExStringGrid* g) : grid(g), dropDownHeader(std::make_unique<THeaderAppearance>(g)),
        dropDownFooter(std::make_unique<TFooterAppearance>(g)) {}
    // Not owned, and Assign leaves it alone, so a look stays tied to the grid it was made for.
    TExStringGrid* grid;
    std::unique_ptr<THeaderAppearance> dropDownHeader;
    std::unique_ptr<TFooterAppearance> dropDownFooter;
    TColor color = clBlack;
    // clNone here keeps drawCommentMark from drawing a mark, even in a cell that has a mark colour
    // of its own.
    TColor commentColor = clRed;
    // The four bitmaps exist from the start and are refilled rather than replaced, so a pointer
    // handed out by a reader stays valid as long as this look does.
    std::unique_ptr<TBitmap> checkedGlyph = std::make_unique<TBitmap>();
    std::unique_ptr<TBitmap> unCheckedGlyph = std::make_unique<TBitmap>();
    std::unique_ptr<TBitmap> radioOnGlyph = std::make_unique<TBitmap>();
    std::unique_ptr<TBitmap> radioOffGlyph = std::make_unique<TBitmap>();
    // clNone stands for a colour that is not set; the writers of the plain gradient colours then
    // tell the grid nothing.
    TColor fixedGradientFrom = clNone;
    TColor fixedGradientTo = clNone;
    TColor fixedGradientMirrorFrom = clNone;
    TColor fixedGradientMirrorTo = clNone;
    TColor fixedGradientHoverFrom = clGray;
    TColor fixedGradientHoverTo = clWhite;
    TColor fixedGradientHoverMirrorFrom = clNone;
    TColor fixedGradientHoverMirrorTo = clNone;
    TColor fixedGradientHoverBorder = clSilver;
    TColor fixedGradientDownFrom = clGray;
    TColor fixedGradientDownTo = clSilver;
    TColor fixedGradientDownMirrorFrom = clNone;
    TColor fixedGradientDownMirrorTo = clNone;
    TColor fixedGradientDownBorder = clGray;
    bool fixedDropDownButton = false;
    int hintMaxWidth = 0;
    // Serves as both width and height when a check box is placed, so 15 gives a box of 15 by 15
    // pixels.
    int checkSize = 15;
    bool checkAlwaysActive = false;
    bool radioAlwaysActive = false;
    // Edge of the button itself; the placement of a single radio button adds 4, so 10 reserves 14
    // by 14 pixels.
    int radioSize = 10;
    TControlStyle controlStyle = csTheme;
    bool dropDownAlwaysVisible = false;
    bool spinButtonsAlwaysVisible = false;
    int dropDownCount = 8;
    // Ranks below the grid's own flat tones: drawButtonCell looks at it when the custom style does
    // not apply.
    bool flatButton = false;
    bool noDisabledCheckRadioLook = false;
    // When true, a button in a cell that cannot be edited keeps its normal, hot or pressed state
    // instead of the disabled one.
    bool noDisabledButtonLook = false;
    TColor progressBorderColor = clGray;
    // Taken off on the left and on the right, so a margin of 2 costs the range indicator 4 pixels
    // of its width; progressMarginY does the same for the height.
    int progressMarginX = 2;
    int progressMarginY = 2;
    bool progressXP = false;
};

TControlLook::TControlLook(TExStringGrid* AGrid) : d(std::make_unique<Data>(AGrid)) {}

// Defaulted here, where Data is complete; in the header it is merely declared and unique_ptr could
// not delete it.
TControlLook::~TControlLook() = default;

// Common end of the writers that change the picture. Without a grid it does nothing, so settings
// can still be written on a look that has none.
void TControlLook::repaint()
{
    if (d->grid)
        d->grid->Invalidate();
}

// Takes the first values from a temporary block, so a changed member initialiser is picked up
// without a second list of constants to keep in step. Sizes, glyphs, flags, margins and the
// drop-down looks keep their current values.
void TControlLook::Init()
{
    // Building it also creates two drop-down looks and four bitmaps; they are released when the
    // function returns.
    const Data first(d->grid);
    // From here to fixedGradientDownBorder the fields are written directly, so these lines neither
    // hand a colour to the grid nor ask for a repaint.
    d->color = first.color;
    d->commentColor = first.commentColor;
    d->progressBorderColor = first.progressBorderColor;
    d->fixedGradientFrom = first.fixedGradientFrom;
    d->fixedGradientTo = first.fixedGradientTo;
    d->fixedGradientMirrorFrom = first.fixedGradientMirrorFrom;
    d->fixedGradientMirrorTo = first.fixedGradientMirrorTo;
    d->fixedGradientHoverFrom = first.fixedGradientHoverFrom;
    d->fixedGradientHoverTo = first.fixedGradientHoverTo;
    d->fixedGradientHoverBorder = first.fixedGradientHoverBorder;
    d->fixedGradientDownFrom = first.fixedGradientDownFrom;
    d->fixedGradientDownTo = first.fixedGradientDownTo;
    d->fixedGradientDownBorder = first.fixedGradientDownBorder;
    // The mirror colours go through their writers so that the grid's copies
    // are cleared too.
    SetFixedGradientHoverMirrorFrom(first.fixedGradientHoverMirrorFrom);
    // With a grid present, each of these writers asks for a repaint even for clNone, and that
    // repaint also covers the fields written directly above.
    SetFixedGradientHoverMirrorTo(first.fixedGradientHoverMirrorTo);
    SetFixedGradientDownMirrorFrom(first.fixedGradientDownMirrorFrom);
    SetFixedGradientDownMirrorTo(first.fixedGradientDownMirrorTo);
}

// No repaint follows the copy, so a caller that wants the new look on screen has to invalidate the
// grid itself.
void TControlLook::Assign(const TObject* Source)
{
    // A null Source gives a null pointer here too and is ignored. Copying from itself ends before
    // the bitmaps and drop-down looks would be assigned from themselves.
    const auto* source = dynamic_cast<const TControlLook*>(Source);
    if (!source || source == this)
        return;
    const Data& s = *source->d;
    d->checkSize = s.checkSize;
    d->radioSize = s.radioSize;
    d->controlStyle = s.controlStyle;
    // The content goes into the existing bitmaps. Moving the pointers instead would empty the
    // source, which is const, and cut off whoever holds a pointer from CheckedGlyph or its
    // siblings.
    d->checkedGlyph->Assign(s.checkedGlyph.get());
    d->unCheckedGlyph->Assign(s.unCheckedGlyph.get());
    d->radioOnGlyph->Assign(s.radioOnGlyph.get());
    d->radioOffGlyph->Assign(s.radioOffGlyph.get());
    d->progressMarginX = s.progressMarginX;
    d->progressMarginY = s.progressMarginY;
    d->commentColor = s.commentColor;
    d->color = s.color;
    d->progressBorderColor = s.progressBorderColor;
    d->checkAlwaysActive = s.checkAlwaysActive;
    d->radioAlwaysActive = s.radioAlwaysActive;
    // Gradient colours are stored as they are, clNone and system colours included; resolving them
    // to RGB is left to the writers.
    d->fixedGradientFrom = s.fixedGradientFrom;
    d->fixedGradientTo = s.fixedGradientTo;
    d->fixedGradientMirrorFrom = s.fixedGradientMirrorFrom;
    d->fixedGradientMirrorTo = s.fixedGradientMirrorTo;
    d->fixedGradientHoverFrom = s.fixedGradientHoverFrom;
    d->fixedGradientHoverTo = s.fixedGradientHoverTo;
    d->fixedGradientHoverMirrorFrom = s.fixedGradientHoverMirrorFrom;
    d->fixedGradientHoverMirrorTo = s.fixedGradientHoverMirrorTo;
    d->fixedGradientHoverBorder = s.fixedGradientHoverBorder;
    d->fixedGradientDownFrom = s.fixedGradientDownFrom;
    d->fixedGradientDownTo = s.fixedGradientDownTo;
    d->fixedGradientDownMirrorFrom = s.fixedGradientDownMirrorFrom;
    d->fixedGradientDownMirrorTo = s.fixedGradientDownMirrorTo;
    d->fixedGradientDownBorder = s.fixedGradientDownBorder;
    d->dropDownAlwaysVisible = s.dropDownAlwaysVisible;
    d->spinButtonsAlwaysVisible = s.spinButtonsAlwaysVisible;
    d->dropDownCount = s.dropDownCount;
    // Both objects stay in place and take over content, so pointers obtained from DropDownFooter
    // and DropDownHeader remain usable.
    d->dropDownFooter->Assign(s.dropDownFooter.get());
    d->dropDownHeader->Assign(s.dropDownHeader.get());
    d->hintMaxWidth = s.hintMaxWidth;
}

THeaderAppearance* TControlLook::DropDownHeader() const { return d->dropDownHeader.get(); }
// Value stays the caller's, and no repaint is asked for here.
void TControlLook::SetDropDownHeader(const THeaderAppearance* Value) { d->dropDownHeader->Assign(Value); }
TFooterAppearance* TControlLook::DropDownFooter() const { return d->dropDownFooter.get(); }
void TControlLook::SetDropDownFooter(const TFooterAppearance* Value) { d->dropDownFooter->Assign(Value); }

// Plain values, and values whose change repaints the grid.
#define LOOK_STORED(Type, Name, field)                                                                         \
    Type TControlLook::Name() const { return d->field; }                                                       \
    void TControlLook::Set##Name(Type Value) { d->field = Value; }
// Repaints even when the new value equals the old one, since nothing is compared. The field is
// stored first, so that a paint finds the new value.
#define LOOK_REPAINTING(Type, Name, field)                                                                     \
    Type TControlLook::Name() const { return d->field; }                                                       \
    void TControlLook::Set##Name(Type Value)                                                                   \
    {                                                                                                          \
        d->field = Value;                                                                                      \
        repaint();                                                                                             \
    }
// A fixed-gradient colour handed to the grid when it is set, or always.
#define LOOK_GRID_COLOR(Name, field, GridSetter, always)                                                       \
    TColor TControlLook::Name() const { return d->field; }                                                     \
    void TControlLook::Set##Name(TColor Value)                                                                 \
    {                                                                                                          \
        d->field = Value;                                                                                      \
        if ((always || Value != clNone) && d->grid) {                                                          \
            d->grid->GridSetter(Value == clNone ? clNone : ColorToRGB(Value));                                 \
            repaint();                                                                                         \
        }                                                                                                      \
    }

// The last argument splits the gradient colours into two groups. SetFixedGradientFrom(clNone)
// stores clNone but leaves the grid's colour and picture as they are;
// SetFixedGradientMirrorFrom(clNone) passes clNone on and repaints. clNone bypasses ColorToRGB
// because it marks a missing colour and has to reach the grid unchanged. Without a grid, both
// groups just store the value.
LOOK_REPAINTING(TColor, Color, color)
LOOK_REPAINTING(TColor, CommentColor, commentColor)
LOOK_GRID_COLOR(FixedGradientFrom, fixedGradientFrom, SetExGradientFrom, false)
LOOK_GRID_COLOR(FixedGradientTo, fixedGradientTo, SetExGradientTo, false)
LOOK_GRID_COLOR(FixedGradientMirrorFrom, fixedGradientMirrorFrom, SetExGradientMirrorFrom, true)
LOOK_GRID_COLOR(FixedGradientMirrorTo, fixedGradientMirrorTo, SetExGradientMirrorTo, true)
LOOK_GRID_COLOR(FixedGradientHoverFrom, fixedGradientHoverFrom, SetExGradientHoverFrom, false)
LOOK_GRID_COLOR(FixedGradientHoverTo, fixedGradientHoverTo, SetExGradientHoverTo, false)
LOOK_GRID_COLOR(FixedGradientHoverMirrorFrom, fixedGradientHoverMirrorFrom, SetExGradientHoverMirrorFrom, true)
LOOK_GRID_COLOR(FixedGradientHoverMirrorTo, fixedGradientHoverMirrorTo, SetExGradientHoverMirrorTo, true)
LOOK_GRID_COLOR(FixedGradientHoverBorder, fixedGradientHoverBorder, SetExGradientHoverBorder, false)
LOOK_GRID_COLOR(FixedGradientDownFrom, fixedGradientDownFrom, SetExGradientDownFrom, false)
LOOK_GRID_COLOR(FixedGradientDownTo, fixedGradientDownTo, SetExGradientDownTo, false)
LOOK_GRID_COLOR(FixedGradientDownMirrorFrom, fixedGradientDownMirrorFrom, SetExGradientDownMirrorFrom, true)
LOOK_GRID_COLOR(FixedGradientDownMirrorTo, fixedGradientDownMirrorTo, SetExGradientDownMirrorTo, true)
LOOK_GRID_COLOR(FixedGradientDownBorder, fixedGradientDownBorder, SetExGradientDownBorder, false)
LOOK_STORED(bool, FixedDropDownButton, fixedDropDownButton)
LOOK_STORED(int, HintMaxWidth, hintMaxWidth)
LOOK_REPAINTING(int, CheckSize, checkSize)
LOOK_STORED(bool, CheckAlwaysActive, checkAlwaysActive)
LOOK_STORED(bool, RadioAlwaysActive, radioAlwaysActive)
LOOK_REPAINTING(int, RadioSize, radioSize)
LOOK_REPAINTING(TControlStyle, ControlStyle, controlStyle)
LOOK_REPAINTING(bool, DropDownAlwaysVisible, dropDownAlwaysVisible)
LOOK_REPAINTING(bool, SpinButtonsAlwaysVisible, spinButtonsAlwaysVisible)
LOOK_STORED(int, DropDownCount, dropDownCount)
LOOK_REPAINTING(bool, FlatButton, flatButton)
LOOK_REPAINTING(bool, NoDisabledCheckRadioLook, noDisabledCheckRadioLook)
LOOK_REPAINTING(bool, NoDisabledButtonLook, noDisabledButtonLook)
LOOK_STORED(TColor, ProgressBorderColor, progressBorderColor)
LOOK_REPAINTING(int, ProgressMarginX, progressMarginX)
LOOK_REPAINTING(int, ProgressMarginY, progressMarginY)
LOOK_REPAINTING(bool, ProgressXP, progressXP)

#undef LOOK_STORED
#undef LOOK_REPAINTING
#undef LOOK_GRID_COLOR

TBitmap* TControlLook::CheckedGlyph() const { return d->checkedGlyph.get(); }
// The glyph readers hand out the owned bitmap itself. The caller must not delete it, and after
// drawing into it must invalidate the grid, because copyGlyph was not involved.
TBitmap* TControlLook::UnCheckedGlyph() const { return d->unCheckedGlyph.get(); }
TBitmap* TControlLook::RadioOnGlyph() const { return d->radioOnGlyph.get(); }
TBitmap* TControlLook::RadioOffGlyph() const { return d->radioOffGlyph.get(); }

// Shared by the four glyph writers, so that a new glyph and the repaint that shows it cannot drift
// apart.
void TControlLook::copyGlyph(TBitmap& Glyph, const TBitmap* Value)
{
    Glyph.Assign(Value);
    repaint();
}

void TControlLook::SetCheckedGlyph(const TBitmap* Value) { copyGlyph(*d->checkedGlyph, Value); }
void TControlLook::SetUnCheckedGlyph(const TBitmap* Value) { copyGlyph(*d->unCheckedGlyph, Value); }
void TControlLook::SetRadioOnGlyph(const TBitmap* Value) { copyGlyph(*d->radioOnGlyph, Value); }
void TControlLook::SetRadioOffGlyph(const TBitmap* Value) { copyGlyph(*d->radioOffGlyph, Value); }
