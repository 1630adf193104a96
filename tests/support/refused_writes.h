#pragma once
// While one lives, every write that would grow a regular file fails with EFBIG, for root too
// (RLIMIT_FSIZE at 0, SIGXFSZ ignored): how a test makes a save fail now that nothing planted
// beside the target can. It holds for the whole process: keep it around the one write.

#include <signal.h>
#include <sys/resource.h>

namespace volt::test {

class RefusedWrites {
  public:
    RefusedWrites();
    ~RefusedWrites();
    RefusedWrites(const RefusedWrites&) = delete;
    RefusedWrites& operator=(const RefusedWrites&) = delete;

  private:
    rlimit old_{};
    struct sigaction oldAction_ {};
};

}  // namespace volt::test
