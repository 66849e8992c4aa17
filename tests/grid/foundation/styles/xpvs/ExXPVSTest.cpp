/*
 * Checks the object that binds theme functions by index and name when the theme library cannot be
 * loaded, as well as its initialization count. Loading then has to leave it in a defined empty
 * state that can be loaded again or unloaded. The two units that use such an object must each own
 * a separate one.
 */
#include "grid/foundation/styles/xpvs/ETXPVS.h"
#include "grid/foundation/styles/xpvs/ExXPVS.h"
#include "grid/foundation/styles/xpvs/ExXPVSBinding.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(ThemeApiBinding, WithoutTheLibraryNothingIsBoundAndLoadingTwiceChangesNothing) {
  TThemeApiBinding binding("Test");
  binding.Load();
  binding.Load();
  EXPECT_FALSE(binding.Loaded());
  for (int i = 0; i < TThemeApiBinding::EntryPointCount; ++i) EXPECT_EQ(binding.EntryPoint(i), nullptr) << i;
  binding.Unload();  // without a load: nothing to release
  EXPECT_FALSE(binding.Loaded());
}

TEST(ThemeApiBinding, InitializationIsCounted) {
  TThemeApiBinding binding("Test");
  binding.Initialize();
  binding.Initialize();
  EXPECT_EQ(binding.InitCount(), 2);
  binding.Finalize();
  binding.Finalize();
  // One call more than there were initializations: the count stops at 0 and does not become
  // negative.
  binding.Finalize();
  EXPECT_EQ(binding.InitCount(), 0);
}

// Entry points are looked up by index, so a name inserted in the middle would shift those after
// it. Index 44 is the last with a name, and 45 gives null.
TEST(ThemeApiBinding, EntryPointsKeepTheirBindingOrder) {
  EXPECT_STREQ(TThemeApiBinding::EntryPointName(0), "OpenThemeData");
  EXPECT_STREQ(TThemeApiBinding::EntryPointName(34), "IsThemeActive");
  EXPECT_STREQ(TThemeApiBinding::EntryPointName(41), "GetCurrentThemeName");
  EXPECT_STREQ(TThemeApiBinding::EntryPointName(44), "EnableTheming");
  EXPECT_EQ(TThemeApiBinding::EntryPointName(45), nullptr);
}

TEST(ThemeApiBinding, TheTwoUnitsKeepSeparateBindings) {
  ExXPVS::LoadThemeApi();
  ETXPVS::LoadThemeApi();
  EXPECT_NE(&ExXPVS::Binding(), &ETXPVS::Binding());
  EXPECT_FALSE(ExXPVS::ThemeLibLoaded());
  EXPECT_FALSE(ETXPVS::ThemeLibLoaded());
  ExXPVS::UnloadThemeApi();
  ETXPVS::UnloadThemeApi();
}

}  // namespace
