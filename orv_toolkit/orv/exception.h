#pragma once

#include <exception>
#include <string>

namespace orv {

// The toolkit's exception for misuse of its classes. Constructing one also
// writes the message and a line break to standard error.
class exception : public std::exception
{
public:
    explicit exception(std::string message);
    const char* what() const noexcept override;

private:
    std::string message;
};

} // namespace orv
