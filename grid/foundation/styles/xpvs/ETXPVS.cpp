/*
 * Keeps a single binding, built on the first call of Binding, and forwards loading, unloading and
 * the loaded query to it.
 */
#include "grid/foundation/styles/xpvs/ETXPVS.h"

#include "grid/foundation/styles/xpvs/ExXPVSBinding.h"

namespace ETXPVS {

TThemeApiBinding& Binding() {
  static TThemeApiBinding binding("ETXPVS");
  return binding;
}

void LoadThemeApi() { Binding().Load(); }
void UnloadThemeApi() { Binding().Unload(); }
bool ThemeLibLoaded() { return Binding().Loaded(); }

}  // namespace ETXPVS
