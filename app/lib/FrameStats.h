#pragma once
// `vorsk --stats`: where a frame's time goes. Each frame adds one sample: simulation (the engine
// step without its render phase), render submission (culling, draw lists, the features' passes
// and their draw calls), presentation (the swap, and the wait for the GPU when the window is
// measured) and, inside submission, the outline passes. Reported as mean and 95th percentile.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace app {

struct FrameSample {
    double simulation = 0, submission = 0, presentation = 0, outline = 0;  // seconds
    double total() const { return simulation + submission + presentation; }
};

class FrameStats {
  public:
    struct Figure {
        double mean = 0, p95 = 0;  // milliseconds
    };
    struct Summary {
        int64_t frames = 0;
        Figure simulation, submission, presentation, outline, total;
        double outlineShare = 0;  // of the mean frame, 0..1
    };

    void Add(const FrameSample& s) { _samples.push_back(s); }
    int64_t frames() const { return static_cast<int64_t>(_samples.size()); }
    // Over the samples from `first` on (every sample by default).
    Summary Summarize(size_t first = 0) const;

    // The exit report: a heading and one line a part.
    static std::vector<std::string> Block(const Summary& s, const std::string& heading);
    // One line for the periodic report.
    static std::string Line(const Summary& s, double seconds);
    // The snapshot's "stats" value.
    static nlohmann::json ToJson(const Summary& s);

    // Mean and nearest-rank 95th percentile of `values` (sorted in place), in milliseconds.
    static Figure Of(std::vector<double>& values);

  private:
    std::vector<FrameSample> _samples;
};

}  // namespace app
