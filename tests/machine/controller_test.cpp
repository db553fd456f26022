// The controller API as the console program sees it: buttons through the sound
// chip's register 14, read over VIA port A; joysticks through the multiplexer and
// the comparator on port B bit 5.
#include <gtest/gtest.h>

#include <vector>

#include "machine/beam.h"
#include "machine/controller.h"
#include "machine/psg.h"
#include "machine_fixture.h"

namespace {

uint8_t read_buttons() {
    machine_via_write(VIA_DDRA, 0xFF);
    machine_via_write(VIA_ORA_NH, PSG_BUTTONS);
    machine_via_write(VIA_ORB, 0x19);  // latch, switch open
    machine_via_write(VIA_ORB, 0x09);  // read
    const uint8_t value = machine_via_read(VIA_ORA_NH);
    machine_via_write(VIA_ORB, 0x01);
    return value;
}

// The comparator for one multiplexer channel against a DAC value (signed port A).
bool pot_above(int channel, int8_t port_a) {
    machine_via_write(VIA_ORB, uint8_t(0x01 | channel << 1));
    machine_via_write(VIA_ORA_NH, uint8_t(port_a));
    return (machine_via_read(VIA_ORB) & BEAM_COMPARE_BIT) != 0;
}

struct Button {
    int pad, button;
    bool held;
};

}  // namespace

TEST(Controller, ButtonsReachRegister14OfBothPads) {
    struct Case {
        const char *what;
        std::vector<Button> changes;
        uint8_t reg14;
    };
    const Case cases[] = {
        {"nothing held", {}, 0xFF},
        {"pad 1 button 1", {{0, 0, true}}, 0xFE},
        {"pad 1 button 4", {{0, 3, true}}, 0xF7},
        {"pad 2 button 1", {{1, 0, true}}, 0xEF},
        {"pad 2 button 4", {{1, 3, true}}, 0x7F},
        {"one of each, one released again", {{0, 1, true}, {1, 2, true}, {0, 1, false}}, 0xBF},
        {"all eight", {{0, 0, true}, {0, 1, true}, {0, 2, true}, {0, 3, true},
                       {1, 0, true}, {1, 1, true}, {1, 2, true}, {1, 3, true}}, 0x00},
        {"a pad or button that does not exist changes nothing",
         {{2, 0, true}, {-1, 0, true}, {0, 4, true}, {1, -1, true}}, 0xFF},
    };
    for (const Case &c : cases) {
        machine_reset();
        for (const Button &b : c.changes) controller_set_button(b.pad, b.button, b.held);
        EXPECT_EQ(read_buttons(), c.reg14) << c.what;
    }
}

TEST(Controller, EachAxisHasItsMultiplexerChannel) {
    struct Case {
        const char *what;
        int pad, axis;
        uint8_t value;
        int channel;  // the one channel whose comparator sees it
    };
    const Case cases[] = {
        {"pad 1 X", 0, AXIS_X, 255, 0},
        {"pad 1 Y", 0, AXIS_Y, 255, 1},
        {"pad 2 X", 1, AXIS_X, 255, 2},
        {"pad 2 Y", 1, AXIS_Y, 255, 3},
        {"pad 2 Y low", 1, AXIS_Y, 0, 3},
    };
    for (const Case &c : cases) {
        machine_reset();
        controller_set_axis(c.pad, c.axis, c.value);
        EXPECT_EQ(controller_axis(c.pad, c.axis), c.value) << c.what;
        for (int ch = 0; ch < 4; ch++) {
            const uint8_t pot = ch == c.channel ? c.value : AXIS_CENTRE;
            // DAC 0x80 + port: the comparator says whether the pot is above it.
            EXPECT_EQ(pot_above(ch, 0), pot > 0x80) << c.what << ": channel " << ch << " at the centre";
            EXPECT_EQ(pot_above(ch, -1), pot > 0x7F) << c.what << ": channel " << ch << " just below";
        }
    }
    machine_reset();
    controller_set_axis(2, AXIS_X, 0);
    controller_set_axis(0, 2, 0);
    for (int a = 0; a < 4; a++) EXPECT_EQ(joy_axis[a], AXIS_CENTRE) << "no such pad or axis: joy_axis " << a;
    EXPECT_EQ(controller_axis(5, AXIS_X), AXIS_CENTRE) << "reading a pad that does not exist";
}
