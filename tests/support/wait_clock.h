// A clock for the writers' waits that moves only when they wait, installed
// over the program's for as long as it lives, so that a test of a writer who
// holds a file on too long costs no real time.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/files/writers_lock.h"

namespace oq::testing {

class VirtualWaitClock : public platform::WaitClock {
 public:
  VirtualWaitClock() : inner_(platform::TheWaitClock()) { platform::InstallWaitClock(this); }
  ~VirtualWaitClock() override {
    platform::InstallWaitClock(&inner_ == &platform::SystemWaitClock() ? nullptr : &inner_);
  }
  VirtualWaitClock(const VirtualWaitClock&) = delete;
  VirtualWaitClock& operator=(const VirtualWaitClock&) = delete;

  int64_t NowMs() override { return now_; }
  void Sleep(int ms) override {
    now_ += ms;
    ++sleeps_;
    if (afterSleep) afterSleep(sleeps_);
  }
  int Sleeps() const { return sleeps_; }

  // Runs after each sleep with the number of sleeps so far, as another
  // writer would act meanwhile.
  std::function<void(int)> afterSleep;

 private:
  platform::WaitClock& inner_;
  int64_t now_ = 0;
  int sleeps_ = 0;
};

}  // namespace oq::testing
