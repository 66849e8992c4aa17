#pragma once

// The editable string grid control on which every table of the program stands.
// Its member functions live in the folders of the behaviour they belong to
// (engine, cells, services), in files named by concern; ExGridPrivate.h holds the
// state they share.
//
// It stands on the cell store (TBaseGrid), which paints each cell's background
// and lines and hands the inside to RenderCellContent. The settings objects it
// shows (Navigation, MouseActions, ControlLook, SortSettings, PrintSettings, ...)
// are owned by the grid, created and wired to it in a fixed order and copied with
// Assign. Events are std::function members with Sender first, then the system's
// argument order; the cell questions (QueryCellColor, QueryCellEditable, ...)
// apply the grid's own settings first and give their event the last word.

#include "grid/engine/ExGridEvents.h"
#include "grid/engine/ExGridTypes.h"
#include "grid/foundation/cellstore/BaseGrid.h"
#include "grid/foundation/objects/ExObj.h"
#include "grid/foundation/styles/ExStyleIF.h"
#include "grid/foundation/styles/ExUtilShapes.h"
#include "platform/ui/window/BalloonTip.h"
#include "platform/ui/window/EditHolder.h"
#include "platform/ui/controls/CheckBox.h"
#include "platform/ui/paint/Geometry.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

class TBackGround;
class TBalloonSettings;
class THTMLHintWindow;
class THeaderDragButton;
class TNoActiveForm;
class TRowMovesHeld;
class TArrowWindow;
struct TCellGraphicPlacement;
struct TCellBlockHeader;
struct TCellBlockValue;
struct TCopiedRows;
class TBands;
class TBitmap;
class TCellGraphic;
class TCellNode;
class TColumnSize;
class TControlList;
class TControlLook;
class TDragDropSettings;
class TDragScrollOptions;
class TExStringGrid;
struct TSortCompareTexts;
struct TSortKey;
struct TSortKeys;
struct TSortTieColumn;
class TFilter;
class TFilterData;
class TFilterDropDown;
class TFloatingFooter;
class TFooterPanel;
struct TFixedSizingMarks;
struct THintInfo;
namespace platform {
class TBalloonToolTip;
struct TBalloonText;
} // namespace platform
class QFocusEvent;
class TGridCombo;
class TGridSpin;
class TGridEditBtn;
class TGridUnitEditBtn;
class TGridCheckBox;
class TGridButton;
class TGridDatePicker;
class TPopupMenu;
class TExStringGridCheck;
class IGridDropDownEditor;
class QTextEdit;
class TExRichEdit;
class TEditLink;
class TGridTransEdit;
class TGridTransCombo;
class TControlEdit;
class TControlCombo;
class TFocusHelper;
class TGridFocusWindow;
class TGridItem;
class THiddenRowIndex;
class TGridProgressAppearance;
class TGrouping;
enum TSortDirection : int;
class THTMLPictureCache;
class THTMLSettings;
class TImageList;
class TIntList;
class TIcon;
class TPicture;
class TFilePicture;
class TMouseActions;
class TNavigation;
class TPrintSettings;
class TScrollControl;
class TSearchFooter;
class TSearchPanel;
class TShowModified;
class TSizeWhileTyping;
class TSortIndexList;
class TSortSettings;
class TInplaceEdit;
class QWheelEvent;
class QDragEnterEvent;
class QDragMoveEvent;
class QDragLeaveEvent;
class QScrollBar;
class QIODevice;
class QTimer;
class QKeyEvent;
class TStringList;
class TListBox;
class TGridDropTarget;
class TGridDropSource;
class TSyncGrid;
namespace gridstream {
struct Property;
} // namespace gridstream
namespace gridfiles {
class HeldFooterRows;
class LoadedFiles;
} // namespace gridfiles

// Misuse of a grid, with the grid family's fixed English messages.
class EExGridError : public Exception {
public:
    using Exception::Exception;
};

// The unit's process-wide values. The grid whose focus glow follows window
// moves is held weakly: a freed grid reads as none.
TExStringGrid* FocusGlowGrid();
void SetFocusGlowGrid(TExStringGrid* grid);
// The clipboard format of the grid's own cell data.
extern const QString GridCellsClipboardFormat;
// The pointer over links in cells; every grid constructor sets it.
extern TCursor LinkCursor;
// Runs the unit's start-up once per process; every grid constructor calls it.
void GridUnitInitialization();

// Told each new current cell of the grid it is registered with.
class ITExStringGridSelect {
public:
    virtual ~ITExStringGridSelect() = default;
    virtual void SelectionChanged(int ACol, int ARow) = 0;
};

class TExStringGrid : public TBaseGrid, public IExStyle, public IExTones, public platform::EditHolder {
    Q_OBJECT

public:
    // AOwner is the parent widget; a form up its chain is the grid's host form,
    // whose resizing the grid follows.
    explicit TExStringGrid(QWidget* AOwner = nullptr);
    ~TExStringGrid() override;

    // ---- lifecycle ---------------------------------------------------------
    // Finishes a grid whose stored settings have been set; the first showing
    // calls it when the form did not.
    virtual void Loaded();
    bool IsLoading() const;
    bool IsLoaded() const;
    bool IsDestroying() const;
    // Copy from another TExStringGrid; any other source changes nothing.
    virtual void Assign(const TObject* Source);
    virtual void AssignCells(const TObject* Source);
    void Invalidate() override;
    void ApplyScrollBarAlways(bool Flag);
    // The first form up the parent chain of a control, nullptr when none.
    static QWidget* FindHostForm(QWidget* AControl);
    // Moves the focus glow to the current cell.
    void PositionFocusWindow();
    // Shows the glow around the cell rectangle R (client coordinates): a ring
    // 4 pixels wide left and above, 5 right and below.
    void BuildFocusWindow(const TRect& R);
    // Hides the glow and forgets the grid whose glow follows window moves.
    void HideFocusWindow();
    // Set by the in-place editor when it changed the cell: the next Invalidate
    // only clears it.
    void SetEditChange(bool Value);
    // The version as one number, a byte per part from the highest, and as
    // text with its date.
    virtual int GetVersionNr() const;
    virtual QString GetVersionString() const;

    // ---- owned settings objects ---------------------------------------------
    TColumnSize* ColumnSize() const;
    void SetColumnSize(const TColumnSize* Value);
    TNavigation* Navigation() const;
    void SetNavigation(const TNavigation* Value);
    TMouseActions* MouseActions() const;
    void SetMouseActions(const TMouseActions* Value);
    TSearchFooter* SearchFooter() const;
    void SetSearchFooter(const TSearchFooter* Value);
    TControlLook* ControlLook() const;
    void SetControlLook(const TControlLook* Value);
    TBands* Bands() const;
    void SetBands(const TBands* Value);
    TSyncGrid* SyncGrid() const;
    void SetSyncGrid(const TSyncGrid* Value);
    TFocusHelper* FocusHelper() const;
    void SetFocusHelper(const TFocusHelper* Value);
    TPrintSettings* PrintSettings() const;
    void SetPrintSettings(const TPrintSettings* Value);
    THTMLSettings* HTMLSettings() const;
    void SetHTMLSettings(const THTMLSettings* Value);
    TFilter* Filter() const;
    void SetFilter(const TFilter* Value);
    TSortSettings* SortSettings() const;
    void SetSortSettings(const TSortSettings* Value);
    TDragDropSettings* DragDropSettings() const;
    void SetDragDropSettings(const TDragDropSettings* Value);
    TGrouping* Grouping() const;
    void SetGrouping(const TGrouping* Value);
    TFilterDropDown* FilterDropDown() const;
    void SetFilterDropDown(const TFilterDropDown* Value);
    TFloatingFooter* FloatingFooter() const;
    void SetFloatingFooter(const TFloatingFooter* Value);
    TDragScrollOptions* DragScrollOptions() const;
    void SetDragScrollOptions(const TDragScrollOptions* Value);
    TCellNode* CellNode() const;
    void SetCellNode(const TCellNode* Value);
    TSizeWhileTyping* SizeWhileTyping() const;
    TBackGround* BackGround() const;
    void SetBackGround(const TBackGround* Value);
    TGridProgressAppearance* ProgressAppearance() const;
    void SetProgressAppearance(const TGridProgressAppearance* Value);
    TBalloonSettings* Balloon() const;
    void SetBalloon(const TBalloonSettings* Value);
    TShowModified* ShowModified() const;
    void SetShowModified(const TShowModified* Value);
    TFont* FixedFont() const;
    void SetFixedFont(const TFont& Value);
    TFont* ActiveCellFont() const;
    void SetActiveCellFont(const TFont& Value);
    TStringList* ColumnHeaders() const;
    void SetColumnHeaders(const TStringList& Value);
    TStringList* RowHeaders() const;
    void SetRowHeaders(const TStringList& Value);
    // The picture marking the current row in the fixed column; copied in.
    TBitmap* RowIndicator() const;
    void SetRowIndicator(const TBitmap* Value);
    TStringList* LookupItems() const;
    TSortIndexList* SortIndexes() const;
    TIntList* MergedColumns() const;
    TIntList* IgnoreColumns() const;
    TControlList* ControlList() const;
    THTMLPictureCache* ImageCache() const;
    TGridFocusWindow* FocusWindow() const;
    // The values of the last filter drop-down list built.
    TStringList* FilterList() const;
    // Change notifiers are called by FireCellsChanged in registration order.
    // Registering answers the handle that removes the notifier again; removing
    // a handle no longer listed does nothing.
    int RegisterChangeNotifier(TGridChangeNotifier Notifier);
    void UnRegisterNotifier(int Handle);

    // ---- sizes --------------------------------------------------------------
    int FixedRowHeight() const;
    void SetFixedRowHeight(int Value);
    int FixedColWidth() const;
    void SetFixedColWidth(int Value);
    int MinRowHeight() const;
    void SetMinRowHeight(int Value);
    int MaxRowHeight() const;
    void SetMaxRowHeight(int Value);
    int MinColWidth() const;
    void SetMinColWidth(int Value);
    int MaxColWidth() const;
    void SetMaxColWidth(int Value);
    bool SizeGrowOnly() const;
    void SetSizeGrowOnly(bool Value);
    bool IntegralHeight() const;
    void SetIntegralHeight(bool Value);
    bool AutoSize() const;
    void SetAutoSize(bool Value);
    bool SizeWithForm() const;
    void SetSizeWithForm(bool Value);
    int FixedFooters() const;
    void SetFixedFooters(int Value);
    int FixedRightCols() const;
    void SetFixedRightCols(int Value);
    bool FixedRowAlways() const;
    void SetFixedRowAlways(bool Value);
    bool FixedColAlways() const;
    void SetFixedColAlways(bool Value);
    int ZoomFactor() const;
    void SetZoomFactor(int Value);
    TPoint XYOffset() const;
    void SetXYOffset(const TPoint& Value);

    // ---- scroll bars --------------------------------------------------------
    TScrollType ScrollType() const;
    void SetScrollType(TScrollType Value);
    TColor ScrollColor() const;
    void SetScrollColor(TColor Value);
    int ScrollWidth() const;
    void SetScrollWidth(int Value);
    TScrollBarAlways ScrollBarAlways() const;
    void SetScrollBarAlways(TScrollBarAlways Value);
    bool ScrollProportional() const;
    void SetScrollProportional(bool Value);
    bool ScrollSynch() const;
    void SetScrollSynch(bool Value);
    TScrollHintType ScrollHints() const;
    void SetScrollHints(TScrollHintType Value);

    // ---- scrolling ------------------------------------------------------------------
    // The first scrollable row shown; a fixed row or one past the last is ignored.
    void SetTopRow(int Value);
    // Scrolls so that the cell is visible, centring it when it was out of view.
    virtual void ScrollInView(int ACol, int ARow);
    // The cell under a point in screen coordinates, -1 outside the cells.
    void ScreenToCell(const QPoint& ScreenPoint, int& ACol, int& ARow) const;
    // Thumbs sized to the visible part, with ScrollProportional.
    void UpdateVertProportionalBar();
    void UpdateHorzProportionalBar();
    // Suspends the proportional thumbs while the grid zooms.
    bool ScrollLock() const;
    void SetScrollLock(bool Value);
    // The window of the "Row : n" and "Col : n" hints, nullptr before the first.
    QWidget* ScrollHintWindow() const;
    // The slim bars of ssMetro, nullptr when absent.
    TScrollControl* VertScrollControl() const;
    TScrollControl* HorzScrollControl() const;
    void CreateScrollControls();
    void FreeScrollControls();
    // The grid's one in-cell scroll bar and the cell it serves; its actions
    // reach HandleWmVScroll as its own.
    QScrollBar* CellScrollBar();
    void SetCellScrollBarCell(int ACol, int ARow);
    // Places the controls embedded in cells and the in-cell scroll bar;
    // RebuildList first collects the embedded controls again.
    void CellControlsUpdate(bool RebuildList);
    // One step of scrolling while something is dragged near an edge.
    void DragScrollTimerTick();
    // The drag-scroll timer, nullptr while no drag scrolls.
    QTimer* DragScrollTimer() const;
    // Scrolls while a drag nears an edge (Leaving ends it); Accept is left as given.
    virtual void HandleDragOver(int X, int Y, bool Leaving);
    TScrollCellEvent OnScrollCell;
    virtual void FireScrollCell(int ACol, int ARow, int ScrollPosition, int ScrollMin, int ScrollMax);
    // The keys the grid asks of the window's key routing: DLGC_ flags.
    virtual int HandleWmGetDlgCode();
    // Scroll messages: hints, synchronised scrolling and the in-cell bar around
    // the base handling. The vertical one answers 1 when it used the message.
    void WMHScroll(int ScrollCode, int Pos = 0) override;
    void WMVScroll(int ScrollCode, int Pos = 0) override;
    virtual void HandleWmHScroll(int ScrollCode, int Pos);
    virtual int HandleWmVScroll(int ScrollCode, int Pos, bool FromCellScrollBar = false);

    // ---- sizing ---------------------------------------------------------------------
    virtual void AutoSizeColumns(bool DoFixedCols, int Padding);
    virtual void AutoSizeRow(int ARow, int Padding);
    virtual void AutoSizeRows(bool DoFixedRows, int Padding);
    virtual void AutoSizeCells(bool DoFixedCells, int PaddingX, int PaddingY);
    // Scales the columns so that together they fill the control's width.
    virtual void AutoFitColumns(bool DoFixedCells);
    void SizeToCols();
    void SizeToRows();
    void SizeToCells();
    void StretchRightColumn();
    // Gives column Index (-1: the last) the width the others leave free;
    // an index outside the grid raises EExGridError.
    void ApplyColumnStretch(int Index);
    void FitColumnWidth(int ACol, bool GrowOnly);
    void FitRowHeight(int ARow, bool GrowOnly, int Padding);
    void SetRowHeightForLines(int ARow, int Lines, int Padding);
    int MaxLinesInRow(int ARow);
    int HorizontalCellMargin() const;
    int VerticalCellMargin() const;
    void UpdateXYOffset(int X, int Y);
    // Whether a client point lies on a border the user can drag to size.
    bool IsOverSizingBorder(int X, int Y);
    // Moves ARect's top-left corner to where Text rotated by Angle degrees
    // starts, in the canvas font.
    void RotatedTextOrigin(TRect& ARect, int Angle, TVAlignment VAlign, TAlignment HAlign, const QString& Text);
    static void AlignRotatedTextRect(TRect& ARect, TAlignment HAlign, TVAlignment VAlign, int A, int B, int C,
                                     int D, int Angle);
    // Asked after the user sized a column and before an auto-sized width is
    // set; both fire OnUpdateColumnSize.
    virtual void AdjustColumnSize(int ACol, int& AWidth);
    virtual void AdjustAutoColumnSize(int ACol, int& AWidth);

    // ---- looks --------------------------------------------------------------
    TGridLook Look() const;
    void SetLook(TGridLook Value);
    bool Flat() const;
    void SetFlat(bool Value);
    TColor BorderColor() const;
    void SetBorderColor(TColor Value);
    TColor SelectionColor() const;
    void SetSelectionColor(TColor Value);
    TColor SelectionColorTo() const;
    void SetSelectionColorTo(TColor Value);
    TColor SelectionMirrorColor() const;
    void SetSelectionMirrorColor(TColor Value);
    TColor SelectionMirrorColorTo() const;
    void SetSelectionMirrorColorTo(TColor Value);
    TColor SelectionTextColor() const;
    void SetSelectionTextColor(TColor Value);
    bool SelectionColorMixer() const;
    void SetSelectionColorMixer(bool Value);
    int SelectionColorMixerFactor() const;
    void SetSelectionColorMixerFactor(int Value);
    bool ShowSelection() const;
    void SetShowSelection(bool Value);
    TColor HintColor() const;
    void SetHintColor(TColor Value);
    TColor HighlightColor() const;
    void SetHighlightColor(TColor Value);
    TColor HighlightTextColor() const;
    void SetHighlightTextColor(TColor Value);
    bool ActiveCellShow() const;
    void SetActiveCellShow(bool Value);
    TColor ActiveCellColor() const;
    void SetActiveCellColor(TColor Value);
    TColor ActiveCellColorTo() const;
    void SetActiveCellColorTo(TColor Value);
    TColor DisabledFontColor() const;
    void SetDisabledFontColor(TColor Value);
    bool UseDisabledFont() const;
    void SetUseDisabledFont(bool Value);
    TColor URLColor() const;
    void SetURLColor(TColor Value);
    THoverFixedCells HoverFixedCells() const;
    void SetHoverFixedCells(THoverFixedCells Value);
    bool AutoThemeAdapt() const;
    void SetAutoThemeAdapt(bool Value);
    bool ShowDesignHelper() const;
    void SetShowDesignHelper(bool Value);
    // The fixed-cell gradient colours, plain, hovered and pressed.
    TColor ExGradientFrom() const;
    void SetExGradientFrom(TColor Value);
    TColor ExGradientTo() const;
    void SetExGradientTo(TColor Value);
    TColor ExGradientMirrorFrom() const;
    void SetExGradientMirrorFrom(TColor Value);
    TColor ExGradientMirrorTo() const;
    void SetExGradientMirrorTo(TColor Value);
    TColor ExGradientHoverFrom() const;
    void SetExGradientHoverFrom(TColor Value);
    TColor ExGradientHoverTo() const;
    void SetExGradientHoverTo(TColor Value);
    TColor ExGradientHoverMirrorFrom() const;
    void SetExGradientHoverMirrorFrom(TColor Value);
    TColor ExGradientHoverMirrorTo() const;
    void SetExGradientHoverMirrorTo(TColor Value);
    TColor ExGradientHoverBorder() const;
    void SetExGradientHoverBorder(TColor Value);
    TColor ExGradientDownFrom() const;
    void SetExGradientDownFrom(TColor Value);
    TColor ExGradientDownTo() const;
    void SetExGradientDownTo(TColor Value);
    TColor ExGradientDownMirrorFrom() const;
    void SetExGradientDownMirrorFrom(TColor Value);
    TColor ExGradientDownMirrorTo() const;
    void SetExGradientDownMirrorTo(TColor Value);
    TColor ExGradientDownBorder() const;
    void SetExGradientDownBorder(TColor Value);

    // Named colour styles, the component style of the shared style interface,
    // tone sets, desktop colour schemes and the office theme.
    virtual void SetStyle(TExGridStyle Value);
    void SetComponentStyle(TExStyle Value) override;
    TExStyle ComponentStyle() const;
    void SetEditorComponentStyle(TExStyle Value);
    void SetColorTones(const TColorTones& Value) override;
    const TColorTones& ColorTones() const;
    void SetTheme(TXPColorScheme Value);
    void FollowOfficeTheme();
    // The drop-down editors the grid created; they receive its component style
    // and tone set. Either interface may be absent.
    void AddDropDownEditor(IExStyle* AStyle, IExTones* ATones);
    void RemoveDropDownEditor(IExStyle* AStyle, IExTones* ATones);
    // The saved name and the display name of a look; glCustom leaves AText as it is.
    static void LookToText(TGridLook ALook, QString& AText);
    static void LookDisplayName(TGridLook ALook, QString& AText);

    // ---- cell content settings -----------------------------------------------
    TEditorType DefaultEditor() const;
    void SetDefaultEditor(TEditorType Value);
    TAlignment DefaultAlignment() const;
    void SetDefaultAlignment(TAlignment Value);
    TVAlignment VAlignment() const;
    void SetVAlignment(TVAlignment Value);
    bool EnableHTML() const;
    void SetEnableHTML(bool Value);
    bool EnableWheel() const;
    void SetEnableWheel(bool Value);
    bool IntelliZoom() const;
    void SetIntelliZoom(bool Value);
    QString FloatFormat() const;
    void SetFloatFormat(const QString& Value);
    QString CheckTrue() const;
    void SetCheckTrue(const QString& Value);
    QString CheckFalse() const;
    void SetCheckFalse(const QString& Value);
    QChar PasswordChar() const;
    void SetPasswordChar(QChar Value);
    QString XMLEncoding() const;
    void SetXMLEncoding(const QString& Value);
    bool AnchorHint() const;
    void SetAnchorHint(bool Value);
    bool AutoNumAlign() const;
    void SetAutoNumAlign(bool Value);
    TInvalidEntryIcon InvalidEntryIcon() const;
    void SetInvalidEntryIcon(TInvalidEntryIcon Value);
    QString InvalidEntryTitle() const;
    void SetInvalidEntryTitle(const QString& Value);
    QString InvalidEntryText() const;
    void SetInvalidEntryText(const QString& Value);
    THintShowLargeTextPos HintShowLargeTextPos() const;
    void SetHintShowLargeTextPos(THintShowLargeTextPos Value);
    bool EnhRowColMove() const;
    void SetEnhRowColMove(bool Value);
    bool UseInternalHintClass() const;
    void SetUseInternalHintClass(bool Value);
    int GroupColumn() const;
    void SetGroupColumn(int Value);

    // ---- filter, load and save settings --------------------------------------
    bool FilterDropDownAuto() const;
    void SetFilterDropDownAuto(bool Value);
    QString FilterDropDownClear() const;
    void SetFilterDropDownClear(const QString& Value);
    TFilterDropDownColumns FilterDropDownColumns() const;
    void SetFilterDropDownColumns(TFilterDropDownColumns Value);
    bool FilterNormalCellsOnly() const;
    void SetFilterNormalCellsOnly(bool Value);
    bool FilterIncremental() const;
    void SetFilterIncremental(bool Value);
    bool AutoFilterUpdate() const;
    void SetAutoFilterUpdate(bool Value);
    // The filter drop-down is a check list: its checked entries join with OR.
    bool FilterDropDownCheck() const;
    void SetFilterDropDownCheck(bool Value);
    bool SaveFixedCells() const;
    void SetSaveFixedCells(bool Value);
    bool SaveFixedRows() const;
    void SetSaveFixedRows(bool Value);
    bool SaveFixedCols() const;
    void SetSaveFixedCols(bool Value);
    bool SaveHiddenCells() const;
    void SetSaveHiddenCells(bool Value);
    bool SaveVirtCells() const;
    void SetSaveVirtCells(bool Value);
    bool SaveWithHTML() const;
    void SetSaveWithHTML(bool Value);
    bool SaveWithRTF() const;
    void SetSaveWithRTF(bool Value);
    bool QuoteEmptyCells() const;
    void SetQuoteEmptyCells(bool Value);
    bool AlwaysQuotes() const;
    void SetAlwaysQuotes(bool Value);
    bool JavaCSV() const;
    void SetJavaCSV(bool Value);
    // A null character means none.
    QChar Delimiter() const;
    void SetDelimiter(QChar Value);
    bool ShowNullDates() const;
    void SetShowNullDates(bool Value);
    bool LoadFirstRow() const;
    void SetLoadFirstRow(bool Value);
    bool FitCellsInGrid() const;
    void SetFitCellsInGrid(bool Value);
    int PrintPageFrom() const;
    int PrintPageTo() const;

    // ---- events --------------------------------------------------------------
    TClickCellEvent OnClickCell;
    TDblClickCellEvent OnDblClickCell;
    TGridHintEvent OnGridHint;
    TGridWideHintEvent OnGridWideHint;
    TComboChangeEvent OnComboChange;
    TCheckBoxClickEvent OnCheckBoxClick;
    TEditCellDoneEvent OnEditCellDone;
    TGetEditorTypeEvent OnGetEditorType;
    TGridColorEvent OnGetCellColor;
    TGridColorEvent OnGetCellPrintColor;
    TGridBorderEvent OnGetCellBorder;
    TGridBorderEvent OnGetCellPrintBorder;
    TGridBorderPropEvent OnGetCellBorderProp;
    TGridGradientEvent OnGetCellGradient;
    TGridAlignEvent OnGetAlignment;
    TGridFormatEvent OnGetFormat;
    TFloatFormatEvent OnGetFloatFormat;
    TCanEditCellEvent OnCanEditCell;
    TIsFixedCellEvent OnIsFixedCell;
    TIsPasswordCellEvent OnIsPasswordCell;
    TWordWrapEvent OnGetWordWrap;
    THasComboBoxEvent OnHasComboBox;
    THasSpinEditEvent OnHasSpinEdit;
    TGetCheckEvent OnGetCheckTrue;
    TGetCheckEvent OnGetCheckFalse;
    TGetColumnFilterEvent OnGetColumnFilter;
    TGetCellCursorEvent OnGetCellCursor;
    TFixedEditEvent OnFixedEdit;
    TSelectionChangedEvent OnSelectionChanged;
    TAutoDeleteRowEvent OnAutoDeleteRow;
    TNotifyEvent OnFilterDone;
    TCellLoadSaveEvent OnLoadCell;
    TCellLoadSaveEvent OnSaveCell;
    TCellsChangedEvent OnCellsChanged;
    TSearchFooterActionEvent OnSearchFooterAction;
    TButtonClickEvent OnButtonClick;
    TExpandClickEvent OnExpandClick;
    TComboCloseUpEvent OnComboCloseUp;
    TComboCloseUpEvent OnComboDropDown;
    TEllipsClickEvent OnEllipsClick;
    TClickSortEvent OnClickSort;
    TCanSortEvent OnCanSort;
    TCustomCompareEvent OnCustomCompare;
    TRawCompareEvent OnRawCompare;
    TAnchorClickEvent OnAnchorClick;
    TAnchorEvent OnAnchorEnter;
    TAnchorEvent OnAnchorExit;
    TAnchorHintEvent OnAnchorHint;
    TGridBalloonEvent OnCellBalloon;
    TCanInsertRowEvent OnCanInsertRow;
    TAutoInsertRowEvent OnAutoInsertRow;
    TCanAddRowEvent OnCanAddRow;
    TAutoAddRowEvent OnAutoAddRow;
    TCanDeleteRowEvent OnCanDeleteRow;
    TAutoInsertColEvent OnAutoInsertCol;
    TSearchEditChangeEvent OnSearchEditChange;
    TNotifyEvent OnSearchFooterClose;
    TSpinClickEvent OnSpinClick;
    TFloatSpinClickEvent OnFloatSpinClick;
    TDateTimeSpinClickEvent OnTimeSpinClick;
    TDateTimeSpinClickEvent OnDateSpinClick;
    TScrollHintEvent OnScrollHint;
    TColumnSizeEvent OnColumnSize;
    TColumnSizingEvent OnColumnSizing;
    TRowSizeEvent OnRowSize;
    TRowSizingEvent OnRowSizing;
    TEndColumnSizeEvent OnEndColumnSize;
    TUpdateColumnSizeEvent OnUpdateColumnSize;
    TEndRowSizeEvent OnEndRowSize;
    TNotifyEvent OnEditingDone;
    TNotifyEvent OnPainted;
    TAutoAdvanceEvent OnAutoAdvance;
    TCustomCellDrawEvent OnCustomCellBkgDraw;
    TCustomCellDrawEvent OnCustomCellDraw;
    TCustomCellSizeEvent OnCustomCellSize;
    TCustomFilterEvent OnCustomFilter;
    TFilterSelectEvent OnFilterSelect;
    TFilterCheckEvent OnFilterCheck;
    TGroupCalcEvent OnColumnCalc;
    TGroupCalcEvent OnGroupCalc;
    TRowChangingEvent OnRowChanging;
    TColChangingEvent OnColChanging;
    TCellChangingEvent OnCellChanging;
    TRowChangedEvent OnRowChanged;
    TCustomStrToDateEvent OnCustomStrToDate;
    TPrintPageEvent OnPrintPage;
    TPrintGetPageNumEvent OnPrintGetPageNum;
    TPrintPageDoneEvent OnPrintPageDone;
    TPrintStartEvent OnPrintStart;
    TPrintCancelEvent OnPrintCancel;
    TFitToPageEvent OnFitToPage;
    TPrintNewPageEvent OnPrintNewPage;
    TPrintSetSizeEvent OnPrintSetColumnWidth;
    TPrintSetSizeEvent OnPrintSetRowHeight;
    TNodeEvent OnExpandNode;
    TNodeEvent OnContractNode;
    TBeforeNodeEvent OnBeforeExpandNode;
    TBeforeNodeEvent OnBeforeContractNode;
    TRowClickEvent OnRightClickCell;
    TCellAllowEvent OnCanClickCell;
    TControlEvent OnControlClick;
    TControlEvent OnControlEditDone;
    TControlComboListEvent OnControlComboList;
    TControlComboSelectEvent OnControlComboSelect;
    TAllowEvent OnClipboardPaste;
    TAllowEvent OnClipboardCopy;
    TAllowEvent OnClipboardCut;
    TClipboardAfterPasteEvent OnClipboardAfterPasteCell;
    TClipboardAfterPasteEvent OnClipboardAfterPasteWideCell;
    TClipboardBeforePasteEvent OnClipboardBeforePasteCell;
    TClipboardBeforePasteEvent OnClipboardBeforePasteWideCell;
    TCellValidateEvent OnCellValidate;
    TCellValidateEvent OnCellValidateWide;
    TProgressEvent OnFileProgress;
    TProgressEvent OnFilterProgress;
    TCheckBoxClickEvent OnCheckBoxChange;
    TCheckBoxClickEvent OnCheckBoxMouseUp;
    TColorSelectedEvent OnColorSelected;
    TColorSelectEvent OnColorSelect;
    TCellIndexVarEvent OnImageSelected;
    TCellIndexEvent OnImageSelect;
    TCellIndexEvent OnRadioClick;
    TCellIndexEvent OnRadioMouseUp;
    TButtonClickEvent OnRadioButtonClick;
    TComboObjectChangeEvent OnComboObjectChange;
    TNotifyEvent OnRichEditSelectionChange;
    TDragScrollEvent OnDragScroll;
    TEditChangeEvent OnEditChange;
    TDateTimeChangeEvent OnDateTimeChange;
    TFooterPaintEvent OnFooterPaint;
    TCalcFooterEvent OnFooterCalc;
    TRowDisjunctSelectEvent OnRowDisjunctSelect;
    TRowEvent OnRowDisjunctSelected;
    TUnitChangedEvent OnUnitChanged;
    TOleDataEvent OnOleDrop;
    TOleDroppedEvent OnOleDropped;
    TOleDataEvent OnOleDrag;
    TCellAllowEvent OnOleDragOver;
    TOleDragStartEvent OnOleDragStart;
    TOleDragStopEvent OnOleDragStop;
    TOleDropColEvent OnOleDropCol;
    TOleDataEvent OnOleDropFile;
    TOleDataEvent OnOleDropURL;
    TRatingChangeEvent OnRatingChange;
    TIndexAllowEvent OnColumnMove;
    TIndexAllowEvent OnColumnMoving;
    TIndexAllowEvent OnRowMove;
    TIndexAllowEvent OnRowMoving;
    TNotifyEvent OnCreatedFloatingFooter;
    TNotifyEvent OnCreatedSearchFooter;

    // ---- drop-down cell editors: events and the handlers given to the editors ----
    // The date-and-time editor's calendar closed up, or dropped down.
    TNotifyEvent OnDatePickerCloseUp;
    TNotifyEvent OnDatePickerDropDown;
    // A button of a drop-down editor's pop-up header or footer, with the cell.
    std::function<void(TObject* Sender, int ACol, int ARow, int ButtonIndex)> OnDropDownHeaderButtonClick;
    std::function<void(TObject* Sender, int ACol, int ARow, int ButtonIndex)> OnDropDownFooterButtonClick;
    // OnDatePickerCloseUp, then the edit ends under MouseActions.DirectDateClose.
    void DatePickerClosedUp(TObject* Sender);
    // The calendar's marks and size from the picker, then OnDatePickerDropDown.
    void DatePickerDroppedDown(TObject* Sender);
    // OnDateTimeChange with the current cell.
    void DateAndTimePickerChanged(TObject* Sender, double ADateTime);
    void DropDownHeaderButtonClicked(TObject* Sender, int ButtonIndex);
    void DropDownFooterButtonClicked(TObject* Sender, int ButtonIndex);
    // The memo editor's lines go into the current cell at each change.
    void MemoDropDownToCell(const QString& Text);
    // OnColorSelect and OnImageSelect with the current cell, for a pick.
    void FireColorSelect(TColor Color, const QString& Value);
    void FireImageSelect(int Index);
    // ---- end of the drop-down cell editors' block ----

    // ---- query slots -----------------------------------------------------------
    // Each cell query takes the column (display index unless said otherwise) and
    // the row, then the answer, which starts as the grid's own value so that an
    // event only needs to change it.
    virtual TCellType GetCellType(int ACol, int ARow);
    virtual TCellGraphic* GetCellGraphic(int ACol, int ARow);
    // Whether the cell shows rotated text, and its angle in degrees.
    virtual bool IsRotated(int ACol, int ARow, int& aAngle);
    virtual bool HasClickableGraphic(int ACol, int ARow);
    virtual QString GetFormattedCell(int ACol, int ARow);
    virtual void QueryFloatFormat(int ACol, int ARow, QString& AFormat);
    virtual void QueryCellHint(int ACol, int ARow, QString& AHint, QString& AWideHint);
    virtual void QueryCellColor(int ACol, int ARow, TGridDrawState AState, TBrush* ABrush, TFont* AFont);
    virtual void QueryCellPrintColor(int ACol, int ARow, TGridDrawState AState, TBrush* ABrush, TFont* AFont);
    virtual void QueryCellBorder(int ACol, int ARow, TPen* APen, TCellBorders& Borders);
    virtual void QueryCellPrintBorder(int ACol, int ARow, TPen* APen, TCellBorders& Borders);
    virtual void QueryCellAlignment(int ACol, int ARow, TAlignment& HAlign, TVAlignment& VAlign);
    virtual void QuerySortFormat(int ACol, TSortStyle& AStyle, QString& APrefix, QString& ASuffix);
    virtual void QueryEditorType(int ACol, int ARow, TEditorType& AEditor);
    virtual void ConfigureCellEditor(int ACol, int ARow, TEditorType& AEditor);
    virtual bool QueryNoEditor(int ACol, int ARow);
    virtual void QueryFixedCell(int ACol, int ARow, bool& AIsFixed);
    virtual void QueryCellEditable(int ACol, int ARow, bool& CanEdit);
    // OnRowChanging, OnColChanging and OnCellChanging for a move of the
    // current cell to (ACol, ARow), each only for what changes.
    virtual void QueryCellChange(int ACol, int ARow, bool& Allow);
    virtual void QueryCanEditCell(int ARow, int ACol, bool& CanEdit);
    virtual void QueryPasswordCell(int ACol, int ARow, bool& IsPassword);
    virtual void QueryWordWrap(int ACol, int ARow, bool& AWordWrap);
    virtual bool QueryHasComboBox(int ACol, int ARow);
    virtual bool QueryHasSpinEdit(int ACol, int ARow);
    virtual void QueryCheckTrue(int ACol, int ARow, QString& Value);
    virtual void QueryCheckFalse(int ACol, int ARow, QString& Value);
    virtual bool BuildColumnFilterList(int ACol);
    virtual void QueryCellCursor(int ACol, int ARow, int X, int Y);
    virtual void QueryFixedCellEditor(int ACol, int ARow, TGridFixedCellEditor& AEditor, TStringList* Values);
    virtual void GetCellValueText(int ACol, int ARow, QString& Value);
    virtual void GetCellSaveText(int ACol, int ARow, QString& Value);
    // The save text of the cell itself: a covered cell of a merged range
    // gives the text it holds (as stored, not the range's shown text), any
    // other cell its GetCellSaveText.
    void GetCellOwnSaveText(int ACol, int ARow, QString& Value);
    virtual void SetCellLoadText(int ACol, int ARow, const QString& Value);
    // The text of a cell without its markup, masked when it is a password cell.
    QString AccessibleCellText(int ACol, int ARow) override;
    // The font a cell draws with: a scratch font from its properties, or Font.
    TFont* GetCellFont(int ACol, int ARow);
    bool IsFixed(int ACol, int ARow) override;
    bool HasCellBorderEvent() override;
    int RowNodeIndent(int ARow) override;
    bool HasNodeRows() override;

    // ---- cell graphics ---------------------------------------------------------
    // Columns are real indexes, rows display rows. A cell owns its graphic; the
    // shared check-box graphics that grids lend out are never stored or freed.
    // Frees the cell's own graphic and attaches a new one of kind ctNone.
    TCellGraphic* CreateCellGraphic(int ACol, int ARow);
    // Detaches and frees the cell's graphic and repaints the cell; false when
    // it has none.
    bool RemoveCellGraphic(int ACol, int ARow);
    bool RemoveCellGraphicOfType(int ACol, int ARow, TCellType Kind);
    // Whether the graphic of the cell's merge base cell is one of the kinds.
    bool HasGraphicOfKind(int ACol, int ARow, std::initializer_list<TCellType> Kinds);
    // The size of a cell's graphic as placed on screen; ReservedHeight is kept
    // for text by auto-sizing.
    virtual TPoint GetCellGraphicSize(int ACol, int ARow);
    virtual void MeasureCellGraphic(int ACol, int ARow, int ReservedHeight, TPoint& Size);
    // The size used by printing, in a box of BoxWidth by BoxHeight at Scale.
    virtual void MeasureCellGraphicInCell(int ACol, int ARow, int BoxWidth, int BoxHeight, double Scale,
                                          TPoint& Size);
    // The image list of image cells.
    virtual TImageList* GetCellImageList();
    TImageList* GridImages() const;
    void SetGridImages(TImageList* Value);
    // The graphic of a cell (real column) with its size, its placement and
    // whether the cell text is drawn beside it.
    TCellGraphicPlacement GetCellGraphicPlacement(int ACol, int ARow);
    // A check box in R: Checked, or with IsTriState the state TriState
    // (unchecked 0, checked 1, grayed 2), in a control style.
    void DrawCellCheckBox(TCanvas* Canvas, const TRect& R, bool Checked, int TriState, bool IsTriState,
                          TControlStyle Style, bool Grayed, bool Enabled);
    // Count radio buttons with the texts of Items in R, side by side or
    // stacked (upward with Upward); CheckedIndex -1 checks the item equal to
    // the cell text. ACol is the real column.
    void DrawCellRadioGroup(TCanvas* Canvas, const TRect& R, bool Upward, double Scale, TControlStyle Style,
                            int ARow, int ACol, bool Selected, const TStringList* Items, bool Disabled,
                            bool Horizontal, int CheckedIndex, int Count);
    static double ClampPercent(double Value);
    // The percentage of a level progress: the value's distance from Minimum
    // against the range, 0 for an empty range.
    static int LevelProgressPercentage(int Value, int Minimum, int Maximum);
    // Addresses in cell text shown as links.
    bool URLShowInText() const;
    void SetURLShowInText(bool Value);
    void QueryDisplayText(int ACol, int ARow, QString& Value) override;
    // The cell holds wide text: it begins with a bar and a backslash.
    bool IsWideCell(int ACol, int ARow);

    // ---- check boxes in cells ----------------------------------------------------
    // A data check box is checked exactly when its text equals the cell's
    // check-true text; setting or toggling writes the check-true or check-false
    // text. The state operations take the real row, the others display rows.
    virtual bool HasCheckBox(int ACol, int ARow);
    bool HasDataCheckBox(int ACol, int ARow);
    bool HasDataDrivenGraphic(int ACol, int ARow);
    virtual bool IsInCheckBox(int ACol, int ARow, int X, int Y);
    virtual bool GetCheckBoxState(int ACol, int ARow, bool& State);
    bool GetCheckBoxState(int ACol, int ARow, TCheckBoxState& State);
    bool SetCheckBoxState(int ACol, int ARow, bool State);
    bool IsChecked(int ACol, int ARow);
    // The one toggle of every check kind; FromUser asks whether the cell may be
    // edited unless ControlLook.CheckAlwaysActive.
    virtual bool ToggleCellCheck(int ACol, int ARow, bool FromUser);
    bool ToggleCheckBox(int ACol, int ARow);
    // Sets a state and fires OnCheckBoxChange when it changed.
    bool SetCheckStateNotify(int ACol, int ARow, bool Value);
    virtual void FireCheckBoxChange(int ACol, int ARow, bool State);
    // The selection-change handler given to the in-place rich editor.
    void RichEditSelectionChanged(TObject* Sender);
    static TCheckBoxState BoolToCheckBoxState(bool bChecked);
    // The object slot of a cell by its real row, hidden rows included.
    TObject* GetRawCellObject(int ACol, int ARow);
    // Raise "Invalid cell" beyond the grid, hidden columns and rows counted.
    void AddCheckBox(int ACol, int ARow, bool State, bool Data);
    void AddCheckBox(int ACol, int ARow, TCheckBoxState State);
    // Every row from FixedRows (from 0 with MouseActions.CheckAllCheck); node
    // rows get three-state boxes, summary rows none.
    void AddCheckBoxColumn(int ACol, bool DefaultState = false, bool DataCheckBox = false);
    void AddTriStateCheckBoxColumn(int ACol, TCheckBoxState State);
    void RemoveCheckBox(int ACol, int ARow);
    void RemoveCheckBoxColumn(int ACol);
    // Only for three-state boxes; fires nothing.
    bool SetCheckBoxState(int ACol, int ARow, TCheckBoxState State);
    void CheckAll(int ACol);
    void UnCheckAll(int ACol);

    // ---- radio groups and radio buttons ---------------------------------------------
    // A radio group keeps its options in one cell (the list stays the caller's
    // with AddRadio, the graphic's with CreateRadio); the radio buttons of a
    // column form one group.
    void AddRadio(int ACol, int ARow, int DirRadio, int IdxRadio, TStringList* sl);
    TStringList* CreateRadio(int ACol, int ARow, int DirRadio, int IdxRadio);
    bool SetRadioIdx(int ACol, int ARow, int IdxRadio);
    TStringList* GetRadioStrings(int ACol, int ARow);
    void RemoveRadio(int ACol, int ARow);
    void AddRadioButton(int ACol, int ARow, bool State = false);
    void AddRadioButtonColumn(int ACol);
    void RemoveRadioButton(int ACol, int ARow);
    void RemoveRadioButtonColumn(int ACol);
    bool IsRadioButtonChecked(int ACol, int ARow);
    bool SetRadioButtonState(int ACol, int ARow, bool State);
    int GetRadioButtonColumnIndex(int ACol);
    // Selects a radio button and clears the selected ones of its column,
    // fixed rows included; fires nothing.
    virtual bool CheckRadioButtonCell(int ACol, int ARow, bool FromUser);

    // ---- node rows ---------------------------------------------------------------------
    // A node row carries a node graphic in column 0 and heads a block of span
    // rows; contracting hides the rest of the block. Rows named real are
    // indexes as if no row were hidden, the others display rows.
    void AddNode(int ARow, int Span);
    // Expands the node, lowers the levels of its block and removes it; a row
    // that is no node is left alone.
    void RemoveNode(int ARow);
    void RemoveAllNodes();
    bool IsSummary(int ARow);
    // True while contracted; false for a row that is no node.
    bool GetNodeState(int ARow);
    void SetNodeState(int ARow, bool Value);
    int GetNodeLevel(int ARow);
    int GetNodeSpan(int ARow);
    void SetNodeSpan(int ARow, int Span);
    void UpdateNodeSpan(int ARow, int Delta);
    int GetSubNodeCount(int ARow);
    void UpdateSubNodeCount(int ARow, int Delta);
    // The expansion proper, without the ExpandOne rule.
    void ExpandNodeCore(int ARow);
    void ExpandAll();
    void ContractAll();
    // What opening the contracted nodes for a save showed: the nodes (real
    // rows, top down) with their contractions' tags, and each row shown with
    // its real index, tag and level.
    struct TNodesOpened {
        std::vector<int> Nodes;
        std::vector<int> Tags;
        struct TRow {
            int Real;
            int Tag;
            int Level;
        };
        std::vector<TRow> Rows;
    };
    // Shows the rows of every contracted node together, and hides them again
    // together as they were: a save writes them without contracting each node.
    TNodesOpened OpenContractedNodes();
    void CloseOpenedNodes(const TNodesOpened& Opened);
    // The node row heading the block of a row; a top-level node row answers
    // itself, a row outside every block -1.
    int GetParentRow(int ARow);
    void InsertChildRow(int ARow, int InsertAt = 0);
    void RemoveChildRow(int ARow);
    void InsertNormalRow(int ARow);
    void RemoveNormalRow(int ARow);
    // The tree line of a row: 0 node row, 2 when the next row lies in a block
    // at least as deep, else 1.
    int GetNodeSpanType(int ARow);
    // Whether a click at client X in column 0 of a node row hits its glyph.
    virtual bool IsOnNodeGlyph(int ARow, int X);
    // ARow is a real row.
    void MarkSummaryRow(int ARow);
    // Removes rows with their cell properties, keeping hidden-row records,
    // footers, row marks, the current cell and the top row in step.
    virtual void RemoveRows(int RowIndex, int RCount);

    // ---- cell decorations --------------------------------------------------------------
    // Add members store the caller's object, which stays the caller's; Create
    // members make an object the graphic owns. Has members test the merge base
    // cell; Get, Is and Set members the cell itself, answering the neutral
    // value for another kind.
    TBitmap* CreateBitmap(int ACol, int ARow, bool Transparent, TCellHAlign hal, TCellVAlign val);
    void AddBitmap(int ACol, int ARow, TBitmap* ABmp, bool Transparent, TCellHAlign hal, TCellVAlign val);
    TBitmap* GetBitmap(int ACol, int ARow);
    bool HasBitmap(int ACol, int ARow);
    void RemoveBitmap(int ACol, int ARow);
    TIcon* CreateIcon(int ACol, int ARow, TCellHAlign hal, TCellVAlign val);
    void AddIcon(int ACol, int ARow, TIcon* AIcon, TCellHAlign hal, TCellVAlign val);
    void RemoveIcon(int ACol, int ARow);
    TPicture* CreatePicture(int ACol, int ARow, bool Transparent, TStretchMode StretchMode, int Padding,
                            TCellHAlign hal, TCellVAlign val);
    void AddPicture(int ACol, int ARow, TPicture* APicture, bool Transparent, TStretchMode StretchMode, int Padding,
                    TCellHAlign hal, TCellVAlign val);
    TPicture* GetPicture(int ACol, int ARow);
    bool HasPicture(int ACol, int ARow);
    void RemovePicture(int ACol, int ARow);
    TFilePicture* CreateFilePicture(int ACol, int ARow, bool Transparent, TStretchMode StretchMode, int Padding,
                                    TCellHAlign hal, TCellVAlign val);
    void AddFilePicture(int ACol, int ARow, TFilePicture* AFilePicture, bool Transparent, TStretchMode StretchMode,
                        int Padding, TCellHAlign hal, TCellVAlign val);
    TFilePicture* GetFilePicture(int ACol, int ARow);
    void RemoveFilePicture(int ACol, int ARow);
    // The image-list kinds need GridImages; without it they do nothing.
    void AddImageIdx(int ACol, int ARow, int Aidx, TCellHAlign hal, TCellVAlign val);
    bool GetImageIdx(int ACol, int ARow, int& Idx);
    void SetImageIdx(int ACol, int ARow, int Idx);
    void RemoveImageIdx(int ACol, int ARow);
    void AddDataImage(int ACol, int ARow, int Aidx, TCellHAlign hal, TCellVAlign val);
    bool HasDataImage(int ACol, int ARow);
    void RemoveDataImage(int ACol, int ARow);
    // Dir 0 side by side, any other value stacked; fill the list through
    // GetCellImages.
    void AddMultiImage(int ACol, int ARow, int Dir, TCellHAlign hal, TCellVAlign val);
    void RemoveMultiImage(int ACol, int ARow);
    TIntList* GetCellImages(int ACol, int ARow);
    // The change event of every multi-image list: repaints its cell.
    void MultiImageChanged(TObject* Sender, int ACol, int ARow);
    // The key image sorting orders image cells by; -1 for other kinds.
    qint64 GetCellImageKey(int ACol, int ARow);
    void AddProgress(int ACol, int ARow, TColor FGColor, TColor BKColor);
    void AddProgressEx(int ACol, int ARow, TColor FGColor, TColor FGTextColor, TColor BKColor, TColor BKTextColor);
    void AddProgressFormatted(int ACol, int ARow, TColor FGColor, TColor FGTextColor, TColor BKColor,
                              TColor BKTextColor, const QString& Fmt, int Min, int Max);
    bool HasProgress(int ACol, int ARow);
    void RemoveProgress(int ACol, int ARow);
    void AddExProgress(int ACol, int ARow, int Min, int Max);
    void RemoveExProgress(int ACol, int ARow);
    void AddProgressPie(int ACol, int ARow, TColor Color, int Value);
    void SetProgressPie(int ACol, int ARow, int Value);
    void RemoveProgressPie(int ACol, int ARow);
    void AddRangeIndicator(int ACol, int ARow, int Range, TColor NegColor, TColor PosColor, bool ShowValue);
    void RemoveRangeIndicator(int ACol, int ARow);
    void AddComment(int ACol, int ARow, const QString& Comment);
    void AddColorComment(int ACol, int ARow, const QString& Comment, TColor Color);
    void SetComment(int ACol, int ARow, const QString& Value);
    QString GetComment(int ACol, int ARow);
    bool IsComment(int ACol, int ARow, QString& Comment);
    void RemoveComment(int ACol, int ARow);
    void RemoveAllComments();
    void AddShape(int ACol, int ARow, TCellShape Shape, TColor FillColor, TColor LineColor, TCellHAlign hal,
                  TCellVAlign val);
    void SetShapeColor(int ACol, int ARow, TColor FillColor);
    TColor GetShapeColor(int ACol, int ARow);
    void RemoveShape(int ACol, int ARow);
    void AddRating(int ACol, int ARow, int Scale, TColor FillColor, TColor EmptyColor);
    void RemoveRating(int ACol, int ARow);
    // A rating click proposes NewRate; OnRatingChange may change or refuse it.
    virtual bool FireRatingChange(int ACol, int ARow, int& NewRate);
    void AddScrollBar(int ACol, int ARow, bool AutoRange);
    virtual bool HasScrollBar(int ACol, int ARow);
    bool HasAutoRangeScrollBar(int ACol, int ARow);
    void SetScrollPosition(int ACol, int ARow, int Pos);
    // -1 without a scroll bar.
    virtual int GetScrollPosition(int ACol, int ARow);
    void SetScrollProp(int ACol, int ARow, TScrollProp Prop);
    // (-1, -1) without a scroll bar.
    TScrollProp GetScrollProp(int ACol, int ARow);
    void RemoveScrollBar(int ACol, int ARow);
    // Marks ErrLen characters from ErrPos for the error underline.
    void AddMarker(int ACol, int ARow, int ErrPos, int ErrLen);
    void GetMarker(int ACol, int ARow, int& ErrPos, int& ErrLen);
    void RemoveMarker(int ACol, int ARow);
    void RemoveAllMarkers();
    // Buttons of bw by bh pixels; the caption and push members take the
    // display column.
    void AddButton(int ACol, int ARow, int bw, int bh, const QString& Caption, TCellHAlign hal, TCellVAlign val);
    void AddBitButton(int ACol, int ARow, int bw, int bh, const QString& Caption, TBitmap* Glyph, TCellHAlign hal,
                      TCellVAlign val);
    TBitmap* CreateBitButton(int ACol, int ARow, int bw, int bh, const QString& Caption, TCellHAlign hal,
                             TCellVAlign val);
    void SetButtonText(int ACol, int ARow, const QString& Caption);
    QString GetButtonText(int ACol, int ARow);
    void RemoveButton(int ACol, int ARow);
    void RemoveBitButton(int ACol, int ARow);
    void RemoveAllButtons();
    // A balloon attaches to a check box or radio button, or stands alone in a
    // cell without a graphic.
    void AddBalloon(int ACol, int ARow, const QString& Title, const QString& Text, platform::TBalloonIcon Icon);
    void RemoveBalloon(int ACol, int ARow);
    bool HasBalloon(int ACol, int ARow);
    bool IsBalloon(int ACol, int ARow, QString& Title, QString& Text, platform::TBalloonIcon& Icon);
    // Collapsed height is the row's height now.
    void AddExpand(int ACol, int ARow, int ExpandedHeight);
    void RemoveExpand(int ACol, int ARow);
    bool GetExpandState(int ACol, int ARow);
    // DefaultRowHeight without a graphic.
    int GetExpandHeight(int ACol, int ARow, bool Expanded);
    // The object is drawn and measured through IGridCell; it stays the caller's.
    void AddInterfacedCell(int ACol, int ARow, TObject* AObject);
    TObject* GetInterfacedCell(int ACol, int ARow);
    void RemoveInterfacedCell(int ACol, int ARow);
    // Angles are brought into 0 ... 360.
    void AddRotated(int ACol, int ARow, qint16 AAngle, const QString& s);
    void SetRotated(int ACol, int ARow, int AAngle);
    void RemoveRotated(int ACol, int ARow);

    // ---- cell editors ---------------------------------------------------------------
    // The combo editor, made hidden with the grid on first use.
    TGridCombo* EditCombo();
    // The hidden rich edit that converts, draws and measures rich-text cells,
    // and the editor of edRichEdit cells; both made on first use.
    TExRichEdit* RichEdit();
    TExRichEdit* InplaceRichEdit();
    // A selected rich-text cell keeps its own text colours instead of the
    // selection's (off by default).
    bool SelectionRTFKeep() const;
    void SetSelectionRTFKeep(bool Value);
    // The link that edits edCustom cells; the grid does not own it.
    TEditLink* EditLink() const;
    void SetEditLink(TEditLink* Value);
    // Set while the grid moves the focus itself, so that editors losing it
    // do not end their edit.
    bool InvokedFocusChange() const;
    void SetInvokedFocusChange(bool Value);
    // The editors of fixed cells and of the form controls in cell markup.
    TGridTransEdit* EditTrans();
    TGridTransCombo* ComboTrans();
    TControlEdit* ControlEdit();
    TControlCombo* ControlCombo();
    // Opens the editor of one form control of a cell; R is the control's
    // rectangle in the grid's client coordinates.
    void ShowCellControlEditor(const QString& CellText, const QString& CtrlType, int ARow, int ACol, int ACol2,
                               const TRect& R, const QString& CtrlValue, const QString& CtrlID);
    // Writes the open form-control editor's value into its tag's VALUE.
    void EndCellControlEdit();
    void CellControlComboSelected(QObject* Sender);
    bool CtrlEditing() const;
    // The fixed cell whose editor is open (display column), -1 when none.
    int FixedColEdit() const;
    int FixedRowEdit() const;
    void HandleFixedCellEditChange(QObject* Sender);
    // The other special editors, each made hidden on first use.
    TGridSpin* SpinEdit();
    TGridEditBtn* EditBtn();
    TGridUnitEditBtn* UnitEditBtn();
    TGridCheckBox* EditCheck();
    TGridButton* GridButton();
    TGridDatePicker* DateTimePicker();
    // The drop-down editor registered for a kind, made on first use; nullptr
    // while no editor is registered for it.
    IGridDropDownEditor* DropDownEditor(TEditorType Kind);
    IGridDropDownEditor* TrackbarDropDown() { return DropDownEditor(edTrackbarDropDown); }
    IGridDropDownEditor* MemoDropDown() { return DropDownEditor(edMemoDropDown); }
    IGridDropDownEditor* CalculatorDropDown() { return DropDownEditor(edCalculatorDropDown); }
    IGridDropDownEditor* TimePickerDropDown() { return DropDownEditor(edTimePickerDropDown); }
    IGridDropDownEditor* DetailPickerDropDown() { return DropDownEditor(edDetailDropDown); }
    IGridDropDownEditor* GridDropDown() { return DropDownEditor(edGridDropDown); }
    IGridDropDownEditor* ColorPickerDropDown() { return DropDownEditor(edColorPickerDropDown); }
    IGridDropDownEditor* ImagePickerDropDown() { return DropDownEditor(edImagePickerDropDown); }
    IGridDropDownEditor* ExGridDropDown() { return DropDownEditor(edExGridDropDown); }
    IGridDropDownEditor* DateAndTimePicker() { return DropDownEditor(edDateTimeEdit); }
    // The linked cell checker; freeing it clears the link.
    TExStringGridCheck* CellChecker() const;
    void SetCellChecker(TExStringGridCheck* Value);

    // ---- notifications ---------------------------------------------------------
    virtual void FireFilterDone();
    virtual void FireSearchFooterAction(const QString& Value, int ACol, int ARow, TSearchAction SearchAction);
    virtual void FireButtonClick(int ACol, int ARow);
    virtual void FireExpandClick(int ACol, int ARow, bool Expanded);
    virtual void FireComboCloseUp(int ARow, int ACol);
    virtual void FireComboDropDown(int ARow, int ACol);
    virtual void FireSelectionChanged(int ALeft, int ATop, int ARight, int ABottom);
    virtual void FireCellsChanged(const TRect& R);
    virtual void FireClickSort(int ACol);
    virtual void FireCheckBoxClick(int ACol, int ARow, bool State);
    virtual void FireEllipsClick(int ACol, int ARow, QString& S);
    virtual void RememberCellBeforeEdit(int ACol, int ARow);
    virtual void MoveToFirstRow();
    virtual void AddRowAtEnd();
    virtual bool QueryCanAddRow();
    virtual bool QueryCanInsertRow(int ARow);
    virtual bool QueryFormattedClipboard();
    virtual void DisableEditingOption();
    virtual bool QueryDesignMode();
    virtual void InvalidateGrid();
    virtual void NavigationChanged();
    virtual void MouseActionsChanged();
    virtual void ExportNotification(int AState, int ARow);
    virtual void ImportNotification(int AState, int ARow);
    virtual void EditCaretMoved(const QString& AText, int APos);
    virtual void InplaceEditKeyDown(Word& Key, TShiftState Shift);
    virtual void AfterEditKeyF2();
    virtual void BeforeSelectAll(TGridRect& ARect);
    virtual void BeforeCornerSelectAll(TGridRect& ARect);
    virtual void BeforePasteCells();
    virtual void AfterPasteCells();
    // Runs after each wheel step with the rows moved; a descendant may leave
    // Handled set to have the wheel events fired.
    virtual void AfterWheelScroll(int RowDelta, bool& Handled);
    virtual void CellSelectorClick();
    virtual void EditFormulaMode(bool IsFormula);
    virtual void BeforeShowColumnHeaders();

    // ---- cell drawing --------------------------------------------------------------
    bool URLShow() const;
    void SetURLShow(bool Value);
    bool URLFull() const;
    void SetURLFull(bool Value);
    bool URLUnderlineOnHover() const;
    void SetURLUnderlineOnHover(bool Value);
    bool EnhTextSize() const;
    void SetEnhTextSize(bool Value);
    bool Multilinecells() const;
    void SetMultilinecells(bool Value);
    bool XYOffsetTopLeftOnly() const;
    void SetXYOffsetTopLeftOnly(bool Value);
    bool NoDefaultDraw() const;
    void SetNoDefaultDraw(bool Value);
    bool NoImageAndText() const;
    void SetNoImageAndText(bool Value);
    bool HideFocusRect() const;
    void SetHideFocusRect(bool Value);
    bool SelectionRectangle() const;
    void SetSelectionRectangle(bool Value);
    TColor SelectionRectangleColor() const;
    void SetSelectionRectangleColor(TColor Value);
    bool SelectionResizer() const;
    void SetSelectionResizer(bool Value);
    // A right click on a cell holding a URL opens its editor (with URLShow).
    bool URLEdit() const;
    void SetURLEdit(bool Value);
    // Fixed cells are drawn pushed while pressed; a press and release on a
    // fixed column's cell clicks it as a button (OnButtonClick).
    bool FixedAsButtons() const;
    void SetFixedAsButtons(bool Value);
    // Setting it, whatever the value, switches on what a spreadsheet needs:
    // the selection frame and its grip, the smart clipboard, editing, range
    // selection and RangeSelectAndEdit.
    bool SpreadSheet() const;
    void SetSpreadSheet(bool Value);
    // The colour of the four arrows that mark where a moved column or row lands.
    TColor ArrowColor() const;
    void SetArrowColor(TColor Value);
    // The fixed row whose cells show the filter button of their column.
    int FilterDropDownRow() const;
    void SetFilterDropDownRow(int Value);
    // Whether the sort indicator is drawn in the cell's row.
    bool ShowsSortGlyph(int ACol, int ARow);
    // Draws the inside of a cell; ACol is the display column.
    void RenderCellContent(TCanvas* Canvas, int ACol, int ARow, const TRect& ARect, TGridDrawState AState) override;
    // Draws a cell holding rich text through the hidden rich editor.
    void DrawRichTextCell(int ACol, int ARow, const TRect& ARect, TCanvas* Canvas);

    // ---- painting frame and window procedure -------------------------------------
    TIntelliPan IntelliPan() const;
    void SetIntelliPan(TIntelliPan Value);
    // Changes ZoomFactor by Step; a result outside -10 ... 10 is ignored.
    void Zoom(int Step);
    // Fires OnEditCellDone for the cell once the current event is handled.
    void PostGridEditDone(int ACol, int ARow);
    // Shows a dotted sizing line at X (Y), or removes it when it is shown there.
    void DrawColumnSizingLine(int X);
    void DrawRowSizingLine(int Y);
    // Middle-button panning: whether it runs, the cursor number it shows
    // (8000 ... 8008, 0 when none) and one step of its timer.
    bool Panning() const;
    int PanCursor() const;
    void PanTick();
    // The background outside the cells.
    void PaintEmptyArea();
    TMouseWheelUpDownEvent OnMouseWheelDown;
    TMouseWheelUpDownEvent OnMouseWheelUp;

    // ---- dimensions and typed cells ---------------------------------------------
    // RowCount counts the fixed, data and footer rows that are shown. The
    // footer rows keep their texts and stay last: blank records open, or the
    // last records go, just above them; a count too small for any record left
    // cuts the footer rows from the bottom. The footer row shown as the fixed
    // last row travels to the new last row.
    void SetRowCount(int Value);
    void SetColCount(int Value);
    // With FixedRowAlways (FixedColAlways) a grid without fixed rows (columns)
    // still reads one; the requested value is remembered and applied again once
    // the grid is large enough.
    int FixedRows() const;
    void SetFixedRows(int Value);
    int FixedCols() const;
    void SetFixedCols(int Value);
    // The VALUE of the form control with that ID in the cell's markup; empty
    // when there is none. Writing rewrites that control and stores the cell.
    QString CtrlVal(int ACol, int ARow, const QString& ControlID);
    void SetCtrlVal(int ACol, int ARow, const QString& ControlID, const QString& Value);
    // The longest text the in-place editor takes; 0 for no limit.
    int MaxEditLength() const;
    void SetMaxEditLength(int Value);
    // The version number as four decimal parts, highest byte first.
    QString Version() const;
    // The right fixed columns that are not hidden.
    int VisibleFixedRightCols() const;
    // FixedCols, but the node column when there are no fixed columns and the
    // grid has node rows.
    int LeadingFixedCols();
    // Moves the current column; a synchronised grid follows when asked to.
    void SetCol(int Value);
    // Cells read as numbers: markup left out, trimmed, empty or "-" as 0; any
    // other text that is not a number raises EExGridError. Ints and Floats take
    // the cell store's indexes, AllInts and AllFloats the real row.
    int Ints(int ACol, int ARow);
    void SetInts(int ACol, int ARow, int Value);
    int AllInts(int ACol, int ARow);
    void SetAllInts(int ACol, int ARow, int Value);
    double Floats(int ACol, int ARow);
    void SetFloats(int ACol, int ARow, double Value);
    double AllFloats(int ACol, int ARow);
    void SetAllFloats(int ACol, int ARow, double Value);
    // The cell's text without markup.
    QString GetStrippedCell(int ACol, int ARow);
    // The size in pixels of a cell's text with the cell's font: with WordWrap
    // the wrapped height in the cell's width, else the widest line and the
    // line count; ReserveButton keeps room for a cell button.
    TSize GetCellTextSize(int ACol, int ARow, bool WordWrap, bool ReserveButton);
    virtual TSize MeasureCellText(int ARealCol, int ADisplCol, int ARow, bool WordWrap, bool ReserveButton);
    // The room a text of the unrotated size Size takes when turned by Angle
    // degrees, with a margin of 12 in each direction.
    static TSize RotatedTextSize(TSize Size, int Angle);
    // Header texts write "\n" (backslash, n) for a line break.
    void ClearColumnHeaders();
    void ShowColumnHeaders();
    void ClearRowHeaders();
    void ShowRowHeaders();

    // ---- cell colours, fonts and alignment ------------------------------------
    // Colours, font and alignment of a cell for the screen or the printer; ACol
    // is a display column, turned into its real index when Remap is set. Select
    // allows the selection colours; Print takes the printing colour event.
    void GetVisualProperties(int ACol, int ARow, TGridDrawState& AState, bool Print, bool Select, bool Remap,
                             TBrush* ABrush, TColor& AColorTo, TColor& AMirrorColor, TColor& AMirrorColorTo,
                             TFont* AFont, TAlignment& HA, TVAlignment& VA, bool& WW,
                             TCellGradientDirection& GD) override;
    // The font a cell is measured with: Font or FixedFont, the cell's own font
    // settings and the colour query. Remap reads the cell at ARealCol.
    void GetFontProperties(int ACol, int ARealCol, bool Remap, TBrush* ABrush, TFont* AFont,
                           TGridDrawState AState, int ARow);
    // AColor for APercent of 100 or more, BColor below 1 or when AColor is none;
    // else each channel mixed by the percentage.
    static TColor MixColors(TColor AColor, TColor BColor, int APercent);
    // SelectionColor, mixed into ACellColor when SelectionColorMixer is set.
    TColor MixSelectionColor(TColor ACellColor) const;
    // Alignment of a cell (real column): the grid defaults, numbers to the right
    // with AutoNumAlign, the cell's own alignment, then the alignment queries.
    virtual void ComputeCellAlignment(int ACol, int ARow, TAlignment& HAlign, TVAlignment& VAlign);
    // Whether a cell is drawn selected: never in fixed rows and columns; else by
    // the disjunct cell, row or column selection in use, or the rectangle.
    bool IsSelected(int ACol, int ARow);
    // Cells picked one by one under MouseActions.DisjunctCellSelect, keyed as
    // the row shifted left by 16 bits or-ed with the column.
    TIntList* SelectedCells() const;
    // Whether a mouse button is held down on the grid; the mouse handling keeps
    // it up to date.
    bool MouseIsDown() const;
    void SetMouseIsDown(bool Value);

    // ---- clearing, trimming, merging and finding cells ------------------------------
    // Rows are display rows and columns real columns; TrimRect, like
    // ClearRect, takes display columns under SaveHiddenCells. The "normal"
    // clearings leave the fixed rows, columns, right columns and footers alone.
    void ClearNormalRows(int RowIndex, int RCount);
    void ClearNormalCols(int ColIndex, int CCount);
    void ClearNormalCells();
    // The disjunct rows or columns when those are selected, else the selection.
    void ClearSelection();
    // Texts lose their leading and trailing blanks and control characters.
    virtual void TrimRect(int ACol1, int ARow1, int ACol2, int ARow2);
    void TrimColumn(int ACol);
    void TrimRow(int ARow);
    void TrimAll();
    void ColorRect(int ACol1, int ARow1, int ACol2, int ARow2, TColor AColor);
    // Runs of equal texts become merged ranges; without MainMerge a run also
    // needs its rows (columns) merged alike elsewhere.
    void MergeColumnCells(int ColIndex, bool MainMerge);
    void MergeRowCells(int RowIndex, bool MainMerge);
    void SplitColumnCells(int ColIndex);
    void SplitRowCells(int RowIndex);
    void SplitAllCells();
    // Splits every column, then merges the columns MergedColumns lists.
    void HandleMergedColumnsChange();
    // Joins column 2 into column 1 below the fixed rows.
    void MergeCols(int ColIndex1, int ColIndex2, const QString& Separator);
    // The first cell, row by row, whose whole text is SubStr (case counts).
    bool IsCell(const QString& SubStr, int& ACol, int& ARow);

    // ---- column and row calculations, numbering, checks and fills ------------------
    // Columns are real columns and rows display rows. A FromRow or ToRow of -1
    // takes the normal rows; a ToRow past the shown rows reads real rows,
    // hidden ones included. Cells that are no numbers are skipped, except by
    // the first cell of the minimum and maximum and by the deviation, which
    // raise EExGridError. An empty range gives 0.
    double ColumnSum(int ACol, int FromRow, int ToRow);
    double ColumnAvg(int ACol, int FromRow, int ToRow);
    double ColumnMin(int ACol, int FromRow, int ToRow);
    double ColumnMax(int ACol, int FromRow, int ToRow);
    double ColumnStdDev(int ACol, int FromRow, int ToRow);
    // Distinct shown texts, case ignored; an empty text is one of them.
    double ColumnDistinct(int ACol, int FromRow, int ToRow);
    double ColumnCustomCalc(int ACol, int FromRow, int ToRow);
    double RowSum(int ARow, int fromCol, int toCol);
    double RowAvg(int ARow, int fromCol, int toCol);
    double RowMin(int ARow, int fromCol, int toCol);
    double RowMax(int ARow, int fromCol, int toCol);
    // Running numbers below the fixed rows (right of the fixed columns).
    int AutoNumberStart() const;
    void SetAutoNumberStart(int Value);
    int AutoNumberOffset() const;
    void SetAutoNumberOffset(int Value);
    TSortDirection AutoNumberDirection() const;
    void SetAutoNumberDirection(TSortDirection Value);
    void AutoNumberCol(int ACol);
    void AutoNumberRow(int ARow);
    // Passes of CellChecker; true when every cell came out unchanged, and
    // always without a checker.
    bool CheckCell(int Col, int Row);
    bool CheckCells(int FromCol, int FromRow, int ToCol, int ToRow);
    bool CheckCol(bool DoFixed, int Col);
    bool CheckRow(bool DoFixed, int Row);
    bool CheckGrid(bool DoFixed);
    // Fills of the normal cells, or of all with DoFixed; FormatFill formats
    // the column and row as two integers.
    void TextFill(bool DoFixed, const QString& Txt);
    void FormatFill(bool DoFixed, const QString& Fmt);
    void RandomFill(bool DoFixed, int Rnd);
    void LinearFill(bool DoFixed);
    // Cells as dates and times in the user's short date and time formats; a
    // text that is none raises EConvertError.
    double Dates(int ACol, int ARow);
    void SetDates(int ACol, int ARow, double Value);
    double Times(int ACol, int ARow);
    void SetTimes(int ACol, int ARow, double Value);
    // Runs after fills, loads and pastes, once their cells are in place: the
    // footer is calculated again.
    virtual void AfterBulkCellChange();

    // ---- filtering (grid/services/filter) -----------------------------------------
    // Filter's conditions decide which data rows show. Each application hides
    // the failing rows as one more level of the hidden rows; levels come off
    // last in, first out. Rows are display rows, columns real columns.
    virtual bool RowMatchesFilter(int ARow);
    // Hides the row when it fails, outside any level.
    void FilterRow(int ARow);
    // Hides every failing data row as a new level, reporting OnFilterProgress.
    void ApplyFilter();
    // Shows the top level again; true while two or more levels are left.
    bool RemoveLastFilter();
    // Shows every level again; with none, clears the conditions.
    void RemoveAllFilters();
    // Incremental search: a text one character longer hides more rows as a
    // new level, one character shorter shows the top level again, anything
    // else starts over. AColumn -1 searches whole rows.
    void NarrowDown(const QString& ACondition, int AColumn);
    // The OnSelect handlers of the plain and the check list of the filter
    // drop-down: apply the picked entry, or every checked one.
    virtual void ApplyFilterDropDownSelection(TObject* Sender, int ItemIndex);
    virtual void ApplyFilterCheckList(TObject* Sender, int ItemIndex);

    // ---- grouping -----------------------------------------------------------------
    // Group sorts by a real column, puts a node row with the value before each
    // run of equal values (an optional summary row after it) and removes the
    // column; UnGroup puts it back. SubGroup adds a second level inside the
    // groups and keeps its column, emptied; SubUnGroup takes it away.
    virtual void Group(int Colindex);
    virtual void UnGroup();
    virtual void SubGroup(int Colindex);
    virtual void SubUnGroup(int Colindex);
    // True while Group or UnGroup runs.
    bool IsGrouping() const;
    // Writes each expanded group's aggregate of a column into its header row,
    // or its summary row: 1 sum, 2 average, 3 minimum, 4 maximum, 5 count,
    // 6 OnGroupCalc, 7 distinct, 8 standard deviation.
    void GroupCalc(int Colindex, int method);
    // These also set the column's footer calculation while the footer shows.
    void GroupSum(int Colindex);
    void GroupAvg(int Colindex);
    void GroupMin(int Colindex);
    void GroupMax(int Colindex);
    void GroupCount(int Colindex);
    void GroupCustomCalc(int Colindex);
    void GroupDistinct(int Colindex);
    void GroupStdDev(int Colindex);
    double QueryGroupCalc(int ACol, int FromRow, int ToRow);

    // ---- highlighting and marking text in cells -----------------------------------
    // Occurrences are wrapped in "hi" (highlight) or "e" (mark) tags inside the
    // stored texts; a cell holding such a tag stores its text escaped as markup
    // until its last tag is removed. Columns are real columns, rows display
    // rows; DoFixed takes in the fixed cells.
    static QString HilightText(bool DoCase, const QString& S, const QString& Text);
    static QString UnHilightText(const QString& S);
    static QString MarkText(bool DoCase, const QString& S, const QString& Text);
    static QString UnMarkText(const QString& S);
    void HilightInCell(bool DoCase, int Col, int Row, const QString& HiText);
    void HilightInCol(bool DoFixed, bool DoCase, int Col, const QString& HiText);
    void HilightInRow(bool DoFixed, bool DoCase, int Row, const QString& HiText);
    void HilightInGrid(bool DoFixed, bool DoCase, const QString& HiText);
    void UnHilightInCell(int Col, int Row);
    void UnHilightInCol(bool DoFixed, int Col);
    void UnHilightInRow(bool DoFixed, int Row);
    void UnHilightInGrid(bool DoFixed);

    // ---- find and replace, search bar ----------------------------------------------
    // A find walks the cells from StartCell ((-1, -1): from the first cell, the
    // last one backwards) and answers the hit as (column, row) or (-1, -1): display
    // indexes, real ones with fnIncludeHiddenColumns / fnIncludeHiddenRows. The
    // text "\"\"" finds empty cells; with fnMatchRegular it is a filter condition.
    TPoint Find(TPoint StartCell, const QString& s, TFindParams FindParams);
    TPoint FindWide(TPoint StartCell, const QString& s, TFindParams FindParams);
    TPoint FindFirst(const QString& s, TFindParams FindParams);
    TPoint FindNext();
    // Replaces OrigStr (in the case fnMatchCase asks) in every cell the find
    // reaches; the number of cells whose text changed.
    int Replace(const QString& OrigStr, const QString& NewStr, TFindParams FindParams);
    // The first row whose text in the sort column starts with s (upper case); -1.
    int Search(const QString& s);
    TPoint SearchCell() const;
    void SetSearchCell(TPoint Value);
    TFindParams FindParams() const;
    QString SearchCache() const;
    QString SearchCacheWide() const;
    bool FindBusy() const;
    int FindCol() const;
    void SetFindCol(int Value);
    int FindRow() const;
    void SetFindRow(int Value);
    TSearchPanel* SearchPanel() const;
    // An Alt+letter while the search bar shows: runs the first visible, enabled
    // button whose caption has that accelerator; true when one ran.
    bool HandleDialogChar(QChar Key);
    void MarkInCell(bool DoCase, int Col, int Row, const QString& HiText);
    void MarkInCol(bool DoFixed, bool DoCase, int Col, const QString& HiText);
    void MarkInRow(bool DoFixed, bool DoCase, int Row, const QString& HiText);
    void MarkInGrid(bool DoFixed, bool DoCase, const QString& HiText);
    void UnMarkInCell(int Col, int Row);
    void UnMarkInCol(bool DoFixed, int Col);
    void UnMarkInRow(bool DoFixed, int Row);
    void UnMarkInGrid(bool DoFixed);

    // ---- update lock ------------------------------------------------------------
    // Batches changes: while the count is above 0 the grid paints nothing; the
    // last EndUpdate repaints the whole grid and its border once.
    void BeginUpdate();
    void EndUpdate();
    // Counts without touching the window, and forgets the count.
    void StartUpdate();
    void ResetUpdate();
    bool LockUpdate() const;
    void SetLockUpdate(bool Value);
    int UpdateCount() const;
    // Asks for the coloured border of the soft and modern looks to be painted
    // again over the frame.
    virtual void PaintBorder();

    // Whether hovering a cell highlights it as a fixed cell under HoverFixedCells.
    virtual bool IsHoverFixedCell(int ACol, int ARow);
    // Forgets the highlighted fixed cell and repaints it.
    void ResetFixedCellHighlight();

    // ---- grid timer ---------------------------------------------------------------
    // One tick of the grid's 500 ms timer: ends an incremental search four ticks
    // after the last key, moves to the hovered cell with Hovering and makes
    // text in blink tags blink.
    void GridTimerTick();
    int TimerTicks() const;
    // The incremental search text; setting it starts its four ticks again.
    QString SearchInc() const;
    void SetSearchInc(const QString& Value);
    bool Hovering() const;
    void SetHovering(bool Value);
    bool EnableBlink() const;
    void SetEnableBlink(bool Value);
    // The phase in which text in blink tags is drawn.
    bool BlinkOn() const;

    // ---- typing and balloons --------------------------------------------------------
    // A keypad "." types the locale's decimal separator.
    bool ExcelStyleDecimalSeparator() const;
    void SetExcelStyleDecimalSeparator(bool Value);
    // The character that started the editing of the current cell.
    QChar StartEditChar() const;
    // The title, text and icon of the balloon of the cell under the client
    // point (X, Y); false when no cell lies there.
    bool GetBalloonText(int X, int Y, QString& ATitle, QString& AText, int& AIcon);
    TPoint LastBalloonCell() const;

    // ---- in-cell editing ----------------------------------------------------------
    // The current cell's edit: the kind from DefaultEditor, the column and
    // OnGetEditorType; the grid's inplace edit (NormalEdit) for the plain text
    // kinds, an editor control for the others; the value written back,
    // validated and the end reported (OnEditingDone, then OnEditCellDone).
    // Opens the current cell's editor as F2 does.
    void ShowCellEdit();
    // Closes an open editor control and writes its value back.
    void HideCellEdit();
    // A left click at 2 pixels inside the cell's top-left corner, without the
    // grid's OnMouseDown and OnMouseUp.
    void SimulateCellClick(int ACol, int ARow);
    // Validates the edited value of the cell the edit began on; a refusal puts
    // the old text (or the handler's replacement) back and reopens the editor.
    virtual bool ValidateCell(const QString& NewValue);
    virtual bool ValidateCellWide(const QString& NewValue);
    // The list of the combo editor, filled before it opens (item comparisons
    // ignore letter case). The selection hint is the item the next combo edit
    // opens with instead of the cell's text; it stays until set again.
    void ClearComboString();
    void AddComboString(const QString& S);
    // The object stays the caller's.
    void AddComboStringObject(const QString& S, TObject* AObject);
    bool RemoveComboString(const QString& S);
    int GetComboCount();
    void SetComboSelection(int ItemIndex);
    // False, and the hint kept, when no item equals S.
    bool SetComboSelectionString(const QString& S);
    // The cell's item after the editor properties were asked for (ACol real);
    // -1 when its text is not listed.
    int GetComboIndex(int ACol, int ARow);
    // Writes the item at Index into the cell; an index outside the list throws.
    void SetComboIndex(int ACol, int ARow, int Index);
    bool CellIsPassword(int ACol, int ARow);
    // An editor is done because of a key: it closes and the key moves on;
    // Enter advances as Navigation says.
    void DoneInplaceEdit(Word Key, TShiftState Shift);
    // Moves the current cell from (ACol, ARow) to the next cell in the advance
    // direction (the previous one when not Forward); acts only with
    // Navigation.AdvanceOnEnter or Force. Read-only cells are passed over
    // with AdvanceSkipReadOnlyCells, for one round of the grid at most.
    void AdvanceAfterEdit(int ACol, int ARow, bool ShowEditor, bool Recursive, bool Forward, bool AutoEdit,
                          bool Force);
    // The caret walked out of an editor sideways: one forced advance step to
    // the left or right neighbour, whatever the advance direction says.
    void CursorWalkStep(bool Forward);
    // The current row is the last row above the footers.
    bool IsLastDataRow();
    bool EditMode() const;
    TEditorType EditControl() const;
    // The control of the open special editor; none for the inplace kinds.
    QWidget* EditCtrl() const;
    // Set once a validated edit changed a cell; a refused one restores it.
    bool Modified() const;
    void SetModified(bool Value);
    // The current cell's stored text (of its merge base cell), without the
    // display hooks; GetCurrentCellText gives it with them.
    QString CurrentCell();
    void SetCurrentCell(const QString& Value);
    // Validation runs also for an unchanged value.
    bool AlwaysValidate() const;
    void SetAlwaysValidate(bool Value);
    // The editor gets the cell text with its markup tags.
    bool EditWithTags() const;
    void SetEditWithTags(bool Value);
    QString EditMask() const;
    void SetEditMask(const QString& Value);
    int MaxComboLength() const;
    void SetMaxComboLength(int Value);
    // The characters edValidChars takes; when empty, those of ValidCharSet.
    QString ValidChars() const;
    void SetValidChars(const QString& Value);
    QString ValidCharSet() const;
    void SetValidCharSet(const QString& Value);
    // Completion of typed text from LookupItems; with LookupHistory every
    // edited text joins them.
    bool Lookup() const;
    void SetLookup(bool Value);
    bool LookupCaseSensitive() const;
    void SetLookupCaseSensitive(bool Value);
    bool LookupHistory() const;
    void SetLookupHistory(bool Value);
    using TGetEditorPropEvent = std::function<void(TObject* Sender, int ACol, int ARow, TObject* AEditLink)>;
    TGetEditorPropEvent OnGetEditorProp;
    // The same question for handlers that take the edit link as a number.
    std::function<void(TObject* Sender, int ACol, int ARow, std::intptr_t AEditLink)> OnGetEditorPropInt;

    // ---- selection ----------------------------------------------------------------
    // Row and column arguments are display indexes. Writing the selection makes
    // its bottom-right cell current without asking the cell, and scrolls nothing.
    void SetSelection(const TGridRect& Value);
    // The current row moves through the cell selection; OnRowChanged reports
    // each new row once.
    void SetRow(int Value);
    // Makes the cell current with the anchor and shows it.
    void MoveToCell(int ACol, int ARow);
    void GotoCell(int ACol, int ARow);
    void EditCell(int ACol, int ARow);
    void FocusCell(int ACol, int ARow);
    void SelectCells(int FromCol, int FromRow, int ToCol, int ToRow);
    void SelectRange(int FromCol, int ToCol, int FromRow, int ToRow);
    // Ranges passing the last row (column) are cut there.
    void SelectRows(int RowIndex, int RCount);
    void UnSelectRows(int RowIndex, int RCount);
    void SelectCols(int ColIndex, int CCount);
    void UnSelectCols(int ColIndex, int CCount);
    // Disjunct row and column flags; the lists grow on demand and never shrink.
    void ClearRowSelect();
    void ClearColSelect();
    bool RowSelect(int ARow);
    void SetRowSelect(int ARow, bool Value);
    bool ColSelect(int ACol) const;
    void SetColSelect(int ACol, bool Value);
    int RowSelectCount();
    int ColSelectCount() const;
    // The selected disjunct rows that are not fixed, in the order of selecting.
    const std::vector<int>& SelectedRows() const;
    // Copies the rectangle into the row (column) flags: every normal row
    // (column) with All, else only those inside it.
    void SelectionToRowSelect(bool All);
    void SelectionToColSelect(bool All);
    // Tab between the cells of a row, CR LF between rows.
    QString SelectedText();
    virtual TGridRect UsedCells();
    void SwapCells(const TGridCoord& FromCell, const TGridCoord& ToCell);
    // Runs the cell selection for the current cell again; the answer is not used.
    void UpdateEditMode();
    bool RowModified(int ARow) const;
    void SetRowModified(int ARow, bool Value);
    int ModifiedRowCount() const;
    bool RowEnabled(int ARow) const;
    void SetRowEnabled(int ARow, bool Value);
    bool ExcelClipboardFormat() const;
    void SetExcelClipboardFormat(bool Value);
    void RepaintRow(int ARow);
    void RepaintCol(int ACol);
    // Rectangles of cells (columns Left..Right, rows Top..Bottom).
    void RepaintRect(const TGridRect& R);
    void InvalidateCellRange(const TGridRect& R);
    // One listener at a time; unregistering drops whichever is registered.
    void RegisterSelListener(ITExStringGridSelect* Listener);
    void UnRegisterSelListener(ITExStringGridSelect* Listener);
    TInplaceEdit* NormalEdit() const;
    // A Tab stop: with goEditing an editable cell, else a cell that is not
    // fixed; OnSelectCell has the last word. The scans answer -1 for none.
    bool IsTabStopCell(int ACol, int ARow);
    int FirstTabStopColumn(int ARow);
    int LastTabStopColumn(int ARow);
    // ACol is the real column: editing is allowed and the cell is a base cell,
    // not fixed, and the edit queries agree.
    bool IsEditable(int ACol, int ARow);
    // Whether a paste, fill, cut or drop writes the cell (real column,
    // display row): an editable cell, or, with Navigation.AllowClipboardAlways,
    // a record's cell the edit check (its ReadOnly flag, OnCanEditCell)
    // allows. Every clipboard and drop write asks it.
    bool ClipboardMayWrite(int ACol, int ARow);
    // The search footer rules that keep the last row clear of the search panel.
    bool LastRowClearOfSearchFooter();
    void KeepRowAboveSearchFooter();

    // ---- hidden columns and rows ------------------------------------------------
    // A hidden column keeps its cells at its real index and only leaves the
    // shown count; a hidden row leaves the cell store into a record and the rows
    // below move up. Column arguments are real indexes, row arguments real
    // indexes except for HideRowList.
    void HideColumn(int ColIndex);
    void HideColumns(int FromCol, int ToCol);
    void UnHideColumn(int ColIndex);
    void UnHideColumns(int FromCol, int ToCol);
    void UnHideColumnsAll();
    bool IsHiddenColumn(int ColIndex) const;
    int NumHiddenColumns() const;
    int TotalColCount() const override;
    int DisplColIndex(int ACol) const override;
    int RealColIndex(int ACol) const override;
    int RealCol() const;
    int DisplayToRealCol(int ACol) const;
    int RealToDisplayCol(int ACol) const;
    // The width a column had when it was hidden, by real index.
    int AllColWidths(int ACol) const;
    void SetAllColWidths(int ACol, int Value);
    void HideRow(int RowIndex);
    void HideRows(int FromRow, int ToRow);
    void HideRowsEx(int FromRow, int ToRow);
    // Hides the listed display rows, distinct and ascending, as a new filter level.
    void HideRowList(const TIntList& RowList);
    void HideSelectedRows();
    void HideUnSelectedRows();
    void UnHideRow(int RowIndex);
    void UnHideRows(int FromRow, int ToRow);
    void UnHideRowsAll();
    // Restores the rows of the last filter level; the level count stays.
    void UnHideRowList();
    bool IsHiddenRow(int RowIndex) const;
    // The same answer from a cache of the hidden rows' real indexes: an empty
    // ListHidden is filled on the first call and serves the calls after it
    // until the hidden rows change.
    bool IsHiddenRow(int RowIndex, std::unique_ptr<TIntList>& ListHidden) const;
    int NumHiddenRows() const;
    int TotalRowCount() const;
    int RealRowIndex(int ARow) const;
    int DisplRowIndex(int ARow) const;
    int RealRow() const;
    int DisplayToRealRow(int ARow) const;
    int RealToDisplayRow(int ARow) const;
    int FilterLevel() const;
    void SetFilterLevel(int Value);
    // The hidden-row records in collection order.
    TGridItem* HiddenRowItem(int Index) const;
    bool IsIgnoredColumn(int ACol) const;
    // Cells by real column and real row, hidden rows included: a hidden row is
    // read from and written into its record.
    QString AllCells(int ACol, int ARow);
    void SetAllCells(int ACol, int ARow, const QString& Value);
    QString AllGridCells(int ACol, int ARow);
    void SetAllGridCells(int ACol, int ARow, const QString& Value);
    TObject* AllObjects(int ACol, int ARow);
    void SetAllObjects(int ACol, int ARow, TObject* Value);
    QString AllWideCells(int ACol, int ARow);
    void SetAllWideCells(int ACol, int ARow, const QString& Value);
    int AllColCount() const;
    int AllRowCount() const;
    // Cells of a column at its place in the column order.
    QString OriginalCells(int ACol, int ARow);
    void SetOriginalCells(int ACol, int ARow, const QString& Value);
    // Cells of the row a row was before sorting, through the sort
    // cross-reference (empty: every row is itself).
    QString GetUnSortedCell(int ACol, int ARow);
    void SetUnSortedCell(int ACol, int ARow, const QString& Value);
    QString UnSortedCells(int ACol, int ARow) { return GetUnSortedCell(ACol, ARow); }
    void SetUnSortedCells(int ACol, int ARow, const QString& Value) { SetUnSortedCell(ACol, ARow, Value); }
    int SortedRowIndex(int ARow) const;
    int UnSortedRowIndex(int ARow) const;
    TIntList* SortXRef() const;

    // ---- row and column structure: insert, remove, swap ---------------------------
    // Rows by display index, columns by real index. Hidden-row records, cell
    // controls, row flags, hidden columns and saved widths move with their
    // rows and columns.
    void AddRow();
    void AddColumn();
    virtual void InsertCols(int ColIndex, int CCount);
    // The count is clipped at the last real column.
    virtual void RemoveCols(int ColIndex, int CCount);
    // Moves the texts and objects of the rows below up; heights stay in place.
    virtual void RemoveRowsEx(int RowIndex, int RCount);
    void RemoveCheckedRows(int CheckBoxColumn, bool RemoveChecked);
    // ACol is a display column; the first row of each text stays.
    void RemoveDuplicates(int ACol, bool DoCase);
    void RemoveSelectedRows();
    void RemoveUnSelectedRows();
    void RemoveSelectedCols();
    void RemoveUnSelectedCols();
    void SwapRows(int ARow1, int ARow2);
    void SwapColumns(int ACol1, int ACol2);

    // ---- per-cell appearance ------------------------------------------------------
    // By real column and display row. Readers answer the defaults for a cell
    // without properties and create none, except WordWraps; writers create the
    // properties and repaint the cell unless an update batch is open.
    TColor Colors(int ACol, int ARow) const;
    void SetColors(int ACol, int ARow, TColor Value);
    TColor ColorsTo(int ACol, int ARow) const;
    void SetColorsTo(int ACol, int ARow, TColor Value);
    TCellGradientDirection Gradients(int ACol, int ARow) const;
    void SetGradients(int ACol, int ARow, TCellGradientDirection Value);
    TColor FontColors(int ACol, int ARow) const;
    void SetFontColors(int ACol, int ARow, TColor Value);
    TFontStyles FontStyles(int ACol, int ARow) const;
    void SetFontStyles(int ACol, int ARow, TFontStyles Value);
    int FontSizes(int ACol, int ARow) const;
    void SetFontSizes(int ACol, int ARow, int Value);
    QString FontNames(int ACol, int ARow) const;
    void SetFontNames(int ACol, int ARow, const QString& Value);
    TAlignment Alignments(int ACol, int ARow) const;
    void SetAlignments(int ACol, int ARow, TAlignment Value);
    bool ReadOnly(int ACol, int ARow) const;
    void SetReadOnly(int ACol, int ARow, bool Value);
    bool WordWraps(int ACol, int ARow);
    void SetWordWraps(int ACol, int ARow, bool Value);
    QWidget* CellControls(int ACol, int ARow) const;
    void SetCellControls(int ACol, int ARow, QWidget* Value);
    void SetCellFont(int ACol, int ARow, const TFont* AFont);
    // The colours of every cell of a row, hidden columns included; clNone
    // takes per-cell settings away (see the writers).
    void SetRowColor(int ARow, TColor Value);
    void SetRowColorTo(int ARow, TColor Value);
    void SetRowFontColor(int ARow, TColor Value);
    int LinesInCell(int ACol, int ARow);
    QString StrippedCells(int ACol, int ARow) { return GetStrippedCell(ACol, ARow); }
    // Rich text between a cell and a rich editor.
    void CellToRich(int ACol, int ARow, QTextEdit* ARichEdit);
    QString RichToString(QTextEdit* ARichEdit);
    void RichToCell(int ACol, int ARow, QTextEdit* ARichEdit);
    QString GetCurrentCellText();
    void SetCurrentCellEditText(const QString& Value);
    // Asks whether the current cell may be selected; the answer is not used.
    void Select();
    void CellContentChanged(int ACol, int ARow) override;
    void CellTextWritten(int ACol, int ARow, const QString& Value) override;

    // ---- row structure and clearing ----------------------------------------------
    virtual void InsertRows(int RowIndex, int RCount, bool UpdateCellControls = true);
    virtual void InsertRowRange(int RowIndex, int RCount, bool UpdateCellControls);
    virtual void DeleteRowRange(int RowIndex, int RCount, bool DeleteControls);
    // Frees the cell properties of the rows, then removes them.
    virtual void RemoveRowsCore(int RowIndex, int RCount);
    // Rows an undo step puts back or takes out, as InsertRows and RemoveRows
    // do; those put back at the end go above the footer.
    void InsertRowsForUndo(int Row, int Count, const std::vector<int>& HiddenAfter) override;
    void RemoveRowsForUndo(const std::vector<int>& Rows) override;
    int UndoHiddenRowsBetween(int Row, int Next) const override;
    int UndoRowEnd() const override;
    void UndoRowsWritten() override;
    QString UndoText(const QString& Stored) const override;
    // A record's value of the grouped column and of the sub-grouped one, as
    // UnGroup and SubUnGroup would give it now.
    std::vector<std::optional<QString>> UndoOutlineValues(int Row) override;
    // The history moves rows back or again by MoveRows, the place's depth
    // among the user's nodes given.
    void MoveRowsForUndo(int First, int Count, int Before, int Depth) override;
    int UndoPlaceDepth(int First) override;
    int UndoUnitRows(int First, int Count) override;
    int UndoShownRows(int First, int Rows) override;
    std::vector<TUndoUnitRow> UndoUnitTags(int First, int Rows) override;
    bool UndoRowMovesAlone(int Row) override;
    int UndoHiddenBeside(int First, int Count, bool Down) override;
    void PassHiddenRowsForUndo(int First, int Count, int Passed, bool Down) override;
    // The Delete and Insert keys of the row editing: the only data row is
    // emptied instead of removed.
    void DeleteRowFromKey(int ARow);
    void InsertRowFromKey(int ARow);
    void HideSelection();
    void UnHideSelection();
    bool SelectionHidden() const;
    // Empties a display rectangle; with ClearTextOnly the cell properties stay.
    void ClearRect(int ACol1, int ARow1, int ACol2, int ARow2);
    void ClearRows(int RowIndex, int RCount);
    void ClearCols(int ColIndex, int CCount);
    void Clear();
    void ClearAll();
    bool ClearTextOnly() const;
    void SetClearTextOnly(bool Value);

    // ---- files and streams (grid/services/files) -----------------------------------
    // The title rows heading the grid: its fixed rows, also while every data
    // row is hidden or removed and the fixed rows are lowered for a while
    // (a grid keeps a row below its fixed ones), so that the painter, the
    // mouse and the exports treat them as titles in every state.
    int titleRows() const override;
    // The rectangle every export writes, by display index; the save switches
    // bring back the fixed columns and rows.
    int SaveStartCol() const;
    int SaveEndCol() const;
    int SaveColCount() const;
    int SaveStartRow() const;
    int SaveEndRow() const;
    int SaveRowCount() const;
    bool OemConvert() const;
    void SetOemConvert(bool Value);
    // The grid text file and stream: one line per non-empty cell. Numbers of
    // a stream are strict (EConvertError); a file reads them leniently.
    void SaveToFile(const QString& FileName, bool Unicode = false);
    void LoadFromFile(const QString& FileName);
    void SaveToStream(QIODevice& Stream);
    void LoadFromStream(QIODevice& Stream);
    // The binary cell stream: texts, cell properties and graphics of a
    // rectangle (inclusive indexes); a broken stream keeps the cells placed.
    void SaveRectToBinStream(const TRect& Rect, QIODevice& Stream);
    void SaveToBinStream(QIODevice& Stream);
    void SaveToBinFile(const QString& FileName);
    void LoadAtPointFromBinStream(const TPoint& Point, QIODevice& Stream);
    void LoadFromBinStream(QIODevice& Stream);
    void LoadFromBinFile(const QString& FileName);
    // The identifier a binary stream carries of the grid that wrote it.
    int StreamID() const;
    double CellToReal(int ACol, int ARow);
    // Delimited, fixed-width and aligned text files.
    void SaveToCSV(const QString& FileName, bool Unicode = false);
    void AppendToCSV(const QString& FileName, bool Unicode = false);
    void LoadFromCSV(const QString& FileName, int MaxRows = 0);
    void InsertFromCSV(const QString& FileName, int MaxRows = 0);
    void LoadFromCSVStream(QIODevice& AStream, int MaxRows = 0);
    void SaveToFixed(const QString& FileName, TIntList& Positions);
    void LoadFromFixed(const QString& FileName, TIntList& Positions, bool DoTrim = true, int MaxRows = -1);
    void SaveToASCII(const QString& FileName, bool Unicode = false);
    void AppendToASCII(const QString& FileName, bool Unicode = false);
    // Column layouts and the visual-properties file.
    QString ColumnStatesToString();
    void StringToColumnStates(const QString& Value);
    void SaveColSizes();
    void LoadColSizes();
    virtual void SaveColPositions();
    virtual void LoadColPositions();
    void SaveVisualProps(const QString& FileName);
    void LoadVisualProps(const QString& FileName);

    // ---- HTML, XML and the clipboard (grid/services/files, grid/services/clipboard)
    // One HTML table of the cells with its style block; pictures go as JPEG
    // files into Dir + "images". The file forms put it between HTMLSettings'
    // header and footer files, in 7-bit text or UTF-16.
    QString SaveToHTMLString(const QString& Dir);
    void SaveToHTML(const QString& FileName, bool Show = false, bool Unicode = false);
    void AppendToHTML(const QString& FileName, bool Show = false, bool Unicode = false);
    // One element per row of the save range and one per cell; FieldDescr
    // (may be null) names the cell elements.
    void SaveToXML(const QString& FileName, const QString& ListDescr, const QString& RecordDescr,
                   const QStringList* FieldDescr, bool ExportEmptyCells = false);
    void LoadFromXML(const QString& FileName, bool LevelToRow = false, bool LoadFieldDescr = false);
    // The selection (CopySelectionToClipboard and friends are declared with
    // the mouse operations), the save range and the whole grid as HTML.
    void CopyToClipBoard();
    void CutToClipboard();
    void PasteFromClipboard();
    void CopyToClipBoardAsHTML();
    QString GetSelectionAsText();
    void SetSelectionAsText(const QString& Value);
    // Writes tab- and line-separated text from (ACol, ARow); the number of
    // fields, lines and columns of the first line.
    int PasteTextAt(int ACol, int ARow, const QString& Text, int& Rows, int& Cols);
    int PasteClipboardAt(int ACol, int ARow, int& Rows, int& Cols);
    QString RectToClipboardText(const TRect& Rect, bool Filter);
    void CopyRectToClipboard(const TRect& Rect, bool Filter);
    void ExpandSelectionToMergedCells();
    virtual void PasteCellValue(int ACol, int ARow, const QString& Value);
    virtual void MarkPastedRowsModified(const TPoint& Source, const TRect& Rect, TClipOperation Operation);

    // ---- office documents (grid/services/office) -----------------------------------
    // Workbooks, documents and Access databases through the automation
    // servers of platform/office. The Excel and Word operations show the wait
    // cursor while they run; no server raises EExGridError "Excel OLE server
    // not found" or "Word OLE server not found".
    std::unique_ptr<TStringList> GetXLSSheets(const QString& FileName);
    void LoadFromXLS(const QString& FileName);
    void LoadFromXLSSheet(const QString& FileName, const QString& SheetName);
    void SaveToXLS(const QString& FileName, bool CreateNewSheet = true);
    void SaveToXLSSheet(const QString& FileName, const QString& SheetName);
    void SaveToDOC(const QString& FileName, bool CreateNewDocument = true);
    void AppendToDoc(const QString& FileName, const QString& Bookmark);
    void LoadFromMDBTable(const QString& FileName, const QString& Table);
    void LoadFromMDBSQL(const QString& FileName, const QString& SQL);

    // ---- drag and drop with other programs (grid/cells/dragdrop, grid/services/dragdrop)
    // Column ACol is being dragged out of list box AList, where it is item
    // AIndex (a column chooser of the application's own).
    void OleColumnDragStart(int ACol, int AIndex, TListBox* AList);
    // Cols: the most fields of a line (TABs + 1); Rows: the carriage returns.
    static void MeasureTextBlock(const QString& Text, int& Cols, int& Rows);
    // The drop target while the grid is registered as a drop site, else nullptr.
    TGridDropTarget* OleDropTargetObject() const;
    // The binary cell stream a drag of cells carries (AllowFmtClipboard),
    // nullptr while none is under way.
    const QByteArray* OleDragCellStream() const;
    // Registers or revokes the drop site as OleDropTarget says.
    void UpdateOleRegistration();

    // ---- mouse buttons ------------------------------------------------------------
    // Opens the editor of a fixed cell; OnCanEditCell may refuse, OnFixedEdit
    // may change the editor kind and fill a combo's values.
    void ShowFixedCellEditor(int ACol, int ARow);
    // Picks the radio option under (X, Y), relative to the cell's top-left
    // corner, for the cell at real column ACol.
    void ClickRadioOption(int ACol, int ARow, int X, int Y);
    // The option of a radio group whose options (texts of width Widths, or of
    // height TextHeight when stacked) lie under (X, Y); -1 for none.
    static int RadioOptionAt(const QList<int>& Widths, bool Horizontal, int Spacing, int TextHeight, int X, int Y);
    // Sorting in place (SortSettings, SortIndexes): by one column, by the
    // index list, inside node groups, and back to the order of the last
    // InitSortXRef. A header click runs through these.
    virtual void QSort();
    virtual void QSortIndexed();
    virtual void QSortGroup();
    virtual void QSortGroupIndexed();
    virtual void QUnSort();
    virtual void InitSortXRef();
    void Sort(int Column, TSortDirection Direction);
    void SortByColumn(int Col);
    void QuickSort(int Col, int Left, int Right);
    void QuickSortIndexed(int Left, int Right);
    // One compare-and-swap step by Col in Direction; a tie moves on to the
    // next column. True when the rows were swapped.
    bool SortLine(int Col, int ARow1, int ARow2);
    virtual void SortSwapRows(int ARow1, int ARow2);
    // -1, 0 or 1 as row ARow1 sorts before, with or after ARow2 in real
    // column ACol; Direction only places blanks.
    int CompareCells(int ACol, int ARow1, TSortDirection Direction, int ARow2);
    int CompareRows(int ACol, int ARow1, int ARow2);
    int CompareRowsIndexed(int Index, int ARow1, int ARow2);
    int Compares() const;
    int Swaps() const;
    quint32 SortTime() const;
    // Sizes a display column to its contents, Padding pixels wider.
    virtual void AutoSizeCol(int ACol, int Padding);
    // Open and close the current cell's editor.
    virtual void ShowInplaceEdit();
    virtual void HideInplaceEdit();
    // Code reshaping the grid, moving the current cell, shrinking the counts
    // or clearing cells ends an open edit first as a click elsewhere does:
    // into the edited cell, a refused value leaving the cell's text.
    void EndEditBeforeReshape() override;
    // Ends an open edit into its cell (as a click elsewhere does) and reports
    // an edit end still waiting (OnEditCellDone) now, while the grid still
    // shows the record the edit was made in. A window calls it before it
    // shows other records in the grid.
    void StorePendingEdit();
    // The window's Escape and Enter reach an open edit here (EditHolder.h):
    // Escape takes it back as in the editor, Enter stores it (StorePendingEdit).
    bool EditOpen() const override;
    void EndOpenEdit(bool takeBack) override;
    // Rows marked one by one keep their marks through it, wherever it takes
    // them; a marked row it removes or hides takes its mark along.
    void ReshapeBegins() override;
    void ReshapeEnded() override;
    // Code wrote the edited cell: the editor shows the new text, which Esc
    // keeps and the edit's change starts from.
    void EditedCellWritten(int ACol, int ARow) override;
    bool EditorOverCurrentCell() const override;
    // Copies the selected cells to the clipboard and pastes the clipboard into
    // the selection; the grid's data services fill them in.
    virtual void CopySelectionToClipboard();
    virtual void PasteSelectionFromClipboard();
    // One Tab (Shift+Tab when Backward) step to the next Tab stop, wrapping
    // to the next (previous) row; false when the Tab went on to the next
    // control of the window (Navigation.TabToNextAtEnd).
    virtual bool MoveByTab(bool Backward);
    // Appends an empty row at the end unless OnCanAddRow refuses.
    virtual void AutoAppendRow();
    // Opens the editor of the next editable form control of the cell after
    // PreviousControl (the first when empty); without one the grid takes the
    // focus and the answer is false.
    virtual bool FocusNextCellControl(int ACol, int ARow, const QString& PreviousControl);
    // Empties the editable cells of the selection after copying them.
    virtual void CutSelectionToClipboard();
    // Switching the filter on applies it as a level; off shows that level again.
    virtual bool FilterActive() const;
    virtual void SetFilterActive(bool Value);
    // Moves Count rows from FromIndex to before the row ToIndex; a negative
    // count, a range past the last row or a target outside the grid changes
    // nothing.
    virtual void MoveRows(int FromIndex, int ToIndex, int Count);
    virtual void CalcFooter(int ACol);
    // The position of the column that first stood at ACol; ACol itself until
    // an order is recorded.
    virtual int ColumnPosition(int ACol);
    // ---- column order
    // Display columns (rows); the first column move records the present
    // order, and embedded controls stay with their cells.
    void MoveColumn(int FromIndex, int ToIndex);
    void MoveRow(int FromIndex, int ToIndex);
    // Records the present arrangement as the first order.
    void SetColumnOrder();
    // Shows the hidden columns and moves every column back to its first
    // position.
    void ResetColumnOrder();
    // The first index of the column now at position ACol.
    int ColumnAtPosition(int ACol);
    // The first column, hidden ones included, whose header text equals AValue
    // exactly; -1 when none does.
    int ColumnByHeader(const QString& AValue);
    // ---- cursor
    // Picks the pointer for the client point (X, Y) from the mouse select
    // mode, the sizing borders, OnGetCellCursor and the fixed sizing marks,
    // sets it on the viewport and records it: the mouse movement calls it
    // after each move, and entering the grid does.
    virtual void HandleWmSetCursor(int X, int Y);
    // The cursor chosen last: SelectRowCursor ... SelectAllCursor or a
    // platform cursor (crHSplit, ...).
    int GridCursor() const;
    // The mouse rests on (drags) the border of a fixed column or row.
    TFixedSizingMarks FixedSizingMarks() const;
    void SetFixedSizingMarks(const TFixedSizingMarks& Value);
    // ---- hints and balloons
    // HintShowCells: the hint of a normal cell is its text (without markup
    // unless HTMLHint); HintShowLargeText: a text larger than its cell is
    // shown whole (at the cell's top-left corner with hpCell).
    bool HintShowCells() const;
    void SetHintShowCells(bool Value);
    bool HintShowLargeText() const;
    void SetHintShowLargeText(bool Value);
    bool HTMLHint() const;
    void SetHTMLHint(bool Value);
    QString LastAnchorHint() const;
    // The base cell of the last hint prepared, (-1, -1) when none.
    TPoint LastHintCell() const;
    // Fills a hint request for the cell under Info.CursorPos; Hint arrives
    // holding the grid's own Hint.
    virtual void PrepareCellHint(QString& Hint, THintInfo& Info);
    // The hint request of the toolkit: PrepareCellHint with the request's text.
    virtual int HandleHintShow(THintInfo& Info);
    // The mouse moved to the client point (X, Y): a hint or balloon of a cell
    // the mouse left is cancelled. The mouse movement calls it.
    void CancelHintsAndBalloons(int X, int Y);
    // Balloon tooltips of cells: one window, made once and ended by BalloonDone.
    void BalloonInit();
    void BalloonDone();
    platform::TBalloonToolTip* BalloonWindow() const;
    // ---- selection counts and small services
    // Selection := the first normal cell; the disjunct cell list is emptied.
    void ClearSelectedCells();
    void ClearModifiedRows();
    // Remembers the column widths and grid width that column scaling works from.
    void InitOrigColSizes();
    // Entry Index of the disjunct cell list; an index outside it throws.
    TGridCoord SelectedCell(int Index) const;
    // Without DisjunctCellSelect the list is rebuilt from the selection first.
    int SelectedCellsCount();
    bool SelectedCells(int ACol, int ARow) const;
    void SetSelectedCells(int ACol, int ARow, bool Value);
    int SelectedRowCount();
    int SelectedColCount();
    // The i-th selected row, -1 past the last.
    int SelectedRow(int Index) const;
    // ---- floating footer
    // The strip that shows the footer, made on first use.
    TFooterPanel* FooterPanel();
    void UpdateFooter();
    // Calculates the footer cells of a column (-1: all) in fsFixedLastRow style.
    virtual void ComputeFooterCells(int ACol);
    virtual void RecalcFooterColumn(int ACol);
    void FooterRowChanged() override;
    // Split or moved ranges change what the footer counts.
    void RangesSplit() override;
    // The column functions of the footer sums (sum, average, minimum, maximum,
    // distinct values, standard deviation over FromRow..ToRow); the grid's data
    // services install them. Without one every such footer cell is 0.
    using TFooterColumnCalculator = std::function<double(TColumnCalcType Kind, int ACol, int FromRow, int ToRow)>;
    void SetColumnCalculator(TFooterColumnCalculator Calculator);
    // The custom preview's template with "<#n>" replaced by the current row's
    // cell n.
    QString ExpandFooterTemplate(const QString& Template);
    // The scroll bar of a cell whose range follows its text, nullptr when none.
    virtual QScrollBar* CellScrollBarWithAutoRange(int ACol, int ARow);
    // The height of the search panel while it is shown, else 0.
    virtual int SearchPanelHeight() const;
    int CoveredBottomHeight() const override;
    virtual void FocusSearchEdit();
    // The selection before and after a drag of the selection grip.
    using TSelectionResizeEvent =
        std::function<void(TObject* Sender, const TGridRect& OldSelection, const TGridRect& NewSelection)>;
    TSelectionResizeEvent OnSelectionResize;
    TSelectionResizeEvent OnSelectionResized;
    // The fixed cell whose editor is open, (-1, -1) when none.
    TPoint FixedEditCell() const;

    // ---- mouse movement ------------------------------------------------------------
    // The new size shows in the hint window while the mouse sizes a column
    // or row.
    bool HintShowSizing() const;
    void SetHintShowSizing(bool Value);
    // A semi-transparent picture of a cell rectangle in a window that never
    // takes the focus; the caller owns and frees it.
    TNoActiveForm* SelectionToForm(const TGridRect& ARect);
    // Where a drag of cells or of a column runs; until one is set every drag
    // is cancelled.
    void SetDragRunner(const TGridDragRunner& Runner);
    const TGridDragRunner& DragRunner() const;
    // The grid's hint window (scroll and sizing hints), made on first use.
    THTMLHintWindow* GridHintWindow();
    // The feedback of an enhanced move: the screen cursor it holds (crDrag,
    // crNoDrop, crDefault when none), the picture of the moved cells, the
    // header button and the four arrows (arrUp ... arrRight).
    TCursor MoveCursor() const;
    TNoActiveForm* MoveImage() const;
    THeaderDragButton* HeaderDragButton();
    TArrowWindow* MoveArrow(int Dir) const;
    // OnStartBlockFocus and OnEndBlockFocus: around a drag or move, during
    // which the grid's focus handling is held.
    virtual void FireStartBlockFocus();
    virtual void FireEndBlockFocus();
    TNotifyEvent OnStartBlockFocus;
    TNotifyEvent OnEndBlockFocus;

    // ---- the header drop-down button ------------------------------------------
    // Under ControlLook.FixedDropDownButton a hovered header cell shows a
    // 16-pixel button at its right; a press on it fires OnFixedDropDownClick,
    // which may keep the mouse-leave handling off (KeepLeaveSuppressed) and
    // change the menu, then pops up the menu that remains. The menu is not
    // owned; the grid gives it the column as Tag.
    TPopupMenu* FixedDropDownMenu() const;
    void SetFixedDropDownMenu(TPopupMenu* Value);
    // True unless OnCanShowFixedDropDown clears it for the column.
    bool QueryCanShowFixedDropDown(int ACol);
    std::function<void(TObject* Sender, int ACol, bool& Allow)> OnCanShowFixedDropDown;
    std::function<void(TObject* Sender, int ACol, int ARow, bool& KeepLeaveSuppressed, TPopupMenu*& Menu)>
        OnFixedDropDownClick;
    // Whether the drop-down button of the hovered header is held down.
    bool FixedDropDownDown() const;

protected:
    // The cells, the editing frame, the background outside the cells and the
    // sizing lines.
    void Paint() override;
    int GetEditLimit() override;
    // Paints nothing while an update is running.
    void paintEvent(QPaintEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    // Enabling or disabling repaints, as the fonts change colour.
    void changeEvent(QEvent* e) override;
    // Typed characters: form controls in a cell take them, clipboard shortcuts
    // are left to the key handling, and a printable character opens the editor.
    void KeyPress(QChar& Key) override;
    // The grid's own characters: Escape puts the cached text back, Enter
    // advances after an edit; the rest goes to the base grid.
    virtual void HandleKeyPress(QChar& Key);
    // Runs once the grid is shown with a parent for the first time.
    virtual void CreateWnd();
    // The host form was resized.
    virtual void HandleFormResize(QWidget* AForm);
    // ---- focus and cursor
    // The focus messages are the grid's own focus-in and focus-out; the
    // control's enter and exit hooks raise OnEnter and OnExit through
    // HandleEnter and HandleExit. A fault of a handler goes to an error box.
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    // Hiding or closing the window ends an open edit as leaving it does.
    void hideEvent(QHideEvent* e) override;
    void DoEnter() override;
    void DoExit() override;
    void MouseEnter() override;
    // FromEditor: the focus came from the grid's own editor.
    virtual void HandleWmSetFocus(bool FromEditor);
    virtual void HandleWmKillFocus();
    virtual void HandleEnter();
    // Also run by the header clicks that select whole rows, columns or the
    // grid while the grid keeps the focus.
    virtual void HandleExit();
    void SetMouseSelectMode(TMouseSelectMode Value);
    // ---- hints and balloons
    // A tooltip request over the cells goes through HandleHintShow.
    bool viewportEvent(QEvent* e) override;
    // The change callback of Balloon.Enable.
    virtual void BalloonEnableChanged();
    virtual void CreateBalloonWindow();
    virtual void DestroyBalloonWindow();
    // The balloon asks the grid for its text at each showing; AText is its title.
    virtual void AddBalloonTool(int AIcon, const QString& AText);
    // Copies the SearchFooter settings into the search panel; its change
    // callback. Nothing while loading or without a search panel.
    virtual void ApplySearchFooterSettings();
    void ChangeBounds(const QRect& bounds) override;
    void Resize() override;
    void SizeChanged(int OldColCount, int OldRowCount) override;
    void FixedRowsCut(int Fixed) override;
    // ---- scrolling and sizing reactions
    void TopLeftChanged() override;
    void ColWidthsChanged() override;
    void RowHeightsChanged() override;
    virtual void HandleTopLeftChanged();
    virtual void HandleColWidthsChanged();
    virtual void HandleRowHeightsChanged();
    virtual void HandleSizeChanged(int OldColCount, int OldRowCount);
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dragLeaveEvent(QDragLeaveEvent* e) override;
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    bool IsXP() const;
    bool IsWin7() const;
    bool IsVista() const;
    bool IsComCtl6() const;
    TMouseSelectMode MouseSelectMode() const;
    // Drawing steps that cell graphics and sorting fill in.
    virtual void DrawCellGraphic(TCanvas* Canvas, int ACol, int ARow, TRect& ARect, TGridDrawState AState);
    virtual void DrawSortIndicator(TCanvas* Canvas, int ACol, int X, int Y, int Index);
    TGridSizingInfo ComputeSizingState(int X, int Y) override;
    void CancelMode() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void wheelEvent(QWheelEvent* e) override;
    bool DoMouseWheelDown(TShiftState Shift, const TPoint& MousePos) override;
    bool DoMouseWheelUp(TShiftState Shift, const TPoint& MousePos) override;
    TInplaceEdit* CreateEditor() override;

    // ---- mouse buttons ------------------------------------------------------------
    void WMLButtonDown(TShiftState Shift, int X, int Y) override;
    void WMLButtonUp(TShiftState Shift, int X, int Y) override;
    void WMLButtonDblClk(TShiftState Shift, int X, int Y) override;
    void WMRButtonDown(TShiftState Shift, int X, int Y) override;
    void WMRButtonUp(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void ColumnMoved(int FromIndex, int ToIndex) override;
    std::vector<TOutsideCell> OutsideCells() const override;
    QString OutsideCellText(const TOutsideCell& Cell) const override;
    void WriteOutsideCell(const TOutsideCell& Cell, const QString& Text) override;
    TCellProperties* SwapOutsideCellProperties(const TOutsideCell& Cell, TCellProperties* Props) override;
    int OutsideCellRow(const TOutsideCell& Cell) const override;
    void OutsideCellsWritten() override;
    QVariant UndoControlState(const TCellProperties& Props) const override;
    void SetUndoControlState(TCellProperties& Props, const QVariant& State) override;
    void PlayUndoStep(const std::vector<int>& Tags, const std::function<void()>& Play) override;
    void PlayRowsStep(const std::vector<int>& RowTags, bool Undo, const std::function<void()>& Play) override;
    void RowMoved(int FromIndex, int ToIndex) override;
    virtual void HandleWmLButtonDown(TShiftState Shift, int X, int Y);
    virtual void HandleMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void HandleWmLButtonUp(TShiftState Shift, int X, int Y);
    virtual void HandleMouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void HandleWmLButtonDblClk(TShiftState Shift, int X, int Y);
    virtual void HandleWmRButtonDown(TShiftState Shift, int X, int Y);
    virtual void HandleWmRButtonUp(TShiftState Shift, int X, int Y);
    virtual void HandleColumnMoved(int FromIndex, int ToIndex);
    virtual void HandleRowMoved(int FromIndex, int ToIndex);
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseLeave() override;
    virtual void HandleMouseMove(TShiftState Shift, int X, int Y);
    virtual void HandleMouseLeave();
public:
    // Cell content the mouse reaches; the cell services answer them.
    virtual bool HasRating(int ACol, int ARow);
    virtual bool IsRadio(int ACol, int ARow);
    virtual bool HasButton(int ACol, int ARow);
    virtual TRect GetCellButtonRect(int ACol, int ARow);
    virtual bool HasExpand(int ACol, int ARow);
    virtual TRect GetExpandButtonRect(int ACol, int ARow);
    // Flips the expand state of a cell and answers the new state.
    virtual bool ToggleExpand(int ACol, int ARow);
    // Draws a cell's button pushed or released.
    virtual void PushButton(int ACol, int ARow, bool Pushed);
    // The texts and layout of a radio group cell (real column).
    virtual bool GetRadioOptions(int ACol, int ARow, QStringList& Options, bool& Horizontal);
    // Radio buttons and node rows the keyboard reaches; the cell services
    // answer them.
    virtual bool HasRadioButton(int ACol, int ARow);
    // IdxRadio receives the option index of a cell with any graphic; the
    // answer tells whether it is a radio group.
    virtual bool GetRadioIdx(int ACol, int ARow, int& IdxRadio);
    virtual void SelectNextRadioOption(int ACol, int ARow, bool FromUser);
    // Selects the radio button of row Index in the column, clearing the others.
    virtual void SetRadioButtonColumnIndex(int ACol, int Index);
    virtual bool IsNode(int ARow);
    virtual void ExpandNode(int ARow);
    virtual void ContractNode(int ARow);

    // ==== printing (grid/services/printing) =======================================
    // Sizes on paper are in 0.1 mm, y growing upwards from the page top.
    // The print settings as one section of the INI file Key.
    void SavePrintSettings(const QString& Key, const QString& Section);
    void LoadPrintSettings(const QString& Key, const QString& Section);
    // On the process-wide printer: the whole grid, the selection, a rectangle
    // of display cells, or only the selected rows (columns) of the grid.
    void Print();
    void PrintSelection();
    void PrintRect(const TGridRect& Gridrect);
    void PrintSelectedRows();
    void PrintSelectedCols();
    // The same pages drawn into Displayrect (device pixels) of a canvas,
    // from PreviewPage on.
    void PrintPreview(TCanvas* Canvas, const TRect& Displayrect);
    void PrintPreviewRect(TCanvas* Canvas, const TRect& Displayrect, const TGridRect& Gridrect);
    void PrintPreviewSelection(TCanvas* Canvas, const TRect& Displayrect);
    void PrintPreviewSelectedRows(TCanvas* Canvas, const TRect& Displayrect);
    void PrintPreviewSelectedCols(TCanvas* Canvas, const TRect& Displayrect);
    // The first page onto a canvas, clipped to DrawRect (device pixels).
    void PrintDraw(TCanvas* Canvas, const TRect& DrawRect);
    void PrintDrawRect(TCanvas* Canvas, const TRect& DrawRect, const TGridRect& Gridrect);
    // Point size to font height in 0.1 mm at Fontscalefactor, and back.
    int MapFontHeight(int pointsize) const;
    static int MapFontSize(int Height);
    // Printed width and left edge of a display column in the last layout;
    // "Columns is not in valid range" outside the grid's columns.
    int GetPrintColWidth(int ACol) const;
    int GetPrintColOffset(int ACol) const;
    double Fontscalefactor() const;
    TRect PrevRect() const;
    TRect PrintPageRect() const;
    int PrintPageWidth() const;
    int PrintColStart() const;
    int PrintColEnd() const;
    int PrintNrOfPages() const;
    // Reads the first page a preview draws; writing sets the first and last.
    int PreviewPage() const;
    void SetPreviewPage(int Value);
    bool IsPrintPreview() const;
    // No counting pass: the page total stays unknown.
    bool FastPrint() const;
    void SetFastPrint(bool Value);
    bool PrinterDriverFix() const;
    void SetPrinterDriverFix(bool Value);
    // The turn of the printer's landscape pages, in degrees.
    static int PrinterLandscapeAngle();
    // Printed column widths of the print rectangle, the printed height of a
    // row, the room a cell's content needs (real column), and one row of a
    // band drawn at Y, answering the height it takes. Outside a print they
    // measure on a 96 dpi surface.
    void ComputePrintColWidths();
    int PrintRowHeight(int ARow);
    TPoint MeasurePrintCell(int ACol, int ARow);
    int PrintCellRow(int Y, int FirstCol, int LastCol, int ARow);
    // Lays out the print rectangle on pages: Mode 0 preview, 1 print, 2 and 3
    // count pages; answers the pages.
    int PrintPages(TCanvas* Canvas, int Mode, bool SelectedOnly, int TotalPages);
    // Fires OnPrintGetPageNum.
    virtual void QueryPrintPageNumber(int PageNr, int BandNr, QString& Text);
    // The kept layout and the running pass, private to the printing files.
    struct TPrintData;
    struct TPrintDataDeleter {
        void operator()(TPrintData* Data) const;
    };

protected:
    // ---- filter drop-down
    // The real column whose filter list is open; -1 while none is.
    int FilterCol() const;
    void SetFilterCol(int Value);
    // The end of a pick with AutoFilterUpdate: the filter applies again, the
    // first data row becomes current and OnFilterDone follows.
    void ApplyPickedFilter();

    // ---- selection and keyboard ---------------------------------------------------
    // Asked before every move of the current cell: refuses negative cells, the
    // node column and disabled rows, takes a merged cell's base instead, lets
    // editing follow the target's editability, validates an open special
    // editor and asks the changing events, then the base grid decides; an
    // accepted move is reported to the listener, repainted and told to
    // OnRowChanged.
    bool SelectCell(int ACol, int ARow) override;
    virtual bool QueryCanSelectCell(int ACol, int ARow);
    void WMKeyDown(Word& Key, TShiftState Shift) override;
    void KeyUp(Word& Key, TShiftState Shift) override;
    // The grid's decisions on a pressed key; it runs the framework's key-down
    // processing at most once and may consume the key before it.
    virtual void HandleWmKeyDown(Word& Key, TShiftState Shift);
    // The key-down hook around the cell store's navigation: moving rows,
    // wrapping, disabled rows and the synchronised grid.
    virtual void HandleKeyDown(Word& Key, TShiftState Shift);
    virtual void HandleKeyUp(Word& Key, TShiftState Shift);

    // ---- in-cell editing ----------------------------------------------------------
    // The platform grid's editor question, answered by QueryCanShowEditor:
    // special kinds open their control here and answer no.
    bool CanEditShow() override;
    virtual bool QueryCanShowEditor();
    QString GetEditText(int ACol, int ARow) override;
    void SetEditText(int ACol, int ARow, const QString& Value) override;
    QString GetEditMask(int ACol, int ARow) override;
    // The edit text: the merge base cell's stored text, without markup tags
    // unless EditWithTags.
    virtual QString QueryEditText(int ACol, int ARow);
    virtual void StoreEditText(int ACol, int ARow, const QString& Value);
    virtual QString QueryEditMask(int ACol, int ARow);
    virtual int QueryEditLimit();
    virtual void ShowEditorControl(int ACol, int ARow);
    virtual void HideEditorControl(int ACol, int ARow);
    // ACol is the real column.
    virtual void FinishCellEdit(int ACol, int ARow);
    void StoreEditorValue(int ACol, int ARow, const QString& Value);
    void RestoreCellFromCache();
    bool CellAcceptsEdit(int ACol, int ARow);
    void askEditCheck(int ACol, int ARow, bool& CanEdit, bool EditingOn);
    // A record's cell its ReadOnly flag and OnCanEditCell allow, whatever the
    // editing switch (a move drag the grid let start empties such cells).
    bool recordPassesEditCheck(int ACol, int ARow);
    // The same for a record hidden at real row ARealRow, by the ReadOnly
    // flag it keeps while hidden and OnCanEditCell asked with its real row.
    bool hiddenRecordPassesEditCheck(int ACol, int ARealRow);
    // The history's identity of the cell of a record hidden at real row
    // ARealRow, which the cell keeps while hidden (0: no such record).
    int hiddenCellUndoTag(int ACol, int ARealRow);
    // A cell control (check box, radio, rating, a markup control) the user
    // works: the editing switch unless its AlwaysActive switch is on, and
    // always the edit check; title and footer rows are no records and take
    // nothing, but for a title row's check box with CheckAllCheck, which is
    // the box of its whole column.
    bool controlMayWrite(int ACol, int ARow, bool AlwaysActive);
    // A text the user's act writes into the cell (real column), as one item
    // of the history.
    void writeForUser(int ACol, int ARow, const QString& Value);
    // How a user's act writes a cell's properties: frees them (a cut, a
    // clear, a move emptying its cells), writes over them (a paste or drop in
    // the cell format), or over all but the cell's graphic (a pasted cell
    // without one).
    enum class TPropertiesWrite { Free, Over, OverButGraphic };
    // The one way a user's act writes a cell's properties (real column):
    // the history keeps them, so that one Undo gives them back with the
    // act's texts; without a history a freeing frees them at once.
    void writePropertiesForUser(int ACol, int ARow, TPropertiesWrite Write);
    // The state of the cell's control (a check box, a radio button or
    // group) is about to change by a user's toggle: kept for Undo.
    void controlChangesForUser(int ACol, int ARow);
    // The radio buttons of the column from FirstRow that choosing the one
    // in ARow changes, kept for Undo as one step.
    void radioChoiceForUser(int ACol, int ARow, int FirstRow);
    // The grid's editing switch: goEditing, RangeSelectAndEdit, or goEditing
    // taken away for the moment while the current cell is read-only.
    bool editingSwitchOn() const;
    // The switch a paste or cut asks: editing, or AllowClipboardAlways.
    bool clipboardSwitchOn() const;
    virtual void QueryEditorProperties(int ACol, int ARow, TObject* EditLink);
    // Told each key-down the inplace edit sees before it handles the key.
    virtual void InplaceEditKeyMessage(Word& Key, TShiftState Shift);
    friend class TExInplaceEdit;
    friend class TGridCombo;
    friend class TGridEditorProtocol;
    friend class TExRichEdit;
    friend class TEditLink;
    friend class TGridTransEdit;
    friend class TGridTransCombo;
    friend class TControlEdit;
    friend class TControlCombo;
    friend class TGridSpin;
    friend class TGridEditBtn;
    friend class TGridUnitEditBtn;
    friend class TGridCheckBox;
    friend class TGridButton;
    friend class TGridDatePicker;
    friend struct TGridEditorOpening;

    // Column 0 carries each row's node or summary mark and its node level,
    // which belong to the row, not to the column standing first: a column act
    // takes them out before it moves, adds or removes columns and gives them
    // to column 0 after it (TRowMarksKept, a scope around the act). A
    // removal of columns may take a header's text along: its group's value
    // then shows again (keepGroupValueShown).
    struct TRowMark {
        int Row = 0; // real row
        int Level = 0;
        TCellGraphic* Graphic = nullptr; // the node or summary mark, none for a level only
    };
    class TRowMarksKept;
    class TMarksFollowRecords;
    bool marksHeld() const;
    bool rowFlagsMoveWithRows() const;
    void unmarkRowsFrom(int ARow);
    std::vector<int>& listedRows() const;
    std::vector<TRowMark> takeRowMarks();
    void putRowMarks(const std::vector<TRowMark>& Marks, bool ColumnsWent);
    TCellProperties* rowMarkProperties(int RealRow, bool Create);
    void keepGroupValueShown(int RealRow, const TCellGraphic* Node);

private:
    // ---- drag and drop with other programs (grid/cells/dragdrop, grid/services/dragdrop)
    friend class TGridDropTarget;
    friend class TGridDropSource;
    // a pasted or dropped block lands in the grid as it is shown, grouped or not
    friend void LoadCellBlock(TExStringGrid& Grid, int ACol, int ARow, const QByteArray& Bytes,
                              const TCellBlockHeader& Header, const TRect* Clip);
    friend void CheckCellBlock(TExStringGrid& Grid, const QByteArray& Bytes, const TCellBlockHeader& Header);
    friend std::vector<TCellBlockValue> CellBlockValues(TExStringGrid& Grid, const QByteArray& Bytes,
                                                        const TCellBlockHeader& Header);
    TGridDropTarget* m_oleTarget = nullptr; // a child object of the grid
    bool m_oleRegistered = false;
    int m_oleDragIndex = -1;
    TListBox* m_oleDragList = nullptr;
    QByteArray m_oleDragStream;
    bool m_oleDragHasStream = false;
    void applyOleAcceptSwitches();
    // With Navigation.AllowFmtClipboard, the binary cell stream of Cells.
    void prepareOleDragStream(const TGridRect& Cells);

    struct Private;
    std::unique_ptr<Private> p;

    // ==== printing (grid/services/printing) =======================================
    std::unique_ptr<TPrintData, TPrintDataDeleter> m_printData;
    TPrintData& printData() const;
    void RunPrintJob(const TGridRect& Rect, bool SelectedOnly);
    void RunPrintPreview(TCanvas* Canvas, const TRect& Displayrect, const TGridRect& Rect, bool SelectedOnly);
    TGridRect wholeGridRect() const;
    bool IsPrintColumn(int ACol) const;
    bool IsPrintRow(int ARow);
    void StartNextPrintPage();
    int DrawPrintHeaderFooter();
    void DrawPrintPageOutline(int FirstCol, int LastCol, int Y);
    QString PrintPageNumberText();
    void computePrintHeaderFooterHeights(bool MeasureMarkup);
    void printBand(bool& Cancelled);
    void printBandRow(int ARow);
    void printCell(int ACol, int ARow, int Y, int Total, bool FirstInCall);
    void printCellContent(int ACol, int RealCol, int ARow, const TRect& R, int Total, TPoint Ext);
    void printCellGraphic(int RealCol, int ARow, const TRect& GraphicRect, const TRect& CellRect);
    int printEscapementFactor();
    void printCellBorders(int ACol, int ARow, TRect R, int Y, int Total, TCellBorders Borders,
                          TPoint Ext, bool FirstInCall);
    QString printCellText(int RealCol, int ARow);

    void createOwnedObjects();
    void setDefaults();
    void measurePlatform();
    void attachHostForm(QWidget* form);
    void detachHostForm();
    void assignSettings(const TExStringGrid& Source);
    void assignLayout(const TExStringGrid& Source);
    bool isActiveCellHeader(int ACol, int ARow);
    TEditorType adjustedEditor(int ACol, int ARow, bool configure);
    void showRichEdit(int ACol, int ARow);
    void hideRichEdit(int ACol, int ARow);
    TSize measureRichTextCell(int ARealCol, int ARow, const TRect& R, bool WordWrap);
    void loadRichText(TExRichEdit* Editor, int ARealCol, int ARow);
    bool richTextCellSelected(int ARealCol, int ARow);
    void showEditLink(int ACol, int ARow);
    void hideEditLink(int ACol, int ARow);
    bool stopFixedCellEditors();
    void openFixedCellEditor(int ACol, int ARow, TGridFixedCellEditor Kind, const TStringList& Values);
    int horizontalBarHeightIfNeeded(int AWidth) const;
    struct RenderContext;
    void renderFixedBackground(RenderContext& c);
    void renderHoveredHeader(RenderContext& c, bool ColumnMoving, int MovedCol);
    void renderRowIndicator(RenderContext& c);
    void renderButtons(RenderContext& c);
    void renderLookEdges(RenderContext& c);
    void renderFocusRect(RenderContext& c);
    void drawCellBorders(TCanvas* Canvas, int ACol, int ARow, TRect ARect);
    void drawCellText(RenderContext& c);
    void drawCellBackground(RenderContext& c, const TRect& tr);
    void drawCellBackgroundBitmap(TCanvas* Canvas, const TRect& Area);
    void drawCellBackgroundTiled(TCanvas* Canvas, int ACol, int ARow, const TRect& Area);
    void drawFilterButton(RenderContext& c, const TRect& tr);
    void applyDisjunctSelection(RenderContext& c);
    void drawPlainText(RenderContext& c, const QString& text, TRect& tr);
    void placeTextBesideGraphic(RenderContext& c, TRect& tr);
    void drawMarkupText(RenderContext& c, const QString& text, TRect& tr);
    void drawSelectionRectangle(TCanvas* Canvas, int ACol, int ARow, const TRect& ARect);
    void paintSizingLines();
    // ---- files: the CSV reader (its row growth and the record of the row count)
    // A whole-grid load replaces the grid's records as a load into a new
    // grid would: contracted nodes are opened and their marks dropped, so
    // that the rows a save writes stand where the file puts its records (a
    // hidden column the file leaves out keeps its texts on their records);
    // the merged ranges over the save range are split, so that the file's
    // cells are not written under a range's base; the other hidden rows
    // (and their filter levels) go, so that switching a filter off brings
    // no old row back. Called once the file has been read and found sound.
    void prepareWholeLoad();
    // A load into part of the grid reads the file by the grid's own columns:
    // an open edit ends and the grouping ends first, Point (a shown cell,
    // where the block goes) staying on the record and column it named.
    void preparePartialLoad(TPoint& Point);
    // The save text rules after the cell's text is taken: check box states,
    // markup and rich text, the OnSaveCell hook.
    void finishSaveText(int ACol, int ARow, QString& Value);
    void splitMergesOverSaveRange();
    void readCSVBytes(const QByteArray& Bytes, bool Insert, int MaxRows);
    // Whole: a load of the grid's own save range (FullGrid clears and sizes
    // the grid); otherwise a block laid over shown columns, writing only the
    // shown cells inside Clip when one is given.
    // CheckOnly reads the whole stream as a load would, refusing it with the
    // load's error, and changes nothing. A block of the user's (a paste, a
    // drop: ByUser) writes only the cells ClipboardMayWrite allows. Values,
    // with CheckOnly, takes each cell's text by its place in the block.
    void loadBinStream(const TPoint& Point, QIODevice& Stream, bool Whole, const TRect* Clip = nullptr,
                       bool CheckOnly = false, bool ByUser = false, std::vector<TCellBlockValue>* Values = nullptr);
    void attachBinPayload(TCellGraphic& g, const std::vector<gridstream::Property>& Payload, int ACol, int ARow,
                          bool Inside);
    // ---- highlighting: the walks over base cells behind the tag operations
    void ApplyTextTagInRange(const QString& HiText, const QString& Tag, bool DoCase, int Left, int Top, int Right,
                             int Bottom);
    void RemoveTextTagInRange(const QString& Tag, int Left, int Top, int Right, int Bottom);
    // ----
    void handleGridEditDone(int ACol, int ARow);
    // Reports the oldest edit end still waiting for OnEditCellDone.
    void reportWaitingEditDone();
    void storeEditorText(const QString& Text);
    void startPanning(int X, int Y);
    void endPanning();
    void wheelMoveSelection(QWheelEvent* e, int step, bool towardsUser);
    bool handleWheelHook(bool Down, TShiftState Shift, const TPoint& MousePos);
    bool endEditBeforeWheel();
    // Row moves over every real column: texts, objects and heights.
    void copyStoredRow(int FromRow, int ToRow, bool WithHeight);
    // Moves a row with its height, FromRow left empty for the caller to fill.
    void moveStoredRow(int FromRow, int ToRow);
    // Detaches the objects of a row without freeing them and empties its texts.
    void emptyStoredRow(int ARow);
    void emptyStoredRows(int FromRow, int ToRow);
    void removeStoredRows(const std::vector<int>& Rows);
    // The cells-changed notices of rows removed together, as their removal
    // gave them before: one per range from the bottom up, one per row from
    // the bottom up, or one per row from the top down (each row at the place
    // it had once the rows above it went).
    enum class TRemovalNotices { Ranges, RowsFromBottom, RowsFromTop };
    void noticeRemovedRows(const std::vector<int>& Rows, TRemovalNotices Notices);
    // Removes the ascending display rows, as DeleteRowRange on each range of
    // them from the bottom up would.
    void deleteRowList(const std::vector<int>& Rows, bool DeleteControls,
                       TRemovalNotices Notices = TRemovalNotices::Ranges);
    // Removes the ascending display rows as RemoveRowsCore on each of them
    // from the bottom up would, in one pass; false, with nothing done, when a
    // group header or a contracted node is among them.
    bool removeRowsTogether(std::vector<int> Rows, TRemovalNotices Notices);
    // The same without asking whether they may.
    void deleteRowsTogether(const std::vector<int>& Rows, TRemovalNotices Notices);
    // The rows of a grouped grid a removal naming the display rows takes:
    // the records named and the groups they leave empty (header and summary
    // rows named stay); nothing when a contracted node of a record is among them.
    std::optional<std::vector<int>> groupedRowsGoing(const std::vector<int>& Rows);
    // The same walking down, as removing each of them from the top down,
    // each once the rows above it went, would.
    void addEmptiedGroups(std::vector<int>& Going);
    void widenGroupsAt(int ARow, int Count);
    // The header and the sub-header a row at display row ARow stands under:
    // the nearest of each above it, -1 for none. A summary row above ends
    // the search (rows after it stand after the group it closes), a header
    // the search for a sub-header; a sub-header whose header went still
    // heads its records.
    struct TGroupHeads {
        int Header = -1;
        int Sub = -1;
    };
    TGroupHeads groupHeadsAbove(int ARow);
    // Where a row put onto a row of the grouping lands (by the Insert key, a
    // drop), so that it belongs to a group: onto a header or sub-header, the
    // first row of the group it heads, past the sub-headers that open it;
    // onto a summary row, that row (the row goes before it, the last of the
    // group it closes). A contracted header or sub-header passed, or the
    // contracted header of the summary row's group, opens, so that the row
    // lands shown among its group's rows. Any other row answers itself.
    int groupLandingRow(int ARow);
    void unHideRowsGrouped();
    // Each contracted grouping header's hidden rows: the real rows after
    // From up to To (not included), and the tag the header hides them by.
    void forEachContractedGroup(const std::function<void(int From, int To, int Tag)>& Each);
    // Whether the hidden record at real row ARow stays hidden as a row of a
    // contracted group: a row the user hid inside one joins its contraction.
    bool staysInContractedGroup(int ARow);
    void joinContractedNodes(int FromRow, int ToRow);
    bool staysInContractedNode(const TGridItem& Item) const;
    void noteGroupedCellNames(int Colindex);
    std::vector<std::pair<int, int>> giveGroupedCellNamesBack(int Column);
    void narrowGroupsOf(const std::vector<int>& Rows);
    // The groups a moved row left (their heads where they stand after the
    // move) go with their headers and summary rows once they hold no row:
    // answers where the moved row, now at At, stands then.
    int removeGroupsLeftEmpty(const TGroupHeads& Left, int At);
    // The ascending display rows go as RemoveRowsCore, or RemoveRows, on each
    // of them from the bottom up would: together where they may.
    void removeEachCoreFromBottom(const std::vector<int>& Rows);
    // The same over contracted nodes of a grid not grouped: false, with
    // nothing done, when none is among the rows.
    bool removeOpeningNodes(const std::vector<int>& Rows);
    void removeEachFromBottom(const std::vector<int>& Rows);
    void removeShownCheckedRows(int CheckBoxColumn, bool RemoveChecked);
    void removeShownDuplicates(int RealCol, bool DoCase);
    // Whether the ascending display rows may go in one pass: no group header
    // or contracted node among them.
    bool rowsGoTogether(const std::vector<int>& Rows);
    // Calls Run with the first and last row of each run of neighbouring
    // rows, top to bottom.
    static void forEachRun(const std::vector<int>& Rows, const std::function<void(int, int)>& Run);
    // Removes the ascending data rows as RemoveRows on each range of them
    // from the bottom up would, in one pass.
    void removeShownRows(const std::vector<int>& Rows, TRemovalNotices Notices = TRemovalNotices::Ranges);
    // Opens one blank row at each of the ascending display places, each place
    // counted with the rows opened above it.
    void openRowsAt(const std::vector<int>& Places);
    void insertRowsAt(const std::vector<int>& Places);

    // -- structure helpers
    // Cuts a display row range to the records: one meant from the first
    // record spares a title row standing as no fixed row (belowTitleRows),
    // and one reaching the footer rows ends at the last record; false when
    // nothing of it is left (it starts outside the data rows or counts no
    // row).
    bool cutAtFooter(int& RowIndex, int& RCount) const;
    // The same for a range of real rows; false when nothing is left.
    bool cutRealAtFooter(int FromRow, int& ToRow) const;
    // The real rows of display rows RowIndex.., ascending.
    std::vector<int> realRowsOf(int RowIndex, int RCount) const;
    std::vector<int> realRowsOf(const std::vector<int>& Rows) const;
    QString subGroupValueAbove(int ARow, int Key);
    std::optional<QString> hiddenSubGroupValue(int ARow, int Key);
    std::vector<int> subHeadersTogether(int Column);
    TCellType realRowCellType(int ARow);
    const TCellGraphic* realRowGraphic(int ARow);
    bool expandNodesIn(int RowIndex, int RCount);
    // Opens every contracted node among display rows First..Last and within
    // the rows they show, Last growing by the rows shown; true when one opened.
    bool expandNodesDown(int First, int& Last);
    std::vector<std::pair<int, int>> shownRunsOf(const std::vector<int>& Reals);
    bool removeAfterExpanding(int RowIndex, int RCount, void (TExStringGrid::*Remove)(int, int));
    // Hidden-row records, or cell controls, follow the removal of the given
    // ascending real rows; the controls in them are hidden and leave the list.
    void lowerRecordsAfterRemoval(const std::vector<int>& RemovedReals);
    void lowerControlsAfterRemoval(const std::vector<int>& RemovedReals);
    // The disjunct row flags follow inserted or removed rows: at the display
    // index, or at the real indexes while the selection is persistent. Rows
    // that are only hidden pass no real rows: persistent flags stay.
    void insertRowSelectFlags(int RowIndex, int RCount);
    // The same for one row opened at each of the ascending display Places
    // (each counted with the rows opened above it), Reals giving the real
    // index each place had when its row opened.
    void insertRowSelectFlagsAt(const std::vector<int>& Places, const std::vector<int>& Reals);
    void deleteRowSelectFlags(int RowIndex, int RCount, const std::vector<int>& RemovedReals);
    void deleteRowSelectFlags(const std::vector<int>& Rows, const std::vector<int>& RemovedReals);
    // Column moves over every row: texts and objects.
    void copyStoredCol(int FromCol, int ToCol);
    // Moves the texts and objects of the rows below RowIndex + RCount up by
    // RCount; heights stay, nothing is freed.
    void removeRowsTextOnly(int RowIndex, int RCount, const std::vector<int>& RemovedReals);
    // The normal rows that are (not) selected, from the bottom up, judged
    // before the first row goes.
    std::vector<int> rowsBySelection(bool Selected);
    void removeRowsBySelection(bool Selected);
    // A grouped grid's records that are (not) selected go: a selected range
    // takes what RemoveRows over its rows takes, marked rows name themselves
    // only; a group left without records goes with its header.
    void removeGroupedBySelection(bool Selected);
    // Removes the shown columns that are (not) selected, from the right.
    void removeColsBySelection(bool Selected);
    void keepViewFilled();
    void repaintSearchPanel();
    // GetCheckBoxState at a display row: the state of the box the user sees
    // there, whatever rows are hidden above it; false for a cell without one.
    bool shownCheckBoxState(int ACol, int ARow, bool& Checked);
    // Scrolls on until the row's bottom is clear of a shown search bar.
    void liftRowAboveSearchBar(int ACol, int ARow);
    // A shown search bar that leaves room for a row above it.
    bool searchBarLeavesRoom();
    // Moves a row's cells and height into a new record, leaving the row empty.
    std::unique_ptr<TGridItem> recordOfRow(int ARow);
    std::unique_ptr<TGridItem> takeRowIntoItem(int ARow);
    void restoreRowFromItem(TGridItem& Item, int ARow);
    // Opens the row of a record taken out of the collection and fills it;
    // the display row it came back at.
    int restoreHiddenRow(TGridItem& Item);
    // Shows the hidden rows of the records Shown again, each at its real
    // place, and the controls in column 1 of the ascending ControlRows.
    void showRows(const std::function<bool(const TGridItem&)>& Shown, const std::vector<int>& ControlRows);
    bool showRecords(const std::function<bool(const TGridItem&)>& Shown, const std::vector<int>& ControlRows);
    bool showRecordsOneByOne(const std::vector<int>& Rows, const std::vector<int>& ControlRows);
    std::vector<int> hiddenRowIndexes() const;
    const THiddenRowIndex& hiddenRows() const;
    int recordIndexOf(int RowIndex) const;
    // Whether a cell a find matched is the first of its merged range the find
    // meets (a cell of no range always is).
    bool firstHitOfRange(int ACol, int ARow);
    TStringList* hiddenRowSlots(int record, int ACol);
    QString hiddenRowText(int record, int ACol) const;
    void setEmbeddedControlVisible(int ACol, int ARow, bool Visible);
    void clearCells(int ACol1, int ARow1, int ACol2, int ARow2, bool MapColumns);
    // The footer's column functions, by the calculations of the data services.
    double footerColumnCalc(TColumnCalcType Kind, int ACol, int FromRow, int ToRow);
    // Calls Visit with each record of the range (its real and shown row,
    // whether hidden) and the value it stands for when that is not its own
    // cell's (the sub-group's in the sub-grouped column).
    using TRecordTextVisit = std::function<void(const std::optional<QString>& Own, int Real, int Shown, bool Hidden)>;
    void forRecordTexts(int ACol, int FromRow, int ToRow, const TRecordTextVisit& Visit);
    // Calls Visit with each counted value of the column over the range.
    void forCountedRows(int ACol, int FromRow, int ToRow, const std::function<void(double)>& Visit);
    // The rows of the range that the footer counts: node and summary rows
    // of a grouping never count.
    int countedRowCount(int FromRow, int ToRow);
    // Calls Visit with each row of the range the column calculations walk:
    // its index in the range, the shown row it maps to, and whether it is a
    // hidden row (read by its real index); node and summary rows of a
    // grouping are left out.
    // Outline, when given, is called the same way with each node and summary
    // row left out.
    void forCalculatedRows(int FromRow, int ToRow, const std::function<void(int, int, bool)>& Visit,
                           const std::function<void(int, int, bool)>& Outline = {});
    // The value of the sub-group of the node or summary row of the range
    // (as forCalculatedRows names it); none past a header or summary row.
    std::optional<QString> subGroupValueOf(int ARow, int Shown, bool HiddenRow);
    // A text read as Floats reads a cell's.
    double floatOfText(const QString& Text);
    // The merge a cell of a real row belongs to, hidden rows included (0: none).
    int realRowMergeId(int ACol, int ARow);
    // Whether a hidden row's cell is covered by a merged range it belongs to:
    // a cell of the range lies left of it or in a real row above it.
    bool hiddenCellCovered(int ACol, int ARow);
    // A FromRow or ToRow of -1 stands for the records' rows.
    void normalRange(int& FromRow, int& ToRow) const;
    TRect normalArea(bool DoFixed) const;
    void fillArea(bool DoFixed, const std::function<QString(int, int)>& Text);
    void paintGroupRow(int ARow, bool Summary);
    void unpaintGroupRow(int ARow, bool Summary);
    void insertSummaryRow(int ARow);
    // Opens the header and summary rows of Group by the grouped column's
    // values; the headers take the values in TextColumn.
    void openGroups(int Colindex, int TextColumn);
    void mergeGroupRows();
    void deleteGroupRows(const std::vector<int>& Rows);
    void removeGroupedColumn(int Colindex);
    // The second level's column through a column act: Map gives each
    // column's new index, -1 for a removed one.
    void followSubGroupColumn(const std::function<int(int)>& Map);
    // SubUnGroup of the headers whose nodes name Key, their values going
    // into Colindex (nowhere when it is -1).
    void removeSubGroup(int Key, int Colindex);
    double firstCountedFloat(int ACol, int FromRow, int ToRow);
    // The count a group header shows after its text, and a shown text
    // without it: the count is a view, never part of the group's value.
    QString groupCountText(int ACol, int ARow);
    QString withoutGroupCount(int ACol, int ARow, const QString& Shown);
    // The text an undo step keeps as a cell's: what it shows, without a
    // group header's count, which Undo would write back as the group's value.
    QString undoCellText(int ACol, int ARow);
    // The text a cell shows but for a group count: the display event's and
    // the links' (a hidden row's, by its real row, shows no count).
    void queryCellText(int ACol, int ARow, QString& Value);
    // Shows the hidden rows whose records Which picks.
    void showHiddenRecords(const std::function<bool(const TGridItem&)>& Which);
    // Rows of the grouping among Count rows from FromRow: moved apart from
    // their groups they would land as records.
    bool movesGroupingRows(int FromRow, int Count);
    void splitRow(int ARow);
    bool isGroupingRow(int ARow);
    bool groupRowHoldsRows(int ARow);
    // Whether a header still heads rows, shown or hidden.
    bool headsRows(int Header);
    // The column of a header's text: right of the sub-grouped column for a
    // sub-header, 1 for a first-level header; -1 for any other row.
    int headerTextCol(int ARow);
    // A hidden row's cell written (by Undo or Redo): a header's text cell
    // names its group's value.
    void hiddenHeaderWritten(const TGridItem& Item, const TOutsideCell& Cell, const QString& Value);
    // While grouped, a paste (replacing cells) whose cells cover a header,
    // sub-header or summary row other than one value into a header's own
    // text cell is refused before the grid changes: those rows go with the
    // grouping.
    void refusePasteOverGroupingRows(const TRect& Cells);
    // Whether a pasted text laid from (ACol, ARow) has a line landing on a
    // title row (a whole-grid paste begins at the save start) with a text
    // the title does not show, which would be lost there (laid from the
    // first title row, the first line is the copy's own title and may say
    // anything): every paste route
    // asks it before the grid changes and then writes nothing, so that a
    // paste lands every line or none. The second form asks it of the
    // clipboard's text, which the grid puts beside every block it copies;
    // the grid's own copy names its title lines and lays no line on a
    // title row, so only text from elsewhere is asked.
    bool pasteLosesLineOnTitleRows(int ACol, int ARow, const QString& Text);
    bool clipboardLosesLineOnTitleRows(int ACol, int ARow);
    // The real rows hidden by the contracted sub-groups of the group whose
    // header is at ARow, up to its End.
    std::vector<int> contractedSubGroupRows(int ARow, int End);
    // The row after a header's group: its summary row, the next header of
    // its level or above, or the end of the data rows.
    int groupBlockEnd(int Header);
    // The real row after a group's rows, hidden ones too, that end at
    // BlockEnd (from groupBlockEnd) or sooner where its span ends.
    int groupRealEnd(int Header, int BlockEnd);
    // The records a grouping's header heads: the rows of its group, hidden
    // ones too, less its sub-headers.
    int groupMembers(int Header);
    bool removeKeepingGroups(int RowIndex, int RCount);
    // Takes a header (sub-header) left heading no record away, a header
    // with its summary row: no removal by a caller takes a header.
    void removeEmptyGroupRow(int ARow);
    bool carriesGroupingRows();
    // Whole rows dragged from here carry their shown cells only: a grouped
    // column or a hidden one stays behind, which only this grid can fill in.
    bool dragsRowsInPart(bool RowMove) const;
    // Cols cells from shown column ACol reach past the last column of a grid
    // that is grouped or hides a column: the grid cannot tell which of them
    // belong in the columns it does not show, and a new column would part
    // each record's values.
    bool reachesPastShownColumns(int ACol, int Cols) const;
    // The same for a paste: refused with an error, nothing written.
    void refusePastePastShownColumns(const TRect& Cells) const;
    void restoreGroupedColumn(int Colindex);
    // The value of the group above a display row, its header's text in
    // HeaderCol; empty without one.
    QString groupValueAbove(int ARow, int HeaderCol);
    // The same for a row put before display row ARow: the group of the rows
    // above it, whatever group ARow itself stands in.
    QString groupValueBefore(int ARow, int HeaderCol);
    // Notes the value of each group whose header is among the rows going
    // for its records, shown or hidden; keptGroupValue reads it back.
    void keepValuesOfGoingHeaders(const std::vector<int>& Rows);
    void keepGroupValue(int Level, int ARow, const QString& Value);
    void passNamesOff(int First, int Count);
    std::optional<QString> keptGroupValue(int ARow, int Level);
    // The same for the hidden row at real row ARow: a value noted for its
    // record, or the value of a header that went while it was hidden.
    std::optional<QString> keptHiddenGroupValue(int ARow, int Level);
    // Whether a hidden record holds a value of its own that its place among
    // the groups need not give it back (hidden before the grouping or its
    // second level was made): it comes back by grouping again.
    bool hiddenHoldsOwnValue(const TGridItem& Item);
    // Whether the headers show their values in Column (rather than a sum
    // written over them).
    bool headerTextsShownIn(int Column);
    // Moves the headers' texts (Sub: the sub-headers') of a grouping just
    // made again back into the column they stood in before (-1: none).
    void keepHeaderTextColumn(bool Sub, int Column);
    // Whether the row starts such records after the group (sub-group) the
    // header heads.
    bool standsAfterGroups(int ARow, int Header);
    // The same for the hidden row at real row ARow.
    bool hiddenStandsAfterGroups(int ARow, int Header);
    // Whether a row keeping Outside from a header that went (and OwnSub from
    // a sub-header that went) stands after the group Header heads.
    bool keptValuesStandAfter(int Header, const std::optional<QString>& Outside,
                              const std::function<std::optional<QString>()>& OwnSub);
    // Runs Show, which brings back the hidden rows Shown picks. A row hidden
    // before the grid was grouped holds its own cell of the grouped column
    // aside (a row hidden before the second level its sub-kind) and would
    // come back into whatever group it lands in: then the grouping is taken
    // down around Show and made again. Whether it was.
    bool showRegrouped(const std::function<bool(const TGridItem&)>& Shown, const std::function<void()>& Show);
    // The groups the user contracted, each by its value (a second level's
    // after its group's value); each is opened on the way.
    std::vector<QStringList> openContractedGroups();
    // A column move may make another cell of a merged header its base: the
    // header's text goes to the cell the range shows.
    void followHeaderTexts();
    void remergeHiddenHeaderTexts();
    void showHeaderTextsOfHiddenColumns();
    int shownColumnBeside(int ACol, const std::vector<int>& Rows);
    void settleHeaderTextColumns();
    void contractGroups(const std::vector<QStringList>& Groups);
    void forEachGroupHeader(const std::function<void(int, const QStringList&)>& Visit);
    void regroupAround(const std::function<void()>& Between, bool NewContracted);
    // Whether an identity of Tags names a cell of the grouped column (taken
    // out of the rows) or of the sub-grouped one (shown empty).
    bool namesOutlineCell(const std::vector<int>& Tags);
    bool noteGroupsLeftByDrag(const std::vector<int>& Rows);
    std::optional<QString> groupLeftByDrag(const std::vector<int>& Tags, int Level);
    bool namesGroupingRowCell(const std::vector<int>& Tags);
    // Empties the cells of the real columns and rows given that the edit
    // check allows (recordPassesEditCheck), as one step of the history.
    void clearForUser(const std::vector<int>& RealCols, const std::vector<int>& Rows);
    // Empties the cells (real column, row) as one step of the history: their
    // texts and, unless ClearTextOnly, their properties (a contracted node
    // keeps its own).
    void emptyCellsForUser(const std::vector<TPoint>& Cells);
    // showRegrouped for the hidden rows of a range of real indexes.
    bool showRangeRegrouped(int FromRow, int ToRow);
    void paintBorderFrame();
    void scaleColumnsWithGrid();
    // A measured text size turned as the cell's rotation asks.
    TSize rotatedIfAsked(int ARealCol, int ARow, TSize Size);
    TSize measurePlainLines(const TCanvas& Canvas, int ARealCol, int ARow, const QString& Text);
    void repaintBlinkingCells();
    bool rowIsSelected(int ARow) const;
    void hideRowsBySelection(bool Selected);
    // Hides the ascending real rows, all shown, as HideRows on each of them
    // would.
    void hideShownRows(const std::vector<int>& Reals, TRemovalNotices Notices);
    // Hides the ascending shown real rows as HideRows on each of them from
    // the top down would.
    void hideEachFromTop(std::vector<int> Reals);
    // Keep FixedRows through hiding every data row, and give it back once
    // the rows return.
    void keepFixedRowsWhileHiding();
    void restoreFixedRowsAfterShowing();
    // A grid of no title and no footer rows keeps one empty row while every
    // row is hidden (a grid has at least one row): that row stands in for
    // the hidden ones and goes once rows show again, still empty, so that
    // showing every row gives back the same rows. AllGone: the act took
    // every row shown out of the view.
    void noteStandInRow(bool AllGone);
    void dropStandInRow(int RowsBefore);
    // Whether display row ARow holds a record: below the title rows and above
    // the footer rows (dataRowEnd). Every act, key, transfer and load that
    // writes, removes, hides or moves records asks it.
    bool isRecordRow(int ARow) const;
    // ARow, or the first row below the title rows where ARow names a title
    // row standing as no fixed row while every record is hidden: where an
    // act meant for the first record lands.
    int belowTitleRows(int ARow) const;
    // The current cell after rows left the view: on ARow's nearest record
    // row (ARow itself where it holds a record); with no record shown there
    // is no current record, and the selection parks outside the cells. A
    // current cell never lands on a title or footer row as a record.
    void placeCurrentOnRecord(int ARow);
    // A change of the counts or the fixed rows pulls a current cell parked
    // outside the cells back in, or leaves it on a row turned title row:
    // it goes where placeCurrentOnRecord puts it.
    void keepCurrentAfterResize(bool WasParked);
    // The row count with every stored row left in its place but the floating
    // footer's row, which travels to the new last row: for the acts that move
    // the rows themselves, the fixed footer rows among them.
    void setRowCountInPlace(int Value);
    // At the end of an act that reshaped the grid: a current cell on a
    // title or footer row goes where placeCurrentOnRecord puts it, one
    // parked outside the cells stays there while no record shows.
    void settleCurrentCell();
    // Whether the current cell, and the selection with it, stands outside
    // the cells, where placeCurrentOnRecord parks it while no record shows:
    // no key, paste or find takes it for a cell.
    bool currentCellParked() const;
    // Only records trade places: a move or swap naming a title row or a
    // footer row (two footer rows too) is refused whole, so that the title
    // and footer rows keep their places and order.
    bool rowsShareRole(int ARow1, int ARow2) const;
    struct TCellLook;
    void applyDefaultBrush(int ACol, int ARow, bool Print, TBrush* ABrush);
    // ---- cell graphics
    void drawGraphicKind(TCanvas* Canvas, int ACol, int ARow, TCellGraphic& g, TRect& r, const TRect& box,
                         const TRect& cell, TGridDrawState AState);
    void drawRotatedCell(TCanvas* Canvas, int ACol, int ARow, const TCellGraphic& g, const TRect& r);
    void drawProgressCell(TCanvas* Canvas, int ACol, int ARow, const TCellGraphic& g, const TRect& r);
    void drawLevelProgressCell(TCanvas* Canvas, int ACol, int ARow, const TCellGraphic& g, const TRect& r);
    void drawCommentMark(TCanvas* Canvas, const TCellGraphic& g, const TRect& cell);
    void drawButtonCell(TCanvas* Canvas, int ACol, int ARow, TCellGraphic& g, const TRect& box, bool editable);
    void drawRating(TCanvas* Canvas, int ACol, int ARow, const TCellGraphic& g, const TRect& box);
    void drawNodeButton(TCanvas* Canvas, int ARow, const TCellGraphic& g, const TRect& cell, TGridDrawState AState);
    static void drawEdge(TCanvas* Canvas, const TRect& r, TColor light, TColor dark);
    void drawBorlandCheck(TCanvas* Canvas, const TRect& R, bool Checked, bool Enabled);
    void drawRadioButton(TCanvas* Canvas, const TRect& r, TControlStyle Style, bool Checked, bool Enabled);
    void drawSortIndex(TCanvas* Canvas, int ACol, int X, int Y);
    // ---- mouse buttons
    void sortByHeaderClick(int ACol, TShiftState Shift);
    // ---- sorting
    void sortRunAround(bool PlainQSort, const std::function<void(int, int)>& Partition);
    void withSpareRows(bool ClearStale, const std::function<void()>& Work);
    void sortNodeGroups(int First, int Last, const std::function<void(int, int)>& SortRange);
    void quickSortRows(int ACol, int Start, int End);
    void prepareSortKeys(int ACol, int Start, int End);
    bool readSortKey(int ACol, int ARow, TSortKey& Key);
    int tieSortKey(TSortKeys& Keys, TSortTieColumn& Column, int ACol, int ARow);
    TSortTieColumn& sortTieColumn(TSortKeys& Keys, int ACol);
    bool sameSortCell(const TSortKeys& Keys, int ACol, int ARow1, int ARow2, TSortStyle Style);
    QString sortText(int ACol, int ARow, bool Shown);
    bool groupingSortColumn(int ACol) const;
    int compareReadCells(int ACol, int ARow1, int ARow2, TSortStyle Style, TSortCompareTexts& Texts);
    int compareSortKeys(int ACol, int ARow1, int ARow2, TSortStyle Style, TSortCompareTexts& Texts,
                        TSortKey& First, TSortKey& Second);
    TSortStyle startingSortStyle() const;
    int compareByStyle(int ACol, int ARow1, int ARow2, TSortStyle Style, QString& First, QString& Second,
                       TSortCompareTexts& Texts);
    void quickSortRowsIndexed(int Start, int End);
    void unSortRows(int Start, int End);
    void copySortPivot(int FromRow, int ToRow);
    void checkSortIndexes() const;
    bool followAnchor(int ACol, int ARow, int X, int Y);
    void basePress(const TGridCoord& hit, const TRect& R, TShiftState Shift, int X, int Y);
    void ordinaryPress(const TGridCoord& hit, const TPoint& base, const TRect& R, TShiftState Shift, int X, int Y,
                       bool editMerged, bool mayEdit, bool directEdit);
    QString markupAnchorAt(int ACol, int ARow, const QString& Text, int X, int Y);
    bool pressCheckBox(int ACol, int ARow, int X, int Y, TShiftState Shift);
    void notePress(const TGridCoord& hit, int X, int Y);
    bool pressGrip(TShiftState Shift, int X, int Y, bool testGrip);
    void endGripResize();
    bool releaseDisjunctCell(TShiftState Shift, int X, int Y);
    bool pressCellContent(const TGridCoord& hit, const TRect& R, TShiftState Shift, int X, int Y);
    bool pressRating(int ACol, int ARow, int X);
    bool pressNodeGlyph(int ARow, TShiftState Shift, int X, int Y);
    bool pressCellButton(int ACol, int ARow, int X, int Y);
    void pushFixedCell(const TGridCoord& hit, const TRect& R, int X);
    bool onFixedDropDownButton(const TGridCoord& hit, int X);
    bool pressFixedDropDown(const TGridCoord& hit);
    bool releaseCellButton(int X, int Y);
    void releaseHeader(int ACol, int ARow, int X, int Y, TShiftState Shift);
    // Whether (X, Y) lies on the filter button of a cell with rectangle R.
    static bool onFilterButton(const TRect& R, int X, int Y);
    // ---- filtering
    QString filterText(const TFilterData& Condition, int ARow);
    bool conditionHolds(const TFilterData& Condition, int ARow);
    void createFilterLists();
    // ---- find and the search bar
    TPoint FindInCells(TPoint StartCell, const QString& s, TFindParams FindParams, bool Wide, const QString& ws);
    bool CellMatchesFind(int ACol, int ARow, bool Wide);
    int FindNodeOfRow(int ARow);
    void goToFindHit(int ACol, int ARow, TFindParams FindParams);
    void keepFoundRowInView();
    void createSearchPanel();
    void showSearchPanelWindow();
    void relayoutSearchPanel();
    TFindParams searchBarParams(bool Typing, bool Backward);
    void searchBarUnHilight();
    void searchBarHilight(const QString& Text);
    void setSearchEditColor(TColor Color);
    void searchBarStep(bool Backward);
    void typeToGo(QChar Key);
    void HandleSearchEditChange(TObject* Sender);
    void HandleSearchNext(TObject* Sender);
    void HandleSearchPrevious(TObject* Sender);
    void HandleSearchClose(TObject* Sender);
    void HandleSearchHighlight(TObject* Sender);
    void releaseOnFilterRow(int X, int Y);
    void openFilterList(int ACol, const TRect& R);
    void closeFilterList();
    void setNarrowDownCondition(const QString& ACondition, int AColumn);
    bool autoSizeOnBorder(int ACol, int ARow, int X);
    bool markupHitAt(int ACol, int ARow, const QString& Text, int X, int Y, QString& Anchor, QString& Title,
                     int& Index);
    void pressHeaderSelection(const TGridCoord& hit, TShiftState Shift);
    bool pressDisjunctRows(const TGridCoord& hit, const TGridRect& Before, TShiftState Shift, int X, int Y);
    bool startFixedSizing(int X, int Y);
    bool pressOleDragCandidate(const TGridCoord& hit, const TRect& R, TShiftState Shift, int X, int Y);
    void endFixedSizing(int X, int Y);
    bool releaseOleDragCandidate(const TGridCoord& hit, TShiftState Shift);
    void releaseDisjunctRows(const TGridCoord& hit);
    // ---- mouse movement
    void moveHoverRow(int ARow);
    void placeCellScrollBar(const TGridCoord& hit);
    void moveFixedHover(const TGridCoord& hit);
    void moveHoverButton(const TGridCoord& hit, int X, int Y);
    void dragHeaderSelection(const TGridCoord& hit, int X, int Y);
    void moveFixedSizing(const TGridCoord& hit, int X, int Y);
    int fixedBorderAt(bool Columns, int Pos);
    bool isOnSelectionGrip(int X, int Y);
    void setMouseSelectMode(const TGridCoord& hit, int X, int Y, bool onGrip);
    bool floatingFooterLastRow() const;
    void trackAnchors(const TGridCoord& hit, int X, int Y);
    void leaveAnchor(const TGridCoord& hit);
    void reportSizing(int X, int Y);
    void closeSizingHint();
    void showMoveImage(const TGridRect& Cells, int X, int Y);
    TGridRect visibleColumnCells(int ACol) const;
    void enhancedMoveFeedback(const TGridCoord& hit, int X, int Y);
    void placeMoveButton(const QString& Caption, int Width, int Height, int X, int Y);
    void placeArrow(int Dir, int X, int Y, bool Visible);
    void hideMoveArrows();
    void placeColumnArrows(const TGridCoord& hit);
    void placeRowArrows(const TGridCoord& hit);
    void autoScrollMove(bool Columns, int X, int Y);
    bool endEnhancedMove(const TGridCoord& hit);
    void cancelMoveFeedback();
    bool startDragOfCells(const TGridCoord& hit, TShiftState Shift, int X, int Y, bool onGrip);
    TDragEffect runColumnDrag(const TGridCoord& hit, int X, int Y);
    TDragEffect runTextDrag(const TGridCoord& hit);
    // The drags through the toolkit's drag and drop, used while no runner is set.
    TDragEffect defaultTextDragDrop(const QString& SelectedText, const QString& CellText);
    TDragEffect defaultColumnDragDrop(int ACol);
    void carryContractedRows();
    // Whole rows dragged that may land in their own grid as a move: notes
    // them, and the contracted nodes among them the drag opens.
    void noteOwnRowDrag();
    // Whether a dragged row holds a cell the edit check refuses, which a
    // drop of its text could not write back.
    bool draggedRowsHoldRefusedCells();
    // The rows noted move before display row ARow (after it with AtEnd), as
    // the drop's place names it while the drag shows the contracted nodes'
    // rows; true when the drop took them (moved, or left where they stand).
    // CarriesRanges: the drop brought the cell stream, which holds ranges.
    bool moveDraggedRows(int ARow, bool AtEnd, bool CarriesRanges);
    // Shown rows dragged one by one (marked, or with hidden rows between
    // them) go, in their order, where display row Place stands, as one step.
    bool moveMarkedDraggedRows(const std::vector<int>& Marked, int Place, bool CarriesRanges);
    bool passHiddenRows(int Row, bool Down);
    void leaveRangesOfDraggedRows(int First, int Last, bool CarriesRanges);
    // Count shown rows from First go before shown row Before by MoveRows, as
    // one step of the undo history; answers where the first now stands.
    int moveRowsRecorded(int First, int Count, int Before);
    std::vector<int> markedDragRows();
    void prepareDraggedCells();
    void removeDraggedRows(const TGridRect& Dragged, int UndoFrom);
    void removeMarkedRows(const std::vector<int>& Marked, const std::optional<TGridRect>& Landed, int UndoFrom);
    int rowAfterDragged(int Last, const std::function<bool(int)>& Landed) const;
    void recordDraggedRows(const std::vector<int>& Rows, const std::function<bool(int)>& Landed, int UndoFrom,
                           bool Join);
    // Empties what a move took; the emptying is a step of the undo history,
    // joined to the drop's own step (items from UndoFrom on) when the drop
    // landed in this grid, so that one Undo takes the whole move back.
    void clearDraggedCells(int UndoFrom);
    QString selectedText(bool OwnTexts);
    void wholeRowColumns(int& Left, int& Right);
    bool isRowLabelGrip(const TGridCoord& hit);
    // A stored text without the grid's highlight and mark markup; any other
    // text as it is.
    QString textWithoutTags(const QString& Stored) const;
    // A text of the grid's markup about to be written over gives up its place
    // among the texts the grid tagged.
    void forgetTaggedText(const QString& Stored);
    void selectOnRightClick(const TGridCoord& hit, TShiftState Shift, int X, int Y);
    void editOnDoubleClick(const TGridCoord& cell, TShiftState Shift);
    // What a left press at (X, Y) is on: the real column and real row of
    // its cell (a merged one's base), or, within the sizing band of a header
    // cell's edge, the column that border sizes with Y -2. A double click
    // acts only when its second press is on what the first one was on.
    TPoint pressTarget(int X, int Y);
    bool InsideGrid(const TGridCoord& c) const;
    void moveColumnSizes(int FromIndex, int ToIndex);
    void moveInSyncGrid(bool Columns, int FromIndex, int ToIndex);
    // ---- column order
    void followColumnOrder(int FromIndex, int ToIndex);
    // Two columns that swap places swap their first indexes; the first
    // order is recorded first when it is not.
    void swapColumnOrder(int ACol1, int ACol2);
    // Added or removed columns end the recorded first order, which knows
    // only the columns that were there: the present arrangement counts as
    // the first one from then on. A grouping's own taking out and putting
    // back of its column keeps it.
    void dropColumnOrder();
    void followEmbeddedControls(bool Columns, int FromIndex, int ToIndex);
    // ---- focus and cursor
    // The glow around the current cell while FocusHelper.Enabled is set.
    void showFocusGlow();
    int chooseCursor(int X, int Y);
    bool currentCellVisible() const;
    bool currentCellEditable();
    // ---- hints and balloons
    void prepareHintOfCell(int c, int r, QString& Hint, THintInfo& Info);
    void showHintRequest(const THintInfo& Info);
    void anchorHint(int c, int r, const TRect& R, const QString& Text, QString& Hint, THintInfo& Info);
    void largeTextHint(int rc, int r, const TRect& R, const QString& Text, QString& Hint, THintInfo& Info);
    bool balloonText(platform::TBalloonText& Request);
    // ---- floating footer
    friend class TFooterPanel;
    friend class TFloatingFooter;
    friend class gridfiles::HeldFooterRows;
    // the files the grid loaded, asked by every save of a file
    friend class gridfiles::LoadedFiles;
    void computeFooterCell(int ACol);
    // An act that moves many rows calculates the footer once when it ends
    // instead of at each of its steps (TFooterCalcHeld, a scope around it).
    class TFooterCalcHeld;
    void releaseFooterCalc();
    // The first row of the footer: the last row while the footer shows as the
    // fixed last row, else RowCount (every row is a data row).
    int footerRowStart() const;
    // One past the last data row: the first row a footer owns (the footer kept
    // as the last row, or the fixed footer rows), else RowCount.
    int dataRowEnd() const;
    void paintFooterCells(TCanvas& Canvas, const TRect& Area);
    void paintFooterPreview(TCanvas& Canvas, const TRect& Area);
    void paintFooterTemplate(TCanvas& Canvas, const TRect& Area);
    // ---- selection and keyboard
    void reportRowChanged(int NewRow);
    void repaintActiveHeaders(int OldCol, int OldRow, int NewCol, int NewRow);
    int rowFlagIndex(int ARow) const;
    int flagRow(int Index) const;
    void tagMarkedRow(int Index);
    void keepMarksOfHiddenRecords(std::vector<int> Tags);
    int hiddenRecordTag(int ARow) const;
    void setRowFlag(int Index, bool Value);
    void setColFlag(int Index, bool Value);
    bool colFlagSet(int ACol) const;
    void followColumnMarks(const std::function<int(int)>& Map);
    bool consumeKey(Word& Key, TShiftState Shift);
    void runFramework(Word& Key, TShiftState Shift);
    void reportKeySelection();
    void scrollOnlyByKey(Word Key);
    bool keyEditGates(Word& Key, TShiftState Shift, int realCol);
    // The keys that go on while the current cell is parked.
    bool keyWithoutCurrentCell(Word Key, TShiftState Shift) const;
    std::vector<int> shownAfterInsert(std::vector<int> Shown, int Place) const;
    void keyClicksCell(Word Key, int realCol);
    void moveToFirstTabStop();
    bool keyHomeEnd(Word& Key, TShiftState Shift, int startRow, int startLeft);
    void keyHomeEndRow(bool Home, TShiftState Shift, int startRow);
    bool keySideways(Word& Key, TShiftState Shift);
    void keySkipFixedCells(Word& Key, TShiftState Shift);
    bool keyBeforeFramework(Word& Key, TShiftState Shift, bool keepHorz, int startLeft);
    bool keyAfterFramework(Word& Key, TShiftState Shift, int realCol);
    bool keyClipboard(Word Key, TShiftState Shift);
    bool keyInsertRow();
    std::optional<int> groupedKeyInsertPlace();
    void keySelectAll();
    void keyDisjunctSelection(Word Key, TShiftState Shift);
    bool keyDeleteRow();
    void keyMoveRows(Word Key);
    void keyWrap(Word Key);
    void keySkipDisabledRows(Word Key, int startRow);
    void keyUpDisjunctCells(Word Key, TShiftState Shift, const TGridRect& S);
    // ---- scrolling and sizing
    void showScrollHint(QString Text, int Index);
    void hideScrollHint();
    int scrollCellBar(int ScrollCode, int Pos);
    void placeScrollControls();
    void updateProportionalBars();
    void stopDragScroll();
    void applyAutomaticStretch();
    void noteMouseSizingEnded(TGridState State);
    void endMouseSizing();
    bool wantsShortcutKey(const QKeyEvent* e);
    void scaleAfterMouseSizing(bool Columns, int Sized, int Start);
    TSize sizingGraphicSize(int ACol, int ARow);
    // ---- in-cell editing
    bool validateEdit(const QString& NewValue, bool Wide);
    // The edited cell followed through code that moved rows or columns while
    // its validation ran (by the identity its properties carry).
    TPoint followEditedCell(int Tag, TPoint Was);
    // The text an edit of the cell starts from, which a refusal gives back.
    void takeEditStartText(int ACol, int ARow);
    void editedCellMoved(int ACol, int ARow);
    void dropEditOfMovedCell();
    // A load of the whole grid drops an open edit and the undo history first.
    void forgetEditsBeforeLoad();
    // The one end of an edit, whichever way it is left: the open editor's
    // value (Value when given; the cell's own text when the user changed
    // nothing) is validated, and the validator's answer reaches the cell, the
    // footer, the modified flag, the change report and the undo history. False
    // when refused: the editor stays open on the cell.
    bool endCellEdit(const QString* Value = nullptr);
    // Ends the edit and closes its editor; false when refused.
    bool leaveCellEdit();
    // The focus left the grid's window, or the window hides: the edit ends
    // and its editor closes; a refused value leaves the cell's old text.
    void closeCellEdit();
    QWidget* openEditorControl();
    void keepFocusFromClosingEditor();
    // The same for an open header-cell editor: its text is stored as when it
    // loses the focus; a refused one closes on the cell's text.
    void closeFixedCellEditors();
    // A refused edit closes all the same, on the cell's text.
    void dropRefusedEdit();
    // Esc: the cell gets back the text it had when the edit began, byte for
    // byte, and the editor closes without writing.
    void cancelCellEdit();
    // The value the open editor would leave in the cell, in its kind's form.
    QString openEditValue();
    QString richEditValue();
    bool inplaceEditOpen() const;
    // The grid's combo stands open over the edited cell.
    bool comboEditOpen() const;
    bool editorControlOverCell() const;
    void showCellInEditorControl();
    bool openEditorStands();
    // The user changed the open editor's value.
    void noteEditTouched();
    // An editor still open on its cell after its value was taken (a move that
    // could not leave the cell) edits on: its next value is validated again.
    void resumeCellEdit();
    // The merge base cell of a shown cell, as (real column, row).
    TPoint editBaseCell(int ACol, int ARow) const;
    void showCombo(int ACol, int ARow);
    // The text the opening key brought for a special editor, taken from the
    // key so that none of it reaches the grid afterwards; empty for none.
    QString takeStartEditText();
    void hideCombo(int ACol, int ARow);
    void refuseValidation(int ACol, int ARow, const QString& Value, bool Replaced, bool Wide);
    void showEditBalloon();
    // ---- looks
    void applyLookStyle(TExGridStyle AStyle, TGridSelectionStyle ASelectionStyle);
    void applyLookDefaults(TGridLook Value);
    void resetStyleColors();
    void applyStyleRow(TExGridStyle AStyle);
    void applyStyleExtras(TExGridStyle AStyle);
    // The button colours of a tone set for the grid's in-place editors.
    void applyEditorTones(const TColorTones& Tones);
    bool handleOfficeThemeEvent(QEvent* e);
    void unregisterThemeWindow();
    // ---- per-cell appearance
    void repaintRealCell(int ACol, int ARow);
    // ---- check boxes and node rows
    void checkNodeBlock(int ACol, int ARow, bool Checked);
    void updateNodeCheck(int ACol, int NodeRow);
    TCellGraphic* nodeGraphic(int ARow);
    int contractedRowsAfter(int Node);
    QString groupValue(int ARow, int HeaderCol);
    void keepOwnCell(int ACol, int ARow);
    int nodeBlockEnd(int ARow, int Span);
    // Adds to Inside the real rows hidden right after display row Last that
    // lie in the block of node row Node (display).
    void hiddenBlockAfter(int Node, int Last, std::vector<int>& Inside);
    // The display row after the block a node row heads, as far as the next
    // node of its level or a summary row.
    int shownBlockEnd(int ARow);
    // Whether display row ARow lies past the block of node row Node, of node
    // level Level; ByDepth for a node of the user's (not a grouping row).
    bool endsShownBlock(int ARow, int Node, int Level, bool ByDepth);
    void setNodeLevel(int ARow, int Delta);
    void lowerNodeLevels(int ARow, int Span);
    // Lowers the levels of the blocks of the node rows among the ascending
    // display rows about to go.
    void lowerLevelsUnderGoingNodes(const std::vector<int>& Rows);
    // The ascending display rows are about to leave the grid for good: the
    // nodes over them shrink, their cells' properties are freed, and the
    // steps of the history on their cells go with them.
    void freeGoingRows(const std::vector<int>& Rows);
    void recountNodes();
    // Removes the ascending display rows, none a node row, as RemoveChildRow
    // on each of them from the top down would: in one pass where every row's
    // parent is an open node of the first level (or none).
    void removeChildRowsTogether(const std::vector<int>& Rows);
    // The parent of each of the ascending display rows, as GetParentRow
    // gives it (-1 for none); nothing when a contracted node lies above them
    // or a parent is no node of the first level.
    std::optional<std::vector<int>> firstLevelParents(const std::vector<int>& Rows);
    void contractNodeAt(int ARow);
    void contractTogether(const std::vector<int>& Nodes);
    bool holdsContractedNode(int ARow, int End);
    void markContracted(int ARow, int End, std::vector<int>& Displayed, std::vector<int>& Tags);
    void narrowNodesOf(const std::vector<int>& Rows);
    // ---- the user's nodes through row moves and inserts (ExGridNodeMoves.cpp)
    // Whether rows moved or put in follow the user's node rows: the grid
    // has some, is not grouped, and no node act keeps the spans itself.
    bool nodesFollowRows();
    // The node depth of a row put in before display row ARow: the level of
    // the row it goes before, less that row's own node; with FromAbove the
    // level of the row it goes after, an open node row taking it into its
    // block. 0 past the rows.
    int placeDepth(int ARow, bool FromAbove = false);
    // The nodes whose blocks take a row of depth Depth put in before display
    // row ARow, the innermost first.
    std::vector<int> nodesHoldingPlace(int ARow, int Depth);
    void setRowDepth(int ARow, int Level);
    // The rows just put in at ARow join the nodes of their place: their
    // spans widen, the rows take the depth of the place, which is answered.
    int widenNodesAt(int ARow, int Count, bool FromAbove = false);
    // The nodes over the rows about to leave their place narrow by the rows
    // of their blocks among them.
    void narrowNodesOver(int ARow, int Count);
    // Each row's depth inside the nodes among the rows that move with them.
    std::vector<int> depthsInMovedRows(int ARow, int Count);
    // The display row after the rows that move with a row: an open node
    // row's block, else the row alone (a contracted node's rows are hidden).
    int rowUnitEnd(int ARow);
    // MoveRow of a node row (its block goes with it) or over a contracted
    // node (passed as a whole); false when the row moves alone.
    bool moveNodeUnit(int FromIndex, int ToIndex);
    // The rows move with the contracted nodes among them whole: answers the
    // display row where the first of them stands.
    int moveNodeRows(int FromIndex, int ToIndex, int Count);
    // The handler of row moves, and a synchronised grid that follows them,
    // hear of Count shown rows that moved together from display row
    // FromIndex to At, once they stand there; holdRowMoves keeps both from
    // the steps on the way.
    void tellRowsMoved(int FromIndex, int At, int Count);
    TRowMovesHeld holdRowMoves();
    // Two units of rows, from display rows First and Second to the rows
    // after them, traded places: the later one heard of first.
    void tellRowsSwapped(int First, int FirstEnd, int Second, int SecondEnd);
    // The rows move in the store, with their objects and heights: answers
    // the display row where they stand.
    int moveStoredRows(int FromIndex, int ToIndex, int Count);
    // MoveRows, answering where the first row now stands (FromIndex when
    // nothing moved).
    int moveRowsAt(int FromIndex, int ToIndex, int Count);
    // The records of the rows hidden in a node unit while its shown rows
    // move: taken out of the hidden rows, then put back at the unit's new
    // place.
    struct TCarriedRows {
        std::vector<std::unique_ptr<TGridItem>> records; // by ascending place
        std::vector<size_t> positions;                   // in the hidden rows' records
        std::vector<int> offsets;                        // from the unit's first row
        int depth = 0;                                   // of the unit's place
    };
    TCarriedRows takeHiddenOfUnit(int ARow, int Count);
    void putHiddenOfUnit(int ARow, int Depth, TCarriedRows& Carried);
    // Before a single row moves in the store: the hidden rows between its
    // places keep their neighbours.
    void hiddenRowsKeepNeighbours(int FromIndex, int ToIndex);
    // Two units of rows (a node row's block, or one row) trade places.
    void swapNodeUnits(int ARow1, int ARow2);
    void tagContractedRows(const std::vector<int>& Reals, const std::vector<int>& Tags);
    // Removals by value and over ranges take the rows of contracted nodes
    // too: the nodes open for the removal and contract again after it.
    std::vector<const TCellGraphic*> openContracted(const std::optional<std::vector<int>>& Within = std::nullopt);
    void contractAgain(const std::vector<const TCellGraphic*>& Opened);
    void hideNodeRows(int FromRow, int ToRow, int Tag);
    void tagHiddenRows(std::vector<std::pair<int, int>> RealTags);
    // HiddenToo: the contracted nodes among Reals whose own row is hidden
    // open too.
    void expandNodesTogether(const std::vector<int>& Reals, bool HiddenToo = false);
    void showTaggedRows(const std::function<bool(const TGridItem&)>& Tagged);
    void expandedNodeRows(std::vector<int>& Rows);
    template <typename Write>
    void writeCellProperty(int ACol, int ARow, Write write);
    template <typename Write>
    void forRowCells(int ARow, Write write);
    // ---- editing navigation
    bool inplaceEditHasFocus() const;
    bool keepFooterClear(int ACol, int ARow);
    void followEditability(int ACol, int ARow);
    void followEditabilityHere();
    bool decideCellChange(int ACol, int ARow, bool EditRunning, bool InplaceFocused);
    void cellSelected(int OldCol, int OldRow, const TGridRect& OldSelection, int ACol, int ARow);
    bool cellEditable(int ACol, int ARow);
    bool anyEditableColumn(int ARow);
    int appendDataRow();
    void appendBeforeDown();
    int advanceLastCol();
    bool nextAdvanceCell(int& ACol, int& ARow, bool Forward);
    bool advanceForwardLeftRight(int& ACol, int& ARow);
    void advanceForwardTopBottom(int& ACol, int& ARow);
    void advanceBackward(int& ACol, int& ARow);
    void moveAdvanced(int ACol, int ARow);
    void showAfterAdvance(int ACol, int ARow, bool AutoEdit);
    bool tabStep(bool Backward);
    void tabBackwardLeftRight();
    bool tabForwardLeftRight();
    bool tabForwardLastColumn();
    bool tabEndRule();
    // An editor that validated a Tab the grid does not take hands it on as the
    // key it was, after the current key: the window moves the focus on.
    void passTabToWindow(bool Backward);
    void selectSingleCell(int ACol, int ARow);
        void applySelectionLook(int ACol, int ARow, int ASelectRow, bool Print, bool Select, bool FixedLook,
                            TGridDrawState& AState, TCellLook& Look);
    // LoadColSizes, its failure reported instead of thrown.
    void loadColSizesOnShow();
    // ---- the clipboard's cut and smart fills
    // FreeProperties: the cells' properties go too (the cell format's cut),
    // in the same undo step.
    void cutCells(const std::vector<int>& Cols, const std::vector<int>& Rows, bool Undo, bool FreeProperties = false);
    // The rectangle a copy of the selection writes, and whether it writes
    // only the marked rows or columns of it (Filter).
    TRect copiedRect(bool& Filter);
    bool copiesRow(int ARow, bool Filter);
    bool copiesCol(int ACol, bool Filter);
    // The lines a copy of Rect writes, and which of them are title and
    // footer lines.
    TCopiedRows copiedRows(const TRect& Rect, bool Filter);
    void smartPaste(const TGridRect& S, int Count, int PastedRows, int PastedCols);
    void fillSeries(const TGridRect& S);
    void pasteIntoCell(int ACol, int ARow, const QString& Value, bool TopLeft);
    // One pasted field into a shown cell, through the paste events; false
    // when an event refused it.
    bool pasteField(int ACol, int ARow, const QString& Field);
    // Count rows more for records: before the footer rows, which stay last
    // with their texts, or at the end; in the last group when grouped.
    void growRecordRows(int Count);
    // Count rows more for a paste's lines past the last record, recorded in
    // its undo step.
    void growPastedRows(int Count);
    // Whether a paste opens rows for its lines (paInsert) rather than
    // writing over the rows there.
    bool pasteOpensRows() const;
    // Count new rows at Row for a paste, recorded in its undo step.
    void openPastedRows(int Row, int Count);
    void registerPastedRows(int Row, int Count);
    // A smart paste with paInsert into a selection of more than one cell
    // opens as many rows as the selection is high at its top, which the
    // paste then fills as it fills a selection; false when it opened none.
    bool openRowsForSelection(const TGridRect& S);
    // The smart fill of a selection of more than one cell by whole
    // repetitions of the clipboard's block, cut at the selection's edges;
    // false when the clipboard holds no block to repeat so.
    bool repeatBlockOverSelection(const TGridRect& S);
    void repeatTextOverSelection(const TGridRect& S, const QList<QStringList>& Block, bool LastLineEnds);
    void repeatCellsOverSelection(const TGridRect& S, const QByteArray& Bytes);
};
