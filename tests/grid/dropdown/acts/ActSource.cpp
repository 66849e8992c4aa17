#include "tests/grid/dropdown/acts/ActSource.h"

namespace dropdownacts {

int SeededSource::Choose(const QStringList& Options)
{
    --left_;
    return int(random_() % std::uint32_t(Options.size()));
}

// A round may ask on after the last byte: it takes the first option.
int BytesSource::Choose(const QStringList& Options) { return Empty() ? 0 : int(data_[pos_++] % Options.size()); }

int ScriptSource::Choose(const QStringList& Options)
{
    if (Empty())
        return 0;
    const QString& name = names_[pos_];
    const int index = int(Options.indexOf(name));
    if (index < 0) {
        unmatched_ = name + QStringLiteral(" (offered: ") + Options.join(QStringLiteral(", ")) + QLatin1Char(')');
        pos_ = names_.size();
        return 0;
    }
    ++pos_;
    return index;
}

}  // namespace dropdownacts
