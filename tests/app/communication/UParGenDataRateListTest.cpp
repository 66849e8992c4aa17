// The open data-rate list shows every item whole, in every band: the user
// reads the spreading factor while choosing.

#include "tests/app/communication/UParGenTestFixture.h"

#include "app/shell/config/UParGenLoRaTables.h"
#include "tests/support/KeyStrokes.h"

#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QApplication>

namespace {

TEST_F(ParGenForm, EveryDataRateItemOfEveryBandIsReadableWholeInTheOpenList)
{
    Open([&] {
        QApplication::setActiveWindow(form.get());
        for (int band = 0; band < form->CB_LoRa_RF_Band->Items().Count(); ++band) {
            // Choosing a band refills the data-rate list, so the list is measured anew for each
            // one.
            Pick(form->CB_LoRa_RF_Band, band);
            TComboBox* rates = form->CB_LoRa_DataRate;
            SCOPED_TRACE(form->CB_LoRa_RF_Band->Text().toStdString());
            ASSERT_EQ(rates->Items().Count(), LoRa_DataRate_Items(form->CB_LoRa_RF_Band->Text()).size());
            rates->SetFocus();
            // Alt+Down opens the list from the keyboard; the combo box needs the focus for it.
            testsupport::TypeKey(*form, Qt::Key_Down, Qt::AltModifier);
            QAbstractItemView* list = rates->view();
            ASSERT_TRUE(list->isVisible());
            // The viewport leaves out the frame and any scroll bar, so this is the width the text
            // really has.
            const int shownWidth = list->viewport()->width();
            for (int row = 0; row < rates->count(); ++row) {
                const QModelIndex item = list->model()->index(row, 0);
                EXPECT_GE(shownWidth, list->sizeHintForIndex(item).width()) << rates->itemText(row).toStdString();
            }
            EXPECT_GE(rates->DroppedRect().width(), rates->WidestItemWidth());
            // Closed before the next band is picked, so each list is opened and laid out afresh.
            rates->hidePopup();
        }
    });
}

} // namespace
