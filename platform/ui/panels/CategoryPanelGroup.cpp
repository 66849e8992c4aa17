/*
 * Stacks collapsible panels in a scroll area and paints their headers from settings held by the
 * group. Changes to a panel's bounds, visibility or collapsed state end in restack(), which sets
 * the position and size of each visible panel and the height of the content widget. A panel that
 * gets a new size then places its header and surface in layoutParts(). Panels add themselves to
 * the group when created and leave it when destroyed, and either side may go first. Clicks and
 * accessibility actions both go through SetCollapsed().
 */
#include "platform/ui/panels/CategoryPanelGroup.h"

#include "platform/ui/window/Accessibility.h"
#include "platform/ui/paint/Font.h"

#include <QtCore/QPointer>
#include <QtGui/QAccessible>
#include <QtGui/QImage>
#include <QtGui/QLinearGradient>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QWheelEvent>
#include <QtWidgets/QAccessibleWidget>
#include <QtWidgets/QApplication>
#include <QtWidgets/QScrollBar>

#include <algorithm>
#include <vector>

// The clickable header strip of a panel, painted by the group's settings.
class CategoryPanelHeader : public QWidget {
 public:
  explicit CategoryPanelHeader(TCategoryPanel& panel) : QWidget(&panel), panel_(panel) {
    setCursor(Qt::PointingHandCursor);
  }
  TCategoryPanel& Panel() const { return panel_; }

 protected:
  void paintEvent(QPaintEvent*) override;
  void mouseReleaseEvent(QMouseEvent* event) override {
    // The button must be released over the header, so dragging off it before letting go cancels
    // the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
      panel_.SetCollapsed(!panel_.Collapsed());
  }

 private:
  // A plain reference is enough, since the header is a child of the panel and is deleted with it.
  TCategoryPanel& panel_;
};

struct TCategoryPanelGroup::Data {
  // Owned by the scroll area once setWidget() has taken it.
  QWidget* content = nullptr;
  // In order of creation, not of position. The group does not own them through this list: they are
  // children of content.
  std::vector<TCategoryPanel*> panels;
  int headerHeight = 24;
  int increment = 8;
  TColor gradientBase = clBtnFace;
  TColor gradient = RGB(200, 200, 200);
  QImage expandedImage;
  QImage collapsedImage;
  std::unique_ptr<TFont> headerFont;
  // True while restack() runs, to turn away nested calls.
  bool restacking = false;
};

struct TCategoryPanel::Data {
  // Null for a panel made without a group, and after the group is gone.
  QPointer<TCategoryPanelGroup> group;
  CategoryPanelHeader* header = nullptr;
  QWidget* surface = nullptr;
  QString caption;
  bool collapsed = false;
  // Includes the header: 200 with a header of 24 leaves 176 for the surface.
  int expandedHeight = 200;
};

namespace {

// Headers are buttons that expand or collapse their panel.
class HeaderAccessible : public QAccessibleWidget {
 public:
  explicit HeaderAccessible(CategoryPanelHeader* header) : QAccessibleWidget(header, QAccessible::Button) {}

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) return platform::StripAccelerator(header()->Panel().Caption());
    return QAccessibleWidget::text(t);
  }
  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.expandable = true;
    s.expanded = !header()->Panel().Collapsed();
    s.collapsed = header()->Panel().Collapsed();
    return s;
  }
  QStringList actionNames() const override { return {pressAction(), toggleAction()}; }
  // Press and toggle do the same, and by way of SetCollapsed() they raise the same events as a
  // mouse click.
  void doAction(const QString& action) override {
    if (action == pressAction() || action == toggleAction())
      header()->Panel().SetCollapsed(!header()->Panel().Collapsed());
  }

 private:
  CategoryPanelHeader* header() const { return static_cast<CategoryPanelHeader*>(widget()); }
};

class PanelAccessible : public QAccessibleWidget {
 public:
  explicit PanelAccessible(TCategoryPanel* panel) : QAccessibleWidget(panel, QAccessible::Grouping) {}
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) return platform::StripAccelerator(static_cast<TCategoryPanel*>(widget())->Caption());
    return QAccessibleWidget::text(t);
  }
};

// The first group registers the maker for the whole program; the flag keeps later groups from
// adding it again. The flag has no lock, which fits widgets that are created on the GUI thread
// only.
void registerAccessibility() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  platform::RegisterAccessibleMaker([](QObject* object) -> QAccessibleInterface* {
    if (auto* header = dynamic_cast<CategoryPanelHeader*>(object)) return new HeaderAccessible(header);
    if (auto* panel = dynamic_cast<TCategoryPanel*>(object)) return new PanelAccessible(panel);
    return nullptr;
  });
}

void drawChevron(QPainter& painter, const QRect& area, bool collapsed, const QColor& color) {
  const QPoint c = area.center();
  const int s = 4;
  QPolygon arrow;
  // y grows downwards, so the collapsed arrow, with its middle point 2 pixels below the centre and
  // its ends 2 above, points down. The expanded one points up.
  if (collapsed)
    arrow << QPoint(c.x() - s, c.y() - s / 2) << QPoint(c.x(), c.y() + s / 2) << QPoint(c.x() + s, c.y() - s / 2);
  else
    arrow << QPoint(c.x() - s, c.y() + s / 2) << QPoint(c.x(), c.y() - s / 2) << QPoint(c.x() + s, c.y() + s / 2);
  painter.setPen(QPen(color, 2));
  painter.setRenderHint(QPainter::Antialiasing);
  painter.drawPolyline(arrow);
}

}  // namespace

void CategoryPanelHeader::paintEvent(QPaintEvent*) {
  TCategoryPanelGroup* group = panel_.PanelGroup();
  if (!group) return;
  const TCategoryPanelGroup::Data& g = *group->d;
  QPainter painter(this);
  QLinearGradient fill(0, 0, 0, height());
  fill.setColorAt(0, ToQColor(g.gradientBase));
  fill.setColorAt(1, ToQColor(g.gradient));
  painter.fillRect(rect(), fill);
  painter.fillRect(0, height() - 1, width(), 1, ToQColor(clBtnShadow));
  int textLeft = 6;
  const QImage& image = panel_.Collapsed() ? g.collapsedImage : g.expandedImage;
  const QColor textColor = ToQColor(group->HeaderFont().Color());
  // Tested for the current state only, so if just one of the two pictures is set, the other state
  // still gets the chevron.
  if (!image.isNull()) {
    painter.drawImage(QPoint(2, (height() - image.height()) / 2), image);
    textLeft = 2 + image.width() + 4;
  } else {
    drawChevron(painter, QRect(width() - height(), 0, height(), height()), panel_.Collapsed(), textColor);
  }
  painter.setFont(group->HeaderFont().ToQFont());
  painter.setPen(textColor);
  // A square as wide as the header is high stays free at the right, where the chevron goes. For a
  // header of 180 by 24 without a picture the text gets 180 - 6 - 24 = 150 pixels; a 16-pixel
  // picture moves the text to 22 and leaves 134.
  const QRect textRect(textLeft, 0, std::max(0, width() - textLeft - height()), height());
  const QString caption = platform::StripAccelerator(panel_.Caption());
  painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                   painter.fontMetrics().elidedText(caption, Qt::ElideRight, textRect.width()));
}

TCategoryPanelGroup::TCategoryPanelGroup(QWidget* parent)
    : QScrollArea(parent), platform::TControl(*this, clBtnFace), d(std::make_unique<Data>()) {
  registerAccessibility();
  resize(200, 400);
  setFrameShape(QFrame::StyledPanel);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // restack() sizes the content widget itself, so the scroll area must not stretch it.
  setWidgetResizable(false);
  // A container, no stop of the Tab key: it would take the focus without
  // showing it. The focus goes to the controls on its panels, and the group
  // scrolls to the one that takes it.
  setFocusPolicy(Qt::NoFocus);
  d->content = new QWidget;
  d->content->setAutoFillBackground(true);
  setWidget(d->content);
  verticalScrollBar()->setSingleStep(d->increment);
  // Filters the whole application, because a wheel event goes first to the control under the
  // pointer, which might use it up before the group sees it.
  qApp->installEventFilter(this);
}

TCategoryPanelGroup::~TCategoryPanelGroup() {
  // The panels are deleted later, with the content widget, when d no longer exists. Clearing their
  // group keeps their destructors from calling removePanel().
  for (TCategoryPanel* panel : d->panels) panel->d->group = nullptr;
}

int TCategoryPanelGroup::HeaderHeight() const { return d->headerHeight; }

void TCategoryPanelGroup::SetHeaderHeight(int height) {
  d->headerHeight = std::max(0, height);
  // An expanded panel keeps its total height here and so gets no resize event; its parts have to
  // be laid out directly.
  for (TCategoryPanel* panel : d->panels) panel->layoutParts();
  restack();
}

// Created on first use, which may be the first painting of a header. OnChange is set after the
// bold style, so this set-up does not trigger repaints.
TFont& TCategoryPanelGroup::HeaderFont() {
  if (!d->headerFont) {
    d->headerFont = std::make_unique<TFont>();
    d->headerFont->SetStyle(fsBold);
    d->headerFont->OnChange = [this](TFont*) {
      for (TCategoryPanel* panel : d->panels) panel->d->header->update();
    };
  }
  return *d->headerFont;
}

TColor TCategoryPanelGroup::GradientBaseColor() const { return d->gradientBase; }
void TCategoryPanelGroup::SetGradientBaseColor(TColor color) {
  d->gradientBase = color;
  for (TCategoryPanel* panel : d->panels) panel->d->header->update();
}
TColor TCategoryPanelGroup::GradientColor() const { return d->gradient; }
void TCategoryPanelGroup::SetGradientColor(TColor color) {
  d->gradient = color;
  for (TCategoryPanel* panel : d->panels) panel->d->header->update();
}

void TCategoryPanelGroup::SetHeaderImages(const QImage& expanded, const QImage& collapsed) {
  d->expandedImage = expanded;
  d->collapsedImage = collapsed;
  for (TCategoryPanel* panel : d->panels) panel->d->header->update();
}

int TCategoryPanelGroup::PanelCount() const { return int(d->panels.size()); }

TCategoryPanel* TCategoryPanelGroup::Panels(int index) const {
  return index >= 0 && index < PanelCount() ? d->panels[size_t(index)] : nullptr;
}

int TCategoryPanelGroup::ScrollIncrement() const { return d->increment; }

void TCategoryPanelGroup::SetScrollIncrement(int pixels) {
  // At least 1, or scrolling by lines would stand still.
  d->increment = std::max(1, pixels);
  verticalScrollBar()->setSingleStep(d->increment);
}

int TCategoryPanelGroup::ScrollPosition() const { return verticalScrollBar()->value(); }
// The scroll bar limits the value to its range, so scrolling up at the top stays at the top.
void TCategoryPanelGroup::SetScrollPosition(int position) { verticalScrollBar()->setValue(position); }
void TCategoryPanelGroup::ScrollLineUp() { SetScrollPosition(ScrollPosition() - d->increment); }
void TCategoryPanelGroup::ScrollLineDown() { SetScrollPosition(ScrollPosition() + d->increment); }

void TCategoryPanelGroup::ApplyColor(TColor color) {
  QPalette pal = d->content->palette();
  pal.setColor(QPalette::Window, ToQColor(color));
  d->content->setPalette(pal);
  // The viewport shows below a stack shorter than the group and needs the same colour.
  viewport()->setPalette(pal);
}

void TCategoryPanelGroup::addPanel(TCategoryPanel* panel) {
  d->panels.push_back(panel);
  restack();
}

void TCategoryPanelGroup::removePanel(TCategoryPanel* panel) {
  d->panels.erase(std::remove(d->panels.begin(), d->panels.end(), panel), d->panels.end());
  restack();
}

// Stacks the visible panels by their Top; a panel just moved goes before one
// that already sits at the place asked for.
void TCategoryPanelGroup::restack(TCategoryPanel* moved, int requestedTop) {
  // Resizing the content can show or hide the scroll bar, which resizes the viewport and leads
  // back here through resizeEvent().
  if (d->restacking) return;
  d->restacking = true;
  std::vector<TCategoryPanel*> shown;
  for (TCategoryPanel* panel : d->panels)
    if (panel->Visible()) shown.push_back(panel);
  auto top = [&](TCategoryPanel* p) { return p == moved ? requestedTop : p->y(); };
  // With tops 0, 200 and 400, moving the third panel to 200 ties it with the second; it wins the
  // tie, and the order becomes first, third, second. Ties between other panels keep the order of
  // creation, thanks to the stable sort.
  std::stable_sort(shown.begin(), shown.end(), [&](TCategoryPanel* a, TCategoryPanel* b) {
    if (top(a) != top(b)) return top(a) < top(b);
    return a == moved && b != moved;
  });
  const int width = viewport()->width();
  int y = 0;
  for (TCategoryPanel* panel : shown) {
    const int height = panel->d->collapsed ? d->headerHeight : panel->d->expandedHeight;
    // Sets only the widget's geometry and leaves expandedHeight alone, so a collapsed panel
    // remembers its full height.
    panel->QWidget::setGeometry(0, y, width, height);
    y += height;
  }
  d->content->resize(width, y);
  d->restacking = false;
}

void TCategoryPanelGroup::resizeEvent(QResizeEvent* event) {
  QScrollArea::resizeEvent(event);
  // Panels take the viewport's width, so a new width must be passed on to them.
  restack();
}

bool TCategoryPanelGroup::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::Wheel) return QScrollArea::eventFilter(watched, event);
  auto* target = qobject_cast<QWidget*>(watched);
  // isAncestorOf() looks only within one window, so a pop-up list opened from a panel keeps its
  // own wheel events.
  if (!target || (target != this && !isAncestorOf(target))) return false;
  const int delta = static_cast<QWheelEvent*>(event)->angleDelta().y();
  if (delta == 0) return false;
  // With 3 wheel lines and an increment of 8, an event moves the content 24 pixels. Returning true
  // afterwards keeps the event from the control under the pointer, so a spin box there does not
  // change its value.
  for (int i = 0; i < QApplication::wheelScrollLines(); ++i) delta > 0 ? ScrollLineUp() : ScrollLineDown();
  event->accept();
  return true;
}

TCategoryPanel::TCategoryPanel(TCategoryPanelGroup* group)
    : QWidget(group ? group->d->content : nullptr),
      platform::TControl(*this, clBtnFace),
      d(std::make_unique<Data>()) {
  // Must be set before layoutParts(), which asks the group for the header height. addPanel() comes
  // last because restacking resizes the panel and needs both of its parts.
  d->group = group;
  d->header = new CategoryPanelHeader(*this);
  d->surface = new QWidget(this);
  d->surface->setAutoFillBackground(false);
  layoutParts();
  if (group) group->addPanel(this);
}

TCategoryPanel::~TCategoryPanel() {
  // Leaves the list before the group restacks, so the gap closes without touching the panel being
  // destroyed.
  if (d->group) d->group->removePanel(this);
}

TCategoryPanelGroup* TCategoryPanel::PanelGroup() const { return d->group; }
QWidget* TCategoryPanel::Surface() const { return d->surface; }
QString TCategoryPanel::Caption() const { return d->caption; }

void TCategoryPanel::SetCaption(const QString& caption) {
  d->caption = caption;
  d->header->update();
  // Tells screen readers that the name has changed, since HeaderAccessible takes it from the
  // caption.
  QAccessibleEvent event(d->header, QAccessible::NameChanged);
  QAccessible::updateAccessibility(&event);
}

bool TCategoryPanel::Collapsed() const { return d->collapsed; }

void TCategoryPanel::SetCollapsed(bool collapsed) {
  // Setting the same state again raises no events.
  if (collapsed == d->collapsed) return;
  d->collapsed = collapsed;
  d->surface->setVisible(!collapsed);
  if (d->group)
    d->group->restack();
  else
    resize(width(), collapsed ? 24 : d->expandedHeight);
  d->header->update();
  QAccessible::State changed;
  // These flags name the states that changed, not their new values, so both are set in either
  // direction. The values come from HeaderAccessible::state().
  changed.expanded = true;
  changed.collapsed = true;
  QAccessibleStateChangeEvent event(d->header, changed);
  QAccessible::updateAccessibility(&event);
  // The handlers run last and so find the panel already restacked and in its new state.
  if (collapsed && OnCollapse) OnCollapse(this);
  if (!collapsed && OnExpand) OnExpand(this);
}

int TCategoryPanel::ExpandedHeight() const { return d->expandedHeight; }

void TCategoryPanel::ChangeBounds(const QRect& bounds) {
  // Stored even while collapsed, when only the header height is applied below; the new height
  // takes effect on expanding.
  d->expandedHeight = bounds.height();
  // A hidden panel keeps the place asked for until it is shown.
  const int header = d->group ? d->group->HeaderHeight() : 24;
  QWidget::setGeometry(bounds.x(), bounds.y(), bounds.width(), d->collapsed ? header : bounds.height());
  if (d->group) {
    d->group->restack(this, bounds.top());
  }
}

void TCategoryPanel::ChangeVisible(bool visible) {
  setVisible(visible);
  // restack() skips hidden panels, so the ones below move up, and it makes room again when the
  // panel is shown.
  if (d->group) d->group->restack();
}

void TCategoryPanel::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  layoutParts();
}

void TCategoryPanel::layoutParts() {
  const int header = d->group ? d->group->HeaderHeight() : 24;
  d->header->setGeometry(0, 0, width(), header);
  // A collapsed panel is only as high as its header, which leaves the surface a height of 0.
  d->surface->setGeometry(0, header, width(), std::max(0, height() - header));
}
