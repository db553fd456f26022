// Every defined opcode once, in a representative mode, against its cycle count.
// Indexed rows use the post-byte 0x88 0x00 (n,X with an 8-bit n), which adds 1
// cycle, so an instruction that drops the indexed extra fails too. CC is 0 in
// every row: the even long branches are taken (6) and the odd ones are not (5).
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "bus_fixture.h"
#include "cpu/cpu.h"

namespace {

// Lies outside the 16-bit range of PC, so it cannot be mistaken for a real target address, 0xFFFF
// included.
constexpr int NEXT = -1;  // PC ends just after the instruction

// One instruction with its expected cost and where it leaves PC. The PC check catches a handler
// that charges the right cycles but consumes too few or too many operand bytes.
struct CycleCase {
    const char *what;
    // The prefix byte 0x10 or 0x11, if there is one, then the opcode and its operands. The length
    // matters as well, because NEXT is worked out from it, so a row must hold exactly the bytes of
    // its instruction.
    std::vector<uint8_t> bytes;
    int cycles;
    // An int and not a uint16_t, so that it can hold NEXT; as a 16-bit value -1 would become
    // 0xFFFF and no longer compare equal to it.
    int pc_after;
};

// Direct operands are 0x10 with DP = 0x20, extended operands 0x3000, the indexed
// base is X = 0x4000; branch offsets are 0, so taken or not they end at NEXT.
const CycleCase kCycles[] = {
    {"NEG direct", {0x00, 0x10}, 6, NEXT},
    {"NEGA", {0x40}, 2, NEXT},
    {"NEGB", {0x50}, 2, NEXT},
    {"NEG indexed", {0x60, 0x88, 0x00}, 7, NEXT},
    {"NEG extended", {0x70, 0x30, 0x00}, 7, NEXT},
    {"COM direct", {0x03, 0x10}, 6, NEXT},
    {"COMA", {0x43}, 2, NEXT},
    {"COMB", {0x53}, 2, NEXT},
    {"COM indexed", {0x63, 0x88, 0x00}, 7, NEXT},
    {"COM extended", {0x73, 0x30, 0x00}, 7, NEXT},
    {"LSR direct", {0x04, 0x10}, 6, NEXT},
    {"LSRA", {0x44}, 2, NEXT},
    {"LSRB", {0x54}, 2, NEXT},
    {"LSR indexed", {0x64, 0x88, 0x00}, 7, NEXT},
    {"LSR extended", {0x74, 0x30, 0x00}, 7, NEXT},
    {"ROR direct", {0x06, 0x10}, 6, NEXT},
    {"RORA", {0x46}, 2, NEXT},
    {"RORB", {0x56}, 2, NEXT},
    {"ROR indexed", {0x66, 0x88, 0x00}, 7, NEXT},
    {"ROR extended", {0x76, 0x30, 0x00}, 7, NEXT},
    {"ASR direct", {0x07, 0x10}, 6, NEXT},
    {"ASRA", {0x47}, 2, NEXT},
    {"ASRB", {0x57}, 2, NEXT},
    {"ASR indexed", {0x67, 0x88, 0x00}, 7, NEXT},
    {"ASR extended", {0x77, 0x30, 0x00}, 7, NEXT},
    {"ASL direct", {0x08, 0x10}, 6, NEXT},
    {"ASLA", {0x48}, 2, NEXT},
    {"ASLB", {0x58}, 2, NEXT},
    {"ASL indexed", {0x68, 0x88, 0x00}, 7, NEXT},
    {"ASL extended", {0x78, 0x30, 0x00}, 7, NEXT},
    {"ROL direct", {0x09, 0x10}, 6, NEXT},
    {"ROLA", {0x49}, 2, NEXT},
    {"ROLB", {0x59}, 2, NEXT},
    {"ROL indexed", {0x69, 0x88, 0x00}, 7, NEXT},
    {"ROL extended", {0x79, 0x30, 0x00}, 7, NEXT},
    {"DEC direct", {0x0A, 0x10}, 6, NEXT},
    {"DECA", {0x4A}, 2, NEXT},
    {"DECB", {0x5A}, 2, NEXT},
    {"DEC indexed", {0x6A, 0x88, 0x00}, 7, NEXT},
    {"DEC extended", {0x7A, 0x30, 0x00}, 7, NEXT},
    {"INC direct", {0x0C, 0x10}, 6, NEXT},
    {"INCA", {0x4C}, 2, NEXT},
    {"INCB", {0x5C}, 2, NEXT},
    {"INC indexed", {0x6C, 0x88, 0x00}, 7, NEXT},
    {"INC extended", {0x7C, 0x30, 0x00}, 7, NEXT},
    {"TST direct", {0x0D, 0x10}, 6, NEXT},
    {"TSTA", {0x4D}, 2, NEXT},
    {"TSTB", {0x5D}, 2, NEXT},
    {"TST indexed", {0x6D, 0x88, 0x00}, 7, NEXT},
    {"TST extended", {0x7D, 0x30, 0x00}, 7, NEXT},
    {"CLR direct", {0x0F, 0x10}, 6, NEXT},
    {"CLRA", {0x4F}, 2, NEXT},
    {"CLRB", {0x5F}, 2, NEXT},
    {"CLR indexed", {0x6F, 0x88, 0x00}, 7, NEXT},
    {"CLR extended", {0x7F, 0x30, 0x00}, 7, NEXT},
    {"JMP direct", {0x0E, 0x10}, 3, 0x2010},
    {"JMP indexed", {0x6E, 0x88, 0x00}, 4, 0x4000},
    {"JMP extended", {0x7E, 0x30, 0x00}, 4, 0x3000},
    {"NOP", {0x12}, 2, NEXT},
    {"SYNC", {0x13}, 2, NEXT},
    {"LBRA", {0x16, 0x00, 0x00}, 5, NEXT},
    {"LBSR", {0x17, 0x00, 0x00}, 9, NEXT},
    {"DAA", {0x19}, 2, NEXT},
    {"ORCC", {0x1A, 0x00}, 3, NEXT},
    {"ANDCC", {0x1C, 0xFF}, 3, NEXT},
    {"SEX", {0x1D}, 2, NEXT},
    {"EXG A,B", {0x1E, 0x89}, 8, NEXT},
    {"TFR A,B", {0x1F, 0x89}, 6, NEXT},
    {"BRA", {0x20, 0x00}, 3, NEXT},
    {"BRN", {0x21, 0x00}, 3, NEXT},
    {"BHI", {0x22, 0x00}, 3, NEXT},
    {"BLS", {0x23, 0x00}, 3, NEXT},
    {"BCC", {0x24, 0x00}, 3, NEXT},
    {"BCS", {0x25, 0x00}, 3, NEXT},
    {"BNE", {0x26, 0x00}, 3, NEXT},
    {"BEQ", {0x27, 0x00}, 3, NEXT},
    {"BVC", {0x28, 0x00}, 3, NEXT},
    {"BVS", {0x29, 0x00}, 3, NEXT},
    {"BPL", {0x2A, 0x00}, 3, NEXT},
    {"BMI", {0x2B, 0x00}, 3, NEXT},
    {"BGE", {0x2C, 0x00}, 3, NEXT},
    {"BLT", {0x2D, 0x00}, 3, NEXT},
    {"BGT", {0x2E, 0x00}, 3, NEXT},
    {"BLE", {0x2F, 0x00}, 3, NEXT},
    {"LEAX", {0x30, 0x88, 0x00}, 5, NEXT},
    {"LEAY", {0x31, 0x88, 0x00}, 5, NEXT},
    {"LEAS", {0x32, 0x88, 0x00}, 5, NEXT},
    {"LEAU", {0x33, 0x88, 0x00}, 5, NEXT},
    {"PSHS A,B", {0x34, 0x06}, 7, NEXT},
    {"PULS A,B", {0x35, 0x06}, 7, NEXT},
    {"PSHU A,B", {0x36, 0x06}, 7, NEXT},
    {"PULU A,B", {0x37, 0x06}, 7, NEXT},
    {"RTS", {0x39}, 5, 0x0181},
    {"ABX", {0x3A}, 3, NEXT},
    {"RTI", {0x3B}, 6, 0x8182},
    {"CWAI", {0x3C, 0xFF}, 16, NEXT},
    {"MUL", {0x3D}, 11, NEXT},
    {"SWI", {0x3F}, 19, 0xFA00},
    {"SUBA immediate", {0x80, 0x01}, 2, NEXT},
    {"SUBA direct", {0x90, 0x10}, 4, NEXT},
    {"SUBA indexed", {0xA0, 0x88, 0x00}, 5, NEXT},
    {"SUBA extended", {0xB0, 0x30, 0x00}, 5, NEXT},
    {"SUBB immediate", {0xC0, 0x01}, 2, NEXT},
    {"SUBB direct", {0xD0, 0x10}, 4, NEXT},
    {"SUBB indexed", {0xE0, 0x88, 0x00}, 5, NEXT},
    {"SUBB extended", {0xF0, 0x30, 0x00}, 5, NEXT},
    {"CMPA immediate", {0x81, 0x01}, 2, NEXT},
    {"CMPA direct", {0x91, 0x10}, 4, NEXT},
    {"CMPA indexed", {0xA1, 0x88, 0x00}, 5, NEXT},
    {"CMPA extended", {0xB1, 0x30, 0x00}, 5, NEXT},
    {"CMPB immediate", {0xC1, 0x01}, 2, NEXT},
    {"CMPB direct", {0xD1, 0x10}, 4, NEXT},
    {"CMPB indexed", {0xE1, 0x88, 0x00}, 5, NEXT},
    {"CMPB extended", {0xF1, 0x30, 0x00}, 5, NEXT},
    {"SBCA immediate", {0x82, 0x01}, 2, NEXT},
    {"SBCA direct", {0x92, 0x10}, 4, NEXT},
    {"SBCA indexed", {0xA2, 0x88, 0x00}, 5, NEXT},
    {"SBCA extended", {0xB2, 0x30, 0x00}, 5, NEXT},
    {"SBCB immediate", {0xC2, 0x01}, 2, NEXT},
    {"SBCB direct", {0xD2, 0x10}, 4, NEXT},
    {"SBCB indexed", {0xE2, 0x88, 0x00}, 5, NEXT},
    {"SBCB extended", {0xF2, 0x30, 0x00}, 5, NEXT},
    {"SUBD immediate", {0x83, 0x00, 0x01}, 4, NEXT},
    {"SUBD direct", {0x93, 0x10}, 6, NEXT},
    {"SUBD indexed", {0xA3, 0x88, 0x00}, 7, NEXT},
    {"SUBD extended", {0xB3, 0x30, 0x00}, 7, NEXT},
    {"ADDD immediate", {0xC3, 0x00, 0x01}, 4, NEXT},
    {"ADDD direct", {0xD3, 0x10}, 6, NEXT},
    {"ADDD indexed", {0xE3, 0x88, 0x00}, 7, NEXT},
    {"ADDD extended", {0xF3, 0x30, 0x00}, 7, NEXT},
    {"ANDA immediate", {0x84, 0x01}, 2, NEXT},
    {"ANDA direct", {0x94, 0x10}, 4, NEXT},
    {"ANDA indexed", {0xA4, 0x88, 0x00}, 5, NEXT},
    {"ANDA extended", {0xB4, 0x30, 0x00}, 5, NEXT},
    {"ANDB immediate", {0xC4, 0x01}, 2, NEXT},
    {"ANDB direct", {0xD4, 0x10}, 4, NEXT},
    {"ANDB indexed", {0xE4, 0x88, 0x00}, 5, NEXT},
    {"ANDB extended", {0xF4, 0x30, 0x00}, 5, NEXT},
    {"BITA immediate", {0x85, 0x01}, 2, NEXT},
    {"BITA direct", {0x95, 0x10}, 4, NEXT},
    {"BITA indexed", {0xA5, 0x88, 0x00}, 5, NEXT},
    {"BITA extended", {0xB5, 0x30, 0x00}, 5, NEXT},
    {"BITB immediate", {0xC5, 0x01}, 2, NEXT},
    {"BITB direct", {0xD5, 0x10}, 4, NEXT},
    {"BITB indexed", {0xE5, 0x88, 0x00}, 5, NEXT},
    {"BITB extended", {0xF5, 0x30, 0x00}, 5, NEXT},
    {"LDA immediate", {0x86, 0x01}, 2, NEXT},
    {"LDA direct", {0x96, 0x10}, 4, NEXT},
    {"LDA indexed", {0xA6, 0x88, 0x00}, 5, NEXT},
    {"LDA extended", {0xB6, 0x30, 0x00}, 5, NEXT},
    {"LDB immediate", {0xC6, 0x01}, 2, NEXT},
    {"LDB direct", {0xD6, 0x10}, 4, NEXT},
    {"LDB indexed", {0xE6, 0x88, 0x00}, 5, NEXT},
    {"LDB extended", {0xF6, 0x30, 0x00}, 5, NEXT},
    {"STA direct", {0x97, 0x10}, 4, NEXT},
    {"STA indexed", {0xA7, 0x88, 0x00}, 5, NEXT},
    {"STA extended", {0xB7, 0x30, 0x00}, 5, NEXT},
    {"STB direct", {0xD7, 0x10}, 4, NEXT},
    {"STB indexed", {0xE7, 0x88, 0x00}, 5, NEXT},
    {"STB extended", {0xF7, 0x30, 0x00}, 5, NEXT},
    {"EORA immediate", {0x88, 0x01}, 2, NEXT},
    {"EORA direct", {0x98, 0x10}, 4, NEXT},
    {"EORA indexed", {0xA8, 0x88, 0x00}, 5, NEXT},
    {"EORA extended", {0xB8, 0x30, 0x00}, 5, NEXT},
    {"EORB immediate", {0xC8, 0x01}, 2, NEXT},
    {"EORB direct", {0xD8, 0x10}, 4, NEXT},
    {"EORB indexed", {0xE8, 0x88, 0x00}, 5, NEXT},
    {"EORB extended", {0xF8, 0x30, 0x00}, 5, NEXT},
    {"ADCA immediate", {0x89, 0x01}, 2, NEXT},
    {"ADCA direct", {0x99, 0x10}, 4, NEXT},
    {"ADCA indexed", {0xA9, 0x88, 0x00}, 5, NEXT},
    {"ADCA extended", {0xB9, 0x30, 0x00}, 5, NEXT},
    {"ADCB immediate", {0xC9, 0x01}, 2, NEXT},
    {"ADCB direct", {0xD9, 0x10}, 4, NEXT},
    {"ADCB indexed", {0xE9, 0x88, 0x00}, 5, NEXT},
    {"ADCB extended", {0xF9, 0x30, 0x00}, 5, NEXT},
    {"ORA immediate", {0x8A, 0x01}, 2, NEXT},
    {"ORA direct", {0x9A, 0x10}, 4, NEXT},
    {"ORA indexed", {0xAA, 0x88, 0x00}, 5, NEXT},
    {"ORA extended", {0xBA, 0x30, 0x00}, 5, NEXT},
    {"ORB immediate", {0xCA, 0x01}, 2, NEXT},
    {"ORB direct", {0xDA, 0x10}, 4, NEXT},
    {"ORB indexed", {0xEA, 0x88, 0x00}, 5, NEXT},
    {"ORB extended", {0xFA, 0x30, 0x00}, 5, NEXT},
    {"ADDA immediate", {0x8B, 0x01}, 2, NEXT},
    {"ADDA direct", {0x9B, 0x10}, 4, NEXT},
    {"ADDA indexed", {0xAB, 0x88, 0x00}, 5, NEXT},
    {"ADDA extended", {0xBB, 0x30, 0x00}, 5, NEXT},
    {"ADDB immediate", {0xCB, 0x01}, 2, NEXT},
    {"ADDB direct", {0xDB, 0x10}, 4, NEXT},
    {"ADDB indexed", {0xEB, 0x88, 0x00}, 5, NEXT},
    {"ADDB extended", {0xFB, 0x30, 0x00}, 5, NEXT},
    {"CMPX immediate", {0x8C, 0x00, 0x01}, 4, NEXT},
    {"CMPX direct", {0x9C, 0x10}, 6, NEXT},
    {"CMPX indexed", {0xAC, 0x88, 0x00}, 7, NEXT},
    {"CMPX extended", {0xBC, 0x30, 0x00}, 7, NEXT},
    {"LDD immediate", {0xCC, 0x00, 0x01}, 3, NEXT},
    {"LDD direct", {0xDC, 0x10}, 5, NEXT},
    {"LDD indexed", {0xEC, 0x88, 0x00}, 6, NEXT},
    {"LDD extended", {0xFC, 0x30, 0x00}, 6, NEXT},
    {"JSR direct", {0x9D, 0x10}, 7, 0x2010},
    {"JSR indexed", {0xAD, 0x88, 0x00}, 8, 0x4000},
    {"JSR extended", {0xBD, 0x30, 0x00}, 8, 0x3000},
    {"STD direct", {0xDD, 0x10}, 5, NEXT},
    {"STD indexed", {0xED, 0x88, 0x00}, 6, NEXT},
    {"STD extended", {0xFD, 0x30, 0x00}, 6, NEXT},
    {"LDX immediate", {0x8E, 0x00, 0x01}, 3, NEXT},
    {"LDX direct", {0x9E, 0x10}, 5, NEXT},
    {"LDX indexed", {0xAE, 0x88, 0x00}, 6, NEXT},
    {"LDX extended", {0xBE, 0x30, 0x00}, 6, NEXT},
    {"LDU immediate", {0xCE, 0x00, 0x01}, 3, NEXT},
    {"LDU direct", {0xDE, 0x10}, 5, NEXT},
    {"LDU indexed", {0xEE, 0x88, 0x00}, 6, NEXT},
    {"LDU extended", {0xFE, 0x30, 0x00}, 6, NEXT},
    {"STX direct", {0x9F, 0x10}, 5, NEXT},
    {"STX indexed", {0xAF, 0x88, 0x00}, 6, NEXT},
    {"STX extended", {0xBF, 0x30, 0x00}, 6, NEXT},
    {"STU direct", {0xDF, 0x10}, 5, NEXT},
    {"STU indexed", {0xEF, 0x88, 0x00}, 6, NEXT},
    {"STU extended", {0xFF, 0x30, 0x00}, 6, NEXT},
    {"BSR", {0x8D, 0x00}, 7, NEXT},
    {"LBRA (10 20)", {0x10, 0x20, 0x00, 0x00}, 6, NEXT},
    {"LBRN (10 21)", {0x10, 0x21, 0x00, 0x00}, 5, NEXT},
    {"LBHI (10 22)", {0x10, 0x22, 0x00, 0x00}, 6, NEXT},
    {"LBLS (10 23)", {0x10, 0x23, 0x00, 0x00}, 5, NEXT},
    {"LBCC (10 24)", {0x10, 0x24, 0x00, 0x00}, 6, NEXT},
    {"LBCS (10 25)", {0x10, 0x25, 0x00, 0x00}, 5, NEXT},
    {"LBNE (10 26)", {0x10, 0x26, 0x00, 0x00}, 6, NEXT},
    {"LBEQ (10 27)", {0x10, 0x27, 0x00, 0x00}, 5, NEXT},
    {"LBVC (10 28)", {0x10, 0x28, 0x00, 0x00}, 6, NEXT},
    {"LBVS (10 29)", {0x10, 0x29, 0x00, 0x00}, 5, NEXT},
    {"LBPL (10 2A)", {0x10, 0x2A, 0x00, 0x00}, 6, NEXT},
    {"LBMI (10 2B)", {0x10, 0x2B, 0x00, 0x00}, 5, NEXT},
    {"LBGE (10 2C)", {0x10, 0x2C, 0x00, 0x00}, 6, NEXT},
    {"LBLT (10 2D)", {0x10, 0x2D, 0x00, 0x00}, 5, NEXT},
    {"LBGT (10 2E)", {0x10, 0x2E, 0x00, 0x00}, 6, NEXT},
    {"LBLE (10 2F)", {0x10, 0x2F, 0x00, 0x00}, 5, NEXT},
    {"SWI2", {0x10, 0x3F}, 20, 0xF400},
    {"CMPD immediate", {0x10, 0x83, 0x00, 0x01}, 5, NEXT},
    {"CMPD direct", {0x10, 0x93, 0x10}, 7, NEXT},
    {"CMPD indexed", {0x10, 0xA3, 0x88, 0x00}, 8, NEXT},
    {"CMPD extended", {0x10, 0xB3, 0x30, 0x00}, 8, NEXT},
    {"CMPY immediate", {0x10, 0x8C, 0x00, 0x01}, 5, NEXT},
    {"CMPY direct", {0x10, 0x9C, 0x10}, 7, NEXT},
    {"CMPY indexed", {0x10, 0xAC, 0x88, 0x00}, 8, NEXT},
    {"CMPY extended", {0x10, 0xBC, 0x30, 0x00}, 8, NEXT},
    {"LDY immediate", {0x10, 0x8E, 0x00, 0x01}, 4, NEXT},
    {"LDY direct", {0x10, 0x9E, 0x10}, 6, NEXT},
    {"LDY indexed", {0x10, 0xAE, 0x88, 0x00}, 7, NEXT},
    {"LDY extended", {0x10, 0xBE, 0x30, 0x00}, 7, NEXT},
    {"STY direct", {0x10, 0x9F, 0x10}, 6, NEXT},
    {"STY indexed", {0x10, 0xAF, 0x88, 0x00}, 7, NEXT},
    {"STY extended", {0x10, 0xBF, 0x30, 0x00}, 7, NEXT},
    {"LDS immediate", {0x10, 0xCE, 0x00, 0x01}, 4, NEXT},
    {"LDS direct", {0x10, 0xDE, 0x10}, 6, NEXT},
    {"LDS indexed", {0x10, 0xEE, 0x88, 0x00}, 7, NEXT},
    {"LDS extended", {0x10, 0xFE, 0x30, 0x00}, 7, NEXT},
    {"STS direct", {0x10, 0xDF, 0x10}, 6, NEXT},
    {"STS indexed", {0x10, 0xEF, 0x88, 0x00}, 7, NEXT},
    {"STS extended", {0x10, 0xFF, 0x30, 0x00}, 7, NEXT},
    {"SWI3", {0x11, 0x3F}, 20, 0xF200},
    {"CMPU immediate", {0x11, 0x83, 0x00, 0x01}, 5, NEXT},
    {"CMPU direct", {0x11, 0x93, 0x10}, 7, NEXT},
    {"CMPU indexed", {0x11, 0xA3, 0x88, 0x00}, 8, NEXT},
    {"CMPU extended", {0x11, 0xB3, 0x30, 0x00}, 8, NEXT},
    {"CMPS immediate", {0x11, 0x8C, 0x00, 0x01}, 5, NEXT},
    {"CMPS direct", {0x11, 0x9C, 0x10}, 7, NEXT},
    {"CMPS indexed", {0x11, 0xAC, 0x88, 0x00}, 8, NEXT},
    {"CMPS extended", {0x11, 0xBC, 0x30, 0x00}, 8, NEXT},
};

// Keeps the code apart from the addresses that the rows use as data: 0x2010 direct, 0x3000
// extended, 0x4000 indexed, the two stacks and the vectors. Stores and pushes therefore do not
// overwrite the instruction under test.
constexpr uint16_t START = 0x1000;

// Builds the common starting point of both tables. test_bus_install has to come first, since it
// zeroes the memory and registers that the lines after it fill in; callers then add the
// instruction bytes and any flags of their own.
void install_machine() {
    test_bus_install();
    cpu.pc = START;
    // Joined with the direct operand 0x10 this gives the address 0x2010, which is where the direct
    // rows of JMP and JSR expect PC to end.
    cpu.dp = 0x20;
    cpu.x = 0x4000;
    cpu.y = 0x5000;
    // The two stacks lie 0x1000 apart and grow downwards, so what goes through U stays clear of
    // what goes through S. The largest push here, 12 bytes, reaches from 0x8000 down to 0x7FF4.
    cpu.u = 0x9000;
    cpu.s = 0x8000;
    cpu.cc = 0x00;
    // RTS pulls the word 0x0181; RTI pulls CC 0x01 (E clear), then the word 0x8182.
    test_poke(0x8000, {0x01, 0x81, 0x82});
    // Fills the five vectors from 0xFFF2 to 0xFFFB, each with a target of its own: SWI3 reads
    // 0xF200 at 0xFFF2, SWI2 reads 0xF400 at 0xFFF4 and SWI reads 0xFA00 at 0xFFFA. An instruction
    // that takes a neighbouring vector ends at a different PC and fails its row; no row expects
    // 0xF600 or 0xF800.
    test_poke(0xFFF2, {0xF2, 0x00, 0xF4, 0x00, 0xF6, 0x00, 0xF8, 0x00, 0xFA, 0x00});
}

// Runs each row on a fresh machine for a single step, and meanwhile keeps a tally of the table
// itself. The row checks prove that the listed opcodes behave; the tally proves that none is
// listed twice and that the number on each page is right.
TEST(Cycles, EveryDefinedOpcode) {
    int page[3] = {0, 0, 0};
    std::set<int> seen;
    for (const CycleCase &c : kCycles) {
        // Needed per row, because an instruction changes registers, stack and memory. It also
        // resets the fault reports, so one printed for an earlier row cannot silence one for this
        // row.
        install_machine();
        // Written directly into the array, so placing the code makes no bus access. The highest
        // address used is START + 3, far from the end of memory.
        for (size_t i = 0; i < c.bytes.size(); i++) test_memory[START + i] = c.bytes[i];
        // Capture surrounds the step alone and ends before the first expectation, so that the
        // failure messages of the test framework still reach the console.
        testing::internal::CaptureStdout();
        int got = cpu_step(0, 0);
        std::string out = testing::internal::GetCapturedStdout();
        // NEXT becomes START plus the length of the instruction: three bytes of LBRA give 0x1003,
        // four bytes of an extended CMPD give 0x1004. Branches with offset 0 end there too, as
        // their offset counts from the following instruction. The result is an int, like pc_after.
        int want_pc = c.pc_after == NEXT ? START + int(c.bytes.size()) : c.pc_after;
        EXPECT_EQ(got, c.cycles) << c.what << ": cycles";
        EXPECT_EQ(cpu.pc, want_pc) << c.what << ": PC afterwards";
        EXPECT_EQ(out, "") << c.what << ": a defined opcode prints nothing";
        // Index of the opcode page: 1 behind the prefix 0x10, 2 behind 0x11, otherwise 0. On pages
        // 1 and 2 the real opcode is therefore the second byte of the row.
        int p = c.bytes[0] == 0x10 ? 1 : c.bytes[0] == 0x11 ? 2 : 0;
        // The key puts the page above the opcode byte, as the shift binds tighter than the OR.
        // Without the page, three different instructions would collide on 0x83: SUBD keeps 0x083,
        // CMPD becomes 0x183 and CMPU 0x283. insert() reports false in `second` when the key is
        // already there.
        EXPECT_TRUE(seen.insert(p == 0 ? c.bytes[0] : p << 8 | c.bytes[1]).second)
            << c.what << ": opcode listed twice";
        // Counts rows and not distinct opcodes, so a duplicate raises it as well; the totals below
        // mean distinct opcodes only together with the duplicate check above.
        page[p]++;
    }
    // These totals catch a row that was dropped or added by mistake, which the loop cannot notice.
    // Whoever adds an opcode to the table has to raise the total of its page too.
    EXPECT_EQ(page[0], 221) << "page-0 rows";
    // Made up of 16 long branches, SWI2, four modes each of CMPD, CMPY, LDY and LDS, and three
    // each of STY and STS, which have no immediate form: 16 + 1 + 16 + 6.
    EXPECT_EQ(page[1], 39) << "page-1 rows";
    // SWI3 and four modes each of CMPU and CMPS.
    EXPECT_EQ(page[2], 9) << "page-2 rows";
}

// Costs that depend on the operand or the flags, through the instruction that pays them.
struct VaryingCase {
    const char *what;
    // Flags in force when the instruction starts. They matter to the conditional branches only;
    // RTI goes by the CC byte on the stack instead.
    uint8_t cc;
    std::vector<uint8_t> bytes;
    // The whole cost of the step, including the prefix and any extra for the post-byte, the
    // registers moved or a taken branch.
    int cycles;
};

// Most names spell out the sum, base plus extra. A full PSHS moves four words (PC, U, Y, X) and
// four bytes (DP, B, A, CC), so 5 + 12 = 17. For [,X++] the post-increment by two adds 3 and the
// indirection another 3, so 4 + 6 = 10. CC 0x04 is Z alone. CC 0x0A is N and V together: they are
// equal and Z is clear, so the signed test "greater" holds, LBGT is taken and LBLE is not.
const VaryingCase kVarying[] = {
    {"PSHS of every register: 5 plus 12", 0x00, {0x34, 0xFF}, 17},
    {"PSHU of every register: 5 plus 12", 0x00, {0x36, 0xFF}, 17},
    {"PULS of nothing: 5", 0x00, {0x35, 0x00}, 5},
    {"PULU of X and Y: 5 plus 4", 0x00, {0x37, 0x30}, 9},
    {"BEQ not taken still costs 3", 0x00, {0x27, 0x10}, 3},
    {"BEQ taken costs 3", 0x04, {0x27, 0x10}, 3},
    {"LBEQ taken costs 6", 0x04, {0x10, 0x27, 0x00, 0x10}, 6},
    {"LBNE not taken costs 5", 0x04, {0x10, 0x26, 0x00, 0x10}, 5},
    {"LBGT taken with N and V set costs 6", 0x0A, {0x10, 0x2E, 0x00, 0x10}, 6},
    {"LBLE not taken with N and V set costs 5", 0x0A, {0x10, 0x2F, 0x00, 0x10}, 5},
    {"LBRA costs 5 where 10 20 costs 6", 0x00, {0x16, 0x00, 0x10}, 5},
    {"LDA ,X: no indexed extra", 0x00, {0xA6, 0x84}, 4},
    {"LDA [,X++]: 4 plus 6", 0x00, {0xA6, 0x91}, 10},
    {"LDA [n]: 4 plus 5", 0x00, {0xA6, 0x9F, 0x30, 0x00}, 9},
    {"LEAX D,X: 4 plus 4", 0x00, {0x30, 0x8B}, 8},
    {"STD n,PCR with a 16-bit n: 5 plus 5", 0x00, {0xED, 0x8D, 0x00, 0x10}, 10},
    {"CMPY [n,X] with a 16-bit n: 7 plus 7", 0x00, {0x10, 0xAC, 0x99, 0x00, 0x10}, 14},
    {"JSR [,Y]: 7 plus 3", 0x00, {0xAD, 0xB4}, 10},
    {"NEG -1,X (5-bit offset): 6 plus 1", 0x00, {0x60, 0x1F}, 7},
    {"RTI with E pulls 12 bytes: 15", 0x00, {0x3B}, 15},
};

// Checks the cost alone. PC and printed output are left to the test above, so rows here may branch
// by 0x10 or return to any address without naming where they end.
TEST(Cycles, CostsThatDependOnOperandOrFlags) {
    for (const VaryingCase &c : kVarying) {
        install_machine();
        // Comes after install_machine, which sets CC back to 0.
        cpu.cc = c.cc;
        // Replaces the 0x01 that install_machine puts there. In this table only the RTI row reads
        // from S, and its cost follows this byte: with E clear it pulls CC and PC, 3 bytes for 6
        // cycles; with E set it pulls 9 more bytes, one cycle each, which makes 15.
        test_memory[0x8000] = 0x80;  // the CC that RTI pulls has E set
        for (size_t i = 0; i < c.bytes.size(); i++) test_memory[START + i] = c.bytes[i];
        // Both arguments are 0 here as in the test above, so the two tables measure their costs
        // under the same conditions.
        EXPECT_EQ(cpu_step(0, 0), c.cycles) << c.what;
    }
}

}  // namespace
