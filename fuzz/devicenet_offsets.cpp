// The readers of the DeviceNet offsets: the input holds the network file, a
// NUL byte and the offset file. The network editor and then the offset editor
// show them as at every showing; the offset editor stores its byte tables,
// checks the output positions as OK does and saves; a saved offset file must
// show again as the slaves held it.

#include "fuzz/FuzzTableFile.h"

#include "app/tables/fieldbus/devicenet/UDNet.h"
#include "app/tables/fieldbus/devicenet/UDefOffset.h"

#include <cstdlib>

namespace {

struct NetworkReader : TFDNet {
    using TFDNet::FormShow;
};

struct OffsetReader : TFDefOffset {
    using TFDefOffset::FormShow;
};

// What the slaves hold, in order: ID, counts and every offset and description.
QStringList Slaves(const TFDefOffset& form)
{
    QStringList held;
    for (const auto& slave : form.List_Slaves_DN) {
        held << QString::number(slave->ID) << QString::number(slave->ByteIN) << QString::number(slave->ByteOUT);
        held << slave->SL_ByteIN << slave->SL_ByteIN_M << slave->SL_ByteOUT << slave->SL_ByteOUT_M;
    }
    return held;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::EnsureApplication();
    static NetworkReader* network = nullptr;
    static OffsetReader* offsets = nullptr;
    if (!network) {
        fuzz::OpenScratchProject();
        network = platform::CreateForm<NetworkReader>();
        offsets = platform::CreateForm<OffsetReader>();
    }
    const QByteArray input = fuzz::Bytes(data, size);
    const qsizetype split = input.indexOf('\0');
    File_DNETM_Net = fuzz::PutFile(QStringLiteral("PROJECTS/Plant/DNETM_Net.xml"), input.left(split));
    File_DNETM_DefOff = fuzz::PutFile(QStringLiteral("PROJECTS/Plant/DNETM_DefOff.xml"),
                                      input.mid(split + 1), split >= 0);
    network->FormShow(nullptr);
    (void)network->Controllo_dati();
    offsets->FormShow(nullptr);
    offsets->SetModalResult(mrNone);
    offsets->bitbtn1Click(nullptr);
    if (offsets->ModalResult() != mrOk)
        return 0;
    const QStringList saved = Slaves(*offsets);
    offsets->SetModalResult(mrNone);
    offsets->FormShow(nullptr);
    if (Slaves(*offsets) != saved)
        std::abort(); // what was saved must come back as it was
    return 0;
}
