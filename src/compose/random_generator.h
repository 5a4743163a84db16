// The program's one pseudo-random generator. Its state starts at 0 and is
// never seeded, so every run scrambles its pools the same way: the k-th pool
// fill of a run always draws the same number (column_pools.h is the only
// user).
#pragma once

#include <cstdint>

namespace oq::compose {

// A number from 0 to n - 1 (0 when n < 1); advances the state by one step.
int Random(int n);

// The state as it stands, and a way back to the start-of-run state for tests
// and for tools that must reproduce a fresh run.
uint32_t RandomState();
void ResetRandom(uint32_t state = 0);

}  // namespace oq::compose
