#pragma once
// Takes from this process the right to open a device, as a serial port of the group dialout is
// out of reach for a user outside that group. Root opens every device whatever its mode, so as
// root the process takes the identity of nobody for the object's lifetime (the effective ids
// only, so that it can come back) and the devices it must still open are given to nobody;
// otherwise the device's mode is cleared. Everything is put back at the end.

#include <sys/types.h>

#include <filesystem>
#include <vector>

namespace volt::test {

class DeniedAccess {
  public:
    DeniedAccess(const std::filesystem::path& device,
                 const std::vector<std::filesystem::path>& stillOpen);
    ~DeniedAccess();
    DeniedAccess(const DeniedAccess&) = delete;
    DeniedAccess& operator=(const DeniedAccess&) = delete;

  private:
    struct Owner {
        std::filesystem::path path;
        uid_t uid;
    };
    bool asNobody_ = false;
    std::filesystem::path device_;
    mode_t mode_ = 0;
    std::vector<Owner> given_;
};

}  // namespace volt::test
