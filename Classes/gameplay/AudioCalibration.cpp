/*
 * Collects each tap's distance from its nearest click and reduces them to one delay in
 * milliseconds. addTap filters and stores; offsetMs takes a median, drops the strays and takes it
 * again, so a few bad taps cannot drag the result.
 */
#include "gameplay/AudioCalibration.h"

#include <algorithm>
#include <cmath>

namespace {

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

}  // namespace

void AudioCalibration::addTap(double time) {
    // A tap at 2.3 s gives 2.17, so click 2 at 2.2 s and an offset of 0.1 s. One slightly before
    // the first click still rounds to 0 and counts as early.
    const int nearest = int(std::lround((time - kFirstClick) / kInterval));
    if (nearest < 0 || nearest >= kClicks) return;
    const double offset = time - clickTime(nearest);
    if (std::fabs(offset) >= kInterval / 2.0) return;
    mOffsets.push_back(offset);
}

std::optional<int> AudioCalibration::offsetMs() const {
    if (usableTaps() < kMinTaps) return std::nullopt;
    const std::optional<double> seconds = robustMedian(mOffsets);
    if (!seconds) return std::nullopt;
    return int(std::lround(*seconds * 1000.0));
}

std::optional<double> AudioCalibration::robustMedian(std::vector<double> values) {
    if (values.empty()) return std::nullopt;
    const double first = median(values);
    std::vector<double> spread;
    spread.reserve(values.size());
    for (double v : values)
        spread.push_back(std::fabs(v - first));
    // The median absolute deviation, scaled to a standard deviation for normally spread taps.
    const double limit = std::max(3.0 * 1.4826 * median(spread), kOutlierFloor);
    std::vector<double> kept;
    for (double v : values)
        if (std::fabs(v - first) <= limit) kept.push_back(v);
    // median needs at least one value, and kept has one: the smallest deviation cannot exceed the
    // median deviation, which lies within the limit.
    return median(kept);
}
