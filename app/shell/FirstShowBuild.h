#pragma once

#include <QObject>

#include <functional>

class QEvent;
class QWidget;

// The part of a window that is needed only once the window is shown: its
// grids' columns and rows, the controls of its pages, its drop-down lists.
// Every window is still created at the program's start, in the program's
// order, with its registration and its language texts; what it hands to a
// TFirstShowBuild is built later, once:
//   - when the window is first about to be shown (before its FormShow runs
//     and before its controls are shown, so they show with it), or
//   - at the first Ensure(), which every accessor of a late-built part calls,
//     so that code reading or filling such a part of a hidden window (a
//     test, another window, a language switch) finds it built as before.
// The build runs at most once; Ensure() during the build returns at once.
// A window whose Set_Lang also labels late-built controls labels only what
// Built() says exists, and its build labels the rest.
class TFirstShowBuild : public QObject {
public:
    TFirstShowBuild(QWidget* window, std::function<void()> build);
    ~TFirstShowBuild() override;

    TFirstShowBuild(const TFirstShowBuild&) = delete;
    TFirstShowBuild& operator=(const TFirstShowBuild&) = delete;

    // Builds now unless the build has run or is running.
    void Ensure() const;
    // True once the build has started.
    bool Built() const { return started_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window_;
    std::function<void()> build_;
    mutable bool started_ = false;
};

// A control of a window that its TFirstShowBuild makes: it reads like the
// plain pointer it holds, and every read runs the build first, so code that
// reaches the control of a window not shown yet finds it built.
template <class Control>
class TBuiltLate {
public:
    explicit TBuiltLate(const TFirstShowBuild& build)
        : build_(&build)
    {
    }
    TBuiltLate(const TBuiltLate&) = default;
    // The build sets the control.
    TBuiltLate& operator=(Control* control)
    {
        control_ = control;
        return *this;
    }
    TBuiltLate& operator=(const TBuiltLate&) = delete;

    Control* get() const
    {
        build_->Ensure();
        return control_;
    }
    operator Control*() const { return get(); }
    Control* operator->() const { return get(); }
    Control& operator*() const { return *get(); }

private:
    const TFirstShowBuild* build_;
    Control* control_ = nullptr;
};
