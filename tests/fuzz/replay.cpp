// Without libFuzzer: runs a target once on every file of the folders named, so that
// an ordinary (or sanitizer) build replays the seed corpus as a plain test. A folder
// that is not there (the shared cartridges, removed) is skipped with a note; the run
// fails only when no input at all was found.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

int main(int argc, char **argv) {
    int files = 0;
    for (int i = 1; i < argc; i++) {
        std::error_code error;
        std::filesystem::directory_iterator folder(argv[i], error);
        if (error) {
            std::fprintf(stderr, "skipped %s: %s\n", argv[i], error.message().c_str());
            continue;
        }
        for (const auto &entry : folder) {
            if (!entry.is_regular_file(error)) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
            files++;
        }
    }
    std::fprintf(stderr, "replayed %d inputs\n", files);
    return files > 0 ? 0 : 1;
}
