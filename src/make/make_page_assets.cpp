// The texts come from the fragment the build writes from src/make/web/
// (embed_text.cmake), as raw string literals, one per file.
#include "make/make_page_assets.h"

namespace oq::make {

namespace {

#include "page_assets.inc"

}  // namespace

const std::string& PageScript() {
  static const std::string script = std::string(kAcrosticRulesJs, sizeof kAcrosticRulesJs - 1) + "\n" +
                                    std::string(kAcrosticPageJs, sizeof kAcrosticPageJs - 1);
  return script;
}

const std::string& PageStyle() {
  static const std::string style(kAcrosticPageCss, sizeof kAcrosticPageCss - 1);
  return style;
}

}  // namespace oq::make
