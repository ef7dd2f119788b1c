#pragma once
// `vorsk --stats`: where a frame's time goes. Each frame adds one sample: simulation (the engine
// step without its render phase), render submission (culling, draw lists, the features' passes
// and their draw calls), presentation (the swap, and the wait for the GPU when the window is
// measured) and, inside submission, the outline passes. Reported as mean and 95th percentile.
//
// Samples are not kept: each part goes into a histogram of log-spaced bins (0.5 % wide), so an
// hour-long run holds no more than a short one. The mean is exact; the 95th percentile is the
// largest sample of the bin holding the nearest-rank sample, within 0.5 % of the exact one.
#include <cstdint>
#include <map>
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

    // The distribution of one part's samples.
    class Histogram {
      public:
        void Add(double seconds);
        Figure figure() const;
        int64_t count() const { return _count; }
        size_t bins() const { return _bins.size(); }

      private:
        struct Bin {
            int64_t count = 0;
            double max = 0;
        };
        std::map<int, Bin> _bins;  // at most kMaxBins entries
        double _sum = 0;
        int64_t _count = 0;
    };
    // Bins from 1 µs to 1000 s and one for everything below; longer samples share the last.
    static constexpr int kMaxBins = 4157;

    void Add(const FrameSample& s);
    int64_t frames() const { return _run.frames(); }
    Summary Summarize() const { return _run.Summarize(); }
    // Since the last StartInterval (or the start), for the periodic report.
    Summary SummarizeInterval() const { return _interval.Summarize(); }
    void StartInterval() { _interval = {}; }
    // Bins held over every part, the run's and the interval's: bounded, whatever the frame count.
    size_t storedBins() const { return _run.bins() + _interval.bins(); }

    // The exit report: a heading and one line a part.
    static std::vector<std::string> Block(const Summary& s, const std::string& heading);
    // One line for the periodic report.
    static std::string Line(const Summary& s, double seconds);
    // The snapshot's "stats" value.
    static nlohmann::json ToJson(const Summary& s);

    // Mean and exact nearest-rank 95th percentile of `values` (sorted in place), in milliseconds.
    static Figure Of(std::vector<double>& values);

  private:
    struct Parts {
        Histogram simulation, submission, presentation, outline, total;
        void Add(const FrameSample& s);
        int64_t frames() const { return total.count(); }
        size_t bins() const;
        Summary Summarize() const;
    };
    Parts _run, _interval;
};

}  // namespace app
