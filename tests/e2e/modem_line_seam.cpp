#include "modem_line_seam.h"

#include <dlfcn.h>
#include <sys/ioctl.h>

#include <atomic>
#include <cstdarg>

namespace {

std::atomic<int> gModemLineRequests{0};

using IoctlFunction = int (*)(int, unsigned long, ...);

}  // namespace

// Found before the C library's by every library of the program, the serial port's among them.
extern "C" int ioctl(int fd, unsigned long request, ...) noexcept {
    std::va_list args;
    va_start(args, request);
    void* argument = va_arg(args, void*);
    va_end(args);
    if (request == TIOCMSET || request == TIOCMBIS || request == TIOCMBIC) {
        ++gModemLineRequests;
    }
    static const auto next = reinterpret_cast<IoctlFunction>(::dlsym(RTLD_NEXT, "ioctl"));
    return next(fd, request, argument);
}

namespace volt::test {

int ModemLineRequests() noexcept {
    return gModemLineRequests.load();
}

}  // namespace volt::test
