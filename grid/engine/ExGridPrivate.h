#pragma once

// State of the string grid control, shared by the files that implement it.

#include "grid/engine/ExGrid.h"
#include "grid/engine/paint/ExGridAppearance.h"
#include "grid/engine/paint/ExGridCellGraphic.h"
#include "grid/engine/ExGridCellSettings.h"
#include "grid/engine/layout/ExGridColumnSize.h"
#include "grid/engine/layout/ExGridMeasureCanvas.h"
#include "grid/engine/paint/ExGridControlLook.h"
#include "grid/engine/ExGridDataSettings.h"
#include "grid/engine/input/ExGridMoveState.h"
#include "grid/engine/input/ExGridFocus.h"
#include "grid/engine/hints/ExGridFooter.h"
#include "grid/engine/hints/ExGridHints.h"
#include "grid/engine/ExGridPrintSettings.h"
#include "grid/engine/input/ExGridPressState.h"
#include "grid/engine/paint/ExGridRenderState.h"
#include "grid/engine/layout/ExGridScrollState.h"
#include "grid/engine/ExGridViewSettings.h"
#include "grid/foundation/objects/ExObjArrowWindow.h"
#include "grid/foundation/objects/ExObjFocusWindow.h"
#include "grid/foundation/objects/ExObjGridSettings.h"
#include "grid/foundation/objects/ExObjLists.h"
#include "grid/foundation/objects/ExObjMouseActions.h"
#include "grid/foundation/objects/ExObjNavigation.h"
#include "grid/foundation/objects/ExObjSearchFooter.h"
#include "grid/foundation/pictures/PictureContainer.h"
#include "grid/engine/layout/ExGridHiddenIndex.h"
#include "grid/services/files/ExGridLoadedFiles.h"
#include "grid/services/office/SheetOrigin.h"
#include "platform/core/text/StringList.h"
#include "platform/picture/Bitmap.h"
#include "platform/ui/paint/Font.h"
#include "platform/core/locale/FormatSettings.h"

#include <QtCore/QHash>
#include <QtCore/QPointer>
#include <QtCore/QTimer>

#include <array>
#include <map>
#include <memory>
#include <set>
#include <optional>
#include <vector>

class TCheckListBox;
class TListBox;
class TSearchPanel;

// The handler of row moves and a synchronised grid that follows them hear
// nothing of the rows an act moves on its way (taken out and put in,
// contracted nodes opened) while the guard lives; the act then tells the
// rows it moved (TExStringGrid::tellRowsMoved).
class TRowMovesHeld {
public:
    TRowMovesHeld(decltype(TExStringGrid::OnRowMoved)& Handler, bool& Held) : handler_(Handler, nullptr), held_(Held, true)
    {
    }

private:
    TScopedValue<decltype(TExStringGrid::OnRowMoved)> handler_;
    TScopedFlag held_;
};

// A per-row or per-column flag list: entry i set (non-zero) marks i; entries
// past the end read as clear.
inline bool IsFlagSet(const TIntList& flags, int index)
{
    return index >= 0 && index < flags.Count() && flags.GetInteger(index) != 0;
}

// A cell text shown through a number format; a text that is no number, or a
// format that does not fit it, leaves the text as it is.
QString FormatCellNumber(const QString& text, const QString& format);

// A cell text without markup read as a number, as Ints and Floats read it:
// trimmed, empty or "-" as 0. False, with 0, for a text that is no number.
bool TryCellInt(const QString& stripped, int& value);
bool TryCellFloat(const QString& stripped, double& value);
// A text the grid's float format wrote, without the words the format writes
// around its number ("EUR %.2f" wrote "EUR 12.50": "12.50"), so that the
// grid reads its own numbers back; any other text as it is.
QString WithoutFormatWords(const QString& stripped, const QString& format);
// A cell's text without its markup tags, as its number is read from.
QString strippedCellText(const QString& text);

// The plain text kinds, edited by the grid's inplace edit.
bool IsInplaceEditorKind(TEditorType Kind);

// An update batch of the grid that ends also when an exception passes.
class TUpdateBatch {
public:
    explicit TUpdateBatch(TExStringGrid& grid) : grid_(grid) { grid_.BeginUpdate(); }
    ~TUpdateBatch() { grid_.EndUpdate(); }
    TUpdateBatch(const TUpdateBatch&) = delete;
    TUpdateBatch& operator=(const TUpdateBatch&) = delete;

private:
    TExStringGrid& grid_;
};

// Holds the footer's calculation for an act's lifetime: the steps ask for it
// as before, and it runs once, on the final rows, when the outermost scope
// ends (also when an exception passes, which it then lets through alone).
class TExStringGrid::TFooterCalcHeld {
public:
    explicit TFooterCalcHeld(TExStringGrid& grid);
    ~TFooterCalcHeld() noexcept(false);
    TFooterCalcHeld(const TFooterCalcHeld&) = delete;
    TFooterCalcHeld& operator=(const TFooterCalcHeld&) = delete;

private:
    TExStringGrid& grid_;
    int unwinding_;
};

// Rows marked one by one keep their marks on their records through an act
// that hides or shows rows or removes some without being one structure
// change (a node contracted or expanded, a removal in several steps), as
// through a structure change; the outermost reshape sets them again.
class TExStringGrid::TMarksFollowRecords {
public:
    explicit TMarksFollowRecords(TExStringGrid& grid) : grid_(grid) { grid_.ReshapeBegins(); }
    ~TMarksFollowRecords() { grid_.ReshapeEnded(); }
    TMarksFollowRecords(const TMarksFollowRecords&) = delete;
    TMarksFollowRecords& operator=(const TMarksFollowRecords&) = delete;

private:
    TExStringGrid& grid_;
};

// The rows' marks in column 0 taken out for a column act and given back to
// column 0 when it ends, also when an exception passes; ColumnsGo for an act
// that removes columns.
class TExStringGrid::TRowMarksKept {
public:
    explicit TRowMarksKept(TExStringGrid& grid, bool ColumnsGo = false) : grid_(grid), columnsGo_(ColumnsGo)
    {
        // the headers' text columns are settled while the nodes still show
        grid_.settleHeaderTextColumns();
        marks_ = grid_.takeRowMarks();
    }
    ~TRowMarksKept() { grid_.putRowMarks(marks_, columnsGo_); }
    TRowMarksKept(const TRowMarksKept&) = delete;
    TRowMarksKept& operator=(const TRowMarksKept&) = delete;

private:
    TExStringGrid& grid_;
    std::vector<TRowMark> marks_;
    bool columnsGo_;
};

// A walk down a sub-grouped grid's rows: records whose header went before
// the sub-grouping (each keeping that header's value) stand in no sub-group,
// so a run of them, or the record after them, leaves the sub-group of the
// rows above unless a sub-header stands right before it.
class TSubGroupRuns {
public:
    // Outside: the group value the row keeps from a header that went (none
    // for a grouping row or a record of a standing header); SubHeader: the
    // row is a sub-header. True when the row leaves the rows' sub-group.
    bool leaves(const std::optional<QString>& Outside, bool SubHeader)
    {
        const bool left = Outside != run_ && !afterSubHeader_;
        run_ = Outside;
        afterSubHeader_ = SubHeader;
        return left;
    }
    const std::optional<QString>& run() const { return run_; }

private:
    std::optional<QString> run_;
    bool afterSubHeader_ = false;
};

// The tone set of a new grid: no background brush or border, every other
// colour 0.
inline TColorTones InitialColorTones()
{
    const TColorTone zero{0, 0, 0};
    TColorTones tones{zero, zero, zero, zero, zero};
    tones.Background.BrushColor = clNone;
    tones.Background.BorderColor = clNone;
    return tones;
}

struct TExStringGrid::Private {
    // lifecycle
    bool loading = true;
    bool loaded = false;
    bool destroying = false;
    // a whole load holds the footer rows aside and puts them back as the
    // last rows itself: the row counts it sets leave every row in its place
    bool footersHeldByLoad = false;
    // Edit ends reported to OnEditCellDone once the current event is handled
    // (real column, row), in the order the edits ended.
    std::vector<std::pair<int, int>> editDonesWaiting;
    bool windowCreated = false;
    bool editChange = false;
    QPointer<QWidget> hostForm;
    int prevSizeX = 0;
    int prevSizeY = 0;

    // dimensions memory
    int fixedRowsMin = 1;
    int fixedColsMin = 1;
    int maxRowCount = 0;
    int maxColCount = 0;
    int fixedFooters = 0;
    int fixedRightCols = 0;
    bool fixedRowAlways = false;
    bool fixedColAlways = false;
    int fixedRowHeight = 22;

    // editing memory
    int editCol = -1;
    int editRow = -1;
    QString editText;
    QString editWideText;
    bool editModified = false;
    // The grid took the editing switch away on a cell the edit check refused
    // and gives it back on one that allows it; held only while goEditing
    // stands as the grid left it: a program that switched editing off since
    // decides the switch itself.
    bool editDisabled = false;
    TGridOptions editDisabledOptions;
    bool editHeld(TGridOptions Now) const
    {
        return editDisabled && Now.testFlag(goEditing) == editDisabledOptions.testFlag(goEditing);
    }

    // memory fields with their "none" values
    int lastTabCol = -1;
    int lastTabRow = -1;
    int hoverLink = -1;
    int oleDragCol = -1;
    int filterCol = -1;
    int hoverFixedX = -1;
    int hoverFixedY = -1;
    int groupColumn = -1;
    // what ungrouping gives the grouped column back: its texts in the fixed
    // rows, top to bottom
    QStringList groupCaptions;
    // the grouped column was marked: it comes back marked at UnGroup
    bool groupColumnMarked = false;
    // The grouped column's cells the undo history names, each by the cell
    // naming its row (first, the cell's own identity): they take their
    // identities back at UnGroup, so that a step on them is undone there.
    std::vector<std::pair<int, int>> groupedCellNames;
    // a caller (the Insert and Delete keys' child rows) sets the node spans
    // for the rows it puts in or takes out itself
    bool nodeSpansByCaller = false;
    // the number of nodes a unit of rows put among the user's nodes stands
    // in, when the caller knows it (a swap puts each unit in the other's
    // place); -1: the rows beside the place tell
    int placeDepthGiven = -1;
    // where the last MoveRow left the moved row: a contracted group it opened
    // or a group it left empty (whose header went) moves it further
    int movedRowAt = -1;
    // an act moves rows on its way: the row-moved handler and a synchronised
    // grid hear of the rows it moved once they stand in their places
    bool rowMovesHeld = false;
    // Each group's value by its header's node, noted when grouping: the
    // header's text may change while grouped (an aggregate) or lie beyond
    // the last column, the value its rows get back may not; a text written
    // into the header by code, a replace or typing is the new value.
    std::map<const TCellGraphic*, QString> groupValues;
    // The value of the records whose header (0) or sub-header (1) the user
    // removed, by the undo tag of a cell of their row: UnGroup and
    // SubUnGroup give it back to them.
    std::map<int, QString> keptGroupValues[2];
    // The values of the records a drag took out of groups it left empty (the
    // group's and the sub-group's, empty where the record had none), by the
    // undo tag of a cell of their row: Undo brings them back into those
    // groups, made again.
    std::map<int, std::pair<QString, QString>> groupsLeftByDrag;
    // GroupCalc is writing aggregates into header or summary rows
    bool groupCalcRunning = false;
    // Set while GroupCalc reads a group holding contracted sub-groups: the
    // column calculations then read their range by real rows, and a hidden
    // row counts when this says so (a row of a contracted sub-group: the
    // contraction is a view, the row still the group's record).
    std::function<bool(int)> calcCountsHiddenRow;
    // the aggregates asked since grouping (column, method), their columns
    // following column acts (-1 once removed): a regrouping writes them again
    std::vector<std::pair<int, int>> groupCalcs;
    // the grouped column's texts and calculations in the footer rows, top
    // to bottom: every footer row gets its own back with the column
    QStringList groupFooters;
    std::vector<TColumnCalcType> groupFooterCalcs;
    int groupWidth = 0;
    // the direction the grouping sorted its groups in: the outline made
    // again keeps their order, whatever the user sorted inside them since
    TSortDirection groupDirection = sdAscending;
    bool isGrouping = false;
    // the second level keeps its own, so that the first level's survive it;
    // its column follows column acts (-1 once removed, the level staying),
    // while its headers' nodes go on naming the column it was made on
    int subGroupColumn = -1;
    int subGroupKey = -1;
    // the columns the headers' and the sub-headers' texts stand in: they
    // follow column acts as the texts do
    int groupTextColumn = 1;
    int subGroupTextColumn = -1;
    QString subGroupCaption;
    int subGroupWidth = 0;
    // running numbers
    int autoNumberStart = 0;
    int autoNumberOffset = 0;
    TSortDirection autoNumberDirection = sdAscending;
    int lastHintX = -1;
    int lastHintY = -1;
    int pushedCellButtonX = -1;
    int pushedCellButtonY = -1;
    // a fixed cell drawn pushed under FixedAsButtons, until the release
    TRect pushedFixedCell{};
    bool fixedCellPushed = false;
    // the header drop-down button: its menu, and whether it is held down
    TPopupMenu* fixedDropDownMenu = nullptr;
    bool dropDownDown = false;
    int comboIndex = -1;
    int designChoice = -1;
    int rememberedLeftCol = 0;
    int rememberedTopRow = 0;
    bool selectionChanged = false;
    TCursor rememberedCursor = crDefault;

    // platform facts
    bool isXP = false;
    bool isWin7 = false;
    bool isVista = false;
    bool isComCtl6 = false;

    // owned objects, in the order of creation
    std::unique_ptr<TFont> cellFont;
    std::unique_ptr<TFocusHelper> focusHelper;
    std::unique_ptr<TSearchFooter> searchFooter;
    std::unique_ptr<TFloatingFooter> floatingFooter;
    std::unique_ptr<TPrintSettings> printSettings;
    std::unique_ptr<THTMLSettings> htmlSettings;
    std::unique_ptr<TSortSettings> sortSettings;
    std::unique_ptr<TDragDropSettings> dragDropSettings;
    std::unique_ptr<TDragScrollOptions> dragScrollOptions;
    std::unique_ptr<TControlLook> controlLook;
    std::unique_ptr<TNavigation> navigation;
    std::unique_ptr<TColumnSize> columnSize;
    std::unique_ptr<TCellNode> cellNode;
    std::unique_ptr<TBands> bands;
    std::unique_ptr<TSizeWhileTyping> sizeWhileTyping;
    std::unique_ptr<TMouseActions> mouseActions;
    std::unique_ptr<TGrouping> grouping;
    std::unique_ptr<TStringList> columnHeaders;
    std::unique_ptr<THTMLPictureCache> imageCache;
    std::unique_ptr<TFont> fixedFont;
    std::unique_ptr<TFont> activeCellFont;
    std::unique_ptr<TStringList> rowHeaders;
    std::unique_ptr<TStringList> lookupItems;
    std::unique_ptr<TIntList> rowSelect;
    std::unique_ptr<TIntList> colSelect;
    std::unique_ptr<TSortIndexList> sortIndexes;
    std::unique_ptr<TIntList> columnOrder;
    std::unique_ptr<TIntList> originalColWidths;
    std::unique_ptr<TIntList> modifiedRows;
    std::unique_ptr<TIntList> disabledRows;
    std::unique_ptr<TIntList> mergedColumns;
    std::unique_ptr<TBitmap> rowIndicator;
    std::unique_ptr<TBackGround> backGround;
    std::unique_ptr<TControlList> controlList;
    std::unique_ptr<TGridProgressAppearance> progressAppearance;
    std::unique_ptr<TSyncGrid> syncGrid;
    std::unique_ptr<TBalloonSettings> balloon;
    std::unique_ptr<TShowModified> showModified;
    std::unique_ptr<TFilter> filter;
    std::unique_ptr<TIntList> ignoreColumns;
    std::unique_ptr<TFilterDropDown> filterDropDown;
    std::unique_ptr<TStringList> filterList;
    std::vector<std::pair<int, TGridChangeNotifier>> notifiers;
    int lastNotifierHandle = 0;
    // run-time windows, owned through Qt parenting
    QPointer<TGridFocusWindow> focusWindow;
    std::array<QPointer<TArrowWindow>, 4> arrows;

    // scalar settings
    TGridLook look = glXP;
    bool flat = false;
    TColor borderColor = clGray;
    TColor selectionColor = TColor(0xEACAB6);
    TColor selectionColorTo = clNone;
    TColor selectionMirrorColor = clNone;
    TColor selectionMirrorColorTo = clNone;
    TColor selectionTextColor = clBlack;
    bool selectionColorMixer = false;
    int selectionColorMixerFactor = 50;
    TColor hintColor = clInfoBk;
    TColor highlightColor = clHighlight;
    TColor highlightTextColor = clHighlightText;
    // The texts highlighting and marking wrote into cells (how many cells
    // each went to): only these are the grid's markup to untag.
    QHash<QString, int> taggedTexts;
    bool activeCellShow = false;
    TColor activeCellColor = clGray;
    TColor activeCellColorTo = clNone;
    TColor disabledFontColor = clSilver;
    bool useDisabledFont = true;
    TColor urlColor = clBlue;
    THoverFixedCells hoverFixedCells = hfNone;
    bool autoThemeAdapt = false;
    bool showDesignHelper = true;
    TColor exGradientFrom = clWhite;
    TColor exGradientTo = clNone;
    TColor exGradientMirrorFrom = clNone;
    TColor exGradientMirrorTo = clNone;
    TColor exGradientHoverFrom = 0;
    TColor exGradientHoverTo = 0;
    TColor exGradientHoverMirrorFrom = 0;
    TColor exGradientHoverMirrorTo = 0;
    TColor exGradientHoverBorder = 0;
    TColor exGradientDownFrom = 0;
    TColor exGradientDownTo = 0;
    TColor exGradientDownMirrorFrom = 0;
    TColor exGradientDownMirrorTo = 0;
    TColor exGradientDownBorder = 0;

    TScrollType scrollType = ssNormal;
    TColor scrollColor = clNone;
    int scrollWidth = 17;
    TScrollBarAlways scrollBarAlways = saNone;
    bool scrollProportional = false;
    bool scrollSynch = false;
    TScrollHintType scrollHints = shNone;

    int minRowHeight = 0;
    int maxRowHeight = 0;
    int minColWidth = 0;
    int maxColWidth = 0;
    bool sizeGrowOnly = false;
    bool integralHeight = false;
    bool autoSize = false;
    bool sizeWithForm = false;
    int zoomFactor = 0;
    TPoint xyOffset{2, 2};

    TEditorType defaultEditor = edNormal;
    TAlignment defaultAlignment = taLeftJustify;
    TVAlignment vAlignment = vtaTop;
    bool enableHTML = true;
    bool enableWheel = true;
    bool intelliZoom = true;
    QString floatFormat;
    QString checkTrue;
    QString checkFalse;
    QChar passwordChar;
    QString xmlEncoding = QStringLiteral("ISO-8859-1");
    bool anchorHint = false;
    bool autoNumAlign = false;
    TInvalidEntryIcon invalidEntryIcon = ieWarning;
    QString invalidEntryTitle;
    QString invalidEntryText;
    THintShowLargeTextPos hintShowLargeTextPos = hpCell;
    TMouseSelectMode mouseSelectMode = msNormal;
    bool enhRowColMove = true;
    bool useInternalHintClass = true;

    bool filterDropDownAuto = false;
    QString filterDropDownClear = QStringLiteral("(All)");
    TFilterDropDownColumns filterDropDownColumns = fdNormal;
    bool filterNormalCellsOnly = true;
    bool filterIncremental = false;
    bool autoFilterUpdate = true;
    bool saveFixedCells = true;
    bool saveFixedRows = false;
    bool saveFixedCols = false;
    bool saveHiddenCells = false;
    bool saveVirtCells = true;
    // the sheet the last whole load read from a workbook
    grid_office::SheetOrigin loadedSheet;
    // the files the grid's cells and visual properties were loaded from
    gridfiles::LoadedFiles loadedFiles;
    bool saveWithHTML = true;
    bool saveWithRTF = false;
    bool quoteEmptyCells = true;
    bool alwaysQuotes = false;
    bool javaCSV = false;
    QChar delimiter;
    bool showNullDates = true;
    bool loadFirstRow = true;
    bool oemConvert = false;
    int streamId = 0; // made on first use
    bool fitCellsInGrid = true;
    int printPageFrom = 1;
    int printPageTo = 1;

    // drawing settings and the state of the painting frame and window procedure
    std::unique_ptr<TExGridRenderState> render = std::make_unique<TExGridRenderState>();
    // the canvas cell texts are measured on
    TMeasureCanvas measureCanvas;
    // update lock and selection state read by the cell colouring
    int updateCount = 0;
    bool mouseDown = false;
    TIntList selectedCells{-1, -1};

    // what a left press left for the moves and the release
    TExGridPressState press;
    // hover marks, fixed sizing and the move and drag windows of the mouse moves
    TExGridMoveState move;

    // hidden columns and rows, clearing
    THiddenColumns hiddenCols;
    std::vector<std::unique_ptr<TGridItem>> gridItems;
    // While a save has the contracted nodes open: the records their rows
    // left, emptied, for the same rows to go back into when the save closes
    // the nodes again (making and freeing a record per row would cost the
    // save more than writing the rows).
    bool keepSpareRecords = false;
    std::vector<std::unique_ptr<TGridItem>> spareRecords;
    // the records' rows in order, for the mappings (hiddenRows())
    THiddenRowIndex hiddenRowIndex;
    int filterLevel = 0;
    // FixedRows when the first row was hidden (-1 with no row hidden): hiding
    // every data row leaves too few rows for it, and it returns with them
    int hidingFixedRows = -1;
    // FixedRows before the row count left too few rows for them (-1 when it
    // did not: every record removed, hidden or taken out by an Undo): the
    // title rows stay title rows meanwhile, and they are fixed again with the
    // first rows put in, so that no title row is taken for a record
    int cutFixedRows = -1;
    // the only row shown is the empty row kept while every row is hidden
    // (noteStandInRow), no row of the data
    bool standInRow = false;
    // the outline is taken apart to be made again around an act (regroupAround):
    // UnGroup leaves the history to be looked at once the act has run, with
    // the rows it shows back
    bool regrouping = false;
    // filtering: the switch, FixedRows when the last level was applied (-1
    // before any), the text NarrowDown was given last, and the drop-down's
    // two lists, children of the grid
    bool filterActive = false;
    int filterFixedRows = -1;
    // the display rows, ascending, a filter applied again keeps shown: the
    // row the Insert key just added, which the user is about to fill, and
    // the rows shown before the key
    std::vector<int> filterSparedRows;
    QString lastFilter;
    bool filterDropDownCheck = false;
    TListBox* dropList = nullptr;
    TCheckListBox* dropCheckList = nullptr;
    // find: the last hit, the options and texts of the last find (upper-cased
    // unless matching case), the preset line, and the search bar on the grid
    TPoint searchCell{-1, -1};
    // The merged ranges a find has reported since it started, by their base
    // cells (real column, real row): each range is one hit.
    std::set<std::pair<int, int>> foundRanges;
    TFindParams findParams;
    QString searchCache;
    QString searchCacheWide;
    bool findBusy = false;
    int findCol = 0;
    int findRow = 0;
    TSearchPanel* searchPanel = nullptr;
    bool clearTextOnly = false;
    bool nilObjects = false;
    bool blockCellChange = false;
    bool selectionHidden = false;
    TGridRect savedSelection{};

    // grid timer, typing and balloons
    std::unique_ptr<QTimer> gridTimer;
    int timerTicks = 0;
    QString searchInc;
    int searchIncTicks = 0;
    bool hovering = false;
    bool enableBlink = false;
    bool blinkOn = false;
    bool excelStyleDecimalSeparator = false;
    QChar startEditChar;
    Qt::KeyboardModifiers keyModifiers;
    bool typingOnGrid = false;
    TPoint lastBalloonCell{-1, -1};
    int scaleGridWidth = 0;
    int maxEditLength = 0;

    // selection and keyboard
    int oldRowSel = -1;
    bool useEnabledRows = false;
    bool excelClipboardFormat = false;
    ITExStringGridSelect* selListener = nullptr;
    std::vector<int> selectedRows;
    // entries of unmarked rows may still stand in it (TExStringGrid::listedRows)
    bool selectedRowsStale = false;
    // While code reshapes the grid: the identities of the marked rows'
    // cells in the first column, in the order the rows were marked, and
    // the flags of marked rows kept out of the shown ones.
    bool marksHeld = false;
    int marksNesting = 0; // reshapes begun inside the one that holds the marks
    bool marksCleared = false;
    std::vector<int> markTags;
    std::vector<int> marksOutside;
    TGridRect moveSelection{};
    TGridCoord lastKeyCell{-1, -1};
    // scrolling and sizing
    TExGridScrollState scroll;
    // the floating footer's strip and column functions
    TExGridFooterState footer;
    // focus and cursor
    TExGridFocusState focus;
    // hint settings and the balloon tooltip
    TExGridHintState hints;
    // cell content
    bool urlShowInText = false;
    TImageList* gridImages = nullptr;
    // node rows counted by the node operations; the one graphic lent to
    // column 0 as the row check box
    int numNodes = 0;
    std::unique_ptr<TCellGraphic> rowCheckGraphic = std::make_unique<TCellGraphic>();
    // a child of the grid, freed with it
    TGridCombo* editCombo = nullptr;
    // rich edits, the edit link, fixed-cell and form-control editors
    TExRichEdit* richEdit = nullptr;
    TExRichEdit* inplaceRichEdit = nullptr;
    bool selectionRTFKeep = false;
    TEditLink* editLink = nullptr;
    bool invokedFocusChange = false;
    TGridTransEdit* editTrans = nullptr;
    TGridTransCombo* comboTrans = nullptr;
    TControlEdit* controlEdit = nullptr;
    TControlCombo* comboControl = nullptr;
    int fixedColEdit = -1;
    int fixedRowEdit = -1;
    TPoint ctrlXY{-1, -1};
    QString ctrlID;
    QString ctrlType;
    bool ctrlEditing = false;
    TGridSpin* editSpin = nullptr;
    TGridEditBtn* editBtn = nullptr;
    TGridUnitEditBtn* unitEditBtn = nullptr;
    TGridCheckBox* editCheck = nullptr;
    TGridButton* gridButton = nullptr;
    TGridDatePicker* editDate = nullptr;
    std::map<int, QPointer<QWidget>> dropDownControls;  // by editor kind
    QPointer<QObject> cellChecker;  // a TExStringGridCheck

    // in-cell editing (the cell before the edit is the editing memory above)
    bool forceSel = false;
    QString newCellText;
    bool noAutoAdvance = false;  // a refused commit in an editor stops the advance
    bool blockFocus = false;
    bool blockKill = false;
    bool entered = false;
    bool editing = false;
    bool specialEditor = false;
    bool editActive = false;
    bool validating = false;
    bool lastValidation = false;
    QPointer<QWidget> editCtrl;
    TEditorType editControl = edNormal;
    bool disableChange = false;
    bool showEditProcess = false;
    bool editStart = false;
    int aeCol = 0;
    int aeRow = 0;
    QString editTextStart;
    bool noEditChange = false;
    bool gridModified = false;
    QString cellCache;
    bool lButFlg = false;
    bool editMode = false;
    // The user changed the open editor's value; an editor left untouched
    // leaves the cell's text as it was.
    bool editTouched = false;
    // An editor is being filled from its cell: its changes are not the user's.
    bool openingEditor = false;
    // A refused value reopens the edit while the window a validation opened
    // is giving the focus back.
    bool reopeningRefused = false;
    // Esc is putting the cell's text back: closing editors write nothing.
    bool restoringEdit = false;
    // A value was refused while the current key or click is handled.
    bool refusedNow = false;
    // A wheel turn over the grid gives it the focus to end the open edit
    // itself, as a click on another cell does.
    bool wheelEndsEdit = false;
    bool alwaysValidate = false;
    bool editWithTags = false;
    QString editMask;
    int maxComboLength = 0;
    QString validChars;
    QString validCharSet;
    bool lookup = false;
    bool lookupCaseSensitive = false;
    bool lookupHistory = false;
    // looks: the recorded component style, the tone set, the office theme
    // seen last and the drop-down editors that follow the grid's style
    TExStyle componentStyle = tsWindowsXP;
    TColorTones tones = InitialColorTones();
    TOfficeTheme lastOfficeTheme = otUnknown;
    bool themeWindowRegistered = false;
    std::vector<std::pair<IExStyle*, IExTones*>> dropDownEditors;
    // where each row was before sorting; empty: every row is itself
    TIntList sortXRef{-1, -1};
    // sorting: the working copy while a sort is undone, the plain sort's
    // direction (1 or -1), where the current row went, the counters and the
    // tick of the last header-click sort
    std::vector<int> unSortXRef;
    int sortDir = 1;
    int sortRow = -1;
    int sortCompares = 0;
    // the locale's separators, read once for a sort run
    std::optional<TFormatSettings> sortFormat;
    // the cells of the sorted column, and of the columns ties reach, as the
    // running sort read them; none outside a run or where per-comparison
    // events or display hooks must see every read
    std::shared_ptr<struct TSortKeys> sortKeys;
    int sortSwaps = 0;
    quint32 sortTime = 0;
    // clipboard: the top-left cell of the last copied rectangle, the last
    // operation, and whether the paste covers the whole save range
    TPoint clipTopLeft{-1, -1};
    TClipOperation clipLastOp = coCopy;
    bool pasteAll = false;
    // the cells the last paste wrote, by display index
    TRect lastPaste{0, 0, -1, -1};
    // a smart paste with paInsert has opened the selection's rows already:
    // its pastes write over them
    bool pasteRowsOpen = false;
};

// A property that only stores its value, and one whose change is seen.
#define GRID_STORED_PROPERTY(Type, Arg, Name, field)                                                          \
    Type TExStringGrid::Name() const { return p->field; }                                                      \
    void TExStringGrid::Set##Name(Arg Value) { p->field = Value; }
#define GRID_REPAINTING_PROPERTY(Type, Arg, Name, field)                                                       \
    Type TExStringGrid::Name() const { return p->field; }                                                      \
    void TExStringGrid::Set##Name(Arg Value)                                                                   \
    {                                                                                                          \
        if (p->field == Value)                                                                                 \
            return;                                                                                            \
        p->field = Value;                                                                                      \
        Invalidate();                                                                                          \
    }
