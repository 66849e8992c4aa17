// Windows docked onto the tab page control: by the program, by dragging a
// window onto it, by dragging a docked page's tab away, and floated by a
// double click on the tab.

#include "grid/foundation/pagecontrol/ExPageControl.h"

#include "platform/ui/window/Form.h"

#include <QtCore/QMimeData>
#include <QtCore/QPointer>
#include <QtGui/QDragEnterEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

#include <memory>

namespace {

QPoint centreOf(const TRect& r) { return QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2); }

// Holds two dock sites side by side in one shown window and two free forms, which stay hidden
// until a test shows them. Tests send mouse events to a form or a tab; when these start a dock
// drag, the runner set here delivers the drag events to dropTarget at dropAt.
class PageControlDocking : public ::testing::Test {
 protected:
  PageControlDocking() {
    window.resize(640, 300);
    control = new TExPageControl(&window);
    control->setGeometry(0, 0, 300, 200);
    control->SetDockSite(true);
    other = new TExPageControl(&window);
    other->setGeometry(320, 0, 300, 200);
    other->SetDockSite(true);
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    for (TForm* form : {&first, &second}) {
      form->resize(200, 120);
      form->SetDragKind(dkDock);
    }
    first.SetCaption("Log\nsecond line");
    second.SetCaption("Values");
    // The toolkit's part of a drag: the pointer enters the target, moves and
    // the button is released there.
    platform::SetDockDragRunner([this](QWidget*, QMimeData* data) {
      // The runner owns the data from here on, so each early return below frees it; the events
      // only borrow the pointer.
      std::unique_ptr<QMimeData> owned(data);
      if (!dropTarget) return;
      QDragEnterEvent enter(dropAt, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
      // Cleared first, so that isAccepted() afterwards gives the target's own answer and not the
      // event's initial state. The move and the drop below do the same.
      enter.setAccepted(false);
      QApplication::sendEvent(dropTarget, &enter);
      if (!enter.isAccepted()) return;
      QDragMoveEvent move(dropAt + QPoint(2, 2), Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
      move.setAccepted(false);
      QApplication::sendEvent(dropTarget, &move);
      if (!move.isAccepted()) {
        QDragLeaveEvent leave;
        QApplication::sendEvent(dropTarget, &leave);
        return;
      }
      QDropEvent drop(dropAt + QPoint(2, 2), Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
      drop.setAccepted(false);
      QApplication::sendEvent(dropTarget, &drop);
    });
  }
  // The runner captures this, so it has to go before the members it reads.
  ~PageControlDocking() override { platform::SetDockDragRunner(nullptr); }

  // Records the events of a site and of the two windows in the order they come.
  void record(TExPageControl* site, const QString& name) {
    // canDock arrives with the site's own verdict and is only read here, so " refused" in the log
    // is the control's decision. Three letters of the title are enough to tell the windows apart:
    // "Values" is logged as "Val".
    site->OnGetSiteInfo = [this, name](TObject*, TForm* client, TRect&, TPoint, bool& canDock) {
      events << name + " site info " + client->windowTitle().left(3) + (canDock ? "" : " refused");
    };
    site->OnDockOver = [this, name](TObject*, TDragDockObject*, int, int, TDragState state, bool&) {
      events << name + (state == dsDragEnter ? " over enter" : state == dsDragMove ? " over move" : " over leave");
    };
    site->OnDockDrop = [this, name](TObject*, TDragDockObject* source, int, int) {
      events << name + " drop " + source->Control()->windowTitle().left(3);
    };
    site->OnUnDock = [this, name](TObject*, TForm* client, TObject* target, bool& allow) {
      events << name + " undock " + client->windowTitle().left(3) + (target ? " to a site" : " to float");
      allow = allowUnDock;
    };
    for (TForm* form : {&first, &second}) {
      form->OnStartDock = [this, form](TObject*, TDragDockObject*&) {
        events << "start " + form->windowTitle().left(3);
      };
      form->OnEndDock = [this, form](TObject*, TObject* target, int, int) {
        events << "end " + form->windowTitle().left(3) + (target == control   ? " on control"
                                                          : target == other ? " on other"
                                                                            : " nowhere");
      };
    }
  }

  QPoint tabCentre(TExPageControl* site, TExTabSheet* page) { return centreOf(site->PageTabRect(page->PageIndex())); }

  // Declared before the forms and so destroyed after them: a form still docked at the end of a
  // test goes while its site, a child of this window, exists.
  QWidget window;
  TExPageControl* control = nullptr;
  TExPageControl* other = nullptr;
  TForm first;
  TForm second;
  QWidget* dropTarget = nullptr;
  QPoint dropAt{150, 100};
  QStringList events;
  bool allowUnDock = true;
};

TEST_F(PageControlDocking, ADockedWindowGetsAPageAndADoubleClickOnItsTabFloatsIt) {
  // Shown beforehand, because a page's tab takes over its window's visibility: a hidden window
  // would dock with a hidden tab.
  first.show();
  ASSERT_TRUE(platform::ManualDock(&first, control));
  ASSERT_EQ(control->PageCount(), 1);
  QPointer<TExTabSheet> page = control->GetPage(0);
  // Only the caption's first line reaches the tab: "Log\nsecond line" gives "Log", and "Log
  // 2\r\nmore" below gives "Log 2".
  EXPECT_EQ(page->Caption(), "Log");
  EXPECT_EQ(page->DockClient(), &first);
  EXPECT_EQ(control->ActivePage(), page);
  EXPECT_EQ(platform::HostDockSite(&first), control);
  EXPECT_FALSE(first.isWindow());
  EXPECT_TRUE(first.isVisible());
  EXPECT_EQ(first.geometry(), page->rect()) << "the window fills its page";
  control->resize(340, 220);
  EXPECT_EQ(first.geometry(), page->rect());

  // The page follows its window's caption and visibility.
  first.SetCaption("Log 2\r\nmore");
  EXPECT_EQ(page->Caption(), "Log 2");
  first.hide();
  EXPECT_FALSE(page->TabVisible());
  first.show();
  EXPECT_TRUE(page->TabVisible());

  // A person's double click: press, release, the second press, release.
  QTest::mouseClick(control, Qt::LeftButton, {}, tabCentre(control, page));
  QTest::mouseDClick(control, Qt::LeftButton, {}, tabCentre(control, page));
  QTest::mouseRelease(control, Qt::LeftButton, {}, tabCentre(control, page));
  EXPECT_TRUE(first.isWindow());
  EXPECT_TRUE(first.isVisible());
  EXPECT_EQ(first.size(), QSize(200, 120)) << "the size it had before it docked";
  EXPECT_EQ(platform::HostDockSite(&first), nullptr);
  EXPECT_EQ(control->PageCount(), 0);
  // The page has already left the count, but deferred deletions wait for an event loop, which does
  // not run here, so they are carried out by hand.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(page.isNull()) << "the page is freed";
}

TEST_F(PageControlDocking, DraggingAWindowOntoTheControlDocksItWithTheEventsInOrder) {
  record(control, "control");
  second.SetDragMode(dmAutomatic);
  second.show();
  dropTarget = control;
  QTest::mousePress(&second, Qt::LeftButton, {}, QPoint(20, 20));
  QTest::mouseMove(&second, QPoint(60, 60));
  QTest::mouseRelease(&second, Qt::LeftButton, {}, QPoint(60, 60));
  ASSERT_EQ(control->PageCount(), 1);
  EXPECT_EQ(control->GetPage(0)->DockClient(), &second);
  // The site is asked for its consent once, before the first over event; the window hears of the
  // end only after the site's drop.
  EXPECT_EQ(events, (QStringList{"start Val", "control site info Val", "control over enter", "control over move",
                                 "control drop Val", "end Val on control"}));

  // The window's page refuses it a second time: a drop back onto its own control changes nothing.
  events.clear();
  QTest::mousePress(control, Qt::LeftButton, {}, tabCentre(control, control->GetPage(0)));
  // No release follows: the runner plays the whole drag inside this move, so the log is complete
  // when it returns. Refused at the site info, the enter stays unaccepted and no over or drop
  // event is logged.
  QTest::mouseMove(control, tabCentre(control, control->GetPage(0)) + QPoint(30, 40));
  EXPECT_EQ(events, (QStringList{"start Val", "control site info Val refused", "end Val nowhere"}));
  EXPECT_EQ(control->PageCount(), 1);
}

TEST_F(PageControlDocking, DraggingADockedPagesTabMovesItsWindowToAnotherControl) {
  record(control, "control");
  record(other, "other");
  first.show();
  second.show();
  ASSERT_TRUE(platform::ManualDock(&first, control));
  ASSERT_TRUE(platform::ManualDock(&second, control));
  TExTabSheet* secondPage = control->GetPage(1);
  EXPECT_EQ(control->ActivePage(), secondPage);
  events.clear();

  // The veto comes late: the other site accepts the enter and the move, and the old site is asked
  // only at the drop. Its refusal leaves the page where it was, so secondPage stays valid for the
  // second attempt.
  allowUnDock = false;
  dropTarget = other;
  QTest::mousePress(control, Qt::LeftButton, {}, tabCentre(control, secondPage));
  QTest::mouseMove(control, tabCentre(control, secondPage) + QPoint(40, 40));
  QTest::mouseRelease(control, Qt::LeftButton, {}, tabCentre(control, secondPage) + QPoint(40, 40));
  EXPECT_EQ(control->PageCount(), 2) << "the control kept it";
  EXPECT_EQ(other->PageCount(), 0);
  EXPECT_TRUE(events.contains("control undock Val to a site"));
  EXPECT_EQ(events.last(), "end Val nowhere");

  allowUnDock = true;
  events.clear();
  QTest::mousePress(control, Qt::LeftButton, {}, tabCentre(control, secondPage));
  QTest::mouseMove(control, tabCentre(control, secondPage) + QPoint(40, 40));
  QTest::mouseRelease(control, Qt::LeftButton, {}, tabCentre(control, secondPage) + QPoint(40, 40));
  // The old site is asked to give the window up after the last move and before the new site's
  // OnDockDrop, so a veto can still stop the dock.
  EXPECT_EQ(events, (QStringList{"start Val", "other site info Val", "other over enter", "other over move",
                                 "control undock Val to a site", "other drop Val", "end Val on other"}));
  EXPECT_EQ(platform::HostDockSite(&second), other);
  ASSERT_EQ(other->PageCount(), 1);
  EXPECT_EQ(other->GetPage(0)->Caption(), "Values");
  ASSERT_EQ(control->PageCount(), 1);
  EXPECT_EQ(control->ActivePage(), control->GetPage(0)) << "the next page is shown";
  EXPECT_EQ(control->GetPage(0)->DockClient(), &first);
}

TEST_F(PageControlDocking, DockedWindowsOutliveTheirPagesAndControls) {
  first.show();
  ASSERT_TRUE(platform::ManualDock(&first, control));
  // Deleting the page must not delete the window in it: it comes back as a hidden window of its
  // own with no host site.
  delete control->GetPage(0);
  EXPECT_TRUE(first.isWindow());
  EXPECT_FALSE(first.isVisible());
  EXPECT_EQ(platform::HostDockSite(&first), nullptr);

  ASSERT_TRUE(platform::ManualDock(&second, other));
  EXPECT_FALSE(other->GetPage(0)->TabVisible()) << "a hidden window's tab is hidden";
  delete other;
  EXPECT_TRUE(second.isWindow());
  EXPECT_EQ(platform::HostDockSite(&second), nullptr);
  EXPECT_TRUE(platform::ManualDock(&second, control));
}

TEST_F(PageControlDocking, SitesTakeNoDocksUnlessSetAndIgnoreForeignDragData) {
  control->SetDockSite(false);
  EXPECT_FALSE(platform::ManualDock(&first, control));
  control->SetDockSite(true);
  // "1:1" has the right form, yet names no window of this program. The others break the form of
  // two plain numbers with a colon between: a missing or third part, a letter, a sign, or a number
  // too long for 64 bits.
  for (const char* data : {"", "1:1", "x:1", "1:", ":1", "+1:1", "1:1:1", "99999999999999999999999:1"}) {
    QMimeData mime;
    mime.setData(platform::DockClientMimeType(), QByteArray(data));
    EXPECT_EQ(platform::DockClientOf(&mime), nullptr) << data;
  }
  // Parsing looks only at the form, so numbers that match no window still yield a tag; looking the
  // window up is left to DockClientOf().
  const auto tag = platform::ParseDockClientData("123:45");
  ASSERT_TRUE(tag);
  EXPECT_EQ(tag->process, 123);
  EXPECT_EQ(tag->client, 45u);
  EXPECT_EQ(control->PageCount(), 0);
}

}  // namespace
