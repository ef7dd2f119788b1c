/*
 * Feeds each frame sample into two sets of histograms, one for the whole run and one for the
 * current interval, so clearing the interval leaves the run's figures alone. A summary is computed
 * from either set on request and then turned into text or JSON. Times go in as seconds and become
 * milliseconds when a figure is computed, so the formatting code receives milliseconds.
 */
#include "app/lib/FrameStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace app {

FrameStats::Figure FrameStats::Of(std::vector<double>& values) {
    Figure f;
    if (values.empty()) return f;
    double sum = 0;
    for (double v : values) sum += v;
    std::sort(values.begin(), values.end());
    // Nearest rank, counted from 1: 30 values give ceil(28.5) = 29, so index 28, the second
    // largest.
    const size_t rank = static_cast<size_t>(std::ceil(0.95 * static_cast<double>(values.size())));
    f.mean = sum / static_cast<double>(values.size()) * 1e3;
    f.p95 = values[std::clamp<size_t>(rank, 1, values.size()) - 1] * 1e3;
    return f;
}

namespace {

constexpr double kSmallest = 1e-6;  // seconds: the first bin's lower edge
const double kLogStep = std::log(1.005);

// Bin 0 takes what is below the first edge; bin 1 starts at that edge and each further bin is
// 1.005 times wider. For 10 ms, ln(10000) / ln(1.005) is about 1846.7, so the bin is 1847. The cap
// is applied while the value is still a double, so a huge or infinite time cannot overflow the
// cast; the highest index is kMaxBins - 1.
int BinOf(double seconds) {
    if (!(seconds >= kSmallest)) return 0;  // also NaN
    const double steps = std::floor(std::log(seconds / kSmallest) / kLogStep);
    return 1 + static_cast<int>(std::min(steps, static_cast<double>(FrameStats::kMaxBins - 2)));
}

}  // namespace

void FrameStats::Histogram::Add(double seconds) {
    Bin& bin = _bins[BinOf(seconds)];
    if (bin.count == 0 || seconds > bin.max) bin.max = seconds;
    ++bin.count;
    _sum += seconds;
    ++_count;
}

FrameStats::Figure FrameStats::Histogram::figure() const {
    Figure f;
    if (_count == 0) return f;
    f.mean = _sum / static_cast<double>(_count) * 1e3;
    const auto rank = static_cast<int64_t>(std::ceil(0.95 * static_cast<double>(_count)));
    int64_t seen = 0;
    // The map iterates by rising index, which is rising time, so the running count finds the bin
    // holding the ranked sample. With 30 samples in bins of 20, 8 and 2 the rank is 29; the count
    // goes 20, 28, 30 and the third bin's maximum is reported.
    for (const auto& [index, bin] : _bins) {
        seen += bin.count;
        if (seen >= std::max<int64_t>(rank, 1)) {
            f.p95 = bin.max * 1e3;
            break;
        }
    }
    return f;
}

void FrameStats::Parts::Add(const FrameSample& s) {
    simulation.Add(s.simulation);
    submission.Add(s.submission);
    presentation.Add(s.presentation);
    outline.Add(s.outline);
    // The total leaves outline out, as that time is already inside submission.
    total.Add(s.total());
}

size_t FrameStats::Parts::bins() const {
    return simulation.bins() + submission.bins() + presentation.bins() + outline.bins() + total.bins();
}

FrameStats::Summary FrameStats::Parts::Summarize() const {
    Summary s;
    s.frames = frames();
    if (s.frames == 0) return s;
    s.simulation = simulation.figure();
    s.submission = submission.figure();
    s.presentation = presentation.figure();
    s.outline = outline.figure();
    s.total = total.figure();
    // A ratio of means, with 0 when the mean frame is 0 so nothing divides by zero.
    s.outlineShare = s.total.mean > 0 ? s.outline.mean / s.total.mean : 0;
    return s;
}

void FrameStats::Add(const FrameSample& s) {
    _run.Add(s);
    _interval.Add(s);
}

namespace {
std::string Row(const char* name, const FrameStats::Figure& f, double ofMean) {
    char buf[160];
    // A 4 ms mean in a 16 ms mean frame prints 25.0 %. The outline row's share is also contained
    // in the submission row's, so the column adds up to more than 100 when outlines took time.
    std::snprintf(buf, sizeof buf, "  %-22s mean %8.3f ms   p95 %8.3f ms   %5.1f %%", name, f.mean, f.p95,
                  ofMean > 0 ? 100.0 * f.mean / ofMean : 0.0);
    return buf;
}
}  // namespace

std::vector<std::string> FrameStats::Block(const Summary& s, const std::string& heading) {
    std::vector<std::string> lines;
    char buf[200];
    std::snprintf(buf, sizeof buf, "%s: %lld frames, mean frame %.3f ms (%.1f fps), p95 %.3f ms",
                  heading.c_str(), static_cast<long long>(s.frames), s.total.mean,
                  s.total.mean > 0 ? 1e3 / s.total.mean : 0.0, s.total.p95);
    lines.emplace_back(buf);
    const double m = s.total.mean;
    lines.push_back(Row("simulation", s.simulation, m));
    lines.push_back(Row("render submission", s.submission, m));
    lines.push_back(Row("  of it outline passes", s.outline, m));
    lines.push_back(Row("presentation", s.presentation, m));
    return lines;
}

std::string FrameStats::Line(const Summary& s, double seconds) {
    char buf[260];
    std::snprintf(buf, sizeof buf,
                  "Frame stats (last %.1f s, %lld frames): frame %.2f/%.2f ms, simulation %.2f/%.2f, "
                  "submission %.2f/%.2f (outline %.2f/%.2f), presentation %.2f/%.2f (mean/p95)",
                  seconds, static_cast<long long>(s.frames), s.total.mean, s.total.p95, s.simulation.mean,
                  s.simulation.p95, s.submission.mean, s.submission.p95, s.outline.mean, s.outline.p95,
                  s.presentation.mean, s.presentation.p95);
    return buf;
}

nlohmann::json FrameStats::ToJson(const Summary& s) {
    auto figure = [](const Figure& f) { return nlohmann::json{{"meanMs", f.mean}, {"p95Ms", f.p95}}; };
    return nlohmann::json{{"frames", s.frames},
                          {"frame", figure(s.total)},
                          {"simulation", figure(s.simulation)},
                          {"submission", figure(s.submission)},
                          {"outline", figure(s.outline)},
                          {"presentation", figure(s.presentation)},
                          {"outlineShare", s.outlineShare}};
}

}  // namespace app
