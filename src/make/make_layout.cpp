// oquilane-make --layout: how the creator lays out each quotation given on
// the command line, or why it refuses it, so that an author can choose a
// hidden phrase of the right length before writing the input file. The
// layout itself is compose::LayOutLines (compose/add_steps.h).
#include <ostream>
#include <string>

#include "compose/entry_rules.h"
#include "make/make_commands.h"
#include "make/make_files.h"
#include "make/make_tool.h"
#include "compose/quotation_layout.h"
#include "text/text_helpers.h"

namespace oq::make {

namespace {

int RunLayout(const MakeArgs& quotations, std::ostream& out, std::ostream& err) {
  if (quotations.empty()) return WrongArguments("--layout needs at least one QUOTATION", err);
  bool allLaidOut = true;
  for (const std::string& arg : quotations) {
    const std::string value = StripBlanks(arg);
    std::string line1, line2;
    const bool split = SplitQuotation(value, line1, line2);
    std::string cleaned = split ? compose::CleanQuotation(line1, line2) : compose::CleanQuotation(value, "");
    text::UpperCase(cleaned);
    out << "quotation: " << Printable(cleaned) << "\n";

    std::string refusal = CharacterProblem(value);
    if (refusal.empty() && !split) refusal = SplitRefusal();
    puzzle::WorkRecord work;
    if (refusal.empty()) {
      int code = compose::LayOutLines(line1, line2, work);
      if (code != compose::kLayoutDone) refusal = compose::EntryMessage(code);
    }
    if (!refusal.empty()) {
      out << "refused: " << refusal << "\n\n";
      allLaidOut = false;
      continue;
    }
    out << "rows: " << work.acrostic.rows << "\n"
        << "columns: " << work.acrostic.columns << "\n"
        << "blank squares: " << compose::BlankCount(work) << "\n";
    for (int i = 0; i < work.acrostic.rows; ++i) out << "|" << work.layoutLines[i].str() << "|\n";
    out << "\n";
  }
  return allLaidOut ? kMakeDone : kMakeRefused;
}

std::string LayoutHelp() {
  return std::string("--layout prints, for each QUOTATION, the cleaned quotation in upper case and\n") +
         "either its rows, columns, blank squares and laid-out lines between | marks,\n" +
         "or \"refused:\" and the creator's message; each block ends with an empty line.\n";
}

}  // namespace

MakeCommand LayoutCommand() { return {"--layout", "", "--layout QUOTATION...", LayoutHelp, RunLayout}; }

}  // namespace oq::make
