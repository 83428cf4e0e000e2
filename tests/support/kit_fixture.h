// The kit started on its headless twin inside a fresh game folder.
#pragma once

#include <gtest/gtest.h>

#include <cerrno>

#include "kit/files.h"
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

// A file system that fails, played through the kit's disk calls while the object lives.
class DiskFaults {
  public:
    DiskFaults() : saved_(diskCalls) {}
    ~DiskFaults() { diskCalls = saved_; }
    DiskFaults(const DiskFaults&) = delete;
    DiskFaults& operator=(const DiskFaults&) = delete;
    // Every write fails as on a full disk.
    void FullDisk() {
        diskCalls.write = [](int, const void*, size_t) -> ssize_t {
            errno = ENOSPC;
            return -1;
        };
    }
    // Flushing a folder fails with the error given.
    void FolderFlushFails(int error) {
        folderFlushError_ = error;
        diskCalls.syncFolder = [](int) {
            errno = folderFlushError_;
            return -1;
        };
    }

  private:
    DiskCalls saved_;
    static inline int folderFlushError_ = 0;
};
