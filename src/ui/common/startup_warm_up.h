#pragma once
// Does on a thread of its own, while the program starts, the slow first steps that the first
// window would otherwise wait for on the GUI thread:
//  1. fontconfig reads its configuration and font caches (the bulk of the first text's cost);
//     this needs nothing, so it starts before the application object exists;
//  2. Qt loads its image-format plugins (the first picture file read does it: the style's
//     menu-bar arrow is one);
//  3. Qt fills its font database from fontconfig.
// Steps 2 and 3 need the application object; Qt allows both from any thread. Where fonts are not
// configured through fontconfig, step 1 does nothing.
//
//   StartupWarmUp warmUp;                          // step 1 starts
//   QApplication app(argc, argv);
//   const auto rest = warmUp.ContinueWithApplication();   // steps 2 and 3, waited for by its end
//
// A program whose start-up ends early need not continue.

#include <thread>

namespace volt {

class StartupWarmUp {
  public:
    // Waits for steps 2 and 3 to end: make it after the application object, so that it ends
    // before that object does.
    class WithApplication {
      public:
        explicit WithApplication(std::thread thread) : thread_(std::move(thread)) {}
        ~WithApplication();
        WithApplication(WithApplication&&) noexcept = default;
        WithApplication& operator=(WithApplication&&) = delete;
        WithApplication(const WithApplication&) = delete;
        WithApplication& operator=(const WithApplication&) = delete;

      private:
        std::thread thread_;
    };

    StartupWarmUp();
    ~StartupWarmUp();
    StartupWarmUp(const StartupWarmUp&) = delete;
    StartupWarmUp& operator=(const StartupWarmUp&) = delete;

    // Call once, after the application object is made. Steps 2 and 3 run once step 1 has ended.
    [[nodiscard]] WithApplication ContinueWithApplication();

  private:
    std::thread configuration_;
};

}  // namespace volt
