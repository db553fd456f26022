// Every instruction form and every indexed post-byte form, assembled one line at a
// time and compared with the 6809's encodings.
#include <gtest/gtest.h>

#include <set>

#include "tests/asm/asm_fixture.h"

namespace {

// Each test walks a table of rows that pair assembler source with the bytes it must become, hands
// the source to test_asm_line, and checks both the error text and the bytes. An EncodingCase holds
// a complete source line and is used as it stands; an IndexedCase is only a pattern, which its
// test completes with an index register and an LDA opcode. The instruction table is used twice,
// once to check the assembler and once to count the opcodes its rows reach, so a row added there
// can affect both tests. Rows do not depend on one another or on their order.
struct EncodingCase { const char *what; const char *line; std::vector<uint8_t> bytes; };
// The operands make the addressing mode visible in the bytes: <$12 gives one address byte, $1234
// gives two, and ,X gives the post-byte 0x84. The mode shows in the opcode as well: SUBA is 0x80,
// 0x90, 0xA0 and 0xB0 for immediate, direct, indexed and extended. Short branch offsets count from
// the byte after the instruction, which starts at 0x4000: BRA $4012 is two bytes long, so its
// offset is 0x4012 - 0x4002 = 0x10.
const EncodingCase kInstructionForms[] = {
    {"NEG direct", "        NEG <$12", {0x00, 0x12}},
    {"NEG indexed", "        NEG ,X", {0x60, 0x84}},
    {"NEG extended", "        NEG $1234", {0x70, 0x12, 0x34}},
    {"NEGA", "        NEGA", {0x40}},
    {"NEGB", "        NEGB", {0x50}},
    {"COM direct", "        COM <$12", {0x03, 0x12}},
    {"COM indexed", "        COM ,X", {0x63, 0x84}},
    {"COM extended", "        COM $1234", {0x73, 0x12, 0x34}},
    {"COMA", "        COMA", {0x43}},
    {"COMB", "        COMB", {0x53}},
    {"LSR direct", "        LSR <$12", {0x04, 0x12}},
    {"LSR indexed", "        LSR ,X", {0x64, 0x84}},
    {"LSR extended", "        LSR $1234", {0x74, 0x12, 0x34}},
    {"LSRA", "        LSRA", {0x44}},
    {"LSRB", "        LSRB", {0x54}},
    {"ROR direct", "        ROR <$12", {0x06, 0x12}},
    {"ROR indexed", "        ROR ,X", {0x66, 0x84}},
    {"ROR extended", "        ROR $1234", {0x76, 0x12, 0x34}},
    {"RORA", "        RORA", {0x46}},
    {"RORB", "        RORB", {0x56}},
    {"ASR direct", "        ASR <$12", {0x07, 0x12}},
    {"ASR indexed", "        ASR ,X", {0x67, 0x84}},
    {"ASR extended", "        ASR $1234", {0x77, 0x12, 0x34}},
    {"ASRA", "        ASRA", {0x47}},
    {"ASRB", "        ASRB", {0x57}},
    {"ASL direct", "        ASL <$12", {0x08, 0x12}},
    {"ASL indexed", "        ASL ,X", {0x68, 0x84}},
    {"ASL extended", "        ASL $1234", {0x78, 0x12, 0x34}},
    {"ASLA", "        ASLA", {0x48}},
    {"ASLB", "        ASLB", {0x58}},
    {"ROL direct", "        ROL <$12", {0x09, 0x12}},
    {"ROL indexed", "        ROL ,X", {0x69, 0x84}},
    {"ROL extended", "        ROL $1234", {0x79, 0x12, 0x34}},
    {"ROLA", "        ROLA", {0x49}},
    {"ROLB", "        ROLB", {0x59}},
    {"DEC direct", "        DEC <$12", {0x0A, 0x12}},
    {"DEC indexed", "        DEC ,X", {0x6A, 0x84}},
    {"DEC extended", "        DEC $1234", {0x7A, 0x12, 0x34}},
    {"DECA", "        DECA", {0x4A}},
    {"DECB", "        DECB", {0x5A}},
    {"INC direct", "        INC <$12", {0x0C, 0x12}},
    {"INC indexed", "        INC ,X", {0x6C, 0x84}},
    {"INC extended", "        INC $1234", {0x7C, 0x12, 0x34}},
    {"INCA", "        INCA", {0x4C}},
    {"INCB", "        INCB", {0x5C}},
    {"TST direct", "        TST <$12", {0x0D, 0x12}},
    {"TST indexed", "        TST ,X", {0x6D, 0x84}},
    {"TST extended", "        TST $1234", {0x7D, 0x12, 0x34}},
    {"TSTA", "        TSTA", {0x4D}},
    {"TSTB", "        TSTB", {0x5D}},
    {"JMP direct", "        JMP <$12", {0x0E, 0x12}},
    {"JMP indexed", "        JMP ,X", {0x6E, 0x84}},
    {"JMP extended", "        JMP $1234", {0x7E, 0x12, 0x34}},
    {"CLR direct", "        CLR <$12", {0x0F, 0x12}},
    {"CLR indexed", "        CLR ,X", {0x6F, 0x84}},
    {"CLR extended", "        CLR $1234", {0x7F, 0x12, 0x34}},
    {"CLRA", "        CLRA", {0x4F}},
    {"CLRB", "        CLRB", {0x5F}},
    {"LSL direct alias", "        LSL <$12", {0x08, 0x12}},
    {"LSL indexed alias", "        LSL ,X", {0x68, 0x84}},
    {"LSL extended alias", "        LSL $1234", {0x78, 0x12, 0x34}},
    {"LSLA alias", "        LSLA", {0x48}},
    {"LSLB alias", "        LSLB", {0x58}},
    {"NOP", "        NOP", {0x12}},
    {"SYNC", "        SYNC", {0x13}},
    {"DAA", "        DAA", {0x19}},
    {"SEX", "        SEX", {0x1D}},
    {"RTS", "        RTS", {0x39}},
    {"ABX", "        ABX", {0x3A}},
    {"RTI", "        RTI", {0x3B}},
    {"MUL", "        MUL", {0x3D}},
    {"SWI", "        SWI", {0x3F}},
    {"SWI2", "        SWI2", {0x10, 0x3F}},
    {"SWI3", "        SWI3", {0x11, 0x3F}},
    {"ORCC", "        ORCC #$50", {0x1A, 0x50}},
    {"ANDCC", "        ANDCC #$AF", {0x1C, 0xAF}},
    {"CWAI", "        CWAI #$EF", {0x3C, 0xEF}},
    {"EXG", "        EXG A,B", {0x1E, 0x89}},
    {"TFR", "        TFR X,Y", {0x1F, 0x12}},
    {"LEAX", "        LEAX ,X", {0x30, 0x84}},
    {"LEAY", "        LEAY ,X", {0x31, 0x84}},
    {"LEAS", "        LEAS ,X", {0x32, 0x84}},
    {"LEAU", "        LEAU ,X", {0x33, 0x84}},
    {"PSHS", "        PSHS CC", {0x34, 0x01}},
    {"PULS", "        PULS CC", {0x35, 0x01}},
    {"PSHU", "        PSHU CC", {0x36, 0x01}},
    {"PULU", "        PULU CC", {0x37, 0x01}},
    {"BRA", "        BRA $4012", {0x20, 0x10}},
    {"BRN", "        BRN $4012", {0x21, 0x10}},
    {"LBRN", "        LBRN $4114", {0x10, 0x21, 0x01, 0x10}},
    {"BHI", "        BHI $4012", {0x22, 0x10}},
    {"LBHI", "        LBHI $4114", {0x10, 0x22, 0x01, 0x10}},
    {"BLS", "        BLS $4012", {0x23, 0x10}},
    {"LBLS", "        LBLS $4114", {0x10, 0x23, 0x01, 0x10}},
    {"BCC", "        BCC $4012", {0x24, 0x10}},
    {"LBCC", "        LBCC $4114", {0x10, 0x24, 0x01, 0x10}},
    {"BCS", "        BCS $4012", {0x25, 0x10}},
    {"LBCS", "        LBCS $4114", {0x10, 0x25, 0x01, 0x10}},
    {"BNE", "        BNE $4012", {0x26, 0x10}},
    {"LBNE", "        LBNE $4114", {0x10, 0x26, 0x01, 0x10}},
    {"BEQ", "        BEQ $4012", {0x27, 0x10}},
    {"LBEQ", "        LBEQ $4114", {0x10, 0x27, 0x01, 0x10}},
    {"BVC", "        BVC $4012", {0x28, 0x10}},
    {"LBVC", "        LBVC $4114", {0x10, 0x28, 0x01, 0x10}},
    {"BVS", "        BVS $4012", {0x29, 0x10}},
    {"LBVS", "        LBVS $4114", {0x10, 0x29, 0x01, 0x10}},
    {"BPL", "        BPL $4012", {0x2A, 0x10}},
    {"LBPL", "        LBPL $4114", {0x10, 0x2A, 0x01, 0x10}},
    {"BMI", "        BMI $4012", {0x2B, 0x10}},
    {"LBMI", "        LBMI $4114", {0x10, 0x2B, 0x01, 0x10}},
    {"BGE", "        BGE $4012", {0x2C, 0x10}},
    {"LBGE", "        LBGE $4114", {0x10, 0x2C, 0x01, 0x10}},
    {"BLT", "        BLT $4012", {0x2D, 0x10}},
    {"LBLT", "        LBLT $4114", {0x10, 0x2D, 0x01, 0x10}},
    {"BGT", "        BGT $4012", {0x2E, 0x10}},
    {"LBGT", "        LBGT $4114", {0x10, 0x2E, 0x01, 0x10}},
    {"BLE", "        BLE $4012", {0x2F, 0x10}},
    {"LBLE", "        LBLE $4114", {0x10, 0x2F, 0x01, 0x10}},
    {"BHS alias", "        BHS $4012", {0x24, 0x10}},
    {"BLO alias", "        BLO $4012", {0x25, 0x10}},
    {"LBHS alias", "        LBHS $4114", {0x10, 0x24, 0x01, 0x10}},
    {"LBLO alias", "        LBLO $4114", {0x10, 0x25, 0x01, 0x10}},
    {"BSR", "        BSR $4012", {0x8D, 0x10}},
    {"LBRA", "        LBRA $4113", {0x16, 0x01, 0x10}},
    {"LBSR", "        LBSR $4113", {0x17, 0x01, 0x10}},
    {"SUBA immediate", "        SUBA #$12", {0x80, 0x12}},
    {"SUBA direct", "        SUBA <$12", {0x90, 0x12}},
    {"SUBA indexed", "        SUBA ,X", {0xA0, 0x84}},
    {"SUBA extended", "        SUBA $1234", {0xB0, 0x12, 0x34}},
    {"CMPA immediate", "        CMPA #$12", {0x81, 0x12}},
    {"CMPA direct", "        CMPA <$12", {0x91, 0x12}},
    {"CMPA indexed", "        CMPA ,X", {0xA1, 0x84}},
    {"CMPA extended", "        CMPA $1234", {0xB1, 0x12, 0x34}},
    {"SBCA immediate", "        SBCA #$12", {0x82, 0x12}},
    {"SBCA direct", "        SBCA <$12", {0x92, 0x12}},
    {"SBCA indexed", "        SBCA ,X", {0xA2, 0x84}},
    {"SBCA extended", "        SBCA $1234", {0xB2, 0x12, 0x34}},
    {"SUBD immediate", "        SUBD #$1234", {0x83, 0x12, 0x34}},
    {"SUBD direct", "        SUBD <$12", {0x93, 0x12}},
    {"SUBD indexed", "        SUBD ,X", {0xA3, 0x84}},
    {"SUBD extended", "        SUBD $1234", {0xB3, 0x12, 0x34}},
    {"ANDA immediate", "        ANDA #$12", {0x84, 0x12}},
    {"ANDA direct", "        ANDA <$12", {0x94, 0x12}},
    {"ANDA indexed", "        ANDA ,X", {0xA4, 0x84}},
    {"ANDA extended", "        ANDA $1234", {0xB4, 0x12, 0x34}},
    {"BITA immediate", "        BITA #$12", {0x85, 0x12}},
    {"BITA direct", "        BITA <$12", {0x95, 0x12}},
    {"BITA indexed", "        BITA ,X", {0xA5, 0x84}},
    {"BITA extended", "        BITA $1234", {0xB5, 0x12, 0x34}},
    {"LDA immediate", "        LDA #$12", {0x86, 0x12}},
    {"LDA direct", "        LDA <$12", {0x96, 0x12}},
    {"LDA indexed", "        LDA ,X", {0xA6, 0x84}},
    {"LDA extended", "        LDA $1234", {0xB6, 0x12, 0x34}},
    {"STA direct", "        STA <$12", {0x97, 0x12}},
    {"STA indexed", "        STA ,X", {0xA7, 0x84}},
    {"STA extended", "        STA $1234", {0xB7, 0x12, 0x34}},
    {"EORA immediate", "        EORA #$12", {0x88, 0x12}},
    {"EORA direct", "        EORA <$12", {0x98, 0x12}},
    {"EORA indexed", "        EORA ,X", {0xA8, 0x84}},
    {"EORA extended", "        EORA $1234", {0xB8, 0x12, 0x34}},
    {"ADCA immediate", "        ADCA #$12", {0x89, 0x12}},
    {"ADCA direct", "        ADCA <$12", {0x99, 0x12}},
    {"ADCA indexed", "        ADCA ,X", {0xA9, 0x84}},
    {"ADCA extended", "        ADCA $1234", {0xB9, 0x12, 0x34}},
    {"ORA immediate", "        ORA #$12", {0x8A, 0x12}},
    {"ORA direct", "        ORA <$12", {0x9A, 0x12}},
    {"ORA indexed", "        ORA ,X", {0xAA, 0x84}},
    {"ORA extended", "        ORA $1234", {0xBA, 0x12, 0x34}},
    {"ADDA immediate", "        ADDA #$12", {0x8B, 0x12}},
    {"ADDA direct", "        ADDA <$12", {0x9B, 0x12}},
    {"ADDA indexed", "        ADDA ,X", {0xAB, 0x84}},
    {"ADDA extended", "        ADDA $1234", {0xBB, 0x12, 0x34}},
    {"CMPX immediate", "        CMPX #$1234", {0x8C, 0x12, 0x34}},
    {"CMPX direct", "        CMPX <$12", {0x9C, 0x12}},
    {"CMPX indexed", "        CMPX ,X", {0xAC, 0x84}},
    {"CMPX extended", "        CMPX $1234", {0xBC, 0x12, 0x34}},
    {"JSR direct", "        JSR <$12", {0x9D, 0x12}},
    {"JSR indexed", "        JSR ,X", {0xAD, 0x84}},
    {"JSR extended", "        JSR $1234", {0xBD, 0x12, 0x34}},
    {"LDX immediate", "        LDX #$1234", {0x8E, 0x12, 0x34}},
    {"LDX direct", "        LDX <$12", {0x9E, 0x12}},
    {"LDX indexed", "        LDX ,X", {0xAE, 0x84}},
    {"LDX extended", "        LDX $1234", {0xBE, 0x12, 0x34}},
    {"STX direct", "        STX <$12", {0x9F, 0x12}},
    {"STX indexed", "        STX ,X", {0xAF, 0x84}},
    {"STX extended", "        STX $1234", {0xBF, 0x12, 0x34}},
    {"SUBB immediate", "        SUBB #$12", {0xC0, 0x12}},
    {"SUBB direct", "        SUBB <$12", {0xD0, 0x12}},
    {"SUBB indexed", "        SUBB ,X", {0xE0, 0x84}},
    {"SUBB extended", "        SUBB $1234", {0xF0, 0x12, 0x34}},
    {"CMPB immediate", "        CMPB #$12", {0xC1, 0x12}},
    {"CMPB direct", "        CMPB <$12", {0xD1, 0x12}},
    {"CMPB indexed", "        CMPB ,X", {0xE1, 0x84}},
    {"CMPB extended", "        CMPB $1234", {0xF1, 0x12, 0x34}},
    {"SBCB immediate", "        SBCB #$12", {0xC2, 0x12}},
    {"SBCB direct", "        SBCB <$12", {0xD2, 0x12}},
    {"SBCB indexed", "        SBCB ,X", {0xE2, 0x84}},
    {"SBCB extended", "        SBCB $1234", {0xF2, 0x12, 0x34}},
    {"ADDD immediate", "        ADDD #$1234", {0xC3, 0x12, 0x34}},
    {"ADDD direct", "        ADDD <$12", {0xD3, 0x12}},
    {"ADDD indexed", "        ADDD ,X", {0xE3, 0x84}},
    {"ADDD extended", "        ADDD $1234", {0xF3, 0x12, 0x34}},
    {"ANDB immediate", "        ANDB #$12", {0xC4, 0x12}},
    {"ANDB direct", "        ANDB <$12", {0xD4, 0x12}},
    {"ANDB indexed", "        ANDB ,X", {0xE4, 0x84}},
    {"ANDB extended", "        ANDB $1234", {0xF4, 0x12, 0x34}},
    {"BITB immediate", "        BITB #$12", {0xC5, 0x12}},
    {"BITB direct", "        BITB <$12", {0xD5, 0x12}},
    {"BITB indexed", "        BITB ,X", {0xE5, 0x84}},
    {"BITB extended", "        BITB $1234", {0xF5, 0x12, 0x34}},
    {"LDB immediate", "        LDB #$12", {0xC6, 0x12}},
    {"LDB direct", "        LDB <$12", {0xD6, 0x12}},
    {"LDB indexed", "        LDB ,X", {0xE6, 0x84}},
    {"LDB extended", "        LDB $1234", {0xF6, 0x12, 0x34}},
    {"STB direct", "        STB <$12", {0xD7, 0x12}},
    {"STB indexed", "        STB ,X", {0xE7, 0x84}},
    {"STB extended", "        STB $1234", {0xF7, 0x12, 0x34}},
    {"EORB immediate", "        EORB #$12", {0xC8, 0x12}},
    {"EORB direct", "        EORB <$12", {0xD8, 0x12}},
    {"EORB indexed", "        EORB ,X", {0xE8, 0x84}},
    {"EORB extended", "        EORB $1234", {0xF8, 0x12, 0x34}},
    {"ADCB immediate", "        ADCB #$12", {0xC9, 0x12}},
    {"ADCB direct", "        ADCB <$12", {0xD9, 0x12}},
    {"ADCB indexed", "        ADCB ,X", {0xE9, 0x84}},
    {"ADCB extended", "        ADCB $1234", {0xF9, 0x12, 0x34}},
    {"ORB immediate", "        ORB #$12", {0xCA, 0x12}},
    {"ORB direct", "        ORB <$12", {0xDA, 0x12}},
    {"ORB indexed", "        ORB ,X", {0xEA, 0x84}},
    {"ORB extended", "        ORB $1234", {0xFA, 0x12, 0x34}},
    {"ADDB immediate", "        ADDB #$12", {0xCB, 0x12}},
    {"ADDB direct", "        ADDB <$12", {0xDB, 0x12}},
    {"ADDB indexed", "        ADDB ,X", {0xEB, 0x84}},
    {"ADDB extended", "        ADDB $1234", {0xFB, 0x12, 0x34}},
    {"LDD immediate", "        LDD #$1234", {0xCC, 0x12, 0x34}},
    {"LDD direct", "        LDD <$12", {0xDC, 0x12}},
    {"LDD indexed", "        LDD ,X", {0xEC, 0x84}},
    {"LDD extended", "        LDD $1234", {0xFC, 0x12, 0x34}},
    {"STD direct", "        STD <$12", {0xDD, 0x12}},
    {"STD indexed", "        STD ,X", {0xED, 0x84}},
    {"STD extended", "        STD $1234", {0xFD, 0x12, 0x34}},
    {"LDU immediate", "        LDU #$1234", {0xCE, 0x12, 0x34}},
    {"LDU direct", "        LDU <$12", {0xDE, 0x12}},
    {"LDU indexed", "        LDU ,X", {0xEE, 0x84}},
    {"LDU extended", "        LDU $1234", {0xFE, 0x12, 0x34}},
    {"STU direct", "        STU <$12", {0xDF, 0x12}},
    {"STU indexed", "        STU ,X", {0xEF, 0x84}},
    {"STU extended", "        STU $1234", {0xFF, 0x12, 0x34}},
    {"CMPD immediate", "        CMPD #$1234", {0x10, 0x83, 0x12, 0x34}},
    {"CMPD direct", "        CMPD <$12", {0x10, 0x93, 0x12}},
    {"CMPD indexed", "        CMPD ,X", {0x10, 0xA3, 0x84}},
    {"CMPD extended", "        CMPD $1234", {0x10, 0xB3, 0x12, 0x34}},
    {"CMPY immediate", "        CMPY #$1234", {0x10, 0x8C, 0x12, 0x34}},
    {"CMPY direct", "        CMPY <$12", {0x10, 0x9C, 0x12}},
    {"CMPY indexed", "        CMPY ,X", {0x10, 0xAC, 0x84}},
    {"CMPY extended", "        CMPY $1234", {0x10, 0xBC, 0x12, 0x34}},
    {"LDY immediate", "        LDY #$1234", {0x10, 0x8E, 0x12, 0x34}},
    {"LDY direct", "        LDY <$12", {0x10, 0x9E, 0x12}},
    {"LDY indexed", "        LDY ,X", {0x10, 0xAE, 0x84}},
    {"LDY extended", "        LDY $1234", {0x10, 0xBE, 0x12, 0x34}},
    {"STY direct", "        STY <$12", {0x10, 0x9F, 0x12}},
    {"STY indexed", "        STY ,X", {0x10, 0xAF, 0x84}},
    {"STY extended", "        STY $1234", {0x10, 0xBF, 0x12, 0x34}},
    {"LDS immediate", "        LDS #$1234", {0x10, 0xCE, 0x12, 0x34}},
    {"LDS direct", "        LDS <$12", {0x10, 0xDE, 0x12}},
    {"LDS indexed", "        LDS ,X", {0x10, 0xEE, 0x84}},
    {"LDS extended", "        LDS $1234", {0x10, 0xFE, 0x12, 0x34}},
    {"STS direct", "        STS <$12", {0x10, 0xDF, 0x12}},
    {"STS indexed", "        STS ,X", {0x10, 0xEF, 0x84}},
    {"STS extended", "        STS $1234", {0x10, 0xFF, 0x12, 0x34}},
    {"CMPU immediate", "        CMPU #$1234", {0x11, 0x83, 0x12, 0x34}},
    {"CMPU direct", "        CMPU <$12", {0x11, 0x93, 0x12}},
    {"CMPU indexed", "        CMPU ,X", {0x11, 0xA3, 0x84}},
    {"CMPU extended", "        CMPU $1234", {0x11, 0xB3, 0x12, 0x34}},
    {"CMPS immediate", "        CMPS #$1234", {0x11, 0x8C, 0x12, 0x34}},
    {"CMPS direct", "        CMPS <$12", {0x11, 0x9C, 0x12}},
    {"CMPS indexed", "        CMPS ,X", {0x11, 0xAC, 0x84}},
    {"CMPS extended", "        CMPS $1234", {0x11, 0xBC, 0x12, 0x34}},
};

// The long branches use different targets because their lengths differ, yet all come to the offset
// 0x0110. LBRN has a prefix and is four bytes long, so 0x4114 - 0x4004 = 0x0110; LBRA and LBSR
// have none and are three bytes long, so 0x4113 - 0x4003 = 0x0110.
TEST(AsmEncoding, EveryInstructionForm) {
    // The checks in the loop are EXPECT, not ASSERT, so a row that fails is reported and the rows
    // after it still run.
    for (const EncodingCase &c : kInstructionForms) {
        // Declared inside the loop so that each row starts with an empty string and cannot fail on
        // a message left by the row before.
        std::string errors;
        // This has to come before both checks, as it supplies the bytes and is given the string in
        // which errors are looked for.
        std::vector<uint8_t> got = test_asm_line(c.line, &errors);
        // Checked apart from the bytes: a row that gives the right encoding but also leaves an
        // error message still fails.
        EXPECT_EQ(errors, "") << c.what;
        // Both sides go through test_hex, so a mismatch is reported as text in the same form,
        // followed by the row's label and its source line.
        EXPECT_EQ(test_hex(got), test_hex(c.bytes)) << c.what << ": " << c.line;
    }
}

// The rows reach every opcode of the map: 221 on page 0, 39 on page 1 less the
// prefixed long branch 0x10 0x20 (LBRA assembles to 0x16), 9 on page 2.
TEST(AsmEncoding, TableCoversTheOpcodeMap) {
    // One set of opcodes for each page, indexed by page number. A set keeps one copy of each
    // value, so the nine alias rows add nothing: LSL repeats the opcodes of ASL, and BHS and BLO
    // those of BCC and BCS.
    std::set<int> page[3];
    // Only the expected bytes are read here and nothing is assembled, so this test shows that the
    // table is complete, while EveryInstructionForm shows that the assembler agrees with it.
    for (const EncodingCase &c : kInstructionForms) {
        // A first byte of 0x10 or 0x11 is a prefix and the opcode is the byte after it, so a
        // prefixed row must have at least two bytes. Keeping the pages apart matters because they
        // share values: LDX immediate is 0x8E on page 0 and LDY immediate is 0x10 0x8E, counted as
        // 0x8E on page 1.
        if (c.bytes[0] == 0x10) page[1].insert(c.bytes[1]);
        else if (c.bytes[0] == 0x11) page[2].insert(c.bytes[1]);
        else page[0].insert(c.bytes[0]);
    }
    // A lost row lowers this count unless another row has the same opcode. Dropping the LSLA alias
    // changes nothing, as ASLA still supplies 0x48, but dropping NOP leaves 220.
    EXPECT_EQ(page[0].size(), 221u);
    // The 38 are the fifteen long branches 0x21 to 0x2F, SWI2, and 22 compares, loads and stores
    // of D, Y and S: four each for CMPD, CMPY, LDY and LDS, three each for STY and STS, which have
    // no immediate form.
    EXPECT_EQ(page[1].size(), 38u);
    // SWI3, and the four addressing modes each of CMPU and CMPS.
    EXPECT_EQ(page[2].size(), 9u);
}

// An index register as the test needs it twice over: the name to write into the source line and
// the bits to merge into the expected post-byte.
struct IndexRegisterCase {
    const char *name;
    uint8_t bits;
};
// The register's number sits in bits 5 and 6 of the post-byte: X is 0, Y 1, U 2 and S 3, so U
// gives 2 << 5 = 0x40. These are not the numbers TFR and EXG use, where X is 1 and Y is 2.
const IndexRegisterCase kIndexRegisters[] = {{"X", 0x00}, {"Y", 0x20}, {"U", 0x40}, {"S", 0x60}};

// Indexed forms written with R; the post-byte is given for R = X.
struct IndexedCase {
    // Only names the row in failure messages; the test does not interpret it.
    const char *what;
    // Needs a capital R where the register goes, and the first one found is the one replaced.
    const char *operand;
    std::vector<uint8_t> bytes;  // post-byte and offset bytes
};
// With bit 7 clear the low five bits are a signed offset, so 15 is 0x0F, -1 is 0x1F and -16 is
// 0x10. $12 is 18, past that range, and takes the 8-bit form 0x88. With bit 7 set, bit 4 marks the
// indirect form, so ,R is 0x84 and [,R] is 0x94. That bit belongs to the offset in the 5-bit form,
// which is why [1,R] must use 0x98 and an offset byte.
const IndexedCase kIndexedForms[] = {
    {",R+", ",R+", {0x80}},
    {",R++", ",R++", {0x81}},
    {",-R", ",-R", {0x82}},
    {",--R", ",--R", {0x83}},
    {",R", ",R", {0x84}},
    {"B,R", "B,R", {0x85}},
    {"A,R", "A,R", {0x86}},
    {"8-bit offset", "$12,R", {0x88, 0x12}},
    {"16-bit offset", "$1234,R", {0x89, 0x12, 0x34}},
    {"D,R", "D,R", {0x8B}},
    {"5-bit offset +1", "1,R", {0x01}},
    {"5-bit offset +15", "15,R", {0x0F}},
    {"5-bit offset -1", "-1,R", {0x1F}},
    {"5-bit offset -16", "-16,R", {0x10}},
    {"[,R+]", "[,R+]", {0x90}},
    {"[,R++]", "[,R++]", {0x91}},
    {"[,-R]", "[,-R]", {0x92}},
    {"[,--R]", "[,--R]", {0x93}},
    {"[,R]", "[,R]", {0x94}},
    {"[B,R]", "[B,R]", {0x95}},
    {"[A,R]", "[A,R]", {0x96}},
    {"[8-bit offset] (no 5-bit indirect)", "[1,R]", {0x98, 0x01}},
    {"[16-bit offset]", "[$1234,R]", {0x99, 0x12, 0x34}},
    {"[D,R]", "[D,R]", {0x9B}},
};

// Turns an operand pattern into real source by putting the register's name in place of the R:
// "[$1234,R]" with "Y" becomes "[$1234,Y]".
std::string with_register(const char *operand, const char *reg) {
    // A copy, because the pattern is a constant string in the table and is used again for the next
    // register.
    std::string s = operand;
    // The search is case-sensitive and stops at the first match. The accumulator offsets A, B and
    // D cannot be mistaken for the placeholder.
    size_t at = s.find('R');
    // Exactly one character is replaced. A pattern without an R would make find return npos, and
    // replace would then throw std::out_of_range.
    return s.replace(at, 1, reg);
}

// The 24 patterns and 4 registers make 96 lines. For ",R" with Y the source is LDA ,Y and the
// expected bytes are 0xA6 and 0x84 | 0x20 = 0xA4.
TEST(AsmEncoding, EveryIndexedFormWithEveryRegister) {
    for (const IndexRegisterCase &r : kIndexRegisters) {
        for (const IndexedCase &c : kIndexedForms) {
            // The leading spaces keep LDA out of the first column, as in the tables of complete
            // lines.
            std::string line = "        LDA " + with_register(c.operand, r.name);
            // Copied because the next two steps change it, while the table row must stay as
            // written for X when the next register's turn comes.
            std::vector<uint8_t> want = c.bytes;
            // The register can simply be merged in because each row leaves bits 5 and 6 of its
            // post-byte clear. This also holds for the short offsets: -1 with S is 0x1F | 0x60 =
            // 0x7F. It must be done while the post-byte is still the first element; after the
            // insert below, the bits would go into the opcode instead.
            want[0] |= r.bits;
            // 0xA6 is LDA indexed. The opcode is the same for all the indexed forms, so the rows
            // leave it out and it is put in front here.
            want.insert(want.begin(), 0xA6);
            // Fresh for each combination, so a message is charged to the pattern and register that
            // caused it.
            std::string errors;
            std::vector<uint8_t> got = test_asm_line(line, &errors);
            // The register is named as well as the pattern, since one row is tried with four
            // registers and may fail with only some of them.
            EXPECT_EQ(errors, "") << c.what << " with " << r.name;
            // Prints the line that was built, as it appears in no table.
            EXPECT_EQ(test_hex(got), test_hex(want)) << c.what << " with " << r.name << ": " << line;
        }
    }
}

// PC-relative and extended indirect forms; the LDA sits at 0x4000.
const EncodingCase kPcForms[] = {
    {"n,PCR 8-bit: target 0x10 past the instruction", "        LDA $4013,PCR", {0xA6, 0x8C, 0x10}},
    {"n,PCR 16-bit", "        LDA $5000,PCR", {0xA6, 0x8D, 0x0F, 0xFC}},
    {"[n,PCR] 8-bit", "        LDA [$4013,PCR]", {0xA6, 0x9C, 0x10}},
    {"[n,PCR] 16-bit", "        LDA [$5000,PCR]", {0xA6, 0x9D, 0x0F, 0xFC}},
    {"n,PC takes the offset as written", "        LDA 5,PC", {0xA6, 0x8C, 0x05}},
    {"n,PC with a 16-bit offset", "        LDA $0200,PC", {0xA6, 0x8D, 0x02, 0x00}},
    {"[n] extended indirect", "        LDA [$1234]", {0xA6, 0x9F, 0x12, 0x34}},
    {"page-1 opcode: offset counts both opcode bytes", "        LDY $4014,PCR", {0x10, 0xAE, 0x8C, 0x10}},
    {"LEAX to itself", "        LEAX *,PCR", {0x30, 0x8C, 0xFD}},
    {"lower-case registers", "        lda [b,y]", {0xA6, 0xB5}},
};

// With PCR the operand is a target, and the offset is its distance from the end of the
// instruction. LDA $4013,PCR is three bytes, so 0x4013 - 0x4003 = 0x10; $5000 needs the 16-bit
// form of four bytes, so 0x5000 - 0x4004 = 0x0FFC. LDY has a prefix, so its 8-bit form also ends
// at 0x4004. LEAX *,PCR points back at its own start: 0x4000 - 0x4003 = -3, or 0xFD. With PC the
// number is itself the offset, and 5 stays 0x05.
TEST(AsmEncoding, PcRelativeAndExtendedIndirect) {
    // These rows are complete lines because PC forms have no index register to vary. The last row
    // covers lower case: [b,y] is 0x95 with Y's 0x20, which makes 0xB5.
    for (const EncodingCase &c : kPcForms) {
        std::string errors;
        std::vector<uint8_t> got = test_asm_line(c.line, &errors);
        EXPECT_EQ(errors, "") << c.what;
        // The offset depends on the length of the form chosen, so a wrong choice between 8 and 16
        // bits shows up in the post-byte and the offset alike.
        EXPECT_EQ(test_hex(got), test_hex(c.bytes)) << c.what << ": " << c.line;
    }
}

// Register lists and register pairs.
const EncodingCase kRegisterOperands[] = {
    {"PSHS every register", "        PSHS PC,U,Y,X,DP,B,A,CC", {0x34, 0xFF}},
    {"PSHU names S for the other stack", "        PSHU PC,S,Y,X,DP,B,A,CC", {0x36, 0xFF}},
    {"D stands for A and B", "        PULS D,X", {0x35, 0x16}},
    {"list order does not matter", "        PULU x,cc,pc", {0x37, 0x91}},
    {"mask as an immediate", "        PSHS #$81", {0x34, 0x81}},
    {"TFR D,X", "        TFR D,X", {0x1F, 0x01}},
    {"TFR U,S", "        TFR U,S", {0x1F, 0x34}},
    {"TFR PC,D", "        TFR PC,D", {0x1F, 0x50}},
    {"EXG CC,DP", "        EXG CC,DP", {0x1E, 0xAB}},
    {"TFR A,DP", "        tfr a,dp", {0x1F, 0x8B}},
};

// A push or pull list becomes a mask with one bit a register: CC 0x01, A 0x02, B 0x04, DP 0x08, X
// 0x10, Y 0x20, the other stack pointer 0x40, PC 0x80. D,X is therefore 0x02 + 0x04 + 0x10 = 0x16,
// and x,cc,pc is 0x91 in whatever order it is written. TFR and EXG instead put the first
// register's number in the high half of the byte and the second's in the low half: U is 3 and S is
// 4, so TFR U,S is 0x34.
TEST(AsmEncoding, RegisterListsAndPairs) {
    // Order counts for pairs though not for lists, so a pair's registers cannot be swapped in a
    // row without changing its byte: TFR D,X is 0x01, while X,D would be 0x10.
    for (const EncodingCase &c : kRegisterOperands) {
        std::string errors;
        std::vector<uint8_t> got = test_asm_line(c.line, &errors);
        EXPECT_EQ(errors, "") << c.what;
        // For a list, the bits that differ between the two post-bytes name the registers wrongly
        // included or left out.
        EXPECT_EQ(test_hex(got), test_hex(c.bytes)) << c.what << ": " << c.line;
    }
}

}  // namespace
