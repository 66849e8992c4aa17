#include "app/shell/FirstShowBuild.h"

#include <QEvent>
#include <QWidget>

#include <utility>

TFirstShowBuild::TFirstShowBuild(QWidget* window, std::function<void()> build)
    : window_(window)
    , build_(std::move(build))
{
    window_->installEventFilter(this);
}

TFirstShowBuild::~TFirstShowBuild() = default;

void TFirstShowBuild::Ensure() const
{
    if (started_)
        return;
    started_ = true;
    window_->removeEventFilter(const_cast<TFirstShowBuild*>(this));
    // The function is kept: a build may read what its window captured.
    build_();
}

// A window is polished at the start of its first showing, before its
// children are polished and shown and before its show event (FormShow); a
// window polished earlier (a picture taken of it) is built then. The polish
// request that every new widget posts would polish the window as soon as the
// event loop starts, shown or not: it is dropped, and the showing polishes
// the window as it does any window not polished yet.
bool TFirstShowBuild::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != window_)
        return false;
    switch (event->type()) {
    case QEvent::PolishRequest:
        return true;
    case QEvent::Polish:
    case QEvent::Show:
        Ensure();
        break;
    default:
        break;
    }
    return false;
}
