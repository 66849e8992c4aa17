#pragma once

// Docking windows onto controls, over the toolkit's drag and drop.
//
// A window (TForm) with DragKind dkDock is a dock client: it is dragged onto
// a dock site (a control deriving from TDockSite with DockSite set), by the
// program (BeginDockDrag), by a site (a page control starts it from a docked
// page's tab) or, with DragMode dmAutomatic, by the user pulling at the
// window's own background. While the drag is over a site, the site is asked
// whether the client may dock there (OnGetSiteInfo) and follows it
// (OnDockOver: enter, move, leave); a drop docks the client: the site it
// leaves may refuse (OnUnDock), the new site places it (AddDockClient) and
// raises OnDockDrop. The client hears OnStartDock before the drag and
// OnEndDock after it, with the site it docked onto or none. ManualDock and
// ManualFloat dock and undock from the program with the same site events.
//
// The dragged data names the client by a number of this process; data from
// another program, or naming a window that has gone, docks nothing.

#include "platform/core/runtime/TObject.h"
#include "platform/ui/paint/Geometry.h"

#include <QtCore/QString>

#include <functional>
#include <memory>
#include <optional>

class QByteArray;
class QMimeData;
class QWidget;
class TDockSite;
class TForm;

enum TDragKind { dkDrag, dkDock };
enum TDragMode { dmManual, dmAutomatic };
enum TDragState { dsDragEnter, dsDragLeave, dsDragMove };

// The window being docked, as the events of one dock drag see it.
class TDragDockObject : public TObject {
 public:
  explicit TDragDockObject(TForm* control) : control_(control) {}
  TForm* Control() const { return control_; }
  // The site the client docked onto, nullptr while none.
  TObject* DragTarget() const { return target_; }
  void SetDragTarget(TObject* target) { target_ = target; }
  // The pointer in screen coordinates.
  TPoint DragPos() const { return pos_; }
  void SetDragPos(TPoint pos) { pos_ = pos; }

 private:
  TForm* control_;
  TObject* target_ = nullptr;
  TPoint pos_{0, 0};
};

using TStartDockEvent = std::function<void(TObject* Sender, TDragDockObject*& DragObject)>;
// X and Y: the drop point in the target's coordinates, or on the screen without a target.
using TEndDragEvent = std::function<void(TObject* Sender, TObject* Target, int X, int Y)>;
using TGetSiteInfoEvent =
    std::function<void(TObject* Sender, TForm* DockClient, TRect& InfluenceRect, TPoint MousePos, bool& CanDock)>;
using TDockOverEvent =
    std::function<void(TObject* Sender, TDragDockObject* Source, int X, int Y, TDragState State, bool& Accept)>;
using TDockDropEvent = std::function<void(TObject* Sender, TDragDockObject* Source, int X, int Y)>;
// NewTarget is the site the client goes to, nullptr when it floats.
using TUnDockEvent = std::function<void(TObject* Sender, TForm* Client, TObject* NewTarget, bool& Allow)>;

// A control that windows can be docked onto. Destroying it floats its clients
// (hidden), so that the windows outlive it.
class TDockSite {
 public:
  TDockSite(QWidget& widget, TObject& self);
  virtual ~TDockSite();
  TDockSite(const TDockSite&) = delete;
  TDockSite& operator=(const TDockSite&) = delete;

  // Off at start: the control takes no dock drops.
  bool DockSite() const;
  void SetDockSite(bool value);
  int DockClientCount() const;
  TForm* DockClients(int index) const;
  QWidget& DockSiteWidget() const { return widget_; }
  TObject& DockSiteObject() const { return self_; }

  TGetSiteInfoEvent OnGetSiteInfo;
  TDockOverEvent OnDockOver;
  TDockDropEvent OnDockDrop;
  TUnDockEvent OnUnDock;

 protected:
  // May the client dock here; InfluenceRect is the site on the screen. Raises OnGetSiteInfo.
  virtual void GetSiteInfo(TForm* client, TRect& influenceRect, TPoint mousePos, bool& canDock);
  // The drag over the site, at a point of the site. Raises OnDockOver.
  virtual void DockOver(TDragDockObject* source, int X, int Y, TDragState state, bool& accept);
  // Places a client that docks here; the default makes it fill the site. A
  // throw leaves the client where it was and passes the error on.
  virtual void AddDockClient(TForm* client);
  // May the client leave for newTarget (nullptr: floating). Raises OnUnDock.
  virtual bool DoUnDock(TDockSite* newTarget, TForm* client);
  // The client has left the site. (A client destroyed while docked only
  // leaves DockClients.)
  virtual void RemoveDockClient(TForm* client);

 private:
  friend class DockEngine;
  QWidget& widget_;
  TObject& self_;
  struct Data;
  std::unique_ptr<Data> d;
};

namespace platform {

// The site the client is docked onto, nullptr while it floats.
TDockSite* HostDockSite(const TForm* client);
// Docks the client onto the site as a drop at its centre does; false when the
// site takes no docks, or the client's site refused to let it go.
bool ManualDock(TForm* client, TDockSite* site);
// Undocks the client into a window of its own at screenRect; false when its
// site refused to let it go.
bool ManualFloat(TForm* client, const TRect& screenRect);
// Takes the client off its site without asking, hidden and floating, for a
// site part that is going away with the window still on it.
void ReleaseDockClient(TForm* client);
// Starts dragging a dock client; returns when the drag has ended.
void BeginDockDrag(TForm* client);
// The client's size while it floated last (its size before it first docked).
TSize UndockedSize(const TForm* client);

// The format of a dragged dock client.
QString DockClientMimeType();
// The client number and process in dragged data: "<process>:<client>";
// none for anything else.
struct DockClientTag {
  qint64 process = 0;
  quint64 client = 0;
};
std::optional<DockClientTag> ParseDockClientData(const QByteArray& data);
// The client offered by dragged data, nullptr when none of this process.
TForm* DockClientOf(const QMimeData* data);

// Runs one dock drag of data from source until it ends; the default runs the
// toolkit's drag. Tests replace it to deliver the drag events themselves.
using TDockDragRunner = std::function<void(QWidget* source, QMimeData* data)>;
void SetDockDragRunner(TDockDragRunner runner);
TDockDragRunner DockDragRunner();

}  // namespace platform
