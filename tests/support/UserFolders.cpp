/*
 * Gives each test its own user folders by pointing the environment at directories in the scratch
 * folder.
 */
#include "tests/support/UserFolders.h"

#include <cstdlib>
#include <utility>

namespace Engine::Testing {

UserFoldersTest::UserFoldersTest()
{
    for (auto const& [variable, folder] : { std::pair{ "XDG_CONFIG_HOME", "config" },
             std::pair{ "XDG_DATA_HOME", "data" }, std::pair{ "XDG_RUNTIME_DIR", "runtime" } }) {
        std::filesystem::create_directories(m_Root / folder);
        setenv(variable, (m_Root / folder).c_str(), 1);
    }
}

unsigned UserFoldersTest::Mode(std::filesystem::path const& path)
{
    // The mask keeps the owner, group and other bits and drops set-id and sticky bits.
    return static_cast<unsigned>(std::filesystem::status(path).permissions()) & 0777;
}

}
