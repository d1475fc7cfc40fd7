#pragma once
// The application object every test binary runs under: windowless, with
// counters so tests can see yields and message pumps.
#include <atomic>

#include "core/app/eapplication.h"

class TestApplication : public EApplication {
 public:
  EThread* Yield(int force) override {
    ++yields;
    return EApplication::Yield(force);
  }
  void PumpMessages() override { ++pumps; }

  std::atomic<int> yields{0};
  std::atomic<int> pumps{0};
};

TestApplication& TheTestApplication();
