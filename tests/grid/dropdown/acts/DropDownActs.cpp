#include "tests/grid/dropdown/acts/DropDownActs.h"

#include "grid/cells/editors/GridEditors.h"
#include "grid/dropdown/editors/GridDropDownEditors.h"
#include "grid/dropdown/items/ItemSelector.h"
#include "platform/core/runtime/Clock.h"
#include "platform/core/locale/FormatSettings.h"
#include "platform/picture/Bitmap.h"
#include "platform/picture/ImageList.h"
#include "platform/ui/paint/Canvas.h"
#include "tests/grid/dropdown/acts/ComboActs.h"
#include "tests/grid/dropdown/acts/EditModel.h"
#include "tests/grid/foundation/util/ExUtilTestLocale.h"
#include "tests/support/KeyPresses.h"
#include "tests/support/MouseClicks.h"
#include "tests/support/WheelShapes.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace dropdownacts {
namespace {

struct KindInfo {
    const char* name;
    TEditorType kind;
    Family family;
    QStringList fills;
    QStringList texts;
};

const QString itemsFill = QStringLiteral("items");
const QString itemsNoUpdateFill = QStringLiteral("items without EndUpdate");
const QString propFill = QStringLiteral("in OnGetEditorProp");
const QString rowsFill = QStringLiteral("grid rows");

const std::vector<KindInfo>& kindTable()
{
    static const QStringList listTexts{QStringLiteral("Romeo"), QStringLiteral("Beta"),  QStringLiteral("Bravo"),
                                       QStringLiteral("Apple"), QStringLiteral("beta"),  QStringLiteral("Be"),
                                       QStringLiteral("free text"), QStringLiteral("Alpha"),
                                       QStringLiteral("AB"),    QStringLiteral("ab"),
                                       QString()};
    static const std::vector<KindInfo> table = {
        {"detail", edDetailDropDown, Family::Detail, {itemsFill, propFill}, listTexts},
        {"multi-column", edGridDropDown, Family::MultiColumn, {itemsFill, itemsNoUpdateFill, propFill}, listTexts},
        {"grid list", edExGridDropDown, Family::GridList, {itemsFill, rowsFill, propFill}, listTexts},
        {"colour", edColorPickerDropDown, Family::Colour, {}, {QStringLiteral("Red"), QStringLiteral("Custom"), QString()}},
        {"image", edImagePickerDropDown, Family::Image, {},
         {QStringLiteral("2"), QStringLiteral("7"), QString(), QStringLiteral("abc"), QStringLiteral("4")}},
        {"calculator", edCalculatorDropDown, Family::Calculator, {},
         {QStringLiteral("7.25"), QStringLiteral("0"), QStringLiteral("12.75"), QStringLiteral("9"), QString()}},
        {"date and time", edDateTimeEdit, Family::DateTime, {},
         {QStringLiteral("01/01/1800 10:00"), QStringLiteral("01/01/1800 00:00"), QStringLiteral("01/01/1700 10:00"),
          QStringLiteral("14/09/1752 00:00"), QStringLiteral("31/12/2023 10:30")}},
        {"date", edDateEdit, Family::Date, {},
         {QStringLiteral("01/01/1700"), QStringLiteral("01/01/1800"), QStringLiteral("31/12/2023"),
          QStringLiteral("14/09/1752")}},
        {"track bar", edTrackbarDropDown, Family::Plain, {},
         {QStringLiteral("5"), QStringLiteral(" 7"), QStringLiteral("many"), QString()}},
        {"memo", edMemoDropDown, Family::Memo, {}, {QStringLiteral("line"), QStringLiteral("a\nb"), QString()}},
        {"time picker", edTimePickerDropDown, Family::Plain, {},
         {QStringLiteral("9:30"), QStringLiteral("10:15:00"), QString()}},
    };
    return table;
}

const QStringList& listOf(int Which)
{
    static const QStringList one{QStringLiteral("Apple"), QStringLiteral("Apricot"), QStringLiteral("Banana"),
                                 QStringLiteral("Romeo"), QStringLiteral("Bravo")};
    static const QStringList two{QStringLiteral("Alpha"), QStringLiteral("Beta"), QStringLiteral("Bravo"),
                                 QStringLiteral("Romeo")};
    // Items that differ only in letter case.
    static const QStringList twins{QStringLiteral("ab"), QStringLiteral("AB"), QStringLiteral("Abc"),
                                   QStringLiteral("Romeo")};
    return Which == 0 ? one : Which == 1 ? two : twins;
}

constexpr TColor red = 0x0000FF;
constexpr TColor custom = 0x123456;
constexpr int imageCount = 5;
// A letter typed quickly comes within the keyboard interval after the key
// before it; the others a second later.
constexpr int quickLetterMs = 150;
constexpr int slowLetterMs = 1000;
// The cells a click elsewhere may go to: never one of a round's cells (row 1,
// columns 1 to 3). A person clicks a cell that no open pop-up covers.
constexpr int awayCells[][2] = {{5, 4}, {6, 5}, {4, 6}, {5, 1}, {6, 1}};

class Driver {
public:
    // Combos: the rounds are of the grid's own combo editor instead.
    Driver(ActSource& Source, bool Combos);
    ~Driver();
    QString Play();

private:
    int choose(const QString& What, const QStringList& Options);
    bool failed() const { return !failure_.isEmpty(); }
    void fail(const QString& What) { failure_ = What; }
    void settle();
    void key(int Key, Qt::KeyboardModifiers Mods = Qt::NoModifier);
    // The key of a letter, a digit or the decimal separator.
    void typeKey(QChar C);
    // The key of a letter Ms milliseconds after the time left by the last
    // act; returns how long after the key before it the letter came.
    int typeKeyAfter(QChar C, int Ms);
    void round();
    void comboRound(bool Editable);
    void fill(const KindInfo& Kind, const QString& Fill, const QStringList& Items);
    void fillNow();
    void prepareCell(const KindInfo& Kind, int Col, int Row, const QString& Text, const QString& Graphic);
    int shownIndex(const KindInfo& Kind, int Col, int Row, const QString& Text, const QString& Graphic);
    QStringList modelItems(const KindInfo& Kind, const QStringList& List);
    void edit(const KindInfo& Kind, EditModel& Model, int Col, int Row, const QString& Graphic);
    QStringList actOptions(const EditModel& Model, int Count) const;
    void act(EditModel& Model, const QString& Act);
    void leaveTo(QWidget* Target, QPoint At);
    // A press outside the editor the source picks (PressesOutsideEditor): an
    // open pop-up takes the first and closes, the next ends the edit.
    void pressOutside();
    const testsupport::PressOutside& choosePress();
    // One press at the place, served; false (the driver failed) when the
    // place is not in sight.
    bool pressOnce(const testsupport::PressOutside& Press);
    // The user scrolls back to the round's cells after a press moved the view.
    void scrollBack();
    void wheelSideways(const QString& Shape);
    void wheelAt(const QString& Place, const QString& Shape, EditModel& Model);
    // The image kind's index for the cell's text as the edit shows it.
    int indexOf(const EditModel& Model, const QString& Text) const;
    QPoint awayPoint() const;
    void clickItem(int Item, const testsupport::ClickDelivery* Other = nullptr);
    void clickArrow(const testsupport::ClickDelivery* Other = nullptr);
    void click(QWidget* Widget, QPoint At, const testsupport::ClickDelivery* Other);
    bool droppedDown() const;
    QWidget* control() const;
    void traceState(const EditModel& Model, int Col, int Row);
    void check(const KindInfo& Kind, const EditModel& Model, int Col, int Row, const QString& Graphic);

    ActSource& source_;
    const bool combos_;
    // DROPDOWN_ACTS_TRACE set: every act and what it left is printed.
    const bool trace_ = qEnvironmentVariableIsSet("DROPDOWN_ACTS_TRACE");
    QStringList decisions_;
    QString failure_;
    platform::ScopedFormatSettings locale_{gridtest::EnglishDayFirst()};
    quint64 ticks_ = 1000000;
    // When the last key was pressed.
    quint64 keyAt_ = 0;
    std::unique_ptr<QWidget> window_;
    TExStringGrid* grid_ = nullptr;
    QLineEdit* other_ = nullptr;
    // The window's OK: it stores the grid's open edit, as the table windows do.
    QPushButton* ok_ = nullptr;
    TImageList images_;
    TEditorType kinds_[8][8] = {};
    TEditorType current_ = edNormal;
    QString fill_;
    QStringList items_;
    int colourEvents_ = 0, imageEvents_ = 0;
    QString colourEventText_;
    int imageEventIndex_ = -1;
    TColor startColour_ = clNone;
    int startImage_ = -1;
    // The graphic of the cell being edited (the image kind).
    QString graphic_;
    // The round's validator and AlwaysValidate.
    EditModel::Validation validation_ = EditModel::Validation::None;
};

Driver::Driver(ActSource& Source, bool Combos) : source_(Source), combos_(Combos)
{
    platform::SetClockForTesting([this] { return ticks_; });
    window_ = std::make_unique<QWidget>();
    window_->resize(700, 420);
    grid_ = new TExStringGrid(window_.get());
    grid_->setGeometry(0, 0, 600, 260);
    // More rows and columns than the grid shows, so that it has both scroll
    // bars to press while an edit is open.
    grid_->SetColCount(10);
    grid_->SetRowCount(30);
    grid_->SetDefaultColWidth(80);
    grid_->SetOptions(grid_->Options() | goEditing);
    other_ = new QLineEdit(window_.get());
    other_->setGeometry(0, 320, 200, 24);
    ok_ = new QPushButton(QStringLiteral("OK"), window_.get());
    ok_->setGeometry(220, 320, 75, 24);
    QObject::connect(ok_, &QPushButton::clicked, [this] { grid_->StorePendingEdit(); });
    for (const TColor colour : {clRed, clGreen, clBlue, clYellow, clFuchsia}) {
        TBitmap bitmap;
        bitmap.SetSize(16, 16);
        bitmap.Canvas()->Brush()->SetColor(colour);
        bitmap.Canvas()->FillRect(TRect{0, 0, 16, 16});
        images_.Add(&bitmap);
    }
    grid_->SetGridImages(&images_);
    grid_->OnGetEditorType = [this](TObject*, int ACol, int ARow, TEditorType& AEditor) {
        if (ACol >= 0 && ACol < 8 && ARow >= 0 && ARow < 8 && kinds_[ACol][ARow] != edNormal)
            AEditor = kinds_[ACol][ARow];
    };
    grid_->OnGetEditorProp = [this](TObject*, int, int, TObject*) {
        if (fill_ == propFill)
            fillNow();
    };
    grid_->OnColorSelected = [this](TObject*, int, int, TColor&, QString& Value) {
        ++colourEvents_;
        colourEventText_ = Value;
    };
    grid_->OnImageSelected = [this](TObject*, int, int, int& Index) {
        ++imageEvents_;
        imageEventIndex_ = Index;
    };
    window_->show();
    QApplication::setActiveWindow(window_.get());
    settle();
}

Driver::~Driver()
{
    grid_->OnGetEditorType = nullptr;
    grid_->OnCellValidate = nullptr;
    grid_->OnGetEditorProp = nullptr;
    grid_->OnColorSelected = nullptr;
    grid_->OnImageSelected = nullptr;
    window_.reset();
    platform::ResetClock();
}

int Driver::choose(const QString& What, const QStringList& Options)
{
    if (Options.size() == 1)
        return 0;
    const int index = source_.Choose(Options);
    decisions_ << Options[index];
    Q_UNUSED(What);
    return index;
}

void Driver::settle()
{
    ticks_ += 1000;
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

void Driver::key(int Key, Qt::KeyboardModifiers Mods)
{
    keyAt_ = ticks_;
    testsupport::TypeKey(*window_, Key, Mods);
    settle();
}

int keyOf(QChar C) { return C == QLatin1Char('.') ? int(Qt::Key_Period) : int(C.toUpper().unicode()); }

Qt::KeyboardModifiers modsOf(QChar C) { return C.isUpper() ? Qt::ShiftModifier : Qt::NoModifier; }

void Driver::typeKey(QChar C) { key(keyOf(C), modsOf(C)); }

// The clock moves on before the letter, not after it, so that the next
// letter may follow it within the keyboard interval.
int Driver::typeKeyAfter(QChar C, int Ms)
{
    ticks_ += quint64(Ms);
    const int gap = int(ticks_ - keyAt_);
    keyAt_ = ticks_;
    testsupport::TypeKey(*window_, keyOf(C), modsOf(C));
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    return gap;
}

QString Driver::Play()
{
    while (!source_.Empty() && !failed())
        round();
    if (!failed())
        return {};
    QStringList quoted;
    for (const QString& d : decisions_)
        quoted << QLatin1Char('"') + QString(d).replace(QLatin1Char('\n'), QStringLiteral("\\n")) + QLatin1Char('"');
    return failure_ + QStringLiteral("\n  after: {") + quoted.join(QStringLiteral(", ")) + QLatin1Char('}');
}

// ---- a round: one kind, one way of filling, two or three cells ---------------------------------

QWidget* Driver::control() const
{
    if (current_ == edDateEdit)
        return grid_->DateTimePicker();
    IGridDropDownEditor* editor = grid_->DropDownEditor(current_);
    return editor ? editor->Control() : nullptr;
}

// The items into the kind's list, now: as the program does before the grid
// opens the editor, or in OnGetEditorProp.
void Driver::fillNow()
{
    QWidget* c = control();
    if (auto* detail = dynamic_cast<TGridDetailPickerDropDown*>(c)) {
        detail->Items()->Clear();
        for (const QString& caption : items_)
            detail->Items()->Add()->SetCaption(caption);
    } else if (auto* multi = dynamic_cast<TGridGridDropDown*>(c)) {
        if (multi->Columns()->Count() == 0)
            multi->Columns()->Add();
        multi->Items()->Clear();
        if (fill_ != itemsNoUpdateFill)
            multi->BeginUpdate();
        for (const QString& caption : items_)
            multi->Items()->Add()->Text << caption;
        if (fill_ != itemsNoUpdateFill)
            multi->EndUpdate();
    } else if (auto* exGrid = dynamic_cast<TGridExGridDropDown*>(c)) {
        if (exGrid->Columns()->Count() == 0)
            exGrid->Columns()->Add();
        exGrid->Items()->Clear();
        exGrid->SetUseItems(fill_ != rowsFill);
        if (fill_ == rowsFill) {
            TExStringGrid* inner = exGrid->PopupGrid();
            inner->SetColCount(1);
            inner->SetRowCount(int(items_.size()) + 1);
            for (int i = 0; i < items_.size(); ++i)
                inner->SetCells(0, i + 1, items_[i]);
        } else {
            exGrid->BeginUpdate();
            for (const QString& caption : items_)
                exGrid->Items()->Add()->Text << caption;
            exGrid->EndUpdate();
        }
    }
}

void Driver::fill(const KindInfo& Kind, const QString& Fill, const QStringList& Items)
{
    current_ = Kind.kind;
    items_ = Items;
    fill_ = QString();
    fillNow();
    fill_ = Fill;
    if (Fill != propFill)
        fillNow();
}

void Driver::prepareCell(const KindInfo& Kind, int Col, int Row, const QString& Text, const QString& Graphic)
{
    grid_->RemoveCellGraphic(Col, Row);
    grid_->SetColors(Col, Row, Text == QLatin1String("Custom") ? custom : red);
    if (Graphic == QLatin1String("data image"))
        grid_->AddDataImage(Col, Row, 0, haCenter, vaCenter);
    else if (Graphic == QLatin1String("image list 1"))
        grid_->AddImageIdx(Col, Row, 1, haCenter, vaCenter);
    else if (Graphic == QLatin1String("image list 9"))
        grid_->AddImageIdx(Col, Row, 9, haCenter, vaCenter);
    grid_->SetCells(Col, Row, Text);
    kinds_[Col][Row] = Kind.kind;
    startColour_ = grid_->Colors(Col, Row);
    startImage_ = -1;
    grid_->GetImageIdx(Col, Row, startImage_);
}

// The item the kind shows for the cell as the edit opens (colour and image).
int Driver::shownIndex(const KindInfo& Kind, int Col, int Row, const QString& Text, const QString& Graphic)
{
    if (Kind.family == Family::Colour) {
        auto* picker = dynamic_cast<TGridColorDropDown*>(control());
        for (int i = 0; i < picker->Colors()->Count(); ++i)
            if (picker->Colors()->GetItem(i)->Color() == grid_->Colors(Col, Row))
                return i;
        return -1;
    }
    if (Kind.family == Family::Image) {
        if (Graphic == QLatin1String("data image"))
            return Text.trimmed().toInt();
        int index = -1;
        grid_->GetImageIdx(Col, Row, index);
        return index;
    }
    return -1;
}

QStringList Driver::modelItems(const KindInfo& Kind, const QStringList& List)
{
    QStringList items;
    if (Kind.family == Family::Colour) {
        auto* picker = dynamic_cast<TGridColorDropDown*>(control());
        for (int i = 0; i < picker->Colors()->Count(); ++i)
            items << picker->Colors()->GetItem(i)->Caption();
    } else if (Kind.family == Family::Image) {
        for (int i = 0; i < imageCount; ++i)
            items << QString::number(i);
    } else if (Kind.family == Family::Detail || Kind.family == Family::MultiColumn || Kind.family == Family::GridList) {
        items = List;
    }
    return items;
}

void Driver::round()
{
    if (combos_) {
        comboRound(choose(QStringLiteral("kind"), {QStringLiteral("combo list"), QStringLiteral("editable combo")}) == 1);
        return;
    }
    // A validator that answers another text is part of the alphabet, with
    // AlwaysValidate off and on.
    validation_ = EditModel::Validation(choose(QStringLiteral("validation"),
                                               {QStringLiteral("no validator"), QStringLiteral("validator replaces"),
                                                QStringLiteral("validator replaces, AlwaysValidate")}));
    grid_->OnCellValidate = nullptr;
    if (validation_ != EditModel::Validation::None)
        grid_->OnCellValidate = [](TObject*, int, int, QString& Value, bool&) { Value = QStringLiteral("R:") + Value; };
    grid_->SetAlwaysValidate(validation_ == EditModel::Validation::ReplacesAlways);
    QStringList kindNames;
    for (const KindInfo& k : kindTable())
        kindNames << QString::fromLatin1(k.name);
    const KindInfo& kind = kindTable()[choose(QStringLiteral("kind"), kindNames)];
    current_ = kind.kind;
    if (!control()) {
        fail(QStringLiteral("no editor for kind %1").arg(int(kind.kind)));
        return;
    }
    QStringList list;
    if (!kind.fills.isEmpty()) {
        const QString fillWay = kind.fills[choose(QStringLiteral("fill"), kind.fills)];
        list = listOf(choose(QStringLiteral("list"),
                             {QStringLiteral("Apple..Bravo"), QStringLiteral("Alpha..Romeo"), QStringLiteral("ab..Romeo")}));
        fill(kind, fillWay, list);
    } else {
        fill(kind, QString(), {});
    }
    const int cells = choose(QStringLiteral("cells"), {QStringLiteral("two cells"), QStringLiteral("three cells")}) + 2;
    int col = 1;
    const int row = 1;
    for (int k = 0; k < cells && !failed() && !source_.Empty(); ++k) {
        if (k > 0 && choose(QStringLiteral("where"), {QStringLiteral("next cell"), QStringLiteral("same cell")}) == 0)
            ++col;
        const QString text = kind.texts[choose(QStringLiteral("text"), kind.texts)];
        QString graphic;
        if (kind.family == Family::Image)
            graphic = QStringList{QStringLiteral("data image"), QStringLiteral("image list 1"),
                                  QStringLiteral("image list 9"), QStringLiteral("plain")}
                [choose(QStringLiteral("graphic"), {QStringLiteral("data image"), QStringLiteral("image list 1"),
                                                    QStringLiteral("image list 9"), QStringLiteral("plain")})];
        prepareCell(kind, col, row, text, graphic);
        graphic_ = graphic;
        EditModel model(kind.family, modelItems(kind, list));
        model.SetGridRows(fill_ == rowsFill);
        model.SetValidation(validation_);
        const int index = shownIndex(kind, col, row, text, graphic);
        grid_->setFocus(Qt::OtherFocusReason);
        grid_->SetCol(col);
        grid_->SetRow(row);
        settle();
        QStringList openings{QStringLiteral("F2")};
        if (model.Typable())
            openings << (kind.family == Family::Calculator ? QStringList{QStringLiteral("type 1"), QStringLiteral("type 3"),
                                                                        QStringLiteral("type 1.5")}
                                                           : QStringList{QStringLiteral("type b"), QStringLiteral("type r"),
                                                                         QStringLiteral("type a")});
        const QString opening = openings[choose(QStringLiteral("open"), openings)];
        colourEvents_ = imageEvents_ = 0;
        if (opening == QLatin1String("F2")) {
            key(Qt::Key_F2);
            model.Begin(text, index);
        } else {
            // The first character opens the edit; the rest are typed in it.
            const QString typed = opening.mid(5);
            typeKey(typed.front());
            model.Begin(text, index, typed.front());
            for (const QChar c : typed.mid(1)) {
                typeKey(c);
                model.Type(c);
            }
        }
        edit(kind, model, col, row, graphic);
        kinds_[col][row] = edNormal;
    }
    for (auto& column : kinds_)
        for (auto& cell : column)
            cell = edNormal;
}

void Driver::comboRound(bool Editable)
{
    current_ = Editable ? edComboEdit : edComboList;
    fill_ = QString();
    ComboDesk desk;
    desk.window = window_.get();
    desk.grid = grid_;
    desk.choose = [this](const QStringList& Options) { return choose(QStringLiteral("combo"), Options); };
    desk.empty = [this] { return source_.Empty(); };
    desk.settle = [this] { settle(); };
    desk.wait = [this](int Ms) { ticks_ += quint64(Ms); };
    desk.setCombo = [this](int Col, int Row, bool AsEditable) {
        kinds_[Col][Row] = AsEditable ? edComboEdit : edComboList;
    };
    desk.awayPoint = [this] { return awayPoint(); };
    desk.choosePress = [this]() -> const testsupport::PressOutside& { return choosePress(); };
    desk.pressOnce = [this](const testsupport::PressOutside& Press) { return pressOnce(Press); };
    desk.scrollBack = [this] { scrollBack(); };
    desk.ok = ok_;
    desk.fail = [this](const QString& What) { fail(What); };
    desk.failed = [this] { return failed(); };
    PlayComboRound(desk, Editable);
    for (auto& column : kinds_)
        for (auto& cell : column)
            cell = edNormal;
}

// ---- the acts of one edit ------------------------------------------------------------------------

bool Driver::droppedDown() const
{
    QWidget* c = control();
    if (auto* dropDown = dynamic_cast<TExCustomDropDown*>(c))
        return dropDown->DroppedDown();
    if (auto* picker = dynamic_cast<TDateTimePicker*>(c))
        return picker->DroppedDown();
    return false;
}

// The letters typed into an edit or a list. Into the kinds whose open list
// has a typed search each letter comes a second after the last key, or
// quickly: within the keyboard interval.
QStringList letterActs(const EditModel& Model)
{
    QStringList acts;
    for (const char* letter : {"b", "r", "a", "p", "x", "A", "B"}) {
        acts << QStringLiteral("type ") + QLatin1String(letter);
        if (Model.TypableInList())
            acts << QStringLiteral("type %1 quickly").arg(QLatin1String(letter));
    }
    return acts;
}

QStringList Driver::actOptions(const EditModel& Model, int Count) const
{
    QStringList acts;
    const bool dates = Model.Kind() == Family::Date || Model.Kind() == Family::DateTime;
    const bool picks = Model.IsList() || Model.Kind() == Family::Colour || Model.Kind() == Family::Image;
    if (Count >= 12)
        return {QStringLiteral("Enter"), QStringLiteral("Esc"), QStringLiteral("click another cell"),
                QStringLiteral("focus leaves"), QStringLiteral("OK"), QStringLiteral("press outside")};
    // A wheel event that turns nothing vertically, over the closed editor or
    // the open pop-up (not the calendars, which the date kinds leave to the
    // toolkit), changes nothing.
    if (!Model.Open() || !dates)
        for (const QString& shape : testsupport::SidewaysWheelShapeNames())
            acts << QStringLiteral("wheel sideways: ") + shape;
    // Code writes the edited cell, its list closed or open.
    if (Model.IsList() || current_ == edMemoDropDown)
        acts << QStringLiteral("code writes \"Romeo\"") << QStringLiteral("code writes \"free text\"")
             << QStringLiteral("code writes \"AB\"");
    // Lines, which the memo shows and stores back in its own line breaks.
    if (current_ == edMemoDropDown)
        acts << QStringLiteral("code writes \"a\nb\"");
    // Into the date-and-time kind, a moment of another day and the cell's
    // own writing of another.
    if (Model.Kind() == Family::DateTime)
        acts << QStringLiteral("code writes \"19/12/2026 08:37\"") << QStringLiteral("code writes \"31/12/2023 10:30\"");
    if (Model.Kind() == Family::Image && graphic_ == QLatin1String("data image"))
        acts << QStringLiteral("code writes \"4\"") << QStringLiteral("code writes \"1\"");
    // The colour cell's text, its colour staying: the edit starts over from
    // the cell, and a colour chosen before the write lands no more.
    if (Model.Kind() == Family::Colour)
        acts << QStringLiteral("code writes \"Blue\"") << QStringLiteral("code writes \"free text\"");
    // Into every other kind whose value is the cell's text, the texts its
    // cells hold: every kind keeps a write by code as the lists do. (A colour
    // cell's value is its colour, an image list cell's its image index.)
    const bool writesAbove = Model.IsList() || current_ == edMemoDropDown || Model.Kind() == Family::DateTime ||
                             Model.Kind() == Family::Image || Model.Kind() == Family::Colour;
    if (!writesAbove)
        for (const KindInfo& k : kindTable())
            if (k.kind == current_)
                for (const QString& text : k.texts)
                    acts << QStringLiteral("code writes \"%1\"").arg(text);
    // The wheel turned vertically: over another cell (the date kinds' open
    // calendars are the toolkit's own), over the editor (not the date kinds',
    // whose fields the toolkit steps), over the detail kind's open list.
    QStringList places;
    if (!Model.Open() || !dates)
        places << QStringLiteral("another cell");
    const bool plain = current_ == edTrackbarDropDown || current_ == edTimePickerDropDown;
    if (!dates && (!Model.Open() || Model.IsList()) && !(Model.Open() && plain) &&
        Model.Kind() != Family::Colour && Model.Kind() != Family::Image)
        places << QStringLiteral("the editor");
    if (Model.Open() && Model.Kind() == Family::Detail)
        places << QStringLiteral("the list");
    for (const QString& place : places)
        for (const QString& shape : testsupport::WheelShapeNames())
            if (testsupport::WheelShapeNamed(shape).Vertical() != 0)
                acts << QStringLiteral("wheel over %1: %2").arg(place, shape);
    // A press of any button anywhere outside the editor ends the edit as a
    // click on another cell does.
    acts << QStringLiteral("press outside");
    if (!Model.Open()) {
        acts << QStringLiteral("Enter") << QStringLiteral("Esc") << QStringLiteral("click another cell") << QStringLiteral("focus leaves") << QStringLiteral("F2")
             << QStringLiteral("F4") << QStringLiteral("Alt+Down") << QStringLiteral("Up") << QStringLiteral("Down");
        // The date-and-time editor keeps Tab for its own two pickers.
        if (Model.Kind() != Family::DateTime)
            acts << QStringLiteral("Tab");
        if (!dates) {
            acts << QStringLiteral("arrow button");
            // Another button than the left one on the arrow opens nothing.
            for (const std::string& click : testsupport::OtherButtonClickNames())
                acts << QString::fromStdString(click) + QStringLiteral(" on the arrow");
        }
        if (Model.Typable()) {
            // The decimal separator follows a digit of the number typed.
            if (Model.Kind() == Family::Calculator) {
                acts << QStringLiteral("type 1") << QStringLiteral("type 5") << QStringLiteral("type 0");
                if (Model.HasNumber() && !Model.NumberHasPoint())
                    acts << QStringLiteral("type .");
                // A whole number with decimals, the usual way to fill a column.
                if (!Model.HasNumber())
                    acts << QStringLiteral("type 1.5");
            }
            else
                acts << letterActs(Model);
        }
        return acts;
    }
    acts << QStringLiteral("Esc") << QStringLiteral("click another cell") << QStringLiteral("focus leaves");
    if (!dates)
        acts << QStringLiteral("F4") << QStringLiteral("Alt+Down");
    if (dates)
        acts << QStringLiteral("Enter") << QStringLiteral("Right") << QStringLiteral("Left");
    if (picks) {
        acts << QStringLiteral("Enter");
        // Tab reaches only an editor whose text can be typed in.
        if (Model.IsList())
            acts << QStringLiteral("Tab");
        if (Model.ItemCount() > 0)
            acts << QStringLiteral("click first") << QStringLiteral("click last") << QStringLiteral("click second");
        if (Model.ItemCount() > 0 && Model.KnowsOtherButtonClick())
            for (const std::string& click : testsupport::OtherButtonClickNames())
                acts << QString::fromStdString(click) + QStringLiteral(" on second");
        if (Model.Highlight() >= 0)
            acts << QStringLiteral("click shown");
    }
    if (Model.IsList())
        acts << QStringLiteral("Down") << QStringLiteral("Up");
    // Enter in the open memo breaks its line.
    if (Model.Kind() == Family::Memo)
        acts << QStringLiteral("Enter");
    if (Model.TypableInList())
        acts << letterActs(Model);
    return acts;
}

void Driver::edit(const KindInfo& Kind, EditModel& Model, int Col, int Row, const QString& Graphic)
{
    for (int count = 0; Model.Editing() && !failed(); ++count) {
        if (grid_->EditMode() != Model.Editing()) {
            fail(QStringLiteral("the edit is %1 where the model has it %2")
                     .arg(grid_->EditMode() ? QStringLiteral("open") : QStringLiteral("ended"),
                          Model.Editing() ? QStringLiteral("open") : QStringLiteral("ended")));
            return;
        }
        if (droppedDown() != Model.Open()) {
            fail(QStringLiteral("the list is %1 where the model has it %2")
                     .arg(droppedDown() ? QStringLiteral("open") : QStringLiteral("closed"),
                          Model.Open() ? QStringLiteral("open") : QStringLiteral("closed")));
            return;
        }
        if (source_.Empty()) {
            key(Qt::Key_Escape);
            if (grid_->EditMode())
                key(Qt::Key_Escape);
            return;
        }
        const QStringList acts = actOptions(Model, count);
        act(Model, acts[choose(QStringLiteral("act"), acts)]);
        if (trace_)
            traceState(Model, Col, Row);
    }
    if (!failed())
        check(Kind, Model, Col, Row, Graphic);
}

// A left click, or the click Other delivers.
void Driver::click(QWidget* Widget, QPoint At, const testsupport::ClickDelivery* Other)
{
    if (Other)
        testsupport::DeliverClick(Widget, At, *Other);
    else
        testsupport::Click(Widget, At);
}

void Driver::clickArrow(const testsupport::ClickDelivery* Other)
{
    auto* dropDown = dynamic_cast<TExCustomDropDown*>(control());
    if (dropDown)
        click(dropDown->Button()->Button(), QPoint(5, 5), Other);
    settle();
}

void Driver::clickItem(int Item, const testsupport::ClickDelivery* Other)
{
    QWidget* c = control();
    TCustomItemSelector* panel = nullptr;
    if (auto* colour = dynamic_cast<TGridColorDropDown*>(c))
        panel = colour->ItemSelector()->ItemSelectorPanel();
    else if (auto* image = dynamic_cast<TGridImageDropDown*>(c))
        panel = image->ItemSelector()->ItemSelectorPanel();
    else if (auto* detail = dynamic_cast<TGridDetailPickerDropDown*>(c))
        panel = detail->ItemSelector()->ItemSelectorPanel();
    if (panel) {
        // Sent straight to the items, as the driver's left click is: handed
        // over by the window system, a click on the colour or image pop-up's
        // items is not taken offscreen, of any button.
        const TRect r = panel->GetItemRect(Item);
        const QPoint at((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
        if (Other)
            testsupport::Click(panel, at, Other->button.button);
        else
            testsupport::Click(panel, at);
    } else if (auto* multi = dynamic_cast<TGridGridDropDown*>(c)) {
        multicolumn::TExColGrid& rows = *multi->ExColGrid();
        click(rows.viewport(), QPoint(20, rows.CellRect(0, Item + 1).Top + 5), Other);
    } else if (auto* exGrid = dynamic_cast<TGridExGridDropDown*>(c)) {
        TExStringGrid* inner = exGrid->PopupGrid();
        const int row = exGrid->UseItems() ? exGrid->RowOfItem(Item) : Item + 1;
        const TRect r = inner->CellRect(0, row);
        click(inner->viewport(), QPoint(r.Left + 5, r.Top + 4), Other);
    }
    settle();
}

// Whether a shown pop-up window lies over the screen point: a click there
// reaches the pop-up, not what lies under it.
bool underPopup(QPoint Global)
{
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && top->windowType() == Qt::Popup && top->frameGeometry().contains(Global))
            return true;
    return false;
}

// The middle of the first away cell in sight.
QPoint Driver::awayPoint() const
{
    for (const auto& cell : awayCells) {
        const TRect r = grid_->CellRect(cell[0], cell[1]);
        const QPoint at((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
        if (!underPopup(grid_->viewport()->mapToGlobal(at)))
            return at;
    }
    return {};
}

// A person's click outside the editor: an open list takes the first click
// and closes; the next reaches the target. The target is in sight.
void Driver::leaveTo(QWidget* Target, QPoint At)
{
    if (At.isNull() || underPopup(Target->mapToGlobal(At))) {
        fail(QStringLiteral("no place to click outside the open pop-up"));
        return;
    }
    testsupport::ClickAsPerson(Target, At);
    settle();
    if (grid_->EditMode() && !droppedDown()) {
        testsupport::ClickAsPerson(Target, At);
        settle();
    }
}

const testsupport::PressOutside& Driver::choosePress()
{
    const std::vector<testsupport::PressOutside>& presses = testsupport::PressesOutsideEditor();
    QStringList names;
    for (const testsupport::PressOutside& press : presses)
        names << QString::fromStdString(testsupport::PressName(press));
    return presses[size_t(choose(QStringLiteral("press"), names))];
}

bool Driver::pressOnce(const testsupport::PressOutside& Press)
{
    const TRect header = grid_->CellRect(5, 0);
    const testsupport::OutsideTargets targets{grid_, QPoint((header.Left + header.Right) / 2, (header.Top + header.Bottom) / 2),
                                              awayPoint(), other_};
    if (targets.otherCell.isNull()) {
        fail(QStringLiteral("no cell in sight outside the open pop-up"));
        return false;
    }
    if (!testsupport::PressOutsideEditor(targets, Press)) {
        fail(QStringLiteral("the grid shows no ") + QString::fromLatin1(Press.place));
        return false;
    }
    settle();
    // A middle press on the cells starts panning the view; the user ends it
    // (a key does) before he goes on.
    if (grid_->Panning()) {
        key(Qt::Key_Shift);
        settle();
    }
    return true;
}

void Driver::scrollBack()
{
    // A menu the press asked for took the window's activation; the user
    // comes back to the window.
    QApplication::setActiveWindow(window_.get());
    grid_->SetTopRow(grid_->FixedRows());
    grid_->SetLeftCol(grid_->FixedCols());
    settle();
}

void Driver::pressOutside()
{
    const testsupport::PressOutside& press = choosePress();
    const bool wasOpen = droppedDown();
    if (!pressOnce(press))
        return;
    if (wasOpen && grid_->EditMode() && !droppedDown())
        pressOnce(press);
    scrollBack();
}

void Driver::act(EditModel& Model, const QString& Act)
{
    const bool open = Model.Open();
    if (Act == QLatin1String("Enter")) {
        key(Qt::Key_Return);
        Model.Enter();
    } else if (Act == QLatin1String("Tab")) {
        // Tab ends the edit with what an open list shows, as Enter would
        // close it.
        key(Qt::Key_Tab);
        Model.Leave(true);
    } else if (Act == QLatin1String("Esc")) {
        key(Qt::Key_Escape);
        Model.Escape();
    } else if (Act == QLatin1String("Up") || Act == QLatin1String("Down")) {
        key(Act == QLatin1String("Up") ? Qt::Key_Up : Qt::Key_Down);
        if (!open && Model.IsDate())
            Model.StepDay(Act == QLatin1String("Up") ? 1 : -1);
        else if (!open && (Model.Kind() == Family::Colour || Model.Kind() == Family::Image))
            Model.Step(Act == QLatin1String("Up") ? -1 : 1);
        else if (!open)
            Model.Leave();
        else if (Act == QLatin1String("Up"))
            Model.Up();
        else
            Model.Down();
    } else if (Act == QLatin1String("Right") || Act == QLatin1String("Left")) {
        key(Act == QLatin1String("Right") ? Qt::Key_Right : Qt::Key_Left);
        Model.MoveDay(Act == QLatin1String("Right") ? 1 : -1);
    } else if (Act == QLatin1String("click another cell")) {
        leaveTo(grid_->viewport(), awayPoint());
        Model.Leave(Model.KeepsOnClickAway());
    } else if (Act == QLatin1String("press outside")) {
        pressOutside();
        Model.Leave(Model.KeepsOnClickAway());
    } else if (Act == QLatin1String("focus leaves") || Act == QLatin1String("OK")) {
        // OK takes the focus as any control does, then stores the edit.
        leaveTo(Act == QLatin1String("OK") ? static_cast<QWidget*>(ok_) : other_, QPoint(5, 5));
        Model.Leave(Model.KeepsOnClickAway());
    } else if (Act.startsWith(QLatin1String("wheel sideways: "))) {
        wheelSideways(Act.mid(16));
    } else if (Act.startsWith(QLatin1String("wheel over "))) {
        const qsizetype colon = Act.indexOf(QLatin1String(": "));
        wheelAt(Act.mid(11, colon - 11), Act.mid(colon + 2), Model);
    } else if (Act.startsWith(QLatin1String("code writes \""))) {
        const QString text = Act.mid(13).chopped(1);
        grid_->SetCells(grid_->DisplayToRealCol(grid_->Col()), grid_->Row(), text);
        settle();
        Model.CodeWrites(text, indexOf(Model, text));
    } else if (Act == QLatin1String("F2")) {
        key(Qt::Key_F2);
    } else if (Act == QLatin1String("F4") || Act == QLatin1String("Alt+Down")) {
        if (Act == QLatin1String("F4"))
            key(Qt::Key_F4);
        else
            key(Qt::Key_Down, Qt::AltModifier);
        if (open)
            Model.CloseKeeping();
        else
            Model.Drop();
    } else if (Act == QLatin1String("arrow button")) {
        clickArrow();
        Model.Drop();
    } else if (Act.contains(QLatin1String(" click, "))) {
        const qsizetype on = Act.indexOf(QLatin1String(" on "));
        const testsupport::ClickDelivery& click = testsupport::ClickDeliveryNamed(Act.left(on).toStdString());
        if (Act.endsWith(QLatin1String(" on the arrow"))) {
            clickArrow(&click);
            testsupport::PutAwayMenu();
        } else {
            const int item = std::min(1, Model.ItemCount() - 1);
            clickItem(item, &click);
            const Qt::MouseButton button = click.button.button;
            Model.OtherButtonClick(item, button == Qt::BackButton || button == Qt::ForwardButton);
        }
    } else if (Act.startsWith(QLatin1String("click "))) {
        const int n = Model.ItemCount();
        const int item = Act == QLatin1String("click first")    ? 0
                         : Act == QLatin1String("click last")   ? n - 1
                         : Act == QLatin1String("click second") ? std::min(1, n - 1)
                                                                : Model.Highlight();
        clickItem(item);
        Model.Pick(item);
    } else if (Act.startsWith(QLatin1String("type ")) && Model.TypableInList()) {
        const QChar c = Act.at(5);
        const int gap = typeKeyAfter(c, Act.endsWith(QLatin1String(" quickly")) ? quickLetterMs : slowLetterMs);
        if (open)
            Model.TypeInList(c, gap);
        else
            Model.Type(c);
    } else if (Act.startsWith(QLatin1String("type "))) {
        for (const QChar c : Act.mid(5)) {
            typeKey(c);
            Model.Type(c);
        }
    }
}

// The wheel event over the open pop-up, else over the editor.
void Driver::wheelSideways(const QString& Shape)
{
    QWidget* over = control();
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && top->windowType() == Qt::Popup)
            over = top;
    if (!over)
        return;
    testsupport::SendWheel(over, over->rect().center(), testsupport::WheelShapeNamed(Shape));
    settle();
}

int Driver::indexOf(const EditModel& Model, const QString& Text) const
{
    // The colour kind shows the cell's colour, whatever its text.
    if (Model.Kind() == Family::Colour) {
        auto* picker = dynamic_cast<TGridColorDropDown*>(control());
        for (int i = 0; picker && i < picker->Colors()->Count(); ++i)
            if (picker->Colors()->GetItem(i)->Color() == grid_->Colors(grid_->Col(), grid_->Row()))
                return i;
        return -1;
    }
    if (Model.Kind() != Family::Image || graphic_ != QLatin1String("data image"))
        return -1;
    return Text.trimmed().toInt();
}

// A vertical wheel event over the place: the middle of another cell that no
// pop-up covers, of the editor, or of the detail kind's open list.
void Driver::wheelAt(const QString& Place, const QString& Shape, EditModel& Model)
{
    const testsupport::WheelShape& shape = testsupport::WheelShapeNamed(Shape);
    QWidget* over = control();
    QPoint at = over ? over->rect().center() : QPoint();
    EditModel::WheelPlace place = EditModel::WheelPlace::Editor;
    if (Place == QLatin1String("another cell")) {
        place = EditModel::WheelPlace::OtherCell;
        over = grid_->viewport();
        at = awayPoint();
        if (at.isNull()) {
            fail(QStringLiteral("no cell in sight outside the open pop-up"));
            return;
        }
    } else if (Place == QLatin1String("the list")) {
        place = EditModel::WheelPlace::List;
        if (auto* detail = dynamic_cast<TGridDetailPickerDropDown*>(control())) {
            over = detail->ItemSelector()->viewport();
            at = over->rect().center();
        }
    }
    if (!over)
        return;
    testsupport::SendWheel(over, at, shape);
    settle();
    // A touchpad's scroll turns once, between its begin and its end.
    Model.Wheel(place, shape.Vertical());
}

void Driver::traceState(const EditModel& Model, int Col, int Row)
{
    QString text;
    if (auto* dropDown = dynamic_cast<TExCustomDropDown*>(control()))
        text = dropDown->Text();
    else if (auto* picker = dynamic_cast<TDateTimePicker*>(control()))
        text = picker->Text();
    std::fprintf(stderr, "%s: edit %d/%d list %d/%d control \"%s\" cell \"%s\" model \"%s\"\n",
                 qPrintable(decisions_.isEmpty() ? QString() : decisions_.back()), grid_->EditMode(), Model.Editing(),
                 droppedDown(), Model.Open(), qPrintable(text), qPrintable(grid_->Cells(Col, Row)),
                 qPrintable(Model.Expected()));
}

// A text with its line breaks written out, so that a report stays on its line.
QString escapedBreaks(QString Text)
{
    return Text.replace(QLatin1Char('\r'), QStringLiteral("\\r")).replace(QLatin1Char('\n'), QStringLiteral("\\n"));
}

void Driver::check(const KindInfo& Kind, const EditModel& Model, int Col, int Row, const QString& Graphic)
{
    if (grid_->EditMode()) {
        fail(QStringLiteral("the edit is still open"));
        return;
    }
    const bool dataImage = Graphic == QLatin1String("data image");
    const bool imageList = Graphic.startsWith(QLatin1String("image list"));
    // The image kind's choice is an index: a data image shows it as its
    // text, an image list cell as its image; other cells keep their text.
    // The cell holds the validator's answer to the text the edit ended with.
    const QString expectedText =
        Kind.family == Family::Image && !dataImage ? Model.Answer(Model.Original()) : Model.Expected();
    int expectedImage = startImage_;
    if (Kind.family == Family::Image && imageList && Model.Wrote())
        expectedImage = Model.Ended().toInt();
    TColor expectedColour = startColour_;
    if (Kind.family == Family::Colour && Model.Wrote()) {
        auto* picker = dynamic_cast<TGridColorDropDown*>(control());
        for (int i = 0; i < picker->Colors()->Count(); ++i)
            if (picker->Colors()->GetItem(i)->Caption() == Model.Ended())
                expectedColour = picker->Colors()->GetItem(i)->Color();
    }
    const QString actual = grid_->Cells(Col, Row);
    if (actual != expectedText) {
        fail(QStringLiteral("cell (%1,%2) holds \"%3\" where the model expects \"%4\"")
                 .arg(Col).arg(Row).arg(escapedBreaks(actual), escapedBreaks(expectedText)));
        return;
    }
    int image = -1;
    grid_->GetImageIdx(Col, Row, image);
    if (Kind.family == Family::Image && imageList && image != expectedImage) {
        fail(QStringLiteral("cell (%1,%2) shows image %3 where the model expects %4").arg(Col).arg(Row).arg(image).arg(expectedImage));
        return;
    }
    if (Kind.family == Family::Colour && grid_->Colors(Col, Row) != expectedColour) {
        fail(QStringLiteral("cell (%1,%2) has colour %3 where the model expects %4")
                 .arg(Col).arg(Row).arg(quint32(grid_->Colors(Col, Row)), 0, 16).arg(quint32(expectedColour), 0, 16));
        return;
    }
    const int colourExpected = Kind.family == Family::Colour && Model.Wrote() ? 1 : 0;
    const int imageExpected = Kind.family == Family::Image && Model.Wrote() ? 1 : 0;
    if (colourEvents_ != colourExpected || imageEvents_ != imageExpected) {
        fail(QStringLiteral("OnColorSelected fired %1 and OnImageSelected %2 times where the model expects %3 and %4")
                 .arg(colourEvents_).arg(imageEvents_).arg(colourExpected).arg(imageExpected));
        return;
    }
    if (colourExpected && colourEventText_ != Model.Ended())
        fail(QStringLiteral("OnColorSelected carried \"%1\" where the model expects \"%2\"").arg(colourEventText_, Model.Ended()));
    else if (imageExpected && imageEventIndex_ != Model.Ended().toInt())
        fail(QStringLiteral("OnImageSelected carried %1 where the model expects %2").arg(imageEventIndex_).arg(Model.Ended()));
}

}  // namespace

QString PlayActs(ActSource& Source)
{
    Driver driver(Source, false);
    return driver.Play();
}

QString PlayComboActs(ActSource& Source)
{
    Driver driver(Source, true);
    return driver.Play();
}

}  // namespace dropdownacts
