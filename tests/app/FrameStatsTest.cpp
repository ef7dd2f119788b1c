#include <gtest/gtest.h>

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
    // Ten frames: 1 ms simulation, 8 ms submission of which 2 ms outline, 1 ms presentation; then
    // ten frames twice as slow.
    for (int i = 0; i < 20; ++i) {
        const double k = i < 10 ? 1 : 2;
        stats.Add({0.001 * k, 0.008 * k, 0.001 * k, 0.002 * k});
    }
    FrameStats::Summary all = stats.Summarize();
    EXPECT_EQ(all.frames, 20);
    EXPECT_NEAR(all.total.mean, 15, 1e-9);
    EXPECT_NEAR(all.total.p95, 20, 1e-9);
    EXPECT_NEAR(all.submission.mean, 12, 1e-9);
    EXPECT_NEAR(all.outline.mean, 3, 1e-9);
    EXPECT_NEAR(all.outlineShare, 0.2, 1e-9);

    FrameStats::Summary last = stats.Summarize(10);
    EXPECT_EQ(last.frames, 10);
    EXPECT_NEAR(last.simulation.mean, 2, 1e-9);
    EXPECT_EQ(stats.Summarize(20).frames, 0);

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

}  // namespace
