#pragma once

#include <QString>

namespace platform {

// A shared library loaded at run time and released again: the stand-in for
// loading a DLL by name. The library stays loaded while the object lives or
// until Release; what it handed out (entry points, texts) must not be used
// after that.
class DynamicLibrary {
public:
    DynamicLibrary() = default;
    ~DynamicLibrary();
    DynamicLibrary(const DynamicLibrary&) = delete;
    DynamicLibrary& operator=(const DynamicLibrary&) = delete;

    // Loads the file; false, with the loader's reason, when it cannot. A
    // library loaded before is released first.
    bool Load(const QString& path, QString* error = nullptr);
    bool IsLoaded() const { return handle_ != nullptr; }
    // The address of an exported name, nullptr when the library has none.
    void* Symbol(const char* name) const;
    void Release();

    // The file a library of this name has beside the executable:
    // ExeFolder()/lib<name>.so.
    static QString BesideExecutable(const QString& name);

private:
    void* handle_ = nullptr;
};

} // namespace platform
