// The DAC, multiplexer, holds and comparator driven by port writes, and the beam's
// integrators and segment tracing cycle by cycle.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "beam_fixture.h"

namespace {

// Drives the beam through VIA port writes and emulated cycles, then checks the global beam state
// and the recorded vectors. Port writes update the DAC, holds, rates and comparator at once, while
// position and segments move on only when a cycle runs. Several writes can therefore set up a
// state without moving the beam, even with RAMP active in ORB. Each case starts from power-on
// because the tests share the same global machine. A segment reaches the vector list only when it
// ends, so tests that read a line first blank the beam and run one more cycle.
constexpr uint8_t ACR_ONE_SHOT_PB7 = ACR_PB7_T1;  // timer 1 one-shot, driving PB7

// One row of port writes and the state they must leave. In ORB, bit 0 low closes the multiplexer
// switch and bits 1 and 2 pick the channel, so 0x04 is channel 2 closed and 0x05 is the same
// channel open.
struct MuxCase {
    const char *what;
    std::vector<PortWrite> writes;
    uint8_t joy0;  // joy_axis entry 0; the others stay centred
    // The DAC is port A with its top bit flipped: 0x40 gives 0xC0.
    uint8_t dac, y_hold, offset_hold, brightness;
    // x_rate is the DAC minus the offset hold, and y_rate is the offset hold minus the Y hold.
    // With the DAC and Y hold at 0xC0 and the offset at 0x80, that gives 64 and -64.
    int32_t x_rate, y_rate;
    // 0x20 when the selected pot is strictly above the DAC, otherwise 0; equal values give 0.
    uint8_t compare_bit;
};

const MuxCase kMux[] = {
    {"port A 0x00 gives dac 0x80", {{VIA_ORB, 0x01}, {VIA_ORA_NH, 0x00}}, 128,
     0x80, 0x80, 0x80, 0, 0, 0, 0},
    {"port A 0x80 gives dac 0x00", {{VIA_ORB, 0x01}, {VIA_ORA_NH, 0x80}}, 128,
     0x00, 0x80, 0x80, 0, -128, 0, 0x20},
    {"port A 0x7F gives dac 0xFF", {{VIA_ORB, 0x01}, {VIA_ORA_NH, 0x7F}}, 128,
     0xFF, 0x80, 0x80, 0, 127, 0, 0},
    {"channel 0 closed samples Y: held Y above the offset moves up",
     {{VIA_ORB, 0x00}, {VIA_ORA_NH, 0x40}}, 128, 0xC0, 0xC0, 0x80, 0, 64, -64, 0},
    {"channel 1 closed samples the offset into both rates",
     {{VIA_ORB, 0x02}, {VIA_ORA_NH, 0x20}}, 128, 0xA0, 0x80, 0xA0, 0, 0, 32, 0},
    {"channel 2 closed: brightness 0x50", {{VIA_ORB, 0x04}, {VIA_ORA_NH, 0x50}}, 128,
     0xD0, 0x80, 0x80, 0x50, 80, 0, 0},
    {"channel 2: port A 0x00 clears the brightness",
     {{VIA_ORB, 0x04}, {VIA_ORA_NH, 0x50}, {VIA_ORA_NH, 0x00}}, 128, 0x80, 0x80, 0x80, 0, 0, 0, 0},
    {"channel 2: a negative port value gives brightness 0",
     {{VIA_ORB, 0x04}, {VIA_ORA_NH, 0x50}, {VIA_ORA_NH, 0xC0}}, 128, 0x40, 0x80, 0x80, 0, -64, 0, 0x20},
    {"channel 3 closed samples nothing", {{VIA_ORB, 0x06}, {VIA_ORA_NH, 0x33}}, 128,
     0xB3, 0x80, 0x80, 0, 0x33, 0, 0},
    {"switch open: X follows the DAC, no hold moves",
     {{VIA_ORB, 0x04}, {VIA_ORA_NH, 0x50}, {VIA_ORB, 0x05}, {VIA_ORA_NH, 0x10}}, 128,
     0x90, 0x80, 0x80, 0x50, 16, 0, 0},
    {"closing the switch by a port B write samples the DAC already there",
     {{VIA_ORB, 0x01}, {VIA_ORA_NH, 0x30}, {VIA_ORB, 0x00}}, 128, 0xB0, 0xB0, 0x80, 0, 48, -48, 0},
    {"rates follow the offset hold after the channel changes",
     {{VIA_ORB, 0x02}, {VIA_ORA_NH, 0x20}, {VIA_ORB, 0x01}, {VIA_ORA_NH, 0x10}}, 128,
     0x90, 0x80, 0xA0, 0, -16, 32, 0},
    {"comparator: pot 255 against dac 255 reads 0", {{VIA_ORB, 0x01}, {VIA_ORA_NH, 0x7F}}, 255,
     0xFF, 0x80, 0x80, 0, 127, 0, 0},
    {"comparator: pot 255 against dac 254 reads 0x20", {{VIA_ORB, 0x01}, {VIA_ORA_NH, 0x7E}}, 255,
     0xFE, 0x80, 0x80, 0, 126, 0, 0x20},
    {"comparator: pot 0 is never above the dac", {{VIA_ORB, 0x01}, {VIA_ORA_NH, 0x80}}, 0,
     0x00, 0x80, 0x80, 0, -128, 0, 0},
    {"comparator: channel 1 compares pot 1, not pot 0", {{VIA_ORB, 0x03}, {VIA_ORA_NH, 0xFF}}, 255,
     0x7F, 0x80, 0x80, 0, -1, 0, 0x20},
};

TEST(BeamMux, PortWritesSetDacHoldsRatesAndComparator) {
    for (const MuxCase &c : kMux) {
        test_power_on();
        // The pot has to be set before the writes, because the comparator takes it in only at a
        // port write.
        joy_axis[0] = c.joy0;
        for (const PortWrite &w : c.writes) test_port({w});
        EXPECT_EQ(beam.dac, c.dac) << c.what;
        EXPECT_EQ(beam.y_hold, c.y_hold) << c.what;
        EXPECT_EQ(beam.offset_hold, c.offset_hold) << c.what;
        EXPECT_EQ(beam.brightness, c.brightness) << c.what;
        EXPECT_EQ(beam.x_rate, c.x_rate) << c.what;
        EXPECT_EQ(beam.y_rate, c.y_rate) << c.what;
        EXPECT_EQ(beam.compare_bit, c.compare_bit) << c.what;
        // No row writes bit 5 to ORB, so a set bit in this read comes from the comparator and not
        // from the output latch.
        EXPECT_EQ(machine_via_read(VIA_ORB) & BEAM_COMPARE_BIT, c.compare_bit) << c.what << ": port B read";
    }
}

// The comparator result is held between port writes: moving a pot alone must not change it.
TEST(BeamMux, ComparatorSeesANewPotValueOnlyAtTheNextPortWrite) {
    test_power_on();
    test_port({{VIA_ORB, 0x03}, {VIA_ORA_NH, 0x00}});  // channel 1, dac 128
    EXPECT_EQ(beam.compare_bit, 0);
    joy_axis[1] = 255;
    EXPECT_EQ(beam.compare_bit, 0) << "before any port write";
    // The same ORB value as before, so it is the write itself, not a change of level, that
    // refreshes the comparison.
    test_port({{VIA_ORB, 0x03}});
    EXPECT_EQ(beam.compare_input, 255);
    EXPECT_EQ(beam.compare_bit, 0x20) << "after the port B write";
}

// A starting position for the ZERO test, with RAMP either on or off, since ZERO has to win over
// the integrators.
struct ZeroCase {
    const char *what;
    int32_t x, y;
    uint8_t orb;  // bit 7 low = RAMP active
};

const ZeroCase kZero[] = {
    {"from the top-left corner, RAMP off", 0, 0, 0x81},
    {"from the bottom-right corner, RAMP on", 32999, 40999, 0x01},
    {"from far outside, RAMP on", -3000000, 7000000, 0x01},
    {"from the saturation limit", BEAM_LIMIT, -BEAM_LIMIT, 0x01},
    {"from the centre itself", BEAM_CENTRE_X, BEAM_CENTRE_Y, 0x01},
};

TEST(BeamStep, ZeroReturnsToTheCentreInOneCycleFromAnywhere) {
    for (const ZeroCase &c : kZero) {
        test_power_on();
        // Port A at 0x7F gives an x_rate of 127, so with RAMP on the beam would drift if ZERO did
        // not override it.
        test_port({{VIA_PCR, PCR_ZERO_BLANK}, {VIA_ORB, c.orb}, {VIA_ORA_NH, 0x7F}});
        beam.x = c.x;
        beam.y = c.y;
        test_cycles(1);
        EXPECT_EQ(beam.x, BEAM_CENTRE_X) << c.what;
        EXPECT_EQ(beam.y, BEAM_CENTRE_Y) << c.what;
        // With RAMP on, three integrated cycles would move x by 381; ZERO has to keep it at the
        // centre.
        test_cycles(3);
        EXPECT_EQ(beam.x, BEAM_CENTRE_X) << c.what << ": ZERO held";
        EXPECT_EQ(beam.y, BEAM_CENTRE_Y) << c.what << ": ZERO held";
    }
}

// RAMP is active when PB7 is low. The ACR bit decides whether PB7 comes from ORB bit 7 or from
// timer 1, and the rows set the two sources to opposite levels so that a wrong choice shows.
struct RampCase {
    const char *what;
    uint8_t acr, orb, t1_pb7;
    bool runs;
};

const RampCase kRamp[] = {
    {"PB7 low from ORB runs the integrators", 0x00, 0x01, 0x80, true},
    {"PB7 high from ORB holds them", 0x00, 0x81, 0x00, false},
    {"timer 1's PB7 low runs them whatever ORB says", ACR_ONE_SHOT_PB7, 0x81, 0x00, true},
    {"timer 1's PB7 high holds them whatever ORB says", ACR_ONE_SHOT_PB7, 0x01, 0x80, false},
};

TEST(BeamStep, RampMovesTheBeamByTheRateEachCycle) {
    for (const RampCase &c : kRamp) {
        test_power_on();
        // Offset 0x80, Y held at 0x7B: y_rate 5 (down); port A 0x0A: x_rate 10.
        test_port({{VIA_PCR, PCR_BLANK}, {VIA_ORB, 0x00}, {VIA_ORA_NH, 0xFB}, {VIA_ORB, c.orb},
                   {VIA_ORA_NH, 0x0A}});
        ASSERT_EQ(beam.x_rate, 10) << c.what;
        ASSERT_EQ(beam.y_rate, 5) << c.what;
        // ACR is switched only after the rates are checked. No cycle has run yet, so the earlier
        // ORB 0x00, which has RAMP active, has not moved the beam.
        machine_via_write(VIA_ACR, c.acr);
        via.t1_pb7 = c.t1_pb7;  // timer 1 idle, its output held at this level
        test_cycles(7);
        // Seven cycles at rates 10 and 5 move the beam by 70 and 35; with RAMP off it must stay
        // put.
        const int32_t moved = c.runs ? 7 : 0;
        EXPECT_EQ(beam.x, BEAM_CENTRE_X + 10 * moved) << c.what;
        EXPECT_EQ(beam.y, BEAM_CENTRE_Y + 5 * moved) << c.what;
    }
}

// The console's way to draw: Y held, X on port A, the beam on, then timer 1 one-shot
// with PB7 as RAMP, so the line is exactly rate x latch long.
TEST(BeamStep, TimerOneDrawsALineOfRateTimesLatch) {
    struct Case { const char *what; uint8_t y_port, x_port, latch; int32_t dx, dy; };
    // The port values are signed and Y is inverted: y_port 50 gives y_rate -50, and x_port 0xCE is
    // -50, so 200 cycles move both axes by -10000. y_port 0x80 is -128 and moves the beam down.
    const Case cases[] = {
        {"right, 100 units for 100 cycles", 0x00, 100, 100, 10000, 0},
        {"up and left, 50 for 200", 50, 0xCE, 200, -10000, -10000},
        {"down, 128 for 1", 0x80, 0x00, 1, 0, 128},
    };
    for (const Case &c : cases) {
        test_power_on();
        // Brightness and Y are sampled first, and then the switch is opened so that port A can
        // carry X without disturbing them. With ACR giving PB7 to timer 1, the low bit 7 in these
        // ORB values does not start RAMP.
        test_port({{VIA_PCR, PCR_BLANK}, {VIA_ACR, ACR_ONE_SHOT_PB7}, {VIA_ORB, 0x04}, {VIA_ORA_NH, 0x7F},
                   {VIA_ORB, 0x00}, {VIA_ORA_NH, c.y_port}, {VIA_ORB, 0x01}, {VIA_ORA_NH, c.x_port},
                   {VIA_PCR, PCR_ON}});
        // The beam is on but still for these cycles, which makes the first of the three expected
        // vectors, a dot at the centre.
        test_cycles(3);
        // Writing the high byte starts the timer, so the low byte has to be in place first.
        test_port({{VIA_T1CL, c.latch}, {VIA_T1CH, 0}});
        // The extra 20 cycles let the one-shot finish and leave the lit beam standing at the end
        // point, which gives the closing dot.
        test_cycles(c.latch + 20);
        EXPECT_EQ(beam.x, BEAM_CENTRE_X + c.dx) << c.what;
        EXPECT_EQ(beam.y, BEAM_CENTRE_Y + c.dy) << c.what;
        test_port({{VIA_PCR, PCR_BLANK}});
        test_cycles(1);
        const int32_t x1 = BEAM_CENTRE_X + c.dx, y1 = BEAM_CENTRE_Y + c.dy;
        // The step per cycle goes from zero to the rate and back to zero, and each change ends one
        // segment and opens the next.
        const std::vector<Vector> want = {
            {BEAM_CENTRE_X, BEAM_CENTRE_Y, BEAM_CENTRE_X, BEAM_CENTRE_Y, 0x7F},  // on before RAMP
            {BEAM_CENTRE_X, BEAM_CENTRE_Y, x1, y1, 0x7F},                        // the line
            {x1, y1, x1, y1, 0x7F},                                              // on after RAMP
        };
        // Fatal on purpose: the loop below indexes three vectors.
        ASSERT_EQ(vector_count, 3) << c.what;
        for (int i = 0; i < 3; i++) {
            const Vector &v = vector_current[i];
            EXPECT_TRUE(v.x0 == want[i].x0 && v.y0 == want[i].y0 && v.x1 == want[i].x1 &&
                        v.y1 == want[i].y1 && v.intensity == want[i].intensity)
                << c.what << ", vector " << i << ": want (" << want[i].x0 << "," << want[i].y0 << ")-("
                << want[i].x1 << "," << want[i].y1 << "), got (" << v.x0 << "," << v.y0 << ")-(" << v.x1
                << "," << v.y1 << ") i" << int(v.intensity);
        }
    }
}

// A line at constant rate carried beyond an edge: recorded up to the last position
// inside that the beam reached, and not reopened while outside.
struct EdgeCase {
    const char *what;
    int32_t x, y;
    uint8_t y_port, x_port;  // y_rate = -(signed y_port), x_rate = signed x_port
    int32_t end_x, end_y;
};

// The end is the last whole step inside the area. From x 32900 at 7 per cycle, 14 steps reach
// 32998 and the next would be 33005, past the last column 32999. On the diagonal, 7 steps take y
// from 40950 to 40999 and x from 200 to 249.
const EdgeCase kEdge[] = {
    {"off the right edge", 32900, 20000, 0x00, 0x07, 32998, 20000},
    {"exactly onto the last column, then off", 32985, 100, 0x00, 0x07, 32999, 100},
    {"off the left edge", 100, 30000, 0x00, 0xF9, 2, 30000},
    {"off the top edge", 500, 60, 0x07, 0x00, 500, 4},
    {"off the bottom edge, diagonally", 200, 40950, 0xF9, 0x07, 249, 40999},
};

TEST(BeamStep, LineOffAnEdgeIsRecordedToTheLastInsidePosition) {
    for (const EdgeCase &c : kEdge) {
        test_power_on();
        // Y is sampled through channel 0, then ORB 0x81 opens the switch with RAMP off, so the X
        // value on port A leaves the Y hold alone.
        test_port({{VIA_PCR, PCR_BLANK}, {VIA_ORB, 0x00}, {VIA_ORA_NH, c.y_port}, {VIA_ORB, 0x81},
                   {VIA_ORA_NH, c.x_port}});
        beam.x = c.x;
        beam.y = c.y;
        // Setting the brightness puts 0x7F on port A, which also drives X, so x_port is written
        // again once the switch is open.
        test_port({{VIA_ORB, 0x04}, {VIA_ORA_NH, 0x7F}, {VIA_ORB, 0x85}, {VIA_ORA_NH, c.x_port}});
        // Both lines change before the next cycle, so the beam is never lit while standing still
        // and no dot precedes the line.
        test_port({{VIA_PCR, PCR_ON}, {VIA_ORB, 0x05}});  // beam on, RAMP on
        // Enough for every row: the slowest needs 15 steps to leave the area.
        test_cycles(40);
        EXPECT_EQ(vector_count, 0) << c.what << ": nothing recorded while the step holds";
        // RAMP off outside: the step changes, the line ends, nothing opens out there.
        test_port({{VIA_ORB, 0x85}});
        test_cycles(5);
        test_port({{VIA_PCR, PCR_BLANK}});
        test_cycles(1);
        ASSERT_EQ(vector_count, 1) << c.what;
        const Vector &v = vector_current[0];
        EXPECT_EQ(v.x0, c.x) << c.what;
        EXPECT_EQ(v.y0, c.y) << c.what;
        EXPECT_EQ(v.x1, c.end_x) << c.what;
        EXPECT_EQ(v.y1, c.end_y) << c.what;
        EXPECT_EQ(v.intensity, 0x7F) << c.what;
        // Outside, the beam on again opens nothing.
        test_port({{VIA_PCR, PCR_ON}});
        test_cycles(5);
        test_port({{VIA_PCR, PCR_BLANK}});
        test_cycles(1);
        EXPECT_EQ(vector_count, 1) << c.what << ": reopened outside";
    }
}

// Brightness is looked at once per cycle, so a change made between two cycles splits the line at
// the position reached by then.
TEST(BeamStep, BrightnessChangeSplitsALineWhereItIsFirstSeen) {
    test_power_on();
    // Brightness 40, then RAMP on with x_rate 10 and the beam on.
    test_port({{VIA_PCR, PCR_ON}, {VIA_ORB, 0x04}, {VIA_ORA_NH, 40}, {VIA_ORB, 0x05}, {VIA_ORA_NH, 10}});
    test_port({{VIA_ORB, 0x01}});
    test_cycles(5);
    // Brightness 90 between two cycles; port A is put back so the step is unchanged.
    test_port({{VIA_ORB, 0x04}, {VIA_ORA_NH, 90}, {VIA_ORB, 0x01}, {VIA_ORA_NH, 10}});
    // The writes alone end nothing; the split comes with the next cycle.
    EXPECT_EQ(vector_count, 0);
    test_cycles(5);
    test_port({{VIA_PCR, PCR_BLANK}});
    test_cycles(1);
    struct Want { int32_t x0, x1; uint8_t intensity; };
    // Five cycles at rate 10 from the centre reach 16550, and five more reach 16600. The two parts
    // share the point 16550, so the line has no gap.
    const Want want[] = {{16500, 16550, 40}, {16550, 16600, 90}};
    ASSERT_EQ(vector_count, 2);
    for (int i = 0; i < 2; i++) {
        const Vector &v = vector_current[i];
        EXPECT_EQ(v.x0, want[i].x0) << "vector " << i;
        EXPECT_EQ(v.x1, want[i].x1) << "vector " << i;
        EXPECT_EQ(v.y0, BEAM_CENTRE_Y) << "vector " << i;
        EXPECT_EQ(v.y1, BEAM_CENTRE_Y) << "vector " << i;
        EXPECT_EQ(v.intensity, want[i].intensity) << "vector " << i;
    }
}

// Repeated dots at one position do not pile up: each new on period replaces the previous dot, so
// the count stays at 1 and the record holds the newest brightness.
TEST(BeamStep, BlinkWithoutMovementRecordsOneDotPerOnPeriod) {
    test_power_on();
    test_port({{VIA_PCR, PCR_BLANK}, {VIA_ORB, 0x84}, {VIA_ORA_NH, 30}, {VIA_ORB, 0x85}});
    beam.x = 1234;
    beam.y = 5678;
    const uint8_t brightness[] = {30, 60, 100};
    for (int period = 0; period < 3; period++) {
        // Brightness changes while the beam is blanked. Bit 7 stays high throughout, so RAMP is
        // off and the value left on port A as X cannot move the beam.
        test_port({{VIA_ORB, 0x84}, {VIA_ORA_NH, brightness[period]}, {VIA_ORB, 0x85}});
        test_port({{VIA_PCR, PCR_ON}});
        // The on periods differ in length, and the result must not depend on that.
        test_cycles(4 + period);
        // While the beam stays on nothing is recorded: the record still holds the
        // previous period's brightness.
        EXPECT_EQ(vector_count, period == 0 ? 0 : 1) << "period " << period << " while on";
        if (period > 0) {
            EXPECT_EQ(vector_current[0].intensity, brightness[period - 1]) << "period " << period;
        }
        test_port({{VIA_PCR, PCR_BLANK}});
        test_cycles(3);
        ASSERT_EQ(vector_count, 1) << "period " << period;
        const Vector &v = vector_current[0];
        EXPECT_EQ(v.x0, 1234) << "period " << period;
        EXPECT_EQ(v.x1, 1234) << "period " << period;
        EXPECT_EQ(v.y0, 5678) << "period " << period;
        EXPECT_EQ(v.y1, 5678) << "period " << period;
        EXPECT_EQ(v.intensity, brightness[period]) << "period " << period;
    }
}

TEST(BeamStep, BlankSourceIsTheShiftRegisterInShiftOutModes) {
    struct Case { const char *what; uint8_t acr, cb2, sr_out; bool on; };
    // CB2 and the shift register output are at opposite levels in each row, so reading the wrong
    // one gives the opposite result. Bit 4 of ACR makes the difference: 0x18 shifts out, 0x08
    // shifts in.
    const Case cases[] = {
        {"CB2 high, SR not shifting out", 0x00, 1, 0, true},
        {"CB2 low, SR not shifting out", 0x00, 0, 1, false},
        {"shift-out mode, SR output high", 0x18, 0, 1, true},
        {"shift-out mode, SR output low", 0x18, 1, 0, false},
        {"shift-in mode leaves CB2 in charge", 0x08, 1, 0, true},
    };
    for (const Case &c : cases) {
        test_power_on();
        test_port({{VIA_ORB, 0x84}, {VIA_ORA_NH, 50}, {VIA_ORB, 0x85}});
        via.acr = c.acr;
        via.cb2 = c.cb2;
        via.sr_out = c.sr_out;
        // The beam is stepped directly instead of through a machine cycle, so the VIA does not run
        // and the levels set above are the ones used.
        beam_step(machine_beam_controls());
        // Back to CB2 as the source, at the blanking level: the second step ends a segment if the
        // first one opened it.
        via.acr = 0;
        via.cb2 = 0;
        beam_step(machine_beam_controls());
        EXPECT_EQ(vector_count, c.on ? 1 : 0) << c.what;
    }
}

TEST(BeamStep, ZeroWithTheBeamOnDrawsTheReturnThenADotAtTheCentre) {
    test_power_on();
    test_port({{VIA_ORB, 0x04}, {VIA_ORA_NH, 70}, {VIA_ORB, 0x01}, {VIA_ORA_NH, 20}});
    test_port({{VIA_PCR, PCR_ON}});
    test_cycles(10);  // from the centre to x 16,700
    // With RAMP still on, ZERO takes the beam from 16700 to 16500 in one cycle. That step differs
    // from the 20 per cycle before it, so it becomes a vector of its own, and the still cycles
    // after it leave a dot.
    test_port({{VIA_PCR, 0xEC}});  // ZERO, beam still on
    test_cycles(3);
    test_port({{VIA_PCR, PCR_BLANK}});
    test_cycles(1);
    struct Want { int32_t x0, x1; };
    const Want want[] = {{16500, 16700}, {16700, 16500}, {16500, 16500}};
    ASSERT_EQ(vector_count, 3);
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(vector_current[i].x0, want[i].x0) << "vector " << i;
        EXPECT_EQ(vector_current[i].x1, want[i].x1) << "vector " << i;
        EXPECT_EQ(vector_current[i].intensity, 70) << "vector " << i;
    }
}

// The position must stop at the limit instead of wrapping round. No brightness is set here, and
// the line is still recorded.
TEST(BeamStep, PositionSaturatesFarOutsideAndZeroStillReturns) {
    test_power_on();
    // Offset 0x00 and Y held at 0xFF: the largest rates there are, 255 right and 255 up.
    test_port({{VIA_PCR, PCR_ON}, {VIA_ORB, 0x02}, {VIA_ORA_NH, 0x80}, {VIA_ORB, 0x00},
               {VIA_ORA_NH, 0x7F}, {VIA_ORB, 0x01}});
    ASSERT_EQ(beam.x_rate, 255);
    ASSERT_EQ(beam.y_rate, -255);
    // Long enough to carry a 32-bit position past its range twice over.
    test_cycles(20'000'000);
    EXPECT_EQ(beam.x, BEAM_LIMIT);
    EXPECT_EQ(beam.y, -BEAM_LIMIT);
    test_port({{VIA_PCR, PCR_BLANK}});
    test_cycles(1);
    ASSERT_EQ(vector_count, 1) << "the line to the edge";
    // The right edge ends the line: 64 steps of 255 reach x 32820, and the next would be 33075. At
    // that point y is 4180, still well inside.
    EXPECT_EQ(vector_current[0].x1, 16500 + 255 * 64);
    EXPECT_EQ(vector_current[0].y1, 20500 - 255 * 64);
    test_port({{VIA_PCR, PCR_ZERO_BLANK}});
    test_cycles(1);
    EXPECT_EQ(beam.x, BEAM_CENTRE_X);
    EXPECT_EQ(beam.y, BEAM_CENTRE_Y);
}

}  // namespace
