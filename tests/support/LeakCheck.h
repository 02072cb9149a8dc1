#pragma once

#include <gtest/gtest.h>

namespace Engine::Testing {

// Runs the leak checker now, while every thread of the process is idle, and
// reports leaks as the checker's pass at exit would (which it then skips).
// Programs that started the 3D driver call it before they leave: its worker
// threads are being torn down during exit, and the checker's pass at that
// moment can crash. Does nothing in a build without the leak checker.
void CheckLeaksBeforeExit();

// Test programs that start the 3D driver register this environment, so the
// check runs after their last test.
class LeakCheckBeforeExit : public testing::Environment {
public:
    void TearDown() override { CheckLeaksBeforeExit(); }
};

}
