#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "app/lib/FrameStats.h"

using app::FrameSample;
using app::FrameStats;

namespace {

TEST(FrameStats, MeanAndNearestRankPercentile) {
    struct Case {
        std::vector<double> seconds;
        double meanMs, p95Ms;
    };
    std::vector<double> hundred;
    for (int i = 1; i <= 100; ++i) hundred.push_back(i * 1e-3);  // 1..100 ms
    const Case cases[] = {
        {{}, 0, 0},
        {{0.004}, 4, 4},
        {{0.003, 0.001, 0.002}, 2, 3},  // unsorted; rank ceil(2.85) = 3
        {hundred, 50.5, 95},
        {{0.001, 0.001, 0.001, 0.001, 0.001, 0.001, 0.001, 0.001, 0.001, 0.001,
          0.001, 0.001, 0.001, 0.001, 0.001, 0.001, 0.001, 0.001, 0.001, 0.021},
         2,
         1},  // one stall in twenty: the 95th percentile is the 19th value
    };
    for (const Case& c : cases) {
        std::vector<double> v = c.seconds;
        FrameStats::Figure f = FrameStats::Of(v);
        EXPECT_NEAR(f.mean, c.meanMs, 1e-9) << c.seconds.size();
        EXPECT_NEAR(f.p95, c.p95Ms, 1e-9) << c.seconds.size();
    }
}

TEST(FrameStats, SummaryPartsAndInterval) {
    FrameStats stats;
    FrameStats::Summary firstTen;
    // Ten frames: 1 ms simulation, 8 ms submission of which 2 ms outline, 1 ms presentation; then
    // ten frames twice as slow.
    for (int i = 0; i < 20; ++i) {
        const double k = i < 10 ? 1 : 2;
        stats.Add({0.001 * k, 0.008 * k, 0.001 * k, 0.002 * k});
        if (i == 9) {
            firstTen = stats.SummarizeInterval();
            stats.StartInterval();
        }
    }
    FrameStats::Summary all = stats.Summarize();
    EXPECT_EQ(all.frames, 20);
    EXPECT_NEAR(all.total.mean, 15, 1e-9);
    EXPECT_NEAR(all.total.p95, 20, 1e-9);
    EXPECT_NEAR(all.submission.mean, 12, 1e-9);
    EXPECT_NEAR(all.outline.mean, 3, 1e-9);
    EXPECT_NEAR(all.outlineShare, 0.2, 1e-9);

    EXPECT_EQ(firstTen.frames, 10);
    EXPECT_NEAR(firstTen.total.p95, 10, 1e-9);
    FrameStats::Summary last = stats.SummarizeInterval();
    EXPECT_EQ(last.frames, 10);
    EXPECT_NEAR(last.simulation.mean, 2, 1e-9);
    EXPECT_NEAR(last.submission.p95, 16, 1e-9);
    stats.StartInterval();
    EXPECT_EQ(stats.SummarizeInterval().frames, 0);
    EXPECT_EQ(stats.Summarize().frames, 20);

    nlohmann::json j = FrameStats::ToJson(all);
    EXPECT_EQ(j["frames"], 20);
    EXPECT_NEAR(j["presentation"]["meanMs"].get<double>(), 1.5, 1e-9);
    EXPECT_NEAR(j["outline"]["p95Ms"].get<double>(), 4, 1e-9);
    EXPECT_NEAR(j["frame"]["meanMs"].get<double>(), 15, 1e-9);

    std::vector<std::string> block = FrameStats::Block(all, "Frame time");
    ASSERT_EQ(block.size(), 5u);
    EXPECT_NE(block[0].find("20 frames"), std::string::npos) << block[0];
    EXPECT_NE(block[3].find("outline"), std::string::npos) << block[3];
    EXPECT_NE(block[3].find("20.0 %"), std::string::npos) << block[3];
}

// An hour at 60 fps and more: what is stored stops growing once the bins of the frame times seen
// are there, and the percentile still agrees with the exact one over every sample.
TEST(FrameStats, StoresBinsNotSamples) {
    FrameStats stats;
    std::vector<double> totals;
    uint64_t x = 12345;
    auto next = [&x] {  // frame times spread from 0.1 ms to about 50 ms, with a long tail
        x = x * 6364136223846793005ull + 1442695040888963407ull;
        const double u = static_cast<double>(x >> 11) / 9007199254740992.0;
        return 1e-4 * std::exp(6.2 * u * u);
    };
    size_t binsAtHour = 0;
    const int64_t hour = 60 * 60 * 60;
    for (int64_t frame = 1; frame <= 4 * hour; ++frame) {
        FrameSample s{next() * 0.1, next(), next() * 0.05, 0};
        s.outline = s.submission * 0.25;
        stats.Add(s);
        if (frame <= hour) totals.push_back(s.total());
        if (frame == hour) binsAtHour = stats.storedBins();
        if (frame % hour == 0) stats.StartInterval();
    }
    EXPECT_EQ(stats.frames(), 4 * hour);
    EXPECT_LE(stats.storedBins(), 10u * FrameStats::kMaxBins);
    EXPECT_LE(stats.storedBins(), binsAtHour + 100) << "kept growing after the first hour";
    // Every sample kept would be 5 values a frame, 1.08 million an hour.
    EXPECT_LT(binsAtHour, 20000u);

    FrameStats hourOnly;
    x = 12345;
    for (int64_t frame = 0; frame < hour; ++frame) {
        FrameSample s{next() * 0.1, next(), next() * 0.05, 0};
        s.outline = s.submission * 0.25;
        hourOnly.Add(s);
    }
    const FrameStats::Figure exact = FrameStats::Of(totals);
    const FrameStats::Figure binned = hourOnly.Summarize().total;
    EXPECT_NEAR(binned.mean, exact.mean, 1e-9 * exact.mean);
    EXPECT_LE(binned.p95, exact.p95 * 1.005 + 1e-12);
    EXPECT_GE(binned.p95, exact.p95 / 1.005 - 1e-12);
}

}  // namespace
