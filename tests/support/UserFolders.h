#pragma once

#include "tests/support/ScratchFolder.h"

#include <filesystem>

namespace Engine::Testing {

// A fresh home for one test: $XDG_CONFIG_HOME, $XDG_DATA_HOME and
// $XDG_RUNTIME_DIR point into its scratch folder (config/, data/ and runtime/),
// so nothing a test writes reaches the real user's folders. They are set when
// the fixture is made, before the members of a test's own fixture: a member
// may start a thread that reads the environment (the audio device's), and
// setenv must not change it under that thread.
class UserFoldersTest : public ScratchFolderTest {
protected:
    UserFoldersTest();

    std::filesystem::path Config() const { return m_Root / "config"; }
    std::filesystem::path Data() const { return m_Root / "data"; }
    std::filesystem::path Runtime() const { return m_Root / "runtime"; }

    // The file's or folder's permission bits (0700 and the like).
    static unsigned Mode(std::filesystem::path const& path);
};

}
