/*
 * Looks up a fixed table of theme function names in the visual-style library and keeps the
 * addresses under the same index. Load and Unload act at once, guarded by loaded_, while
 * Initialize and Finalize count their callers and pass on only the first and the last.
 */
#include "grid/foundation/styles/xpvs/ExXPVSBinding.h"

#include "platform/ui/paint/VisualStyles.h"

#include "platform/core/runtime/Exceptions.h"

#include <QtCore/QString>

namespace {

// The position of a name is the index that EntryPoint and EntryPointName take, so reordering
// changes what callers get. EntryPointCount has to match the number of names.
constexpr const char* kNames[TThemeApiBinding::EntryPointCount] = {
    "OpenThemeData", "CloseThemeData", "DrawThemeBackground", "DrawThemeText",
    "GetThemeBackgroundContentRect", "GetThemeBackgroundExtent", "GetThemeTextExtent",
    "GetThemeTextMetrics", "GetThemeBackgroundRegion", "HitTestThemeBackground", "DrawThemeEdge",
    "DrawThemeIcon", "IsThemePartDefined", "IsThemeBackgroundPartiallyTransparent", "GetThemeColor",
    "GetThemeMetric", "GetThemeString", "GetThemeBool", "GetThemeInt", "GetThemeEnumValue",
    "GetThemePosition", "GetThemeFont", "GetThemeRect", "GetThemeMargins", "GetThemeIntList",
    "SetWindowTheme", "GetThemeFilename", "GetThemeSysColor", "GetThemeSysColorBrush",
    "GetThemeSysBool", "GetThemeSysSize", "GetThemeSysFont", "GetThemeSysString", "GetThemeSysInt",
    "IsThemeActive", "IsAppThemed", "GetWindowTheme", "EnableThemeDialogTexture",
    "IsThemeDialogTextureEnabled", "GetThemeAppProperties", "SetThemeAppProperties",
    "GetCurrentThemeName", "GetThemeDocumentationProperty", "DrawThemeParentBackground",
    "EnableTheming"};

}  // namespace

TThemeApiBinding::TThemeApiBinding(const char* unitName) : unitName_(unitName) {}

const char* TThemeApiBinding::EntryPointName(int index) {
  return index >= 0 && index < EntryPointCount ? kNames[index] : nullptr;
}

TThemeApiBinding::TProc TThemeApiBinding::EntryPoint(int index) const {
  return index >= 0 && index < EntryPointCount ? procs_[std::size_t(index)] : nullptr;
}

void TThemeApiBinding::Load() {
  if (loaded_) return;
  handle_ = platform::LoadVisualStyleLibrary();
  // A missing library is no error: the binding stays unloaded and a later Load tries again.
  if (!handle_) return;
  // Set before the lookups, so that Unload still frees the library after a missing name has
  // thrown.
  loaded_ = true;
  for (int i = 0; i < EntryPointCount; ++i) {
    procs_[std::size_t(i)] = platform::VisualStyleEntryPoint(handle_, kNames[i]);
    if (!procs_[std::size_t(i)])
      throw Exception(QStringLiteral("Assertion failure (%1, entry point %2)")
                          .arg(QString::fromLatin1(unitName_), QString::fromLatin1(kNames[i])));
  }
}

void TThemeApiBinding::Unload() {
  if (!loaded_) return;
  platform::FreeVisualStyleLibrary(handle_);
  loaded_ = false;
}

void TThemeApiBinding::Initialize() {
  // The count rises before Load runs and so stays raised when Load throws or finds no library.
  if (initCount_++ == 0) Load();
}

void TThemeApiBinding::Finalize() {
  // A surplus call is ignored, which keeps the count from going below zero.
  if (initCount_ > 0 && --initCount_ == 0) Unload();
}
