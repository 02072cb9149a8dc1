#pragma once

#include <exception>
#include <string>

namespace Engine {

// Thrown by the resource manager's throwing getters; carries the manager's
// error text at the time.
class ResourceManagerException : public std::exception {
public:
    explicit ResourceManagerException(std::string text)
        : m_Text(std::move(text))
    {
    }
    char const* what() const noexcept override { return m_Text.c_str(); }

    std::string m_Text;
};

}
