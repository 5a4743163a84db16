// The PC's sixteen text colours by name, as the attribute byte numbers them:
// any of them as a foreground, the first eight (kBlack to kLightGrey) as a
// background. The screen writers and the standard text output take these.
#pragma once

namespace oq::tui {

constexpr int kBlack = 0, kBlue = 1, kGreen = 2, kCyan = 3, kRed = 4, kMagenta = 5, kBrown = 6, kLightGrey = 7;
constexpr int kDarkGrey = 8, kLightBlue = 9, kLightGreen = 10, kLightCyan = 11, kLightRed = 12, kLightMagenta = 13,
              kYellow = 14, kWhite = 15;

}  // namespace oq::tui
