/*
 * Reads the parts of zip packages through libzip and writes packages by way of a temporary file.
 * ZipReader keeps one checked archive open and looks parts up in it. WriteZip fills a new archive
 * and EditZip a copy of the source, both at the temporary path of a FileReplacement, which is
 * committed once libzip has closed the archive. A mark in the archive comment carries a hash over
 * the parts' names and bytes, by which IsUnchangedOwnWriting recognizes a package still as this
 * program wrote it.
 */
#include "platform/office/package/ZipPackage.h"

#include "platform/core/files/FileDescriptor.h"
#include "platform/core/files/FileReplacement.h"
#include "platform/office/FileError.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <set>

#include <fcntl.h>

namespace platform::office {

namespace {

// A package holding two parts of one name (part names are the same in any
// letter case) is damaged: which of the two an office program reads is its
// own affair.
QString twoPartsOfOneName(const QString& Name)
{
    const QString named = Name.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(Name);
    return QStringLiteral("the file is damaged: it holds two parts of one name%1").arg(named);
}

// Why libzip failed with the package: its own text (with the system's
// reason), but for a package whose directory does not hold together, which
// is damaged.
QString packageFault(zip_error_t* Error)
{
    // The error code does not say which name is double, so the message goes without one.
    if (zip_error_code_zip(Error) == ZIP_ER_EXISTS)
        return twoPartsOfOneName(QString());
    if (zip_error_code_zip(Error) == ZIP_ER_INCONS)
        return QStringLiteral("the file is damaged: its parts do not hold together");
    return QString::fromUtf8(zip_error_strerror(Error));
}

QString openFault(int Error)
{
    zip_error_t ze;
    // A failed zip_open leaves only a code and no archive to ask; wrapped like this, it can go
    // through packageFault. For system errors libzip takes errno here, so nothing that changes
    // errno may come in between.
    zip_error_init_with_code(&ze, Error);
    const QString reason = packageFault(&ze);
    zip_error_fini(&ze);
    return reason;
}

// Opens the package, refused (EOleError naming Path) when it does not open
// or holds two parts of one name in different letter cases.
zip_t* openPackage(const QString& File, int Flags, const QString& Path)
{
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(File).constData(), Flags | ZIP_CHECKCONS, &error);
    if (!archive)
        ThrowFileError(Path, openFault(error));
    // Names are compared case-folded, so "xl/Workbook.xml" and "xl/workbook.xml" collide. Lookups
    // ignore case and could reach only one of the two. An entry without a name is passed over here
    // and refused in ReadAll.
    std::set<QString> names;
    const zip_int64_t entries = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < entries; ++i)
        if (const char* name = zip_get_name(archive, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
            name && !names.insert(QString::fromUtf8(name).toCaseFolded()).second) {
            // Copied before the discard, which frees the archive's own name string.
            const QString named = QString::fromUtf8(name);
            zip_discard(archive);
            ThrowFileError(Path, twoPartsOfOneName(named));
        }
    return archive;
}

} // namespace

struct ZipReader::Private {
    zip_t* archive = nullptr;
    QString path;
};

ZipReader::ZipReader(const QString& Path) : d(std::make_unique<Private>())
{
    d->path = Path;
    RefuseIrregularFile(Path);
    d->archive = openPackage(Path, ZIP_RDONLY, Path);
}

ZipReader::~ZipReader()
{
    // Discarding closes the archive without writing anything.
    if (d->archive)
        zip_discard(d->archive);
}

bool ZipReader::Has(const QString& Name) const
{
    return zip_name_locate(d->archive, Name.toUtf8().constData(), ZIP_FL_NOCASE) >= 0;
}

std::vector<std::pair<QString, QByteArray>> ZipReader::ReadAll() const
{
    std::vector<std::pair<QString, QByteArray>> parts;
    const zip_int64_t count = zip_get_num_entries(d->archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* name = zip_get_name(d->archive, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        if (!name)
            ThrowFileError(d->path, QStringLiteral("entry %1 has no name").arg(i));
        const QString part = QString::fromUtf8(name);
        // The lookup by name comes back to this entry because openPackage has refused names that
        // differ only in case.
        parts.emplace_back(part, Read(part));
    }
    return parts;
}

QByteArray ZipReader::Comment() const
{
    int length = 0;
    // Raw, so that the mark is compared with the bytes as stored.
    const char* comment = zip_get_archive_comment(d->archive, &length, ZIP_FL_ENC_RAW);
    return comment ? QByteArray(comment, length) : QByteArray();
}

QByteArray ZipReader::Read(const QString& Name) const
{
    const zip_int64_t index = zip_name_locate(d->archive, Name.toUtf8().constData(), ZIP_FL_NOCASE);
    zip_stat_t st;
    zip_stat_init(&st);
    if (index < 0 || zip_stat_index(d->archive, zip_uint64_t(index), 0, &st) != 0)
        ThrowFileError(d->path, QStringLiteral("part %1 is missing").arg(Name));
    // The size the package states is checked before memory is taken for it; a part of exactly the
    // limit still passes.
    if (!(st.valid & ZIP_STAT_SIZE) || st.size > zip_uint64_t(MaxPackagePartSize))
        ThrowFileError(d->path, QStringLiteral("part %1 is too large").arg(Name));
    zip_file_t* file = zip_fopen_index(d->archive, zip_uint64_t(index), 0);
    if (!file)
        ThrowFileError(d->path,
                       QStringLiteral("part %1 cannot be read: %2").arg(Name, QString::fromUtf8(zip_strerror(d->archive))));
    QByteArray data(qsizetype(st.size), '\0');
    zip_int64_t got = 0;
    while (got < zip_int64_t(st.size)) {
        // One call may give fewer bytes than asked for. An end or an error before the stated size
        // leaves got short, which counts as damage below.
        const zip_int64_t n = zip_fread(file, data.data() + got, st.size - zip_uint64_t(got));
        if (n <= 0)
            break;
        got += n;
    }
    // The part is closed whether or not it was read whole: a short read must
    // not leave its file and inflate state behind.
    const bool complete = got == zip_int64_t(st.size);
    const bool closed = zip_fclose(file) == 0;
    if (!complete || !closed)
        ThrowFileError(d->path, QStringLiteral("part %1 is damaged").arg(Name));
    return data;
}

namespace {

// The replacement of Path, begun: a refused target raises EOleError naming it.
std::unique_ptr<FileReplacement> beginReplacing(const QString& Path, const FileStamp* Expected)
{
    auto replacement = std::make_unique<FileReplacement>(Path);
    if (Expected)
        replacement->ExpectUnchanged(*Expected);
    QString reason;
    if (!replacement->Begin(reason))
        ThrowFileError(Path, reason);
    return replacement;
}

[[noreturn]] void failArchive(zip_t* Archive, const QString& Path)
{
    // The error belongs to the archive, so its text is taken before the discard.
    const QString reason = packageFault(zip_get_error(Archive));
    zip_discard(Archive);
    ThrowFileError(Path, reason);
}

// Puts the parts into the open archive (replacing entries of the same name)
// and closes it; the archive is discarded on failure.
void storeParts(zip_t* Archive, const QString& Path, const ZipParts& Parts)
{
    for (const auto& [name, data] : Parts) {
        const QByteArray utf8 = name.toUtf8();
        // Looked up anew for each part, without regard to case: a part given in other letters
        // replaces the entry, which keeps its stored name.
        const zip_int64_t index = zip_name_locate(Archive, utf8.constData(), ZIP_FL_NOCASE);
        // Null, not merely empty: an empty part that is not null is stored with no bytes. Removing
        // a part the archive does not hold is no error.
        if (data.isNull()) {
            if (index >= 0 && zip_delete(Archive, zip_uint64_t(index)) != 0)
                failArchive(Archive, Path);
            continue;
        }
        // libzip does not copy the bytes and reads them in zip_close, so Parts must stay alive and
        // unchanged until then.
        zip_source_t* source = zip_source_buffer(Archive, data.constData(), zip_uint64_t(data.size()), 0);
        if (!source)
            failArchive(Archive, Path);
        const bool stored = index >= 0 ? zip_file_replace(Archive, zip_uint64_t(index), source, 0) == 0
                                       : zip_file_add(Archive, utf8.constData(), source, ZIP_FL_ENC_UTF_8) >= 0;
        if (!stored) {
            // libzip owns the source only once it has been stored; after a failure it is still
            // ours to free.
            zip_source_free(source);
            failArchive(Archive, Path);
        }
    }
    // The file is written here. When that fails the archive stays open, so failArchive can still
    // read its error and discard it.
    if (zip_close(Archive) != 0)
        failArchive(Archive, Path);
}

FileStamp commit(FileReplacement& Replacement, const QString& Path)
{
    QString reason;
    if (!Replacement.Commit(reason))
        ThrowFileError(Path, reason);
    return Replacement.WrittenStamp();
}

// Copies Source's bytes into Target whole; the reason of a failed copy.
QString copyBytes(const QString& Source, const QString& Target)
{
    QFile in(Source);
    if (!in.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return in.errorString();
    // No O_CREAT: Target must exist already, as the replacement's temporary file does, and is
    // emptied and filled in place.
    const FileDescriptor out(::open(QFile::encodeName(Target).constData(), O_WRONLY | O_TRUNC | O_CLOEXEC));
    if (out.get() < 0)
        return SystemMessage(errno);
    char chunk[65536];
    // Zero ends the file and a negative count is an error. An empty string returned means success.
    for (qint64 got; (got = in.read(chunk, sizeof chunk)) != 0;) {
        if (got < 0)
            return in.errorString();
        if (!WriteAll(out.get(), chunk, got))
            return SystemMessage(errno);
    }
    return QString();
}

} // namespace

const FileStamp* ExpectedStampFor(const QString& Source, const FileStamp& Loaded, const QString& Target)
{
    if (Source.isEmpty() || !Loaded.Exists)
        return nullptr;
    // Canonical paths resolve links, so a link to the source counts as the source. The canonical
    // path is empty for a file that does not exist; the cleaned absolute path then stands in. The
    // pointer returned is to Loaded itself, which the caller must keep.
    const auto key = [](const QString& Path) {
        const QFileInfo info(Path);
        const QString canonical = info.canonicalFilePath();
        return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
    };
    return key(Source) == key(Target) ? &Loaded : nullptr;
}

namespace {

// Stored in the files themselves: with another text here, packages marked before would no longer
// be recognized.
const QByteArray ownMarkStart = "written whole by this program's writer; parts ";

QByteArray ownWritingMark(const ZipParts& Parts)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const auto& [name, data] : Parts) {
        const QByteArray utf8 = name.toUtf8();
        // The lengths keep the borders apart: "ab" with "c" is hashed as "2:ab1:c", "a" with "bc"
        // as "1:a2:bc". The order of the parts counts too.
        hash.addData(QByteArray::number(utf8.size()) + ':' + utf8 + QByteArray::number(data.size()) + ':');
        hash.addData(data);
    }
    return ownMarkStart + hash.result().toHex();
}

// The mark of the package an edit of Source with Parts makes, where Source
// is the program's own writing unchanged (an export into its own workbook
// or document keeps it the program's); empty otherwise.
QByteArray editedOwnMark(const QString& Source, const ZipParts& Parts)
{
    const ZipReader source(Source);
    // Tested first, so that a package without the mark is not unpacked whole.
    if (!source.Comment().startsWith(ownMarkStart))
        return {};
    ZipParts result = source.ReadAll();
    if (source.Comment() != ownWritingMark(result))
        return {};
    // Has to follow what storeParts does to the archive: a replaced part keeps its place and
    // stored name, a new one goes to the end, a null one is dropped. A difference in names or
    // order would give a mark the edited file does not match.
    for (const auto& [name, data] : Parts) {
        const QString& partName = name;
        const auto same = std::find_if(result.begin(), result.end(),
                                       [&](const auto& P) { return P.first.compare(partName, Qt::CaseInsensitive) == 0; });
        if (data.isNull()) {
            if (same != result.end())
                result.erase(same);
        } else if (same != result.end()) {
            same->second = data;
        } else {
            result.emplace_back(name, data);
        }
    }
    return ownWritingMark(result);
}

void markArchive(zip_t* Archive, const QString& Path, const QByteArray& Mark)
{
    // An empty mark leaves the comment alone, so an edit keeps one the user's file already had.
    if (!Mark.isEmpty() && zip_set_archive_comment(Archive, Mark.constData(), zip_uint16_t(Mark.size())) != 0)
        failArchive(Archive, Path);
}

} // namespace

bool IsUnchangedOwnWriting(const ZipReader& Zip)
{
    return Zip.Comment().startsWith(ownMarkStart) && Zip.Comment() == ownWritingMark(Zip.ReadAll());
}

FileStamp WriteZip(const QString& Path, const ZipParts& Parts, const FileStamp* Expected, bool OwnMark)
{
    const auto replacement = beginReplacing(Path, Expected);
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(replacement->TempPath()).constData(), ZIP_TRUNCATE, &error);
    if (!archive)
        ThrowFileError(Path, QStringLiteral("cannot be created"));
    // The hash covers the list as given, so the mark fits the file only when Parts names each part
    // once and none with null bytes.
    markArchive(archive, Path, OwnMark ? ownWritingMark(Parts) : QByteArray());
    storeParts(archive, Path, Parts);
    return commit(*replacement, Path);
}

FileStamp EditZip(const QString& Source, const QString& Target, const ZipParts& Parts, const FileStamp* Expected)
{
    const auto replacement = beginReplacing(Target, Expected);
    if (const QString reason = copyBytes(Source, replacement->TempPath()); !reason.isEmpty())
        ThrowFileError(Target, reason);
    // Opened from the temporary path, but errors name Source, the file the user knows.
    zip_t* archive = openPackage(replacement->TempPath(), 0, Source);
    // read from the copy made under the target's lock: what is edited
    markArchive(archive, Target, editedOwnMark(replacement->TempPath(), Parts));
    // Comes after the mark because it closes the archive. libzip writes the file only then, so
    // editedOwnMark still read the copy unedited.
    storeParts(archive, Target, Parts);
    return commit(*replacement, Target);
}

} // namespace platform::office
