#include "platform/office/workbook/xls/CompoundFile.h"

#include "platform/office/FileError.h"

#include <QtCore/QFile>

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-stdio.h>
#include <gsf/gsf-input.h>
#include <gsf/gsf-utils.h>

#include <memory>
#include <mutex>

namespace platform::office {

namespace {

struct GObjectRelease {
    void operator()(gpointer Object) const { g_object_unref(Object); }
};
template <typename T>
using GsfRef = std::unique_ptr<T, GObjectRelease>;

// Takes the message of a GError and frees it.
QString gsfErrorText(GError* Error, const char* Fallback)
{
    if (!Error)
        return QString::fromUtf8(Fallback);
    const QString text = QString::fromUtf8(Error->message);
    g_error_free(Error);
    return text;
}

GsfRef<GsfInput> gsfChildNamed(GsfInfile* Root, const QStringList& Names)
{
    const int count = gsf_infile_num_children(Root);
    for (const QString& wanted : Names)
        for (int i = 0; i < count; ++i) {
            const char* name = gsf_infile_name_by_index(Root, i);
            if (name && QString::fromUtf8(name).compare(wanted, Qt::CaseInsensitive) == 0)
                return GsfRef<GsfInput>(gsf_infile_child_by_index(Root, i));
        }
    return nullptr;
}

} // namespace

QByteArray ReadCompoundStream(const QString& Path, const QStringList& Names)
{
    static std::once_flag initialised;
    std::call_once(initialised, [] { gsf_init(); });

    RefuseIrregularFile(Path);
    GError* error = nullptr;
    const GsfRef<GsfInput> file(gsf_input_stdio_new(QFile::encodeName(Path).constData(), &error));
    if (!file)
        ThrowFileError(Path, gsfErrorText(error, "cannot be opened"));
    const GsfRef<GsfInfile> root(gsf_infile_msole_new(file.get(), &error));
    if (!root)
        ThrowFileError(Path, QStringLiteral("not a readable compound file (%1)").arg(gsfErrorText(error, "damaged")));
    const GsfRef<GsfInput> stream = gsfChildNamed(root.get(), Names);
    if (!stream)
        ThrowFileError(Path, QStringLiteral("no %1 stream in the file").arg(Names.join(QStringLiteral(" or "))));
    const gsf_off_t size = gsf_input_size(stream.get());
    if (size < 0 || size > MaxCompoundStreamSize)
        ThrowFileError(Path, QStringLiteral("the %1 stream is too large").arg(Names.first()));
    QByteArray data(qsizetype(size), '\0');
    if (size > 0 && !gsf_input_read(stream.get(), size_t(size), reinterpret_cast<guint8*>(data.data())))
        ThrowFileError(Path, QStringLiteral("the %1 stream is damaged").arg(Names.first()));
    return data;
}

} // namespace platform::office
