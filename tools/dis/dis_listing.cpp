// A whole image as assembler source. Code is read straight through; bytes that are
// no instruction, the user's data regions and a cartridge's header become FCB, FCC
// and FDB lines, long runs of one value a FILL. Every address an operand names in
// the range gets a label, on its own line where one starts there, else by EQU.
#include <cstdio>
#include <set>

#include "tools/dis/dis.h"

namespace {

// A run of this many equal bytes outside code is written as one FILL.
constexpr int FILL_MIN = 16;
constexpr int DATA_PER_LINE = 8;
// Where the header's structure is fixed: its first line, title lines and their texts.
constexpr int HEADER_LINE_MAX = 32;
constexpr int HEADER_TITLES_MAX = 8;
constexpr int HEADER_TEXT_MAX = 64;
constexpr uint8_t HEADER_STRING_END = 0x80;

// The processor's vectors at the top of the address space, one word each.
constexpr uint32_t VECTORS = 0xFFF0;
const char *const kVectorNames[8] = {"reserved", "SWI3", "SWI2", "FIRQ", "IRQ", "SWI", "NMI", "RESET"};

struct Item {
    uint32_t address;
    int length;
    bool code;     // an instruction the assembler writes back (else raw bytes)
    DisInsn insn;  // for code, decoded without names
};

// Characters an FCC carries as they are: the comment and quote characters would
// end or change the operand.
bool fcc_safe(uint8_t c) { return c >= 0x20 && c < 0x7F && c != ';' && c != '"' && c != '\''; }

struct Writer {
    const DisJob &job;
    DisNames names;             // the job's, with a label for every address operands name
    std::set<uint32_t> labels;  // addresses in the range that get a label
    std::set<uint32_t> starts;  // addresses where a line starts
    std::string out;
};

uint8_t at(const Writer &w, uint32_t address) { return w.job.image[address - w.job.base]; }

void line(Writer &w, uint32_t address, const std::string &text, const std::string &comment) {
    std::string l;
    if (w.labels.count(address) && w.starts.count(address)) {
        const std::string &name = *dis_name(w.names, uint16_t(address));
        if (name.size() < 8) {
            l = name;
        } else {
            w.out += name + "\n";
        }
    }
    while (l.size() < 8) l += ' ';
    l += text;
    if (!comment.empty()) {
        while (l.size() < 40) l += ' ';
        l += "; " + comment;
    }
    w.out += l + "\n";
}

// Address, bytes and cycles of an instruction.
std::string where(const Writer &w, uint32_t address, int length, const std::string &cycles) {
    std::string s = dis_hex(address, 4) + " ";
    for (int i = 0; i < length && i < DIS_MAX_LENGTH; i++) {
        char b[4];
        std::snprintf(b, sizeof b, " %02x", at(w, address + i));
        s += b;
    }
    while (s.size() < 22) s += ' ';
    return s + cycles;
}

void bytes_line(Writer &w, uint32_t address, int n) {
    std::string text = "FCB   ", ascii;
    for (int i = 0; i < n; i++) {
        uint8_t c = at(w, address + i);
        text += (i ? "," : "") + dis_hex(c, 2);
        ascii += c >= 0x20 && c < 0x7F ? char(c) : '.';
    }
    line(w, address, text, dis_hex(address, 4) + "  " + ascii);
}

// Raw bytes from address up to end (exclusive), broken at w.labels.
void raw(Writer &w, uint32_t address, uint32_t end) {
    while (address < end) {
        uint32_t stop = end;
        auto next = w.labels.upper_bound(address);
        if (next != w.labels.end() && *next < stop) stop = *next;
        int run = 1;
        while (address + run < stop && at(w, address + run) == at(w, address)) run++;
        if (run >= FILL_MIN) {
            line(w, address, "FILL  " + dis_hex(at(w, address), 2) + "," + std::to_string(run), dis_hex(address, 4));
            address += run;
            continue;
        }
        int n = 0;
        // Stop the line before a long run, so that the run becomes a FILL.
        while (n < DATA_PER_LINE && address + n < stop) {
            int same = 1;
            while (address + n + same < stop && at(w, address + n + same) == at(w, address + n)) same++;
            if (same >= FILL_MIN && n > 0) break;
            n++;
        }
        bytes_line(w, address, n);
        address += n;
    }
}

// A text between delimiters when one of them is not in it, else bytes.
void text_line(Writer &w, uint32_t address, int n, const std::string &what) {
    std::string t;
    bool plain = n > 0;
    for (int i = 0; i < n; i++) {
        plain = plain && fcc_safe(at(w, address + i));
        t += char(at(w, address + i));
    }
    for (char delimiter : std::string("/|#!%")) {
        if (!plain || t.find(delimiter) != std::string::npos) continue;
        line(w, address, "FCC   " + std::string(1, delimiter) + t + delimiter, dis_hex(address, 4) + "  " + what);
        return;
    }
    raw(w, address, address + n);
}

// The header as its structure reads: first line, music pointer, title lines, end.
void header(Writer &w, uint32_t length) {
    uint32_t p = w.job.base;
    uint32_t end = p + length;
    int n = 0;
    while (at(w, p + n) != HEADER_STRING_END) n++;
    text_line(w, p, n, "first line");
    line(w, p + n, "FCB   $80", "");
    p += n + 1;
    uint16_t music = uint16_t(at(w, p) << 8 | at(w, p + 1));
    const std::string *name = dis_name(w.names, music);
    line(w, p, "FDB   " + (name ? *name : dis_hex(music, 4)), dis_hex(p, 4) + "  music");
    p += 2;
    while (p + 1 < end) {
        std::string sizes = "FCB   ";
        for (int i = 0; i < 4; i++) sizes += (i ? "," : "") + dis_hex(at(w, p + i), 2);
        line(w, p, sizes, dis_hex(p, 4) + "  title line: height, width, y, x");
        p += 4;
        n = 0;
        while (at(w, p + n) != HEADER_STRING_END) n++;
        text_line(w, p, n, "title");
        line(w, p + n, "FCB   $80", "");
        p += n + 1;
    }
    line(w, p, "FCB   $00", dis_hex(p, 4) + "  end of the header");
}

// The vectors as words, each naming where it leads.
void vectors(Writer &w) {
    for (uint32_t p = VECTORS; p <= 0xFFFE; p += 2) {
        uint16_t target = uint16_t(at(w, p) << 8 | at(w, p + 1));
        const std::string *name = dis_name(w.names, target);
        line(w, p, "FDB   " + (name ? *name : dis_hex(target, 4)), dis_hex(p, 4) + "  " + kVectorNames[(p - VECTORS) / 2]);
    }
}

}  // namespace

int dis_header_length(const std::vector<uint8_t> &image) {
    size_t p = 0, size = image.size();
    auto string_end = [&](size_t from, int most) -> long {
        for (size_t i = from; i < size && i <= from + size_t(most); i++)
            if (image[i] == HEADER_STRING_END) return long(i);
        return -1;
    };
    if (size == 0 || image[0] == 0) return 0;
    long e = string_end(0, HEADER_LINE_MAX);
    if (e < 0) return 0;
    p = size_t(e) + 1 + 2;
    for (int titles = 0;; titles++) {
        if (p >= size) return 0;
        if (image[p] == 0) return titles > 0 ? int(p + 1) : 0;
        if (titles == HEADER_TITLES_MAX) return 0;
        e = string_end(p + 4, HEADER_TEXT_MAX);
        if (e < 0) return 0;
        p = size_t(e) + 1;
    }
}

std::string dis_listing(const DisJob &job) {
    Writer w{job, job.names, {}, {}, {}};
    const uint32_t from = job.range.from, to = job.range.to;
    std::vector<bool> data(to - from + 1, false);
    for (const DisRange &r : job.data)
        for (uint32_t a = r.from; a <= r.to; a++)
            if (a >= from && a <= to) data[a - from] = true;
    uint32_t header_length = 0;
    if (job.find_header && from == job.base && job.base == 0) {
        header_length = uint32_t(dis_header_length(job.image));
        if (header_length > to - from + 1) header_length = 0;
        for (uint32_t a = 0; a < header_length; a++) data[a] = true;
    }
    // An image that ends at $FFFF holds the vectors.
    const bool has_vectors = from <= VECTORS && to == 0xFFFF;
    if (has_vectors)
        for (uint32_t a = VECTORS; a <= to; a++) data[a - from] = true;

    // Straight through: an instruction where one assembles back, raw bytes elsewhere.
    std::vector<Item> items;
    for (uint32_t a = from; a <= to;) {
        int run = 1;
        while (a + run <= to && job.image[a + run - job.base] == job.image[a - job.base]) run++;
        if (run < FILL_MIN) run = 1;
        int avail = 0;
        while (run == 1 && avail < DIS_MAX_LENGTH && a + avail <= to && !data[a + avail - from]) avail++;
        if (avail > 0) {
            DisInsn insn = dis_decode(uint16_t(a), &job.image[a - job.base], avail, nullptr);
            if (insn.source) {
                items.push_back({a, insn.length, true, insn});
                a += insn.length;
                continue;
            }
        }
        if (!items.empty() && !items.back().code && items.back().address + items.back().length == a)
            items.back().length += run;
        else
            items.push_back({a, run, false, DisInsn{}});
        a += run;
    }

    // Names: every operand's address that has one or lies in the range, and every
    // known name in the range.
    std::set<uint32_t> used;
    std::vector<uint32_t> targets;
    for (const Item &it : items)
        if (it.code && it.insn.target >= 0) targets.push_back(uint32_t(it.insn.target));
    if (header_length > 0) {
        uint32_t music = 0;
        while (job.image[music] != HEADER_STRING_END) music++;
        targets.push_back(uint32_t(job.image[music + 1] << 8 | job.image[music + 2]));
    }
    if (has_vectors)
        for (uint32_t p = VECTORS; p <= 0xFFFE; p += 2)
            targets.push_back(uint32_t(job.image[p - job.base] << 8 | job.image[p + 1 - job.base]));
    for (uint32_t t : targets) {
        if (t >= from && t <= to && !dis_name(w.names, uint16_t(t))) {
            char name[16];
            std::snprintf(name, sizeof name, "L%04X", t);
            w.names.by_address.emplace(uint16_t(t), name);
        }
        if (dis_name(w.names, uint16_t(t))) used.insert(t);
    }
    for (const auto &[address, name] : w.names.by_address)
        if (address >= from && address <= to) w.labels.insert(address);

    for (const Item &it : items) {
        w.starts.insert(it.address);
        if (!it.code) {
            for (uint32_t a = it.address; a < it.address + it.length; a++)
                if (w.labels.count(a) && (a >= header_length || a == 0) &&
                    !(has_vectors && a >= VECTORS && (a - VECTORS) % 2))
                    w.starts.insert(a);
        }
    }

    w.out = "; " + job.source_name + ", " + dis_hex(from, 4) + "-" + dis_hex(to, 4) + ", disassembled by quenrix-dis\n";
    w.out += "; quenrix-asm FILE -o BIN --base " + dis_hex(from, 4) + " --size " + std::to_string(to - from + 1) +
             " gives back the same bytes\n\n";
    // Names that no line starts with: outside the range, or inside an instruction.
    bool any = false;
    for (const auto &[address, name] : w.names.by_address) {
        bool here = w.labels.count(address) && w.starts.count(address);
        if (here || !(used.count(address) || w.labels.count(address))) continue;
        std::string l = name;
        while (l.size() < 16) l += ' ';
        w.out += l + " EQU   " + dis_hex(address, 4) + "\n";
        any = true;
    }
    if (any) w.out += "\n";
    line(w, 0x10000, "ORG   " + dis_hex(from, 4), "");

    for (const Item &it : items) {
        if (it.code) {
            DisInsn insn = dis_decode(uint16_t(it.address), &job.image[it.address - job.base], it.length, &w.names);
            line(w, it.address, insn.text, where(w, it.address, it.length, insn.cycles));
            continue;
        }
        uint32_t a = it.address, end = it.address + it.length;
        if (a == 0 && header_length > 0) {
            header(w, header_length);
            a = header_length;
        }
        // User data and the bytes around it that are no instruction.
        if (has_vectors && end > VECTORS) {
            raw(w, a, VECTORS);
            vectors(w);
            continue;
        }
        if (a < end) raw(w, a, end);
    }
    return w.out;
}
