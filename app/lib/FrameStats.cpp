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
    const size_t rank = static_cast<size_t>(std::ceil(0.95 * static_cast<double>(values.size())));
    f.mean = sum / static_cast<double>(values.size()) * 1e3;
    f.p95 = values[std::clamp<size_t>(rank, 1, values.size()) - 1] * 1e3;
    return f;
}

FrameStats::Summary FrameStats::Summarize(size_t first) const {
    Summary s;
    if (first >= _samples.size()) return s;
    std::vector<double> part;
    part.reserve(_samples.size() - first);
    auto figure = [&](double (*get)(const FrameSample&)) {
        part.clear();
        for (size_t i = first; i < _samples.size(); ++i) part.push_back(get(_samples[i]));
        return Of(part);
    };
    s.frames = static_cast<int64_t>(_samples.size() - first);
    s.simulation = figure([](const FrameSample& x) { return x.simulation; });
    s.submission = figure([](const FrameSample& x) { return x.submission; });
    s.presentation = figure([](const FrameSample& x) { return x.presentation; });
    s.outline = figure([](const FrameSample& x) { return x.outline; });
    s.total = figure([](const FrameSample& x) { return x.total(); });
    s.outlineShare = s.total.mean > 0 ? s.outline.mean / s.total.mean : 0;
    return s;
}

namespace {
std::string Row(const char* name, const FrameStats::Figure& f, double ofMean) {
    char buf[160];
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
