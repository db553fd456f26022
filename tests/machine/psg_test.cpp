// The sound chip's register port, driven through VIA ports A and B as the console
// program drives it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "machine/console.h"
#include "machine/psg.h"
#include "machine_fixture.h"
#include "sound/audio_ring.h"
#include "sound/audio_stream.h"

namespace {

// Port B values of the four bus states, with the multiplexer switch open.
constexpr uint8_t BUS_INACTIVE = 0x01;
constexpr uint8_t BUS_READ = 0x09;
constexpr uint8_t BUS_WRITE = 0x11;
constexpr uint8_t BUS_LATCH = 0x19;

void latch(uint8_t reg) {
    machine_via_write(VIA_ORA_NH, reg);
    machine_via_write(VIA_ORB, BUS_LATCH);
    machine_via_write(VIA_ORB, BUS_INACTIVE);
}

void write_reg(uint8_t reg, uint8_t value) {
    latch(reg);
    machine_via_write(VIA_ORA_NH, value);
    machine_via_write(VIA_ORB, BUS_WRITE);
    machine_via_write(VIA_ORB, BUS_INACTIVE);
}

uint8_t read_reg(uint8_t reg) {
    latch(reg);
    machine_via_write(VIA_ORB, BUS_READ);
    const uint8_t value = machine_via_read(VIA_ORA_NH);
    machine_via_write(VIA_ORB, BUS_INACTIVE);
    return value;
}

struct RegisterCase {
    const char *what;
    uint8_t reg, value;
    uint8_t buttons;   // register 14 before the write: the keys held
    uint8_t expected;  // the register afterwards, read through port A
};

TEST(PsgPort, WriteAndReadBackThroughPortA) {
    const RegisterCase cases[] = {
        {"tone fine", 0, 0x3C, 0xFF, 0x3C},
        {"coarse keeps the whole byte", 1, 0xFF, 0xFF, 0xFF},
        {"noise period keeps the whole byte", 6, 0xE5, 0xFF, 0xE5},
        {"amplitude", 10, 0x1F, 0xFF, 0x1F},
        {"unused register 13", 13, 0xA5, 0xFF, 0xA5},
        {"register 15", 15, 0x5A, 0xFF, 0x5A},
        {"buttons cannot be written", 14, 0x00, 0xFF, 0xFF},
        {"buttons read as the keys hold them", 14, 0xFF, 0xF5, 0xF5},
    };
    for (const RegisterCase &c : cases) {
        machine_reset();
        psg_set(PSG_BUTTONS, c.buttons);
        write_reg(c.reg, c.value);
        EXPECT_EQ(psg_get(c.reg), c.expected) << c.what << ": register " << int(c.reg);
        EXPECT_EQ(read_reg(c.reg), c.expected) << c.what << ": port A read";
        for (int r = 0; r < PSG_REGISTERS; r++) {
            if (r == c.reg) continue;
            EXPECT_EQ(psg_get(r), r == PSG_BUTTONS ? c.buttons : 0) << c.what << ": untouched register " << r;
        }
    }
}

struct SequenceCase {
    const char *what;
    std::vector<std::pair<int, uint8_t>> writes;  // VIA register, value
    int select;
    uint8_t reg3;      // sound register 3 afterwards
    uint8_t port_a;    // a port A read at the end
};

TEST(PsgPort, BusStatesAreLevelTriggered) {
    const SequenceCase cases[] = {
        {"latch takes values below 16", {{VIA_ORB, BUS_LATCH}, {VIA_ORA_NH, 0x0F}}, 15, 0, 0x0F},
        {"latch ignores 16 and above", {{VIA_ORB, BUS_LATCH}, {VIA_ORA_NH, 0x03}, {VIA_ORA_NH, 0x1F}}, 3, 0, 0x1F},
        {"latch ignores 0x10", {{VIA_ORB, BUS_LATCH}, {VIA_ORA_NH, 0x05}, {VIA_ORA_NH, 0x10}}, 5, 0, 0x10},
        {"every port A write latches while in the latch state",
         {{VIA_ORB, BUS_LATCH}, {VIA_ORA_NH, 0x02}, {VIA_ORA, 0x07}}, 7, 0, 0x07},
        {"entering the latch state latches port A",
         {{VIA_ORA_NH, 0x03}, {VIA_ORB, BUS_LATCH}}, 3, 0, 0x03},
        {"entering the write state stores port A",
         {{VIA_ORA_NH, 0x03}, {VIA_ORB, BUS_LATCH}, {VIA_ORA_NH, 0x66}, {VIA_ORB, BUS_WRITE}}, 3, 0x66, 0x66},
        {"each port A write lands while in the write state",
         {{VIA_ORA_NH, 0x03}, {VIA_ORB, BUS_LATCH}, {VIA_ORB, BUS_WRITE}, {VIA_ORA_NH, 0x3C}, {VIA_ORA, 0x40}},
         3, 0x40, 0x40},
        {"inactive state: port A reads as written",
         {{VIA_ORA_NH, 0x03}, {VIA_ORB, BUS_LATCH}, {VIA_ORA_NH, 0x77}, {VIA_ORB, BUS_WRITE}, {VIA_ORB, BUS_INACTIVE},
          {VIA_ORA_NH, 0x12}},
         3, 0x77, 0x12},
        {"read state: port A reads the register",
         {{VIA_ORA_NH, 0x03}, {VIA_ORB, BUS_LATCH}, {VIA_ORA_NH, 0x77}, {VIA_ORB, BUS_WRITE}, {VIA_ORB, BUS_READ},
          {VIA_ORA_NH, 0x12}},
         3, 0x77, 0x77},
        {"a port A write in the read state stores nothing",
         {{VIA_ORA_NH, 0x03}, {VIA_ORB, BUS_LATCH}, {VIA_ORB, BUS_READ}, {VIA_ORA_NH, 0x55}}, 3, 0, 0x00},
    };
    for (const SequenceCase &c : cases) {
        machine_reset();
        for (auto [reg, value] : c.writes) machine_via_write(reg, value);
        EXPECT_EQ(psg_select, c.select) << c.what << ": selected register";
        EXPECT_EQ(psg_get(3), c.reg3) << c.what << ": register 3";
        EXPECT_EQ(machine_via_read(VIA_ORA_NH), c.port_a) << c.what << ": port A read";
        EXPECT_EQ(machine_via_read(VIA_ORA), c.port_a) << c.what << ": port A read with handshake";
    }
}

TEST(PsgPort, ResetReleasesTheButtonsAndSelectsRegisterZero) {
    machine_reset();
    write_reg(7, 0x3F);
    psg_set(PSG_BUTTONS, 0xF0);  // four keys held
    latch(9);
    machine_reset();
    EXPECT_EQ(psg_get(PSG_BUTTONS), 0xFF);
    EXPECT_EQ(psg_get(PSG_MIXER), 0x00);
    EXPECT_EQ(psg_select, 0);
}

// Register `reg` = `value` through the ports, as a console program does it: 30 cycles
// from the first instruction to the start of the store that writes, 12 after it.
std::vector<uint8_t> write_code(uint8_t reg, uint8_t value) {
    return {0x86, reg,   0xB7, 0xD0, 0x01,  // LDA #reg, STA ORA
            0x86, BUS_LATCH, 0xB7, 0xD0, 0x00, 0x86, BUS_INACTIVE, 0xB7, 0xD0, 0x00,
            0x86, value, 0xB7, 0xD0, 0x01,  // LDA #value, STA ORA
            0x86, BUS_WRITE, 0xB7, 0xD0, 0x00, 0x86, BUS_INACTIVE, 0xB7, 0xD0, 0x00};
}

// Samples of the sound the machine has made since the last look.
std::vector<uint8_t> samples_made() {
    uint8_t buffer[AUDIO_RING_SIZE];
    const uint32_t n = audio_ring_take(buffer, AUDIO_RING_SIZE);
    return std::vector<uint8_t>(buffer, buffer + n);
}

// A console program switches a fixed level on, waits 7,541 cycles and switches it off:
// the sound steps up and down at those cycles, inside one burst, not at its end.
TEST(PsgPort, WritesSoundAtTheirCycle) {
    std::vector<uint8_t> program;
    for (auto [reg, value] : {std::pair<uint8_t, uint8_t>{PSG_MIXER, 0x3F}, {PSG_AMPLITUDE_A, 15}}) {
        const std::vector<uint8_t> code = write_code(reg, value);
        program.insert(program.end(), code.begin(), code.end());
    }
    // LDX #937; LEAX -1,X; BNE back: 3 + 937 x 8 cycles.
    for (uint8_t b : {0x8E, 0x03, 0xA9, 0x30, 0x1F, 0x26, 0xFC}) program.push_back(b);
    const std::vector<uint8_t> off = write_code(PSG_AMPLITUDE_A, 0);
    program.insert(program.end(), off.begin(), off.end());
    program.insert(program.end(), {0x20, 0xFE});  // BRA *
    std::memset(system_rom, 0, sizeof system_rom);
    std::memset(cartridge_rom, 0x12, sizeof cartridge_rom);
    std::copy(program.begin(), program.end(), cartridge_rom);
    machine_reset();
    samples_made();
    const int64_t start = machine_time;
    machine_run(BURST_CYCLES);
    const std::vector<uint8_t> s = samples_made();
    ASSERT_GE(s.size(), size_t(AUDIO_BUFFER_SAMPLES));
    std::vector<size_t> steps;
    for (size_t i = 1; i < s.size(); i++)
        if (std::abs(int(s[i]) - int(s[i - 1])) > 20) steps.push_back(i);
    ASSERT_EQ(steps.size(), 2u) << "one step up, one down";
    // The level goes on 42 + 30 cycles in, and off 5 + 7 + 3 + 7,496 + 30 cycles later.
    const auto sample_at = [&](int64_t cycle) {
        return double((start + cycle) * AUDIO_UNITS_PER_CYCLE) / AUDIO_UNITS_PER_SAMPLE -
               double(start * AUDIO_UNITS_PER_CYCLE / AUDIO_UNITS_PER_SAMPLE);
    };
    EXPECT_NEAR(double(steps[0]), sample_at(72), 1.5);
    EXPECT_NEAR(double(steps[1]), sample_at(72 + 7541), 1.5);
}

}  // namespace
