// Source text through the assembler library. Whatever the text, the result is
// either an image of the requested size or a list of errors, each "file:line: ...".
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tools/asm/asm.h"

namespace {

// Header: the image's base page, its size in 64-byte units less one, the fill byte.
constexpr size_t kHeader = 3;

[[noreturn]] void broken(const char *what, const std::string &detail) {
    std::fprintf(stderr, "asm fuzz: %s: %s\n", what, detail.c_str());
    std::abort();
}

// "name:digits: message" with a non-empty name and message.
bool located(const std::string &error) {
    for (size_t colon = error.find(':'); colon != std::string::npos; colon = error.find(':', colon + 1)) {
        size_t i = colon + 1;
        while (i < error.size() && std::isdigit(static_cast<unsigned char>(error[i]))) i++;
        const bool has_line = colon > 0 && i > colon + 1;
        if (has_line && error.compare(i, 2, ": ") == 0 && i + 2 < error.size()) return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < kHeader) return -1;
    AsmOptions options;
    options.base = uint32_t(data[0]) << 8;
    options.size = (uint32_t(data[1]) + 1) * 64;
    if (options.base + options.size > 0x10000) options.size = 0x10000 - options.base;
    options.fill = data[2];
    const std::string text(reinterpret_cast<const char *>(data + kHeader), size - kHeader);

    const AsmResult result = asm_assemble_text("fuzz.asm", text, options);
    if (result.errors.empty()) {
        if (result.image.size() != options.size)
            broken("no errors but the image has the wrong size", std::to_string(result.image.size()));
    } else {
        for (const std::string &e : result.errors)
            if (!located(e)) broken("error without file:line:", e);
    }
    return 0;
}
