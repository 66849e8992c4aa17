#include "platform/core/files/IniFile.h"

#include "platform/core/text/CodePages.h"
#include "platform/core/runtime/Exceptions.h"
#include "platform/core/files/Files.h"
#include "platform/core/text/SysUtils.h"
#include "platform/core/text/TextEncoding.h"

#include <QDir>
#include <QFileInfo>

#include <optional>
#include <utility>
#include <vector>

namespace platform {

namespace {
std::optional<QString>& ConfigOverride()
{
    static std::optional<QString> folder;
    return folder;
}
} // namespace

QString UserConfigFolder()
{
    if (ConfigOverride())
        return *ConfigOverride();
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/configurator");
}

void SetUserConfigFolder(const QString& folder) { ConfigOverride() = folder; }
void ResetUserConfigFolder() { ConfigOverride().reset(); }

} // namespace platform

namespace {

// A line as the file held it: its text and the line break that ended it
// (empty for a last line without one).
struct RawLine {
    QString text;
    QString end;
};
using RawLines = std::vector<RawLine>;

// A key with the lines the file held before it (comments, blank lines,
// lines of no key). A key read from the file keeps its line while its value
// is the one read; a later key of the same name in its section shadows it,
// keeping its line where it stood.
struct IniKey {
    QString first;
    QString second;
    RawLines before;
    std::optional<RawLine> line;
    QString read;
    bool shadowed = false;
};

struct Section {
    QString name;
    std::vector<IniKey> keys;
    // the lines after its last key, as the file held them
    RawLines trailing;
    // its header line as the file held it; none for a section a write added
    std::optional<RawLine> header;
};

// The lines of a text with the break each ended with: CR LF, LF or CR.
RawLines SplitLines(const QString& Text)
{
    RawLines lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < Text.size(); ++i) {
        const QChar c = Text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        const qsizetype breakLength = c == u'\r' && i + 1 < Text.size() && Text[i + 1] == u'\n' ? 2 : 1;
        lines.push_back({Text.mid(start, i - start), Text.mid(i, breakLength)});
        i += breakLength - 1;
        start = i + 1;
    }
    if (start < Text.size())
        lines.push_back({Text.mid(start), QString()});
    return lines;
}

} // namespace

struct TMemIniFile::Private {
    QString fileName;
    std::vector<Section> sections;
    // the lines before the first section, the form of the file's bytes and
    // the line break its lines end with: a write keeps all three
    RawLines preamble;
    std::optional<platform::TextForm> form;
    QString lineEnd = QStringLiteral("\r\n");

    // The sections of that name in the file's order (a file may repeat one).
    std::vector<Section*> all(const QString& name)
    {
        std::vector<Section*> found;
        for (Section& s : sections)
            if (SameText(s.name, name))
                found.push_back(&s);
        return found;
    }
    Section* find(const QString& name)
    {
        for (Section& s : sections)
            if (SameText(s.name, name))
                return &s;
        return nullptr;
    }
    const Section* find(const QString& name) const { return const_cast<Private*>(this)->find(name); }
    // The key of that name that a read answers: the last in the file.
    IniKey* key(const QString& section, const QString& ident)
    {
        IniKey* found = nullptr;
        for (Section* s : all(section))
            for (IniKey& k : s->keys)
                if (!k.shadowed && SameText(k.first, ident))
                    found = &k;
        return found;
    }
    const IniKey* key(const QString& section, const QString& ident) const
    {
        return const_cast<Private*>(this)->key(section, ident);
    }

    void parse(const QString& text)
    {
        Section* current = nullptr;
        RawLines pending;
        const RawLines lines = SplitLines(text);
        if (!lines.empty() && !lines.front().end.isEmpty())
            lineEnd = lines.front().end;
        for (const RawLine& raw : lines) {
            const QString line = Trim(raw.text);
            const bool header = line.startsWith(u'[') && line.endsWith(u']');
            if (!current && !header) {
                preamble.push_back(raw);
                continue;
            }
            // comments, blank lines and lines without "=" are kept as they stand
            const qsizetype eq = line.indexOf(u'=');
            if (!header && (line.isEmpty() || line.startsWith(u';') || eq < 0)) {
                pending.push_back(raw);
                continue;
            }
            if (header) {
                if (current)
                    current->trailing = std::exchange(pending, {});
                sections.push_back({Trim(line.mid(1, line.size() - 2)), {}, {}, raw});
                current = &sections.back();
                continue;
            }
            const QString ident = Trim(line.left(eq));
            const QString value = line.mid(eq + 1);
            for (Section* s : all(current->name))
                for (IniKey& k : s->keys)
                    if (SameText(k.first, ident))
                        k.shadowed = true;
            current->keys.push_back({ident, value, std::exchange(pending, {}), raw, value, false});
        }
        if (current)
            current->trailing = std::move(pending);
        else
            preamble.insert(preamble.end(), pending.begin(), pending.end());
    }
};

TMemIniFile::TMemIniFile(const QString& FileName) : d(std::make_unique<Private>())
{
    d->fileName = FileName;
    QByteArray bytes;
    if (platform::ReadRegularFile(FileName, 64 * 1024 * 1024, bytes))
    {
        // a file of ASCII alone takes the form its text needs when written
        const platform::TextForm form = platform::FormOfBytes(bytes);
        if (form != platform::TextForm::Ansi || !IsAscii(bytes))
            d->form = form;
        d->parse(platform::DecodeInForm(bytes, form));
    }
}

TMemIniFile::~TMemIniFile() = default;

QString TMemIniFile::FileName() const { return d->fileName; }

QString TMemIniFile::ReadString(const QString& Section, const QString& Ident, const QString& Default) const
{
    const IniKey* k = d->key(Section, Ident);
    return k ? k->second : Default;
}

void TMemIniFile::WriteString(const QString& Section, const QString& Ident, const QString& Value)
{
    if (IniKey* k = d->key(Section, Ident)) {
        k->second = Value;
        return;
    }
    auto* s = d->find(Section);
    if (!s) {
        d->sections.push_back({Section, {}, {}, std::nullopt});
        s = &d->sections.back();
    }
    s->keys.push_back({Ident, Value, {}, std::nullopt, QString(), false});
}

int TMemIniFile::ReadInteger(const QString& Section, const QString& Ident, int Default) const
{
    // a comment a person wrote after the number ("80 ; wide") is no part
    // of it: the number is read, not replaced by the default
    QString text = ReadString(Section, Ident, QString());
    if (const qsizetype comment = text.indexOf(u';'); comment > 0)
        text = text.left(comment).trimmed();
    return StrToIntDef(text, Default);
}

void TMemIniFile::WriteInteger(const QString& Section, const QString& Ident, int Value)
{
    WriteString(Section, Ident, QString::number(Value));
}

bool TMemIniFile::ReadBool(const QString& Section, const QString& Ident, bool Default) const
{
    return ReadInteger(Section, Ident, Default ? 1 : 0) != 0;
}

void TMemIniFile::WriteBool(const QString& Section, const QString& Ident, bool Value)
{
    WriteString(Section, Ident, Value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool TMemIniFile::SectionExists(const QString& Section) const { return d->find(Section) != nullptr; }

bool TMemIniFile::ValueExists(const QString& Section, const QString& Ident) const { return d->key(Section, Ident) != nullptr; }

QStringList TMemIniFile::ReadSection(const QString& Section) const
{
    QStringList names;
    for (const ::Section* s : d->all(Section))
        for (const auto& k : s->keys)
            if (!k.shadowed && d->key(Section, k.first) == &k)
                names.append(k.first);
    return names;
}

QStringList TMemIniFile::ReadSections() const
{
    QStringList names;
    for (const auto& s : d->sections)
        if (d->find(s.name) == &s)
            names.append(s.name);
    return names;
}

void TMemIniFile::EraseSection(const QString& Section)
{
    std::erase_if(d->sections, [&](const ::Section& s) { return SameText(s.name, Section); });
}

void TMemIniFile::DeleteKey(const QString& Section, const QString& Ident)
{
    // the lines before a key stay where they stood
    for (::Section* s : d->all(Section))
        for (auto k = s->keys.begin(); k != s->keys.end();) {
            if (!SameText(k->first, Ident)) {
                ++k;
                continue;
            }
            RawLines before = std::move(k->before);
            k = s->keys.erase(k);
            RawLines& into = k != s->keys.end() ? k->before : s->trailing;
            into.insert(into.begin(), before.begin(), before.end());
        }
}

QString TMemIniFile::Text() const
{
    QString text;
    const QString& lineEnd = d->lineEnd;
    // a line added after a last line without a break starts a line of its own
    const auto add = [&](const QString& Line, const QString& End) {
        if (!text.isEmpty() && !text.endsWith(u'\n') && !text.endsWith(u'\r'))
            text += lineEnd;
        text += Line + End;
    };
    const auto addLines = [&](const RawLines& Lines) {
        for (const RawLine& line : Lines)
            add(line.text, line.end);
    };
    addLines(d->preamble);
    for (const auto& s : d->sections) {
        if (s.header)
            add(s.header->text, s.header->end);
        else
            add(u'[' + s.name + u']', lineEnd);
        for (const auto& k : s.keys) {
            addLines(k.before);
            // a key whose value the file holds keeps its line as it stood
            if (k.line && k.second == k.read)
                add(k.line->text, k.line->end);
            else
                add(k.first + u'=' + k.second, k.line && !k.line->end.isEmpty() ? k.line->end : lineEnd);
        }
        addLines(s.trailing);
        if (!s.header)
            add(QString(), lineEnd);
    }
    return text;
}

void TMemIniFile::UpdateFile() const
{
    const QString text = Text();
    QByteArray bytes;
    // the file's own form, unless the ANSI code page cannot hold a text
    // written into it: then UTF-8 with its mark, which every reading takes
    if (!platform::EncodeInForm(text, d->form.value_or(platform::TextForm::Ansi), true, bytes))
        platform::EncodeInForm(text, platform::TextForm::Utf8Mark, true, bytes);
    ForceDirectories(QFileInfo(d->fileName).absolutePath());
    QString error;
    if (!platform::WriteFileAtomic(d->fileName, bytes, &error))
        throw EFCreateError(error);
}

TRegistryIniFile::TRegistryIniFile(const QString& Key) : TMemIniFile(KeyFile(Key)) {}

QString TRegistryIniFile::KeyFile(const QString& Key)
{
    QStringList parts;
    for (const QString& part : QString(Key).replace(u'\\', u'/').split(u'/', Qt::SkipEmptyParts))
        if (part != QLatin1String(".") && part != QLatin1String(".."))
            parts.append(part);
    if (parts.isEmpty())
        parts.append(QStringLiteral("default"));
    return platform::UserConfigFolder() + QStringLiteral("/registry/") + parts.join(u'/') + QStringLiteral(".ini");
}
