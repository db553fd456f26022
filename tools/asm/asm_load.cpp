// Reading the source: the main file and every INCLUDE become one list of lines before
// the first pass; INCLUDEBIN files are read at the same time. Only regular files are
// read, so a folder, a FIFO or a device is an error instead of an empty file, a wait
// that never ends or an endless stream.
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tools/asm/asm_internal.h"

namespace {

constexpr int kMaxIncludeDepth = 16;
constexpr size_t kMaxLines = 1000000;
constexpr size_t kMaxSourceBytes = 16 << 20;
constexpr size_t kMaxBinaryBytes = 0x10000;

std::string directory_of(const std::string &path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string file_name(std::string_view operand) {
    operand = asm_trim(operand);
    if (operand.size() >= 2 && ((operand[0] == '"' && operand.back() == '"') ||
                                (operand[0] == '<' && operand.back() == '>')))
        return std::string(operand.substr(1, operand.size() - 2));
    return std::string(operand);
}

// Finds the file an INCLUDE or INCLUDEBIN names: beside the including file, then in
// each include folder. A name that exists but cannot be read ends the search.
bool find_and_read(const std::string &name, int including_file, size_t limit, std::string &path,
                   std::string &text, std::string &error) {
    std::vector<std::string> candidates;
    if (name[0] == '/') {
        candidates.push_back(name);
    } else {
        candidates.push_back(directory_of(asm_state.files[including_file]) + name);
        for (const std::string &dir : asm_state.options.include_dirs)
            candidates.push_back(dir.empty() || dir.back() == '/' ? dir + name : dir + "/" + name);
    }
    for (const std::string &candidate : candidates) {
        error.clear();
        if (asm_read_file(candidate, limit, text, error)) {
            path = candidate;
            return true;
        }
        if (!error.empty()) return false;
    }
    return false;
}

void load_text(const std::string &name, const std::string &text, int depth);

// Reads the file an INCLUDE or INCLUDEBIN line names; errors go to that line.
void load_file(const AsmParsed &p, int depth) {
    int index = static_cast<int>(asm_state.lines.size()) - 1;
    const AsmLine at = asm_state.lines[index];
    bool binary = p.mnemonic == "INCLUDEBIN";
    std::string name = file_name(p.operand);
    if (name.empty()) {
        asm_state.include_errors[index] = "missing file name after " + p.mnemonic;
        return;
    }
    if (!binary && asm_state.lines.size() >= kMaxLines) {
        asm_state.include_errors[index] = "source too large";
        return;
    }
    if (!binary && depth >= kMaxIncludeDepth) {
        asm_state.include_errors[index] = "INCLUDE nested too deeply";
        return;
    }
    std::string path, text, error;
    if (!find_and_read(name, at.file, binary ? kMaxBinaryBytes : kMaxSourceBytes, path, text, error)) {
        asm_state.include_errors[index] =
            "cannot read " + std::string(binary ? "binary" : "include") + " file '" + name + "'" +
            (error.empty() ? "" : ": " + error);
        return;
    }
    if (binary) {
        asm_state.files.push_back(path);
        asm_state.binaries[index] = std::move(text);
    } else {
        load_text(path, text, depth + 1);
    }
}

void load_text(const std::string &name, const std::string &text, int depth) {
    int file = static_cast<int>(asm_state.files.size());
    asm_state.files.push_back(name);
    // A UTF-8 byte-order mark is no part of the first line.
    size_t start = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    int number = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        start = end + 1;
        asm_state.lines.push_back({file, ++number, line});
        AsmParsed p = asm_parse_line(line);
        if (p.mnemonic == "INCLUDE" || p.mnemonic == "INCLUDEBIN") load_file(p, depth);
    }
}

}  // namespace

bool asm_read_file(const std::string &path, size_t limit, std::string &text, std::string &error) {
    // O_NONBLOCK: opening a FIFO must not wait for a writer; fstat then refuses it.
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // A missing file leaves error empty: the caller may look elsewhere.
        if (errno != ENOENT && errno != ENOTDIR) error = errno == EACCES ? "permission denied" : "cannot open it";
        return false;
    }
    struct stat st;
    bool ok = fstat(fd, &st) == 0;
    if (ok && S_ISDIR(st.st_mode)) error = "it is a directory";
    else if (ok && !S_ISREG(st.st_mode)) error = "it is not a regular file";
    else if (ok && static_cast<uint64_t>(st.st_size) > limit) error = "larger than " + std::to_string(limit) + " bytes";
    if (!ok && error.empty()) error = "cannot read it";
    if (!error.empty()) {
        close(fd);
        return false;
    }
    text.clear();
    char buffer[65536];
    ssize_t n;
    while ((n = read(fd, buffer, sizeof buffer)) > 0) {
        text.append(buffer, static_cast<size_t>(n));
        if (text.size() > limit) break;
    }
    close(fd);
    if (n < 0) error = "cannot read it";
    else if (text.size() > limit) error = "larger than " + std::to_string(limit) + " bytes";
    return error.empty();
}

void asm_load(const std::string &name, const std::string &text) { load_text(name, text, 0); }
