/*
 * Packs dragged text, rich text, a column index or a cell stream into mime data, runs the drag,
 * and on the receiving side unpacks the offer and hands it to virtual handlers. A drag starts in
 * one of the two Run functions, goes through runDrag to the current runner, and reports back to
 * the drop source through GiveFeedback and QueryContinueDrag. A target receives widget events
 * through its event filter: DragEnter decides acceptance once, and DragOver and Drop rely on that
 * answer. The rich text switch and the runner are shared by the whole process.
 */
#include "grid/cells/dragdrop/esgdd.h"

#include "platform/core/text/CodePages.h"

#include <QtCore/QTimer>
#include <QtCore/QUrl>
#include <QtCore/QtEndian>
#include <QtGui/QDrag>
#include <QtGui/QDragEnterEvent>
#include <QtGui/QDropEvent>
#include <QtWidgets/QWidget>

#include <memory>

namespace {

// Read at the moment of use by both sides, so switching it during a drag changes what the data
// object lists and what a target takes.
bool rtfEnabled = false;

const QString textMime = QStringLiteral("text/plain");
const QString rtfMime = QStringLiteral("text/rtf");

// Column 258 becomes the bytes 02 01 00 00, whatever the byte order of the machine.
QByteArray columnBlock(int Column)
{
    QByteArray block(4, '\0');
    qToLittleEndian<qint32>(Column, block.data());
    return block;
}

// Only the first four of the eight header bytes are filled in; a stream of 5 bytes gives a block
// of 13. An empty stream still gives a valid block of 8.
QByteArray cellsBlock(const QByteArray& Stream)
{
    QByteArray block(8, '\0');
    qToLittleEndian<quint32>(quint32(Stream.size()), block.data());
    return block + Stream;
}

// TEnumFormats::RTF cuts at the first zero byte, so the terminator never reaches the reader's
// text.
QByteArray rtfBlock(const QString& Rtf) { return AnsiFromString(Rtf) + '\0'; }

// Ctrl copies; otherwise a move when the source allows one.
int dropEffect(int KeyState, int Offered)
{
    // With copy and move both offered (3), the answer is 2 without Ctrl and 1 with it.
    if (KeyState & MK_CONTROL)
        return DROPEFFECT_COPY;
    return (Offered & DROPEFFECT_MOVE) ? DROPEFFECT_MOVE : DROPEFFECT_COPY;
}

// Serves both for a set of offered actions and for a single one: copy and move together give 3,
// while a link action alone gives 0.
int effectOf(Qt::DropActions Actions)
{
    int effect = DROPEFFECT_NONE;
    if (Actions & Qt::CopyAction)
        effect |= DROPEFFECT_COPY;
    if (Actions & Qt::MoveAction)
        effect |= DROPEFFECT_MOVE;
    return effect;
}

Qt::DropActions actionsOf(int Effects)
{
    Qt::DropActions actions;
    if (Effects & DROPEFFECT_COPY)
        actions |= Qt::CopyAction;
    if (Effects & DROPEFFECT_MOVE)
        actions |= Qt::MoveAction;
    return actions;
}

// The toolkit wants one action for an answer, so move wins if both bits are set.
Qt::DropAction actionOf(int Effect)
{
    if (Effect & DROPEFFECT_MOVE)
        return Qt::MoveAction;
    return (Effect & DROPEFFECT_COPY) ? Qt::CopyAction : Qt::IgnoreAction;
}

// The left button with Ctrl gives 0x01 | 0x08 = 0x09. Drop decisions look only at the MK_CONTROL
// bit.
int keyStateOf(Qt::KeyboardModifiers Modifiers, Qt::MouseButtons Buttons)
{
    int state = 0;
    if (Buttons & Qt::LeftButton)
        state |= MK_LBUTTON;
    if (Buttons & Qt::RightButton)
        state |= MK_RBUTTON;
    if (Buttons & Qt::MiddleButton)
        state |= MK_MBUTTON;
    if (Modifiers & Qt::ShiftModifier)
        state |= MK_SHIFT;
    if (Modifiers & Qt::ControlModifier)
        state |= MK_CONTROL;
    return state;
}

// Blocks until the drag is over. The closing QueryContinueDrag gets key state 0, which reads as a
// released left button, so a taken drag answers drop and DragEnded runs once either way.
int runWithQDrag(TESGDropSource* Source, QMimeData* Data, int AllowedEffects, int& Effect)
{
    // The drag is a child of Source and owns Data from setMimeData on.
    auto* drag = new QDrag(Source);
    drag->setMimeData(Data);
    QObject::connect(drag, &QDrag::actionChanged, Source,
                     [Source](Qt::DropAction action) { Source->GiveFeedback(effectOf(action)); });
    // The toolkit's loop reports no pointer moves to the source: ask it
    // regularly, so that what it shows follows the pointer.
    QTimer follow;
    QObject::connect(&follow, &QTimer::timeout, Source, [Source] { Source->QueryDrag(); });
    follow.start(15);
    const Qt::DropAction done = drag->exec(actionsOf(AllowedEffects));
    // Stopped before the source hears that the drag ended, so no timer tick reaches it afterwards.
    follow.stop();
    // Deletion waits for the event loop; if Source is destroyed first, as a source on the caller's
    // stack may be, it takes its child along and the pending deletion lapses.
    drag->deleteLater();
    Effect = effectOf(done);
    // The toolkit's loop ends on a drop or on Escape; a drag nobody took
    // counts as cancelled.
    return Source->QueryContinueDrag(done == Qt::IgnoreAction, 0);
}

// Held inside a function so that it is built on first use. The reference lets SetDragRunner
// replace it in place.
TDragRunner& runner()
{
    static TDragRunner current = runWithQDrag;
    return current;
}

int runDrag(TESGDropSource* DropSource, std::unique_ptr<QMimeData> Data, int AllowedEffects, int& Effect)
{
    // Cleared first, so a drag that cannot run reports no effect. With an empty runner the data is
    // freed here by its unique_ptr.
    Effect = DROPEFFECT_NONE;
    if (!runner())
        return DRAGDROP_S_CANCEL;
    // Used if the caller gives no source, so that the runner has an object to report to and
    // NotAccepted can be asked below. It must outlive the run.
    TESGDropSource plainSource;
    TESGDropSource* source = DropSource ? DropSource : &plainSource;
    // the runner's QDrag takes the data over
    const int result = runner()(source, Data.release(), AllowedEffects, Effect);
    // The last feedback overrules the runner's answer, but Effect keeps what the runner stored. A
    // source that got no feedback counts as accepted.
    return source->NotAccepted() ? DRAGDROP_S_CANCEL : result;
}

}  // namespace

void SetRtfDragDropEnabled(bool Value) { rtfEnabled = Value; }
bool RtfDragDropEnabled() { return rtfEnabled; }

QString GridColumnMimeType() { return QStringLiteral("application/x-qt-windows-mime;value=\"Grid Column\""); }
QString GridCellsMimeType() { return QStringLiteral("application/x-qt-windows-mime;value=\"TExStringGrid Cells\""); }

// ---- TSourceDataObject ------------------------------------------------------------------------

TSourceDataObject::TSourceDataObject(const QString& stxt, const QString& srtf, int sidx, const QByteArray* ms)
    : text_(stxt), rtf_(srtf), column_(sidx)
{
    // A null pointer means no cells, while an empty stream is still offered, with length 0.
    if (ms)
        stream_ = *ms;
}

QStringList TSourceDataObject::formats() const
{
    QStringList list;
    if (!text_.isEmpty()) {
        list << textMime;
        // Rich text is nested under plain text: without plain text it is not offered at all.
        if (rtfEnabled && !rtf_.isEmpty())
            list << rtfMime;
    }
    if (column_ != -1)
        list << GridColumnMimeType();
    if (stream_)
        list << GridCellsMimeType();
    return list;
}

// Answers from the same list that receivers see, so the two cannot disagree.
bool TSourceDataObject::hasFormat(const QString& MimeType) const { return formats().contains(MimeType); }

QVariant TSourceDataObject::retrieveData(const QString& MimeType, QMetaType) const
{
    // This check also protects the last return: a listed type that is none of the first three must
    // be the cells, and those are listed only if stream_ holds a value.
    if (!hasFormat(MimeType))
        return QVariant();
    if (MimeType == textMime)
        return text_;
    if (MimeType == rtfMime)
        return rtfBlock(rtf_);
    if (MimeType == GridColumnMimeType())
        return columnBlock(column_);
    return cellsBlock(*stream_);
}

// ---- TEnumFormats -----------------------------------------------------------------------------

TEnumFormats::TEnumFormats(const QMimeData* DataObject) : data_(DataObject) {}

// With no data object the answer is no, and the readers built on this then return their absent
// values.
bool TEnumFormats::HasFormat(const QString& MimeType) const { return data_ && data_->hasFormat(MimeType); }
// Plain text only: the toolkit would also count a list of files as text.
bool TEnumFormats::HasText() const
{
    if (!data_)
        return false;
    // A type with parameters such as "text/plain;charset=utf-8" counts, while a longer name that
    // merely begins alike does not, because of the semicolon.
    for (const QString& format : data_->formats())
        if (format == textMime || format.startsWith(textMime + u';'))
            return true;
    return false;
}
bool TEnumFormats::HasRTF() const { return HasFormat(rtfMime); }
bool TEnumFormats::HasCol() const { return HasFormat(GridColumnMimeType()); }
bool TEnumFormats::HasGridCells() const { return HasFormat(GridCellsMimeType()); }

bool TEnumFormats::HasFile() const
{
    // Needs a fresh list, since GetFileList answers by whether the list holds names, including any
    // that were there before.
    QStringList files;
    return GetFileList(files);
}

bool TEnumFormats::HasURL() const { return !URL().isEmpty(); }

QString TEnumFormats::Text() const { return HasText() ? data_->text() : QString(); }

QString TEnumFormats::RTF() const
{
    if (!HasRTF())
        return QString();
    QByteArray block = data_->data(rtfMime);
    // Text without a zero byte is taken whole.
    const qsizetype end = block.indexOf('\0');
    if (end >= 0)
        block.truncate(end);
    return StringFromAnsi(block);
}

int TEnumFormats::Col() const
{
    if (!HasCol())
        return -1;
    const QByteArray block = data_->data(GridColumnMimeType());
    // Bytes after the fourth are ignored. HasCol can be true while this returns -1, so the two are
    // not interchangeable.
    if (block.size() < 4)
        return -1;
    return qFromLittleEndian<qint32>(block.constData());
}

std::optional<QByteArray> TEnumFormats::Stream() const
{
    if (!HasGridCells())
        return std::nullopt;
    const QByteArray block = data_->data(GridCellsMimeType());
    // Checked before the subtraction below, which would otherwise go negative and turn into a huge
    // unsigned number. A block of 20 bytes may claim at most 12; surplus bytes are dropped.
    if (block.size() < 8)
        return std::nullopt;
    const quint32 n = qFromLittleEndian<quint32>(block.constData());
    if (n > quint64(block.size() - 8))
        return std::nullopt;
    return block.mid(8, n);
}

bool TEnumFormats::GetFileList(QStringList& Files) const
{
    if (data_ && data_->hasUrls())
        for (const QUrl& url : data_->urls())
            if (url.isLocalFile())
                Files << url.toLocalFile();
    return !Files.isEmpty();
}

QString TEnumFormats::URL() const
{
    // A mixed list can satisfy both HasFile and HasURL, as each looks only at its own kind of
    // address.
    if (data_ && data_->hasUrls())
        for (const QUrl& url : data_->urls())
            if (!url.isLocalFile() && url.isValid())
                return url.toString();
    return QString();
}

// ---- TESGDropTarget ---------------------------------------------------------------------------

TESGDropTarget::TESGDropTarget() = default;
TESGDropTarget::~TESGDropTarget() = default;

int TESGDropTarget::DragEnter(const QMimeData* DataObj, int KeyState, const TPoint&, int& Effect)
{
    const TEnumFormats formats(DataObj);
    const bool text = formats.HasText();
    const bool file = formats.HasFile();
    const bool rtf = formats.HasRTF();
    const bool col = formats.HasCol();
    const bool url = formats.HasURL();
    const bool cells = formats.HasGridCells();
    // One offered format that is switched on is enough. Grid cells have no switch of their own, so
    // they are accepted even if the others are turned off.
    if (text && acceptText_)
        accepted_ = true;
    else if (file && acceptFiles_)
        accepted_ = true;
    else if (rtf && rtfEnabled && acceptText_)
        accepted_ = true;
    else if (col && acceptCols_)
        accepted_ = true;
    else if (url && acceptURLs_)
        accepted_ = true;
    else
        accepted_ = cells;
    accepted_ = accepted_ && !RefusesDrag();
    // Rebuilt from scratch for each drag, and filled in even if the drag is refused.
    dropFormats_ = TDropFormats();
    const std::pair<bool, TDropFormat> offered[] = {{text, dfText}, {file, dfFile}, {col, dfCol},
                                                    {rtf, dfRTF},   {url, dfURL},   {cells, dfGridCells}};
    for (const auto& [has, format] : offered)
        if (has)
            dropFormats_.Include(format);
    hovering_ = true;
    Effect = accepted_ ? dropEffect(KeyState, Effect) : DROPEFFECT_NONE;
    DragMouseEnter();
    return S_OK;
}

int TESGDropTarget::DragOver(int KeyState, const TPoint& pt, int& Effect)
{
    hovering_ = true;
    lastPoint_ = pt;
    lastKeyState_ = KeyState;
    // Saved before Effect is overwritten with the answer, so a repeated DragOver starts from what
    // the source offered.
    offeredEffects_ = Effect;
    // Stopped before DragMouseMove, whose handler may call RepeatDragOverSoon; stopping later
    // would cancel that new request.
    if (repeat_)
        repeat_->stop();
    Effect = accepted_ ? dropEffect(KeyState, Effect) : DROPEFFECT_NONE;
    bool allow = Effect != DROPEFFECT_NONE;
    // The handler can only withdraw acceptance: setting allow to true on a refused drag leaves the
    // effect at none.
    DragMouseMove(pt, allow, dropFormats_);
    if (!allow)
        Effect = DROPEFFECT_NONE;
    return S_OK;
}

int TESGDropTarget::DragLeave()
{
    hovering_ = false;
    if (repeat_)
        repeat_->stop();
    DragMouseLeave();
    return S_OK;
}

void TESGDropTarget::RepeatDragOverSoon()
{
    if (!hovering_)
        return;
    if (!repeat_) {
        repeat_ = new QTimer(this);
        repeat_->setSingleShot(true);
        repeat_->setInterval(DragOverRepeatMs);
        QObject::connect(repeat_, &QTimer::timeout, this, [this] {
            // A local copy, so the repeat's answer goes no further than DragOver and the saved
            // offer stays intact.
            int effect = offeredEffects_;
            if (hovering_)
                DragOver(lastKeyState_, lastPoint_, effect);
        });
    }
    // A pending request keeps its time; restarting it on repeated calls could put it off again and
    // again.
    if (!repeat_->isActive())
        repeat_->start();
}

int TESGDropTarget::Drop(const QMimeData* DataObj, int KeyState, const TPoint& pt, int& Effect)
{
    hovering_ = false;
    if (repeat_)
        repeat_->stop();
    // Acceptance comes from DragEnter, so a drop without one is refused. RefusesDrag is asked
    // again because its answer may have changed during the drag.
    if (!accepted_ || RefusesDrag() || RefusesDrop(DataObj, pt)) {
        Effect = DROPEFFECT_NONE;
        return S_OK;
    }
    // Both flags are set before any handler runs, since handlers call DropTookNothing and read
    // DropMoves.
    tookNothing_ = false;
    dropMoves_ = dropEffect(KeyState, Effect) == DROPEFFECT_MOVE;
    const TEnumFormats formats(DataObj);
    // A column excludes the other formats. DropCol gets -1 if the block is too short.
    if (formats.HasCol()) {
        DropCol(pt, formats.Col());
    } else {
        // Only the richest content is delivered: cells, then rich text, then plain text. A
        // malformed cell block reads as absent and falls through to the next. Files and web
        // addresses come in addition.
        const std::optional<QByteArray> stream = formats.Stream();
        if (stream)
            DropStream(pt, *stream);
        else if (formats.HasRTF() && rtfEnabled)
            DropRTF(pt, formats.RTF());
        else if (formats.HasText())
            DropText(pt, formats.Text());
        QStringList files;
        if (formats.GetFileList(files))
            DropFiles(pt, files);
        // a web address offered with text that was refused is refused too
        if (formats.HasURL() && !tookNothing_)
            DropURL(pt, formats.HasText() ? formats.Text() : formats.URL());
    }
    // Effect still holds the offered effects here, so this agrees with dropMoves_ unless a handler
    // took nothing.
    Effect = tookNothing_ ? DROPEFFECT_NONE : dropEffect(KeyState, Effect);
    return S_OK;
}

void TESGDropTarget::Register(QWidget* Widget)
{
    Widget->setAcceptDrops(true);
    Widget->installEventFilter(this);
}

void TESGDropTarget::Revoke(QWidget* Widget)
{
    Widget->removeEventFilter(this);
    Widget->setAcceptDrops(false);
}

// Returning true keeps the drag events from the widget's own handlers. The enter and move events
// derive from QDropEvent, which makes the shared cast valid; the leave event does not and has its
// own case.
bool TESGDropTarget::eventFilter(QObject*, QEvent* Event)
{
    switch (Event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: {
        auto* e = static_cast<QDropEvent*>(Event);
        const QPoint at = e->position().toPoint();
        const TPoint pt{at.x(), at.y()};
        const int keys = keyStateOf(e->modifiers(), e->buttons());
        int effect = effectOf(e->possibleActions());
        if (Event->type() == QEvent::DragEnter)
            DragEnter(e->mimeData(), keys, pt, effect);
        else if (Event->type() == QEvent::DragMove)
            DragOver(keys, pt, effect);
        else
            Drop(e->mimeData(), keys, pt, effect);
        if (effect == DROPEFFECT_NONE) {
            e->ignore();
        } else {
            // The action is set explicitly because the chosen effect may differ from the one the
            // toolkit proposed.
            e->setDropAction(actionOf(effect));
            e->accept();
        }
        return true;
    }
    case QEvent::DragLeave:
        DragLeave();
        return true;
    default:
        return false;
    }
}

// A handler that does nothing still lets the drop report its effect; refusing takes a call to
// DropTookNothing.
void TESGDropTarget::DropText(const TPoint&, const QString&) {}
void TESGDropTarget::DropStream(const TPoint&, const QByteArray&) {}
void TESGDropTarget::DropCol(const TPoint&, int) {}
void TESGDropTarget::DropRTF(const TPoint&, const QString&) {}
void TESGDropTarget::DropFiles(const TPoint&, const QStringList&) {}
void TESGDropTarget::DropURL(const TPoint&, const QString&) {}
void TESGDropTarget::DragMouseMove(const TPoint&, bool&, TDropFormats) {}
void TESGDropTarget::DragMouseEnter() {}
void TESGDropTarget::DragMouseLeave() {}

// ---- TESGDropSource ---------------------------------------------------------------------------

TESGDropSource::TESGDropSource() = default;
TESGDropSource::~TESGDropSource() = default;

// Escape wins over a released button. QueryDrag also runs after DragEnded, so an override must
// cope with whatever DragEnded has freed.
int TESGDropSource::QueryContinueDrag(bool EscapePressed, int KeyState)
{
    int result = S_OK;
    if (EscapePressed) {
        DragEnded();
        result = DRAGDROP_S_CANCEL;
    } else if (!(KeyState & MK_LBUTTON)) {
        DragEnded();
        result = DRAGDROP_S_DROP;
    }
    QueryDrag();
    return result;
}

int TESGDropSource::GiveFeedback(int Effect)
{
    // Overwritten by each feedback, so only the last one counts when runDrag reads it.
    notAccepted_ = Effect == DROPEFFECT_NONE;
    CurrentEffect(Effect);
    return DRAGDROP_S_USEDEFAULTCURSORS;
}

void TESGDropSource::DragEnded() {}
void TESGDropSource::CurrentEffect(int) {}
void TESGDropSource::QueryDrag() {}

// ---- running a drag ---------------------------------------------------------------------------

void SetDragRunner(TDragRunner Runner) { runner() = std::move(Runner); }
TDragRunner DragRunner() { return runner(); }

int RunTextDragDrop(TESGDropSource* DropSource, const QString& Text, const QString& Rtf, const QByteArray* Stream,
                    int AllowedEffects, int& Effect)
{
    // Column -1 keeps the column format out of the offer.
    return runDrag(DropSource, std::make_unique<TSourceDataObject>(Text, Rtf, -1, Stream), AllowedEffects, Effect);
}

int RunColumnDragDrop(TESGDropSource* DropSource, int Column, int AllowedEffects, int& Effect)
{
    // Empty texts and no stream leave the column as the only format offered.
    return runDrag(DropSource, std::make_unique<TSourceDataObject>(QString(), QString(), Column, nullptr),
                   AllowedEffects, Effect);
}
