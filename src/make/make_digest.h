// SHA-256 and the two ways a page writes a digest: the Content-Security-
// Policy's base64 hash of each inline script and style, which lets the
// browser run those and nothing else, and the hex name under which a page
// keeps a player's position.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace oq::make {

using Sha256Digest = std::array<uint8_t, 32>;

Sha256Digest Sha256(const std::string& bytes);

// Standard base64 with padding, as a CSP source ('sha256-...') wants it.
std::string Base64(const std::string& bytes);
std::string Base64(const Sha256Digest& digest);

// Lower-case hex.
std::string Hex(const Sha256Digest& digest);

}  // namespace oq::make
