// The address decoder and the machine's power-on state.
#include <gtest/gtest.h>

#include "cpu/cpu.h"
#include "machine/beam.h"
#include "machine/psg.h"
#include "machine/console.h"
#include "machine/vector.h"
#include "machine_fixture.h"

namespace {

// One row of the read table. `expected` is compared as it stands with what `machine_read` returns
// for `address`.
struct ReadCase {
    const char *what;
    uint16_t address;
    int expected;  // -1: the RAM byte the row's address mirrors
};

TEST(MemoryMap, ReadsReachTheRightDevice) {
    machine_with_patterns();
    // Reset clears DDRA to 0, so 0x5A can only come from this write. The three DDRA rows differ
    // above the low four bits: 0xD003, 0xD013 and 0xD7F3 all select register 3.
    machine_via_write(VIA_DDRA, 0x5A);  // a VIA register without read side effects
    // The RAM rows rest on the power-on fill, where these bytes hold the low byte of their own
    // index: 0xC923 is byte 0x123 and reads 0x23, 0xD9FF is byte 0x1FF and reads 0xFF.
    const ReadCase cases[] = {
        {"cartridge start", 0x0000, cartridge_pattern(0)},
        {"cartridge middle", 0x1234, cartridge_pattern(0x1234)},
        {"cartridge end", 0x7FFF, cartridge_pattern(0x7FFF)},
        {"empty space start", 0x8000, 0xFF},
        {"empty space middle", 0xA5A5, 0xFF},
        {"empty space end", 0xBFFF, 0xFF},
        {"unselected block start", 0xC000, MACHINE_OPEN_BUS},
        {"unselected block end", 0xC7FF, MACHINE_OPEN_BUS},
        {"RAM first image", 0xC800, 0x00},
        {"RAM first image, byte 0x123", 0xC923, 0x23},
        {"RAM second image", 0xCC05, 0x05},
        {"RAM third image, above the VIA", 0xD9FF, 0xFF},
        {"RAM fourth image, last byte", 0xDFFF, 0xFF},
        {"VIA DDRA", 0xD003, 0x5A},
        {"VIA DDRA, second repeat", 0xD013, 0x5A},
        {"VIA DDRA, last repeat", 0xD7F3, 0x5A},
        {"VIA IER reads bit 7 set", 0xD00E, 0x80},
        {"system ROM start", 0xE000, rom_pattern(0)},
        {"reset vector high", 0xFFFE, rom_pattern(0x1FFE)},
        {"reset vector low", 0xFFFF, rom_pattern(0x1FFF)},
    };
    // The rows share one machine, so a row added here must not read an address whose read changes
    // what a later row expects.
    for (const ReadCase &c : cases) {
        EXPECT_EQ(machine_read(c.address), c.expected) << c.what << " at 0x" << std::hex << c.address;
    }
}

// The RAM and VIA outcomes are separate fields because one store can reach both: 0xD804 changes
// RAM byte 4 and VIA register 4.
struct WriteCase {
    const char *what;
    uint16_t address;
    uint8_t value;
    int ram_index;  // the RAM byte that must change, -1: none
    bool reaches_via;
};

TEST(MemoryMap, WritesReachOnlyRamAndVia) {
    // The ROM rows write 0x11 where the patterns hold 0x01, 0xF3 and 0x06, so a store that got
    // through would show. Rows that reach the VIA need an address ending in 4, since only the
    // timer 1 low latch is checked.
    const WriteCase cases[] = {
        {"system ROM is read-only", 0xE000, 0x11, -1, false},
        {"reset vector is read-only", 0xFFFE, 0x11, -1, false},
        {"cartridge is read-only", 0x0100, 0x11, -1, false},
        {"empty space", 0x9000, 0x11, -1, false},
        {"unselected block", 0xC000, 0x11, -1, false},
        {"unselected block end", 0xC7FF, 0x11, -1, false},
        {"RAM first image", 0xC803, 0x99, 3, false},
        {"RAM second image", 0xCFFF, 0x99, 0x3FF, false},
        {"VIA alone", 0xD004, 0x55, -1, true},
        {"VIA repeat", 0xD7F4, 0x55, -1, true},
        {"RAM and VIA together", 0xD804, 0x55, 4, true},
        {"RAM and VIA, last image", 0xDC04, 0x55, 4, true},
    };
    for (const WriteCase &c : cases) {
        // A fresh reset for each row puts the latch back to 0; otherwise the 0x55 of one VIA row
        // would still be there in the next.
        machine_with_patterns();
        uint8_t ram_before[RAM_SIZE];
        std::memcpy(ram_before, ram, sizeof ram);
        const uint8_t image_byte = machine_read(c.address);

        machine_write(c.address, c.value);

        // The whole RAM is compared, so a store that lands in the wrong image offset or in two
        // places fails too.
        for (int i = 0; i < RAM_SIZE; i++) {
            const uint8_t expected = i == c.ram_index ? c.value : ram_before[i];
            ASSERT_EQ(ram[i], expected) << c.what << ": RAM byte " << i;
        }
        // Register 4 of the VIA is T1C-L: a write sets the low latch.
        EXPECT_EQ(via.t1_latch_lo, c.reaches_via ? c.value : 0) << c.what << ": VIA T1L-L";
        // Only rows that hit nothing can compare reads: RAM would return the new byte, and
        // register 4 reads the running counter, not the latch just written.
        if (c.ram_index < 0 && !c.reaches_via) {
            EXPECT_EQ(machine_read(c.address), image_byte) << c.what << ": read after the write";
        }
    }
}

TEST(MemoryMap, RamMirrorsAndTheReadThatSparesTheVia) {
    machine_with_patterns();
    machine_write(0xC800, 0xA7);
    // The bases of the four 1 KB images; 0xD000 to 0xD7FF between them belongs to the VIA alone.
    for (uint16_t mirror : {0xC800, 0xCC00, 0xD800, 0xDC00}) {
        EXPECT_EQ(machine_read(mirror), 0xA7) << "mirror 0x" << std::hex << mirror;
    }

    // A pending timer 1 flag survives a read of 0xD804: only RAM answers there,
    // whereas 0xD004 is T1C-L, whose read clears the flag.
    machine_write(0xD00E, 0xC0);  // enable timer 1's interrupt
    // The low byte goes first, into the latch; the write to the high byte then loads the counter
    // with 0 and starts it, so a single cycle is enough to expire.
    machine_via_write(VIA_T1CL, 0x00);
    machine_via_write(VIA_T1CH, 0x00);
    via_cycles(1);
    // Bit 6 is timer 1's flag and bit 7 the summary, set because that interrupt is enabled.
    // Without a pending flag the checks below would prove nothing, hence the ASSERT.
    ASSERT_EQ(via.ifr, 0xC0);
    // This store also reaches the VIA, but as a write to the timer 1 low latch, which leaves the
    // flag pending.
    machine_write(0xD804, 0x55);
    EXPECT_EQ(machine_read(0xD804), 0x55);
    EXPECT_EQ(via.ifr, 0xC0) << "RAM read at 0xD804 must not touch the VIA";
    // The value is dropped; the read itself is what clears the flag, and bit 7 falls with it.
    machine_read(0xD004);
    EXPECT_EQ(via.ifr, 0x00) << "a read of 0xD004 is a T1C-L read";
}

TEST(MachineReset, PowerOnStateOverADirtyMachine) {
    machine_with_patterns();
    // Dirty everything reset must restore.
    for (int i = 0; i < RAM_SIZE; i++) ram[i] = 0xEE;
    for (int r = 0; r < PSG_REGISTERS; r++) psg_set(r, 0x33);
    psg_select = 9;
    // Each byte becomes 0x77, a value that no field in the table below expects, so a field that
    // reset misses shows up.
    std::memset(&via, 0x77, sizeof via);
    beam.dac = beam.y_hold = beam.offset_hold = 1;
    beam.brightness = 99;
    beam.compare_input = 3;
    beam.compare_bit = 0x20;
    beam.x_rate = beam.y_rate = 42;
    beam.x = beam.y = -7;
    beam.seg_open = 1;
    beam.seg_x0 = 1234;
    joy_axis[0] = 0;
    joy_axis[3] = 255;
    vector_add(1, 2, 3, 4, 5);
    vector_frame_end();
    vector_add(1, 2, 3, 4, 5);
    // Taken after the last add and before the reset, for the comparison further down. The slot
    // depends on the end points only, not on the intensity 5.
    const int32_t hash_slot = vector_hash[vector_slot(1, 2, 3, 4)];
    frame_countdown = 17;
    // With null hooks the reset must install both before the CPU fetches its vector through them.
    bus_read = nullptr;
    bus_write = nullptr;

    machine_reset();

    EXPECT_EQ(ram[0x123], 0x23);
    EXPECT_EQ(ram[0x3FF], 0xFF);
    EXPECT_EQ(ram[0x100], 0x00);
    for (int r = 0; r < PSG_REGISTERS; r++) {
        // A held button pulls its bit low, so 0xFF means that none is held.
        EXPECT_EQ(psg_get(r), r == PSG_BUTTONS ? 0xFF : 0x00) << "sound register " << r;
    }
    EXPECT_EQ(psg_select, 0);

    struct Field { const char *name; int got, expected; };
    // An `sr_bits` of 8 means no transfer under way; 0 to 7 are counts within one.
    const Field via_fields[] = {
        {"orb", via.orb, 0}, {"ora", via.ora, 0}, {"ddrb", via.ddrb, 0}, {"ddra", via.ddra, 0},
        {"t1_counter", via.t1_counter, 0}, {"t1_latch_lo", via.t1_latch_lo, 0},
        {"t1_latch_hi", via.t1_latch_hi, 0}, {"t1_running", via.t1_running, 0},
        {"t1_armed", via.t1_armed, 0}, {"t1_pb7", via.t1_pb7, 0x80},
        {"t2_counter", via.t2_counter, 0}, {"t2_latch_lo", via.t2_latch_lo, 0},
        {"t2_running", via.t2_running, 0}, {"t2_armed", via.t2_armed, 0},
        {"sr", via.sr, 0}, {"sr_bits", via.sr_bits, 8}, {"sr_divider", via.sr_divider, 0},
        {"sr_phase", via.sr_phase, 0}, {"sr_out", via.sr_out, 0}, {"acr", via.acr, 0},
        {"pcr", via.pcr, 0}, {"ifr", via.ifr, 0}, {"ier", via.ier, 0},
        {"ca2", via.ca2, 1}, {"cb2", via.cb2, 1},
    };
    for (const Field &f : via_fields) EXPECT_EQ(f.got, f.expected) << "via." << f.name;

    // 0x80 is the DAC's centre, what port A value 0 gives.
    EXPECT_EQ(beam.dac, 0x80);
    EXPECT_EQ(beam.y_hold, 0x80);
    EXPECT_EQ(beam.offset_hold, 0x80);
    EXPECT_EQ(beam.brightness, 0);
    EXPECT_EQ(beam.compare_input, 0x80);
    EXPECT_EQ(beam.compare_bit, 0);
    EXPECT_EQ(beam.x_rate, 0);
    EXPECT_EQ(beam.y_rate, 0);
    EXPECT_EQ(beam.x, 16500);
    EXPECT_EQ(beam.y, 20500);
    EXPECT_EQ(beam.seg_open, 0);
    EXPECT_EQ(beam.seg_x0, 1234) << "segment coordinates are left alone";
    for (int a = 0; a < 4; a++) EXPECT_EQ(joy_axis[a], 128) << "joystick axis " << a;

    EXPECT_EQ(vector_count, 0);
    EXPECT_EQ(vector_current, vector_lists[0]);
    EXPECT_EQ(vector_hash[vector_slot(1, 2, 3, 4)], hash_slot) << "the hash table is not cleared";
    EXPECT_EQ(frame_countdown, 50000);

    EXPECT_EQ(bus_read, &machine_read);
    EXPECT_EQ(bus_write, &machine_write);
    // The pattern bytes are 0xF3 and 0xFA, high byte first, so the program counter must be 0xF3FA.
    EXPECT_EQ(cpu.pc, rom_pattern(0x1FFE) << 8 | rom_pattern(0x1FFF)) << "reset vector read through the hooks";

    // Reset must leave both images as they were loaded; ASSERT stops at the first wrong byte
    // instead of reporting thousands.
    for (int i = 0; i < SYSTEM_ROM_SIZE; i++) ASSERT_EQ(system_rom[i], rom_pattern(i)) << "system ROM byte " << i;
    for (int i = 0; i < CARTRIDGE_ROM_SIZE; i++) ASSERT_EQ(cartridge_rom[i], cartridge_pattern(i)) << "cartridge byte " << i;
}

}  // namespace
