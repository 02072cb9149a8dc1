#pragma once

#include <stdexcept>
#include <string>

namespace kelvo {

// A data file (property file or save) that cannot be used. The text names the
// file and, where the parser knows it, the line, so a developer can find the
// fault; start-up shows it in its error box.
class CDataError : public std::runtime_error {
public:
    explicit CDataError(std::string const& message)
        : std::runtime_error(message)
    {
    }
};

}
