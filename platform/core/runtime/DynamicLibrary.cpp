#include "platform/core/runtime/DynamicLibrary.h"

#include "platform/core/files/ExeFolder.h"

#include <QFile>

#include <dlfcn.h>

namespace platform {

DynamicLibrary::~DynamicLibrary()
{
    Release();
}

bool DynamicLibrary::Load(const QString& path, QString* error)
{
    Release();
    // A path with a "/" is taken as it stands; without one the loader would
    // search the system's folders, which is not what a caller naming a file means.
    const QByteArray file = QFile::encodeName(path.contains(QLatin1Char('/')) ? path : QStringLiteral("./") + path);
    handle_ = dlopen(file.constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_ && error) {
        const char* reason = dlerror();
        *error = reason ? QString::fromLocal8Bit(reason) : path;
    }
    return handle_ != nullptr;
}

void* DynamicLibrary::Symbol(const char* name) const
{
    return handle_ ? dlsym(handle_, name) : nullptr;
}

void DynamicLibrary::Release()
{
    if (handle_)
        dlclose(handle_);
    handle_ = nullptr;
}

QString DynamicLibrary::BesideExecutable(const QString& name)
{
    return ExeFolder() + QStringLiteral("/lib") + name + QStringLiteral(".so");
}

} // namespace platform
