// The VIA driven as the CPU drives it: register writes and reads, then per-cycle steps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machine/beam.h"
#include "machine_fixture.h"

namespace {

// The low byte goes first: the T1C-H write loads the counter from the low latch and the byte
// written and starts the count, so the reverse order would start it with an old low byte.
void start_timer1(uint16_t latch) {
    machine_via_write(VIA_T1CL, static_cast<uint8_t>(latch));
    machine_via_write(VIA_T1CH, static_cast<uint8_t>(latch >> 8));
}

// The cycles (1-based, counted from the first step after the write) at which `flag`
// is found set after a step, clearing it each time, over `cycles` steps.
std::vector<int> flag_cycles(uint8_t flag, int cycles) {
    std::vector<int> at;
    for (int c = 1; c <= cycles; c++) {
        // One cycle per call, so that a flag can be tied to the exact cycle that raised it. The
        // chip is left `cycles` further on when the function returns.
        via_cycles(1);
        if (via.ifr & flag) {
            at.push_back(c);
            // Without this clear, a single interrupt would be listed again for every later cycle.
            machine_via_write(VIA_IFR, flag);
        }
    }
    return at;
}

// Each number is followed by a space, so expected strings need one at the end, as in "3 9 15 ",
// and an empty list gives "".
std::string show(const std::vector<int> &v) {
    std::string s;
    for (int x : v) s += std::to_string(x) + " ";
    return s;
}

// Shared by the one-shot and the free-running test; in both, the first flag comes in cycle latch +
// 1.
struct OneShotCase {
    const char *what;
    uint16_t latch;
};

// With latch 3 the counter goes 3, 2, 1, 0, 0xFFFF: PB7 is low after cycles 1 to 3, and the flag
// and PB7 rise together in cycle 4. With latch 0 the inner loop is skipped and both rise in cycle
// 1.
TEST(ViaTimer1, OneShotHoldsPb7LowForLatchCyclesThenInterruptsOnce) {
    const OneShotCase cases[] = {
        {"latch 0", 0x0000}, {"latch 1", 0x0001}, {"latch 3", 0x0003}, {"latch 0x0102", 0x0102},
    };
    for (const OneShotCase &c : cases) {
        machine_reset();
        // Bit 7 of an IER write selects setting rather than clearing. With the enable in place the
        // expiry shows as 0xC0: the timer's flag 0x40 plus the interrupt bit 0x80.
        machine_via_write(VIA_IER, IER_SET | IFR_T1);
        // Bit 7 of an ORB read follows the timer only while this ACR bit is set; otherwise it
        // returns the bit last written.
        machine_via_write(VIA_ACR, ACR_PB7_T1);
        start_timer1(c.latch);
        ASSERT_EQ(via.ifr, 0) << c.what;
        for (int cycle = 1; cycle <= c.latch; cycle++) {
            via_cycles(1);
            ASSERT_EQ(via.t1_pb7, 0) << c.what << ": PB7 in cycle " << cycle;
            ASSERT_EQ(machine_via_read(VIA_ORB) & 0x80, 0) << c.what << ": ORB bit 7 in cycle " << cycle;
            ASSERT_EQ(via.ifr, 0) << c.what << ": IFR in cycle " << cycle;
        }
        via_cycles(1);
        EXPECT_EQ(via.ifr, 0xC0) << c.what << ": IFR in cycle latch + 1";
        EXPECT_EQ(via.t1_pb7, 0x80) << c.what << ": PB7 rises with the flag";
        EXPECT_EQ(machine_via_read(VIA_ORB) & 0x80, 0x80) << c.what;
        EXPECT_EQ(via.t1_counter, 0xFFFF) << c.what;
        via_cycles(1);
        EXPECT_EQ(via.t1_counter, 0xFFFE) << c.what << ": the counter rolls on";

        // No second interrupt, even across the next wrap of the counter.
        machine_via_write(VIA_IFR, IFR_T1);
        // The counter stands at 0xFFFE here, so 131,072 steps take it through 0 twice. A one-shot
        // timer must raise neither its flag nor a PB7 change at either pass.
        EXPECT_EQ(show(flag_cycles(IFR_T1, 2 * 65536)), "") << c.what;
        EXPECT_EQ(via.t1_pb7, 0x80) << c.what;
    }
}

// With latch 4 the period is 5, so flags and PB7 changes are both expected in cycles 5, 10, 15 and
// 20.
TEST(ViaTimer1, FreeRunningInterruptsAndTogglesPb7EveryLatchPlusOneCycles) {
    const OneShotCase cases[] = {{"latch 0", 0}, {"latch 1", 1}, {"latch 4", 4}};
    for (const OneShotCase &c : cases) {
        machine_reset();
        machine_via_write(VIA_ACR, ACR_T1_FREE_RUN | ACR_PB7_T1);
        start_timer1(c.latch);
        const int period = c.latch + 1;
        std::string expected, got;
        for (int k = 1; k <= 4; k++) expected += std::to_string(k * period) + " ";
        std::vector<int> pb7_changes;
        // Sampled after the start, which has already pulled PB7 low, so the first change recorded
        // is the rise at the first expiry.
        uint8_t pb7 = via.t1_pb7;
        std::vector<int> flags;
        for (int cycle = 1; cycle <= 4 * period; cycle++) {
            via_cycles(1);
            if (via.t1_pb7 != pb7) pb7_changes.push_back(cycle);
            pb7 = via.t1_pb7;
            if (via.ifr & IFR_T1) {
                flags.push_back(cycle);
                machine_via_write(VIA_IFR, IFR_T1);
            }
        }
        EXPECT_EQ(show(flags), expected) << c.what << ": flag cycles";
        EXPECT_EQ(show(pb7_changes), expected) << c.what << ": PB7 toggles";
        EXPECT_EQ(via.t1_pb7, 0) << c.what << ": four toggles from low end low";
    }

    // A latch written while running sets the period from the next reload on.
    machine_reset();
    machine_via_write(VIA_ACR, ACR_T1_FREE_RUN);
    start_timer1(2);
    machine_via_write(VIA_T1LL, 5);
    machine_via_write(VIA_T1LH, 0);
    EXPECT_EQ(via.t1_counter, 2) << "a latch write does not load the counter";
    // The count of 2 already under way ends in cycle 3; the reload then takes the new latch 5, a
    // period of 6, which gives 9 and 15.
    EXPECT_EQ(show(flag_cycles(IFR_T1, 15)), "3 9 15 ");
}

TEST(ViaTimer1, ReadingT1clStopsTheTimerAndCancelsItsInterrupt) {
    machine_reset();
    machine_via_write(VIA_IER, IER_SET | IFR_T1);
    machine_via_write(VIA_ACR, ACR_PB7_T1);
    start_timer1(3);
    // Latch 3 expires in the fourth cycle, leaving the counter at 0xFFFF, which is why both byte
    // reads below return 0xFF.
    via_cycles(4);
    ASSERT_EQ(via.ifr, 0xC0);
    // The high byte is read first because the T1C-L read stops the timer and clears the flag; the
    // other way round, the check for side effects would have nothing left to see.
    EXPECT_EQ(machine_via_read(VIA_T1CH), 0xFF);
    EXPECT_EQ(via.ifr, 0xC0) << "a T1C-H read has no side effect";
    EXPECT_EQ(machine_via_read(VIA_T1CL), 0xFF) << "the counter's low byte at this moment";
    EXPECT_EQ(via.ifr, 0x00);
    via_cycles(10);
    EXPECT_EQ(via.t1_counter, 0xFFFF) << "stopped";

    // Read during the count: PB7 returns high and no interrupt comes.
    start_timer1(0x0010);
    // Three cycles take 0x0010 down to 0x000D, the value the T1C-L read returns and at which the
    // counter then stays.
    via_cycles(3);
    EXPECT_EQ(via.t1_pb7, 0);
    EXPECT_EQ(machine_via_read(VIA_T1CL), 0x0D);
    EXPECT_EQ(via.t1_pb7, 0x80);
    EXPECT_EQ(show(flag_cycles(IFR_T1, 100)), "");
    EXPECT_EQ(via.t1_counter, 0x000D);

    // T1L-H alone neither loads the counter nor touches the flag.
    start_timer1(0);
    // Latch 0 expires in this one cycle, so a pending flag and a counter of 0xFFFF are there for
    // the T1L-H write to leave alone.
    via_cycles(1);
    ASSERT_EQ(via.ifr, 0xC0);
    machine_via_write(VIA_T1LH, 0x12);
    EXPECT_EQ(via.ifr, 0xC0);
    EXPECT_EQ(via.t1_counter, 0xFFFF);
    EXPECT_EQ(machine_via_read(VIA_T1LH), 0x12);
    EXPECT_EQ(machine_via_read(VIA_T1LL), 0x00);
}

// The load is written low byte first, then high; the T2C-H write fills the counter at once, before
// any cycle has passed.
struct Timer2Case {
    const char *what;
    uint8_t acr;
    uint16_t load;
    const char *flags;  // cycles at which the flag is seen, over 2 * 65536 + 300 cycles
};

TEST(ViaTimer2, InterruptsOnceAtLoadPlusOneUnlessCountingPulses) {
    const Timer2Case cases[] = {
        {"load 0", 0x00, 0x0000, "1 "},
        {"load 5", 0x00, 0x0005, "6 "},
        {"load 0x0120", 0x00, 0x0120, "289 "},
        {"pulse counting stands still", ACR_T2_PULSES, 0x0005, ""},
    };
    for (const Timer2Case &c : cases) {
        machine_reset();
        machine_via_write(VIA_IER, IER_SET | IFR_T2);
        machine_via_write(VIA_ACR, c.acr);
        machine_via_write(VIA_T2CL, static_cast<uint8_t>(c.load));
        machine_via_write(VIA_T2CH, static_cast<uint8_t>(c.load >> 8));
        EXPECT_EQ(via.t2_counter, c.load) << c.what;
        EXPECT_EQ(via.t2_armed, 1) << c.what;
        // The span reaches past two full wraps: after load 0x0120 (288) the flag comes in cycle
        // 289, and the counter passes the same point again in cycles 65,825 and 131,361, both
        // within the 131,372 steps. A second interrupt would therefore show up in the list.
        EXPECT_EQ(show(flag_cycles(IFR_T2, 2 * 65536 + 300)), c.flags) << c.what;
        if (c.acr & ACR_T2_PULSES) {
            EXPECT_EQ(via.t2_counter, c.load) << c.what << ": never counts";
        }
    }
}

TEST(ViaTimer2, ReadingT2clStopsTheTimer) {
    machine_reset();
    machine_via_write(VIA_IER, IER_SET | IFR_T2);
    machine_via_write(VIA_T2CL, 0x02);
    machine_via_write(VIA_T2CH, 0x01);
    // The load is 0x0102, so three cycles leave 0x00FF, a value whose two bytes differ. The high
    // byte is read first, since the T2C-L read stops the count.
    via_cycles(3);
    EXPECT_EQ(machine_via_read(VIA_T2CH), 0x00);
    EXPECT_EQ(machine_via_read(VIA_T2CL), 0xFF);
    // From 0x00FF the flag would come 256 cycles later, so 300 cycles are enough to show that the
    // timer has stopped.
    via_cycles(300);
    EXPECT_EQ(via.ifr, 0) << "no interrupt after the read";
    EXPECT_EQ(via.t2_counter, 0x00FF);

    machine_via_write(VIA_T2CH, 0x00);  // restart with the low latch 2
    via_cycles(3);
    // The counter restarts at 0x0002 and expires in the third cycle: flag 0x20 plus the interrupt
    // bit 0x80, as timer 2's enable is still set.
    ASSERT_EQ(via.ifr, 0xA0);
    machine_via_read(VIA_T2CL);
    EXPECT_EQ(via.ifr, 0x00) << "a read clears a pending flag";
}

// The writes are applied in order. An IER read has bit 7 set whatever is enabled, so no enables at
// all read as 0x80.
struct IrqCase {
    const char *what;
    std::vector<std::pair<int, uint8_t>> writes;  // register, value
    uint8_t ifr, ier_read;
};

TEST(ViaInterrupts, IerAndIfrSetClearAndBit7) {
    // Each row starts with timers 1 and 2 expired, so IFR holds 0x60 and no enable.
    const IrqCase cases[] = {
        {"flags alone do not raise bit 7", {}, 0x60, 0x80},
        {"enabling timer 1 raises bit 7 at once", {{VIA_IER, 0xC0}}, 0xE0, 0xC0},
        {"enabling an unflagged source does not", {{VIA_IER, 0x84}}, 0x60, 0x84},
        {"0x7F clears every enable", {{VIA_IER, 0xFF}, {VIA_IER, 0x7F}}, 0x60, 0x80},
        {"0xA0 after 0x7F enables timer 2 alone", {{VIA_IER, 0xFF}, {VIA_IER, 0x7F}, {VIA_IER, 0xA0}}, 0xE0, 0xA0},
        {"a clear leaves the other enables", {{VIA_IER, 0xE0}, {VIA_IER, 0x40}}, 0xE0, 0xA0},
        {"unused enable bits are stored", {{VIA_IER, 0x9B}}, 0x60, 0x9B},
        {"IFR write clears the named flags", {{VIA_IER, 0xC0}, {VIA_IFR, 0x40}}, 0x20, 0xC0},
        {"IFR write 0xFF clears all", {{VIA_IER, 0xE0}, {VIA_IFR, 0xFF}}, 0x00, 0xE0},
        {"IFR write 0x80 alone does nothing", {{VIA_IER, 0xE0}, {VIA_IFR, 0x80}}, 0xE0, 0xE0},
        {"clearing the enabled flag drops bit 7", {{VIA_IER, 0xA0}, {VIA_IFR, 0x20}}, 0x40, 0xA0},
    };
    for (const IrqCase &c : cases) {
        machine_reset();
        // Both timers are loaded with 0 and no cycle passes between the two starts, so the single
        // step below expires them together.
        start_timer1(0);
        machine_via_write(VIA_T2CL, 0);
        machine_via_write(VIA_T2CH, 0);
        via_cycles(1);
        ASSERT_EQ(via.ifr, 0x60) << c.what;
        // For example, IER 0xE0 enables both timers, then 0x40, with bit 7 clear, takes away timer
        // 1 only: IER reads 0xA0, and IFR keeps bit 7 because timer 2 is still flagged and
        // enabled.
        for (auto [reg, value] : c.writes) machine_via_write(reg, value);
        EXPECT_EQ(machine_via_read(VIA_IFR), c.ifr) << c.what << ": IFR";
        EXPECT_EQ(machine_via_read(VIA_IER), c.ier_read) << c.what << ": IER";
    }
}

// Output modes rotate SR, so eight shifts bring back the value written; input modes shift in zeros
// here and end at 0x00.
struct ShiftCase {
    const char *what;
    uint8_t mode;        // ACR bits 4-2
    uint8_t t2_latch;    // shift clock divider reload
    uint8_t sr;          // written to SR to start
    int cycles;          // cycles stepped after the SR write
    const char *out;     // sr_out after each of the first 16 cycles
    const char *flags;   // cycles at which the SR flag is seen
    uint8_t sr_after;
};

// Under timer 2 the first shift comes in cycle 1 and the rest every 2 * (latch + 1) cycles, so the
// eighth falls in cycle 15 for latch 0 and 43 for latch 2. Shifting every cycle flags in cycle 8.
// The free-running case makes 100 rotations, which is 4 modulo 8, turning 0x81 into 0x18.
TEST(ViaShiftRegister, EveryMode) {
    const ShiftCase cases[] = {
        {"000 disabled", SR_DISABLED, 0, 0x81, 200, "0000000000000000", "", 0x81},
        {"001 in under timer 2, every 2 cycles", SR_IN_T2, 0, 0x81, 200, "0000000000000000", "15 ", 0x00},
        {"001 in under timer 2, every 6 cycles", SR_IN_T2, 2, 0xFF, 200, "0000000000000000", "43 ", 0x00},
        {"010 in every cycle", SR_IN_CLOCK, 0, 0x81, 200, "0000000000000000", "8 ", 0x00},
        {"011 external clock", SR_IN_EXTERNAL, 0, 0x81, 200, "0000000000000000", "", 0x81},
        // Sixteen cycles rotate it once around; 200 cycles give a hundred rotations.
        {"100 free-running out never flags", SR_OUT_FREE_T2, 0, 0x81, 200, "1100000000000011", "", 0x18},
        {"101 out under timer 2", SR_OUT_T2, 0, 0x81, 200, "1100000000000011", "15 ", 0x81},
        {"101 out under timer 2, every 6 cycles", SR_OUT_T2, 2, 0xC0, 200, "1111111111110000", "43 ", 0xC0},
        {"110 out every cycle", SR_OUT_CLOCK, 0, 0x81, 200, "1000000111111111", "8 ", 0x81},
        {"111 external clock", SR_OUT_EXTERNAL, 0, 0x81, 200, "0000000000000000", "", 0x81},
    };
    for (const ShiftCase &c : cases) {
        machine_reset();
        machine_via_write(VIA_IER, IER_SET | IFR_SR);
        machine_via_write(VIA_ACR, static_cast<uint8_t>(c.mode << ACR_SR_SHIFT));
        machine_via_write(VIA_T2CL, c.t2_latch);
        // Written last because it starts the transfer: enable, mode and divider must be in place
        // by then, and cycles are counted from here.
        machine_via_write(VIA_SR, c.sr);
        std::string out;
        std::vector<int> flags;
        for (int cycle = 1; cycle <= c.cycles; cycle++) {
            via_cycles(1);
            // sr_out is 0 or 1 and becomes one digit per cycle. Once a counted transfer ends, the
            // last bit stays: 0x81 shifted every cycle gives 10000001 and then only ones.
            if (cycle <= 16) out += static_cast<char>('0' + via.sr_out);
            if (via.ifr & IFR_SR) {
                flags.push_back(cycle);
                EXPECT_EQ(via.ifr & IFR_IRQ, IFR_IRQ) << c.what;
                machine_via_write(VIA_IFR, IFR_SR);
            }
        }
        EXPECT_EQ(out, c.out) << c.what << ": sr_out per cycle";
        EXPECT_EQ(show(flags), c.flags) << c.what << ": flag cycles";
        EXPECT_EQ(via.sr, c.sr_after) << c.what << ": SR after " << c.cycles << " cycles";
    }
}

TEST(ViaShiftRegister, AccessRestartsATransferAndResetLeavesItIdle) {
    machine_reset();
    machine_via_write(VIA_ACR, SR_OUT_FREE_T2 << ACR_SR_SHIFT);
    // Set in the structure directly, since a write through VIA_SR would itself start a transfer.
    via.sr = 0x81;  // as if left over: after reset no transfer is in progress
    via_cycles(50);
    EXPECT_EQ(via.sr, 0x81) << "idle until SR is first accessed";
    EXPECT_EQ(via.sr_out, 0);
    EXPECT_EQ(machine_via_read(VIA_SR), 0x81);
    // Shifts fall in cycles 1 and 3 after the read, so two cycles hold exactly one: 0x81 rotated
    // left is 0x03.
    via_cycles(2);
    EXPECT_EQ(via.sr, 0x03) << "a read starts it rotating";

    // A read after a finished transfer clears the flag and starts eight more shifts.
    machine_reset();
    machine_via_write(VIA_IER, IER_SET | IFR_SR);
    machine_via_write(VIA_ACR, SR_OUT_CLOCK << ACR_SR_SHIFT);
    machine_via_write(VIA_SR, 0xF0);
    via_cycles(8);
    ASSERT_EQ(via.ifr, 0x84);
    EXPECT_EQ(machine_via_read(VIA_SR), 0xF0);
    EXPECT_EQ(via.ifr, 0x00);
    // The read above began a new transfer, which flags in its eighth cycle; the other 32 cycles
    // show that it does not go on to another.
    EXPECT_EQ(show(flag_cycles(IFR_SR, 40)), "8 ");
}

struct PortBCase {
    const char *what;
    uint8_t acr;
    bool timer_running;  // PB7 low while timer 1 counts
    uint8_t joy;         // joy_axis[0]; the DAC sits at 0x80, channel 0 selected
    uint8_t orb;  // channel 0: bits 2-1 clear
    uint8_t expected;
};

// A read takes bit 5 from the comparator and, with ACR bit 7 set, bit 7 from timer 1; other bits
// come back as written. ORB 0xF9 with the comparator high and PB7 low thus reads 0x79.
TEST(ViaPorts, PortBReadCarriesComparatorAndTimerOutput) {
    const PortBCase cases[] = {
        {"as written, comparator low", 0x00, false, 128, 0x81, 0x81},
        {"bit 5 is never as written", 0x00, false, 128, 0xA1, 0x81},
        {"bit 5 reads the comparator", 0x00, false, 200, 0x01, 0x21},
        {"bit 7 as written without ACR bit 7", 0x00, true, 128, 0x80, 0x80},
        {"PB7 high from timer 1", ACR_PB7_T1, false, 128, 0x01, 0x81},
        {"PB7 low from timer 1 hides ORB bit 7", ACR_PB7_T1, true, 200, 0xF9, 0x79},
    };
    for (const PortBCase &c : cases) {
        machine_reset();
        // 128 equals the DAC's level and leaves the comparator low; 200 lies above it and drives
        // it high.
        joy_axis[0] = c.joy;
        machine_via_write(VIA_ACR, c.acr);
        // No cycle is stepped before the read, so the timer is still counting and its output is
        // still low.
        if (c.timer_running) start_timer1(0x100);
        machine_via_write(VIA_ORB, c.orb);
        EXPECT_EQ(machine_via_read(VIA_ORB), c.expected) << c.what;
    }
}

struct LineCase {
    const char *what;
    // The low digit holds CA2's code and the high digit CB2's: C is low, E high, 8 handshake, A
    // pulse.
    uint8_t pcr;
    int access;  // 0 none, 1 read reg 1, 15 read reg 15, -1 write reg 1, -15 write reg 15, -100 write ORB
    int ca2_access, cb2_access;  // right after the access
    int ca2_step, cb2_step;      // during the instruction's first cycle (after via_step)
    int ca2_end, cb2_end;        // after via_end_pulses and 10 further cycles
};

TEST(ViaControlLines, Ca2AndCb2ByControlCode) {
    const LineCase cases[] = {
        {"0xCC holds both low", 0xCC, 0, 0, 0, 0, 0, 0, 0},
        {"0xEE holds both high", 0xEE, 0, 1, 1, 1, 1, 1, 1},
        {"0x00 behaves as high", 0x00, 0, 1, 1, 1, 1, 1, 1},
        {"CA2 handshake: reg 15 read leaves it high", 0x08, 15, 1, 1, 1, 1, 1, 1},
        {"CA2 handshake: reg 1 read drops it for good", 0x08, 1, 0, 1, 0, 1, 0, 1},
        {"CA2 handshake: reg 1 write drops it for good", 0x08, -1, 0, 1, 0, 1, 0, 1},
        {"CA2 handshake: reg 15 write leaves it high", 0x08, -15, 1, 1, 1, 1, 1, 1},
        {"CA2 pulse: reg 1 read, low for one cycle", 0x0A, 1, 0, 1, 0, 1, 1, 1},
        {"CA2 pulse: reg 1 write, low for one cycle", 0x0A, -1, 0, 1, 0, 1, 1, 1},
        {"CA2 pulse: ORB write leaves it", 0x0A, -100, 1, 1, 1, 1, 1, 1},
        {"CB2 handshake: ORB write drops it for good", 0x80, -100, 1, 0, 1, 0, 1, 0},
        {"CB2 handshake: port A write leaves it", 0x80, -1, 1, 1, 1, 1, 1, 1},
        {"CB2 pulse: ORB write, low for one cycle", 0xA0, -100, 1, 0, 1, 0, 1, 1},
        {"CB2 pulse: port A read leaves it", 0xA0, 1, 1, 1, 1, 1, 1, 1},
        {"CB2 held low ignores the pulse rule", 0xC0, -100, 1, 0, 1, 0, 1, 0},
    };
    for (const LineCase &c : cases) {
        machine_reset();
        // Set before the access, because the code in force decides what the access does to the
        // lines, and a PCR write would raise a handshake line again.
        machine_via_write(VIA_PCR, c.pcr);
        switch (c.access) {
        case 1: machine_via_read(VIA_ORA); break;
        case 15: machine_via_read(VIA_ORA_NH); break;
        case -1: machine_via_write(VIA_ORA, 0x00); break;
        case -15: machine_via_write(VIA_ORA_NH, 0x00); break;
        case -100: machine_via_write(VIA_ORB, 0x00); break;
        default: break;
        }
        EXPECT_EQ(via.ca2, c.ca2_access) << c.what << ": CA2 after the access";
        EXPECT_EQ(via.cb2, c.cb2_access) << c.what << ": CB2 after the access";
        // Handshake and pulse look alike up to this cycle; only the last check tells them apart.
        // After a register 1 read CA2 goes 0, 0, 0 with PCR 0x08 but 0, 0, 1 with 0x0A.
        via_step();
        EXPECT_EQ(via.ca2, c.ca2_step) << c.what << ": CA2 in the first cycle";
        EXPECT_EQ(via.cb2, c.cb2_step) << c.what << ": CB2 in the first cycle";
        via_end_pulses();
        via_cycles(10);
        EXPECT_EQ(via.ca2, c.ca2_end) << c.what << ": CA2 afterwards";
        EXPECT_EQ(via.cb2, c.cb2_end) << c.what << ": CB2 afterwards";
    }

    // A handshake line stays low until PCR is written again.
    machine_reset();
    machine_via_write(VIA_PCR, 0x88);
    machine_via_read(VIA_ORA);
    machine_via_write(VIA_ORB, 0);
    via_cycles(100);
    // The OR is 0 only if both lines are low; the AND further down is 1 only if both are high.
    EXPECT_EQ(via.ca2 | via.cb2, 0);
    machine_via_write(VIA_PCR, 0x88);
    EXPECT_EQ(via.ca2 & via.cb2, 1) << "a PCR write raises both handshake lines";
}

TEST(ViaPorts, PortWritesReachTheDacAndTheRegistersReadBack) {
    machine_reset();
    machine_via_write(VIA_ORA_NH, 0x00);
    // The DAC level is the port value with bit 7 inverted: 0x00 gives 0x80, the middle, and 0x7F
    // gives 0xFF.
    EXPECT_EQ(beam.dac, 0x80);
    machine_via_write(VIA_ORA, 0x7F);
    EXPECT_EQ(beam.dac, 0xFF);
    // Written through register 1 and read through register 15: both reach the same port A value.
    EXPECT_EQ(machine_via_read(VIA_ORA_NH), 0x7F);
    // Four different values, all written before the first is read back, so that two registers
    // sharing storage would show.
    machine_via_write(VIA_DDRA, 0x12);
    machine_via_write(VIA_DDRB, 0x34);
    machine_via_write(VIA_ACR, 0x56);
    machine_via_write(VIA_PCR, 0x78);
    EXPECT_EQ(machine_via_read(VIA_DDRA), 0x12);
    EXPECT_EQ(machine_via_read(VIA_DDRB), 0x34);
    EXPECT_EQ(machine_via_read(VIA_ACR), 0x56);
    EXPECT_EQ(machine_via_read(VIA_PCR), 0x78);
}

}  // namespace
