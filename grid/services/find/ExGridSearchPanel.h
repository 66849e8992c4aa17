#pragma once

// The search bar along the bottom of a grid: an edit box, find-next,
// find-previous, highlight and close buttons and a match-case check box on a
// panel painted as a gradient under a line in the grid's line colour. The
// panel only raises its events; the grid binds them to its search actions and
// copies its SearchFooter settings in.

#include "platform/ui/controls/Edit.h"
#include "platform/ui/panels/Panel.h"

class TExCheckBox;
class TExGridButton;
class TExStringGrid;

// A single-line edit in which Enter raises OnReturn and Ctrl+Enter
// OnCtrlReturn; neither key reaches the text, and OnKeyPress still sees the
// character (13, or 10 with Ctrl) as the system delivers it. Alt with a
// character types nothing and goes on to the parent.
class TRetEdit : public TEdit {
public:
    explicit TRetEdit(QWidget* AOwner = nullptr);

    TNotifyEvent OnReturn;
    TNotifyEvent OnCtrlReturn;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

class TSearchPanel : public TPanel {
public:
    explicit TSearchPanel(TExStringGrid* AOwner);
    ~TSearchPanel() override;

    // Places the children (mirrored right to left) and tells the grid through
    // OnCreatedSearchFooter; run when the panel's window comes to be.
    void CreateWnd();

    TColor ColorTo() const;
    void SetColorTo(TColor Value);

    // The texts go to their controls as well; a hint shows only when not empty.
    QString FindNextCaption() const;
    void SetFindNextCaption(const QString& Value);
    QString FindPrevCaption() const;
    void SetFindPrevCaption(const QString& Value);
    QString MatchCaseCaption() const;
    void SetMatchCaseCaption(const QString& Value);
    QString HighLightCaption() const;
    void SetHighLightCaption(const QString& Value);
    QString HintClose() const;
    void SetHintClose(const QString& Value);
    QString HintFindNext() const;
    void SetHintFindNext(const QString& Value);
    QString HintFindPrev() const;
    void SetHintFindPrev(const QString& Value);
    QString HintHighlight() const;
    void SetHintHighlight(const QString& Value);

    TRetEdit* EditControl() const;
    TExCheckBox* MatchCase() const;
    TExGridButton* HiliteButton() const;
    TExGridButton* ForwardButton() const;
    TExGridButton* BackwardButton() const;
    TExGridButton* ExitButton() const;

    TNotifyEvent OnForwardClick;
    TNotifyEvent OnBackwardClick;
    TNotifyEvent OnEditChange;
    TNotifyEvent OnExitClick;
    TNotifyEvent OnHighlightClick;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void EditChange();
    void ForwardClick();
    void BackwardClick();
    void ExitClick();
    void HighlightClick();
    void placeChildren();
    struct Data;
    std::unique_ptr<Data> d;
};
