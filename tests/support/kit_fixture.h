// The kit started on its headless twin inside a fresh game folder.
#pragma once

#include <gtest/gtest.h>

#include "kit/headless.h"
#include "kit/kit.h"
#include "support/game_folder.h"

class KitTest : public ::testing::Test {
  protected:
    void StartKit(HeadlessConfig config = HeadlessConfig()) {
        UseHeadlessKit(config);
        ASSERT_EQ(InitPlatform(), 0);
        SetTransparentColor(0, 255, 0);
        started_ = true;
    }
    void SetUp() override { StartKit(); }
    void TearDown() override {
        if (started_)
            ShutdownPlatform();
        UseWindowKit();
    }
    void RestartKit(HeadlessConfig config) {
        ShutdownPlatform();
        started_ = false;
        StartKit(config);
    }
    TempGameFolder folder_;
    bool started_ = false;
};
