// Condition codes and ALU operations: the flag rows of every operation with their
// edge cases, and sweeps of the adders against the plain arithmetic meaning of
// each flag.
#include <gtest/gtest.h>

#include "bus_fixture.h"
#include "cpu/alu.h"
#include "cpu/cpu.h"

namespace {

constexpr uint8_t E = CC_E, F = CC_F, H = CC_H, I = CC_I, N = CC_N, Z = CC_Z, V = CC_V, C = CC_C;

// One operation seen through a common signature, with the flags it may write.
// For TST the result shown is the operand (nothing is stored); for CLR it is 0.
struct AluOp {
    const char *name;
    // Operands and results are widened to unsigned so 8-bit and 16-bit operations fit one table.
    // The lambdas capture nothing, which is what lets them convert to a plain function pointer.
    unsigned (*run)(unsigned a, unsigned b);
    // FlagRows takes the complement as the flags to keep, so a flag left out here is required to
    // come through unchanged.
    uint8_t writes;
};

const AluOp ADD8{"add8", [](unsigned a, unsigned b) { return unsigned(alu_add8(uint8_t(a), uint8_t(b))); }, H | N | Z | V | C};
const AluOp ADC8{"adc8", [](unsigned a, unsigned b) { return unsigned(alu_adc8(uint8_t(a), uint8_t(b))); }, H | N | Z | V | C};
const AluOp SUB8{"sub8", [](unsigned a, unsigned b) { return unsigned(alu_sub8(uint8_t(a), uint8_t(b))); }, H | N | Z | V | C};
const AluOp SBC8{"sbc8", [](unsigned a, unsigned b) { return unsigned(alu_sbc8(uint8_t(a), uint8_t(b))); }, H | N | Z | V | C};
const AluOp NEG{"neg", [](unsigned a, unsigned) { return unsigned(alu_neg(uint8_t(a))); }, H | N | Z | V | C};
const AluOp ASL{"asl", [](unsigned a, unsigned) { return unsigned(alu_asl(uint8_t(a))); }, H | N | Z | V | C};
// Unlike ASL, ROL keeps H: 0x08 shifts a bit out of the low nibble in both, but only ASL reports
// it there.
const AluOp ROL{"rol", [](unsigned a, unsigned) { return unsigned(alu_rol(uint8_t(a))); }, N | Z | V | C};
// INC and DEC leave C as it was, so the flag is missing from both masks.
const AluOp INC{"inc", [](unsigned a, unsigned) { return unsigned(alu_inc(uint8_t(a))); }, N | Z | V};
const AluOp DEC{"dec", [](unsigned a, unsigned) { return unsigned(alu_dec(uint8_t(a))); }, N | Z | V};
const AluOp COM{"com", [](unsigned a, unsigned) { return unsigned(alu_com(uint8_t(a))); }, N | Z | V | C};
// The right shifts leave V untouched as well as H.
const AluOp LSR{"lsr", [](unsigned a, unsigned) { return unsigned(alu_lsr(uint8_t(a))); }, N | Z | C};
const AluOp ROR{"ror", [](unsigned a, unsigned) { return unsigned(alu_ror(uint8_t(a))); }, N | Z | C};
const AluOp ASR{"asr", [](unsigned a, unsigned) { return unsigned(alu_asr(uint8_t(a))); }, N | Z | C};
const AluOp AND8{"and8", [](unsigned a, unsigned b) { return unsigned(alu_and8(uint8_t(a), uint8_t(b))); }, N | Z | V};
const AluOp EOR8{"eor8", [](unsigned a, unsigned b) { return unsigned(alu_eor8(uint8_t(a), uint8_t(b))); }, N | Z | V};
const AluOp OR8{"or8", [](unsigned a, unsigned b) { return unsigned(alu_or8(uint8_t(a), uint8_t(b))); }, N | Z | V};
const AluOp TST8{"tst8", [](unsigned a, unsigned) { alu_tst8(uint8_t(a)); return a; }, N | Z | V};
const AluOp TST16{"tst16", [](unsigned a, unsigned) { alu_tst16(uint16_t(a)); return a; }, N | Z | V};
const AluOp CLR{"clr", [](unsigned, unsigned) { alu_clr(); return 0u; }, N | Z | V | C};
// The 16-bit adders write no H; a sweep further down presets it and expects it to survive.
const AluOp ADD16{"add16", [](unsigned a, unsigned b) { return unsigned(alu_add16(uint16_t(a), uint16_t(b))); }, N | Z | V | C};
const AluOp SUB16{"sub16", [](unsigned a, unsigned b) { return unsigned(alu_sub16(uint16_t(a), uint16_t(b))); }, N | Z | V | C};

struct AluCase {
    const char *what;
    // A reference to one of the constants above, which therefore have to be defined before the
    // table that binds to them.
    const AluOp &op;
    unsigned a, b;
    uint8_t cc_in;  // only C is ever read
    unsigned result;
    uint8_t cc_out;  // the written flags; the unwritten ones must keep cc_in's
};

// After subtraction H means no borrow from the low nibble: 0x35 - 0x35 sets it since 5 >= 5, while
// 0x10 - 0x01 clears it since 0 < 1. NEG follows the same rule as 0 - x, so only a zero low nibble
// sets H. For the left shifts V is bit 7 xor bit 6: 0x40 overflows, 0xC0 does not.
const AluCase kAlu[] = {
    {"add: carry out of bit 3 sets H", ADD8, 0x0F, 0x01, 0, 0x10, H},
    {"add: positive overflow", ADD8, 0x7F, 0x01, 0, 0x80, H | N | V},
    {"add: wrap to zero carries", ADD8, 0xFF, 0x01, 0, 0x00, H | Z | C},
    {"add: two negatives overflow to zero", ADD8, 0x80, 0x80, 0, 0x00, Z | V | C},
    {"add: ignores C and clears it", ADD8, 0x12, 0x34, C, 0x46, 0},
    {"adc: carry-in wraps to zero", ADC8, 0xFF, 0x00, C, 0x00, H | Z | C},
    {"adc: carry-in completes the half carry", ADC8, 0x0E, 0x01, C, 0x10, H},
    {"adc: carry-in causes the overflow", ADC8, 0x3F, 0x40, C, 0x80, H | N | V},
    {"adc: no carry-in", ADC8, 0x10, 0x20, 0, 0x30, 0},
    {"sub: borrow from the low nibble clears H", SUB8, 0x10, 0x01, 0, 0x0F, 0},
    {"sub: equal operands give zero and set H", SUB8, 0x35, 0x35, 0, 0x00, Z | H},
    {"sub: borrow out of bit 7", SUB8, 0x00, 0x01, 0, 0xFF, N | C},
    {"sub: negative minus positive overflows", SUB8, 0x80, 0x01, 0, 0x7F, V},
    {"sub: positive minus negative overflows and borrows", SUB8, 0x01, 0x80, 0, 0x81, H | N | V | C},
    {"sub: ignores C", SUB8, 0x05, 0x03, C, 0x02, H},
    {"sbc: borrow-in from zero", SBC8, 0x00, 0x00, C, 0xFF, N | C},
    {"sbc: low nibble borrow without borrow-in", SBC8, 0x10, 0x0F, 0, 0x01, 0},
    {"sbc: borrow-in reaches exact zero", SBC8, 0x35, 0x34, C, 0x00, Z | H},
    {"sbc: borrow-in overflows", SBC8, 0x80, 0x00, C, 0x7F, V},
    {"neg of 0x00: zero, no borrow, H set", NEG, 0x00, 0, 0, 0x00, Z | H},
    {"neg of 0x80 overflows", NEG, 0x80, 0, 0, 0x80, H | N | V | C},
    {"neg of 0x01", NEG, 0x01, 0, 0, 0xFF, N | C},
    {"neg of a zero low nibble sets H", NEG, 0x10, 0, 0, 0xF0, H | N | C},
    {"asl: bit 3 becomes H", ASL, 0x08, 0, 0, 0x10, H},
    {"asl: bit 6 into bit 7 overflows", ASL, 0x40, 0, 0, 0x80, N | V},
    {"asl: bit 7 out carries and overflows", ASL, 0x80, 0, 0, 0x00, Z | V | C},
    {"asl: bits 7 and 6 equal, no overflow", ASL, 0xC0, 0, 0, 0x80, N | C},
    {"asl: ignores C", ASL, 0x01, 0, C, 0x02, 0},
    {"rol: old C into bit 0", ROL, 0x80, 0, C, 0x01, V | C},
    {"rol: bit 6 into bit 7", ROL, 0x40, 0, 0, 0x80, N | V},
    {"rol: leaves H even across bit 3", ROL, 0x08, 0, 0, 0x10, 0},
    {"ror: bit 0 out to zero", ROR, 0x01, 0, 0, 0x00, Z | C},
    {"ror: old C into bit 7", ROR, 0x01, 0, C, 0x80, N | C},
    {"ror: plain shift", ROR, 0x02, 0, 0, 0x01, 0},
    {"lsr: bit 7 cleared, bit 0 out", LSR, 0x81, 0, 0, 0x40, C},
    {"lsr: to zero", LSR, 0x01, 0, 0, 0x00, Z | C},
    {"lsr: never negative", LSR, 0xFE, 0, N, 0x7F, 0},
    {"asr: keeps the sign bit", ASR, 0x81, 0, 0, 0xC0, N | C},
    {"asr: to zero", ASR, 0x01, 0, 0, 0x00, Z | C},
    {"asr: positive", ASR, 0x40, 0, 0, 0x20, 0},
    {"inc: 0x7F overflows", INC, 0x7F, 0, 0, 0x80, N | V},
    {"inc: 0xFF wraps to zero without overflow", INC, 0xFF, 0, 0, 0x00, Z},
    {"inc: leaves H across bit 3", INC, 0x0F, 0, 0, 0x10, 0},
    {"dec: 0x80 overflows", DEC, 0x80, 0, 0, 0x7F, V},
    {"dec: 0x00 wraps without overflow", DEC, 0x00, 0, 0, 0xFF, N},
    {"dec: to zero", DEC, 0x01, 0, 0, 0x00, Z},
    {"com of 0x00", COM, 0x00, 0, 0, 0xFF, N | C},
    {"com of 0xFF clears V", COM, 0xFF, 0, V, 0x00, Z | C},
    {"com of 0x55", COM, 0x55, 0, V, 0xAA, N | C},
    {"and to zero clears V", AND8, 0xF0, 0x0F, V, 0x00, Z},
    {"and negative", AND8, 0x80, 0xFF, 0, 0x80, N},
    {"eor negative", EOR8, 0xFF, 0x7F, V, 0x80, N},
    {"eor of equals is zero", EOR8, 0x5A, 0x5A, 0, 0x00, Z},
    {"or of zeros", OR8, 0x00, 0x00, V, 0x00, Z},
    {"or negative", OR8, 0x80, 0x01, 0, 0x81, N},
    {"tst8 zero", TST8, 0x00, 0, V, 0x00, Z},
    {"tst8 negative", TST8, 0x80, 0, 0, 0x80, N},
    {"tst8 positive clears V", TST8, 0x7F, 0, N | Z | V, 0x7F, 0},
    {"tst16 negative is bit 15", TST16, 0x8000, 0, 0, 0x8000, N},
    {"tst16 bit 7 alone is not negative", TST16, 0x0080, 0, N, 0x0080, 0},
    {"tst16 zero", TST16, 0x0000, 0, V, 0x0000, Z},
    {"tst16 zero low byte is not zero", TST16, 0x0100, 0, Z, 0x0100, 0},
    {"clr", CLR, 0, 0, N | V | C, 0, Z},
    {"add16: positive overflow", ADD16, 0x7FFF, 0x0001, 0, 0x8000, N | V},
    {"add16: wrap to zero carries", ADD16, 0xFFFF, 0x0001, 0, 0x0000, Z | C},
    {"add16: carry out of the low byte only", ADD16, 0x00FF, 0x0001, C, 0x0100, 0},
    {"add16: two negatives overflow to zero", ADD16, 0x8000, 0x8000, 0, 0x0000, Z | V | C},
    {"sub16: borrow out of bit 15", SUB16, 0x0000, 0x0001, 0, 0xFFFF, N | C},
    {"sub16: negative minus positive overflows", SUB16, 0x8000, 0x0001, 0, 0x7FFF, V},
    {"sub16: equal operands", SUB16, 0x1234, 0x1234, C, 0x0000, Z},
    {"sub16: borrow within the low byte only", SUB16, 0x0100, 0x0001, 0, 0x00FF, 0},
    {"sub16: positive minus negative overflows and borrows", SUB16, 0x0001, 0x8000, 0, 0x8001, N | V | C},
};

// Each row runs twice: once with the other flags as given, once with all of them
// inverted (E, F and I included), which must come out inverted too.
TEST(Alu, FlagRows) {
    for (const AluCase &c : kAlu) {
        // For ADD8 this leaves E, F and I; for LSR it leaves V and H too.
        uint8_t kept = uint8_t(~c.op.writes);
        for (uint8_t flip : {uint8_t(0), kept}) {
            // The xor changes kept flags only. The operations that read C also write it, so C is
            // never among their kept flags and the flip cannot alter their result.
            cpu.cc = uint8_t(c.cc_in ^ flip);
            unsigned got = c.op.run(c.a, c.b);
            EXPECT_EQ(c.result, got) << c.what << " (" << c.op.name << ")";
            // Kept flags must come out exactly as they went in, flipped or not; written ones must
            // match the row in both runs. The casts make gtest print numbers instead of
            // characters.
            EXPECT_EQ(unsigned(c.cc_out ^ flip), unsigned(cpu.cc))
                << c.what << " (" << c.op.name << ") with the kept flags " << (flip ? "set" : "clear");
        }
    }
}

// Flags are held as 0 or 1 so they compare directly with what check8's bit lambda returns.
struct Expect8 {
    unsigned result;
    int h, n, z, v, c;
};

// Compares cpu.cc flag by flag right after an operation, naming the operands on failure. ASSERT_EQ
// returns from this function only, so the calling sweep goes on to its next row.
void check8(const char *what, unsigned a, unsigned b, int c_in, const Expect8 &e, bool writes_h) {
    uint8_t cc = cpu.cc;
    auto bit = [&](uint8_t m) { return (cc & m) ? 1 : 0; };
    // Operations that keep H pass false; their h entry is a placeholder, and FlagRows covers that
    // the flag survives.
    if (writes_h) {
        ASSERT_EQ(e.h, bit(H)) << what << " a=" << a << " b=" << b << " C=" << c_in;
    }
    ASSERT_EQ(e.n, bit(N)) << what << " a=" << a << " b=" << b << " C=" << c_in;
    ASSERT_EQ(e.z, bit(Z)) << what << " a=" << a << " b=" << b << " C=" << c_in;
    ASSERT_EQ(e.v, bit(V)) << what << " a=" << a << " b=" << b << " C=" << c_in;
    ASSERT_EQ(e.c, bit(C)) << what << " a=" << a << " b=" << b << " C=" << c_in;
}

// Signed value of a byte in 0 to 255: 0x80 becomes -128 and 0xFF becomes -1. The result is an int,
// so sums of two can leave the 8-bit range and show an overflow: 127 + 1 is 128, above 127.
int s8(unsigned x) { return x >= 0x80 ? int(x) - 256 : int(x); }
// The same for 0 to 65535: 0x8000 becomes -32768.
int s16(unsigned x) { return x >= 0x8000 ? int(x) - 65536 : int(x); }

// Every operand pair and carry-in against the plain meaning of each flag: H the
// nibble carry (or no nibble borrow), C the carry or borrow, V a signed result
// that does not fit.
TEST(Alu, EightBitAddersMatchArithmetic) {
    // 65,536 operand pairs, two carry-ins and four operations make 524,288 checks.
    for (unsigned a = 0; a < 256; ++a) {
        for (unsigned b = 0; b < 256; ++b) {
            for (int c_in = 0; c_in <= 1; ++c_in) {
                // Rebuilt on every pass because the expectations are computed from a, b and c_in.
                // add8 and sub8 expect the same for both carry-ins, which shows they ignore C. For
                // sbc8 the borrow-in joins the subtrahend: a = 5, b = 5 with C set gives 5 < 6, a
                // borrow and 0xFF.
                const struct {
                    const char *what;
                    const AluOp &op;
                    Expect8 e;
                } rows[] = {
                    {"add8", ADD8, {(a + b) & 0xFF, (a & 15) + (b & 15) > 15, 0, 0, s8(a) + s8(b) < -128 || s8(a) + s8(b) > 127, a + b > 255}},
                    {"adc8", ADC8, {(a + b + c_in) & 0xFF, (a & 15) + (b & 15) + c_in > 15, 0, 0,
                                    s8(a) + s8(b) + c_in < -128 || s8(a) + s8(b) + c_in > 127, a + b + c_in > 255}},
                    {"sub8", SUB8, {(a - b) & 0xFF, (a & 15) >= (b & 15), 0, 0, s8(a) - s8(b) < -128 || s8(a) - s8(b) > 127, a < b}},
                    {"sbc8", SBC8, {(a - b - c_in) & 0xFF, int(a & 15) >= int(b & 15) + c_in, 0, 0,
                                    s8(a) - s8(b) - c_in < -128 || s8(a) - s8(b) - c_in > 127, a < b + c_in}},
                };
                for (const auto &row : rows) {
                    // A copy, so N and Z can be filled in from the expected result; the table
                    // leaves both at 0.
                    Expect8 e = row.e;
                    e.n = (e.result & 0x80) != 0;
                    e.z = e.result == 0;
                    // H, N, Z and V start clear, so finding one of them set proves that the
                    // operation set it.
                    cpu.cc = uint8_t(c_in ? C : 0);
                    unsigned got = row.op.run(a, b);
                    ASSERT_EQ(e.result, got) << row.what << " a=" << a << " b=" << b << " C=" << c_in;
                    check8(row.what, a, b, c_in, e, true);
                }
            }
        }
    }
}

TEST(Alu, EightBitUnaryAddersMatchArithmetic) {
    for (unsigned x = 0; x < 256; ++x) {
        for (int c_in = 0; c_in <= 1; ++c_in) {
            // The shift binds tighter than the mask, so these are bits 7 and 6 of x as 0 or 1.
            unsigned b7 = x >> 7 & 1, b6 = x >> 6 & 1;
            // neg is 0 - x: it borrows for every x but 0 and overflows only for 0x80, whose
            // negative +128 does not fit. inc and dec expect the incoming C back. rol puts that C
            // into bit 0: x = 0x80 with C set gives 0x01.
            const struct {
                const char *what;
                const AluOp &op;
                Expect8 e;
                bool writes_h;
            } rows[] = {
                {"neg", NEG, {(0x100 - x) & 0xFF, (x & 15) == 0, 0, 0, x == 0x80, x != 0}, true},
                {"asl", ASL, {(x << 1) & 0xFF, int(x >> 3 & 1), 0, 0, int(b7 ^ b6), int(b7)}, true},
                {"rol", ROL, {((x << 1) | unsigned(c_in)) & 0xFF, 0, 0, 0, int(b7 ^ b6), int(b7)}, false},
                {"inc", INC, {(x + 1) & 0xFF, 0, 0, 0, x == 0x7F, c_in}, false},
                {"dec", DEC, {(x - 1) & 0xFF, 0, 0, 0, x == 0x80, c_in}, false},
            };
            for (const auto &row : rows) {
                Expect8 e = row.e;
                e.n = (e.result & 0x80) != 0;
                e.z = e.result == 0;
                cpu.cc = uint8_t(c_in ? C : 0);
                unsigned got = row.op.run(x, 0);
                ASSERT_EQ(e.result, got) << row.what << " x=" << x << " C=" << c_in;
                check8(row.what, x, 0, c_in, e, row.writes_h);
            }
        }
    }
}

TEST(Alu, SixteenBitAddersMatchArithmetic) {
    // The values crowd around the byte edge, the sign change at 0x8000 and both ends of the range.
    // All 17 x 17 ordered pairs run, since subtraction depends on the order.
    const unsigned values[] = {0x0000, 0x0001, 0x007F, 0x0080, 0x00FF, 0x0100, 0x0FFF, 0x1000, 0x1234,
                               0x7FFE, 0x7FFF, 0x8000, 0x8001, 0xABCD, 0xFF00, 0xFFFE, 0xFFFF};
    for (unsigned a : values) {
        for (unsigned b : values) {
            const struct {
                const char *what;
                const AluOp &op;
                unsigned result;
                int v, c;
            } rows[] = {
                {"add16", ADD16, (a + b) & 0xFFFF, s16(a) + s16(b) < -32768 || s16(a) + s16(b) > 32767, a + b > 0xFFFF},
                {"sub16", SUB16, (a - b) & 0xFFFF, s16(a) - s16(b) < -32768 || s16(a) - s16(b) > 32767, a < b},
            };
            for (const auto &row : rows) {
                // H goes in set and must come out set, while N, Z, V and C start clear and have to
                // be set by the operation where expected.
                cpu.cc = H;
                unsigned got = row.op.run(a, b);
                uint8_t want = uint8_t(H | (row.result & 0x8000 ? N : 0) | (row.result == 0 ? Z : 0) |
                                       (row.v ? V : 0) | (row.c ? C : 0));
                EXPECT_EQ(row.result, got) << row.what << " a=" << a << " b=" << b;
                EXPECT_EQ(unsigned(want), unsigned(cpu.cc)) << row.what << " a=" << a << " b=" << b;
            }
        }
    }
}

// Bits above 7 must be ignored: 0x17F reads as 0x7F, which is 127, and 0xFF80 as 0x80, which is
// -128.
TEST(Alu, SignExtendReadsTheLowByteAsSigned) {
    const struct {
        unsigned value;
        int expected;
    } rows[] = {{0x00, 0}, {0x7F, 127}, {0x80, -128}, {0xFF, -1}, {0x01, 1}, {0x17F, 127}, {0xFF80, -128}};
    for (const auto &row : rows) EXPECT_EQ(row.expected, sign_extend8(row.value)) << "value " << row.value;
}

TEST(Alu, CcGetAndSetTouchOneBit) {
    const uint8_t masks[] = {E, F, H, I, N, Z, V, C};
    for (uint8_t mask : masks) {
        cpu.cc = 0x00;
        // Setting from 0x00 and clearing from 0xFF make any other bit that moves visible in the
        // comparison.
        cc_set(mask, 1);
        EXPECT_EQ(unsigned(mask), unsigned(cpu.cc)) << "set " << unsigned(mask);
        // cc_get answers 0 or 1, not the masked bit itself.
        EXPECT_EQ(1, cc_get(mask)) << "get " << unsigned(mask);
        cpu.cc = 0xFF;
        cc_set(mask, 0);
        EXPECT_EQ(unsigned(0xFF ^ mask), unsigned(cpu.cc)) << "clear " << unsigned(mask);
        EXPECT_EQ(0, cc_get(mask)) << "get cleared " << unsigned(mask);
    }
}

}  // namespace
