// The image picker through real keys, clicks and wheel turns: items from an
// image list and from a folder, the selection by image index, the keys with
// the pop-up open and before the first opening, and what the edit paints.

#include "grid/dropdown/items/ImagePickerDropDown.h"

#include "platform/picture/Picture.h"
#include "platform/ui/window/ModalSeams.h"
#include "platform/ui/window/Timer.h"
#include "tests/grid/dropdown/items/PickerFixture.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QScrollBar>

using namespace pickertest;

namespace {

// Unlike the detail tests this fixture starts without items, as they may come from captions, an
// image list or a folder, and each test picks its source.
class ImagePicker : public PickerFixture<TExImagePickerDropDown> {
protected:
    void addCaptions(std::initializer_list<const char*> captions)
    {
        for (const char* c : captions)
            picker->Items()->Add()->SetCaption(QString::fromUtf8(c));
    }
    void addNumbered(int count)
    {
        for (int i = 0; i < count; ++i)
            picker->Items()->Add()->SetCaption(QStringLiteral("Item %1").arg(i));
    }
};

// Each call appends one item per list image and leaves the captions empty. A second call adds to
// the first, so with five images item 7 shows image 7 - 5 = 2.
TEST_F(ImagePicker, ItemsFromTheImageListShowItsImagesInOrder)
{
    auto images = imageList(5);
    picker->SetImages(images.get());
    picker->AddImagesFromImageList();
    ASSERT_EQ(picker->Items()->Count(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(picker->Items()->GetItem(i)->ImageIndex(), i);
        EXPECT_EQ(picker->Items()->GetItem(i)->Caption(), QString());
    }
    picker->AddImagesFromImageList();
    ASSERT_EQ(picker->Items()->Count(), 10);
    EXPECT_EQ(picker->Items()->GetItem(7)->ImageIndex(), 2);

    // Without an image list the call adds nothing.
    TExImagePickerDropDown withoutList(&window);
    withoutList.AddImagesFromImageList();
    EXPECT_EQ(withoutList.Items()->Count(), 0);
}

// The lookup goes through the items and not the image list: 7 is shown by no item, so the
// selection of the previous row is cleared to -1. Writing -1 does the same here only because every
// item has an image.
TEST_F(ImagePicker, ImageIndexSelectsTheFirstItemShowingIt)
{
    auto images = imageList(5);
    picker->SetImages(images.get());
    picker->AddImagesFromImageList();
    const struct {
        int imageIndex;
        int itemIndex;
        int readBack;
    } cases[] = {{3, 3, 3}, {7, -1, -1}, {0, 0, 0}, {-1, -1, -1}};
    for (const auto& c : cases) {
        picker->SetImageIndex(c.imageIndex);
        EXPECT_EQ(picker->ItemIndex(), c.itemIndex) << c.imageIndex;
        EXPECT_EQ(picker->ImageIndex(), c.readBack) << c.imageIndex;
    }
    // Items without list images: -1 selects the first, and every item reads -1.
    picker->Items()->Clear();
    addCaptions({"a.bmp", "b.bmp"});
    picker->SetImageIndex(-1);
    EXPECT_EQ(picker->ItemIndex(), 0);
    EXPECT_EQ(picker->ImageIndex(), -1);
    // Reading back does not tell such items apart: item 1 gives -1 as well, while writing -1 would
    // select item 0.
    picker->SetItemIndex(1);
    EXPECT_EQ(picker->ImageIndex(), -1);
}

// The rows run as a chain from no selection. Repeating a value and writing 3, one past the last of
// three items, raise nothing; clearing with -1 counts as a new value and raises both events,
// change first.
TEST_F(ImagePicker, ItemIndexWritesRaiseChangeThenSelectOnlyForANewValue)
{
    addCaptions({"A", "B", "C"});
    std::vector<char> order;
    picker->OnChange = [&](TObject*) { order.push_back('c'); };
    picker->OnSelect = [&](TObject*) { order.push_back('s'); };
    const struct {
        int value;
        int itemIndex;
        std::vector<char> events;
    } cases[] = {
        {1, 1, {'c', 's'}}, {1, 1, {}}, {3, 1, {}}, {-1, -1, {'c', 's'}}, {-1, -1, {}}, {2, 2, {'c', 's'}},
    };
    for (const auto& c : cases) {
        order.clear();
        picker->SetItemIndex(c.value);
        EXPECT_EQ(picker->ItemIndex(), c.itemIndex) << c.value;
        EXPECT_EQ(order, c.events) << c.value;
    }
}

// Ten items in four columns stand in rows 0-3, 4-7 and 8-9. Down adds 4, so 1 goes to 5, but 9
// stays because 13 does not exist; Up from 1 stays likewise. Left and Right move by one, Home and
// End go to the first and last of all items, not of the row.
TEST_F(ImagePicker, DownMovesOneRowOfCells)
{
    addNumbered(10);
    picker->SetColumns(4);
    const struct {
        int start;
        int key;
        int index;
    } cases[] = {{1, Qt::Key_Down, 5}, {9, Qt::Key_Down, 9}, {5, Qt::Key_Up, 1}, {1, Qt::Key_Up, 1},
                 {6, Qt::Key_Right, 7}, {6, Qt::Key_Left, 5}, {6, Qt::Key_End, 9}, {6, Qt::Key_Home, 0}};
    for (const auto& c : cases) {
        picker->SetItemIndex(c.start);
        open();
        key(c.key);
        EXPECT_EQ(picker->ItemSelector()->ItemIndex(), c.index) << c.start << " " << c.key;
        EXPECT_EQ(picker->ItemIndex(), c.index) << c.start << " " << c.key;
        EXPECT_TRUE(picker->DroppedDown());
        // Enter keeps the item the key has reached and closes the pop-up, so the next case opens
        // it anew.
        key(Qt::Key_Return);
        EXPECT_FALSE(picker->DroppedDown());
        EXPECT_EQ(picker->ItemIndex(), c.index);
    }
}

TEST_F(ImagePicker, EscapeRestoresTheItemOfTheOpening)
{
    addNumbered(10);
    picker->SetColumns(4);
    for (int opening : {2, -1}) {
        picker->SetItemIndex(opening);
        open();
        // Zeroed after the opening, so that only the two keys are counted and not the index
        // written before.
        changes = selects = 0;
        key(Qt::Key_Down);
        key(Qt::Key_Right);
        // From 2, Down gives 6 and Right 7. From no selection Down goes to item 0 and not a row
        // further, so Right ends at 1.
        EXPECT_EQ(picker->ItemIndex(), opening < 0 ? 1 : 7);
        EXPECT_EQ(changes, 2);
        EXPECT_EQ(selects, 2);
        key(Qt::Key_Escape);
        EXPECT_FALSE(picker->DroppedDown());
        // Escape also restores the state of nothing selected, -1.
        EXPECT_EQ(picker->ItemIndex(), opening);
    }
}

TEST_F(ImagePicker, EnterTakesTheHotCellAndACellClickTakesItToo)
{
    addNumbered(10);
    picker->SetColumns(4);
    picker->SetItemIndex(0);
    open();
    // The mouse makes cell 6 hot while item 0 stays selected, so the Enter below has to choose
    // between the two, and the hot cell wins.
    hover(6);
    ASSERT_EQ(picker->ItemSelector()->ItemHot(), 6);
    selects = 0;
    key(Qt::Key_Return);
    EXPECT_FALSE(picker->DroppedDown());
    EXPECT_EQ(picker->ItemIndex(), 6);
    EXPECT_EQ(selects, 1);

    open();
    clickItem(3);
    EXPECT_FALSE(picker->DroppedDown());
    EXPECT_EQ(picker->ItemIndex(), 3);
}

// The letters add up while the search time runs: "b" finds Banana, "br" moves on to Bread and
// "bre" stays there.
TEST_F(ImagePicker, TypedLettersWithinTheSearchTimeFindACaption)
{
    addCaptions({"Apple", "Apricot", "Banana", "Bread"});
    open();
    key(Qt::Key_B);
    EXPECT_EQ(picker->ItemIndex(), 2);
    // Keys that type nothing add nothing to the search.
    key(Qt::Key_Shift);
    key(Qt::Key_F5);
    key(Qt::Key_R);
    EXPECT_EQ(picker->ItemIndex(), 3);
    EXPECT_TRUE(picker->DroppedDown());
    key(Qt::Key_E);
    EXPECT_EQ(picker->ItemIndex(), 3);
    // The tick ends the search, so the next letters begin a new one and "apr" finds Apricot. Added
    // to the old letters they would make "breapr", which fits nothing.
    picker->KeyTimerTick();
    EXPECT_FALSE(picker->KeyTimer()->Enabled());
    key(Qt::Key_A);
    key(Qt::Key_P);
    key(Qt::Key_R);
    EXPECT_EQ(picker->ItemIndex(), 1);
}

// The selector exists from the start but gets its items late. Until then the wheel and typed
// letters, which search the selector, find nothing and the index stays -1, whereas arrows, Home
// and End work on the picker's own items.
TEST_F(ImagePicker, BeforeTheFirstOpeningTheSelectorIsEmpty)
{
    addNumbered(20);
    ASSERT_NE(picker->ItemSelector(), nullptr);
    wheel(*picker, true);
    key(Qt::Key_I);
    EXPECT_EQ(picker->ItemIndex(), -1);
    const struct {
        int key;
        int index;
    } steps[] = {{Qt::Key_Down, 0}, {Qt::Key_Down, 1}, {Qt::Key_End, 19}, {Qt::Key_Up, 18}, {Qt::Key_Home, 0}};
    for (const auto& s : steps) {
        key(s.key);
        EXPECT_EQ(picker->ItemIndex(), s.index) << s.key;
    }
    EXPECT_EQ(picker->ItemSelector()->Items()->Count(), 0);
    // Page Down needs the size of a page, which only a filled selector can tell, so this key fills
    // it without opening the pop-up. From item 0 the selection moves on by one page.
    key(Qt::Key_PageDown);
    EXPECT_EQ(picker->ItemSelector()->Items()->Count(), 20);
    const int page = picker->ItemSelector()->GetVisibleItemCount();
    ASSERT_GT(page, 0);
    EXPECT_EQ(picker->ItemIndex(), page);
    EXPECT_FALSE(picker->DroppedDown());
    // Filled now, the wheel moves the selection of the closed control.
    wheel(*picker, true);
    EXPECT_EQ(picker->ItemIndex(), page + 1);
}

// Here the wheel moves only the hot cell, unlike the detail drop-down, where it moves the
// selection. Two notches end at cell 1, while counting from the selected item 2 they would end at
// 4.
TEST_F(ImagePicker, TheWheelMovesTheHotCellOfTheOpenPopup)
{
    addNumbered(6);
    picker->SetItemIndex(2);
    open();
    wheel(*picker->DropDownForm(), true);
    wheel(*picker->DropDownForm(), true);
    EXPECT_EQ(picker->ItemSelector()->ItemHot(), 1);
    EXPECT_EQ(picker->ItemIndex(), 2);
}

// The picture stands centred on the edit rectangle in whole-control pixels.
TEST_F(ImagePicker, TheSelectedPictureIsCentredOnTheEditRectangle)
{
    auto images = imageList(1, clRed);
    picker->SetImages(images.get());
    TPicture picture;
    picture.SetGraphic(SolidBitmap(16, clBlue).get());
    addCaptions({"list", "own"});
    picker->Items()->GetItem(0)->SetImageIndex(0);
    picker->Items()->GetItem(1)->SetImageIndex(0);
    // Item 1 has both a red list image and a blue picture of its own, so the colour shown tells
    // which one is used.
    picker->Items()->GetItem(1)->SetImage(&picture);
    // The rectangle is 175 by 17, so a 16 pixel picture starts at 1 + 159 / 2 = 80 across and 1 +
    // 1 / 2 = 1 down, in whole numbers. It therefore covers 80 to 95 and 1 to 16, and the probes
    // at 79 and 96 lie just outside.
    ASSERT_EQ(picker->EditRect(), (TRect{1, 1, 176, 18}));
    const struct {
        int itemIndex;
        TColor colour;
    } cases[] = {{0, clRed}, {1, clBlue}};
    for (const auto& c : cases) {
        picker->SetItemIndex(c.itemIndex);
        const QImage shown = Rendered(*picker);
        EXPECT_EQ(PixelAt(shown, 80, 1), c.colour) << c.itemIndex;
        EXPECT_EQ(PixelAt(shown, 95, 16), c.colour) << c.itemIndex;
        EXPECT_NE(PixelAt(shown, 79, 8), c.colour) << c.itemIndex;
        EXPECT_NE(PixelAt(shown, 96, 8), c.colour) << c.itemIndex;
    }
    // In the pop-up too the picture wins over the list image.
    open();
    const QImage cells = Rendered(panel());
    const TRect own = panel().GetItemRect(1);
    int blue = 0, red = 0;
    for (int y = own.Top; y < own.Bottom; ++y)
        for (int x = own.Left; x < own.Right; ++x) {
            blue += PixelAt(cells, x, y) == clBlue;
            red += PixelAt(cells, x, y) == clRed;
        }
    // 256 is 16 * 16: the picture is painted whole and unscaled, and no red of the list image
    // shows beside it.
    EXPECT_EQ(blue, 256);
    EXPECT_EQ(red, 0);
}

// Ten cells in four columns make three rows. The pop-up has to grow by its border, header and
// footer; taking their room from the cells instead would bring up scroll bars.
TEST_F(ImagePicker, ThePopupTakesTheSizeOfAllCells)
{
    auto images = imageList(10);
    picker->SetImages(images.get());
    picker->AddImagesFromImageList();
    for (int i = 0; i < 10; ++i)
        picker->Items()->GetItem(i)->SetCaption(QStringLiteral("Item %1").arg(i));
    picker->SetColumns(4);
    picker->DropDownHeader()->SetVisible(true);
    picker->DropDownFooter()->SetVisible(true);
    open();
    // Pending layout and resize events are handled first, so that sizes and scroll bars are final
    // when measured.
    QCoreApplication::processEvents();
    TExCustomItemSelector& selector = *picker->ItemSelector();
    EXPECT_FALSE(selector.verticalScrollBar()->isVisible());
    EXPECT_FALSE(selector.horizontalScrollBar()->isVisible());
    const TRect last = panel().GetItemRect(9);
    // The cell is mapped from the panel to the viewport to see whether it is really in view. Its
    // right and bottom edges are exclusive while the corners of a QRect are inclusive, hence the -
    // 1.
    const QRect lastInView(panel().mapTo(selector.viewport(), QPoint(last.Left, last.Top)),
                           panel().mapTo(selector.viewport(), QPoint(last.Right - 1, last.Bottom - 1)));
    EXPECT_TRUE(selector.viewport()->rect().contains(lastInView)) << "the last cell is seen whole";
    const TSize cells = selector.GetPanelSize();
    const int border = 2 * picker->DropDownBorderWidth();
    EXPECT_EQ(picker->DropDownForm()->width(), cells.cx + border) << "the frame around the cells";
    EXPECT_EQ(picker->DropDownForm()->height(),
              cells.cy + border + picker->DropDownHeader()->Height() + picker->DropDownFooter()->Height());
    platform::SaveScreenshot(*picker->DropDownForm(), QStringLiteral("image_picker_ten_in_four_columns"));
}

TEST_F(ImagePicker, ItemsFromAFolderOfFiles)
{
    // The folder holds a good bitmap, a text file, a directory named like a bitmap and a broken
    // bitmap with its extension in capitals, and is removed with this object.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    SolidBitmap(8, clGreen)->SaveToFile(dir.filePath("a.bmp"));
    QFile notes(dir.filePath("notes.txt"));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("not a picture");
    notes.close();
    ASSERT_TRUE(QDir(dir.path()).mkdir("x.bmp"));
    // The content starts with the bitmap signature but has neither size nor pixels after it, so
    // the name and first bytes fit and loading still fails.
    QFile broken(dir.filePath("b.BMP"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("BM\x10\x00");
    broken.close();

    addCaptions({"kept"});
    // Four entries are in the folder but only three items are added, after the one already there.
    // What cannot be loaded still leaves an item, with an empty caption and a picture of width 0.
    picker->AddImagesFromFolder(dir.path() + "/*.*", true);
    const struct {
        const char* caption;
        int width;
    } expected[] = {{"kept", 0}, {"a.bmp", 8}, {"", 0}, {"", 0}};
    ASSERT_EQ(picker->Items()->Count(), 4);
    for (int i = 0; i < 4; ++i) {
        const TImageItem* item = picker->Items()->GetItem(i);
        EXPECT_EQ(item->Caption(), QString::fromUtf8(expected[i].caption)) << i;
        EXPECT_EQ(item->Image()->Width(), expected[i].width) << i;
        EXPECT_EQ(item->ImageIndex(), -1) << i;
    }
    // With false as the last argument even the readable a.bmp gets no caption, though its picture
    // is loaded as before.
    picker->AddImagesFromFolder(dir.path() + "/*.bmp", false);
    ASSERT_EQ(picker->Items()->Count(), 6);
    EXPECT_EQ(picker->Items()->GetItem(4)->Caption(), QString());
    EXPECT_EQ(picker->Items()->GetItem(4)->Image()->Width(), 8);
}

// Deleting items does not adjust the selection: the index stays 2 with one item left. Reading the
// image index and painting must therefore cope with an index past the end, giving -1 and an empty
// edit.
TEST_F(ImagePicker, ASelectionPastTheRemovedItemsShowsNothing)
{
    auto images = imageList(3, clRed);
    picker->SetImages(images.get());
    picker->AddImagesFromImageList();
    picker->SetItemIndex(2);
    const QImage before = Rendered(*picker);
    ASSERT_EQ(PixelAt(before, 88, 8), clRed);
    // Deleting from the back keeps the second index valid; after removing 1 first there would be
    // no item 2.
    picker->Items()->Delete(2);
    picker->Items()->Delete(1);
    EXPECT_EQ(picker->ItemIndex(), 2);
    EXPECT_EQ(picker->ImageIndex(), -1);
    const QImage after = Rendered(*picker);
    EXPECT_NE(PixelAt(after, 88, 8), clRed);
}

TEST_F(ImagePicker, LooksOfTheItemsFollowTheStyles)
{
    picker->SetComponentStyle(tsOffice2010Blue);
    EXPECT_EQ(picker->ItemAppearance()->ColorHot(), TColor(0xD9F9FD));
    EXPECT_EQ(picker->ItemAppearance()->BorderColor(), TColor(0x308AC2));
    picker->SetSelectionColorStyle(scWindows7);
    EXPECT_EQ(picker->ItemSelector()->ItemAppearance()->ColorHot(), TColor(0xFCEBDC));
    // The opening copies the picker's look over the selector's, whose own
    // selection style then lays its colours over the copied ones.
    picker->ItemAppearance()->SetColorSelectedText(clRed);
    open();
    const TItemAppearance* look = picker->ItemSelector()->ItemAppearance();
    // The opening leaves the selector with scOffice2007 and not the scWindows7 set earlier, so its
    // hot colour differs from the one checked before.
    EXPECT_EQ(look->ColorStyle(), scOffice2007);
    EXPECT_EQ(look->ColorHot(), TColor(0xD7FFFD));
    EXPECT_EQ(look->ColorSelectedText(), clRed);
}

// Two handlers share the work here: OnDrawSelectedImage paints the value in the edit and
// OnDrawItem the cells, whereas the detail drop-down uses the first for its rows.
TEST_F(ImagePicker, OwnerDrawingReplacesPictureAndCells)
{
    auto images = imageList(2, clRed);
    picker->SetImages(images.get());
    picker->AddImagesFromImageList();
    picker->SetItemIndex(1);
    std::vector<TRect> valueRects;
    picker->OnDrawSelectedImage = [&](TObject* Sender, TCanvas*, const TRect& R) {
        EXPECT_EQ(Sender, picker);
        valueRects.push_back(R);
    };
    const QImage value = Rendered(*picker);
    ASSERT_FALSE(valueRects.empty());
    // One rendering may call the handler more than once, so the last rectangle is taken.
    EXPECT_EQ(valueRects.back(), picker->EditRect());
    // The handler paints nothing, so red at the centre of the edit could only come from the
    // picker's own drawing.
    EXPECT_NE(PixelAt(value, 88, 8), clRed);

    std::vector<int> cells;
    picker->OnDrawItem = [&](TObject* Sender, TCanvas*, const TRect& R, int Index) {
        EXPECT_EQ(Sender, picker);
        EXPECT_EQ(R, panel().GetItemRect(Index));
        cells.push_back(Index);
    };
    open();
    // Cells drawn by the opening are dropped, which leaves one call per cell in index order.
    cells.clear();
    const QImage shown = Rendered(panel());
    EXPECT_EQ(cells, (std::vector<int>{0, 1}));
    const TRect first = panel().GetItemRect(0);
    for (int y = first.Top; y < first.Bottom; ++y)
        for (int x = first.Left; x < first.Right; ++x)
            ASSERT_NE(PixelAt(shown, x, y), clRed) << x << "," << y;
}

// Four columns, one cell hot and one selected, for a look by eye.
TEST_F(ImagePicker, ScreenshotOfFourColumns)
{
    auto images = imageList(3, clRed);
    images->Add(SolidBitmap(16, clBlue).get());
    images->Add(SolidBitmap(16, clGreen).get());
    picker->SetImages(images.get());
    picker->AddImagesFromImageList();
    // The second call repeats the five images, giving ten items: three rows of four columns, the
    // last one partly filled.
    picker->AddImagesFromImageList();
    for (int i = 0; i < picker->Items()->Count(); ++i)
        picker->Items()->GetItem(i)->SetCaption(QStringLiteral("Pic %1").arg(i));
    picker->SetColumns(4);
    picker->SetLayout(ilCaptionBottom);
    picker->SetItemIndex(2);
    open();
    hover(5);
    const QImage cells = Rendered(panel());
    // Cell 7 is neither hot nor selected and gives the plain background. The probes two pixels
    // inside the corners show that hot and selected differ from it and from each other.
    const TRect hot = panel().GetItemRect(5), chosen = panel().GetItemRect(2), plain = panel().GetItemRect(7);
    const TColor plainColour = PixelAt(cells, plain.Left + 2, plain.Top + 2);
    EXPECT_NE(PixelAt(cells, hot.Left + 2, hot.Top + 2), plainColour);
    EXPECT_NE(PixelAt(cells, chosen.Left + 2, chosen.Top + 2), plainColour);
    EXPECT_NE(PixelAt(cells, hot.Left + 2, hot.Top + 2), PixelAt(cells, chosen.Left + 2, chosen.Top + 2));
    platform::SaveScreenshot(*picker->DropDownForm(), QStringLiteral("ImagePickerDropDown"));
}

}  // namespace
