/*
 * Forwards the theme calls to one function-local binding, constructed on first use and separate
 * from the one in ETXPVS.
 */
#include "grid/foundation/styles/xpvs/ExXPVS.h"

#include "grid/foundation/styles/xpvs/ExXPVSBinding.h"

namespace ExXPVS {

TThemeApiBinding& Binding() {
  static TThemeApiBinding binding("ExXPVS");
  return binding;
}

void LoadThemeApi() { Binding().Load(); }
void UnloadThemeApi() { Binding().Unload(); }
bool ThemeLibLoaded() { return Binding().Loaded(); }

}  // namespace ExXPVS
