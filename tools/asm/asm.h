// quenrix-asm: a multi-pass assembler for the Motorola 6809, used by the build for the
// system ROM and the test cartridges. The whole job is one call, so that the command
// line, the tests and a fuzz target drive the same code.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct AsmOptions {
    uint32_t base = 0;                      // address of the image's first byte
    uint32_t size = 0;                      // bytes in the image; 0: up to the last byte written
    bool base_from_org = false;             // with size 0: the image starts at the lowest ORG
    uint8_t fill = 0;                       // value of every byte no statement writes
    bool fold_case = false;                 // symbols without case: LOOP, Loop and loop are one
    std::vector<std::string> include_dirs;  // searched after the including file's folder
};

struct AsmResult {
    std::vector<uint8_t> image;       // size bytes, valid only when errors is empty
    uint32_t base = 0;                // the address of its first byte
    std::string listing;              // address, bytes, source line
    std::string symbols;              // one "NAME $VALUE" line per symbol, sorted by name
    std::vector<std::string> errors;  // "file:line: message", in source order
    std::vector<std::string> files;   // the source and every file it INCLUDEd, as opened
};

// Assembles the file at path.
AsmResult asm_assemble_file(const std::string &path, const AsmOptions &options);
// Assembles text as if it were a file called name (INCLUDE names are searched in the
// include folders and then relative to the working directory).
AsmResult asm_assemble_text(const std::string &name, const std::string &text,
                            const AsmOptions &options);

// A C++ source that defines the image as `const uint8_t name[size]`.
std::string asm_cpp_source(const std::vector<uint8_t> &image, const std::string &name,
                           const std::string &source_name);

// Reads a number in decimal, 0x hex or $ hex; false when text is not one.
bool asm_parse_number(const std::string &text, int64_t &value);
