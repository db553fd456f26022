// The disassembler against the assembler: what it writes assembles back to the
// same bytes, and single instructions read as the processor runs them.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

#include "tools/asm/asm.h"
#include "tools/dis/dis.h"

namespace {

// Assembles a listing back into bytes. Assembler errors become non-fatal failures, and the image
// is returned all the same, so a caller still gets to compare it.
std::vector<uint8_t> reassemble(const std::string &source, uint32_t base, uint32_t size) {
    AsmOptions options;
    options.base = base;
    options.size = size;
    AsmResult r = asm_assemble_text("dis.asm", source, options);
    for (const std::string &e : r.errors) ADD_FAILURE() << e;
    return r.image;
}

DisJob job_of(const std::vector<uint8_t> &image, uint32_t base) {
    DisJob job;
    job.image = image;
    job.base = base;
    // Both ends of the range belong to it, hence the - 1: 4096 bytes at $F000 give $F000 to $FFFF.
    // An empty image would put the end below the start, so image must hold at least one byte.
    job.range = {base, base + uint32_t(image.size()) - 1};
    job.find_header = true;
    job.source_name = "test";
    dis_add_console_names(job.names);
    return job;
}

// Lists the job's range, assembles the listing at the same base and compares byte by byte. A
// failed ASSERT leaves only this helper; the calling test carries on with its next image.
void expect_round_trip(const DisJob &job) {
    std::string source = dis_listing(job);
    std::vector<uint8_t> back = reassemble(source, job.range.from, job.range.to - job.range.from + 1);
    // Addresses become offsets by taking off the base, and the + 1 turns the inclusive end into an
    // iterator past it. With base $E000, a range of $E002 to $E006 picks offsets 2 to 6.
    std::vector<uint8_t> want(job.image.begin() + (job.range.from - job.base),
                              job.image.begin() + (job.range.to - job.base) + 1);
    // Equal sizes must be settled first, as the loop below indexes back by the length of want.
    ASSERT_EQ(back.size(), want.size());
    for (size_t i = 0; i < want.size(); i++)
        ASSERT_EQ(back[i], want[i]) << "at $" << std::hex << job.range.from + i << "\n" << source;
}

// Random bytes are every opcode, post-byte and offset in turn, near both ends of the
// address space too, where relative targets wrap.
TEST(DisRoundTrip, RandomImagesAtSeveralBases) {
    const uint32_t bases[] = {0x0000, 0x1000, 0xF000};
    for (uint32_t seed = 1; seed <= 12; seed++) {
        // The C++ standard fixes the output of mt19937 for a given seed, so a failing seed and
        // base can be run again with the same bytes.
        std::mt19937 rng(seed);
        std::vector<uint8_t> image(4096);
        for (uint8_t &b : image) b = uint8_t(rng());
        for (uint32_t base : bases) {
            SCOPED_TRACE("seed " + std::to_string(seed) + " base " + std::to_string(base));
            DisJob job = job_of(image, base);
            job.find_header = false;
            expect_round_trip(job);
        }
    }
}

// Every post-byte after LDA, LEAX and a page-1 LDY, each with two offset bytes.
TEST(DisRoundTrip, EveryIndexedPostByte) {
    const std::vector<uint8_t> opcodes[] = {{0xA6}, {0x30}, {0x10, 0xAE}};
    for (const std::vector<uint8_t> &op : opcodes) {
        std::vector<uint8_t> image;
        for (int post = 0; post < 256; post++) {
            image.insert(image.end(), op.begin(), op.end());
            // A post-byte that needs fewer than two offset bytes leaves the rest to be read as
            // code of their own, which must come back unchanged too. The image is 1024 bytes for
            // the one-byte opcodes and 1280 for LDY.
            image.insert(image.end(), {uint8_t(post), 0x12, 0x34});
        }
        expect_round_trip(job_of(image, 0x2000));
    }
}

struct DecodeCase {
    std::vector<uint8_t> bytes;
    const char *text;    // what the trace shows
    const char *cycles;
    bool source;         // written as that instruction (else as FCB)
    bool exists;
};

TEST(DisDecode, InstructionsAsTheProcessorRunsThem) {
    // All are decoded at $1000, and relative targets count from the end of the instruction: LBNE
    // with offset $0010 is 4 bytes long and leads to $1014, LBSR with $FFFD (-3) is 3 bytes long
    // and leads back to $1000. Two cycle counts stand for a branch not taken or taken, and for RTI
    // with E clear or set.
    const DecodeCase cases[] = {
        {{0x86, 0x12}, "LDA   #$12", "2", true, true},
        {{0x10, 0x8E, 0x12, 0x34}, "LDY   #$1234", "4", true, true},
        {{0xBD, 0xF1, 0x92}, "JSR   >Wait_Recal", "8", true, true},
        {{0x96, 0x0D}, "LDA   <$0D", "4", true, true},
        {{0xA6, 0x9F, 0xC8, 0x25}, "LDA   [Vec_Loop_Count]", "9", true, true},
        {{0xE6, 0x88, 0xFB}, "LDB   <-5,X", "5", true, true},
        {{0xA6, 0x7F}, "LDA   -1,S", "5", true, true},
        {{0xEC, 0xB1}, "LDD   [,Y++]", "11", true, true},
        {{0xA6, 0x8C, 0x00}, "LDA   <$1003,PCR", "5", true, true},
        {{0x34, 0xFF}, "PSHS  PC,U,Y,X,DP,B,A,CC", "17", true, true},
        {{0x37, 0x46}, "PULU  S,B,A", "9", true, true},
        {{0x1E, 0x89}, "EXG   A,B", "8", true, true},
        {{0x26, 0xFE}, "BNE   $1000", "3", true, true},
        {{0x8D, 0x00}, "BSR   $1002", "7", true, true},
        {{0x10, 0x26, 0x00, 0x10}, "LBNE  $1014", "5/6", true, true},
        {{0x10, 0x21, 0x00, 0x00}, "LBRN  $1004", "5", true, true},
        {{0x17, 0xFF, 0xFD}, "LBSR  $1000", "9", true, true},
        {{0x3F}, "SWI   ", "19", true, true},
        {{0x11, 0x3F}, "SWI3  ", "20", true, true},
        {{0x3B}, "RTI   ", "6/15", true, true},
        {{0x3C, 0xEF}, "CWAI  #$EF", "16", true, true},
        {{0x48}, "ASLA  ", "2", true, true},
        // What the processor runs but no source line of the assembler produces.
        {{0xA6, 0x00}, "LDA   0,X", "5", false, true},
        {{0x1F, 0x16}, "TFR   X,?", "6", false, true},
        {{0xA6, 0x87}, "LDA   ?", "4", false, true},
        {{0x10, 0x20, 0x00, 0x00}, "LBRA  $1004 (prefixed form)", "6", false, true},
        // Bytes that are no instruction: reported and skipped, no cycles.
        {{0x01}, "(no instruction)", "0", false, false},
        {{0x10, 0x10}, "(no instruction)", "0", false, false},
    };
    DisNames names;
    // The console names turn $F192 into Wait_Recal and $C825 into Vec_Loop_Count in the expected
    // texts.
    dis_add_console_names(names);
    for (const DecodeCase &c : cases) {
        std::vector<uint8_t> bytes = c.bytes;
        // The zeros let the decoder look at DIS_MAX_LENGTH bytes whatever the case's length. The
        // length check below uses the unpadded bytes, so padding taken for part of an instruction
        // would show.
        bytes.resize(DIS_MAX_LENGTH, 0);
        DisInsn insn = dis_decode(0x1000, bytes.data(), DIS_MAX_LENGTH, &names);
        SCOPED_TRACE(c.text);
        EXPECT_EQ(insn.insn, c.text);
        EXPECT_EQ(insn.cycles, c.cycles);
        EXPECT_EQ(insn.source, c.source);
        EXPECT_EQ(insn.exists, c.exists);
        EXPECT_EQ(insn.length, int(c.bytes.size()));
    }
}

// A cartridge header is found and written as its parts; a user's data region and the
// symbols of a file name what they cover.
TEST(DisListing, HeaderDataRegionsAndSymbols) {
    // The header takes 30 bytes, so start is $001E, and after 8 bytes of code table is $0026. The
    // bytes at table read equally well as data or as two LDA #$12, and the 40 bytes of $3F as
    // SWIs.
    const std::string cart =
        "        FCC \"g GCE 2026\"\n        FCB $80\n        FDB $FD0D\n"
        "        FCB $F8,$50,$20,$D0\n        FCC \"A/B\"\n        FCB $80\n"
        "        FCB $F8,$50,$20,$D0\n        FCC \"C;D\"\n        FCB $80\n        FCB 0\n"
        "start   JSR $F192\n.loop   LDX #table\n        BRA .loop\n"
        "table   FCB $86,$12,$86,$12\n        FILL $3F,40\n";
    AsmOptions options;
    options.size = 100;
    AsmResult assembled = asm_assemble_text("cart.asm", cart, options);
    ASSERT_TRUE(assembled.errors.empty());
    // mkdtemp overwrites the X's in place, so this has to be a writable array; afterwards it holds
    // the directory's name.
    char tmpl[] = "/tmp/quenrix-dis-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    std::filesystem::path sym = std::filesystem::path(tmpl) / "cart.sym";
    // The unnamed stream is closed at the end of this statement, so the file is complete before it
    // is loaded. The added BIG line is well formed and must load without an error.
    std::ofstream(sym) << assembled.symbols << "BIG $12345\n";

    DisJob job = job_of(assembled.image, 0);
    // job_of has already put the console names in; they are cleared here so that the file's
    // symbols go in first and the console's follow.
    job.names = DisNames{};
    std::string error;
    ASSERT_TRUE(dis_load_symbols(job.names, sym.string(), error)) << error;
    dis_add_console_names(job.names);
    std::filesystem::remove_all(tmpl);
    // The table's first two bytes read as LDA #$12 unless marked as data.
    uint32_t table = uint32_t(std::stoul(assembled.symbols.substr(assembled.symbols.find("table $") + 7), nullptr, 16));
    // Both ends are inclusive, so the region covers just the first $86,$12. The second pair stays
    // code and must appear as LDA #$12.
    job.data.push_back({table, table + 1});
    std::string source = dis_listing(job);

    // The title with a slash needs another delimiter, and the one with a semicolon is written as
    // bytes. The local label .loop comes out under its full name, start.loop.
    const char *expected[] = {
        "FCC   /g GCE 2026/", "FDB   music1", "FCC   |A/B|", "FCB   $43,$3B,$44",
        "start   JSR   >Wait_Recal", "start.loop", "LDX   #table", "BRA   start.loop",
        "table   FCB   $86,$12", "LDA   #$12", "FILL  $3F,40",
    };
    for (const char *e : expected) EXPECT_NE(source.find(e), std::string::npos) << e << "\n" << source;
    EXPECT_EQ(source.find("BIG"), std::string::npos) << "a value beyond 16 bits names no address";
    // The pieces found above could still sit beside wrong ones; only the comparison of all 100
    // bytes shows that the listing as a whole is right.
    EXPECT_EQ(reassemble(source, 0, 100), assembled.image);
}

TEST(DisListing, RangeOfAnImage) {
    std::vector<uint8_t> image = reassemble(" ORG $E000\n LDA #1\nx BRA x\n LDB #2\n RTS\n", 0xE000, 16);
    DisJob job = job_of(image, 0xE000);
    // LDA fills $E000 and $E001, so the range starts at x and ends with the RTS at $E006: five
    // bytes, with the LDA outside.
    job.range = {0xE002, 0xE006};
    std::string source = dis_listing(job);
    EXPECT_NE(source.find("ORG   $E002"), std::string::npos) << source;
    EXPECT_EQ(source.find("LDA"), std::string::npos) << source;
    EXPECT_EQ(reassemble(source, 0xE002, 5), std::vector<uint8_t>(image.begin() + 2, image.begin() + 7));
}

// An image that reaches $FFFF ends with the processor's vectors, written as words
// that name where they lead.
TEST(DisListing, VectorsAsWords) {
    // 8192 bytes from $E000 end exactly at $FFFF. LDA #1 takes two bytes, so irq is $E002. The
    // four words are the vectors from $FFF8 to $FFFE.
    std::vector<uint8_t> image =
        reassemble(" ORG $E000\nreset LDA #1\nirq RTI\n ORG $FFF8\n FDB irq,$1234,$F192,reset\n", 0xE000, 8192);
    std::string source = dis_listing(job_of(image, 0xE000));
    // No symbols are loaded, so targets in the code get labels made from their addresses, such as
    // LE002. $1234 lies outside the image and stays a number, while $F192 has a console name. The
    // spaces before the semicolon are part of what is searched for.
    for (const char *e : {"LE000   LDA   #$01", "LE002   RTI", "FDB   LE002                     ; $FFF8  IRQ",
                          "FDB   $1234", "FDB   Wait_Recal", "FDB   LE000                     ; $FFFE  RESET"})
        EXPECT_NE(source.find(e), std::string::npos) << e << "\n" << source;
    EXPECT_EQ(reassemble(source, 0xE000, 8192), image);
}

TEST(DisNames, SymbolFileErrors) {
    DisNames names;
    std::string error;
    EXPECT_FALSE(dis_load_symbols(names, "/nonexistent/x.sym", error));
    EXPECT_EQ(error, "can't read /nonexistent/x.sym");
    char tmpl[] = "/tmp/quenrix-dis-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    std::filesystem::path sym = std::filesystem::path(tmpl) / "bad.sym";
    std::ofstream(sym) << "good $0010\nbad 0x10\n";
    EXPECT_FALSE(dis_load_symbols(names, sym.string(), error));
    EXPECT_EQ(error, sym.string() + ":2: not a NAME $VALUE line");
    std::filesystem::remove_all(tmpl);
}

}  // namespace
