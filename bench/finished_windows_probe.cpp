// Memory of finished graph windows left open, as a day of unplugging and plugging in leaves
// them: 100 windows of short runs (two minutes each) made in this process as Voltdesk's main()
// makes them, each recorded through AppendSample, ended with "[ END ]" and painted whole once in
// front of the others. Prints the process's resident size with the main window alone, with every
// window just painted, and after the windows that nobody has looked at for a minute (covered by
// the later ones) have freed their charts' pictures; ends with status 1 when the 100 windows then
// add more than 40 MB.
//   finished_windows_probe

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <cstdio>
#include <string>

#include "ui/graph/chart_widget.h"
#include "ui/graph/graph_window.h"
#include "voltdesk_probe.h"

namespace {

using namespace std::chrono_literals;

constexpr int kWindows = 100;
constexpr std::int32_t kSamples = 120;  // two minutes at one sample a second
constexpr std::uint8_t kChargeMode = 2;
constexpr double kMaxAddedMegabytes = 40.0;

double Megabytes(std::int64_t kib) {
    return static_cast<double>(kib) * 1024.0 / 1e6;
}

void RecordAndEnd(volt::Tmf& main, int number) {
    auto* form = static_cast<volt::TTMDIForm*>(main.CreateGraphWindow());
    const std::string title = "Charge[Ch1,LiPo] " + std::to_string(number);
    form->SetCaption(title);
    form->SetChartTitle(title);
    form->SetTitle(title);
    for (std::int32_t s = 1; s <= kSamples; ++s) {
        static_cast<void>(form->AppendSample(kChargeMode, volt::bench::ChargeReading(s)));
        form->SetRunInfo(0, kChargeMode, 1);
        form->SetLimits(1260, 4000, 45, 0);
    }
    form->Model().JoinRefills();
    form->SetCaption(title + " [ END ]");
}

qsizetype PictureBytes(QMdiArea& area) {
    qsizetype bytes = 0;
    for (QMdiSubWindow* sub : area.subWindowList()) {
        bytes += qobject_cast<volt::TTMDIForm*>(sub->widget())->Chart().PictureBytes();
    }
    return bytes;
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    volt::bench::VoltdeskWindows windows(volt::ApplicationDirectory());
    windows.Main.show();
    if (!volt::bench::WaitUntilExposed(windows.Main, 10s)) {
        std::fputs("finished_windows_probe: the main window was never exposed\n", stderr);
        return 1;
    }
    volt::bench::RunEventLoopFor(500ms);
    const volt::bench::ProcessFigures alone = volt::bench::ReadProcessFigures();

    QMdiArea& area = windows.Main.DocumentArea();
    for (int w = 1; w <= kWindows; ++w) {
        RecordAndEnd(windows.Main, w);
        // In front when made, painted whole, then covered by the next.
        QMdiSubWindow* sub = area.subWindowList().back();
        area.setActiveSubWindow(sub);
        sub->repaint();
        QApplication::processEvents();
    }
    volt::bench::RunEventLoopFor(200ms);
    const volt::bench::ProcessFigures painted = volt::bench::ReadProcessFigures();
    const qsizetype paintedPictures = PictureBytes(area);

    volt::bench::RunEventLoopFor(std::chrono::milliseconds(volt::ChartWidget::kUnseenMs) + 2s);
    const volt::bench::ProcessFigures later = volt::bench::ReadProcessFigures();
    const qsizetype laterPictures = PictureBytes(area);

    const double added = Megabytes(later.ResidentKiB - alone.ResidentKiB);
    std::printf("windows %d of %d samples each, finished\n", windows.Main.GraphWindowCount(),
                kSamples);
    std::printf("main window alone           VmRSS %7.1f MB\n", Megabytes(alone.ResidentKiB));
    std::printf("all painted                 VmRSS %7.1f MB  (+%.1f MB, pictures %.1f MB)\n",
                Megabytes(painted.ResidentKiB), Megabytes(painted.ResidentKiB - alone.ResidentKiB),
                static_cast<double>(paintedPictures) / 1e6);
    std::printf("a minute unseen             VmRSS %7.1f MB  (+%.1f MB, pictures %.1f MB)\n",
                Megabytes(later.ResidentKiB), added, static_cast<double>(laterPictures) / 1e6);
    std::printf("%d finished windows add %.1f MB (at most %.0f MB)\n", kWindows, added,
                kMaxAddedMegabytes);
    return added <= kMaxAddedMegabytes ? 0 : 1;
}
