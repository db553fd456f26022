// Any image through the disassembler and back through the assembler: whatever the
// bytes, the source assembles without an error to exactly the same image.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tools/asm/asm.h"
#include "tools/dis/dis.h"

namespace {

// Header: the image's base page, then a byte whose bit 0 asks for a cartridge header.
constexpr size_t kHeader = 2;

[[noreturn]] void broken(const char *what, const std::string &detail) {
    std::fprintf(stderr, "dis fuzz: %s: %s\n", what, detail.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size <= kHeader) return -1;
    DisJob job;
    job.base = uint32_t(data[0]) << 8;
    size_t bytes = size - kHeader;
    if (job.base + bytes > 0x10000) bytes = 0x10000 - job.base;
    job.image.assign(data + kHeader, data + kHeader + bytes);
    job.range = {job.base, job.base + uint32_t(bytes) - 1};
    job.find_header = data[1] & 1;
    job.source_name = "fuzz.bin";
    dis_add_console_names(job.names);
    const std::string source = dis_listing(job);

    AsmOptions options;
    options.base = job.base;
    options.size = uint32_t(bytes);
    const AsmResult back = asm_assemble_text("fuzz.asm", source, options);
    if (!back.errors.empty()) broken("the source does not assemble", back.errors[0] + "\n" + source);
    if (back.image != job.image) broken("the bytes differ", source);
    return 0;
}
