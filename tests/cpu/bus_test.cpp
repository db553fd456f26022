// The register set's bus primitives and reset: what each one returns, which
// registers it moves, and the exact bus cycles it makes, in order.
#include <gtest/gtest.h>

#include <functional>

#include "bus_fixture.h"
#include "cpu/cpu.h"

namespace {

// One row is a complete experiment: memory and registers before, one call of a primitive, then the
// result, the bus record and the registers expected after it. Since `after` is a whole state, a
// primitive that disturbs a register it should leave alone fails its row too.
struct BusCase {
    const char *what;
    CpuState before;
    uint16_t at;                  // where `bytes` are placed before the run
    std::vector<uint8_t> bytes;
    // The lambdas capture nothing and use the global `cpu` at the moment of the call, so they work
    // on the `before` state that the test has just copied there.
    std::function<unsigned()> run;  // returns the primitive's result, 0 for none
    unsigned result;
    // Compared in full and in order; an empty list, as for get_d and set_d, demands that the bus
    // is not touched.
    std::vector<BusAccess> accesses;
    CpuState after;
};

// X, Y and CC have no parameter and stay 0, so a row in which one of them changes fails against
// its `after` state.
CpuState regs(uint16_t pc, uint16_t s, uint16_t u, uint8_t dp = 0, uint8_t a = 0, uint8_t b = 0) {
    CpuState r{};
    r.pc = pc;
    r.s = s;
    r.u = u;
    r.dp = dp;
    r.a = a;
    r.b = b;
    return r;
}

// Rows that only write leave `bytes` empty and `at` 0, so nothing is placed for them. Several rows
// sit on the 16-bit wrap: push16 with S at 0x0000 steps S to 0xFFFF and writes 0x34, then to
// 0xFFFE and writes 0x12, which leaves the word in memory with its high byte at the lower address,
// as pull16 reads it back.
const BusCase kBus[] = {
    {"read8 is one read", regs(0, 0, 0), 0x1234, {0xA5},
     [] { return unsigned(cpu_read8(0x1234)); }, 0xA5, {test_read(0x1234, 0xA5)}, regs(0, 0, 0)},
    {"write8 is one write", regs(0, 0, 0), 0, {},
     [] { cpu_write8(0xC880, 0x5A); return 0u; }, 0, {test_write(0xC880, 0x5A)}, regs(0, 0, 0)},
    {"read16 reads the high byte first", regs(0, 0, 0), 0x1000, {0x12, 0x34},
     [] { return unsigned(cpu_read16(0x1000)); }, 0x1234,
     {test_read(0x1000, 0x12), test_read(0x1001, 0x34)}, regs(0, 0, 0)},
    {"read16 at 0xFFFF takes its low byte from 0x0000", regs(0, 0, 0), 0xFFFF, {0xAB, 0xCD},
     [] { return unsigned(cpu_read16(0xFFFF)); }, 0xABCD,
     {test_read(0xFFFF, 0xAB), test_read(0x0000, 0xCD)}, regs(0, 0, 0)},
    {"write16 writes the high byte first", regs(0, 0, 0), 0, {},
     [] { cpu_write16(0x2000, 0xBEEF); return 0u; }, 0,
     {test_write(0x2000, 0xBE), test_write(0x2001, 0xEF)}, regs(0, 0, 0)},
    {"write16 at 0xFFFF puts its low byte at 0x0000", regs(0, 0, 0), 0, {},
     [] { cpu_write16(0xFFFF, 0x1234); return 0u; }, 0,
     {test_write(0xFFFF, 0x12), test_write(0x0000, 0x34)}, regs(0, 0, 0)},
    {"push8 decrements S first, from 0x0000 to 0xFFFF", regs(0, 0x0000, 0), 0, {},
     [] { cpu_push8(cpu.s, 0x77); return 0u; }, 0, {test_write(0xFFFF, 0x77)}, regs(0, 0xFFFF, 0)},
    {"pull8 reads, then increments U", regs(0, 0, 0x7FFF), 0x7FFF, {0x99},
     [] { return unsigned(cpu_pull8(cpu.u)); }, 0x99, {test_read(0x7FFF, 0x99)}, regs(0, 0, 0x8000)},
    {"push16 at S 0x0000 writes low at 0xFFFF, high at 0xFFFE", regs(0, 0x0000, 0), 0, {},
     [] { cpu_push16(cpu.s, 0x1234); return 0u; }, 0,
     {test_write(0xFFFF, 0x34), test_write(0xFFFE, 0x12)}, regs(0, 0xFFFE, 0)},
    {"pull16 at S 0xFFFE returns the word and wraps S to 0x0000", regs(0, 0xFFFE, 0), 0xFFFE, {0x12, 0x34},
     [] { return unsigned(cpu_pull16(cpu.s)); }, 0x1234,
     {test_read(0xFFFE, 0x12), test_read(0xFFFF, 0x34)}, regs(0, 0x0000, 0)},
    {"push16 on U leaves S alone", regs(0, 0x5000, 0xC000), 0, {},
     [] { cpu_push16(cpu.u, 0xA1B2); return 0u; }, 0,
     {test_write(0xBFFF, 0xB2), test_write(0xBFFE, 0xA1)}, regs(0, 0x5000, 0xBFFE)},
    {"fetch8 reads at PC and steps it", regs(0x0100, 0, 0), 0x0100, {0x86},
     [] { return unsigned(cpu_fetch8()); }, 0x86, {test_read(0x0100, 0x86)}, regs(0x0101, 0, 0)},
    {"fetch8 at PC 0xFFFF leaves PC 0x0000", regs(0xFFFF, 0, 0), 0xFFFF, {0x12},
     [] { return unsigned(cpu_fetch8()); }, 0x12, {test_read(0xFFFF, 0x12)}, regs(0x0000, 0, 0)},
    {"fetch16 reads ascending and steps PC by 2", regs(0x2000, 0, 0), 0x2000, {0xC8, 0x81},
     [] { return unsigned(cpu_fetch16()); }, 0xC881,
     {test_read(0x2000, 0xC8), test_read(0x2001, 0x81)}, regs(0x2002, 0, 0)},
    {"fetch16 at PC 0xFFFF wraps both the read and PC", regs(0xFFFF, 0, 0), 0xFFFF, {0x01, 0x02},
     [] { return unsigned(cpu_fetch16()); }, 0x0102,
     {test_read(0xFFFF, 0x01), test_read(0x0000, 0x02)}, regs(0x0001, 0, 0)},
    {"ea_direct puts DP in the high byte", regs(0x0300, 0, 0, 0xD0), 0x0300, {0x05},
     [] { return unsigned(ea_direct()); }, 0xD005, {test_read(0x0300, 0x05)}, regs(0x0301, 0, 0, 0xD0)},
    {"ea_extended is the operand word", regs(0x0300, 0, 0), 0x0300, {0xC8, 0x00},
     [] { return unsigned(ea_extended()); }, 0xC800,
     {test_read(0x0300, 0xC8), test_read(0x0301, 0x00)}, regs(0x0302, 0, 0)},
    {"get_d is A high, B low", regs(0, 0, 0, 0, 0x12, 0xFE), 0, {},
     [] { return unsigned(get_d()); }, 0x12FE, {}, regs(0, 0, 0, 0, 0x12, 0xFE)},
    {"set_d gives A the high byte and B the low byte", regs(0, 0, 0), 0, {},
     [] { set_d(0x80FF); return unsigned(get_d()); }, 0x80FF, {}, regs(0, 0, 0, 0, 0x80, 0xFF)},
};

TEST(Bus, PrimitivesMakeOneAccessPerByteInOrder) {
    for (const BusCase &c : kBus) {
        // Every row starts from cleared memory and an empty record, so no row can pass on bytes or
        // accesses left by the one before.
        test_bus_install();
        std::size_t i = 0;
        // Bytes go straight into the array, past the hooks, so the set-up is not recorded. The
        // cast wraps the index: with `at` 0xFFFF the second byte lands at 0x0000 and not one past
        // the end of the array.
        for (uint8_t b : c.bytes) test_memory[uint16_t(c.at + i++)] = b;
        // Has to follow test_bus_install, which zeroes the registers.
        cpu = c.before;
        unsigned got = c.run();
        EXPECT_EQ(c.result, got) << c.what;
        // Comparing the traces as text checks direction, address, value, order and count at once,
        // and a failure prints both records readably.
        EXPECT_EQ(test_trace(c.accesses), test_trace(test_accesses)) << c.what;
        EXPECT_EQ(test_regs(c.after), test_regs(cpu)) << c.what;
    }
}

// Uses the stack as a round trip across the wrap: S goes from 0x0000 to 0xFFFE for the word and to
// 0xFFFD for the byte, then back up the same way.
TEST(Bus, PushedWordPullsBackUnchanged) {
    test_bus_install();
    cpu.s = 0x0000;
    cpu_push16(cpu.s, 0xCAFE);
    cpu_push8(cpu.s, 0x42);
    EXPECT_EQ(0xFFFD, cpu.s);
    // Last in, first out: the byte has to come off before the word, or the word would be built
    // from 0x42 and 0xCA.
    EXPECT_EQ(0x42, cpu_pull8(cpu.s));
    EXPECT_EQ(0xCAFE, cpu_pull16(cpu.s));
    EXPECT_EQ(0x0000, cpu.s);
}

TEST(Bus, ResetClearsRegistersMasksInterruptsAndReadsTheVector) {
    test_bus_install();
    test_poke(0xFFFE, {0xF0, 0x1C});
    // No register starts at 0, so one that reset forgets to clear shows up in the comparison.
    cpu = CpuState{0x11, 0x22, 0x3333, 0x4444, 0x5555, 0x6666, 0x7777, 0x88, 0xFF};
    // Non-zero for the same reason: the fixture leaves cpu_wait at 0, which would hide a reset
    // that ignores it.
    cpu_wait = 2;

    cpu_reset();

    CpuState expected{};
    expected.pc = 0xF01C;
    expected.cc = 0x50;
    EXPECT_EQ(test_regs(expected), test_regs(cpu));
    EXPECT_EQ(0, cpu_wait);
    // The vector fetch is the whole bus activity of a reset: two reads, high byte first, giving
    // 0xF01C.
    EXPECT_EQ(test_trace({test_read(0xFFFE, 0xF0), test_read(0xFFFF, 0x1C)}), test_trace(test_accesses));
}

}  // namespace

// Words with the page map: page 0x20 alone is plain memory. A word inside it makes no
// hook call; a word across its edge calls the hook for the outside byte only, in the
// byte order of the primitive, and every write still reports a side effect.
struct MappedWordCase {
    const char *what;
    // Decides three things in the test: whether the word is placed in memory beforehand, which way
    // S moves, and whether one side effect or none is expected.
    bool writes;
    bool moves_s;  // a push or a pull
    uint16_t at;   // the high byte of the word
    // Write rows return the constant 0x1234, so one result check fits all rows; what they really
    // wrote is checked in memory.
    std::function<unsigned()> run;
    std::vector<BusAccess> hooked;
};

// Pushes start with S two above `at`. With S at 0x2101 the low byte goes to 0x2100 through the
// hook and the high byte to 0x20FF through the map; with S at 0x2001 the low byte is mapped and
// the high byte at 0x1FFF is hooked.
const MappedWordCase kMappedWords[] = {
    {"read16 inside the page", false, false, 0x2010, [] { return unsigned(cpu_read16(0x2010)); }, {}},
    {"read16 at the page's last byte", false, false, 0x20FF, [] { return unsigned(cpu_read16(0x20FF)); },
     {test_read(0x2100, 0x34)}},
    {"read16 from the page before", false, false, 0x1FFF, [] { return unsigned(cpu_read16(0x1FFF)); },
     {test_read(0x1FFF, 0x12)}},
    {"pull16 inside the page", false, true, 0x2080, [] { cpu.s = 0x2080; return unsigned(cpu_pull16(cpu.s)); }, {}},
    {"pull16 at the page's last byte", false, true, 0x20FF,
     [] { cpu.s = 0x20FF; return unsigned(cpu_pull16(cpu.s)); },
     {test_read(0x2100, 0x34)}},
    {"write16 inside the page", true, false, 0x2010, [] { cpu_write16(0x2010, 0x1234); return 0x1234u; }, {}},
    {"write16 at the page's last byte", true, false, 0x20FF, [] { cpu_write16(0x20FF, 0x1234); return 0x1234u; },
     {test_write(0x2100, 0x34)}},
    {"write16 from the page before", true, false, 0x1FFF, [] { cpu_write16(0x1FFF, 0x1234); return 0x1234u; },
     {test_write(0x1FFF, 0x12)}},
    {"push16 inside the page", true, true, 0x2010,
     [] { cpu.s = 0x2012; cpu_push16(cpu.s, 0x1234); return 0x1234u; }, {}},
    {"push16 across the page's end", true, true, 0x20FF,
     [] { cpu.s = 0x2101; cpu_push16(cpu.s, 0x1234); return 0x1234u; }, {test_write(0x2100, 0x34)}},
    {"push16 across the page's start", true, true, 0x1FFF,
     [] { cpu.s = 0x2001; cpu_push16(cpu.s, 0x1234); return 0x1234u; }, {test_write(0x1FFF, 0x12)}},
};

TEST(Bus, WordsThroughThePageMapCallTheHookOnlyOutsideIt) {
    for (const MappedWordCase &c : kMappedWords) {
        test_bus_install();
        // Write rows keep zeroes here, so the 0x12 and 0x34 found afterwards can only come from
        // the primitive.
        if (!c.writes) test_poke(c.at, {0x12, 0x34});
        // The map is indexed by the high byte of the address and points at the start of the page.
        // It shares storage with the hooks, so the memory checks below hold whichever path a byte
        // took. It is set after test_bus_install because that clears the map.
        cpu_pages.read[0x20] = test_memory + 0x2000;
        cpu_pages.write[0x20] = test_memory + 0x2000;
        // The fixture does not reset this counter, so each row does it before its call.
        cpu_side_effects = 0;
        EXPECT_EQ(0x1234u, c.run()) << c.what;
        EXPECT_EQ(test_trace(c.hooked), test_trace(test_accesses)) << c.what;
        EXPECT_EQ(0x12, test_memory[c.at]) << c.what;
        EXPECT_EQ(0x34, test_memory[uint16_t(c.at + 1)]) << c.what;
        // One report per word, not per byte, even when the word is split between map and hook.
        EXPECT_EQ(c.writes ? 1 : 0, cpu_side_effects) << c.what;
        if (c.moves_s) {
            // A push ends on the high byte, at `at` itself; a pull ends just past the word, as
            // from 0x2080 to 0x2082.
            EXPECT_EQ(c.writes ? c.at : uint16_t(c.at + 2), cpu.s) << c.what;
        }
    }
    // The expectations above do not stop the test on failure, so the map is taken down even after
    // a failed row.
    cpu_pages_clear();
}
