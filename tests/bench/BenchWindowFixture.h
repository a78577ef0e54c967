#pragma once
// The main window with the real bench screens, connected as a bench tablet.

#include <memory>
#include <utility>

#include "bench/BenchScreens.h"
#include "shell/MainWindowFixture.h"

class BenchWindowTest : public MainWindowTest {
protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    TScreenRegistry screens;
    RegisterBenchScreens(screens);
    Main = std::make_unique<TRecordingMain>(std::move(screens));
    Connected(0);
  }
};
