// Linear congruential generator with the multiplier the program has always
// used; the high half of the state is the better half, so that is what a
// draw returns.
#include "compose/random_generator.h"

#include "puzzle/globals.h"

namespace oq::compose {

namespace {
// Program-wide state, kept with the other shared data so that one reset
// covers it.
uint32_t& State() { return puzzle::RandomGeneratorState(); }
}  // namespace

int Random(int n) {
  uint32_t& state = State();
  state = state * 134775813u + 1u;  // unsigned: wraps modulo 2^32
  if (n < 1) return 0;
  return static_cast<int>((state >> 16) % static_cast<uint32_t>(n));
}

uint32_t RandomState() { return State(); }

void ResetRandom(uint32_t state) { State() = state; }

}  // namespace oq::compose
