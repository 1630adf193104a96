/*
 * The constructor ignores SIGXFSZ and drops the soft file-size limit to zero, saving both old
 * settings; the destructor restores the limit first, then the signal action.
 */
#include "support/refused_writes.h"

#include <gtest/gtest.h>

namespace volt::test {

RefusedWrites::RefusedWrites() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    EXPECT_EQ(::sigaction(SIGXFSZ, &ignore, &oldAction_), 0);
    EXPECT_EQ(::getrlimit(RLIMIT_FSIZE, &old_), 0);
    rlimit none = old_;
    none.rlim_cur = 0;
    EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &none), 0);
}

RefusedWrites::~RefusedWrites() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    ::sigaction(SIGXFSZ, &oldAction_, nullptr);
}

}  // namespace volt::test
