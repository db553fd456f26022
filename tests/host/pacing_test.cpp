// The main loop's pacing against a fake millisecond clock: the loop below makes the
// same calls as host_main_loop, with sleeps that advance the clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "host/pacing.h"
#include "machine/console.h"

namespace {

struct FakeLoop {
    Pacing pacing;
    uint32_t clock;
    uint32_t burst_ms;  // host time a burst takes
    uint32_t sleep_ms;  // longest sleep between polls
    std::vector<uint32_t> bursts;  // the clock at each burst's start

    explicit FakeLoop(uint32_t start = 0, uint32_t burst = 1, uint32_t sleep = 5)
        : pacing{}, clock(start), burst_ms(burst), sleep_ms(sleep) {
        host_pacing_start(pacing, clock);
    }

    void run_for(uint32_t ms) {
        const uint32_t end = clock + ms;
        while (int32_t(end - clock) > 0) {
            if (host_burst_due(pacing, clock)) {
                bursts.push_back(clock);
                clock += burst_ms;
                continue;
            }
            const uint32_t wait = host_pacing_wait(pacing, clock);
            ASSERT_GT(wait, 0u) << "no burst due, yet nothing to wait for, at " << clock;
            clock += std::min(wait, sleep_ms);
        }
    }

    size_t bursts_from(uint32_t from) const {
        return size_t(std::count_if(bursts.begin(), bursts.end(), [&](uint32_t t) { return int32_t(t - from) >= 0; }));
    }
};

}  // namespace

// 50 bursts a second, whatever the burst costs and however coarse the sleeps,
// because each is timed from when the previous one was due.
TEST(Pacing, FiftyBurstsEverySecond) {
    struct Case { const char *what; uint32_t start, burst_ms, sleep_ms; };
    const Case cases[] = {
        {"cheap bursts, fine sleeps", 0, 0, 1},
        {"bursts of 3 ms, sleeps of 5", 1000, 3, 5},
        {"sleeps of 7 ms overshoot each due time", 0, 1, 7},
        {"bursts of 19 ms", 0, 19, 5},
        {"the tick count wraps during the run", 0xFFFFF000u, 2, 5},
    };
    for (const Case &c : cases) {
        FakeLoop loop(c.start, c.burst_ms, c.sleep_ms);
        loop.run_for(10000);
        EXPECT_EQ(loop.bursts.size(), 500u) << c.what;
        for (size_t i = 1; i < loop.bursts.size(); i++) {
            // Never two due times apart by other than 20 ms: a late one is run late.
            ASSERT_LE(uint32_t(loop.bursts[i] - c.start), 20 * i + 20) << c.what << ": burst " << i;
            ASSERT_GE(uint32_t(loop.bursts[i] - c.start), 20 * i) << c.what << ": burst " << i;
        }
    }
}

// A stall of 500 ms gives one burst when it ends and 50 a second after, not 25 extra
// bursts back to back; a delay within 100 ms is made up at once.
TEST(Pacing, StallRestartsInsteadOfCatchingUp) {
    FakeLoop loop;
    loop.run_for(1000);
    const size_t before = loop.bursts.size();
    loop.clock += 500;  // the host stops the program for 500 ms
    const uint32_t resumed = loop.clock;
    loop.run_for(1000);
    EXPECT_EQ(before, 50u);
    ASSERT_GT(loop.bursts.size(), before);
    EXPECT_EQ(loop.bursts[before], resumed) << "one burst as soon as the stall ends";
    EXPECT_EQ(loop.bursts_from(resumed), 50u) << "no catching up of the stalled 500 ms";
    EXPECT_EQ(loop.bursts[before + 1], resumed + 20) << "the next one 20 ms later";

    FakeLoop late(0, 0, 5);  // bursts that take no time: the owed ones run at one moment
    late.run_for(200);
    late.clock += 60;  // 60 ms behind: three bursts are owed
    const uint32_t at = late.clock;
    late.run_for(1);
    EXPECT_EQ(late.bursts_from(at), 4u) << "the bursts due in the last 60 ms, run at once";
}

// Start and resume after a pause: a burst at once, then every 20 ms.
TEST(Pacing, WaitUntilTheNextBurst) {
    Pacing p{};
    host_pacing_start(p, 5000);
    EXPECT_EQ(host_pacing_wait(p, 5000), 0u);
    EXPECT_TRUE(host_burst_due(p, 5000));
    EXPECT_FALSE(host_burst_due(p, 5000));
    EXPECT_EQ(host_pacing_wait(p, 5000), 20u);
    EXPECT_EQ(host_pacing_wait(p, 5013), 7u);
    EXPECT_FALSE(host_burst_due(p, 5019));
    EXPECT_TRUE(host_burst_due(p, 5020));
    EXPECT_EQ(host_pacing_wait(p, 5030), 10u);
    host_pacing_start(p, 0xFFFFFFFEu);
    EXPECT_TRUE(host_burst_due(p, 0xFFFFFFFEu));
    EXPECT_EQ(host_pacing_wait(p, 0xFFFFFFFFu), 19u) << "across the wrap of the tick count";
}

// Each burst is shortened by what the one before ran past its end, so n bursts are
// exactly n x 30,000 cycles; a machine whose time jumped starts afresh.
TEST(Pacing, BurstsKeepToTheirCycles) {
    int64_t end = 1000, now = 1000;
    const int32_t overshoots[] = {0, 3, 7, 1, 12, 0, 5};
    for (int32_t over : overshoots) {
        const int32_t budget = host_burst_cycles(end, now);
        EXPECT_EQ(now + budget, end);
        EXPECT_GE(budget, BURST_CYCLES - 12);
        now += budget + over;
    }
    EXPECT_EQ(end, 1000 + int64_t(std::size(overshoots)) * BURST_CYCLES);
    now = end + 5 * BURST_CYCLES;  // the state of another moment loaded
    EXPECT_EQ(host_burst_cycles(end, now), BURST_CYCLES);
    EXPECT_EQ(end, now + BURST_CYCLES);
}
