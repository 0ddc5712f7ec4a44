#pragma once
// How long work (a decode, a file read or written) tells its caller how far it has come and
// learns that it is to stop.
#include <cstdint>
#include <exception>
#include <functional>

// Called now and then while the work runs, with the part done so far (0 to 1); returning
// false stops the work. It may let the window handle its events.
using WorkProgress = std::function<bool(double done)>;

// One stage of the work, reporting its own work as a share of the whole.
class ProgressStage {
public:
    // Reports nowhere and never stops.
    ProgressStage() = default;
    // The stage takes the share from .. to of the work that progress is told about; progress
    // must outlive the stage.
    ProgressStage(const WorkProgress& progress, double from, double to);

    // The part from .. to (shares of this stage) of this stage.
    ProgressStage Part(double from, double to) const;

    // done of total units of this stage are done. False when the work is to stop: the caller
    // said so, or its report threw (kept for RethrowFailure). Safe to call from C callbacks.
    bool Report(std::int64_t done, std::int64_t total) noexcept;
    bool Stopped() const { return stopped_; }
    // The share of this stage reported last (0 before the first report).
    double Reached() const { return reached_; }
    // Throws what the report threw when that stopped the work; returns otherwise.
    void RethrowFailure() const {
        if (failure_) std::rethrow_exception(failure_);
    }

private:
    const WorkProgress* progress_ = nullptr;
    double from_ = 0, to_ = 1;
    double reached_ = 0;
    bool stopped_ = false;
    std::exception_ptr failure_;
};
