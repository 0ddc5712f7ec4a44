/*
 * A stage maps its own done-of-total onto its slice of the whole and passes that share to the
 * shared callback; Part narrows the slice, so parts of parts still report shares of the whole.
 */
#include "platform/WorkProgress.h"

#include <algorithm>

// A WorkProgress that holds no function counts as no callback at all.
ProgressStage::ProgressStage(const WorkProgress& progress, double from, double to)
    : progress_(progress ? &progress : nullptr), from_(from), to_(to) {}

ProgressStage ProgressStage::Part(double from, double to) const {
    ProgressStage part;
    part.progress_ = progress_;
    part.from_ = from_ + (to_ - from_) * from;
    part.to_ = from_ + (to_ - from_) * to;
    return part;
}

bool ProgressStage::Report(std::int64_t done, std::int64_t total) noexcept {
    if (stopped_) return false;
    // Example: a stage spanning 0.5 to 1 with done 3 of total 4 reports 0.5 + 0.5 * 0.75 = 0.875;
    // a total of 0 counts as finished.
    const double share = total > 0 ? std::clamp(double(done) / double(total), 0.0, 1.0) : 1.0;
    reached_ = share;
    if (!progress_) return true;
    try {
        stopped_ = !(*progress_)(from_ + (to_ - from_) * share);
    } catch (...) {
        failure_ = std::current_exception();
        stopped_ = true;
    }
    return !stopped_;
}
