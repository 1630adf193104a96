#pragma once
// A local socket server of another user's, as a local user who listens first under a name
// would run it: a child process that takes the ids of nobody, listens at the path and accepts
// every connection. Needs root; the path's folder must be one that nobody may write.

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <optional>

namespace volt::test {

inline constexpr std::uint32_t kNobodyUid = 65534;

class ForeignListener {
  public:
    // Returns once the child listens, or has failed to (Listening() then says false).
    explicit ForeignListener(const std::filesystem::path& path);
    ~ForeignListener();  // ends the child; the socket file stays where it is
    ForeignListener(const ForeignListener&) = delete;
    ForeignListener& operator=(const ForeignListener&) = delete;

    [[nodiscard]] bool Listening() const noexcept { return listening_; }

  private:
    pid_t pid_ = -1;
    bool listening_ = false;
};

// The user id of the server that answers at path; nothing when none answers.
[[nodiscard]] std::optional<std::uint32_t> ServerUserAt(const std::filesystem::path& path);

}  // namespace volt::test
