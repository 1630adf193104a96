/*
 * Simulates the packs on the charger's two channels in steps of scenario time and turns their
 * state into the charger's integer readings. Scenario builds up to two Battery objects from the
 * kind and a seeded setup generator. AdvanceTo steps each one in slices of at most one second, and
 * Measure asks each for a ChannelMeasurement using a separate noise generator, then adds a supply
 * voltage that sags with the total charge current. A Battery works through its program of phases;
 * its cell voltage is an open-circuit curve plus current times internal resistance, and its
 * temperature lags behind a target.
 */
#include "scenario.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <utility>
#include <vector>

namespace volt::sim {
namespace {

// Longest slice AdvanceTo hands to Step; a shorter last slice lands exactly on the requested time.
constexpr double kStepSeconds = 1.0;
// With one LiPo channel charging at 2.2 A, Measure reports (15.0 - 0.03 * 2.2) * 100 = 1493.4,
// rounded to 1493, plus jitter.
constexpr double kSupplyVolts = 15.0;
constexpr double kSupplySagPerAmp = 0.03;  // V per A drawn by a charging channel
// NextPhase resets restLeft_ to this on every phase change, so each Rest phase lasts this long in
// scenario time, not wall time.
constexpr double kRestSeconds = 300.0;     // between the halves of a cycle

// Ocv relies on each curve's points rising in soc.
struct OcvPoint {
    double soc;
    double volts;
};

// Open-circuit voltage of one cell against its state of charge.
constexpr OcvPoint kLipoOcv[] = {{0.00, 3.30}, {0.05, 3.55}, {0.10, 3.66}, {0.20, 3.72},
                                 {0.30, 3.76}, {0.40, 3.80}, {0.50, 3.85}, {0.60, 3.90},
                                 {0.70, 3.97}, {0.80, 4.03}, {0.90, 4.10}, {1.00, 4.20}};
constexpr OcvPoint kNimhOcv[] = {{0.00, 0.95}, {0.03, 1.05}, {0.10, 1.18}, {0.20, 1.22},
                                 {0.50, 1.25}, {0.80, 1.29}, {0.95, 1.35}, {1.00, 1.40}};

double Ocv(std::span<const OcvPoint> curve, double soc) {
    soc = std::clamp(soc, 0.0, 1.0);
    for (std::size_t i = 1; i < curve.size(); ++i) {
        if (soc <= curve[i].soc) {
            const OcvPoint& a = curve[i - 1];
            const OcvPoint& b = curve[i];
            return a.volts + (b.volts - a.volts) * (soc - a.soc) / (b.soc - a.soc);
        }
    }
    return curve.back().volts;
}

// Uniform in [low, high) from the generator's raw output, the same on every platform.
double Uniform(std::mt19937& rng, double low, double high) {
    // rng() spans 0 to 2^32 - 1, so dividing by 2^32 gives a fraction below 1 and the result never
    // reaches high.
    return low + (high - low) * (static_cast<double>(rng()) / 4294967296.0);
}

// lround rounds halves away from zero: 2.5 gives 3 and -2.5 gives -3.
int Round(double value) {
    return static_cast<int>(std::lround(value));
}

// cellOhms serves twice: it offsets the terminal voltage from the open-circuit curve, and it sets
// the heat that drives the temperature.
struct Chemistry {
    int batteryType;
    std::span<const OcvPoint> ocv;
    int cells;
    bool balanceLead;           // cell voltages reported
    double capacityAh;          // nominal, per cell
    double cellOhms;            // internal resistance with polarisation
    double chargeAmps;          // constant-current phase
    double cvVoltsPerCell;      // constant-voltage phase
    double terminationAmps;     // the charge ends below this
    // A magnitude; Battery stores discharge current as a negative value.
    double dischargeAmps;       //
    double cutoffVoltsPerCell;  // the discharge ends at this terminal voltage
    // LiPo at 2.2 A: watts = 2.2 * 2.2 * 0.05 * 3 = 0.726, so the temperature settles about 5.1 K
    // above ambient.
    double kelvinPerWatt;       // steady temperature rise
    int temperatureLimit;
};

constexpr Chemistry kLipo3s{.batteryType = 1,
                            .ocv = kLipoOcv,
                            .cells = 3,
                            .balanceLead = true,
                            .capacityAh = 2.2,
                            .cellOhms = 0.05,
                            .chargeAmps = 2.2,
                            .cvVoltsPerCell = 4.20,
                            .terminationAmps = 0.22,
                            .dischargeAmps = 2.2,
                            .cutoffVoltsPerCell = 3.30,
                            .kelvinPerWatt = 7.0,
                            .temperatureLimit = 45};
// No balance lead on a NiMh pack: its cells read 0. It is only discharged here.
constexpr Chemistry kNimh6{.batteryType = 4,
                           .ocv = kNimhOcv,
                           .cells = 6,
                           .balanceLead = false,
                           .capacityAh = 2.0,
                           .cellOhms = 0.03,
                           .chargeAmps = 1.0,
                           .cvVoltsPerCell = 1.50,
                           .terminationAmps = 0.10,
                           .dischargeAmps = 1.0,
                           .cutoffVoltsPerCell = 1.00,
                           .kelvinPerWatt = 15.0,
                           .temperatureLimit = 50};

// Idle is what CurrentPhase returns once a program that does not repeat has run out; no program
// built here contains it.
enum class Phase { Charge, Discharge, Rest, Idle };

}  // namespace

// One pack on one channel, with the program the charger runs on it.
class Battery {
  public:
    // Draws from setup in a fixed order: ambient first, then capacity and start offset cell by
    // cell. Reordering these draws changes what every seed produces.
    Battery(const Chemistry& chem, std::vector<Phase> program, bool repeat, double startSoc,
            std::mt19937& setup, double fadePercent = 0)
        : chem_(chem),
          program_(std::move(program)),
          repeat_(repeat),
          keptPerCycle_(1.0 - fadePercent / 100.0) {
        ambient_ = Uniform(setup, 21.5, 24.5);
        temperature_ = ambient_;
        for (int i = 0; i < chem_.cells; ++i) {
            // A little imbalance: cells differ in capacity and in where they start.
            capacityAh_[static_cast<std::size_t>(i)] =
                chem_.capacityAh * Uniform(setup, 0.98, 1.02);
            soc_[static_cast<std::size_t>(i)] = startSoc + Uniform(setup, -0.01, 0.01);
        }
        // The program is running from the first moment on.
        const Phase first = CurrentPhase();
        // Sets amps_ so that a Measure before the first Step already reports the phase's current.
        amps_ = first == Phase::Charge      ? chem_.chargeAmps
                : first == Phase::Discharge ? -chem_.dischargeAmps
                                            : 0.0;
    }

    // One slice: picks the current from the phase, possibly moves to the next phase, then
    // integrates state of charge, capacity counter and temperature with that current. A step that
    // ends a phase carries no current.
    void Step(double dt) {
        const Phase phase = CurrentPhase();
        double amps = 0;  // positive into the pack
        switch (phase) {
            case Phase::Charge: {
                amps = chem_.chargeAmps;
                const double cvVolts = chem_.cvVoltsPerCell * chem_.cells;
                // Constant current runs until the loaded pack voltage would reach cvVolts. cv_
                // then latches, and the current becomes the headroom over the open-circuit voltage
                // divided by the pack resistance. For example, LiPo at 12.5 V open-circuit gives
                // (12.6 - 12.5) / 0.15 ≈ 0.67 A.
                if (cv_ || PackVolts(amps) >= cvVolts) {
                    cv_ = true;
                    amps = std::clamp((cvVolts - PackVolts(0)) / (chem_.cellOhms * chem_.cells),
                                      0.0, chem_.chargeAmps);
                }
                // The charge ends once the constant-voltage current falls below terminationAmps.
                // For LiPo that is 0.22 A, which means the open-circuit voltage is within 0.22 *
                // 0.15 = 0.033 V of 12.6 V.
                if (cv_ && amps < chem_.terminationAmps) {
                    NextPhase();
                    amps = 0;
                }
                break;
            }
            case Phase::Discharge:
                amps = -chem_.dischargeAmps;
                // Compares the loaded voltage (open-circuit minus I·R) with the cutoff, so under
                // load the cutoff comes before the open-circuit voltage gets there. For NiMh the
                // cutoff is 6.0 V, and each cell reads 0.03 V low at 1 A.
                if (PackVolts(amps) <= chem_.cutoffVoltsPerCell * chem_.cells) {
                    NextPhase();
                    amps = 0;
                }
                break;
            case Phase::Rest:
                // No current flows during Rest; the countdown alone decides when it ends.
                restLeft_ -= dt;
                if (restLeft_ <= 0) {
                    NextPhase();
                }
                break;
            case Phase::Idle:
                break;
        }
        amps_ = amps;
        for (int i = 0; i < chem_.cells; ++i) {
            const auto c = static_cast<std::size_t>(i);
            // amps * dt / 3600 is ampere-hours. Each cell divides by its own capacity, so the
            // small capacity spread widens the soc imbalance over a run. For example, 2.2 A for 1
            // s into a 2.2 Ah cell adds 1/3600.
            soc_[c] = std::clamp(soc_[c] + amps * dt / 3600.0 / capacityAh_[c], 0.0, 1.0);
        }
        // One ampere-second is 1/3.6 mAh. The counter grows by magnitude in both charge and
        // discharge.
        mah_ += std::abs(amps) * dt / 3.6;
        const double watts = amps * amps * chem_.cellOhms * chem_.cells;
        const double target = ambient_ + chem_.kelvinPerWatt * watts;
        constexpr double kThermalSeconds = 600;
        // First-order lag with a 600 s time constant. The factor is capped at 1 so that a slice
        // longer than the constant cannot overshoot the target.
        temperature_ += (target - temperature_) * std::min(1.0, dt / kThermalSeconds);
    }

    // Discharge current counts as 0 here, because only charging draws on the supply in
    // Scenario::Measure.
    [[nodiscard]] double ChargeAmps() const noexcept { return std::max(amps_, 0.0); }

    [[nodiscard]] ChannelMeasurement Measure(std::mt19937& noise) const {
        ChannelMeasurement m;
        const Phase phase = CurrentPhase();
        // Rest and Idle both report 0.
        m.Status = phase == Phase::Charge ? 2 : phase == Phase::Discharge ? 1 : 0;
        m.BatteryType = chem_.batteryType;
        // Uses amps_, so the voltage includes the I·R offset of the current flowing. Jitter is
        // added after rounding, and the result is kept from going below 0.
        m.Voltage = std::max(0, Round(PackVolts(amps_) * 100) + Jitter(noise));
        m.Current = Round(std::abs(amps_) * 100);
        m.Capacity = Round(mah_);
        m.TemperatureC = Round(temperature_);
        if (chem_.balanceLead) {
            for (int i = 0; i < chem_.cells; ++i) {
                m.Cells[static_cast<std::size_t>(i)] =
                    std::max(0, Round(CellVolts(i, amps_) * 100) + Jitter(noise));
            }
        }
        const bool charging = phase == Phase::Charge;
        // Switches with the phase. LiPo charging gives 4.20 * 3 * 100 = 1260. Every other phase,
        // rest included, gives the cutoff: 990.
        m.VoltageLimit =
            Round((charging ? chem_.cvVoltsPerCell : chem_.cutoffVoltsPerCell) * chem_.cells * 100);
        // 120 % of nominal: 2.2 * 1000 * 1.2 = 2640 mAh for the LiPo pack.
        m.CapacityLimit = Round(chem_.capacityAh * 1000 * 1.2);
        m.TemperatureLimit = chem_.temperatureLimit;
        return m;
    }

    // Measurement noise: one digit either way, a quarter of the time each.
    static int Jitter(std::mt19937& noise) {
        // Of the eight residues, 0 gives -1, 1 gives +1 and the other six give 0.
        const std::uint32_t r = noise() % 8;
        return r == 0 ? -1 : r == 1 ? 1 : 0;
    }

  private:
    [[nodiscard]] Phase CurrentPhase() const noexcept {
        return phaseIndex_ < program_.size() ? program_[phaseIndex_] : Phase::Idle;
    }
    // With repeat, the index wraps at the end and every cell's capacity is scaled. A fade of 2 %
    // keeps 0.98, so 2.2 Ah becomes 2.156 Ah. Without repeat the index stays past the end, which
    // reads as Idle. The capacity counter is cleared only on entering Charge or Discharge, so a
    // Rest keeps reporting the previous run's total.
    void NextPhase() {
        ++phaseIndex_;
        if (phaseIndex_ == program_.size() && repeat_) {
            phaseIndex_ = 0;
            // The pack ages by a cycle; its state of charge stays where it was.
            for (double& capacity : capacityAh_) {
                capacity *= keptPerCycle_;
            }
        }
        cv_ = false;
        restLeft_ = kRestSeconds;
        const Phase next = CurrentPhase();
        if (next == Phase::Charge || next == Phase::Discharge) {
            mah_ = 0;  // the charger counts capacity per run
        }
    }
    [[nodiscard]] double CellVolts(int cell, double amps) const {
        // Positive current raises the terminal voltage and discharge lowers it. LiPo at -2.2 A
        // reads 0.11 V below the curve per cell.
        return Ocv(chem_.ocv, soc_[static_cast<std::size_t>(cell)]) + amps * chem_.cellOhms;
    }
    [[nodiscard]] double PackVolts(double amps) const {
        double volts = 0;
        for (int i = 0; i < chem_.cells; ++i) {
            volts += CellVolts(i, amps);
        }
        return volts;
    }

    const Chemistry& chem_;
    std::vector<Phase> program_;
    bool repeat_;
    double keptPerCycle_ = 1.0;  // share of the capacity a cycle leaves
    std::size_t phaseIndex_ = 0;
    // Only the first chem_.cells entries are used.
    std::array<double, kSimCells> capacityAh_{};
    std::array<double, kSimCells> soc_{};
    double ambient_ = 22;
    double temperature_ = 22;
    double amps_ = 0;
    double mah_ = 0;
    double restLeft_ = kRestSeconds;
    bool cv_ = false;
};

// Matches against ScenarioName for each kind, so the names are spelt in one place only. The match
// is exact and case-sensitive.
std::optional<ScenarioKind> ParseScenario(std::string_view name) noexcept {
    for (const ScenarioKind kind : {ScenarioKind::LipoCharge, ScenarioKind::NimhDischarge,
                                    ScenarioKind::Dual, ScenarioKind::Idle, ScenarioKind::Cycle}) {
        if (ScenarioName(kind) == name) {
            return kind;
        }
    }
    return std::nullopt;
}

// Cycle breaks out of the switch and takes the final return, as does any value outside the
// enumerators.
std::string_view ScenarioName(ScenarioKind kind) noexcept {
    switch (kind) {
        case ScenarioKind::LipoCharge:
            return "lipo-charge";
        case ScenarioKind::NimhDischarge:
            return "nimh-discharge";
        case ScenarioKind::Dual:
            return "dual";
        case ScenarioKind::Idle:
            return "idle";
        case ScenarioKind::Cycle:
            break;
    }
    return "cycle";
}

// setup drives all pack randomness, while noise_ gets a seed derived from the same seed, which
// gives it a separate stream. Each startSoc is drawn before the Battery constructor draws its own
// values.
Scenario::Scenario(ScenarioKind kind, std::uint32_t seed, double fadePercent)
    : noise_(seed ^ 0x5eed5eedu) {
    std::mt19937 setup(seed);
    // Idle builds no battery, so both channels report all zeros apart from InputVoltage.
    // fadePercent only reaches the Cycle pack.
    const bool lipo = kind == ScenarioKind::LipoCharge || kind == ScenarioKind::Dual;
    const bool nimh = kind == ScenarioKind::NimhDischarge || kind == ScenarioKind::Dual;
    if (lipo) {
        channels_[0] = std::make_unique<Battery>(kLipo3s, std::vector{Phase::Charge}, false,
                                                 Uniform(setup, 0.12, 0.20), setup);
    }
    // In Dual the LiPo is built first, so the NiMh pack's setup draws follow the LiPo's.
    if (nimh) {
        channels_[1] = std::make_unique<Battery>(kNimh6, std::vector{Phase::Discharge}, false,
                                                 Uniform(setup, 0.96, 0.99), setup);
    }
    if (kind == ScenarioKind::Cycle) {
        channels_[0] = std::make_unique<Battery>(
            kLipo3s, std::vector{Phase::Charge, Phase::Rest, Phase::Discharge, Phase::Rest}, true,
            Uniform(setup, 0.12, 0.20), setup, fadePercent);
    }
}

Scenario::~Scenario() = default;
Scenario::Scenario(Scenario&&) noexcept = default;
Scenario& Scenario::operator=(Scenario&&) noexcept = default;

// From now_ 0 to seconds 2.5 this takes slices of 1, 1 and 0.5. A time at or before now_ leaves
// the state unchanged.
void Scenario::AdvanceTo(double seconds) {
    while (now_ < seconds) {
        const double dt = std::min(kStepSeconds, seconds - now_);
        for (const auto& battery : channels_) {
            if (battery) {
                battery->Step(dt);
            }
        }
        now_ += dt;
    }
}

// Noise is drawn for channel 0, then channel 1, then the supply. Each call consumes noise, so two
// calls at the same time can differ.
ChargerMeasurement Scenario::Measure() {
    ChargerMeasurement m{};
    double drawn = 0;
    for (std::size_t c = 0; c < channels_.size(); ++c) {
        if (channels_[c]) {
            m[c] = channels_[c]->Measure(noise_);
            drawn += channels_[c]->ChargeAmps();
        }
    }
    const int supply =
        Round((kSupplyVolts - kSupplySagPerAmp * drawn) * 100) + Battery::Jitter(noise_);
    // Every channel, including an empty one, gets the same supply reading.
    for (ChannelMeasurement& channel : m) {
        channel.InputVoltage = supply;
    }
    return m;
}

}  // namespace volt::sim
