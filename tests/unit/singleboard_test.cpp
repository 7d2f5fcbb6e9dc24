// One board per program folder: the channel a running board listens on and a second start calls.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "core/singleboard.h"

using namespace std::chrono;
using core::BoardCallResult;

TEST(SingleBoard, ASecondStartCallsTheRunningBoardWhichAnswers) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    std::atomic<int> calls{0};
    auto board = core::ListenForBoardCalls(folder.path(), [&](core::BoardCallAnswer answer) {
        ++calls;
        // Answered from another thread, as the board's own thread does.
        std::thread([answer] { answer(); }).detach();
    });
    ASSERT_TRUE(board);
    EXPECT_FALSE(core::ListenForBoardCalls(folder.path(), [](core::BoardCallAnswer) {})) << "a second board listening";
    // The same folder by another spelling of its path.
    EXPECT_FALSE(core::ListenForBoardCalls(folder.path() + "/./", [](core::BoardCallAnswer) {}));
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(core::CallRunningBoard(folder.path(), seconds(3)), BoardCallResult::Answered);
        EXPECT_EQ(calls, i);
    }
    // Another folder has no board.
    QTemporaryDir other;
    EXPECT_EQ(core::CallRunningBoard(other.path(), seconds(3)), BoardCallResult::NoBoard);
    // Gone, the board leaves its name free.
    board.reset();
    EXPECT_EQ(core::CallRunningBoard(folder.path(), seconds(3)), BoardCallResult::NoBoard);
    EXPECT_TRUE(core::ListenForBoardCalls(folder.path(), [](core::BoardCallAnswer) {}));
}

TEST(SingleBoard, ABoardThatDoesNotAnswerIsToldAfterTheWait) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    std::mutex mutex;
    std::vector<core::BoardCallAnswer> held;  // never answered while the call waits
    auto board = core::ListenForBoardCalls(folder.path(), [&](core::BoardCallAnswer answer) {
        std::lock_guard lock(mutex);
        held.push_back(std::move(answer));
    });
    ASSERT_TRUE(board);
    const auto began = steady_clock::now();
    EXPECT_EQ(core::CallRunningBoard(folder.path(), milliseconds(600)), BoardCallResult::NoAnswer);
    const auto took = steady_clock::now() - began;
    EXPECT_GE(took, milliseconds(600));
    EXPECT_LT(took, seconds(5));
    // An answer after the caller gave up harms nothing, and the board still takes calls.
    {
        std::lock_guard lock(mutex);
        ASSERT_EQ(held.size(), 1u);
        held[0]();
    }
    std::thread answering([&] {
        for (int i = 0; i < 200; ++i) {
            {
                std::lock_guard lock(mutex);
                if (held.size() == 2) {
                    held[1]();
                    return;
                }
            }
            std::this_thread::sleep_for(milliseconds(10));
        }
    });
    EXPECT_EQ(core::CallRunningBoard(folder.path(), seconds(3)), BoardCallResult::Answered);
    answering.join();
}
