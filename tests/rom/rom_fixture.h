// A console with our system ROM, run headless: every frame's display list is kept,
// the ROM's symbols come from the assembler's symbol file, and its font is decoded
// from the image so tests can look for a text in a picture.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "data/builtin_rom.h"
#include "machine/beam.h"
#include "machine/console.h"
#include "machine/psg.h"
#include "machine/vector.h"
#include "machine/via.h"

using Frame = std::vector<Vector>;

inline std::vector<Frame> rom_frames;     // every frame drawn since rom_boot
inline std::vector<uint16_t> rom_t2_seen;  // timer 2's count at each frame boundary

inline void rom_capture_frame() {
    rom_frames.emplace_back(vector_current, vector_current + vector_count);
    rom_t2_seen.push_back(via.t2_counter);
}

// Power-on with our ROM and the given cartridge image (none: an empty slot).
inline void rom_boot(const uint8_t *cart = nullptr, size_t size = 0) {
    std::memcpy(system_rom, builtin_rom, sizeof system_rom);
    std::memset(cartridge_rom, 0, sizeof cartridge_rom);
    if (cart) std::memcpy(cartridge_rom, cart, size);
    rom_frames.clear();
    rom_t2_seen.clear();
    machine_render_hook = rom_capture_frame;
    machine_reset();
}

// Runs 30,000-cycle bursts, as the main loop does, until n more frames are drawn.
inline void rom_run_frames(size_t n) {
    size_t target = rom_frames.size() + n;
    while (rom_frames.size() < target) machine_run(BURST_CYCLES);
}

// Buttons 1-4 as the keyboard sets them: a clear bit of register 14 while held.
inline void rom_hold_button(int button, bool held) {
    uint8_t bit = uint8_t(1u << (button - 1));
    uint8_t r14 = psg_get(14);
    psg_set(14, held ? uint8_t(r14 & ~bit) : uint8_t(r14 | bit));
}

inline uint16_t rom_ram_word(uint16_t address) {
    return uint16_t(ram[address & 0x3FF] << 8 | ram[(address + 1) & 0x3FF]);
}

// The value of a symbol in one of the assembler's symbol files (NAME $VALUE lines).
inline uint16_t symbol_in(const char *file, const char *name) {
    static std::map<std::string, std::map<std::string, uint16_t>> files;
    std::map<std::string, uint16_t> &symbols = files[file];
    if (symbols.empty()) {
        FILE *f = std::fopen(file, "r");
        if (!f) {
            std::fprintf(stderr, "cannot read %s\n", file);
            std::abort();
        }
        char sym[128];
        unsigned value;
        while (std::fscanf(f, "%127s $%x", sym, &value) == 2) symbols[sym] = uint16_t(value);
        std::fclose(f);
    }
    auto it = symbols.find(name);
    if (it == symbols.end()) {
        std::fprintf(stderr, "no symbol %s in %s\n", name, file);
        std::abort();
    }
    return it->second;
}

// The value of a symbol of the ROM's source.
inline uint16_t rom_symbol(const char *name) { return symbol_in(QUENRIX_ROM_SYMBOLS, name); }

inline uint8_t rom_byte(uint16_t address) { return builtin_rom[address - 0xE000]; }

// The addresses some statement of the ROM's source wrote, from the assembler's
// listing: an address in the first four columns, the bytes after it up to column 30.
inline const std::vector<bool> &rom_written() {
    static std::vector<bool> written;
    if (written.empty()) {
        written.assign(0x10000, false);
        FILE *f = std::fopen(QUENRIX_ROM_LISTING, "r");
        if (!f) {
            std::fprintf(stderr, "cannot read %s\n", QUENRIX_ROM_LISTING);
            std::abort();
        }
        char line[512];
        while (std::fgets(line, sizeof line, f)) {
            unsigned address;
            if (std::strlen(line) < 8 || std::sscanf(line, "%4x", &address) != 1 || line[4] != ' ') continue;
            std::string bytes(line + 6, line + std::min<size_t>(std::strlen(line), 30));
            unsigned value;
            int used, offset = 0;
            while (std::sscanf(bytes.c_str() + offset, " %2x%n", &value, &used) == 1) {
                written[(address++) & 0xFFFF] = true;
                offset += used;
            }
        }
        std::fclose(f);
    }
    return written;
}

struct Line {
    int32_t x0, y0, x1, y1;
    bool operator<(const Line &o) const {
        return std::tie(x0, y0, x1, y1) < std::tie(o.x0, o.y0, o.x1, o.y1);
    }
    bool operator==(const Line &o) const = default;
};

// The lines (dots left out) that the ROM's text routine draws for a text at a scale,
// from an origin at (0, 0): the font's pattern lists walked as the beam walks them,
// dy up on the DAC being y down on the screen.
inline std::vector<Line> rom_text_lines(const std::string &text, int scale) {
    std::vector<Line> lines;
    uint16_t index = rom_symbol("font_index");
    int32_t x = 0, y = 0;
    for (char ch : text) {
        int code = uint8_t(ch);
        if (code >= 0x60) code -= 0x20;
        code = code >= 0x20 ? code - 0x20 : 0;
        uint16_t glyph = uint16_t(rom_byte(uint16_t(index + 2 * code)) << 8 | rom_byte(uint16_t(index + 2 * code + 1)));
        // The pattern list, then after its end the move to the next cell.
        uint16_t p = glyph;
        for (;; p += 3) {
            int32_t nx = x + int8_t(rom_byte(uint16_t(p + 2))) * scale;
            int32_t ny = y - int8_t(rom_byte(uint16_t(p + 1))) * scale;
            if (rom_byte(p) == 0xFF) lines.push_back({x, y, nx, ny});
            x = nx;
            y = ny;
            if (int8_t(rom_byte(p)) > 0) break;
        }
    }
    return lines;
}

struct TextFound {
    bool found;
    int32_t x, y;       // origin of the text: its first cell's bottom-left corner
    uint8_t intensity;  // of its first line
};

// Looks for a text at a scale anywhere in a frame: every line of it must be there,
// shifted by the same amount.
inline TextFound rom_find_text(const Frame &frame, const std::string &text, int scale) {
    std::vector<Line> want = rom_text_lines(text, scale);
    std::map<Line, uint8_t> have;
    for (const Vector &v : frame)
        if (v.x0 != v.x1 || v.y0 != v.y1) have[{v.x0, v.y0, v.x1, v.y1}] = v.intensity;
    if (want.empty()) return {false, 0, 0, 0};
    const Line &first = want[0];
    for (const auto &[line, intensity] : have) {
        if (line.x1 - line.x0 != first.x1 - first.x0 || line.y1 - line.y0 != first.y1 - first.y0) continue;
        int32_t dx = line.x0 - first.x0, dy = line.y0 - first.y0;
        bool all = true;
        for (const Line &w : want)
            if (!have.count({w.x0 + dx, w.y0 + dy, w.x1 + dx, w.y1 + dy})) {
                all = false;
                break;
            }
        if (all) return {true, dx, dy, intensity};
    }
    return {false, 0, 0, 0};
}

// The scale at which a text appears in a frame, 0 when at none.
inline int rom_text_scale(const Frame &frame, const std::string &text) {
    for (int scale = 1; scale < 128; scale++)
        if (rom_find_text(frame, text, scale).found) return scale;
    return 0;
}

// Raster text as Print_Str_d draws it: 7 raster lines, top first, each a row of the
// character table ($50 bytes a row, one per code from $20). The beam runs `width`
// units a cycle; the first dot comes 24 cycles after the move, a character takes
// 18 cycles and a dot 2; the lines are 25 x height apart, a negative height going
// down. The text starts at (y, x) steps of 127 units from the centre, y up. Each
// run of lit dots is one line.
struct RasterText {
    std::string text;
    int y, x, height, width;
};

inline std::vector<Line> rom_raster_lines(const RasterText &t) {
    const uint16_t table = rom_symbol("Char_Table");
    std::vector<Line> lines;
    int32_t ox = BEAM_CENTRE_X + t.x * 127, oy = BEAM_CENTRE_Y - t.y * 127;
    for (int row = 0; row < 7; row++) {
        int32_t y = oy - row * t.height * 25;
        for (size_t i = 0; i < t.text.size(); i++) {
            uint8_t bits = rom_byte(uint16_t(table + row * 0x50 + uint8_t(t.text[i]) - 0x20));
            int32_t cell = ox + (24 + int32_t(i) * 18) * t.width;
            for (int bit = 7; bit >= 0; bit--) {
                if (!(bits >> bit & 1)) continue;
                int last = bit;
                while (last > 0 && (bits >> (last - 1) & 1)) last--;
                lines.push_back({cell + (7 - bit) * 2 * t.width, y, cell + (8 - last) * 2 * t.width, y});
                bit = last;
            }
        }
    }
    return lines;
}

// How many of a raster text's lines a frame holds, and how many it should.
struct RasterFound {
    size_t have, want;
    bool all() const { return want > 0 && have == want; }
};

inline RasterFound rom_find_raster(const Frame &frame, const RasterText &t) {
    std::set<Line> drawn;
    for (const Vector &v : frame) drawn.insert({v.x0, v.y0, v.x1, v.y1});
    std::vector<Line> want = rom_raster_lines(t);
    size_t have = 0;
    for (const Line &l : want) have += drawn.count(l);
    return {have, want.size()};
}

struct Box {
    int32_t x0, y0, x1, y1;
};

inline Box rom_bounds(const Frame &frame) {
    Box b{BEAM_WIDTH, BEAM_HEIGHT, -1, -1};
    for (const Vector &v : frame) {
        b.x0 = std::min({b.x0, v.x0, v.x1});
        b.y0 = std::min({b.y0, v.y0, v.y1});
        b.x1 = std::max({b.x1, v.x0, v.x1});
        b.y1 = std::max({b.y1, v.y0, v.y1});
    }
    return b;
}

inline std::set<std::tuple<int32_t, int32_t, int32_t, int32_t, int>> rom_picture(const Frame &frame) {
    std::set<std::tuple<int32_t, int32_t, int32_t, int32_t, int>> s;
    for (const Vector &v : frame) s.insert({v.x0, v.y0, v.x1, v.y1, v.intensity});
    return s;
}
