/*
 * Checks that option texts are trimmed before their keyword goes in front, that blank ones add
 * nothing, and that StartWizardLists empties the shared options.
 */
#include "wizards/framework/wizard_lists.h"

#include <gtest/gtest.h>

#include <string>

TEST(WizardLists, OptionTextIsTrimmedAndBlankAddsNothing) {
  StartWizardLists();
  EXPECT_EQ(AddWizardOption("  4 ", "CORRS="), 1);
  EXPECT_EQ(AddWizardOption("   ", "CORRS="), 0);
  EXPECT_EQ(AddWizardOption("", nullptr), 0);
  EXPECT_EQ(AddWizardOption("MAXL", nullptr), 1);
  ASSERT_EQ(WizardOptions().Count(), 2);
  EXPECT_EQ(WizardOptions().CopyTo(0), "CORRS=4");
  EXPECT_EQ(WizardOptions().CopyTo(1), "MAXL");
  StartWizardLists();
  EXPECT_EQ(WizardOptions().Count(), 0);
}
