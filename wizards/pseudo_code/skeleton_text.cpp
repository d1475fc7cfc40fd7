/*
 * Puts a ready-made line straight into the text's sink behind its indentation; without a sink
 * nothing happens, and negative levels count as zero.
 */
#include "wizards/pseudo_code/skeleton_text.h"

#include <string>

#include "wizards/framework/wizard_text.h"

void InsertSkeletonLine(WizardText& text, int level, std::string_view line) {
  WizardTextSink* sink = text.Sink();
  if (!sink) return;
  std::string indented(static_cast<std::size_t>(SharedWizardTextLayout().indenting * (level > 0 ? level : 0)), ' ');
  indented.append(line);
  sink->Insert(indented);
}
