// The web page's script and style as the build embedded them into the
// program from src/make/web/ (make_page_assets.cpp includes the texts the
// build writes), byte for byte, so that the hashes the page's policy names
// are those of the very texts it holds.
#pragma once

#include <string>

namespace oq::make {

// The rules of play (acrostic_rules.js) and then the page's own script
// (acrostic_page.js), as one script.
const std::string& PageScript();
// acrostic_page.css.
const std::string& PageStyle();

}  // namespace oq::make
