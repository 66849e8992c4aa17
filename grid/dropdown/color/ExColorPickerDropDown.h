#pragma once

// TExColorPickerDropDown: a drop-down whose value is a colour, shown in the
// edit as a filled box and a text that cannot be typed. The pop-up offers the
// colour as a list of named colour items (csList, the item selector), a
// palette of 60 boxes (csDiscrete), a honeycomb cube (csColorCube) or a
// spectrum picture (csSpectrum); each pop-up control is made on first use.
// In the list, typed characters search the captions until 500 ms after the
// first one.

#include "grid/dropdown/base/ExCustomDropDown.h"
#include "grid/dropdown/items/ItemSelector.h"

#include <memory>
#include <vector>

class TCustomColorSelector;
class TExColorCubePanel;
class TExColorSpectrumPanel;
class TExColorPickerDropDown;

enum TColorSelectionStyle { csList, csDiscrete, csColorCube, csSpectrum };
enum TColorValueText { cvtNone, cvtHex, cvtWebName, cvtRGB, cvtHTML };

using TDrawSelectedColorEvent = std::function<void(TObject* Sender, TCanvas* Canvas, const TRect& R)>;

class TColorItem {
public:
    QString Caption() const { return caption_; }
    void SetCaption(const QString& Value);
    TColor Color() const { return color_; }
    void SetColor(TColor Value);
    QString Hint() const { return hint_; }
    void SetHint(const QString& Value) { hint_ = Value; }
    void Assign(const TColorItem& Source);

    std::function<void()> NotifyChange;

private:
    QString caption_;
    TColor color_ = clNone;
    QString hint_;
};

class TColorItems {
public:
    int Count() const { return int(items_.size()); }
    TColorItem* Add();
    void Clear() { items_.clear(); }
    void Delete(int Index) { items_.erase(items_.begin() + Index); }
    TColorItem* GetItem(int Index) const { return items_.at(size_t(Index)).get(); }
    void Assign(const TColorItems& Source);

    TNotifyEvent OnChange;

private:
    std::vector<std::unique_ptr<TColorItem>> items_;
};

// The CSS named colour whose value equals the RGB colour ("clWebSnow" for
// 0xFAFAFF), else "#RRGGBB".
QString WebColorName(TColor RGBColor);

class TExColorPickerDropDown : public TExCustomDropDown {
public:
    explicit TExColorPickerDropDown(QWidget* AOwner = nullptr);
    ~TExColorPickerDropDown() override;

    void AddDefaultColors();
    TColorItems* Colors() const;
    void SetColors(const TColorItems& Value);
    int ItemIndex() const;
    void SetItemIndex(int Value);
    TColor SelectedColor() const;
    void SetSelectedColor(TColor Value);
    virtual QString SelectedColorText() const;

    void SelectFirst();
    void SelectLast();
    void SelectNext();
    void SelectPrevious();

    TColorSelectionStyle ColorSelectionStyle() const;
    void SetColorSelectionStyle(TColorSelectionStyle Value);
    TColorValueText ColorValueText() const;
    void SetColorValueText(TColorValueText Value);
    int Columns() const;
    void SetColumns(int Value);
    TItemLayout Layout() const;
    void SetLayout(TItemLayout Value);
    int ColorBoxWidth() const;
    void SetColorBoxWidth(int Value);
    int ColorBoxHeight() const;
    void SetColorBoxHeight(int Value);
    bool ShowText() const;
    void SetShowText(bool Value);
    TItemAppearance* ItemAppearance() const;
    void SetItemAppearance(const TItemAppearance* Value);

    // The pop-up controls; nullptr until first used.
    TExCustomItemSelector* ItemSelector() const;
    TCustomColorSelector* ColorSelector() const;
    TExColorCubePanel* ColorCubePanel() const;
    TExColorSpectrumPanel* SpectrumPanel() const;

    void SetComponentStyle(TExStyle AStyle) override;
    void SetSelectionColorStyle(TSelectionColorStyle Value) override;

    TNotifyEvent OnSelect;
    TDrawSelectedColorEvent OnDrawSelectedColor;
    TDrawItemEvent OnDrawColor;

    void CreatePopupForm() override;
    void FireBeforeDropDown() override;
    void PlacePopupControl() override;
    void SizePopupForm() override;
    void ClosePopup(bool CancelChanges) override;
    void PopupFormDestroyed() override;
    void WheelDownStep() override;
    void WheelUpStep() override;

protected:
    void WMKeyDown(Word& Key, TShiftState Shift) override;
    void keyPressEvent(QKeyEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void ensureControl(TColorSelectionStyle Style);
    void prepareControl(TColorSelectionStyle Style);
    void loadListSelector();
    void sizePanelForm();
    void listKey(Word Key, bool Taken);
    void paintSelectedColor();
    struct Data;
    std::unique_ptr<Data> d;
};
